/*
 * Builds the controls of the reuse page and of the reuse weights page and keeps them in step with
 * the model's data. Each constructor makes the labels and inputs once as children of the page;
 * Layout then applies the cell setups and ends in Fill, which writes the current values. A click
 * on the switch or the up-down goes to the setter first and to Fill second, so the page shows what
 * the data holds afterwards. The cells are fetched through cell_ when needed and are not kept
 * here.
 */
#include "editor/gui/ReusePageView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>

#include "core/NumberText.h"
#include "editor/gui/CustomizePageViews.h"
#include "editor/gui/MainForm.h"
#include "platform/qt/Cp1252.h"
#include "ui/controls/MyEdit.h"
#include "ui/controls/MyUpDown.h"

namespace editor::gui {

namespace {

// The headings are created empty, so the label must be measured again for each new text; without
// adjustSize a longer heading would be cut off.
void ShowHeading(QLabel* label, const std::string& text, bool enabled) {
  label->setText(platform::TextToQString(text));
  label->adjustSize();
  label->setEnabled(enabled);
}

}  // namespace

ReusePageView::ReusePageView(QWidget* page, CellAt cell) : QObject(page), cell_(std::move(cell)) {
  enabled_ = new QCheckBox(QStringLiteral("Enable Reuse for Sizing?"), page);
  enabled_->setObjectName(QStringLiteral("ReuseEnabledCheckBox"));
  enabled_->setToolTip(QStringLiteral("Uncheck the box to disable the reuse model"));
  enabled_->setGeometry(95, 10, 260, 24);
  PageLabel(page, "Flavors_Caption", QStringLiteral("Classes of Reuse:"), 95, 54);
  classes_ = PageLabel(page, "Flavors_Label", QString(), 215, 54);
  classesUpDown_ = PageUpDown(page, "Flavors_UpDown", 1, kReuseClassRows, 232, 48);
  PageLabel(page, "Reuse_Names_Note", QStringLiteral("These 3 names are used on the Halvermont Preferences menu:"),
            300, 54 + 34);
  const std::array<const char*, kReuseDimensionRows> captions = {"Name for Sizing Rows:", "Name for Sizing Columns:",
                                                                 "Name for Reuse:"};
  // Client coordinates less kPageTop give page coordinates. The captions are 70 pixels apart:
  // before the subtraction their tops are 222, 292 and 362.
  for (int i = 1; i <= kReuseDimensionRows; ++i) {
    const std::string name = "Reuse_Dimension_Label" + std::to_string(i);
    PageLabel(page, name.c_str(), QString::fromLatin1(captions[i - 1]), 290, 148 + 70 * i - kPageTop + 4);
  }
  // ReuseEnabledCheckBoxClick, Flavors_UpDownClick.
  connect(enabled_, &QCheckBox::clicked, this, [this](bool on) {
    SetReuseEnabled(on);
    Fill();
  });
  connect(classesUpDown_, &ui::TMyUpDown::Click, this, [this](int classes) {
    SetReuseClassCount(classes);
    Fill();
  });
}

void ReusePageView::Layout() {
  // Set here whatever the switch says, because Fill moves the up-down only while reuse is enabled.
  classesUpDown_->SetPosition(ReuseClassCount());
  ApplyCellSetups(ReuseCells(), cell_);
  Fill();
}

void ReusePageView::Fill() {
  {
    const QSignalBlocker quiet(enabled_);
    enabled_->setChecked(ReuseEnabled());
  }
  classes_->setText(QString::fromStdString(core::FormatInt(ReuseClassCount(), 1)));
  classesUpDown_->setEnabled(ReuseEnabled());
  if (ReuseEnabled()) classesUpDown_->SetPosition(ReuseClassCount());
  FillPageCells(ReuseCells(), cell_, ReuseCellText);
}

ReuseWeightsPageView::ReuseWeightsPageView(QWidget* page, CellAt cell) : QObject(page), cell_(std::move(cell)) {
  classes_ = new QComboBox(page);
  classes_->setObjectName(QStringLiteral("ReuseComboBox"));
  classes_->setToolTip(QStringLiteral("Pick a Reuse Class"));
  classes_->setGeometry(8, 8, 166, 24);
  for (int c = 1; c <= kSizingColumnMax; ++c) {
    const std::string name = "Col" + std::to_string(c) + "_Label";
    columnHeadings_[c - 1] = PageLabel(page, name.c_str(), QString(), 80 + 102 * c, 93 + 35 - kPageTop - 18);
  }
  for (int r = 1; r <= kSizingRowMax; ++r) {
    const std::string name = "Row" + std::to_string(r) + "_Label";
    rowHeadings_[r - 1] = PageLabel(page, name.c_str(), QString(), 8, 93 + 35 * r - kPageTop + 4);
  }
  PageLabel(page, "Reuse_Weights_Note",
            QStringLiteral("\"New\" should be 100%.  The other classes are relative to \"New\".   For example, "
                           "\"Deleted\" might be 25%."),
            8, 93 + 35 * 9 - kPageTop);
  // ReuseComboBoxChange: the cells edit the chosen class from now on.
  connect(classes_, &QComboBox::activated, this, [this] { Fill(); });
}

void ReuseWeightsPageView::Layout() {
  {
    // The rebuild moves the current index, and those signals must not get out. The choice goes
    // back to the first class; an empty list leaves the index at -1.
    const QSignalBlocker quiet(classes_);
    classes_->clear();
    for (const std::string& name : ReuseClassChoices()) classes_->addItem(platform::TextToQString(name));
    if (classes_->count() > 0) classes_->setCurrentIndex(0);
  }
  ApplyCellSetups(ReuseWeightCells(ShownReuseClass(classes_->currentIndex())), cell_);
  Fill();
}

void ReuseWeightsPageView::Fill() {
  classes_->setEnabled(ReuseEnabled());
  for (int c = 1; c <= kSizingColumnMax; ++c)
    ShowHeading(columnHeadings_[c - 1], ReuseColumnHeading(c), ReuseColumnHeadingEnabled(c));
  for (int r = 1; r <= kSizingRowMax; ++r) ShowHeading(rowHeadings_[r - 1], ReuseRowHeading(r), ReuseRowHeadingEnabled(r));
  const int shown = ShownReuseClass(classes_->currentIndex());
  const std::vector<CellSetup> cells = ReuseWeightCells(shown);
  // The command depends on the class shown, so it is renewed along with the text; otherwise a cell
  // would show the new class and still carry the command of the one before.
  for (const CellSetup& s : cells) cell_(s.row, s.column)->PelmarCommand = s.command;
  FillPageCells(cells, cell_, [shown](int r, int c) { return ReuseWeightCellText(r, c, shown); });
}

}  // namespace editor::gui
