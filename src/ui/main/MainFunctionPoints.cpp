// The Function Points page and the worksheets that show the same settings
// while they are open: Function Point Adjustment, Lines per Function Point and
// the Ada process-model worksheets.
#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <cmath>
#include <array>

#include "core/Component.h"
#include "core/DisplayNames.h"
#include "core/Estimate.h"
#include "core/EstimateDisplay.h"
#include "core/NumberText.h"
#include "core/Params.h"
#include "core/Sizes.h"
#include "core/TextHelpers.h"
#include "ui/main/MainPageControls.h"
#include "ui/main/MainPages.h"
#include "ui/controls/MyComboBox.h"
#include "ui/controls/MySpinButton.h"

namespace ui {

using namespace pages;

namespace {

// The ModelKind for which APM and MNAPM are computed and their controls enabled; for any other
// kind the labels read n/a.
constexpr int kAdaKind = 1;

core::ComponentRecord* Current() { return core::curest ? core::curest->curcomponent : nullptr; }
// Current() is tested before model because it also proves that curest is not null.
bool Ready() { return !Replaying() && Current() != nullptr && core::curest->model != nullptr; }

// A worksheet that is hidden or does not exist counts as closed, so it keeps its old contents
// until a fill-in runs while it is visible.
QWidget* OpenSheet(QWidget* sheet) { return sheet != nullptr && sheet->isVisible() ? sheet : nullptr; }

template <class T>
T* In(QWidget* sheet, const char* name) {
  return sheet->findChild<T*>(QString::fromLatin1(name));
}

void Select(QWidget* sheet, const char* name) { SetMark(In<QAbstractButton>(sheet, name), true); }

void SetEnabledIn(QWidget* sheet, const char* name, bool enabled) {
  if (auto* w = In<QWidget>(sheet, name)) w->setEnabled(enabled);
}

// inherit, derive, enter: the radio button chosen and the factor's field.
void ShowFactorChoice(QWidget* sheet, const char* field, const std::string& text, bool inherit, bool derive,
                      const std::array<const char*, 3>& buttons) {
  // Inherit wins over derive when both flags are set. The field accepts typing only when neither
  // is set, since otherwise its value comes from elsewhere.
  if (auto* f = In<QLineEdit>(sheet, field)) {
    f->setText(Q(text));
    f->setEnabled(!inherit && !derive);
  }
  Select(sheet, inherit ? buttons[0] : derive ? buttons[1] : buttons[2]);
}

void FillInUnadjustedFP() {
  SetCaption("UnadjustedFP", core::FormatIntGrouped(core::FunctionPointCount(Current()), 6));
}

void FillInTotalFP() {
  // The product is rounded to a whole number, halves going to the even neighbour in the default
  // rounding mode: 100 points at a factor of 1.125 give 112.5, shown as 112.
  const double total = core::FunctionPointCount(Current()) * static_cast<double>(core::ComponentPcaf(Current()));
  SetCaption("TotalFP", core::FormatIntGrouped(static_cast<int64_t>(std::nearbyint(total)), 6));
}

// Uses the current component unchecked, relying on the Ready() test in FillInFunctionPoints.
void FillInFPAdjustFactor() {
  QWidget* sheet = OpenSheet(Worksheets().FPAdjustForm);
  if (sheet == nullptr) return;
  core::ComponentRecord* c = Current();
  ShowFactorChoice(sheet, "FPFactor", core::FormatReal(4, 2, core::ComponentPcaf(c)), c->pcafinherit != 0,
                   c->pcaffromdi != 0, {"InheritComplexity", "DeriveComplexity", "EnterComplexity"});
}

void FillInDSIperFP() {
  core::ComponentRecord* c = Current();
  const std::string lines = core::FormatInt(core::ComponentDsiPerFP(c), 3);
  SetCaption("DSIperFP", lines);
  QWidget* sheet = OpenSheet(Worksheets().DSIperFPForm);
  if (sheet == nullptr) return;
  ShowFactorChoice(sheet, "DSIperFPFactor", lines, c->langinherit != 0, c->bylanguage != 0,
                   {"InheritDSIperFP", "DeriveDSIperFP", "EnterDSIperFP"});
}

// The spin button serves a directly entered value and the rating boxes serve the worksheet, so at
// most one of the two is enabled, and neither without the Ada kind.
void ShowWorksheetChoice(QWidget* sheet, bool ada, bool fromAttributes, const std::array<const char*, 2>& radios,
                         const char* spin, const std::array<const char*, 4>& boxes) {
  // Only the first radio button is enabled here; FillInAdaForm enables the second one of each
  // pair.
  SetEnabledIn(sheet, radios[0], ada);
  // One of two radio buttons is unchecked by checking the other.
  if (ada) Select(sheet, radios[fromAttributes ? 1 : 0]);
  if (auto* s = In<TMySpinButton>(sheet, spin)) {
    s->SetUpEnabled(ada && !fromAttributes);
    s->SetDownEnabled(ada && !fromAttributes);
  }
  for (const char* box : boxes) {
    // A null name pads the list, as MNAPM has two rating boxes where APM has four.
    if (box != nullptr) SetEnabledIn(sheet, box, ada && fromAttributes);
  }
}

// The index a, 0 to 5, picks both the box and the entry of apmrating: 0 to 3 belong to APM, 4 and
// 5 to MNAPM.
void FillInAPMAttribute(QWidget* sheet, int a) {
  static constexpr std::array<const char*, 6> boxes{"APMComboBox1", "APMComboBox2", "APMComboBox3",
                                                    "APMComboBox4", "MNAPMComboBox1", "MNAPMComboBox2"};
  auto* panel = In<TMyComboBox>(sheet, boxes[a]);
  if (panel == nullptr) return;
  QComboBox* box = panel->Box();
  const QString name = Q(core::TrimTrailing(core::ApmRatingText(a, core::curest->apmrating[a])));
  // The rating is found by its text, ignoring case. If no entry matches, the box keeps its present
  // choice.
  for (int i = 0; i < box->count(); ++i) {
    if (box->itemText(i).compare(name, Qt::CaseInsensitive) == 0) {
      // Blocks the box's signals, so that showing a stored rating is not taken for a choice by the
      // user.
      const QSignalBlocker blocker(box);
      box->setCurrentIndex(i);
      return;
    }
  }
}

void ShowApmLabel(QLabel* label, bool ada, float value) {
  if (label == nullptr) return;
  label->setText(ada ? Q(core::FormatReal(4, 2, value)) : QStringLiteral(" n/a"));
  SetTextColour(label, ada ? QColor(0, 0, 255) : label->palette().color(QPalette::ButtonText));
}

}  // namespace

void FillInFunctionPoints() {
  if (!Ready()) return;
  core::ComponentRecord* c = Current();
  // The fields run down the five rows of one column before the next column starts: field 7 shows
  // fpcount[1][1] and field 15 shows fpcount[4][2].
  for (int k = 1; k <= 15; ++k) {
    const std::string name = "FPEdit" + std::to_string(k);
    ShowFieldText(name.c_str(), core::FormatInt(c->fpcount[(k - 1) % 5][(k - 1) / 5], 3));
  }
  FillInUnadjustedFP();
  FillInFPAdjustFactor();
  FillInTotalFP();
  FillInDSIperFP();
  FillInSize();
  // Dashes stand for the size of a component that is not sized by function points.
  std::string size = "--";
  if (c->fpsizing != 0) size = core::FormatSizeGrouped(8, core::LeafEquivalentSize(c));
  SetCaption("FPEDSI", size);
  SetCaption("FPEDSI_B", size);
}

void FillInAPMLabels() {
  if (Replaying() || core::curest == nullptr || core::curest->model == nullptr) return;
  const bool ada = core::curest->model->ModelKind == kAdaKind;
  // The multipliers are asked for only under the Ada kind; the zeros passed otherwise are not
  // displayed.
  const float apm = ada ? core::AdaApm() : 0;
  const float mnapm = ada ? core::AdaMnApm() : 0;
  ShowApmLabel(Find<QLabel>("APMLabel"), ada, apm);
  ShowApmLabel(Find<QLabel>("MNAPMLabel"), ada, mnapm);
  // The worksheet's labels have the same names as those of the main window, so they are looked up
  // under the sheet itself.
  if (QWidget* sheet = OpenSheet(Worksheets().AdaForm)) {
    ShowApmLabel(In<QLabel>(sheet, "APMLabel"), ada, apm);
    ShowApmLabel(In<QLabel>(sheet, "MNAPMLabel"), ada, mnapm);
  }
}

void FillInAdaForm() {
  QWidget* sheet = OpenSheet(Worksheets().AdaForm);
  if (Replaying() || sheet == nullptr || core::curest == nullptr || core::curest->model == nullptr) return;
  const bool ada = core::curest->model->ModelKind == kAdaKind;
  for (const char* radio : {"WSAPMRadioButton", "MNWSAPMRadioButton"}) SetEnabledIn(sheet, radio, ada);
  ShowWorksheetChoice(sheet, ada, core::curest->apmworksheet != 0, {"APMRadioButton", "WSAPMRadioButton"},
                      "APMSpinButton",
                      {"APMComboBox1", "APMComboBox2", "APMComboBox3", "APMComboBox4"});
  ShowWorksheetChoice(sheet, ada, core::curest->mnapmworksheet != 0, {"MNAPMRadioButton", "MNWSAPMRadioButton"},
                      "MNAPMSpinButton",
                      {"MNAPMComboBox1", "MNAPMComboBox2", nullptr, nullptr});
  FillInAPMLabels();
  for (int a = 0; a < 6; ++a) FillInAPMAttribute(sheet, a);
}

}  // namespace ui
