/*
 * Computes the texts and hints of the totals display as plain data, without touching a widget.
 * ComputeTotals reads the numbers of core::curest once, chooses the number formats from them, then
 * fills a map of labels keyed by name; ComputeTotalsLayout builds the captions that depend on the
 * model's phases and sizes. SwapColumns works on finished entries, so it has to follow the
 * captions and cells. Without an estimate or a model both return their default result.
 */
#include "ui/main/TotalsTexts.h"

#include <cmath>
#include <utility>

#include "core/Component.h"
#include "core/DisplayNames.h"
#include "core/EstimateDisplay.h"
#include "core/NumberText.h"
#include "core/Params.h"
#include "core/Results.h"
#include "core/Sizes.h"
#include "core/TextHelpers.h"
#include "core/UiState.h"

namespace ui {

namespace {

constexpr uint8_t kCOSYSMO = 3;
constexpr int kTX = 6;

// Needs a model; ComputeTotals tests for one before its helpers run.
bool IsCosysmo(const core::EstimateRecord* e) { return e->model->ModelKind == kCOSYSMO; }

std::string SizeText(double size) { return core::TrimLeading(core::FormatSizeGrouped(10, size)); }

// Compares the sizes rounded to whole numbers: 1000.4 and 999.8 both round to 1000 and do not
// differ. Without a top component there is nothing to compare and the answer is no.
bool SizesDiffer(core::EstimateRecord* e) {
  if (e->topcomponent == nullptr) return false;
  return std::nearbyint(core::DevelopedSize(e->topcomponent)) != std::nearbyint(core::ComponentDeliveredSize(e->topcomponent));
}

// The first character of the model's currency text, or nothing when that is empty; a hint then
// reads "Cost in K" with no sign after it.
std::string CurrencyChar(const core::EstimateRecord* e) {
  const auto& currency = e->model->Currency;
  return currency.Length > 0 ? std::string(1, currency.Chars[0]) : std::string();
}

// The numbers of one refresh.
struct Values {
  float rqEffort, rqDuration, rqCost;
  float devEffort, devDuration, devCost;
  float txEffort, txDuration, txCost;
  float totalEffort, totalDuration, totalCost;
  float devProd, totalProd;
};

Values ReadValues(core::EstimateRecord* e) {
  const int n = e->model->PhaseCount;
  // Zeroed because devDuration is built up by adding, and because the TX numbers stay 0 when that
  // phase is off, which lets the totals below add them without a test.
  Values v{};
  v.rqEffort = core::PhaseEffort(0);
  v.rqDuration = core::PhaseDuration(0);
  v.rqCost = core::PhaseCost(0);
  v.devEffort = core::PhaseRangeEffort(1, n);
  v.devCost = core::PhaseRangeCost(1, n);
  for (int p = 1; p <= n; ++p) v.devDuration += core::PhaseDuration(p);
  if (core::PhaseEnabled(kTX)) {
    v.txEffort = core::PhaseEffort(kTX);
    v.txDuration = core::PhaseDuration(kTX);
    v.txCost = core::PhaseCost(kTX);
  }
  v.totalEffort = v.rqEffort + v.devEffort + v.txEffort;
  v.totalCost = v.rqCost + v.devCost + v.txCost;
  // Taken from the estimate, not added up, so it need not equal the sum of the three durations
  // above.
  v.totalDuration = e->completion;
  v.devProd = core::EstProductivity(e, 1, 6);
  v.totalProd = core::EstProductivity(e, 0, 6);
  return v;
}

// The formats fixed for one refresh.
struct Formats {
  int effortDecimals, durationDecimals, costDecimals;
  int prodWidth, prodDecimals;
  std::string Effort(float value) const { return core::FormatEffortGrouped(10, effortDecimals, value); }
  std::string Duration(float value) const { return core::FormatRealGrouped(10, durationDecimals, value); }
  // Costs are shown in thousands: 2500000 is formatted as 2500.
  std::string Cost(float value) const { return core::FormatRealGrouped(11, costDecimals, value / 1000.0f); }
  std::string Prod(float value) const { return core::FormatReal(prodWidth, prodDecimals, value); }
};

// Effort, duration and cost take their decimals from the totals, so the rows of a column agree.
// The cost limit applies before the division by 1000: 1000000000 there is 1000000 in thousands,
// the same limit as for effort and duration.
Formats ChooseFormats(const Values& v) {
  Formats f{};
  f.effortDecimals = v.totalEffort < 1000000.0f ? 1 : 0;
  f.durationDecimals = v.totalDuration < 1000000.0f ? 1 : 0;
  f.costDecimals = v.totalCost < 1000000000.0f ? 1 : 0;
  if (core::IsProductivityPerHour()) {
    f.prodWidth = 5;
    // Either value reaching 10 changes the format of both, so that they match: 9.5 and 12 are both
    // shown with 2 decimals.
    f.prodDecimals = v.devProd >= 10.0f || v.totalProd >= 10.0f ? 2 : 3;
  } else if (v.devProd >= 1000.0f || v.totalProd >= 1000.0f) {
    f.prodWidth = 4;
    f.prodDecimals = 0;
  } else {
    f.prodWidth = 5;
    f.prodDecimals = 1;
  }
  return f;
}

std::string IncrementCaption(const core::EstimateRecord* e) {
  if (IsCosysmo(e)) return std::string();
  if (e->increments <= 1) return "Totals for entire Project";
  if (e->increments == 2) return "Totals for both Increments";
  return "Totals for all " + std::to_string(e->increments) + " Increments";
}

// Replaces the whole entry and switches on both text and hint, so whatever was stored under that
// name before is lost.
void Put(TotalsTexts& t, const std::string& name, const std::string& text, const std::string& hint) {
  t.labels[name] = LabelText{text, hint, true, true};
}

void PutProductivityHints(TotalsTexts& t, core::EstimateRecord* e) {
  // Only the hint: a text the cells put there (the developed size) stays.
  auto hintOnly = [&t](const char* name, const std::string& hint) {
    // A name not yet in the map gets an entry that sets just a hint. For a name already there
    // try_emplace changes nothing, and the hint is then replaced by hand, leaving the text and its
    // flag alone.
    auto [at, added] = t.labels.try_emplace(name, LabelText{"", hint, false, true});
    if (!added) {
      at->second.hint = hint;
      at->second.setHint = true;
    }
  };
  if (IsCosysmo(e) && SizesDiffer(e)) {
    hintOnly("ProductivityLabel", "Delivered Size");
    hintOnly("SizeLabelA", "Delivered Size");
    hintOnly("SizeLabelB", "Developed Size");
    hintOnly("SizeLabelC", "Developed Size");
    hintOnly("SizeLabelD", "Developed Size -- total size of the project used in the effort equation");
  } else if (IsCosysmo(e)) {
    hintOnly("ProductivityLabel", "Size");
    hintOnly("SizeLabelA", "Size");
  } else {
    const std::string size = core::IsProductivityOnDevelopedSize() ? "Developed" : "Delivered";
    const std::string unit = core::IsProductivityPerHour() ? "Person-Hour" : "Person-Month";
    hintOnly("ProductivityLabel", "Productivity in " + size + " SLOC per " + unit);
  }
}

std::string DevProdHint(core::EstimateRecord* e) {
  if (IsCosysmo(e)) return SizesDiffer(e) ? "Delivered Size -- excludes REVL" : "Size";
  const std::string size = core::IsProductivityOnDevelopedSize() ? "Developed" : "Delivered";
  return size + " SLOC per " + (core::IsProductivityPerHour() ? "Person-Hour" : "Person-Month");
}

// Fills the number cells row by row. Phase durations are blank unless singleLine is true, while
// the total duration is shown either way. When IsCosysmo holds, the RQ row carries the units as
// headings instead of numbers.
void PutCells(TotalsTexts& t, core::EstimateRecord* e, const Values& v, const Formats& f, bool singleLine) {
  const std::string effortHint = "Effort in " + core::EffortUnitName();
  const std::string costHint = "Cost in K" + CurrencyChar(e);
  const std::string durationHint = "Duration in Months";
  auto duration = [&](float value) { return singleLine ? f.Duration(value) : std::string(); };
  if (IsCosysmo(e)) {
    Put(t, "RQEffort", "(" + core::EffortUnitName() + ")", effortHint);
    Put(t, "RQDuration", "(Months)", durationHint);
    Put(t, "RQCost", "(K" + CurrencyChar(e) + ")", costHint);
  } else {
    Put(t, "RQEffort", f.Effort(v.rqEffort), effortHint);
    Put(t, "RQDuration", duration(v.rqDuration), durationHint);
    Put(t, "RQCost", f.Cost(v.rqCost), costHint);
  }
  Put(t, "DevEffort", f.Effort(v.devEffort), effortHint);
  // With IsCosysmo this is the estimate's completion, shown even when singleLine is false.
  Put(t, "DevDuration", IsCosysmo(e) ? f.Duration(e->completion) : duration(v.devDuration), durationHint);
  Put(t, "DevCost", f.Cost(v.devCost), costHint);
  if (IsCosysmo(e) && e->topcomponent != nullptr) {
    // Here the productivity cell shows the delivered size instead of a productivity.
    Put(t, "DevProd", SizeText(core::ComponentDeliveredSize(e->topcomponent)), DevProdHint(e));
    // Sets text and flag directly instead of through Put, which would overwrite the hint as well;
    // that hint comes from PutProductivityHints.
    t.labels["SizeLabelD"].text = SizeText(core::DevelopedSize(e->topcomponent));
    t.labels["SizeLabelD"].setText = true;
  } else {
    Put(t, "DevProd", f.Prod(v.devProd), DevProdHint(e));
  }
  // With TX off no entries are made for this row, so a reader of the map must expect the three
  // names to be absent.
  if (core::PhaseEnabled(kTX)) {
    Put(t, "TXEffort", f.Effort(v.txEffort), effortHint);
    Put(t, "TXDuration", duration(v.txDuration), durationHint);
    Put(t, "TXCost", f.Cost(v.txCost), costHint);
  }
  Put(t, "TotalEffort", f.Effort(v.totalEffort), effortHint);
  Put(t, "TotalDuration", f.Duration(v.totalDuration), durationHint);
  Put(t, "TotalCost", f.Cost(v.totalCost), costHint);
  Put(t, "TotalProd", f.Prod(v.totalProd), IsCosysmo(e) ? std::string() : DevProdHint(e));
}

void PutCaptions(TotalsTexts& t, core::EstimateRecord* e) {
  const bool cosysmo = IsCosysmo(e);
  Put(t, "IncrementLabel", IncrementCaption(e), "");
  // Put has switched the hint on; it goes off again because the empty string is not meant as a
  // hint.
  t.labels["IncrementLabel"].setHint = false;
  Put(t, "CurrencyLabel", cosysmo ? "Cost" : "Cost (K" + CurrencyChar(e) + ")", "Cost in K" + CurrencyChar(e));
  Put(t, "DurationLabel", cosysmo ? "Duration" : "Duration (Mo)", "Duration in Months");
  Put(t, "EffortLabel", cosysmo ? "Effort" : "Effort (" + core::EffortUnitAbbrev() + ")",
      "Effort in " + core::EffortUnitName());
}

void PutStatus(TotalsTexts& t, core::EstimateRecord* e, const Values& v, const Formats& f) {
  const std::string unit = core::EffortUnitAbbrev();
  t.status0 = e->name.str() + ":  " + core::TrimLeading(f.Effort(v.totalEffort)) + " " + unit + ",  " +
              core::TrimLeading(f.Duration(v.totalDuration)) + " Months";
  // The length of the name at the front of the text, which tells where the name ends and the
  // numbers begin: a name of 6 characters gives 6, and the colon follows.
  t.status0Name = e->name.size();
  core::ComponentRecord* c = e->curcomponent;
  // Tells whether status1 was filled; without a current component it keeps its default.
  t.hasComponent = c != nullptr;
  if (c != nullptr) {
    t.status1 = c->name.str() + ":  " + core::TrimLeading(f.Effort(core::ComponentPhaseEffortSum(c, 0, 6))) + " " + unit;
    t.status1Name = c->name.size();
  }
}

// Exchanges the duration and cost entries of the caption, RQ and development rows, with text, hint
// and flags together. The total row stays as it is. Run before PutCaptions and PutCells it would
// have no effect, since Put would overwrite the result.
void SwapColumns(TotalsTexts& t) {
  for (auto [a, b] : {std::pair<const char*, const char*>{"DurationLabel", "CurrencyLabel"},
                      {"RQDuration", "RQCost"},
                      {"DevDuration", "DevCost"}}) {
    std::swap(t.labels[a], t.labels[b]);
  }
}

}  // namespace

// Qt labels and buttons read a single ampersand as the mark of a shortcut key and show a doubled
// one as one: "A&B" becomes "A&&B".
std::string DoubleAmpersands(const std::string& text) {
  std::string out;
  for (char ch : text) {
    out += ch;
    if (ch == '&') out += '&';
  }
  return out;
}

// Undoes DoubleAmpersands. A lone ampersand stays, and pairs are taken from the left, so three in
// a row become two.
std::string SingleAmpersands(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    out += text[i];
    if (text[i] == '&' && i + 1 < text.size() && text[i + 1] == '&') ++i;
  }
  return out;
}

TotalsLayoutTexts ComputeTotalsLayout() {
  TotalsLayoutTexts l;
  core::EstimateRecord* e = core::curest;
  if (e == nullptr || e->model == nullptr) return l;
  l.labelFirstPhase = DoubleAmpersands(core::PhaseName(0));
  l.labelPhaseOne = core::ModelPhaseAbbrev(0) + ":";
  std::string d;
  // Joins the development phases with plus signs: abbreviations A, B and C give "A+B+C".
  for (int p = 1; p <= e->model->PhaseCount; ++p) d.append(p > 1 ? "+" : "").append(core::ModelPhaseAbbrev(p));
  l.label4Phases = d + ":";
  const bool tx = core::PhaseEnabled(kTX);
  if (tx) {
    l.labelTaxPhase = DoubleAmpersands(core::PhaseName(kTX));
    l.labelTXPhase = core::ModelPhaseAbbrev(kTX) + ":";
    // Added after label4Phases was set, so TX appears in label5Phases but not in label4Phases.
    d += "+" + core::ModelPhaseAbbrev(kTX);
  }
  l.label5Phases = core::ModelPhaseAbbrev(0) + "+" + d + ":";
  // The first match wins: TX decides before RQ, and the sizes are compared only when both phases
  // are off.
  l.kind = tx                     ? TotalsLayoutKind::WithTX
           : core::PhaseEnabled(0) ? TotalsLayoutKind::WithRQ
           : SizesDiffer(e)        ? TotalsLayoutKind::SizesDiffer
                                   : TotalsLayoutKind::SizesEqual;
  // Follows from the layout kind, thus from the enabled phases, and not from IsCosysmo.
  const bool cosysmoLayout = l.kind == TotalsLayoutKind::SizesEqual || l.kind == TotalsLayoutKind::SizesDiffer;
  if (cosysmoLayout) l.label4Phases.clear();
  l.productivityCaption = !cosysmoLayout ? "Productivity"
                          : l.kind == TotalsLayoutKind::SizesEqual ? "Total"
                                                                   : "Delivered";
  if (l.kind == TotalsLayoutKind::SizesDiffer) l.sizeLabelBCaption = "Developed";
  l.developmentCaption = cosysmoLayout ? "Systems Engineering" : "Development";
  return l;
}

TotalsTexts ComputeTotals() {
  TotalsTexts t;
  core::EstimateRecord* e = core::curest;
  if (e == nullptr || e->model == nullptr) return t;
  float delays = 0.0f;
  // Adds up increment 1's delays from phase 0 to the last development phase; the second condition
  // keeps the index inside the delay array.
  for (int p = 0; p <= e->model->PhaseCount && p < static_cast<int>(e->delay.size()); ++p) delays += e->delay[p][1];
  // Phase durations are shown only for an undivided project without such delays; otherwise
  // PutCells leaves them blank.
  const bool singleLine = e->increments <= 1 && delays == 0.0f;
  const Values v = ReadValues(e);
  const Formats f = ChooseFormats(v);
  PutCaptions(t, e);
  PutCells(t, e, v, f, singleLine);
  PutProductivityHints(t, e);
  PutStatus(t, e, v, f);
  if (IsCosysmo(e)) SwapColumns(t);
  if (e->topcomponent != nullptr) {
    Put(t, "DevelopedSize", SizeText(core::DevelopedSize(e->topcomponent)), "");
    Put(t, "DeliveredSize", SizeText(core::ComponentDeliveredSize(e->topcomponent)), "");
    t.labels["DevelopedSize"].setHint = t.labels["DeliveredSize"].setHint = false;
    // Compares the formatted texts, not the numbers, so sizes that read the same count as equal.
    t.sizesEqual = t.labels["DevelopedSize"].text == t.labels["DeliveredSize"].text;
  }
  return t;
}

// Zero stands for no factor and gives a single blank. From 10 on the number takes one more place
// and the space after the colon goes, which keeps the length: "EAF: 1.2500" and "EAF:12.5000" both
// have 11 characters.
std::string EafText(float eaf) {
  if (eaf == 0.0f) return " ";
  return eaf >= 10.0f ? "EAF:" + core::FormatReal(7, 4, eaf) : "EAF: " + core::FormatReal(6, 4, eaf);
}

// The factor is the component's effort over its enabled development phases divided by its nominal
// effort: 120 over 100 gives 1.2. A nominal effort of zero is passed on as 0 instead of being
// divided by, and so ends as the blank text.
std::string EafText(const core::ComponentRecord* c) {
  if (c == nullptr || core::curest == nullptr || core::curest->model == nullptr) return " ";
  const float nominal = core::ComponentNominalPdToP5(c);
  float effort = 0.0f;
  for (int phase = 1; phase <= core::curest->model->PhaseCount; ++phase) {
    if (core::PhaseEnabled(phase)) effort += c->effort[phase];
  }
  return EafText(nominal != 0.0f ? effort / nominal : 0.0f);
}

// No component counts as level 0, so the text keeps its form.
std::string LevelText(const core::ComponentRecord* c) {
  return "Level:" + core::FormatInt(c != nullptr ? c->level : 0, 4);
}

// Empty for no component and for one without a parent; the caption is then left out too.
std::string ParentText(const core::ComponentRecord* c) {
  return c != nullptr && c->parent != nullptr ? kParentCaption + c->parent->name.str() : std::string();
}

}  // namespace ui
