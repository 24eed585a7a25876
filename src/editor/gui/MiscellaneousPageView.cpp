/*
 * Runs the currency fields and three groups of radio buttons that set the model's kind and its
 * default calculation and development modes. The constructor builds the controls and BuildGroups
 * makes the buttons from one table, whose index identifies a button from then on. A click goes
 * through ButtonClick to a setter, and Show then reads the current model again and sets every
 * button from it. Layout decides whether the groups are visible at all before it calls Show.
 */
#include "editor/gui/MiscellaneousPageView.h"

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

#include "core/DebugLog.h"
#include "core/DisplayNames.h"
#include "editor/EditorHooks.h"
#include "editor/MiscellaneousPage.h"
#include "editor/gui/PageCells.h"
#include "modelfiles/EditorServices.h"
#include "models/Catalogue.h"
#include "ui/controls/MyEdit.h"

namespace editor::gui {

namespace {

struct ButtonDesign {
  const char* name;
  const char* caption;
  const char* hint;
  int group;
  int value;  // the kind or mode it sets
};

// A row's position here is also its index in buttons_ and the number its click handler passes on.
// Index 1 is singled out in BuildGroups and SetButtons, so moving rows means changing those places
// too. The group numbers must match the order of the Group enum: 0 process model, 1 calculation
// mode, 2 development mode.
constexpr std::array<ButtonDesign, 8> kButtons = {{
    {"Misc_COCOMO81", "COCOMO 81", "Make the model a COCOMO 81 model", 0, 0},
    {"Misc_APM88", "Ada Process Model", "The Ada COCOMO model is no longer supported", 0, 1},
    {"Misc_COCOMOII", "COCOMO II", "Make the model a COCOMO II model", 0, 2},
    {"Misc_Intermediate", "Intermediate",
     "Set the default Calculation Mode (for COCOMO 81 models) to Intermediate", 1, 0},
    {"Misc_Detailed", "Detailed", "Set the default Calculation  Mode (for COCOMO 81 models) to Detailed", 1, 1},
    {"Misc_Organic", "Organic", "Set the default Development Mode (for COCOMO 81 models) to Organic", 2, 0},
    {"Misc_Semidetached", "Semidetached",
     "Set the default Development Mode (for COCOMO 81 models) to Semidetached", 2, 1},
    {"Misc_Embedded", "Embedded", "Set the default Development Mode (for COCOMO 81 models) to Embedded", 2, 2},
}};

constexpr std::array<const char*, 3> kGroupNames = {"ModelGroupBox", "CalcModeGroupBox", "DevModeGroupBox"};
constexpr std::array<const char*, 3> kGroupCaptions = {"Process Model", "Default Calculation Mode",
                                                       "Default Development Mode"};
constexpr int kGroupTop = 180;

}  // namespace

MiscellaneousPageView::MiscellaneousPageView(QWidget* page, ui::TMyEdit* shortName, ui::TMyEdit* comment)
    : QObject(page), shortName_(shortName), comment_(comment) {
  auto* currency = new QGroupBox(QStringLiteral("Currency Symbol"), page);
  currency->setObjectName(QStringLiteral("CurrencyGroupBox"));
  currency->setGeometry(16, 106, 660, 64);
  auto* label = new QLabel(QStringLiteral("Enter your currency symbol:"), currency);
  label->move(12, 30);
  currency_ = NewEditField(currency, "Misc_Currency", "4", "T", 1, "Set a currency symbol", QRect(200, 26, 16, 24));
  auto* codeLabel = new QLabel(QStringLiteral("Alternatively, enter as a decimal number:"), currency);
  codeLabel->move(260, 30);
  currencyCode_ = NewEditField(currency, "Misc_Currency_B", "110", "I", 3,
                               "Try 163 for pounds sterling, or 128 for the Euro (results may vary depending on "
                               "your version of Windows)",
                               QRect(560, 26, 32, 24));
  // Both currency fields lead down to the short name, but the way up from there goes to the symbol
  // field only. These links also change the two fields handed in by the caller.
  currency_->PelmarBelow = shortName_;
  currencyCode_->PelmarBelow = shortName_;
  shortName_->PelmarAbove = currency_;
  shortName_->PelmarBelow = comment_;
  comment_->PelmarAbove = shortName_;
  BuildGroups(page);
}

void MiscellaneousPageView::BuildGroups(QWidget* page) {
  for (int g = 0; g < 3; ++g) {
    groups_[g] = new QGroupBox(QString::fromLatin1(kGroupCaptions[g]), page);
    groups_[g]->setObjectName(QString::fromLatin1(kGroupNames[g]));
    groups_[g]->setGeometry(16 + 220 * g, kGroupTop, 210, 110);
  }
  std::array<int, 3> inGroup{};
  for (int i = 0; i < static_cast<int>(kButtons.size()); ++i) {
    const ButtonDesign& d = kButtons[i];
    auto* button = new QRadioButton(QString::fromLatin1(d.caption), groups_[d.group]);
    button->setObjectName(QString::fromLatin1(d.name));
    button->setToolTip(QString::fromLatin1(d.hint));
    // The counter belongs to the group, so each group starts at its own top: "Embedded", third in
    // group 2, gets 22 + 26 * 2 = 74.
    button->setGeometry(12, 22 + 26 * inGroup[d.group]++, 190, 22);
    connect(button, &QRadioButton::clicked, this, [this, i] { ButtonClick(i); });
    buttons_[i] = button;
  }
  // This button stays disabled for the life of the page, because SetButtons leaves the enabled
  // state of index 1 alone.
  buttons_[1]->setEnabled(false);
}

// A process model click is passed on without a look at the enabled state, while a click on a
// disabled mode button is logged and dropped before any setter runs. After a setter, Show takes
// the checks from the model again, so the buttons display what the model now holds, and a change
// of kind also enables or disables the mode groups.
void MiscellaneousPageView::ButtonClick(int index) {
  const ButtonDesign& d = kButtons[index];
  if (d.group == ProcessModel) {
    SetModelKind(d.value);
  } else if (!buttons_[index]->isEnabled()) {
    if (core::DebugEnabled) core::DebugLog(std::string("RB disabled, click ignored for ") + d.caption);
    return;
  } else if (d.group == CalcMode) {
    SetDefaultCalculationMode(d.value);
  } else {
    SetDefaultDevelopmentMode(d.value);
  }
  Show();
}

// Each button is set once: a focused button disabled on the way would hand
// the focus on to the next control, the model's name, its text selected.
void MiscellaneousPageView::SetButtons(Group group, int selected, bool enabled) {
  for (int i = 0; i < static_cast<int>(kButtons.size()); ++i) {
    if (kButtons[i].group != group) continue;
    // Qt does not let the checked button of an exclusive group be unchecked directly. With
    // exclusiveness off for the moment, a selected value of -1, which matches no row, can clear
    // the whole group.
    buttons_[i]->setAutoExclusive(false);
    buttons_[i]->setChecked(kButtons[i].value == selected);
    buttons_[i]->setAutoExclusive(true);
    if (i != 1) buttons_[i]->setEnabled(enabled);
  }
}

void MiscellaneousPageView::Layout() {
  shortName_->setToolTip(QString::fromStdString("Enter a short name for the model here.  In " + core::ProductName() +
                                                ", you can choose to display either the short name or the long "
                                                "name on the screens and reports."));
  comment_->setToolTip(QStringLiteral("Each model can have a 70 character description."));
  const models::ModelRecord* m = modelfiles::CurrentModel();
  // Without a current model the tool tips are still set, but the groups and buttons keep their
  // last state.
  if (m == nullptr) return;
  const bool cosysmo = m->ModelKind == models::kModelKindCOSYSMO;
  for (QGroupBox* g : groups_) g->setVisible(!cosysmo);
  Show();
}

void MiscellaneousPageView::Show() {
  const models::ModelRecord* m = modelfiles::CurrentModel();
  if (m == nullptr) return;
  currency_->SetText(CurrencySymbol());
  currencyCode_->SetText(CurrencyCodeText());
  const bool cocomoII = m->ModelKind == 2;
  // A COSYSMO model has no button of its own, so -1 leaves this group without a check. For kind 2
  // the next two calls show "Intermediate" checked and no development mode, with both groups
  // disabled; the model's own defaults are not changed by this.
  SetButtons(ProcessModel, m->ModelKind == models::kModelKindCOSYSMO ? -1 : m->ModelKind, true);
  SetButtons(CalcMode, cocomoII ? 0 : m->DefaultCalcModel, !cocomoII);
  SetButtons(DevMode, cocomoII ? -1 : m->DefaultMode, !cocomoII);
  editorHooks().ShowModelIdentity();
}

}  // namespace editor::gui
