/*
 * Shows one slice of the activity distribution at a time: the cells hold the values for the chosen
 * mode, phase and block of rows. The choice is kept by the page functions, not by the buttons; a
 * click stores it there and the view is then refilled from it. The constructor creates the widgets
 * without values, so the phase captions and totals stay empty until Layout has run. Layout places
 * and enables the widgets and ends in Fill, while Fill rewrites checks, texts and totals without
 * moving the cells.
 */
#include "editor/gui/ActivityDistributionPageView.h"

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

#include "editor/PageTable.h"
#include "editor/TormetProfile.h"
#include "editor/gui/MainForm.h"
#include "modelfiles/EditorServices.h"
#include "platform/qt/Cp1252.h"
#include "ui/controls/MyEdit.h"

namespace editor::gui {

namespace {

constexpr std::array<const char*, models::kPhaseCount> kPhaseButtonNames = {
    "ACT_RQ", "ACT_PD", "ACT_DD", "ACT_CT", "ACT_IT", "ACT_P5", "ACT_TX", "ACT_MN"};
constexpr std::array<const char*, kActivityRowsPages> kRowsCaptions = {"1-12", "13-24", "25-36"};
constexpr std::array<const char*, kActivityColumns> kSizeNames = {"Small", "Intermed", "Medium", "Large",
                                                                  "Very Large"};
// The groups stand right of the cells, one under the other.
constexpr int kGroupLeft = 540;
constexpr int kGroupWidth = 140;
constexpr int kButtonStep = 18;
constexpr int kPhaseStep = 20;
constexpr int kGroupGap = 3;
// The first button of a group stands under the title and the frame's top
// line (which the style draws under the title), clear of both.
constexpr int kFirstButtonTop = 21;
// The phase group's eight buttons, then the mode and the activities groups
// of three buttons each, one under the other within the page.
constexpr int kPhaseGroupHeight = kFirstButtonTop + kPhaseStep * models::kPhaseCount + 4;
// A COSYSMO model has no TX and MN, the two last buttons of the phase group.
constexpr int kCosysmoPhaseGroupHeight = kPhaseGroupHeight - 2 * kPhaseStep;
constexpr int kThreeButtonsHeight = kFirstButtonTop + 3 * kButtonStep + 4;
// The places add up from the top. The phase group is 21 + 8 * 20 + 4 = 185 high, so the mode group
// starts at 188. That one is 21 + 3 * 18 + 4 = 79 high, which puts the rows group at 270 and its
// lower edge at 349.
constexpr int kModeGroupTop = kPhaseGroupHeight + kGroupGap;
constexpr int kRowsGroupTop = kModeGroupTop + kThreeButtonsHeight + kGroupGap;
// Subtracting kPageTop turns the form's y into the page's, since the headings and totals are
// children of the page.
constexpr int kFirstCellTop = 116 - kPageTop;
constexpr int kTotalsTop = kFirstCellTop + 25 * kActivityRows + 4;

// Columns count from 1: the first starts at 210 and the fifth at 470, left of the groups at 540.
int ColumnLeft(int column) { return 145 + 65 * column; }

QRadioButton* NewButton(QGroupBox* group, const std::string& name, const QString& caption, int index) {
  auto* button = new QRadioButton(caption, group);
  button->setObjectName(QString::fromStdString(name));
  button->setGeometry(10, kFirstButtonTop + kButtonStep * index, kGroupWidth - 20, kButtonStep);
  return button;
}

QGroupBox* NewGroup(QWidget* page, const char* name, const char* caption, int top, int height) {
  auto* group = new QGroupBox(QString::fromLatin1(caption), page);
  group->setObjectName(QString::fromLatin1(name));
  group->setGeometry(kGroupLeft, top, kGroupWidth, height);
  return group;
}

// Checks the button without running its click handler; -1 unchecks them all.
template <std::size_t N>
void CheckOnly(const std::array<QRadioButton*, N>& buttons, int checked) {
  for (int k = 0; k < static_cast<int>(N); ++k) {
    // Qt refuses to uncheck the checked button of an auto-exclusive group, so exclusivity is off
    // while the state is written; otherwise -1 would leave the old button checked. setChecked
    // emits toggled but not clicked, and the handlers here are connected to clicked.
    buttons[k]->setAutoExclusive(false);
    buttons[k]->setChecked(k == checked);
    buttons[k]->setAutoExclusive(true);
  }
}

}  // namespace

ActivityDistributionPageView::ActivityDistributionPageView(QWidget* page, CellAt cell, RowLabelAt rowLabel)
    : QObject(page), cell_(std::move(cell)), rowLabel_(std::move(rowLabel)) {
  BuildPhaseGroup(page);
  BuildModeGroup(page);
  BuildRowsGroup(page);
  BuildLabels(page);
}

// ACT_RadioButton1Click .. ACT_RadioButton3Click.
void ActivityDistributionPageView::BuildModeGroup(QWidget* page) {
  modeGroup_ = NewGroup(page, "ACT_GroupBox", "Mode", kModeGroupTop, kThreeButtonsHeight);
  for (int mode = 0; mode < 3; ++mode) {
    QRadioButton* b = NewButton(modeGroup_, "ACT_RadioButton" + std::to_string(mode + 1),
                                QString::fromStdString(ModeName(mode)), mode);
    b->setToolTip(QStringLiteral("Click here to display & edit the distribution for %1 mode")
                      .arg(QString::fromStdString(ModeName(mode))));
    // The mode is stored before ActivityCells() is asked, so the commands and texts already belong
    // to the new mode.
    connect(b, &QRadioButton::clicked, this, [this, mode] {
      SelectActivityMode(mode);
      ShowCellsOf(ActivityCells());
    });
    modeButtons_[mode] = b;
  }
}

// ACT_RQClick .. ACT_MNClick; captions and hints come from the model.
void ActivityDistributionPageView::BuildPhaseGroup(QWidget* page) {
  phaseGroup_ = NewGroup(page, "ACT_GroupBox2", "Phase", 1, kPhaseGroupHeight);
  for (int phase = 0; phase < models::kPhaseCount; ++phase) {
    QRadioButton* b = NewButton(phaseGroup_, kPhaseButtonNames[phase], QString(), phase);
    // Replaces the place NewButton gave, because this group has the wider step: the last phase
    // stands at 21 + 7 * 20 = 161 instead of 147.
    b->setGeometry(10, kFirstButtonTop + kPhaseStep * phase, kGroupWidth - 20, kPhaseStep);
    connect(b, &QRadioButton::clicked, this, [this, phase] {
      SelectActivityPhase(phase);
      ShowCellsOf(ActivityCells());
    });
    phaseButtons_[phase] = b;
  }
}

// Act_Page1_RBClick .. Act_Page3_RBClick: the page is laid out again.
void ActivityDistributionPageView::BuildRowsGroup(QWidget* page) {
  QGroupBox* rows = NewGroup(page, "ACT_GroupBox3", "Activities", kRowsGroupTop, kThreeButtonsHeight);
  for (int k = 0; k < kActivityRowsPages; ++k) {
    rowsButtons_[k] = NewButton(rows, "Act_Page" + std::to_string(k + 1) + "_RB",
                                QString::fromLatin1(kRowsCaptions[k]), k);
    // k counts from 0 but the rows pages from 1, so "13-24" sends 2. Fill would not be enough
    // here, because the row labels are set in Layout.
    connect(rowsButtons_[k], &QRadioButton::clicked, this, [this, k] {
      SelectActivityRows(k + 1);
      Layout();
    });
  }
}

void ActivityDistributionPageView::BuildLabels(QWidget* page) {
  for (int c = 1; c <= kActivityColumns; ++c) {
    sizeLabels_[c - 1] = NewPageLabel(page, "ACT_Size_Label_" + std::to_string(c), QString::fromLatin1(kSizeNames[c - 1]),
                                  ColumnLeft(c), kFirstCellTop - 20);
    totals_[c - 1] = NewPageLabel(page, "ACT_Tot" + std::to_string(c), QString(), ColumnLeft(c) + 4, kTotalsTop);
  }
  NewPageLabel(page, "ACT_Total_Label", QStringLiteral("Total"), ColumnLeft(1) - 50, kTotalsTop);
}

// Takes just the command from each setup and leaves the cell's place and enabled state as the last
// Layout set them. The commands must change along with the texts, or a cell would show one slice
// and carry the command of another.
void ActivityDistributionPageView::ShowCellsOf(const std::vector<CellSetup>& cells) {
  for (const CellSetup& s : cells) cell_(s.row, s.column)->PelmarCommand = s.command;
  Fill();
}

void ActivityDistributionPageView::Layout() {
  const ActivityLayout layout = LayoutActivityDistributionPage();
  for (int k = 0; k < kActivityRowsPages; ++k) rowsButtons_[k]->setEnabled(layout.rowsPageEnabled[k]);
  for (int p = 0; p < models::kPhaseCount; ++p) {
    phaseButtons_[p]->setEnabled(layout.phaseEnabled[p]);
    phaseButtons_[p]->setText(platform::TextToQString(layout.phaseCaptions[p]));
    phaseButtons_[p]->setToolTip(platform::TextToQString(layout.phaseHints[p]));
  }
  for (QRadioButton* b : modeButtons_) b->setEnabled(layout.modeGroupEnabled);
  modeGroup_->setEnabled(layout.modeGroupEnabled);
  modeGroup_->setVisible(!layout.cosysmo);
  // The first button is hidden as well as the last two. The others keep their places: the sixth
  // ends at 21 + 6 * 20 = 141, inside the shortened height of 145.
  for (int p : {0, 6, 7}) phaseButtons_[p]->setVisible(!layout.cosysmo);
  // As high as its shown buttons, so that it ends above the mode group.
  phaseGroup_->resize(kGroupWidth, layout.cosysmo ? kCosysmoPhaseGroupHeight : kPhaseGroupHeight);
  for (int c = 0; c < kActivityColumns; ++c) {
    sizeLabels_[c]->setVisible(!layout.cosysmo);
    // For a COSYSMO model the third column keeps its total, although its heading is hidden with
    // the others.
    totals_[c]->setVisible(!layout.cosysmo || c == 2);
  }
  ApplyCellSetups(layout.cells, cell_);
  for (int r = 1; r <= kActivityRows; ++r) {
    QLabel* label = rowLabel_(r);
    // A label does not resize itself when its text changes, hence adjustSize. The y below is not
    // reduced by kPageTop, unlike that of the labels on the page: row 1 stands at 121 and row 2 at
    // 146.
    label->setText(platform::TextToQString(layout.rowLabels[r - 1]));
    label->adjustSize();
    label->move(12, 121 + 25 * (r - 1));
    label->setVisible(true);
  }
  Fill();
}

void ActivityDistributionPageView::CheckShownButtons() {
  const models::ModelRecord* m = modelfiles::CurrentModel();
  // -1 matches no button, so a model of kind 2 shows no mode checked. The rows page counts from 1
  // and is shifted to the button's index.
  CheckOnly(modeButtons_, m != nullptr && m->ModelKind == 2 ? -1 : ActivityShownMode());
  CheckOnly(phaseButtons_, ActivityShownPhase());
  CheckOnly(rowsButtons_, ActivityRowsPage() - 1);
}

void ActivityDistributionPageView::Fill() {
  CheckShownButtons();
  for (int r = 1; r <= kActivityRows; ++r)
    for (int c = 1; c <= kActivityColumns; ++c) cell_(r, c)->SetText(ActivityCellText(r, c));
  for (int c = 1; c <= kActivityColumns; ++c) {
    totals_[c - 1]->setText(QString::fromStdString(ActivityTotalText(c)));
    totals_[c - 1]->adjustSize();
  }
}

void InstallActivityDistributionPage(TMainPelmarForm& form) {
  // The page is the view's Qt parent and deletes it. The routines hold the bare view pointer and
  // the view's lambdas a reference to the form, so the routines may run just while the page and
  // the form exist.
  auto* view = new ActivityDistributionPageView(
      form.Page(kActivityDistributionPage), [&form](int r, int c) { return form.Cell(r, c); },
      [&form](int n) { return form.RowLabel(n); });
  form.SetPageRoutines(kActivityDistributionPage, [view] { view->Layout(); }, [view] { view->Fill(); });
  form.SetLeaveCheck(LeaveCheck::ActivityDistribution, [] { CheckActivityDistribution(); });
}

}  // namespace editor::gui
