/*
 * Chooses the form of the TEAM keyword by the current estimate's model, taking the COSYSMO form
 * without estimate or model.
 */
#include "commands/KeywordTable.h"
#include "core/Estimate.h"
#include "models/Catalogue.h"

namespace commands {

void AdjustTeamKeyword() {
  const core::EstimateRecord* estimate = core::curest;
  bool cosysmo = estimate == nullptr || estimate->model == nullptr ||
                 estimate->model->ModelKind == models::kModelKindCOSYSMO;
  SetTeamKeywordForm(cosysmo);
}

}  // namespace commands
