// The report tool bar and the menus by model kind: which report buttons and
// menu items a COSYSMO or a COCOMO-family estimate offers, where the buttons
// stand, and the report buttons' handlers.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

#include "commands/CommandQueue.h"
#include "core/Estimate.h"
#include "core/EstimateDisplay.h"
#include "core/PadCopy.h"
#include "core/TextHelpers.h"
#include "core/UiState.h"
#include "core/WindowRules.h"
#include "models/Catalogue.h"
#include "platform/qt/Cp1252.h"
#include "ui/main/ListWindows.h"
#include "ui/main/MainMenus.h"

namespace ui {

namespace {

// False also covers no current estimate and an estimate without a model, so the bar and the menus
// then take their COCOMO form.
bool CurrentIsCosysmo() {
  return core::curest != nullptr && core::curest->model != nullptr &&
         core::curest->model->ModelKind == models::kModelKindCOSYSMO;
}

// Null when the report bar has no button of that name; both callers then skip the entry. The
// length is passed along because a string_view need not end in a null character.
QToolButton* Button(const TMainPelmarForm& form, std::string_view name) {
  return form.Bar(MainBar::ReportBar)->findChild<QToolButton*>(QString::fromLatin1(name.data(), name.size()));
}

void Show(const TMainPelmarForm& form, const char* item, bool shown) {
  if (QAction* action = MenuItem(form, item)) action->setVisible(shown);
}

// Dimensions count from 0 here but their titles start at index 1, so d = 2 reads
// SizeTableTitles[3]. The cut to 20 characters comes before the trim, so blanks that end up last
// because of the cut go too.
std::string DimensionCaption(const models::ModelRecord& model, int d) {
  return core::TrimTrailing(core::FieldText(model.SizeTableTitles[d + 1]).substr(0, 20));
}

// The six orientation items: rows and columns by the model's dimensions.
void AdaptSizingItems(TMainPelmarForm& form, const models::ModelRecord* model) {
  static constexpr std::array<const char*, 6> kItems{"ProxyPref_Flavor_RQ",       "ProxyPref_Hardness_RQ",
                                                     "ProxyPref_RQ_Flavor",       "ProxyPref_Hardness_Flavor",
                                                     "ProxyPref_Flavor_Hardness", "ProxyPref_RQ_Hardness"};
  // Runs parallel to kItems: entry i holds the row and column dimension of item i, and the six
  // pairs are all the orderings of two different dimensions. Item 2 has {2, 1}, so its caption
  // names SizeTableTitles[3] for the rows and SizeTableTitles[2] for the columns.
  static constexpr std::array<std::pair<int, int>, 6> kRowsColumns{{{0, 1}, {0, 2}, {2, 1}, {2, 0}, {1, 0}, {1, 2}}};
  const bool reuse = model != nullptr && model->ReuseWeightsEnabled != 0;
  // The items are about to be hidden, so a layout chosen under an earlier model could no longer be
  // changed back by hand. The check mark and core::SizingGridLayout are therefore reset together.
  if (!reuse) {
    MenuItem(form, kItems[0])->setChecked(true);
    core::SizingGridLayout = core::SizingLayout::Flavor_RQ;
  }
  for (int i = 0; i < 6; ++i) {
    QAction* item = MenuItem(form, kItems[i]);
    item->setVisible(reuse);
    // A null model also counts as no reuse, so this must come before the captions, which
    // dereference the model.
    if (!reuse) continue;
    std::string caption = "Sizing: Rows = " + DimensionCaption(*model, kRowsColumns[i].first) +
                          ", Columns = " + DimensionCaption(*model, kRowsColumns[i].second);
    item->setText(platform::TextToQString(caption));
  }
}

// Two buttons cannot send their command as it stands: ESTCOMPARE needs the names of the estimates
// added, and GMILESTONE turns into GCOST for a COSYSMO estimate.
void SendReport(TMainPelmarForm& form, const std::string& command) {
  if (command == "ESTCOMPARE") EstimateComparisonReportClick(form);
  else if (command == "GMILESTONE") GraphMilestonesClick(form);
  else SendAfterCommit(form, command);
}

}  // namespace

void LayoutReportToolBar(TMainPelmarForm& form) {
  const bool cosysmo = CurrentIsCosysmo();
  // Rebuilt from nothing on each layout, so that it ends up with just the commands whose buttons
  // exist and are visible for the present model kind. A command left from the other kind would
  // otherwise still count as offered.
  core::OfferedReports.clear();
  for (const core::ReportButtonPlace& place : core::ReportBarLayout(cosysmo)) {
    QToolButton* button = Button(form, place.name);
    if (button == nullptr) continue;
    button->setText(QString::fromLatin1(place.caption.data(), place.caption.size()));
    button->setVisible(place.visible);
    button->resize(place.width, button->height());
    if (place.visible) {
      button->move(place.left, button->y());
      core::OfferedReports.insert(std::string(place.command));
    }
  }
  // The tool tip follows the same test as GraphMilestonesClick, which sends GCOST or GMILESTONE.
  if (auto* milestones = form.Bar(MainBar::EstimateBar)->findChild<QToolButton*>(QStringLiteral("SpeedButton7"))) {
    milestones->setToolTip(cosysmo ? QStringLiteral("Graph Cost") : QStringLiteral("Graph Milestones"));
  }
}

void AdaptMenus(TMainPelmarForm& form) {
  const bool cosysmo = CurrentIsCosysmo();
  const QString family = QString::fromStdString(cosysmo ? "COSYSMO" : "COCOMO");
  MenuItem(form, "SelectModelFromList")->setStatusTip(QStringLiteral("Pick a ") + family + QStringLiteral(" model"));
  MenuItem(form, "LoadModel")->setStatusTip(QStringLiteral("Load a ") + family + QStringLiteral(" model"));
  const models::ModelRecord* model = core::curest ? core::curest->model : nullptr;
  // Needs both a model with driver 9 enabled and an installed ConstrainProject handler; without
  // the handler the item stays disabled for every model.
  MenuItem(form, "TotalSchedule1")
      ->setEnabled(model != nullptr && model->DriverEnabled[9] != 0 && static_cast<bool>(menuSeams().ConstrainProject));
  // Everything is shown before the list for this kind is hidden. Without this pass an item hidden
  // for the previous kind would stay hidden after a change of model.
  for (QAction* item : MenuItem(form, "Reports1")->menu()->actions()) item->setVisible(true);
  for (std::string_view hidden : core::HiddenReportMenuItems(cosysmo)) Show(form, hidden.data(), false);
  for (const char* item : {"AssigntonextHigherIncrement1", "AssigntonextLowerIncrement1", "StartWithWizard",
                           "DisplayProductivityInDevelopedSLOCperHour", "DisplayProductivityInDeliveredSLOCperHour",
                           "DisplayProductivityInDevelopedSLOCperMonth",
                           "DisplayProductivityInDeliveredSLOCperMonth", "ImportUSCEstimate", "Constraints1"}) {
    Show(form, item, !cosysmo);
  }
  if (QAction* bar = form.menuBar()->findChild<QAction*>(QStringLiteral("ImportBar"))) bar->setVisible(!cosysmo);
  AdaptSizingItems(form, model);
}

// Call once per window: a second call would connect each button again and one click would send its
// report twice. The COCOMO layout serves only as the list of names and commands here, since the
// model kind is tested at the click.
void ConnectReportButtons(TMainPelmarForm& form) {
  for (const core::ReportButtonPlace& place : core::ReportBarLayout(false)) {
    QToolButton* button = Button(form, place.name);
    if (button == nullptr) continue;
    std::string command(place.command);
    QObject::connect(button, &QToolButton::clicked, &form, [&form, command] { SendReport(form, command); });
  }
}

// Builds one line with every estimate's quoted name, so estimates A and B give ESTCOMPARE "A" "B".
// One to three estimates are compared at once, more than three open the pick instead, and an empty
// list does nothing.
void EstimateComparisonReportClick(TMainPelmarForm& form) {
  form.EWExitControl();
  std::string line = "ESTCOMPARE";
  int count = 0;
  for (core::EstimateRecord* e = core::EstimateList; e != nullptr; e = e->next, ++count) {
    line += " \"" + e->name.str() + "\"";
  }
  if (count > 3) RunEstimatePick(form);
  else if (count >= 1) commands::DoCommand(line);
}

void GraphMilestonesClick(TMainPelmarForm& form) {
  SendAfterCommit(form, CurrentIsCosysmo() ? "GCOST" : "GMILESTONE");
}

}  // namespace ui
