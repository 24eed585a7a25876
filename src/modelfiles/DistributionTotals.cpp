#include "modelfiles/DistributionTotals.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "core/NumberText.h"
#include "core/TextHelpers.h"
#include "modelfiles/EditorServices.h"
#include "models/Catalogue.h"

namespace modelfiles {

namespace {

using models::ModelRecord;

constexpr int kLaborClasses = 12;
constexpr uint8_t kAdaCocomo = 1;  // the model kind

constexpr const char* kModeNames[models::kModeCount] = {"Organic", "Semidetached", "Embedded"};
constexpr const char* kSizeNames[models::kSizeClassCount] = {"Small", "Intermediate", "Medium", "Large",
                                                             "Very Large"};

// COCOMO II and COSYSMO keep their three mode tables alike and show no modes:
// the editor shows their mode 1. A fault in another of their modes is named
// with its mode, so that the user knows it is not the column shown.
bool ShowsModes(const ModelRecord& m) { return m.ModelKind != 2 && m.ModelKind != models::kModelKindCOSYSMO; }
bool NamesMode(const ModelRecord& m, int mode) { return ShowsModes(m) || mode != 1; }

// The size classes in the order their columns are checked. COSYSMO uses its
// Medium column for every size class, the one column its pages show, and
// copies it onto the others: its fault is named as that column.
constexpr int kMedium = 2;
constexpr std::array<int, models::kSizeClassCount> kInOrder = {0, 1, 2, 3, 4};
constexpr std::array<int, models::kSizeClassCount> kMediumFirst = {kMedium, 0, 1, 3, 4};
const std::array<int, models::kSizeClassCount>& ColumnOrder(const ModelRecord& m) {
  return m.ModelKind == models::kModelKindCOSYSMO ? kMediumFirst : kInOrder;
}

int DevelopmentPhases(const ModelRecord& m) { return std::clamp<int>(m.PhaseCount, 0, 5); }

std::optional<DistributionFault> PhaseTableFault(const ModelRecord& m, const PhaseTable& table,
                                                 DistributionTable which) {
  for (int mode = 0; mode < models::kModeCount; ++mode) {
    double sum = 0;
    if (const int s = PhaseColumnFault(m, table, mode, sum); s >= 0) return DistributionFault{which, mode, -1, s, sum};
  }
  return std::nullopt;
}

// An Ada COCOMO model's percentages lie between its tables at APM 0 and its
// main tables, so both must total; other kinds do not use the Ada tables.
std::optional<DistributionFault> AdaPhaseTableFault(const ModelRecord& m, const PhaseTable& table,
                                                    DistributionTable which) {
  if (m.ModelKind != kAdaCocomo) return std::nullopt;
  return PhaseTableFault(m, table, which);
}

std::optional<DistributionFault> ActivityFault(const ModelRecord& m) {
  for (int mode = 0; mode < models::kModeCount; ++mode) {
    for (int p = 0; p < models::kPhaseCount; ++p) {
      if (!ModelPhaseEnabled(m, p)) continue;
      double sum = 0;
      if (const int s = ActivityColumnFault(m, m.ActivityDistribution[mode][p], sum); s >= 0) {
        return DistributionFault{DistributionTable::Activity, mode, p, s, sum};
      }
    }
  }
  return std::nullopt;
}

std::optional<DistributionFault> LaborFault(const ModelRecord& m) {
  for (int p = 0; p < models::kPhaseCount; ++p) {
    int sum = 0;
    for (int k = 1; k <= kLaborClasses; ++k) sum += m.LaborMix[k][p];
    if (sum != 0 && sum != 100) return DistributionFault{DistributionTable::Labor, -1, p, -1, double(sum)};
  }
  return std::nullopt;
}

std::string PhaseAbbrev(const ModelRecord& m, int phase) {
  return core::TrimTrailing(std::string(m.PhaseAbbrev[phase].data(), m.PhaseAbbrev[phase].size()));
}

std::string Where(const ModelRecord& m, const DistributionFault& f) {
  std::vector<std::string> parts;
  if (f.mode >= 0 && f.mode < models::kModeCount && NamesMode(m, f.mode)) parts.emplace_back(kModeNames[f.mode]);
  if (f.phase >= 0 && f.phase < models::kPhaseCount) parts.push_back(PhaseAbbrev(m, f.phase));
  if (f.sizeClass >= 0 && f.sizeClass < models::kSizeClassCount) parts.emplace_back(kSizeNames[f.sizeClass]);
  std::string text;
  for (const std::string& part : parts) {
    text.append(text.empty() ? " (" : ", ");
    text.append(part);
  }
  if (!text.empty()) text.append(")");
  return text;
}

}  // namespace

bool TotalIsHundred(double total) { return total >= 99.999 && total <= 100.001; }

int PhaseColumnFault(const ModelRecord& model, const PhaseTable& table, int mode, double& total) {
  for (int s : ColumnOrder(model)) {
    total = 0;
    for (int p = 1; p <= DevelopmentPhases(model); ++p) total += table[mode][p][s];
    if (!TotalIsHundred(total)) return s;
  }
  return -1;
}

int ActivityColumnFault(const ModelRecord& model, const ActivitySlice& slice, double& total) {
  const int count = std::clamp<int>(model.ActivityCount, 0, models::kActivityMax);
  for (int s : ColumnOrder(model)) {
    total = 0;
    for (int a = 1; a <= count; ++a) total += slice[a][s];
    if (!TotalIsHundred(total)) return s;
  }
  return -1;
}

std::vector<DistributionFault> DistributionFaults(const ModelRecord& model) {
  std::vector<DistributionFault> faults;
  for (std::optional<DistributionFault> fault :
       {PhaseTableFault(model, model.PhaseEffortDistribution, DistributionTable::Effort),
        PhaseTableFault(model, model.PhaseScheduleDistribution, DistributionTable::Schedule),
        AdaPhaseTableFault(model, model.AdaPhaseEffortAtApm0, DistributionTable::AdaEffort),
        AdaPhaseTableFault(model, model.AdaPhaseScheduleAtApm0, DistributionTable::AdaSchedule),
        ActivityFault(model), LaborFault(model)}) {
    if (fault) faults.push_back(*fault);
  }
  return faults;
}

const char* DistributionTitle(DistributionTable table) {
  switch (table) {
    case DistributionTable::Effort: return "Effort Distribution";
    case DistributionTable::Schedule: return "Schedule Distribution";
    case DistributionTable::AdaEffort: return "Ada Effort Distribution at APM 0";
    case DistributionTable::AdaSchedule: return "Ada Schedule Distribution at APM 0";
    case DistributionTable::Activity: return "Activity Distribution";
    case DistributionTable::Labor: return "Labor Distribution";
  }
  return "";
}

std::string DistributionFaultText(const ModelRecord& model, const DistributionFault& fault) {
  const bool labor = fault.table == DistributionTable::Labor;
  std::string text = "the ";
  text.append(DistributionTitle(fault.table));
  text.append(Where(model, fault));
  text.append(" totals ");
  text.append(TotalText(fault.total));
  text.append(labor ? "%, not 0% or 100%" : "%, not 100%");
  return text;
}

std::string TotalText(double total) {
  constexpr int kMostDecimals = 6;
  // Float cells summed carry their rounding; a form this close shows the total as it is.
  constexpr double kShownExactly = 0.00005;
  for (int decimals = 0; decimals < kMostDecimals; ++decimals) {
    const double scale = std::pow(10.0, decimals);
    const double shown = std::round(total * scale) / scale;
    if (std::fabs(shown - total) <= kShownExactly && !TotalIsHundred(shown)) {
      return core::TrimLeading(core::FormatReal(12, decimals, total));
    }
  }
  return core::TrimLeading(core::FormatReal(12, kMostDecimals, total));
}

}  // namespace modelfiles
