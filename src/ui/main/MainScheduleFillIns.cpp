// The controls that belong to the estimate: the Filter page, the five COCOMO II
// scale-factor boxes, the start-point buttons of the Increments page, the
// Breakage page's grid and the Schedule page.
#include <QCheckBox>
#include <QFrame>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <array>

#include "core/Estimate.h"
#include "core/EstimateDisplay.h"
#include "core/NumberText.h"
#include "core/PadCopy.h"
#include "core/Params.h"
#include "core/TextHelpers.h"
#include "ui/main/MainPageControls.h"
#include "ui/main/MainMenus.h"
#include "ui/main/MainPages.h"
#include "ui/controls/MyComboBox.h"
#include "ui/controls/Tags.h"

namespace ui {

using namespace pages;

namespace {

constexpr int kCOCOMOII = 2;
const char* const kFilterHint =
    "Enter a percentage.  This filter is applied after all of the standard COSYSMO calculations.  You can apply "
    "custom adjustments.";
// The index is the scale factor's number, 0 to 4. kScaleLabels and the ratings array in
// FillInScaleFactor must keep the same order, or a box would show another factor's rating.
constexpr std::array<const char*, 5> kScaleBoxes{"PRECComboBox", "FLEXComboBox", "RESLComboBox", "TEAMComboBox",
                                                 "PMATComboBox"};
constexpr std::array<const char*, 5> kScaleLabels{"PRECLabel", "FLEXLabel", "RESLLabel", "TEAMLabel", "PMATLabel"};
// The index is also the one used for the model's StartPointAbbrev and StartPointNames, and for the
// button heights in FillInStartPointButtons.
constexpr std::array<const char*, 4> kStartButtons{"SDRRadioButton", "SSRRadioButton", "PDWRadioButton",
                                                   "PDRRadioButton"};
constexpr std::array<const char*, 5> kSchedulePhases{"PS", "SD", "SB", "DD", "IT"};

// Each fill-in below returns at once unless this holds, which is what lets the rest of its body
// use curest and its model without further tests.
bool Ready() { return !Replaying() && core::curest != nullptr && core::curest->model != nullptr; }

// Phases count from 1 to 5, so "Delay" with p = 1 gives "DelayPS".
std::string PhaseField(const char* kind, int p) { return kind + std::string(kSchedulePhases[p - 1]); }

// A field about to be hidden or disabled gives up the focus first, so that
// the focus does not wander through the fields being filled.
void SetFieldState(QWidget* field, bool visible, bool enabled) {
  if (field->hasFocus() && !(visible && enabled)) field->clearFocus();
  field->setVisible(visible);
  field->setEnabled(enabled);
}

// Names the page's existing labels purely by their order among its direct children, so adding or
// reordering labels there would shift the names. The first eight become the phase labels 0 to 7.
// The fill-ins find the labels by these names, so this has to run before them.
void BuildFilterControls() {
  QWidget* page = Page(kFilter);
  QList<QLabel*> labels = page->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
  for (int p = 0; p < 8 && p < labels.size(); ++p) {
    labels[p]->setObjectName(QStringLiteral("FilterPhaseLabel%1").arg(p));
  }
  // The column labels are every third one from index 8: 8, 11, 14, 17 and 20.
  for (int c = 1; c <= 5 && 8 + 3 * (c - 1) < labels.size(); ++c) {
    labels[8 + 3 * (c - 1)]->setObjectName(QStringLiteral("FilterColumnLabel%1").arg(c));
  }
}

// The per-phase rows sit under the per-phase choice, the total beside its own.
void BuildScheduleControls() {
  QWidget* page = Page(kSchedule);
  MakeLabel(page, "", QStringLiteral("Delay:"), 40, 82);
  MakeLabel(page, "", QStringLiteral("Duration:"), 40, 112);
  for (int p = 1; p <= 5; ++p) {
    // Columns are 56 apart: 120, 176, 232, 288 and 344. FillInSchedulePage uses the same 56 to
    // place the "Months" labels, so the two must change together.
    const int left = 120 + 56 * (p - 1);
    MakeLabel(page, ("Phase" + std::to_string(p)).c_str(), QString(), left + 4, 58, 48, 16);
    Form().Field(PhaseField("Delay", p).c_str())->setGeometry(left, 78, 50, 23);
    Form().Field(PhaseField("Duration", p).c_str())->setGeometry(left, 108, 50, 23);
  }
  MakeLabel(page, "MonthsLabelA", QStringLiteral("Months"), 400, 82);
  MakeLabel(page, "MonthsLabelB", QStringLiteral("Months"), 400, 112);
  Form().Field("TotalInputDuration")->setGeometry(300, 148, 60, 23);
  MakeLabel(page, "", QStringLiteral("Months"), 370, 152);
}

// Takes the column before the row, the reverse of Qt's own order. A cell without an item gets one
// on first use, which the grid then owns.
void SetCell(QTableWidget* grid, int column, int row, const std::string& text) {
  auto* item = grid->item(row, column);
  if (item == nullptr) {
    item = new QTableWidgetItem;
    grid->setItem(row, column, item);
  }
  item->setText(Q(text));
}

// The fields stay where they are while the columns they stand for change, so each command is
// rewritten with the number now shown. With first = 4, phase 2 in the third field gets "EFILTER
// 102 6 ". A command left over from another position would change the wrong column.
void FillFilterCommands(int first) {
  TMainPelmarForm& form = Form();
  for (int p = 0; p <= 6; ++p) {
    for (int c = 1; c <= 5; ++c) {
      const std::string tail = std::to_string(100 + p) + " " + std::to_string(first + c - 1) + " ";
      form.EffortFilterEdit[p][c]->PelmarCommand = "EFILTER " + tail;
      form.ScheduleFilterEdit[p][c]->PelmarCommand = "SFILTER " + tail;
    }
  }
  for (int c = 1; c <= 5; ++c) {
    SetCaption(("FilterColumnLabel" + std::to_string(c)).c_str(), std::to_string(first + c - 1));
  }
}

// The fields sit 4 above the label's top so that their text lines up with it. Values are read for
// column first + c - 1, the same number that FillFilterCommands puts into the command.
void PlaceFilterRow(int p, int top, int first, bool editable) {
  TMainPelmarForm& form = Form();
  QLabel* label = Find<QLabel>(QStringLiteral("FilterPhaseLabel%1").arg(p));
  label->move(label->x(), top);
  label->setText(Q(core::PhaseName(p)));  // a label shows "&" as it is
  for (int c = 1; c <= 5; ++c) {
    for (bool effort : {true, false}) {
      TMyEdit* field = (effort ? form.EffortFilterEdit : form.ScheduleFilterEdit)[p][c];
      field->move(field->x(), top - 4);
      const int value = effort ? core::EffortFilter(p, first + c - 1) : core::ScheduleFilter(p, first + c - 1);
      ShowFieldText(field, core::FormatInt(value, 3));
      SetHint(field, std::string(effort ? "Effort filter|" : "Schedule filter|") + kFilterHint);
      SetFieldState(field, true, editable);
    }
  }
}

// Passes on the present enabled state, so a row that PlaceFilterRow has just set up keeps its
// editable or read-only look.
void ShowFilterRow(int p, bool shown) {
  Find<QLabel>(QStringLiteral("FilterPhaseLabel%1").arg(p))->setVisible(shown);
  for (int c = 1; c <= 5; ++c) {
    for (TMyEdit* field : {Form().EffortFilterEdit[p][c], Form().ScheduleFilterEdit[p][c]}) {
      SetFieldState(field, shown, field->isEnabled());
    }
  }
}

void Link(TMyEdit* above, TMyEdit* below) {
  above->PelmarBelow = below;
  below->PelmarAbove = above;
}

// Chains each column through phases 0 to PhaseCount and then to phase 6 if that is enabled: with a
// count of 4 the order is 0, 1, 2, 3, 4, 6. The downward ends are cleared first, because the last
// row may differ from that of the model shown before.
void LinkFilterRows() {
  TMainPelmarForm& form = Form();
  const int last = core::curest->model->PhaseCount;
  const bool tx = core::PhaseEnabled(6);
  for (auto* grid : {&form.EffortFilterEdit, &form.ScheduleFilterEdit}) {
    for (int c = 1; c <= 5; ++c) {
      (*grid)[0][c]->PelmarAbove = nullptr;
      (*grid)[6][c]->PelmarBelow = nullptr;
      (*grid)[last][c]->PelmarBelow = nullptr;
      for (int r = 1; r <= last; ++r) Link((*grid)[r - 1][c], (*grid)[r][c]);
      if (tx) Link((*grid)[last][c], (*grid)[6][c]);
    }
  }
  // Has to follow the loops, which clear the downward link of the last row.
  Link(form.EffortFilterEdit[tx ? 6 : last][1], form.MaintenanceFilterEdit);
}

}  // namespace

namespace pages {

void BuildSchedulePageControls() {
  BuildFilterControls();
  BuildScheduleControls();
}

}  // namespace pages

void FillInFilterPage() {
  if (!Ready()) return;
  core::EstimateRecord& e = *core::curest;
  const bool on = e.filterson != 0;
  SetMark(Find<QCheckBox>("EnableFiltersCheckBox"), on);
  SetMark(Find<QRadioButton>(e.modelfilters != 0 ? "ModelFilterRadioButton" : "EstimateFilterRadioButton"), true);
  SetEnabledByName("ModelFilterRadioButton", on);
  SetEnabledByName("EstimateFilterRadioButton", on);
  // The values can be edited only when filters are on and come from the estimate; those of the
  // model are shown but locked.
  const bool editable = on && e.modelfilters == 0;
  SetEnabledByName("CopyFilterButton", editable);
  SetEnabledByName("ResetFiltersButton", editable);
  // The bevel's tag holds the number of the first column shown. It runs from 1 to 16, since five
  // columns from 16 end at 20. A tag of 0 means not set yet and becomes 1; the two button tests
  // above that step give the same result for 0 and 1.
  QWidget* bevel = Find<QWidget>("Bevel_for_Filter");
  SetEnabledByName("PrevFiltersButton", Tag(bevel) > 1);
  SetEnabledByName("NextFiltersButton", Tag(bevel) < 16);
  if (Tag(bevel) == 0) SetTag(bevel, 1);
  const int first = std::clamp(Tag(bevel), 1, 16);
  FillFilterCommands(first);
  const int rows = e.model->PhaseCount + core::PhaseEnabled(0) + core::PhaseEnabled(6) + core::PhaseEnabled(7);
  // Spreads the rows evenly between 70 and 235. With 8 rows the step is about 23.57, so the tops
  // are 70, 93, 117 and so on to 235, the height given to row 7 below. There must be at least two
  // rows, or the division is by zero.
  const double step = 165.0 / (rows - 1);
  int n = 0;
  for (int p = 0; p <= 6; ++p) {
    const bool enabled = core::PhaseEnabled(p);
    // n advances for enabled phases only, so a disabled phase leaves no gap.
    if (enabled) PlaceFilterRow(p, static_cast<int>(n++ * step + 70), first, editable);
    ShowFilterRow(p, enabled);
  }
  QLabel* mn = Find<QLabel>("FilterPhaseLabel7");
  mn->move(mn->x(), 235);
  mn->setText(Q(core::PhaseName(7)));
  mn->show();
  TMyEdit* mnField = Form().MaintenanceFilterEdit;
  // Maintenance has a single filter, stored as phase 7, column 1. Its field is therefore shown
  // only while column 1 is the first on screen, though its label stays.
  SetFieldState(mnField, first == 1, editable);
  if (first == 1) {
    mnField->move(mnField->x(), 231);
    ShowFieldText(mnField, core::FormatInt(core::EffortFilter(7, 1), 3));
    SetHint(mnField, "Effort filter for Maintenance");
  }
  LinkFilterRows();
}

// The index runs against the rating: 6 is item 0 and 1 is item 5. A rating outside 1 to 6 gives
// -1, which selects nothing.
int ScaleRatingToItemIndex(int rating) { return rating >= 1 && rating <= 6 ? 6 - rating : -1; }

// A hint that already has a bar is returned unchanged, so repeated fills do not pile up notes.
// RemoveTopLevelHintNote cuts through the first bar, so a box's own hint must not contain one.
std::string AddTopLevelHintNote(const std::string& hint) {
  return hint.find('|') == std::string::npos ? "Scale Drivers are set for the top level component|" + hint : hint;
}

std::string RemoveTopLevelHintNote(const std::string& hint) {
  const size_t bar = hint.find('|');
  return bar == std::string::npos ? hint : hint.substr(bar + 1);
}

void FillInScaleFactor(int factor) {
  if (!Ready() || factor < 0 || factor > 4) return;
  core::EstimateRecord& e = *core::curest;
  TMyComboBox* box = Form().ComboBox(kScaleBoxes[factor]);
  if (box == nullptr) return;
  if (e.model->ModelKind != kCOCOMOII) {
    box->SetCB_ItemIndex(-1);
    box->setEnabled(false);
    return;
  }
  const std::array<uint8_t, 5> ratings{e.prec, e.flex, e.resl, e.team, e.pmat};
  box->SetCB_ItemIndex(ScaleRatingToItemIndex(ratings[factor]));
  // The ratings belong to the estimate, not to a component, so they can be changed only while the
  // top component is current. On the others the box is disabled, its label grey and the reason
  // added to the hint.
  const bool top = e.curcomponent == e.topcomponent;
  box->setEnabled(top);
  SetHint(box, top ? RemoveTopLevelHintNote(Hint(box)) : AddTopLevelHintNote(Hint(box)));
  SetTextColour(Find<QLabel>(kScaleLabels[factor]), top ? QColor(Qt::black) : QColor(Qt::gray));
}

void FillInStartPointButtons() {
  if (!Ready()) return;
  const models::ModelRecord& m = *core::curest->model;
  const bool pdw = m.PdwStartPermitted != 0;
  SetShown("PDWRadioButton", pdw);
  // The third height belongs to the PDW button. When that is hidden, the other three stand at 28,
  // 62 and 96, so they are 34 apart instead of 28.
  const std::array<int, 4> tops = pdw ? std::array<int, 4>{20, 48, 76, 104} : std::array<int, 4>{28, 62, 76, 96};
  for (int s = 0; s < 4; ++s) {
    QWidget* button = Find<QWidget>(kStartButtons[s]);
    button->move(button->x(), tops[s]);
    std::string abbrev = core::FieldText(m.StartPointAbbrev[s]);
    while (!abbrev.empty() && static_cast<unsigned char>(abbrev.back()) <= ' ') abbrev.pop_back();
    static_cast<QAbstractButton*>(button)->setText(Q(abbrev));
    SetHint(button,
            "Start increments 2 through 20 at the " + core::TrimTrailing(core::FieldText(m.StartPointNames[s])));
  }
}

void FillInBreakageGrid() {
  if (!Ready()) return;
  QTableWidget* grid = BreakageGrid(Form());
  SetCell(grid, 0, 0, "Increment");
  SetCell(grid, 1, 0, "Percent Breakage");
  // Increment i goes to column i - 1, because column 0 holds the captions and the list starts with
  // increment 2. The breakage array itself is indexed by the increment's number.
  for (int i = 2; i <= 20; ++i) {
    SetCell(grid, 0, i - 1, core::FormatInt(i, 2));
    SetCell(grid, 1, i - 1, core::TrimLeading(core::FormatInt(core::curest->breakage[i], 2)));
  }
}

void FillInSchedulePage() {
  if (!Ready()) return;
  core::EstimateRecord& e = *core::curest;
  int k = 0;
  for (int p = 1; p <= 5; ++p) {
    const bool enabled = core::PhaseEnabled(p);
    TMyEdit* delay = Form().Field(PhaseField("Delay", p).c_str());
    TMyEdit* duration = Form().Field(PhaseField("Duration", p).c_str());
    QLabel* label = Find<QLabel>(("Phase" + std::to_string(p)).c_str());
    label->setVisible(enabled);
    // Mode 2 opens the per-phase fields, mode 1 the total, and mode 0 neither. The values are
    // filled in whatever the mode, so locked fields still show the current schedule.
    SetFieldState(delay, enabled, e.schedmode == 2);
    SetFieldState(duration, enabled, e.schedmode == 2);
    if (enabled) {
      label->setText(Q(core::ModelPhaseAbbrev(p)));
      ++k;
    }
    ShowFieldText(delay, core::FormatReal(4, 1, core::IncrementDelay(&e, p, 1)));
    ShowFieldText(duration, core::FormatReal(4, 1, e.schedule[p]));
    // A field linked to itself marks the end of the path: up from a delay and down from a duration
    // stay where they are.
    delay->PelmarAbove = delay;
    delay->PelmarBelow = duration;
    duration->PelmarAbove = delay;
    duration->PelmarBelow = duration;
  }
  // k is the number of phases shown, so the labels follow the last visible column: with three
  // phases and DelayPS at 120 they move to 288. This relies on the enabled phases being the first
  // ones, as a hidden phase keeps its place.
  const int left = Form().Field("DelayPS")->x() + 56 * k;
  MoveTo("MonthsLabelA", left, Find<QWidget>("MonthsLabelA")->y());
  MoveTo("MonthsLabelB", left, Find<QWidget>("MonthsLabelB")->y());
  TMyEdit* total = Form().Field("TotalInputDuration");
  ShowFieldText(total, core::FormatReal(5, 1, e.schedule[0]));
  SetFieldState(total, true, e.schedmode == 1);
  total->PelmarAbove = total;
  total->PelmarBelow = total;
  SetMark(Find<QRadioButton>(e.schedmode == 0   ? "RB_Schedule_EQ"
                             : e.schedmode == 1 ? "RB_Schedule_Total"
                                                : "RB_Schedule_Phases"),
          true);
}

}  // namespace ui
