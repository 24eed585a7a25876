/*
 * Resets the core's shared state, then builds the models and chooses defaults before asking for an
 * estimate; a failed step returns false with no estimate made.
 */
#include "support/CalculationWorld.h"

#include "core/Component.h"
#include "core/Estimate.h"
#include "core/Hooks.h"
#include "core/Messages.h"
#include "core/Sampling.h"
#include "core/UiState.h"
#include "models/BuiltinModels.h"
#include "models/Catalogue.h"

namespace test_support {

bool StartCalculationWorld() {
  core::ResetEstimateModule();
  core::ResetComponentModule();
  core::ResetUiState();
  core::ResetHooks();
  core::ResetRandomGenerator();
  core::ClearLastErrorCode();
  if (!models::BuildBuiltInModels() || !models::ChooseStartupDefaults()) return false;
  core::EnsureEstimate();
  return true;
}

void EndCalculationWorld() {
  // Estimates hold pointers to their models, so they go before the catalogue.
  core::ResetEstimateModule();
  models::ResetModelCatalogue();
}

}  // namespace test_support
