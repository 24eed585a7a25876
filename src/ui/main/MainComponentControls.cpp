// The main window's controls that act on the current component or estimate
// without being input fields: component navigation and structure, the
// increment spin, cost-driver rating steps, the Inherit boxes, the phase-cost
// switches, the maintenance style, the worksheet openers, the breakage grid,
// the filter and schedule buttons and the start points. Each commits the
// field being edited before its own command, so the edit's line comes first.
#include <QCheckBox>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolButton>
#include <tuple>
#include <type_traits>

#include "commands/CommandQueue.h"
#include "core/Component.h"
#include "core/DisplayNames.h"
#include "core/Estimate.h"
#include "core/Hooks.h"
#include "core/NumberText.h"
#include "core/Params.h"
#include "core/TextHelpers.h"
#include "core/UiState.h"
#include "core/WindowRules.h"
#include "platform/Beep.h"
#include "platform/HelpRequests.h"
#include "ui/main/MainMenus.h"
#include "ui/controls/MySpinButton.h"
#include "ui/controls/Tags.h"

namespace ui {

namespace {

// These values are indexes passed to Notebook()->widget(), so they must follow the order of the
// notebook's pages. Moving a page without changing its value here would put its controls on
// another page.
enum Page { kModel = 1, kRevl = 2, kReuse = 3, kFunctionPoints = 4, kIncrements = 6, kBreakage = 7,
            kCosts = 8, kRates = 9, kMaint = 10, kFilter = 11, kSchedule = 12 };

// Gives null both without an estimate and without a current component. A non-null result therefore
// also proves that curest is set, which is why callers go on to use curest without a test of its
// own.
core::ComponentRecord* Current() { return core::curest ? core::curest->curcomponent : nullptr; }

QWidget* PageOf(TMainPelmarForm& form, int page) { return form.Notebook()->widget(page); }

// A control of a page made at its place with its caption: on the page itself
// or, when a panel is named, on that panel of the page. Each is made here once;
// the window has no other control of that name.
template <typename T>
T* Control(TMainPelmarForm& form, int page, const char* name, const char* caption, QRect place,
           const char* panel = nullptr) {
  QWidget* parent = PageOf(form, page);
  // The panel is looked up by object name, so it must already stand on the page when the control
  // is made.
  if (panel != nullptr) parent = parent->findChild<QWidget*>(QString::fromLatin1(panel));
  T* control = nullptr;
  // Buttons take a caption and a parent. QFrame has no such constructor, so for it the other
  // branch is compiled and the caption is ignored.
  if constexpr (std::is_constructible_v<T, QString, QWidget*>) control = new T(QString::fromLatin1(caption), parent);
  else control = new T(parent);
  // The object name is how other code finds the control later: StepFilterPage looks up
  // "Bevel_for_Filter" and FillInLaborRates looks up "UseWorksheet". A renamed control must be
  // renamed there too.
  control->setObjectName(QString::fromLatin1(name));
  control->setGeometry(place);
  // A click on a box or radio button leaves the keyboard focus in the field being edited, so the
  // click handler has to commit that field itself. Push buttons keep their normal focus policy.
  if constexpr (!std::is_same_v<T, QPushButton>) control->setFocusPolicy(Qt::NoFocus);
  return control;
}

// The form is the context object of the connection, so Qt drops the connection when the form is
// destroyed. The actions hold the form by reference and rely on that.
template <typename T, typename F>
void OnClick(TMainPelmarForm& form, T* control, F action) {
  QObject::connect(control, &T::clicked, &form, action);
}

// ---- Inherit boxes and phase costs --------------------------------------------

bool Inherits(const core::ComponentRecord* c, const std::string& word) {
  // An unknown word yields false, which InheritClick turns into a "*" line. In adaptinherit the
  // order is CM, DM, IM, while the boxes on the Reuse page run DM, CM, IM, so an index cannot be
  // taken from a box's place.
  if (word == "BRAK") return c->brakinherit != 0;
  if (word == "PACT") return c->pactinherit != 0;
  if (word == "AMCF") return c->amcfinherit != 0;
  if (word == "CM") return c->adaptinherit[0] != 0;
  if (word == "DM") return c->adaptinherit[1] != 0;
  if (word == "IM") return c->adaptinherit[2] != 0;
  if (word == "CPI") return c->cpiinherit != 0;
  return false;
}

// Toggles by the record's flag and not by the check mark. With costs per hour and phase 2
// inheriting, the line is "CSTPH 2 0", which gives the phase its own cost of zero; when it does
// not inherit, the line is "CSTPH 2 *". In the monthly display the phase's own keyword takes the
// place of "CSTPH 2".
void PhaseCostClick(TMainPelmarForm& form, int phase) {
  core::ComponentRecord* c = Current();
  if (c == nullptr || phase < 0 || phase > 7) return;
  form.EWExitControl();
  const std::string word = core::IsCostPerPersonHour() ? "CSTPH " + std::to_string(phase) : core::PhaseCostKeyword(phase);
  commands::DoCommand(word + (c->costinherit[phase] ? " 0" : " *"));
}

// Switches a phase between a labour distribution and a plain cost. If labormix is set, an own cost
// of 0 replaces it; otherwise a distribution of zeros is sent under 200 plus the phase, so phase 3
// sends "WSDISTRIB 203" and the zeros. Zero is the same amount per hour and per month, so the
// monthly keyword serves both displays.
void PhaseWorksheetClick(TMainPelmarForm& form, int phase) {
  core::ComponentRecord* c = Current();
  if (c == nullptr || phase < 0 || phase > 7) return;
  form.EWExitControl();
  if (c->labormix[phase]) commands::DoCommand(core::PhaseCostKeyword(phase) + " 0");
  else commands::DoCommand("WSDISTRIB " + std::to_string(200 + phase) + " 0 0 0 0 0 0 0 0 0 0 0 0");
}

// Makes the Inherit boxes of three pages, then wires the boxes that already stand on the Costs
// page. Those must exist and carry their phase as tag before this runs.
void ConnectInheritBoxes(TMainPelmarForm& form) {
  struct Box { int page; const char* name; const char* caption; const char* word; QRect place; const char* panel; };
  const std::array<Box, 7> boxes{{
      {kRevl, "InheritBRAK", "Inherit REVL", "BRAK", {125, 92, 100, 17}, "Panel_B_for_REVL_tab"},
      {kMaint, "InheritPACT", "Inherit PACT", "PACT", {340, 23, 110, 17}, nullptr},
      {kMaint, "InheritAMCF", "Inherit AMCF", "AMCF", {340, 53, 110, 17}, nullptr},
      {kReuse, "InheritDM", "Inherit DM", "DM", {300, 23, 110, 17}, nullptr},
      {kReuse, "InheritCM", "Inherit CM", "CM", {300, 53, 110, 17}, nullptr},
      {kReuse, "InheritIM", "Inherit IM", "IM", {300, 83, 110, 17}, nullptr},
      {kReuse, "InheritCPI", "Inherit CPI", "CPI", {300, 113, 110, 17}, nullptr},
  }};
  for (const Box& b : boxes) {
    auto* box = Control<QCheckBox>(form, b.page, b.name, b.caption, b.place, b.panel);
    std::string word = b.word;
    OnClick(form, box, [&form, word] { InheritClick(form, word); });
  }
  for (QCheckBox* box : PageOf(form, kCosts)->findChildren<QCheckBox*>()) {
    const int phase = Tag(box);
    // The caption tells the two kinds of box apart, and the match is exact. PlaceCostRow later
    // changes the caption to "Inherit" plus the phase's abbreviation, so this must run before the
    // first fill-in, or an inherit box would be wired to the worksheet action.
    if (box->text() == QLatin1String("Inherit")) OnClick(form, box, [&form, phase] { PhaseCostClick(form, phase); });
    else OnClick(form, box, [&form, phase] { PhaseWorksheetClick(form, phase); });
  }
}

// ---- Maintenance style, worksheets, schedule, filters, start points ------------

void SetMaintenanceStyle(uint8_t useamcf) {
  // The style is written straight into the estimate and not by a command line of its own, so the
  // recalculation and modified flags have to be set here. The goto line goes last, when the new
  // style is already in place.
  core::EstimateRecord* e = core::curest;
  if (e == nullptr) return;
  e->useamcf = useamcf;
  e->needscalc = 1;
  e->modified = 1;
  commands::DoCommand("goto .c");
}

void ConnectMaintenanceStyle(TMainPelmarForm& form) {
  const QString hint = QStringLiteral("This applies to the entire estimate, so set it for the topmost component only");
  auto* cocomo81 = Control<QRadioButton>(form, kMaint, "COCOMO81_MN", "COCOMO 81 MN Calculations", {20, 96, 320, 19});
  auto* cocomo2 = Control<QRadioButton>(form, kMaint, "COCOMOII_MN", "COCOMO II style Maintenance Calculations",
                                        {20, 120, 320, 19});
  // Both buttons carry the same warning because useamcf belongs to the estimate, not to the
  // component on show.
  for (QRadioButton* b : {cocomo81, cocomo2}) b->setStatusTip(hint);
  OnClick(form, cocomo81, [&form] {
    form.EWExitControl();
    SetMaintenanceStyle(0);
  });
  OnClick(form, cocomo2, [&form] {
    form.EWExitControl();
    SetMaintenanceStyle(1);
  });
}

// The object name doubles as the key given to OpenWorksheet. Two buttons read "Change SU..." and
// two "Change UNFM...", so the name, not the caption, says which one was pressed.
void ConnectWorksheets(TMainPelmarForm& form) {
  struct Opener { int page; const char* name; const char* caption; QRect place; const char* panel; };
  const std::array<Opener, 9> openers{{
      {kReuse, "AAButton", "Change AA...", {470, 40, 150, 25}, nullptr},
      {kReuse, "SUButton", "Change SU...", {470, 100, 150, 25}, nullptr},
      {kReuse, "UNFMButton", "Change UNFM...", {470, 160, 150, 25}, nullptr},
      {kMaint, "SUMNButton", "Change SU...", {20, 160, 150, 25}, nullptr},
      {kMaint, "MNUNFMButton", "Change UNFM...", {20, 195, 150, 25}, nullptr},
      {kFunctionPoints, "FPAdjust", "Change FP Adjustment Factor...", {440, 195, 240, 25}, nullptr},
      {kFunctionPoints, "DSIperFPButton", "Change Lines per Function Point...", {440, 225, 240, 25}, nullptr},
      {kModel, "APMButton", "APM Settings...", {12, 58, 120, 25}, "Panel_for_APM_on_Model_tab"},
      {kRates, "UseWorksheet", "Edit Labor Distribution Worksheet...", {330, 120, 260, 25}, nullptr},
  }};
  for (const Opener& o : openers) {
    std::string name = o.name;
    OnClick(form, Control<QPushButton>(form, o.page, o.name, o.caption, o.place, o.panel), [&form, name] {
      form.EWExitControl();
      // The seam is looked up at the click, not while connecting, so it may be set after the
      // buttons are made.
      menuSeams().OpenWorksheet(name);
    });
  }
  OnClick(form, Control<QPushButton>(form, kRates, "InheritLCW", "Revert to Model Values", {330, 155, 260, 25}),
          [&form] {
            // WSNAME is sent only while modellabor is 0; the rates are filled in again on each
            // click in either case.
            if (core::curest != nullptr && core::curest->modellabor == 0) commands::DoCommand("WSNAME *");
            core::hooks().FillInLaborRates();
            form.EWExitControl();
          });
}

void ConnectSchedule(TMainPelmarForm& form) {
  const std::array<std::tuple<const char*, const char*, const char*>, 3> radios{{
      {"RB_Schedule_EQ", "Use the Schedule Equation", "WSSCHEDULE e"},
      {"RB_Schedule_Total", "User-Supplied Schedule (Total Project):", "WSSCHEDULE t"},
      {"RB_Schedule_Phases", "User-Supplied Schedule (per Phase):", "WSSCHEDULE p"},
  }};
  // Runs parallel to radios by index. The third choice, per phase, stands second on the page at
  // 32, above the project total at 150.
  const std::array<QRect, 3> places{{{20, 8, 320, 19}, {20, 150, 270, 19}, {20, 32, 320, 19}}};
  for (size_t i = 0; i < radios.size(); ++i) {
    const auto& [name, caption, line] = radios[i];
    auto* radio = Control<QRadioButton>(form, kSchedule, name, caption, places[i]);
    // The lambda needs a copy of its own: a structured binding such as line cannot be captured
    // before C++20.
    std::string command = line;
    OnClick(form, radio, [&form, command] { SendAfterCommit(form, command); });
  }
}

// The bevel's tag holds the first increment on show, and a step moves it by five. From 1 the Next
// button gives 6, 11 and 16, then 21 is cut back to 16; from 6 the Prev button gives 1, and from 1
// it gives -4, which is set to 1 again. The tag is stored before the refill is called, so the
// refill can read the new value.
void StepFilterPage(TMainPelmarForm& form, int delta) {
  QWidget* bevel = PageOf(form, kFilter)->findChild<QWidget*>(QStringLiteral("Bevel_for_Filter"));
  if (bevel == nullptr) return;
  int first = Tag(bevel) + delta;
  if (first < 6) first = 1;
  if (first > 16) first = 16;
  SetTag(bevel, first);
  core::hooks().FillInFilterPage();
}

void ConnectFilters(TMainPelmarForm& form) {
  auto* bevel = Control<QFrame>(form, kFilter, "Bevel_for_Filter", "", {150, 22, 410, 46});
  bevel->setFrameShape(QFrame::StyledPanel);
  // Puts the frame at the bottom of the stacking order so that it does not cover the controls
  // placed over it.
  bevel->lower();
  // StepFilterPage counts from this tag, so it must start at the first increment.
  SetTag(bevel, 1);
  auto* enable = Control<QCheckBox>(form, kFilter, "EnableFiltersCheckBox", "Enable Filters", {12, 4, 120, 19});
  // Qt changes the check state before it emits clicked, so isChecked() already gives the state the
  // user asked for.
  OnClick(form, enable, [&form, enable] { SendAfterCommit(form, enable->isChecked() ? "EFILTER +" : "EFILTER -"); });
  // Radio buttons, then push buttons, each sending its command line.
  const std::array<std::tuple<bool, const char*, const char*, const char*, QRect>, 4> commands{{
      {true, "ModelFilterRadioButton", "Model Filter", "EFILTER m", {150, 4, 120, 19}},
      {true, "EstimateFilterRadioButton", "Estimate Filter", "EFILTER e", {280, 4, 130, 19}},
      {false, "CopyFilterButton", "Copy Incr #1", "EFILTER c", {560, 66, 140, 25}},
      {false, "ResetFiltersButton", "Reset to 100%", "EFILTER r", {560, 96, 140, 25}},
  }};
  for (const auto& [radio, name, caption, line, place] : commands) {
    // The loop holds both kinds by their common base, but each is made through its own type, since
    // Control chooses the focus policy by type: the radio buttons do not take the focus, the push
    // buttons do.
    QAbstractButton* control = nullptr;
    if (radio) {
      control = Control<QRadioButton>(form, kFilter, name, caption, place);
    } else {
      control = Control<QPushButton>(form, kFilter, name, caption, place);
    }
    std::string command = line;
    OnClick(form, control, [&form, command] { SendAfterCommit(form, command); });
  }
  OnClick(form, Control<QPushButton>(form, kFilter, "PrevFiltersButton", "<< Prev 5 Increments", {560, 156, 140, 25}),
          [&form] { StepFilterPage(form, -5); });
  OnClick(form, Control<QPushButton>(form, kFilter, "NextFiltersButton", "Next 5 Increments >>", {560, 186, 140, 25}),
          [&form] { StepFilterPage(form, +5); });
  // Help sends no command, so nothing is committed first.
  OnClick(form, Control<QPushButton>(form, kFilter, "FilterHelp", "Help", {560, 226, 140, 25}),
          [] { platform::ShowHelpContext(29000); });
}

void ConnectStartPoints(TMainPelmarForm& form) {
  // The position in this array is the number sent with WSSTARTPOINT and compared with startpoint:
  // SDR is 0, SSR 1, PDW 2 and PDR 3. Changing the order would change what the buttons mean.
  const std::array<const char*, 4> names{"SDRRadioButton", "SSRRadioButton", "PDWRadioButton", "PDRRadioButton"};
  const std::array<const char*, 4> captions{"SDR", "SSR", "PDW", "PDR"};
  for (int point = 0; point < 4; ++point) {
    auto* radio = Control<QRadioButton>(form, kIncrements, names[point], captions[point],
                                        {14, 20 + 28 * point, 65, 19}, "StartPointGroupBox");
    radio->setProperty("HelpContext", 23007);
    OnClick(form, radio, [&form, point] {
      // A click on the start point already set sends no line. The focus moves to the delay field
      // either way.
      if (core::curest != nullptr && core::curest->startpoint != point) {
        commands::DoCommand("WSSTARTPOINT " + std::to_string(point));
      }
      if (TMyEdit* delay = form.Field("DELAYMyEdit")) delay->setFocus(Qt::OtherFocusReason);
    });
  }
}

// ---- Cost-driver rating steps ----------------------------------------------------

void StepDriverRating(TMainPelmarForm& form, int slot, int delta) {
  // The commit comes before the component and its ratings are read, so the step starts from what
  // the edit left behind.
  form.EWExitControl();
  core::ComponentRecord* c = Current();
  if (c == nullptr || core::curest->model == nullptr || slot < 0 || slot >= kDriverSlots) return;
  // Stays -1 when there is no rating to step from, as when the driver holds a plain value or its
  // inherited rating has no multiplier; the step is then dropped.
  int rating = -1;
  if (c->drivers->devinherit[slot]) {
    bool sameasdev = false, rated = false;
    uint8_t found = 0;
    float value = 0;
    // An inheriting driver has no rating of its own in use, so the step starts from the effective
    // one. If the rating in force is 3, a step up gives the component its own rating 4.
    core::EffectiveDriverRating(c, slot, true, sameasdev, rated, found, value);
    if (rated && core::CurrentDriverMultiplier(slot, true, 1) >= models::kUndefinedMultiplier) rating = found;
  } else if (c->drivers->devrated[slot]) {
    rating = c->drivers->devrating[slot];
  }
  if (rating < 0) return;
  const int candidate = rating + delta;
  if (candidate < 0 || candidate > 6) return;
  // An undefined neighbour stops the step; it is not skipped to reach a defined one further on.
  if (!(core::curest->model->DevMultipliers[slot][candidate] > models::kUndefinedMultiplier)) return;
  // Edit() is called after the last check, so a refused step leaves the record untouched. Clearing
  // devinherit is what makes the component's own rating count from now on.
  core::DriverSettings& own = c->drivers.Edit();
  own.devinherit[slot] = 0;
  own.devrated[slot] = 1;
  own.devrating[slot] = static_cast<uint8_t>(candidate);
  core::hooks().FillInDriverRating(slot);
  // Both flags are set before AutoEstimate is called, so that it meets an estimate already marked
  // as out of date.
  core::curest->needscalc = 1;
  core::curest->modified = 1;
  core::hooks().AutoEstimate();
}

void ConnectDriverRows(TMainPelmarForm& form) {
  for (int slot = 0; slot < kDriverSlots; ++slot) {
    if (TMySpinButton* spin = form.DriverSpinButton[slot]) {
      QObject::connect(spin, &TMySpinButton::OnUpClick, &form, [&form, slot] { StepDriverRating(form, slot, +1); });
      QObject::connect(spin, &TMySpinButton::OnDownClick, &form, [&form, slot] { StepDriverRating(form, slot, -1); });
    }
    if (QPushButton* button = form.DriverButton[slot]) {
      OnClick(form, button, [&form, slot] {
        form.EWExitControl();
        menuSeams().CostDriverEditor(slot);
      });
      // Without this policy Qt does not emit customContextMenuRequested, and a right click would
      // bring no help.
      button->setContextMenuPolicy(Qt::CustomContextMenu);
      QObject::connect(button, &QWidget::customContextMenuRequested, &form,
                       [slot] { menuSeams().CostDriverHelp(slot); });
    }
  }
}

void ConnectIncrementSpin(TMainPelmarForm& form) {
  auto* spin = form.Bar(MainBar::ComponentBar)->findChild<TMySpinButton*>(QStringLiteral("IncrementButton"));
  if (spin == nullptr) return;
  spin->setToolTip(QStringLiteral("Move this component to a different increment"));
  QObject::connect(spin, &TMySpinButton::OnUpClick, &form, [&form] { IncrementStep(form, +1, true); });
  QObject::connect(spin, &TMySpinButton::OnDownClick, &form, [&form] { IncrementStep(form, -1, true); });
}

}  // namespace

// Sends "goto .u", ".d", ".p" or ".n" when the matching neighbour exists. With no neighbour that
// way, or with another letter, nothing is sent and the edited field is left alone.
void ComponentNavigate(TMainPelmarForm& form, char where) {
  core::ComponentRecord* c = Current();
  if (c == nullptr) return;
  const bool possible = (where == 'u' && c->parent) || (where == 'd' && c->firstchild) ||
                        (where == 'p' && c->prevsibling) || (where == 'n' && c->nextsibling);
  if (possible) SendAfterCommit(form, std::string("goto .") + where);
}

// A new sibling needs a parent to hang under, so at the top component only a subcomponent can be
// made.
void NewComponentClick(TMainPelmarForm& form, bool subcomponent) {
  core::ComponentRecord* c = Current();
  if (c == nullptr || (!subcomponent && c->parent == nullptr)) return;
  form.EWExitControl();
  // The free name is sought after the commit, so a name the edit has just taken is not offered
  // again.
  commands::DoCommand((subcomponent ? "SUBCOMP " : "COMP ") + core::FirstFreeComponentName(core::curest));
}

void DeleteComponentClick(TMainPelmarForm& form) {
  core::ComponentRecord* c = Current();
  if (c == nullptr) return;
  form.EWExitControl();
  std::string quoted;
  // The name is read after the commit, so a rename typed just before is the one deleted. If the
  // name cannot be quoted, no line is sent.
  if (core::QuoteText(c->name.str(), quoted)) commands::DoCommand("DELETE " + quoted);
}

// Works on components without children only. The new increment must lie from 1 to kIncrementMax; a
// step beyond is dropped before the commit, so it does not disturb the field being edited. Pass
// commit as false when the field must not be committed here.
void IncrementStep(TMainPelmarForm& form, int delta, bool commit) {
  core::ComponentRecord* c = Current();
  if (c == nullptr || c->firstchild != nullptr) return;
  const int increment = c->increment + delta;
  if (increment < 1 || increment > core::kIncrementMax) return;
  if (commit) form.EWExitControl();
  commands::DoCommand("INCR " + core::FormatInt(increment, 2));
}

// The box is being unchecked when the component inherits now: it gets its
// own value 0; otherwise it inherits again. The field being edited is
// committed first, so that its line cannot undo the inherit afterwards.
void InheritClick(TMainPelmarForm& form, const std::string& word) {
  core::ComponentRecord* c = Current();
  if (c == nullptr) return;
  // Read before the commit, because the committed line may change this very flag, and the click
  // answers the state the box showed. With "BRAK" inheriting the line is "BRAK 0", otherwise "BRAK
  // *".
  const bool inherits = Inherits(c, word);
  form.EWExitControl();
  commands::DoCommand(word + (inherits ? " 0" : " *"));
}

void ConnectBreakageGrid(TMainPelmarForm& form);

// Call it once per window, since a second call would make the controls again. The driver buttons
// and the cost boxes must already exist, and the first fill of the Costs and Rates pages must come
// later, as those fills change captions tested here and look up controls made here.
void ConnectPageControls(TMainPelmarForm& form) {
  ConnectInheritBoxes(form);
  ConnectMaintenanceStyle(form);
  ConnectWorksheets(form);
  ConnectSchedule(form);
  ConnectFilters(form);
  ConnectStartPoints(form);
  ConnectDriverRows(form);
  ConnectIncrementSpin(form);
  ConnectBreakageGrid(form);
}

}  // namespace ui
