/*
 * Shows one phase distribution, effort or schedule, as a grid of cells with a total under each
 * size column and a choice of three COCOMO 81 modes. The constructor builds the fixed controls;
 * Layout then applies the state the page logic computes and ends in Fill, which writes the texts.
 * A click on a mode takes a shorter path: it selects the mode, gives the cells new commands and
 * fills them again without moving anything. kind_ goes to the page logic throughout, so the same
 * code serves both pages.
 */
#include "editor/gui/DistributionPageView.h"

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

#include "core/PadCopy.h"
#include "editor/TormetProfile.h"
#include "editor/gui/MainForm.h"
#include "modelfiles/EditorServices.h"
#include "platform/qt/Cp1252.h"
#include "ui/controls/MyEdit.h"

namespace editor::gui {

namespace {

constexpr std::array<const char*, 5> kSizeNames = {"Small", "Intermediate", "Medium", "Large", "Very Large"};
constexpr std::array<const char*, 7> kPhaseUnits = {"RQ", "PD", "DD", "CT", "IT", "P5", "TX"};
constexpr int kFirstRowTop = 151 - kPageTop;
constexpr int kRowStep = 30;

// The form's names: "EFF_" or "SCH_" controls, "Effort_" or "Schedule_" labels.
struct Names {
  const char* prefix;
  const char* word;
};

Names NamesOf(PhaseDistribution kind) {
  return kind == PhaseDistribution::Effort ? Names{"EFF_", "Effort"} : Names{"SCH_", "Schedule"};
}

// Columns count from 1, so column 1 starts at 161 and column 5 at 481.
int ColumnLeft(int column) { return 81 + 80 * column; }

}  // namespace

DistributionPageView::DistributionPageView(QWidget* page, PhaseDistribution kind, CellAt cell)
    : QObject(page), kind_(kind), cell_(std::move(cell)) {
  BuildModeGroup(page);
  BuildLabels(page);
}

void DistributionPageView::BuildModeGroup(QWidget* page) {
  const Names n = NamesOf(kind_);
  modeGroup_ = new QGroupBox(QStringLiteral("COCOMO 81 Mode"), page);
  modeGroup_->setObjectName(QString::fromStdString(std::string(n.prefix) + "GroupBox"));
  modeGroup_->setGeometry(8, 1, kClientWidth - 16, 41);  // clear of the tab bar
  for (int mode = 0; mode < 3; ++mode) {
    auto* button = new QRadioButton(QString::fromStdString(ModeName(mode)), modeGroup_);
    // Modes count from 0 and the object names from 1, so mode 0 of the effort page is
    // EFF_RadioButton1.
    button->setObjectName(QString::fromStdString(std::string(n.prefix) + "RadioButton" + std::to_string(mode + 1)));
    button->setToolTip(QStringLiteral("Click here to display & edit the distribution for %1 mode")
                           .arg(QString::fromStdString(ModeName(mode))));
    button->setGeometry(16 + 200 * mode, 21, 180, 18);  // below the frame line under the title
    connect(button, &QRadioButton::clicked, this, [this, mode] { ModeButtonClick(mode); });
    modeButtons_[mode] = button;
  }
}

void DistributionPageView::BuildLabels(QWidget* page) {
  const Names n = NamesOf(kind_);
  const std::string word = n.word;
  for (int c = 1; c <= kDistributionColumns; ++c) {
    sizeLabels_[c - 1] = NewPageLabel(page, word + "_Size_Label_" + std::to_string(c),
                                  QString::fromLatin1(kSizeNames[c - 1]), ColumnLeft(c), kFirstRowTop - 20);
    // Totals take the line where one more row would start, 4 pixels lower, and stay empty until
    // Fill.
    totals_[c - 1] = NewPageLabel(page, std::string(n.prefix) + "Tot" + std::to_string(c), QString(), ColumnLeft(c) + 4,
                              kFirstRowTop + kRowStep * kDistributionRows + 4);
  }
  for (int r = 0; r < kDistributionRows; ++r) {
    rowLabels_[r] = NewPageLabel(page, std::string(kPhaseUnits[r]) + "_" + word + "_Label", QString(), 8,
                             kFirstRowTop + kRowStep * r + 4);
  }
  NewPageLabel(page, word + "_Total_Label", QStringLiteral("Total"), 8, kFirstRowTop + kRowStep * kDistributionRows + 4);
  message_ = NewPageLabel(page, word + "TotalMess", QString(), 8, kFirstRowTop + kRowStep * (kDistributionRows + 1));
}

// EFF_RadioButton1Click .. SCH_RadioButton3Click.
void DistributionPageView::ModeButtonClick(int mode) {
  SelectDistributionMode(kind_, mode);
  // The mode must be selected first, since the commands asked for here belong to the selected
  // mode; without this step the cells would still carry those of the previous one.
  for (const CellSetup& s : DistributionCells(kind_)) cell_(s.row, s.column)->PelmarCommand = s.command;
  Fill();
}

void DistributionPageView::Layout() {
  const DistributionLayout layout = LayoutDistributionPage(kind_);
  for (int mode = 0; mode < 3; ++mode) {
    // Setting the check runs no click handler (only a click does).
    modeButtons_[mode]->setAutoExclusive(false);
    // Qt refuses to uncheck the checked button of an auto-exclusive set, so exclusivity is off
    // while the state is set. A checkedMode outside 0 to 2 then leaves all three unchecked.
    modeButtons_[mode]->setChecked(mode == layout.checkedMode);
    modeButtons_[mode]->setAutoExclusive(true);
    modeButtons_[mode]->setEnabled(layout.modeGroupEnabled);
  }
  modeGroup_->setEnabled(layout.modeGroupEnabled);
  modeGroup_->setVisible(!layout.cosysmo);
  for (int c = 0; c < kDistributionColumns; ++c) {
    sizeLabels_[c]->setVisible(!layout.cosysmo);
    // c counts from 0, so for COSYSMO the total of the third column stays while the others go.
    totals_[c]->setVisible(!layout.cosysmo || c == 2);
  }
  rowLabels_.front()->setVisible(!layout.cosysmo);
  rowLabels_.back()->setVisible(!layout.cosysmo);
  message_->setText(QString::fromStdString(layout.message));
  message_->adjustSize();
  ApplyCellSetups(layout.cells, cell_);
  Fill();
}

void DistributionPageView::Fill() {
  for (int r = 1; r <= kDistributionRows; ++r) {
    for (int c = 1; c <= kDistributionColumns; ++c) cell_(r, c)->SetText(DistributionCellText(kind_, r, c));
  }
  for (int c = 1; c <= kDistributionColumns; ++c) {
    totals_[c - 1]->setText(QString::fromStdString(DistributionTotalText(kind_, c)));
    totals_[c - 1]->adjustSize();
  }
  // With no current model the phase labels keep their last text, while the cells and totals above
  // are still refreshed.
  if (const models::ModelRecord* m = modelfiles::CurrentModel()) {
    for (int r = 0; r < kDistributionRows; ++r) {
      rowLabels_[r]->setText(platform::TextToQString(core::FieldText(m->PhaseNames[r])));
      rowLabels_[r]->adjustSize();
    }
  }
}

}  // namespace editor::gui
