/*
 * Connects the page fill-ins to the rest of the program and supplies the small helpers they write
 * controls with. InstallPageFillIns stores the window, has the page controls built, and then
 * places the fill-ins in the core's hooks and the window's steps, through which other code
 * triggers a refresh. The helpers find controls by name in that one stored window, so it must be
 * set before they are used. Many of the fill-ins are wrapped so that they do nothing while an
 * estimate file is being read or imported.
 */
#include "ui/main/MainPages.h"

#include <QSignalBlocker>

#include "core/Hooks.h"
#include "core/Utf8.h"
#include "ui/controls/InputProtocol.h"
#include "ui/main/MainPageControls.h"
#include "ui/main/MainSteps.h"

namespace ui {

namespace pages {

namespace {
// Form() dereferences this without a test, so SetForm has to run before any lookup by name.
TMainPelmarForm* form_ = nullptr;
}

TMainPelmarForm& Form() { return *form_; }
void SetForm(TMainPelmarForm* form) { form_ = form; }
QWidget* Page(int index) { return Form().Notebook()->widget(index); }

// A label with an empty name is never looked up, so each such call makes a new one. A width or
// height of 0 takes the size that adjustSize has just worked out for the caption. The final show
// is needed because setParent hides a widget.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption, int left, int top, int width,
                  int height) {
  QLabel* label = name[0] != '\0' ? Find<QLabel>(name) : nullptr;
  if (label == nullptr) {
    label = new QLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(name));
  }
  label->setParent(parent);
  label->setText(caption);
  label->adjustSize();
  label->setGeometry(left, top, width > 0 ? width : label->width(), height > 0 ? height : label->height());
  label->show();
  return label;
}

// With "Save|Save the estimate" the bar is at index 4: the tool tip becomes "Save" and the status
// tip "Save the estimate".
void SetHint(QWidget* control, const std::string& hint) {
  if (control == nullptr) return;
  const QString text = Q(hint);
  control->setProperty("PelmarHint", text);
  const int bar = text.indexOf(QLatin1Char('|'));
  control->setToolTip(bar < 0 ? text : text.left(bar));
  control->setStatusTip(bar < 0 ? text : text.mid(bar + 1));
}

// A control whose hint was never set through SetHint has no kept text, so its tool tip stands in.
std::string Hint(const QWidget* control) {
  if (control == nullptr) return {};
  const QVariant kept = control->property("PelmarHint");
  return S(kept.isValid() ? kept.toString() : control->toolTip());
}

void SetMark(QAbstractButton* button, bool checked) {
  if (button == nullptr || button->isChecked() == checked) return;
  // Signals stay blocked until the function returns, which covers the setChecked call below.
  const QSignalBlocker blocker(button);
  button->setChecked(checked);
}

void SetCaption(const char* name, const std::string& text) {
  if (auto* label = Find<QLabel>(name)) label->setText(Q(text));
}

// A field keeps no more characters than its length allows, so the blanks that
// right-align a number in a wider text go first.
void ShowFieldText(TMyEdit* field, const std::string& text) {
  if (field == nullptr) return;
  std::string shown = text;
  // With room for 5, the 7 characters of "   12.5" lose two blanks and become " 12.5". Only
  // leading blanks are dropped here; a text that is still too long goes to SetText as it is.
  const size_t room = static_cast<size_t>(field->MaxCharacters());
  while (core::TextLength(shown) > room && !shown.empty() && shown[0] == ' ') shown.erase(0, 1);
  field->State.Editing = false;
  field->SetText(shown);
  // Puts the cursor at the front, so a long text shows its beginning.
  field->setCursorPosition(0);
}

void ShowFieldText(const char* name, const std::string& text) { ShowFieldText(Form().Field(name), text); }

// A name that matches no control is passed over silently, here and in the other setters by name.
void SetShown(const char* name, bool shown) {
  if (auto* control = Find<QWidget>(name)) control->setVisible(shown);
}

void SetEnabledByName(const char* name, bool enabled) {
  if (auto* control = Find<QWidget>(name)) control->setEnabled(enabled);
}

void MoveTo(const char* name, int left, int top) {
  if (auto* control = Find<QWidget>(name)) control->move(left, top);
}

void SetTextColour(QWidget* control, const QColor& colour) {
  if (control == nullptr) return;
  QPalette p = control->palette();
  // Labels draw with the WindowText role and entry fields with Text, so setting both serves either
  // kind.
  p.setColor(QPalette::WindowText, colour);
  p.setColor(QPalette::Text, colour);
  control->setPalette(p);
}

}  // namespace pages

OpenWorksheets& Worksheets() {
  static OpenWorksheets open;
  return open;
}

namespace {

// A hook that runs its fill-in unless a file is being replayed (the window is
// filled once at its end).
core::Action Guarded(void (*fill)()) {
  // The replay state is read at each call, not when the hook is installed.
  return [fill] {
    if (!pages::Replaying()) fill();
  };
}

// The hooks set without Guarded also run during a replay: the database labels, driver grid
// positions and ratings, single phase costs, scale factors and SavePhasing.
void InstallCoreHooks() {
  core::Hooks& h = core::hooks();
  h.FillInDatabase = [](bool adapt) { FillInDatabase(adapt); };
  h.SetDriverGridPositions = SetDriverGridPositions;
  h.FillInDriverRating = [](int slot) { FillInDriverRating(slot); };
  h.FillInSize = Guarded(FillInSize);
  h.FillInIncrement = Guarded(FillInIncrement);
  h.FillInFunctionPoints = Guarded(FillInFunctionPoints);
  h.FillInAdaForm = Guarded(FillInAdaForm);
  h.FillInPhaseCost = [](int phase) { FillInPhaseCost(phase); };
  h.FillInLaborRates = Guarded(FillInLaborRates);
  h.RefreshCostPages = Guarded([] {
    FillInLaborRates();
    for (int p = 0; p < kCostPhases; ++p) FillInPhaseCost(p);
  });
  h.FillInFilterPage = Guarded(FillInFilterPage);
  // The rating passed in is ignored; the hook only selects which factor to fill in, from 0 for
  // PREC to 4 for PMAT.
  h.FillInPREC = [](core::RatingLevel) { FillInScaleFactor(0); };
  h.FillInFLEX = [](core::RatingLevel) { FillInScaleFactor(1); };
  h.FillInRESL = [](core::RatingLevel) { FillInScaleFactor(2); };
  h.FillInTEAM = [](core::RatingLevel) { FillInScaleFactor(3); };
  h.FillInPMAT = [](core::RatingLevel) { FillInScaleFactor(4); };
  h.FillInBreakageGrid = Guarded(FillInBreakageGrid);
  h.FillInSchedulePage = Guarded(FillInSchedulePage);
  h.DrawPhasing = Guarded(DrawPhasing);
  h.SavePhasing = SavePhasing;
}

}  // namespace

// The order matters: the window is stored first because the helpers reach it through Form(), and
// the controls are built before the hooks that write to them are installed.
void InstallPageFillIns(TMainPelmarForm& form) {
  pages::SetForm(&form);
  // Drops worksheet pointers left from an earlier window.
  Worksheets() = OpenWorksheets{};
  pages::BuildModelPageControls();
  pages::BuildDriverPageControls();
  pages::BuildRevlPageControls();
  pages::BuildSizePageControls();
  pages::BuildCostPageControls();
  pages::BuildSchedulePageControls();
  pages::BuildPhasingControls();
  SetDriverGridPositions();
  InstallCoreHooks();
  pages::InstallSizeHooks();
  InstallSizingGrid(form);
  MainSteps& steps = mainSteps();
  steps.FillInAPMLabels = Guarded(FillInAPMLabels);
  steps.LayoutDriverRows = Guarded(LayoutDriverRows);
  steps.FillInStartPointButtons = Guarded(FillInStartPointButtons);
  steps.FillInMaintenancePage = Guarded(FillInMaintenancePage);
  steps.FillInRatesText = FillInRatesText;
  steps.FillInEAF = FillInEAF;
}

}  // namespace ui
