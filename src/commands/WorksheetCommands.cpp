/*
 * Carries out command lines that change the current estimate or its current component: labour
 * classes and mix, increment phasing, user schedule, Ada adjustment, function points, size drivers
 * and distributions. A command typically checks that its target exists, reads its arguments into
 * locals, and writes to the record only when they pass; then it marks the input changed and calls
 * the hooks that refill the windows. Function points, source lines and size drivers are
 * alternative ways to size a component, so storing one clears the others, after the user has
 * agreed to lose any subcomponents. The distribution dialogs edit a working copy, which reaches
 * the component through the two Apply functions.
 */
#include "commands/WorksheetCommands.h"

#include <span>
#include <string>

#include "commands/EditArguments.h"
#include "core/Component.h"
#include "core/DistributionRecord.h"
#include "core/Enumerations.h"
#include "core/Estimate.h"
#include "core/EstimateDisplay.h"
#include "core/Hooks.h"
#include "core/Messages.h"
#include "core/MonteCarlo.h"
#include "core/NumberText.h"
#include "core/Sizes.h"
#include "core/TextHelpers.h"

namespace commands {

using core::ComponentRecord;
using core::DistributionRecord;
using core::EstimateRecord;
using edit::Argument;

namespace {

// The error for an argument that does not read or lies outside its range; some commands use a
// number of their own instead.
constexpr int kInvalidArgument = 54;

// ---- Common steps ----------------------------------------------------------

bool HaveEstimate() { return edit::Estimate() != nullptr && edit::Estimate()->model != nullptr; }
// The order matters: the current component is looked at only once there is an estimate with a
// model.
bool HaveComponent() { return HaveEstimate() && edit::Current() != nullptr; }

// The exact argument count on an estimate with its model.
bool EstimateCommandReady(int count) { return HaveEstimate() && edit::ExactArguments(count); }
bool ComponentCommandReady(int count) { return HaveComponent() && edit::ExactArguments(count); }

// Slots run one ahead of the arguments: slot 2 holds the first, so a command with three arguments
// reads slots 2 to 4.
bool ReadShort(int slot, int low, int high, int16_t& value) {
  return edit::ReadShortInt(Argument(slot), low, high, value);
}

bool ReadAmountIn(int slot, double high, double& value) {
  double v = 0;
  // Written as a negated range test so that a value that is not a number fails too. On failure the
  // caller's value stays as it was.
  if (!core::ParseAmount(Argument(slot), v) || !(v >= 0 && v <= high)) return false;
  value = v;
  return true;
}

// ---- Labour classes -------------------------------------------------------

// Before a labour class changes while the model's classes are in use, the
// estimate takes over the model's names and rates as its own.
void TakeOverLabor(EstimateRecord& e) {
  // Zero means the estimate already has classes of its own; copying again would overwrite the
  // user's changes.
  if (e.modellabor == 0) return;
  const models::ModelRecord& m = *e.model;
  // Classes count from 1 in both records, while the commands number them from 0.
  for (int k = 1; k <= core::kLaborClasses; ++k) {
    const auto& name = m.LaborClassNames[static_cast<size_t>(k)];
    // The model holds the name in a fixed-width field, so the padding at its end is cut off.
    e.laborname[static_cast<size_t>(k)] = core::TrimTrailing(std::string_view(name.data(), name.size()));
    e.laborrate[static_cast<size_t>(k)] = m.LaborRates[static_cast<size_t>(k)];
  }
  // Cleared once the copy is made. Left on, the next change to a class would copy the model's
  // values over this one.
  e.modellabor = 0;
}

// Rates feed the cost pages and the cost of every phase, so both are refilled after a rate
// changes.
void RefreshRates() {
  core::hooks().RefreshCostPages();
  for (int phase = 0; phase < core::kPhaseCount; ++phase) core::hooks().FillInPhaseCost(phase);
}

// ---- Size from counts ------------------------------------------------------

// A component with subcomponents is sized by them: before it takes counts of
// its own, the user agrees to delete them. True when the command may go on;
// `hadChildren` tells whether there were any.
bool SubcomponentsCleared(bool& hadChildren) {
  // The answer comes from the user only when there are children. A refusal returns false with
  // hadChildren true and nothing deleted, so callers must make their changes after this call, not
  // before.
  ComponentRecord* c = edit::Current();
  hadChildren = c->firstchild != nullptr;
  if (!hadChildren) return true;
  if (!core::GetPermission(2)) return false;
  core::DeleteSubcomponents(c);
  core::ComponentTreeChanged();
  return true;
}

// Takes the component off function point sizing: the counts go back to their defaults along with
// the flag that puts them in use.
void ClearFunctionPoints(ComponentRecord* c) {
  c->fpcount = core::DefaultFpCount;
  c->fpsizing = 0;
}

// Drops the direct line count, its distribution and the adapted code figures together. Commands
// that set the SLOC distribution clear the figures one by one instead, because this would reset
// the distribution they are about to change.
void ClearSourceLines(ComponentRecord* c) {
  c->dsi = 0;
  c->slocdist = core::DefaultDistribution;
  c->adapted = 0;
  c->adsi = 0;
  c->ndsi = 0;
}

// Counts and distributions describe the same cells, so they are reset as a pair.
void ClearSizeDrivers(ComponentRecord* c) {
  c->sizedriversizing = 0;
  c->sizedrivercount = core::DefaultSizeDriverCount;
  c->sizedriverdist = core::DefaultSizeDriverDist;
}

// Refills the size displays from the current component; callers store their values first.
void RefreshSizes() {
  core::hooks().FillInSize();
  core::hooks().FillInADSI();
  core::hooks().FillInNDSI();
  core::hooks().UpdateComponentButtons();
}

// The refresh of a distribution command's "y" form: its "n" form leaves both
// the windows and the estimate's flags as they are.
void RefreshSizesAndMark() {
  RefreshSizes();
  edit::MarkInputChanged();
}

// The current component is sized by its size drivers from now on: function
// points and source lines go, and so do the counts its subcomponents had.
ComponentRecord* StartSizeDriverSizing(bool hadChildren) {
  // Without subcomponents the existing driver counts stay, so a grid can be filled one cell per
  // command. Counts left from a time with subcomponents are dropped first, and the caller then
  // stores its own cell.
  ComponentRecord* c = edit::Current();
  if (hadChildren) c->sizedrivercount = core::DefaultSizeDriverCount;
  ClearFunctionPoints(c);
  ClearSourceLines(c);
  c->sizedriversizing = 1;
  return c;
}

// One size-driver count typed into the grid (column 0 for a size proxy).
void StoreSizeDriverCount(int driver, int row, int column, double count, bool warnOnZeroWeight) {
  // Driver, row and column arrive counted from 0 and the record counts from 1: driver 0, row 2,
  // column 0 is stored at [1][3][1].
  bool hadChildren = false;
  if (SubcomponentsCleared(hadChildren)) {
    ComponentRecord* c = StartSizeDriverSizing(hadChildren);
    const size_t d = static_cast<size_t>(driver + 1), r = static_cast<size_t>(row + 1),
                 k = static_cast<size_t>(column + 1);
    c->sizedrivercount[d][r][k] = count;
    // A typed count becomes a point distribution of the same value, so the cell's count and its
    // distribution agree.
    c->sizedriverdist[d][r][k].shape = core::kShapePoint;
    c->sizedriverdist[d][r][k].pointValue = count;
    // The count is already stored at this point; the message about a weight near zero does not
    // undo it.
    if (warnOnZeroWeight && count > 0 && core::SizeDriverWeight(driver + 1, row + 1, column + 1) < 0.001) {
      core::Error(86);
    }
    RefreshSizes();
    edit::MarkInputChanged();
  }
  // Outside the condition on purpose of the display: when the user declines, the grid is filled
  // again from the unchanged record.
  core::hooks().FillInSizingGrid();
}

// The refresh flag of the distribution commands: "n" alone means no refresh.
bool RefreshWanted() { return Argument(2) != "n"; }

// The shape has to be read first because it sets the parameter's upper limit: a triangular shape
// takes 0 to 3, a uniform one 0 to 2. Parameter 0 selects the shape without storing a value.
bool ReadShapeAndParameter(int slot, int16_t& shape, int16_t& parameter) {
  if (!ReadShort(slot, 0, 4, shape)) return false;
  return ReadShort(slot + 1, 0, DistributionParameterCount(shape), parameter);
}

// ---- Increment phasing ------------------------------------------------------

// Which delays a start point admits: increment 1 and start point 0 take no
// negative delay after row 0; start points 1 and 2 have no row 0 and take no
// negative delay after row 1; start point 3 has no rows 0 and 1 and takes no
// negative delay after row 2.
bool DelayAllowed(int increment, int row, float months, int startpoint) {
  // With start point 1, a delay of -2 months is accepted in row 1 and refused in row 2, and row 0
  // is refused even for 0 months. Increment 1 follows the first rule whatever the start point, so
  // it keeps its row 0 under start point 3.
  const bool negative = months < 0;
  if (increment == 1 || startpoint == 0) return !(row > 0 && negative);
  if (startpoint == 1 || startpoint == 2) return row != 0 && !(row > 1 && negative);
  return row > 1 && !(row > 2 && negative);
}

// Modes are 0 for "e", 1 for "t" and 2 for "p" in WsScheduleCommand. Clearing touches only
// increment 1, in rows 1 to 5.
void SetScheduleMode(EstimateRecord& e, uint8_t mode, bool clearDelays) {
  e.schedmode = mode;
  if (clearDelays) {
    for (int row = 1; row <= 5; ++row) e.delay[static_cast<size_t>(row)][1] = 0;
  }
  edit::MarkInputChanged();
}

// WSSCHEDULE with two arguments: the user total ("t") or one phase's months
// (101..105). Nothing changes when either does not read or lies outside its
// range.
void SetScheduleMonths(EstimateRecord& e) {
  // The months are read before the target is known, as both forms need them; a failure here leaves
  // mode and schedule alone.
  float months = 0;
  if (!edit::ReadSingle(Argument(3), 0.0f, 999.9f, months)) return;
  if (Argument(2) == "t") {
    e.schedule[0] = months;
    SetScheduleMode(e, 1, true);
    return;
  }
  // Codes 101 to 105 map to elements 1 to 5, so 103 sets schedule[3]; element 0 is the total.
  // Unlike the total, a phase's months leave the delays in place.
  int16_t k = 0;
  if (!ReadShort(2, 101, 105, k)) return;
  e.schedule[static_cast<size_t>(k - 100)] = months;
  SetScheduleMode(e, 2, false);
}

// ---- Function points -------------------------------------------------------

void ResetDegreesOfInfluence(ComponentRecord* c) {
  // 2.5 is the middle of the 0 to 5 that WsCaCommand accepts. The cell in row 2, column 4 keeps
  // its value.
  for (size_t row = 0; row < c->degreeofinfluence.size(); ++row) {
    for (size_t col = 0; col < c->degreeofinfluence[row].size(); ++col) {
      if (row == 2 && col == 4) continue;
      c->degreeofinfluence[row][col] = 2.5f;
    }
  }
}

// ---- Ada process model -------------------------------------------------------

// APM and MNAPM: the typed adjustment of development or maintenance.
void TypedApm(bool maintenance) {
  // The value is checked before the model, so a bad value on a model of another kind gives error
  // 55, not 56. The limit of 0.3001 lets 0.3 pass however it rounds in single precision. Clearing
  // the worksheet flag marks the figure as typed; WsApmCommand sets the flag again.
  if (!EstimateCommandReady(1)) return;
  float v = 0;
  if (!edit::ReadSingle(Argument(2), 0.0f, 0.3001f, v)) {
    core::Error(55);
    return;
  }
  EstimateRecord& e = *edit::Estimate();
  if (e.model->ModelKind != core::mkAdaCOCOMO) {
    core::Error(56);
    return;
  }
  if (maintenance) {
    e.mnapmworksheet = 0;
    e.mnapm = v;
  } else {
    e.apmworksheet = 0;
    e.apm = v;
  }
  edit::MarkInputChanged();
  core::hooks().FillInAdaForm();
}

using DistributionField = double DistributionRecord::*;
// Pointers to members let one routine clear or set the parameters of any shape. The position in a
// table is the parameter number of the command lines less one, so reordering a table changes what
// existing lines mean.
constexpr DistributionField kPointFields[] = {&DistributionRecord::pointValue};
constexpr DistributionField kUniformFields[] = {&DistributionRecord::uniformMin, &DistributionRecord::uniformMax};
constexpr DistributionField kTriangularFields[] = {&DistributionRecord::triangularMin,
                                                   &DistributionRecord::triangularLikely,
                                                   &DistributionRecord::triangularMax};
constexpr DistributionField kTrapezoidFields[] = {&DistributionRecord::trapezoidMin, &DistributionRecord::trapezoidLower,
                                                  &DistributionRecord::trapezoidUpper, &DistributionRecord::trapezoidMax};
constexpr DistributionField kNormalFields[] = {&DistributionRecord::normalMean, &DistributionRecord::normalSd};

// The parameters of each shape, in the order the commands number them.
std::span<const DistributionField> ShapeFields(int shape) {
  // An unknown shape yields an empty list, which gives it no parameters to count, clear or set.
  switch (shape) {
    case core::kShapePoint: return kPointFields;
    case core::kShapeUniform: return kUniformFields;
    case core::kShapeTriangular: return kTriangularFields;
    case core::kShapeTrapezoidal: return kTrapezoidFields;
    case core::kShapeNormal: return kNormalFields;
    default: return {};
  }
}

}  // namespace

// ---- Labour classes ---------------------------------------------------------

void WsNameCommand() {
  if (!HaveEstimate()) return;
  if (edit::ArgumentCount() < 1) {
    core::Error(53);
    return;
  }
  EstimateRecord& e = *edit::Estimate();
  // "*" goes back to the model's classes. The estimate's own names and rates remain stored, but
  // the next change to a class replaces them with the model's.
  if (edit::ArgumentCount() == 1 && Argument(2) == "*") {
    e.modellabor = 1;
  } else {
    int16_t k = 0;
    if (!ReadShort(2, 0, core::kLaborClasses - 1, k)) {
      core::Error(kInvalidArgument);
      return;
    }
    // Follows the check of the index, so a refused line does not detach the estimate from the
    // model's classes.
    TakeOverLabor(e);
    // With the class number alone the name becomes empty: the single argument 0 clears the name of
    // class 1.
    e.laborname[static_cast<size_t>(k + 1)] = edit::ArgumentCount() >= 2 ? Argument(3) : std::string_view{};
  }
  core::hooks().RefreshCostPages();
  core::hooks().FillInLaborRates();
  edit::MarkInputChanged();
}

// Class and column are given from 0 and stored from 1: the arguments 0 1 5000 put 5000 in
// laborrate[1][2].
void WsCostCommand() {
  if (!EstimateCommandReady(3)) return;
  int16_t k = 0, column = 0;
  int32_t rate = 0;
  if (!ReadShort(2, 0, core::kLaborClasses - 1, k) || !ReadShort(3, 0, core::kLaborRateColumns - 1, column) ||
      !edit::ReadLongInt(Argument(4), 0, 999999, rate)) {
    core::Error(kInvalidArgument);
    return;
  }
  EstimateRecord& e = *edit::Estimate();
  // Must come before the store: with the model's classes still in use, a later takeover would
  // overwrite the new rate.
  TakeOverLabor(e);
  e.laborrate[static_cast<size_t>(k + 1)][static_cast<size_t>(column + 1)] = rate;
  edit::MarkInputChanged();
  RefreshRates();
}

void WsCstPhCommand() {
  if (!EstimateCommandReady(2)) return;
  int16_t k = 0;
  int32_t hourly = 0;
  if (!ReadShort(2, 0, core::kLaborClasses - 1, k) || !edit::ReadLongInt(Argument(3), 0, 999, hourly)) {
    core::Error(kInvalidArgument);
    return;
  }
  EstimateRecord& e = *edit::Estimate();
  TakeOverLabor(e);
  // The hourly rate is stored as a monthly one in the first column: 50 an hour with 152 hours per
  // person-month gives 7600.
  e.laborrate[static_cast<size_t>(k + 1)][1] = hourly * e.model->HoursPerPM;
  edit::MarkInputChanged();
  RefreshRates();
}

// ---- Increment phasing ------------------------------------------------------

void NormalizeIncrementPhasing(EstimateRecord& e) {
  // Raises milestones that lie before the start point: with start point 2, a milestone of 1
  // becomes 2 and one of 3 stays. Increment 1 is not touched.
  const int s = e.startpoint;
  for (size_t i = 2; i <= static_cast<size_t>(core::kIncrementMax); ++i) {
    if (e.milestone[i] < s) e.milestone[i] = static_cast<uint8_t>(s);
  }
  ClearDelaysRuledOutByStartPoint(e);
}

void ClearDelaysRuledOutByStartPoint(EstimateRecord& e) {
  // Applies the rules of DelayAllowed to delays stored under an earlier start point. Rows from 3
  // on need no look, since DelayAllowed refuses negative delays there for increments 2 and up
  // under every start point.
  const int s = e.startpoint;
  for (size_t i = 2; i <= static_cast<size_t>(core::kIncrementMax); ++i) {
    auto& d = e.delay;
    if (s == 0) {
      if (d[1][i] < 0) d[1][i] = 0;
      if (d[2][i] < 0) d[2][i] = 0;
    } else if (s == 1 || s == 2) {
      // Row 1 is left alone because start points 1 and 2 admit a negative delay there.
      d[0][i] = 0;
      if (d[2][i] < 0) d[2][i] = 0;
    } else {
      d[0][i] = 0;
      d[1][i] = 0;
    }
  }
}

// Two numberings lead to the same milestones. The short one skips 7, so code 7 means 8, while 107
// means 7 and 108 means 8. Other codes give -1.
int MilestoneOfCode(int code) {
  if (code >= 0 && code <= 6) return code;
  if (code == 7) return 8;
  if (code >= 100 && code <= 108) return code - 100;
  return -1;
}

// Works like MilestoneOfCode, but here the short form skips row 5: code 5 means row 6, while 105
// means row 5.
int DelayRowOfCode(int code) {
  if (code >= 0 && code <= 4) return code;
  if (code == 5) return 6;
  if (code >= 100 && code <= 106) return code - 100;
  return -1;
}

void WsStartPointCommand() {
  if (!EstimateCommandReady(1)) return;
  int16_t s = 0;
  if (!ReadShort(2, 0, 3, s)) {
    core::Error(kInvalidArgument);
    return;
  }
  EstimateRecord& e = *edit::Estimate();
  e.startpoint = static_cast<uint8_t>(s);
  // Needs the new start point already stored, as it adjusts milestones and delays to the value in
  // the record.
  NormalizeIncrementPhasing(e);
  core::hooks().DrawPhasing();
  edit::MarkInputChanged();
}

void WsBreakageCommand() {
  if (!EstimateCommandReady(2)) return;
  int16_t i = 0, percent = 0;
  // Breakage is taken for increments from 2 on, as whole percentages up to 99.
  if (!ReadShort(2, 2, core::kIncrementMax, i) || !ReadShort(3, 0, 99, percent)) {
    core::Error(kInvalidArgument);
    return;
  }
  edit::Estimate()->breakage[static_cast<size_t>(i)] = static_cast<uint8_t>(percent);
  edit::MarkInputChanged();
  core::hooks().FillInBreakageGrid();
}

void WsMilestoneCommand() {
  if (!EstimateCommandReady(2)) return;
  EstimateRecord& e = *edit::Estimate();
  int16_t i = 0, code = 0;
  if (!ReadShort(2, 2, core::kIncrementMax, i) || !edit::ReadShortInt(Argument(3), e.startpoint, 32767, code) ||
      MilestoneOfCode(code) < 0) {
    core::Error(kInvalidArgument);
    return;
  }
  e.milestone[static_cast<size_t>(i)] = static_cast<uint8_t>(MilestoneOfCode(code));
  core::hooks().DrawPhasing();
  edit::MarkInputChanged();
}

void WsDelayCommand() {
  if (!EstimateCommandReady(3)) return;
  EstimateRecord& e = *edit::Estimate();
  int16_t i = 0, code = 0;
  float months = 0;
  const bool read = ReadShort(2, 1, core::kIncrementMax, i) && edit::ReadShortInt(Argument(3), -32768, 32767, code) &&
                    edit::ReadSingle(Argument(4), -9.901f, 99.901f, months);
  // A row of -1 stands both for arguments that did not read and for an unknown code, and keeps
  // DelayAllowed from being asked about either.
  const int row = read ? DelayRowOfCode(code) : -1;
  if (row < 0 || !DelayAllowed(i, row, months, e.startpoint)) {
    core::Error(kInvalidArgument);
    return;
  }
  e.delay[static_cast<size_t>(row)][static_cast<size_t>(i)] = months;
  core::hooks().DrawPhasing();
  edit::MarkInputChanged();
  core::hooks().FillInSchedulePage();
}

// ---- COSYSMO user schedule --------------------------------------------------

void WsScheduleCommand() {
  // On a model of any other kind the line is passed over without an error.
  if (!HaveEstimate() || edit::Estimate()->model->ModelKind != core::mkCOSYSMO) return;
  EstimateRecord& e = *edit::Estimate();
  const int given = edit::ArgumentCount();
  if (given == 0) {
    core::Error(53);
    return;
  }
  if (given == 1) {
    const std::string_view word = Argument(2);
    // "e" and "t" clear increment 1's delays; "p" keeps them.
    if (word == "e" || word == "t") SetScheduleMode(e, word == "e" ? 0 : 1, true);
    if (word == "p") SetScheduleMode(e, 2, false);
    if (word != "e" && word != "t" && word != "p") core::Error(kInvalidArgument);
  } else if (given == 2) {
    // Months that do not read or lie outside 0..999.9 leave the schedule as it
    // was without an error: saved estimates write months of 100 and more as
    // asterisks, and must still read back.
    SetScheduleMonths(e);
  } else {
    core::Error(kInvalidArgument);
  }
  // Reached also after a refused argument, so the page again shows what the estimate holds.
  core::hooks().FillInSchedulePage();
}

// ---- Ada process model -------------------------------------------------------

void ApmCommand() { TypedApm(false); }
void MnApmCommand() { TypedApm(true); }

void WsApmCommand() {
  if (!EstimateCommandReady(2)) return;
  int16_t k = 0, rating = 0;
  if (!ReadShort(2, 0, 5, k) || !ReadShort(3, 0, 5, rating)) {
    core::Error(kInvalidArgument);
    return;
  }
  EstimateRecord& e = *edit::Estimate();
  // Items 0 to 3 belong to the development worksheet, 4 and 5 to the maintenance one; the ratings
  // share one array. Setting the flag puts the worksheet in place of a figure typed through
  // TypedApm.
  if (k <= 3) {
    e.apmworksheet = 1;
  } else {
    e.mnapmworksheet = 1;
  }
  e.apmrating[static_cast<size_t>(k)] = static_cast<uint8_t>(rating);
  edit::MarkInputChanged();
  core::hooks().FillInAdaForm();
}

// ---- Function points -------------------------------------------------------

void WsPcafCommand() {
  if (!ComponentCommandReady(1)) return;
  ComponentRecord* c = edit::Current();
  float v = 0;
  const bool inherit = Argument(2) == "*";
  if (!inherit && !edit::ReadSingle(Argument(2), 0.0f, 9.99f, v)) {
    core::Error(57);
    // Puts the stored factor back on display after a refused entry.
    core::hooks().FillInFPAdjustFactor();
    return;
  }
  // The factor has one source at a time: inherited, typed, or worked out from the degrees of
  // influence. Choosing either of the first two resets the degrees and turns their flag off.
  ResetDegreesOfInfluence(c);
  c->pcafinherit = inherit ? 1 : 0;
  c->pcaffromdi = 0;
  c->pcaf = inherit ? 0.0f : v;
  edit::MarkInputChanged();
  core::hooks().FillInFunctionPoints();
}

void WsCaCommand() {
  if (!ComponentCommandReady(3)) return;
  int16_t col = 0, row = 0;
  float v = 0;
  // The column comes before the row on the line, though the array is indexed by row first.
  const bool cellOk = ReadShort(2, 0, 4, col) && ReadShort(3, 0, 2, row);
  const bool valueRead = core::ParseSingle(Argument(4), v);
  if (!cellOk || !valueRead) core::Error(kInvalidArgument);
  // A valid cell with -1 or 7 gives error 59 alone. An invalid cell with 7 gives 54 and then 59,
  // and an invalid cell with -1 gives only 54.
  if (valueRead && (v < 0 || v > 5) && (cellOk || v > 5)) core::Error(59);
  if (!cellOk || !valueRead || v < 0 || v > 5) return;
  ComponentRecord* c = edit::Current();
  c->degreeofinfluence[static_cast<size_t>(row)][static_cast<size_t>(col)] = v;
  // One degree typed is enough to make the degrees the source of the factor, replacing an
  // inherited or typed one.
  c->pcaffromdi = 1;
  c->pcafinherit = 0;
  c->pcaf = 0;
  edit::MarkInputChanged();
  core::hooks().FillInFunctionPoints();
  core::hooks().RefreshFPAdjustCombos();
}

void WsDsiPfpCommand() {
  if (!ComponentCommandReady(1)) return;
  ComponentRecord* c = edit::Current();
  const bool inherit = Argument(2) == "*";
  int16_t n = 0;
  if (!inherit && !ReadShort(2, 0, 999, n)) {
    core::Error(58);
    return;
  }
  // "*" inherits the lines per function point; a number is the component's own. Both turn off the
  // choice by language.
  c->langinherit = inherit ? 1 : 0;
  c->bylanguage = 0;
  c->dsiperfp = inherit ? 0 : n;
  edit::MarkInputChanged();
  core::hooks().FillInFunctionPoints();
}

void WsLanguageCommand() {
  if (!ComponentCommandReady(1)) return;
  int16_t n = 0;
  if (!ReadShort(2, 0, 11, n)) {
    core::Error(kInvalidArgument);
    return;
  }
  ComponentRecord* c = edit::Current();
  c->langinherit = 0;
  c->bylanguage = 1;
  c->dsiperfp = 0;
  // Languages are given from 0 and stored from 1, so argument 3 is stored as 4.
  c->language = static_cast<uint8_t>(n + 1);
  edit::MarkInputChanged();
  core::hooks().FillInFunctionPoints();
  core::hooks().RefreshLanguageList();
}

void WsFpCommand() {
  if (!ComponentCommandReady(3)) return;
  int16_t type = 0, complexity = 0, n = 0;
  if (!ReadShort(2, 0, 4, type) || !ReadShort(3, 0, 2, complexity) || !ReadShort(4, 0, 999, n)) {
    core::Error(kInvalidArgument);
    return;
  }
  bool hadChildren = false;
  if (SubcomponentsCleared(hadChildren)) {
    ComponentRecord* c = edit::Current();
    // These indexes start at 0 in the record as on the line, unlike those of the size driver grid.
    c->fpcount[static_cast<size_t>(type)][static_cast<size_t>(complexity)] = n;
    c->fpsizing = 1;
    ClearSizeDrivers(c);
    ClearSourceLines(c);
    core::hooks().FillInSizingGrid();
    core::hooks().FillInADSI();
    core::hooks().FillInNDSI();
    core::hooks().UpdateComponentButtons();
    edit::MarkInputChanged();
  }
  // Also runs when the user declined, to show the counts as they are stored.
  core::hooks().FillInFunctionPoints();
}

// ---- Size drivers and distributions ---------------------------------------

void WsProxyCommand() {
  if (!ComponentCommandReady(3)) return;
  int16_t driver = 0, row = 0;
  double count = 0;
  if (!ReadShort(2, 0, 7, driver) || !ReadShort(3, 0, 4, row) || !ReadAmountIn(4, 99999, count)) {
    core::Error(kInvalidArgument);
    return;
  }
  // A proxy has no column of its own and uses the first one; a weight near zero brings no message
  // here.
  StoreSizeDriverCount(driver, row, 0, count, false);
}

void WsSizeCommand() {
  if (!ComponentCommandReady(4)) return;
  int16_t driver = 0, row = 0, column = 0;
  double count = 0;
  if (!ReadShort(2, 0, 7, driver) || !ReadShort(3, 0, 4, row) || !ReadShort(4, 0, 5, column) ||
      !ReadAmountIn(5, 99999, count)) {
    core::Error(kInvalidArgument);
    return;
  }
  StoreSizeDriverCount(driver, row, column, count, true);
}

// Gives the highest parameter number a shape takes, for example 4 for a trapezoidal and 2 for a
// normal one.
int DistributionParameterCount(int shape) { return static_cast<int>(ShapeFields(shape).size()); }

// Sets one parameter and keeps the others of the same shape, so a distribution can be built over
// several lines. Triangular with parameter 2 and value 50 sets the most likely value and leaves
// minimum and maximum; the fields of the other shapes become 0. A parameter outside the shape's
// range changes no value of that shape.
void SetDistribution(int shape, int parameter, DistributionRecord& record, double value) {
  record.shape = static_cast<uint8_t>(shape);
  for (int other = core::kShapePoint; other <= core::kShapeNormal; ++other) {
    if (other == shape) continue;
    for (DistributionField field : ShapeFields(other)) record.*field = 0;
  }
  const std::span<const DistributionField> fields = ShapeFields(shape);
  if (parameter >= 1 && parameter <= static_cast<int>(fields.size())) {
    record.*fields[static_cast<size_t>(parameter - 1)] = value;
  }
}

void WsSzDistCommand() {
  if (!ComponentCommandReady(7)) return;
  int16_t driver = 0, row = 0, column = 0, shape = 0, parameter = 0;
  double value = 0;
  // Slot 2 is the refresh flag, 3 to 5 give the cell, 6 and 7 the shape and its parameter, and 8
  // the value.
  if (!ReadShort(3, 0, 7, driver) || !ReadShort(4, 0, 4, row) || !ReadShort(5, 0, 5, column) ||
      !ReadShapeAndParameter(6, shape, parameter) || !ReadAmountIn(8, 99999, value)) {
    core::Error(kInvalidArgument);
    return;
  }
  const bool refresh = RefreshWanted();
  bool hadChildren = false;
  if (SubcomponentsCleared(hadChildren)) {
    ComponentRecord* c = StartSizeDriverSizing(hadChildren);
    const size_t d = static_cast<size_t>(driver + 1), r = static_cast<size_t>(row + 1),
                 k = static_cast<size_t>(column + 1);
    SetDistribution(shape, parameter, c->sizedriverdist[d][r][k], value);
    // The count follows the distribution's mean: a uniform one from 10 to 30 counts as 20. It is
    // worked out anew after each parameter.
    c->sizedrivercount[d][r][k] = core::DistributionMean(c->sizedriverdist[d][r][k]);
    if (refresh) RefreshSizesAndMark();
  }
  if (refresh) {
    core::hooks().FillInSizingGrid();
  } else {
    core::hooks().FillInSizeDistributionForm();
  }
}

void WsSlocDistCommand() {
  if (!ComponentCommandReady(4)) return;
  int16_t shape = 0, parameter = 0;
  double value = 0;
  if (!ReadShapeAndParameter(3, shape, parameter) || !ReadAmountIn(5, 99999999, value)) {
    core::Error(kInvalidArgument);
    return;
  }
  const bool refresh = RefreshWanted();
  bool hadChildren = false;
  if (SubcomponentsCleared(hadChildren)) {
    ComponentRecord* c = edit::Current();
    ClearFunctionPoints(c);
    // The adapted figures are cleared singly because ClearSourceLines would also reset slocdist,
    // and with it the parameters set by earlier lines.
    c->adapted = 0;
    c->adsi = 0;
    c->ndsi = 0;
    ClearSizeDrivers(c);
    SetDistribution(shape, parameter, c->slocdist, value);
    c->dsi = core::DistributionMean(c->slocdist);
    if (refresh) RefreshSizesAndMark();
  }
  if (!refresh) core::hooks().FillInSLOCDistributionForm();
}

// ---- Distribution dialogs ------------------------------------------------------

DistributionDialogState& SlocDistributionDialog() {
  static DistributionDialogState state;
  return state;
}

// Kept apart from the SLOC dialog's state, so each has its own open flag and working copy.
DistributionDialogState& SizeDistributionDialog() {
  static DistributionDialogState state;
  return state;
}

namespace {

constexpr int kNotAValidCommand = 2;

// The shape, parameter and value of a WZ line into the dialog's working copy;
// the arguments before them are checked by the caller.
void SetWorkingDistribution(DistributionDialogState& dialog, int shapeSlot, double highest) {
  // Shape, parameter and value stand in three slots in a row from shapeSlot. Only the working copy
  // changes; the component keeps its distribution until an Apply function is called.
  int16_t shape = 0, parameter = 0;
  double value = 0;
  if (!ReadShapeAndParameter(shapeSlot, shape, parameter) || !ReadAmountIn(shapeSlot + 2, highest, value)) {
    core::Error(kInvalidArgument);
    return;
  }
  SetDistribution(shape, parameter, dialog.working, value);
  dialog.showValues();
}

// Only an open dialog takes these lines, from its own fields.
bool DialogTakesLine(const DistributionDialogState& dialog, int count) {
  // Tested before the argument count, so a line for a closed dialog gives error 2 however many
  // arguments it has. It also keeps showValues from being called for a closed dialog.
  if (!dialog.open) {
    core::Error(kNotAValidCommand);
    return false;
  }
  return edit::ExactArguments(count);
}

}  // namespace

void WzSlocDistCommand() {
  DistributionDialogState& dialog = SlocDistributionDialog();
  if (DialogTakesLine(dialog, 4)) SetWorkingDistribution(dialog, 3, 99999999);
}

void WzSzDistCommand() {
  DistributionDialogState& dialog = SizeDistributionDialog();
  if (!DialogTakesLine(dialog, 7)) return;
  // The cell is checked for its range and then not used: the working copy belongs to the dialog,
  // whatever cell the line names.
  int16_t driver = 0, row = 0, column = 0;
  if (!ReadShort(3, 0, 7, driver) || !ReadShort(4, 0, 4, row) || !ReadShort(5, 0, 5, column)) {
    core::Error(kInvalidArgument);
    return;
  }
  SetWorkingDistribution(dialog, 6, 99999);
}

// Equal neighbours are in order: a triangular 10, 10, 30 passes and 10, 40, 30 fails. Point and
// normal shapes have no order to keep, and an unknown shape is refused.
bool DistributionOrderValid(const DistributionRecord& d) {
  switch (d.shape) {
    case core::kShapePoint:
    case core::kShapeNormal: return true;
    case core::kShapeUniform: return d.uniformMax >= d.uniformMin;
    case core::kShapeTriangular: return d.triangularMax >= d.triangularLikely && d.triangularLikely >= d.triangularMin;
    case core::kShapeTrapezoidal:
      return d.trapezoidMax >= d.trapezoidUpper && d.trapezoidUpper >= d.trapezoidLower &&
             d.trapezoidLower >= d.trapezoidMin;
    default: return false;
  }
}

// States the same conditions as DistributionOrderValid and must change with it; M1 and M2 are the
// lower and upper trapezoid parameters.
std::string DistributionRulesText() {
  return "Adjust parameters to conform to these rules:\r"
         "    Uniform:\tMaximum  >=  Minimum\r"
         "    Triangular:\tMaximum  >=  Most Likely  >=  Minimum\r"
         "    Trapezoidal:\tMaximum  >=  M2  >=  M1  >= Minimum";
}

// False means nothing was changed: there is no component, or the user kept the subcomponents. The
// order of the parameters is not tested here, so a caller that needs it must ask
// DistributionOrderValid first.
bool ApplySLOCDistribution(const DistributionRecord& working) {
  if (!HaveComponent()) return false;
  bool hadChildren = false;
  if (!SubcomponentsCleared(hadChildren)) return false;
  ComponentRecord* c = edit::Current();
  c->slocdist = working;
  ClearFunctionPoints(c);
  c->adapted = 0;
  c->adsi = 0;
  c->ndsi = 0;
  ClearSizeDrivers(c);
  c->dsi = core::DistributionMean(working);
  edit::MarkInputChanged();
  return true;
}

// The cell is given from 0, within the same ranges as in WsSzDistCommand. A cell outside them is
// refused before the user is asked about subcomponents.
bool ApplySizeDistribution(int proxy, int sizeClass, int reuse, const DistributionRecord& working) {
  if (!HaveComponent() || proxy < 0 || proxy > 7 || sizeClass < 0 || sizeClass > 4 || reuse < 0 || reuse > 5) {
    return false;
  }
  bool hadChildren = false;
  if (!SubcomponentsCleared(hadChildren)) return false;
  ComponentRecord* c = StartSizeDriverSizing(hadChildren);
  const size_t d = static_cast<size_t>(proxy + 1), r = static_cast<size_t>(sizeClass + 1),
               k = static_cast<size_t>(reuse + 1);
  c->sizedriverdist[d][r][k] = working;
  c->sizedrivercount[d][r][k] = core::DistributionMean(working);
  edit::MarkInputChanged();
  return true;
}

// ---- Labour mix ---------------------------------------------------------------

int PhaseOfLaborMixCode(int code) {
  // Three numberings share one command. Code 5 means phase 7, 105 means phase 6 and 205 means
  // phase 5, so the hundreds tell which list applies. Unknown codes give -1.
  static constexpr int kFirstForm[] = {0, 1, 2, 3, 4, 7};
  static constexpr int kSecondForm[] = {0, 1, 2, 3, 4, 6, 7};
  if (code >= 0 && code <= 5) return kFirstForm[code];
  if (code >= 100 && code <= 106) return kSecondForm[code - 100];
  if (code >= 200 && code <= 207) return code - 200;
  return -1;
}

void WsDistribCommand() {
  if (!ComponentCommandReady(13)) return;
  int16_t code = 0;
  int16_t percent[core::kLaborClasses + 1] = {};
  bool ok = edit::ReadShortInt(Argument(2), -32768, 32767, code) && PhaseOfLaborMixCode(code) >= 0;
  int sum = 0;
  for (int k = 1; ok && k <= core::kLaborClasses; ++k) {
    // Class k stands in slot k + 2, after the phase code in slot 2. Reading stops at the first
    // percentage that fails.
    ok = ReadShort(k + 2, 0, 32767, percent[k]);
    sum += percent[k];
  }
  // A mix must add up to 100, or to 0 for an empty one. As no percentage is negative, this also
  // keeps each at 100 or less, so the narrowing to a byte below loses nothing.
  if (!ok || (sum != 0 && sum != 100)) {
    core::Error(kInvalidArgument);
    return;
  }
  const size_t phase = static_cast<size_t>(PhaseOfLaborMixCode(code));
  ComponentRecord* c = edit::Current();
  for (int k = 1; k <= core::kLaborClasses; ++k) c->labormixpercent[phase][static_cast<size_t>(k)] = static_cast<uint8_t>(percent[k]);
  // The mix replaces an inherited cost or a typed cost per person-month for this phase; other
  // phases keep their settings.
  c->costinherit[phase] = 0;
  c->costperpm[phase] = 0;
  c->labormix[phase] = 1;
  edit::MarkInputChanged();
  core::hooks().FillInPhaseCost(static_cast<int>(phase));
}

}  // namespace commands
