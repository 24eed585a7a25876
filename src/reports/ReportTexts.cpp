#include "reports/ReportTexts.h"

#include "core/Estimate.h"
#include "core/EstimateDisplay.h"
#include "core/PadCopy.h"
#include "core/Results.h"
#include "core/TextHelpers.h"

namespace reports {

std::string ModelId(const models::ModelRecord* model) {
  return model ? core::FieldText(model->Year) : std::string();
}

std::string ProcessModelName(const models::ModelRecord* model) {
  return model ? core::TrimTrailing(core::FieldText(model->ProcessModel)) : std::string();
}

std::string CurrencyText(const models::ModelRecord* model) {
  if (model == nullptr) return {};
  const auto& c = model->Currency;
  return std::string(c.Chars.data(), c.Length > c.Chars.size() ? c.Chars.size() : c.Length);
}

std::string CostHeading(const std::string& prefix, size_t cut, const std::string& suffix) {
  std::string text = prefix + CurrencyText(core::curest ? core::curest->model : nullptr);
  if (text.size() > cut) text.resize(cut);
  return text + suffix;
}

int LastDevelopmentPhase() {
  return core::curest && core::curest->model ? core::curest->model->PhaseCount : 5;
}

double ComponentEaf(const core::ComponentRecord* component) {
  float nominal = core::ComponentNominalPdToP5(component);
  if (nominal == 0) return 0;
  return core::ComponentPhaseEffortSum(component, 1, LastDevelopmentPhase()) / nominal;
}

std::string PhaseAbbrev(int phase) { return core::ModelPhaseAbbrev(phase); }

const core::DistributionRecord& SizeDriverDistribution(const core::ComponentRecord* component, int driver,
                                                       int complexity, int reuse) {
  return component->sizedriverdist[driver][complexity][reuse];
}

}  // namespace reports
