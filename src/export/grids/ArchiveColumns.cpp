// The column groups of the Archive grid's component table, in their order.
// Each column carries its heading and the text of its cell for a component;
// WriteArchiveTable lays every row out under the same headings.
#include <algorithm>
#include <cmath>

#include "core/DisplayNames.h"
#include "core/EstimateDisplay.h"
#include "core/NumberText.h"
#include "core/PadCopy.h"
#include "core/Params.h"
#include "core/Results.h"
#include "core/Sizes.h"
#include "core/TextHelpers.h"
#include "core/UiState.h"
#include "core/Utf8.h"
#include "export/grids/ArchiveTable.h"
#include "reports/PageReports.h"

namespace exports {

namespace {

using core::ComponentRecord;
using Columns = std::vector<ArchiveColumn>;

// A set inherit flag puts a star and a blank in front of the value. Without it nothing is added,
// unlike the rate cells of AddPhaseCosts, which keep two blanks in the star's place.
std::string Mark(bool inherits) { return inherits ? "* " : ""; }
std::string Size10(double size) { return core::FormatSizeGrouped(10, size); }
std::string Effort10(float effort) { return core::FormatEffortGrouped(10, 1, effort); }
// The amount passes through Thousands before it is formatted, so a column using this must carry
// the K before the currency in its heading.
std::string Cost11(double cost) { return core::FormatRealGrouped(11, 1, static_cast<float>(Thousands(cost))); }
std::string Trimmed(std::string text) { return core::TrimLeading(text); }
// A zero denominator gives 0, so a component without nominal effort or size shows a zero figure
// instead of an infinity or a NaN.
double Ratio(double part, double whole) { return whole == 0 ? 0 : part / whole; }
bool HasChildren(const ComponentRecord* c) { return c->firstchild != nullptr; }

// Divisor of the unit cost column. It follows the same setting as the "Size used to calculate
// Productivity" cell, so the two must change together. The function of this name in
// ArchiveGrid.cpp takes core::DevelopedSize instead, which counts breakage, so its figures can
// differ from these.
double ProductivitySize(const ComponentRecord* c) {
  return core::IsProductivityOnDevelopedSize() ? core::ComponentDevelopedSize(c) : core::ComponentDeliveredSize(c);
}

// Equal first and last increments give a single number; a component running from 2 to 5 gives both
// numbers joined by " to ".
std::string IncrementText(ComponentRecord* c) {
  const int first = core::FirstIncrementOf(c), last = core::LastIncrementOf(c);
  if (first == last) return core::FormatInt(first, 2);
  return core::FormatIntGrouped(first, 2) + " to " + core::FormatInt(last, 2);
}

void AddIdentity(const GridContext& x, Columns& out) {
  const bool cosysmo = IsCosysmo(x);
  // An empty component list leaves this null, because front() must not be called on an empty
  // vector. The pointer serves only for the identity test in the productivity column below.
  const ComponentRecord* top = x.components.empty() ? nullptr : x.components.front();
  out.push_back({"", "Component Name", [](ComponentRecord* c) { return c->name.str(); }});
  out.push_back({"", "Component ID", [](ComponentRecord* c) { return core::ComponentId(c); }});
  // The 26 blanks bring the 14 characters of "Developed Size" to 40, the length of the longer
  // heading, so the heading is equally long in both cases.
  out.push_back({"", cosysmo ? "Developed Size" + std::string(26, ' ') : "Developed Size (excludes breakage, etc.)",
                 [](ComponentRecord* c) { return Size10(core::ComponentDevelopedSize(c)); }});
  out.push_back({"", "Delivered Size", [](ComponentRecord* c) { return Size10(core::ComponentDeliveredSize(c)); }});
  // The choice of size holds for the whole estimate, so only the row of the first component names
  // it and the other rows stay blank.
  out.push_back({"", "Size used to calculate Productivity", [top](ComponentRecord* c) {
                   if (c != top) return std::string();
                   return std::string(core::IsProductivityOnDevelopedSize() ? "Developed" : "Delivered");
                 }});
  // Whether a column exists is decided once for the table, not per component; a test inside the
  // cell function could blank a cell but not remove the column.
  if (!cosysmo) out.push_back({"", "Increment", IncrementText});
  out.push_back({"", "Level", [](ComponentRecord* c) { return Trimmed(core::FormatInt(c->level, 3)); }});
  out.push_back({"", "Parent Component",
                 [](ComponentRecord* c) { return c->parent != nullptr ? c->parent->name.str() : std::string(); }});
}

void AddResults(const GridContext& x, Columns& out) {
  const bool cosysmo = IsCosysmo(x);
  const int n = x.phaseCount;
  const std::string cur = Currency(x);
  // The heading over the development results joins the codes of phases 1 to n with plus signs. It
  // must cover the same range as the sums from 1 to n in the cells below it.
  std::string p = PhaseCode(x, 1);
  for (int k = 2; k <= n; ++k) p.append("+").append(PhaseCode(x, k));
  const bool perHour = core::IsProductivityPerHour();
  // The EAF is worked back from the results as actual effort over nominal effort: 120 over 100
  // gives 1.2000. The phase count is captured by value because the cell functions run after this
  // method has returned.
  out.push_back({p, "EAF", [n](ComponentRecord* c) {
                   return core::FormatReal(9, 4, Ratio(core::ComponentPhaseEffortSum(c, 1, n), core::ComponentNominalPdToP5(c)));
                 }});
  out.push_back({p, "Nominal Effort", [](ComponentRecord* c) { return Effort10(core::ComponentNominalPdToP5(c)); }});
  out.push_back({p, "Actual Effort", [n](ComponentRecord* c) { return Effort10(core::ComponentPhaseEffortSum(c, 1, n)); }});
  out.push_back({p, "Cost (K" + cur + ")", [n](ComponentRecord* c) { return Cost11(core::ComponentPhaseCostSum(c, 1, n)); }});
  // Hourly productivity is a much smaller number than monthly, so it gets three decimals instead
  // of one. The setting is read once, which keeps heading and cells in agreement.
  out.push_back({p, std::string(cosysmo ? "Requirements" : "Lines") + (perHour ? " / PH" : " / PM"),
                 [perHour](ComponentRecord* c) {
                   return core::FormatRealGrouped(8, perHour ? 3 : 1, core::ComponentProductivity(c));
                 }});
  // The cost is used here in full currency units, not in thousands as in the cost column: 50000
  // spent on a size of 1000 gives 50.00.
  out.push_back({p, cur + (cosysmo ? " / Requirement" : " / Line"), [n](ComponentRecord* c) {
                   const double cost = core::ComponentPhaseCostSum(c, 1, n);
                   return core::FormatRealGrouped(8, 2, static_cast<float>(Ratio(cost, ProductivitySize(c))));
                 }});
  // Phase 7 has a nominal effort of its own, so its EAF is independent of the development EAF
  // above. For COSYSMO the four columns are left out altogether.
  if (!cosysmo) {
    const std::string mn = PhaseTitle(x, 7);
    out.push_back({mn, "EAF", [](ComponentRecord* c) {
                     return core::FormatReal(9, 4, Ratio(core::ComponentPhaseEffortSum(c, 7, 7), core::ComponentNominalMn(c)));
                   }});
    out.push_back({mn, "Nominal Effort", [](ComponentRecord* c) { return Effort10(core::ComponentNominalMn(c)); }});
    out.push_back({mn, "Actual " + core::EffortUnitAbbrev(),
                   [](ComponentRecord* c) { return Effort10(core::ComponentPhaseEffortSum(c, 7, 7)); }});
    out.push_back({mn, "Cost (K" + cur + ")", [](ComponentRecord* c) { return Cost11(core::ComponentPhaseCostSum(c, 7, 7)); }});
  }
  out.push_back({"", "Description", [](ComponentRecord* c) { return core::ComponentComment(c); }});
}

std::string Delivered(ComponentRecord* c) { return Trimmed(Size10(core::ComponentDeliveredSize(c))); }

std::string RevlCell(ComponentRecord* c) { return Mark(c->brakinherit != 0) + core::FormatInt(core::ComponentBrak(c), 3); }

void AddSystemsSize(Columns& out) {
  // A component with children shows "n/a" here and its delivered size in the next column instead.
  out.push_back({"", "Size of Component", [](ComponentRecord* c) {
                   return HasChildren(c) || c->adapted != 0 || c->fpsizing != 0 ? std::string("n/a") : Delivered(c);
                 }});
  out.push_back({"", "Size from Subcomponents",
                 [](ComponentRecord* c) { return HasChildren(c) ? Delivered(c) : std::string("n/a"); }});
  out.push_back({"", "Size before REVL", Delivered});
  out.push_back({"", "REVL %", RevlCell});
}

// A size column showing the delivered size when the test holds, else "n/a".
ArchiveColumn SizeFrom(const char* header, bool (*uses)(const ComponentRecord*)) {
  // The test is a plain function pointer, so only lambdas without captures can be passed. Its
  // value is copied into the cell function, which outlives this call.
  return {"", header, [uses](ComponentRecord* c) { return uses(c) ? Delivered(c) : std::string("n/a"); }};
}

void AddSize(Columns& out) {
  // The order of the tests decides: a component with children reads "Subcomponents" even when
  // fpsizing or adapted is set, and fpsizing wins over adapted.
  out.push_back({"", "Sizing Method", [](ComponentRecord* c) {
                   if (HasChildren(c)) return std::string("Subcomponents");
                   if (c->fpsizing != 0) return std::string("Function Points");
                   return std::string(c->adapted != 0 ? "Reuse" : "SLOC");
                 }});
  // The three conditions together match the case in which the Sizing Method column falls through
  // to "SLOC"; a new sizing method would have to be added in both places.
  out.push_back(SizeFrom("Size from SLOC", [](const ComponentRecord* c) {
    return !HasChildren(c) && c->adapted == 0 && c->fpsizing == 0;
  }));
  out.push_back(SizeFrom("Size from Reuse", [](const ComponentRecord* c) { return c->adapted != 0; }));
  out.push_back(SizeFrom("Size from FP", [](const ComponentRecord* c) { return c->fpsizing != 0; }));
  out.push_back(SizeFrom("Size from Subcomponents", [](const ComponentRecord* c) { return HasChildren(c); }));
  out.push_back({"", "Size before REVL", Delivered});
  out.push_back({"", "REVL %", RevlCell});
}

// The one index picks both the inherit flag and the percentage, so the two must be numbered alike.
// The number is trimmed before the star is put in front, so an inherited 45 reads "* 45".
ArchiveColumn AdaptPercent(const char* header, int which) {
  return {"", header, [which](ComponentRecord* c) {
            return Mark(c->adaptinherit[static_cast<size_t>(which)] != 0) +
                   Trimmed(core::FormatInt(core::ComponentAdaptPercent(c, which), 3));
          }};
}

void AddAdaptation(Columns& out) {
  out.push_back({"", "Lines Being Adapted", [](ComponentRecord* c) { return Size10(c->adsi); }});
  out.push_back({"", "New Lines", [](ComponentRecord* c) { return Size10(c->ndsi); }});
  // The headings do not follow the stored order: DM is entry 1, CM entry 0 and IM entry 2.
  // Renumbering them by position would swap the first two columns.
  out.push_back(AdaptPercent("DM %", 1));
  out.push_back(AdaptPercent("CM %", 0));
  out.push_back(AdaptPercent("IM %", 2));
  // Only the low seven bits of the stored value are shown; with the top bit of a byte set, 133
  // would appear as 5.
  out.push_back({"", "CPI", [](ComponentRecord* c) {
                   return Mark(c->cpiinherit != 0) + Trimmed(core::FormatInt(core::ComponentCpi(c) & 0x7f, 3));
                 }});
  out.push_back({"", "Assessment & Assimilation %",
                 [](ComponentRecord* c) { return core::FormatInt(core::ComponentAssessment(c), 2); }});
  out.push_back({"", "SW Understanding %",
                 [](ComponentRecord* c) { return core::FormatInt(core::ComponentSwUnderstanding(c), 2); }});
  out.push_back({"", "Unfamiliarity", [](ComponentRecord* c) { return core::FormatReal(4, 2, core::ComponentUnfamiliarity(c)); }});
  // A point-shaped size has no spread to describe, so its cell stays empty.
  out.push_back({"", "Distribution", [](ComponentRecord* c) {
                   return c->slocdist.shape != core::kShapePoint ? reports::FormatSizeDistribution(c) : std::string();
                 }});
}

void AddMaintenance(const GridContext& x, Columns& out) {
  const std::string mn = PhaseTitle(x, 7);
  // This estimate-wide flag is read once and decides both the size passed on as maintained and the
  // text naming the calculation, so both agree on each row.
  const bool cocomoII = x.estimate->useamcf != 0;
  out.push_back({mn, "Size Maintained",
                 [cocomoII](ComponentRecord* c) { return Trimmed(Size10(core::ComponentTotalSize(c, cocomoII))); }});
  out.push_back({mn, "Type of Maintenance Calculations", [cocomoII](ComponentRecord*) {
                   return std::string(cocomoII ? "COCOMO II style Calculations" : "COCOMO 81 style Calculations");
                 }});
  out.push_back({mn, "SW Understanding %",
                 [](ComponentRecord* c) { return core::FormatInt(core::ComponentMnUnderstanding(c), 2); }});
  out.push_back({mn, "Unfamiliarity",
                 [](ComponentRecord* c) { return core::FormatReal(4, 2, core::ComponentMnUnfamiliarity(c)); }});
  out.push_back({mn, "AMCF %",
                 [](ComponentRecord* c) { return Mark(c->amcfinherit != 0) + core::FormatInt(core::ComponentAmcf(c), 3); }});
  out.push_back({mn, "PACT %",
                 [](ComponentRecord* c) { return Mark(c->pactinherit != 0) + core::FormatInt(core::ComponentPact(c), 3); }});
}

void AddFunctionPointCounts(Columns& out) {
  static const char* const kTypes[] = {"External Input", "External Output", "Logical Internal File",
                                       "External Interface File", "External Inquiry"};
  static const char* const kComplexities[] = {"Simple", "Average", "Complex"};
  // Five types by three complexities make 15 columns. The loop counters also index fpcount, so the
  // two heading tables must keep the order in which the counts are stored.
  for (size_t t = 0; t < std::size(kTypes); ++t) {
    for (size_t k = 0; k < std::size(kComplexities); ++k) {
      out.push_back({kTypes[t], kComplexities[k], [t, k](ComponentRecord* c) { return core::FormatInt(c->fpcount[t][k], 3); }});
    }
  }
}

void AddFunctionPointSummary(const GridContext& x, Columns& out) {
  // The language column keeps this raw pointer, so the model record must stay alive for as long as
  // the returned columns are used.
  const models::ModelRecord* m = x.model;
  out.push_back({"", "UnAdjusted Function Points",
                 [](ComponentRecord* c) { return core::FormatRealGrouped(6, 0, static_cast<float>(core::FunctionPointCount(c))); }});
  out.push_back({"", "Complexity Adjustment Factor",
                 [](ComponentRecord* c) { return Mark(c->pcafinherit != 0) + core::FormatReal(5, 3, core::ComponentPcaf(c)); }});
  out.push_back({"", "Using Complexity Factors",
                 [](ComponentRecord* c) { return std::string(c->pcaffromdi != 0 ? "Yes" : "No"); }});
  // The factor is applied to the count itself and the product is then shown without decimals: 100
  // points at a factor of 1.07 give 107.
  out.push_back({"", "Adjusted Function Points", [](ComponentRecord* c) {
                   return core::FormatRealGrouped(6, 0, static_cast<float>(core::FunctionPointCount(c) * core::ComponentPcaf(c)));
                 }});
  out.push_back({"", "Lines per Function Point",
                 [](ComponentRecord* c) { return Mark(c->langinherit != 0) + core::FormatInt(core::ComponentDsiPerFP(c), 3); }});
  out.push_back({"", "Language", [m](ComponentRecord* c) {
                   // The range test must come before the table lookup. Language numbers start at
                   // 1, so 0 gives an empty cell, as does a component that is not sized by
                   // language.
                   if (c->bylanguage == 0 || c->language < 1 || c->language > models::kLanguageMax) return std::string();
                   const auto& name = m->LanguageNames[c->language];
                   // The name is stored with a length, which is capped at the size of the
                   // character array so that a bad length cannot read past its end.
                   return std::string(name.Chars.data(), std::min<size_t>(name.Length, name.Chars.size()));
                 }});
}

void AddDegreesOfInfluence(Columns& out) {
  // The worksheet's factors as stored: [group][position].
  static const struct {
    const char* header;
    size_t group, position;
  } kFactors[] = {
      {"Data Communications", 0, 0}, {"Online Update", 1, 0},       {"Distributed Function", 0, 1},
      {"Complex Processing", 1, 1},  {"Performance", 0, 2},         {"Code Reusability", 1, 2},
      {"Heavily Used Config", 0, 3}, {"Installation Ease", 1, 3},   {"High Transaction Rate", 0, 4},
      {"Operational Ease", 1, 4},    {"Online Data Entry", 2, 0},   {"Multiple Sites", 2, 2},
      {"End User Efficiency", 2, 1}, {"Facilitate Change", 2, 3},
  };
  // Table order is column order, while the index pair says where the value is stored:
  // "Performance" is third in group 0, at [0][2]. The 14 factors fill five, five and four places
  // of the three groups.
  for (const auto& f : kFactors) {
    out.push_back({"", f.header, [g = f.group, p = f.position](ComponentRecord* c) {
                     return core::FormatReal(4, 2, c->degreeofinfluence[g][p]);
                   }});
  }
}

// Column names outermost, then size drivers, then row names innermost.
void AddSizeDriverCounts(const GridContext& x, Columns& out) {
  const models::ModelRecord* m = x.model;
  // The three counts come from the model record and are clamped so that the loops stay within the
  // limits of its name tables. A count of 0 yields no columns at all; 3 classes, 4 drivers and 3
  // rows yield 36.
  const int drivers = std::clamp<int>(m->ProxyCount, 0, models::kProxyMax);
  const int rows = std::clamp<int>(m->ComplexityCount, 0, models::kComplexityMax);
  const int columns = std::clamp<int>(m->ReuseClassCount, 0, models::kReuseClassMax);
  // The names are trimmed at the end so that the joined heading has one blank between its parts.
  auto name = [](const auto& field) { return core::TrimTrailing(core::FieldText(field)); };
  for (int r = 1; r <= columns; ++r) {
    for (int d = 1; d <= drivers; ++d) {
      for (int k = 1; k <= rows; ++k) {
        // The heading names complexity, reuse class and driver in that order, which differs from
        // the nesting of the loops. The numbering starts at 1 in the name tables and in the lookup
        // of the counts alike.
        const std::string header = name(m->ComplexityNames[static_cast<size_t>(k)]) + " " +
                                   name(m->ReuseClassNames[static_cast<size_t>(r)]) + " " +
                                   name(m->ProxyNames[static_cast<size_t>(d)]);
        out.push_back({"", header, [d, k, r](ComponentRecord* c) {
                         // The sum is rounded to the nearest whole number, halves away from zero,
                         // so 2.5 is shown as 3.
                         return core::FormatInt(std::llround(core::SumSizeDriverCounts(c, d, k, r)), 5);
                       }});
      }
    }
  }
}

// Phase 7 is put behind the enabled phases when it is enabled itself. The rate columns and the
// labor worksheet both take their phases from here, so they list the same ones in the same order.
std::vector<int> CostPhases(const GridContext& x) {
  std::vector<int> phases = EnabledPhases(x);
  if (GridPhaseEnabled(x, 7)) phases.push_back(7);
  return phases;
}

void AddPhaseCosts(const GridContext& x, Columns& out) {
  const std::string cur = Currency(x);
  const int h = x.model->HoursPerPM;
  const bool perHour = core::IsCostPerPersonHour();
  for (int p : CostPhases(x)) {
    // Everything the cell needs is copied in, including the currency text and the per-hour
    // setting, since the locals are gone when the cell is filled.
    out.push_back({"", PhaseCode(x, p) + " Cost / " + core::CostUnitAbbrev(), [=](ComponentRecord* c) {
                     const size_t at = static_cast<size_t>(p);
                     const bool mix = c->labormix[at] != 0;
                     double rate = core::CostPerPersonMonth(c, p);
                     // The rate arrives per person-month: 15200 at 152 hours becomes 100. Missing
                     // hours give 0 instead of a division by zero.
                     if (perHour) rate = h > 0 ? rate / h : 0;
                     // The star marks an inherited rate and the angle brackets enclose one backed
                     // by a labor mix. Blanks take the place of an absent star or opening bracket,
                     // so the currency starts at the same position in each cell.
                     return std::string(c->costinherit[at] != 0 ? "* " : "  ") + (mix ? "< " : "  ") + cur + " " +
                            core::FormatReal(6, 0, rate) + (mix ? " >" : " ");
                   }});
  }
}

void AddLaborDistribution(const GridContext& x, Columns& out) {
  const std::vector<int> phases = CostPhases(x);
  for (int k = 1; k <= 12; ++k) {
    // The cut comes after the separator is added: a class name of up to 17 characters keeps all
    // four characters of " -- ", and a longer one loses some or all of it.
    const std::string prefix(core::TextPrefix(core::LaborClassName(k) + " -- ", 21));
    for (int p : phases) {
      // Only the first column of the worksheet carries the title above it. Reading the front
      // element is sound because this loop does not run when there are no phases.
      const std::string above = k == 1 && p == phases.front() ? "Labor Distribution Worksheet" : "";
      out.push_back({above, prefix + PhaseCode(x, p), [k, p](ComponentRecord* c) {
                       // The percentages are stored by phase first and labor class second, the
                       // reverse of the loops.
                       return core::FormatInt(c->labormixpercent[static_cast<size_t>(p)][static_cast<size_t>(k)], 3);
                     }});
    }
  }
}

// The group is taken by value, so its columns can be moved into the list with their texts and cell
// functions instead of being copied again.
void Append(Columns& out, Columns more) {
  out.insert(out.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
}

}  // namespace

// The order of the calls is the order of the columns on the sheet, so a new group shifts those to
// its right. Nothing is computed per component here: the cell functions run later, when the table
// is written, and read the core settings and results as they stand then.
std::vector<ArchiveColumn> ArchiveComponentColumns(const GridContext& x) {
  const bool cosysmo = IsCosysmo(x);
  Columns out;
  AddIdentity(x, out);
  AddResults(x, out);
  Append(out, ArchiveDriverColumns(x, true));
  if (cosysmo) {
    AddSystemsSize(out);
    AddSizeDriverCounts(x, out);
  } else {
    Append(out, ArchiveDriverColumns(x, false));
    AddSize(out);
    AddAdaptation(out);
    AddMaintenance(x, out);
    AddFunctionPointCounts(out);
    AddFunctionPointSummary(x, out);
    AddDegreesOfInfluence(out);
  }
  AddPhaseCosts(x, out);
  AddLaborDistribution(x, out);
  return out;
}

}  // namespace exports
