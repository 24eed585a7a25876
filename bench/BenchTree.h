#pragma once
// Building large component trees for the benchmarks: a new component linked
// as the last child of its parent, without the commands' bookkeeping.
#include <cstdint>

#include "core/Component.h"
#include "core/Estimate.h"
#include "core/UiState.h"
#include "models/BuiltinModels.h"
#include "models/Catalogue.h"

namespace bench {

// The built-in models, the start-up defaults and the start-up estimate as
// current, without automatic estimation.
inline void StartWithEstimate() {
  models::BuildBuiltInModels();
  models::ChooseStartupDefaults();
  core::EnsureEstimate();
  core::AutomaticEstimation = false;
}

// `last` is the parent's last child so far (nullptr for none) and becomes the
// new one.
inline core::ComponentRecord* AppendChild(core::ComponentRecord* parent, core::ComponentRecord*& last,
                                          const char* name, int level) {
  core::ComponentRecord* c = core::NewComponent(core::curest);
  if (c == nullptr) return nullptr;
  c->name = name;
  c->level = static_cast<int16_t>(level);
  core::LinkAsLastChild(parent, c);
  last = c;
  return c;
}

}  // namespace bench
