/*
 * Drives two pages: the function point weights by type and complexity, and the complexity
 * adjustment factor, either entered directly or derived from 14 processing factors. Both views
 * build fixed labels once, and their Layout applies the cell setups before calling Fill. On the
 * second page a click on either radio button hands the text of one cell to the page logic and then
 * refills, while Layout asks AdjustmentFactorDerived which button to check.
 */
#include "editor/gui/FunctionPointPageView.h"

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>
#include <array>

#include "editor/FunctionPointPage.h"
#include "editor/gui/MainForm.h"
#include "ui/controls/MyEdit.h"

namespace editor::gui {

namespace {

constexpr std::array<const char*, kFunctionTypes> kTypes = {"External Input", "External Output",
                                                            "Logical Internal File", "External Interface File",
                                                            "External Inquiry"};
constexpr std::array<const char*, kComplexities> kComplexityNames = {"Simple", "Average", "Complex"};
// Order matters: entry i becomes FPFactorLabel i + 1 and takes the place BuildFactorLabels works
// out from i.
constexpr std::array<const char*, 14> kFactors = {
    "Data Communications", "Distributed Function", "Performance",       "Heavily Used Configuration",
    "Transaction Rate",    "Online Update",        "Complex Processing", "Reusability",
    "Installation Ease",   "Operational Ease",     "Online Data Entry", "End User Efficiency",
    "Multiple Sites",      "Facilitate Changes"};
constexpr std::array<const char*, 6> kInfluence = {"0 = None",    "1 = Insignificant", "2 = Moderate",
                                                   "3 = Average", "4 = Significant",   "5 = Strong"};

std::string Text(const CellAt& cell, int row, int column) { return cell(row, column)->text().toStdString(); }

}  // namespace

FunctionPointWeightPageView::FunctionPointWeightPageView(QWidget* page, CellAt cell)
    : QObject(page), cell_(std::move(cell)) {
  for (int t = 0; t < kFunctionTypes; ++t)
    NewPageLabel(page, ("FPTypeLabel" + std::to_string(t + 1)).c_str(), QString::fromLatin1(kTypes[t]), 60,
                 40 * t + 152 - kPageTop + 3);
  // Headings stand at 272, 372 and 472, 28 pixels above the first row.
  for (int c = 0; c < kComplexities; ++c)
    NewPageLabel(page, ("FPComplexityLabel" + std::to_string(c + 1)).c_str(),
                 QString::fromLatin1(kComplexityNames[c]), 100 * c + 272, 152 - kPageTop - 28);
}

void FunctionPointWeightPageView::Layout() {
  ApplyCellSetups(FunctionPointWeightCells(), cell_);
  Fill();
}

void FunctionPointWeightPageView::Fill() { FillCells(FunctionPointWeightCells(), cell_, FunctionPointWeightText); }

ComplexityPageView::ComplexityPageView(QWidget* page, CellAt cell) : QObject(page), cell_(std::move(cell)) {
  entered_ = new QRadioButton(QStringLiteral("Enter Default Function Point Complexity Adjustment Factor:"), page);
  entered_->setObjectName(QStringLiteral("FP_Complexity"));
  entered_->setToolTip(QStringLiteral("Ignore the 14 Processing Complexity Factors, and instead, set a value for the "
                                      "Complexity Adjustment Factor"));
  entered_->setGeometry(16, 102 - kPageTop, 420, 24);
  derived_ = new QRadioButton(QStringLiteral("Derive from Processing Complexity Factors (below)"), page);
  derived_->setObjectName(QStringLiteral("FP_Factors"));
  derived_->setToolTip(QStringLiteral("Use the 14 Processing Complexity Factors to calculate the Complexity "
                                      "Adjustment Factor"));
  derived_->setGeometry(16, 102 - kPageTop + 28, 420, 24);
  // FP_ComplexityClick and FP_FactorsClick.
  connect(entered_, &QRadioButton::clicked, this, [this] {
    // The cell's text is read before Fill, which writes the page logic's text over it.
    UseEnteredAdjustmentFactor(Text(cell_, 1, kAdjustmentColumn));
    Fill();
  });
  connect(derived_, &QRadioButton::clicked, this, [this] {
    UseDerivedAdjustmentFactor(Text(cell_, 1, 1));
    Fill();
  });
  BuildFactorLabels(page);
}

void ComplexityPageView::BuildFactorLabels(QWidget* page) {
  for (int i = 0; i < 14; ++i) {
    // The factors fill two columns: the first kFactorRows go down the left one, and the rest start
    // again at row 1 on the right.
    const int row = i % kFactorRows + 1;
    auto* label = NewPageLabel(page, ("FPFactorLabel" + std::to_string(i + 1)).c_str(),
                               QString::fromLatin1(kFactors[i]), 0, 35 * row + 129 - kPageTop + 3);
    const int cellLeft = i < kFactorRows ? 235 : 435;
    // Ends the label 8 pixels before its cell, at 227 on the left and 427 on the right; this needs
    // the label's width, so it is moved after its creation.
    label->move(cellLeft - 8 - label->width(), label->y());
  }
  auto* legend = new QGroupBox(QStringLiteral("Influence"), page);
  legend->setObjectName(QStringLiteral("InfluenceGroup"));
  // Starts level with factor row 1; 40 pixels plus six lines of 22 give a height of 172.
  legend->setGeometry(520, 35 + 129 - kPageTop, 150, 40 + 22 * 6);
  for (int k = 0; k < 6; ++k) NewPageLabel(legend, "", QString::fromLatin1(kInfluence[k]), 12, 24 + 22 * k);
}

void ComplexityPageView::Layout() {
  const bool derived = AdjustmentFactorDerived();
  {
    const QSignalBlocker quietEntered(entered_);
    const QSignalBlocker quietDerived(derived_);
    // When switching from derived to entered, Qt ignores the first call, because the checked
    // button of an exclusive pair cannot be unchecked directly; the second call then moves the
    // check.
    derived_->setChecked(derived);
    entered_->setChecked(!derived);
  }
  ApplyCellSetups(ComplexityCells(), cell_);
  Fill();
}

// The setups are asked for anew here, so a refill after a click, which skips Layout, works from
// what the page logic returns at that moment.
void ComplexityPageView::Fill() { FillCells(ComplexityCells(), cell_, ComplexityCellText); }

}  // namespace editor::gui
