/*
 * Shows three equations in panels one above the other, with their nine values in the frame's cells
 * for one COCOMO 81 mode at a time. The constructor creates panels, labels and buttons; Layout
 * takes one EquationsLayout from the page logic, sets controls, labels and cells from it and then
 * fills in the values. A mode click skips the layout and changes just the shown mode, the cells'
 * commands and their texts. The shown mode lives in the page logic, so ShowEquationsForMode has to
 * run before SetCommands and Fill.
 */
#include "editor/gui/EquationsPageView.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <utility>

#include "editor/TormetProfile.h"
#include "editor/gui/MainForm.h"
#include "editor/gui/PageCells.h"
#include "ui/controls/MyEdit.h"

namespace editor::gui {

namespace {

constexpr std::array<const char*, 3> kPanelNames = {"Panel1", "Panel2", "EQ_MN_Panel"};
constexpr std::array<const char*, 3> kModeButtonNames = {"EQ_OrganicButton", "EQ_SemidetachedButton",
                                                         "EQ_EmbeddedButton"};
// The rows of the equations in client coordinates: the exponents' top and
// the multipliers' top (25 pixels lower, so the exponents read as powers).
constexpr std::array<int, 3> kRowTops = {135, 235, 335};
constexpr int kPanelLeft = 8;
constexpr int kPanelWidth = kClientWidth - 16;
constexpr int kPanelHeight = 60;
// Where the "+" and the scale-factor text stand: after the exponent cell and
// after the exponent-factor cell.
constexpr int kPlusLeft = 400;
constexpr int kScaleFactorLeft = 525;

// left is in page coordinates and top in the panel's, so a label asked for at 400 gets x 392 in a
// panel that starts at 8.
QLabel* PanelLabel(QFrame* panel, int left, int top) {
  auto* label = new QLabel(panel);
  label->move(left - kPanelLeft, top);
  return label;
}

}  // namespace

EquationsPageView::EquationsPageView(QWidget* page, CellAt cell) : QObject(page), cell_(std::move(cell)) {
  BuildPanels(page);
  BuildModeGroup(page);
  howToPanel_ = new QFrame(page);
  howToPanel_->setObjectName(QStringLiteral("How_To_Panel"));
  howToPanel_->setFrameShape(QFrame::Panel);
  // Takes nearly the same place as the third equation panel, so the two would overlap if the
  // layout showed both.
  howToPanel_->setGeometry(kPanelLeft, kRowTops[2] - kPageTop, kPanelWidth, kPanelHeight + 10);
  howToLabel_ = new QLabel(howToPanel_);
  howToLabel_->setObjectName(QStringLiteral("How_To_Label"));
  howToLabel_->setWordWrap(true);
  howToLabel_->setGeometry(8, 4, kPanelWidth - 16, kPanelHeight + 2);
  sizeDivisorPanel_ = new QFrame(page);
  sizeDivisorPanel_->setObjectName(QStringLiteral("EQ_SD_Panel"));
  sizeDivisorPanel_->hide();
}

void EquationsPageView::BuildPanels(QWidget* page) {
  for (int e = 0; e < 3; ++e) {
    auto* panel = new QFrame(page);
    panel->setObjectName(QString::fromLatin1(kPanelNames[e]));
    // The panel starts 5 pixels above its exponent row, so row top 135 gives 130 less kPageTop.
    panel->setGeometry(kPanelLeft, kRowTops[e] - kPageTop - 5, kPanelWidth, kPanelHeight);
    // The 5 pixels above the exponents and the 25 by which multipliers sit lower make 30; 3 more
    // put the label a little below the cell's top.
    const int multiplierTop = 30 + 3;
    // ApplyLabels pairs labels and setups by index, so its list must keep this order.
    labels_[e] = {PanelLabel(panel, 16, multiplierTop), PanelLabel(panel, 136, multiplierTop),
                  PanelLabel(panel, 238, multiplierTop), PanelLabel(panel, kPlusLeft, 8),
                  PanelLabel(panel, kScaleFactorLeft, 8)};
    panels_[e] = panel;
  }
}

void EquationsPageView::BuildModeGroup(QWidget* page) {
  modeGroup_ = new QGroupBox(QStringLiteral("COCOMO 81 Development Mode:"), page);
  modeGroup_->setObjectName(QStringLiteral("EQ_DevelopmentMode"));
  modeGroup_->setGeometry(kPanelLeft, 0, kPanelWidth, 44);
  for (int mode = 0; mode < 3; ++mode) {
    auto* button = new QRadioButton(QString::fromStdString(ModeName(mode)), modeGroup_);
    button->setObjectName(QString::fromLatin1(kModeButtonNames[mode]));
    button->setToolTip(QStringLiteral("Click here to display & edit the 3 constants for %1 mode (not used in COCOMO II).")
                           .arg(QString::fromStdString(ModeName(mode))));
    button->setGeometry(16 + 200 * mode, 18, 180, 22);
    connect(button, &QRadioButton::clicked, this, [this, mode] { ModeButtonClick(mode); });
    modeButtons_[mode] = button;
  }
}

// EQ_OrganicButtonClick, EQ_SemidetachedButtonClick, EQ_EmbeddedButtonClick.
void EquationsPageView::ModeButtonClick(int mode) {
  ShowEquationsForMode(mode);
  // Without this the cells would show the new mode's values but still carry the old mode's
  // commands.
  SetCommands();
  Fill();
}

void EquationsPageView::Layout() {
  const EquationsLayout layout = LayoutEquationsPage();
  for (int mode = 0; mode < 3; ++mode) {
    // Setting the check runs no click handler (only a click does).
    modeButtons_[mode]->setAutoExclusive(false);
    // Exclusivity is lifted because Qt would otherwise ignore unchecking the checked button, and a
    // layout with no checked mode could not be shown.
    modeButtons_[mode]->setChecked(mode == layout.checkedMode);
    modeButtons_[mode]->setAutoExclusive(true);
  }
  modeGroup_->setVisible(layout.modeGroupVisible);
  modeGroup_->setEnabled(layout.modeGroupVisible);
  howToPanel_->setVisible(layout.howToVisible);
  howToLabel_->setText(QString::fromStdString(layout.howToText));
  panels_[2]->setVisible(layout.maintenancePanelVisible);
  ApplyLabels(layout);
  ApplyCells(layout);
  Fill();
  sizeDivisorPanel_->hide();
}

void EquationsPageView::ApplyLabels(const EquationsLayout& layout) {
  for (int e = 0; e < 3; ++e) {
    const std::array<const LabelSetup*, 5> setups = {&layout.names[e], &layout.equals[e], &layout.bases[e],
                                                     &layout.pluses[e], &layout.scaleFactors[e]};
    for (int i = 0; i < 5; ++i) {
      QLabel* label = labels_[e][i];
      label->setText(QString::fromStdString(setups[i]->text));
      label->adjustSize();
      // A negative left keeps the label where it is; otherwise it is a page coordinate, so 136
      // becomes 128 inside the panel.
      if (setups[i]->left >= 0) label->move(setups[i]->left - kPanelLeft, label->y());
      label->setVisible(setups[i]->visible);
      label->setEnabled(setups[i]->enabled);
    }
  }
}

void EquationsPageView::ApplyCells(const EquationsLayout& layout) { ApplyCellSetups(layout.cells, cell_); }

void EquationsPageView::SetCommands() {
  for (int e = 0; e < 3; ++e) {
    for (int item = 0; item < 3; ++item) {
      // Equations and items count from 0 but cells from 1, so item 0 of equation 2 is cell (3, 1).
      cell_(e + 1, item + 1)->PelmarCommand = EquationCellCommand(e, EquationsShownMode(), item);
    }
  }
}

void EquationsPageView::Fill() {
  for (int row = 1; row <= 3; ++row) {
    for (int column = 1; column <= 3; ++column) cell_(row, column)->SetText(EquationsCellText(row, column));
  }
}

}  // namespace editor::gui
