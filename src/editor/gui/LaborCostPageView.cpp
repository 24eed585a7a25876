/*
 * Shows two pages of labor costs: one with the name and cost of each labor class, one with the
 * cost of each phase. The constructors make the labels and check boxes once, and those that depend
 * on the cost unit or the model start without text. Layout sets up the cells and ends in Show,
 * which fetches units, names and costs anew, so Show also serves alone as a refresh after a check
 * box is clicked. Both views reach their cells through the CellAt they are given.
 */
#include "editor/gui/LaborCostPageView.h"

#include <QCheckBox>
#include <QLabel>
#include <QSignalBlocker>

#include "core/PadCopy.h"
#include "editor/LaborCostPage.h"
#include "editor/gui/MainForm.h"
#include "modelfiles/EditorServices.h"
#include "models/Catalogue.h"
#include "platform/qt/Cp1252.h"

namespace editor::gui {

namespace {

// Indexed by slot and used only for object names: slot 0 gives RQ_Cost_Label, RQ_Label and
// RQ_CheckBox. The code the user reads comes from the model's PhaseAbbrev.
constexpr std::array<const char*, kPhaseRows> kCodes = {"RQ", "PD", "DD", "CT", "IT", "P5", "TX", "MN"};

QString Unit() { return QString::fromStdString(CostUnit()); }

// Slots count from 0, so these are RQ, TX and MN in kCodes.
bool CosysmoHides(int slot) { return slot == 0 || slot == 6 || slot == 7; }

// A cost of more digits than its cell takes typed (four an hour in a cell of
// three) widens the cell, so that it shows every digit.
void WidenCostCells(const std::vector<CellSetup>& cells, const CellAt& cell) {
  for (const CellSetup& s : cells) {
    if (s.picture != "I") continue;
    cell(s.row, s.column)->ResizeToShowText(s.width);
  }
}

}  // namespace

LaborNamesPageView::LaborNamesPageView(QWidget* page, CellAt cell) : QObject(page), cell_(std::move(cell)) {
  const int headingTop = 93 + 35 - kPageTop - 22;
  NewPageLabel(page, "LaborNamesNote", QStringLiteral("You can change the name of each labor class."), 85, 3);
  NewPageLabel(page, "LaborClassHeading1", QStringLiteral("Labor Class"), 85, headingTop);
  NewPageLabel(page, "LaborClassHeading2", QStringLiteral("Labor Class"), 385, headingTop);
  // These three captions name the cost unit, so they stay empty until Show writes and sizes them.
  unitLabels_[0] = NewPageLabel(page, "PX_Label1", QString(), 240, headingTop);
  unitLabels_[1] = NewPageLabel(page, "PX_Label2", QString(), 540, headingTop);
  unitLabels_[2] = NewPageLabel(page, "PX_Label3", QString(), 85, 93 + 35 * 7 - kPageTop);
}

void LaborNamesPageView::Layout() {
  ApplyCellSetups(LaborNamesCells(), cell_);
  Show();
}

void LaborNamesPageView::Show() {
  unitLabels_[0]->setText(QStringLiteral("Cost per ") + Unit());
  unitLabels_[1]->setText(QStringLiteral("Cost per ") + Unit());
  unitLabels_[2]->setText(QStringLiteral("Set the default cost for a single ") + Unit() +
                          QStringLiteral(" for each Labor Class."));
  for (QLabel* label : unitLabels_) label->adjustSize();
  // The unit may have changed since the layout: lengths, places and commands follow it.
  const std::vector<CellSetup> cells = LaborNamesCells();
  ApplyCellSetups(cells, cell_);
  FillCells(cells, cell_, LaborNamesCellText);
  // This has to follow FillCells, because the width needed depends on the text now in the cell.
  WidenCostCells(cells, cell_);
}

CostPerPMPageView::CostPerPMPageView(QWidget* page, CellAt cell) : QObject(page), cell_(std::move(cell)) {
  NewPageLabel(page, "CostPerPMNote",
               QStringLiteral("The default cost is either set here, or determined from the Labor Cost and Labor "
                              "Distributions."),
               16, 8);
  // Rows are 35 pixels apart: slot 0 is at 152 - kPageTop and slot 7 at 397 - kPageTop.
  for (int slot = 0; slot < kPhaseRows; ++slot) {
    const int top = 117 + 35 * (slot + 1) - kPageTop;
    const std::string code = kCodes[slot];
    names_[slot] = NewPageLabel(page, (code + "_Cost_Label").c_str(), QString(), 56, top + 3);
    codes_[slot] = NewPageLabel(page, (code + "_Label").c_str(), QString(), 16, top + 3);
    auto* box = new QCheckBox(QStringLiteral("Use this cost as the default cost"), page);
    box->setObjectName(QString::fromStdString(code + "_CheckBox"));
    box->setGeometry(350, top, 300, 24);
    // RQ_CheckBoxClick .. MN_CheckBoxClick.
    connect(box, &QCheckBox::clicked, this, [this, slot](bool ticked) {
      // The choice is stored before Show runs, since Show sets the ticks and the costs from what
      // is stored.
      SetPhaseUsesOwnCost(slot, ticked);
      Show();
    });
    boxes_[slot] = box;
  }
}

void CostPerPMPageView::Layout() {
  const models::ModelRecord* m = modelfiles::CurrentModel();
  if (m == nullptr) return;
  ApplyCellSetups(CostPerPMCells(), cell_);
  const bool cosysmo = m->ModelKind == models::kModelKindCOSYSMO;
  for (int slot = 0; slot < kPhaseRows; ++slot) {
    // For other model kinds all eight phases are shown; setting both states here brings back rows
    // that an earlier COSYSMO model hid.
    const bool shown = !cosysmo || !CosysmoHides(slot);
    names_[slot]->setVisible(shown);
    codes_[slot]->setVisible(shown);
    boxes_[slot]->setVisible(shown);
  }
  Show();
}

void CostPerPMPageView::Show() {
  const models::ModelRecord* m = modelfiles::CurrentModel();
  if (m == nullptr) return;
  const std::vector<CellSetup> cells = CostPerPMCells();
  ApplyCellSetups(cells, cell_);
  // The page has a single column of cells, so the row alone picks the text.
  FillCells(cells, cell_, [](int row, int) { return CostPerPMText(row); });
  WidenCostCells(cells, cell_);
  for (int slot = 0; slot < kPhaseRows; ++slot) {
    names_[slot]->setText(platform::TextToQString(core::FieldText(m->PhaseNames[slot])));
    names_[slot]->adjustSize();
    codes_[slot]->setText(platform::TextToQString(core::FieldText(m->PhaseAbbrev[slot])));
    codes_[slot]->adjustSize();
    // Setting the tick from the stored state must not look like a change made by the user, so the
    // box sends no signals meanwhile.
    const QSignalBlocker quiet(boxes_[slot]);
    boxes_[slot]->setChecked(PhaseUsesOwnCost(slot));
  }
}

}  // namespace editor::gui
