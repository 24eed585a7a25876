/*
 * Shows the effort multipliers of one cost driver as a grid of ratings by columns, with a list to
 * choose the driver. Layout rebuilds the list from the page logic, places the cells and fills
 * them. Choosing a driver runs DriverClick, which passes the name to SelectEffortMultiplierDriver,
 * applies the cell setups it returns and refills. The view does not store the driver: Fill asks
 * the page logic for title, phase labels and cell contents, so the selection has to be made before
 * Fill runs.
 */
#include "editor/gui/EffortMultiplierPageView.h"

#include <QLabel>
#include <algorithm>
#include <QListWidget>
#include <QSignalBlocker>

#include "editor/gui/MainForm.h"
#include "platform/qt/Cp1252.h"
#include "ui/controls/MyEdit.h"

namespace editor::gui {

namespace {

struct NamedText {
  const char* name;
  const char* text;
};

constexpr std::array<NamedText, kEffortMultiplierRatings> kRatings = {{{"EM_XL_Label", "Extra Low"},
                                                                       {"EM_VL_Label", "Very Low"},
                                                                       {"EM_LO_Label", "Low"},
                                                                       {"EM_NO_Label", "Nominal"},
                                                                       {"EM_HI_Label", "High"},
                                                                       {"EM_VH_Label", "Very High"},
                                                                       {"EM_XH_Label", "Extra High"}}};
// The last five texts are empty because Fill writes the phase labels there.
constexpr std::array<NamedText, kEffortMultiplierColumns> kColumns = {{{"EM_IM_Label", "Interme- diate"},
                                                                       {"MN_EM_Label", "Mainte- nance"},
                                                                       {"PD_EM_Label", ""},
                                                                       {"DD_EM_Label", ""},
                                                                       {"CT_EM_Label", ""},
                                                                       {"IT_EM_Label", ""},
                                                                       {"P5_EM_Label", ""}}};

// Rows count from 1: row 1 lies at 151 in the client area, less kPageTop on the page.
int RowTop(int row) { return 35 * row + 116 - kPageTop; }

QLabel* NewLabel(QWidget* page, const NamedText& what, int left, int top) {
  auto* label = new QLabel(QString::fromLatin1(what.text), page);
  label->setObjectName(QString::fromLatin1(what.name));
  label->move(left, top);
  return label;
}

}  // namespace

EffortMultiplierPageView::EffortMultiplierPageView(QWidget* page, CellAt cell)
    : QObject(page), cell_(std::move(cell)) {
  list_ = new QListWidget(page);
  list_->setObjectName(QStringLiteral("EM_ListBox"));
  list_->setToolTip(QStringLiteral("Select a cost driver to modify."));
  list_->setGeometry(8, 28, 64, RowTop(kEffortMultiplierRatings) + 24 - 28);
  connect(list_, &QListWidget::itemSelectionChanged, this, [this] { DriverClick(); });
  NewLabel(page, {"EM_Heading", "Effort Multipliers for Cost Driver:"}, 8, 4);
  title_ = NewLabel(page, {"CD_Name", ""}, 200, 4);
  title_->setMinimumWidth(kClientWidth - 208);
  for (int r = 1; r <= kEffortMultiplierRatings; ++r) {
    ratingLabels_[r - 1] = NewLabel(page, kRatings[r - 1], 82, RowTop(r) + 4);
  }
  for (int c = 1; c <= kEffortMultiplierColumns; ++c) {
    // Two lines over the cell, the second line just above it.
    QLabel* label = NewLabel(page, kColumns[c - 1], 79 * c + 70, 0);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    const int height = 2 * label->fontMetrics().lineSpacing() + 2;
    const int left = 79 * c + 70;
    // Column 1 starts at 149 and column 7 at 623; the width is 70 unless that would come closer
    // than 2 pixels to the right edge of the client area.
    label->setGeometry(left, RowTop(1) - 1 - height, std::min(70, kClientWidth - 2 - left), height);
    columnLabels_[c - 1] = label;
  }
}

void EffortMultiplierPageView::Layout() {
  const EffortMultiplierLayout layout = LayoutEffortMultiplierPage();
  {
    // clear and setCurrentRow change the selection, which would run DriverClick in the middle of
    // the rebuild; the block ends with this scope so that later clicks get through.
    const QSignalBlocker quiet(list_);
    list_->clear();
    for (const std::string& name : layout.drivers) list_->addItem(platform::TextToQString(name));
    list_->setCurrentRow(layout.selectedItem);
  }
  for (QLabel* label : ratingLabels_) label->move(layout.ratingLabelLeft, label->y());
  for (QLabel* label : columnLabels_) label->setVisible(layout.columnLabelsVisible);
  ApplyCellSetups(layout.cells, cell_);
  Fill();
}

void EffortMultiplierPageView::DriverClick() {
  const QListWidgetItem* item = list_->currentItem();
  // An item can be current without being selected, so both are checked; with nothing selected an
  // empty name is passed on.
  const bool selected = item != nullptr && item->isSelected();
  const std::string driver = selected ? platform::QStringToText(item->text()) : std::string();
  ApplyCellSetups(SelectEffortMultiplierDriver(driver), cell_);
  Fill();
}

void EffortMultiplierPageView::Fill() {
  title_->setText(platform::TextToQString(EffortMultiplierDriverTitle()));
  for (int p = 1; p <= 5; ++p) {
    // Phase p counts from 1 and sits behind the two fixed columns, so phase 1 goes to index 2 and
    // phase 5 to index 6.
    columnLabels_[p + 1]->setText(platform::TextToQString(EffortMultiplierPhaseLabel(p)));
  }
  for (int r = 1; r <= kEffortMultiplierRatings; ++r) {
    for (int c = 1; c <= kEffortMultiplierColumns; ++c) {
      // Enabling is asked for again along with the text, so a refill without Layout also updates
      // it.
      cell_(r, c)->setEnabled(EffortMultiplierCellEnabled(r, c));
      cell_(r, c)->SetText(EffortMultiplierCellText(r, c));
    }
  }
}

}  // namespace editor::gui
