/*
 * Places the fixed notes and captions of the sizes page from a table and fills its cells from the
 * size classes. The constructor makes the labels; Layout sets up the cells and calls Show, which
 * rewrites their texts.
 */
#include "editor/gui/SizeClassesPageView.h"

#include <array>

#include "editor/SizeClassesPage.h"
#include "editor/gui/MainForm.h"

namespace editor::gui {

namespace {

struct LabelDesign {
  const char* name;
  const char* text;
  int left;
  int top;  // client coordinates, as the cells'
};

constexpr std::array<LabelDesign, 8> kLabels = {{
    {"SizesNote1", "Enter sizes between 1 and 9,999.", 250, 110},
    {"SizesSmall", "Small:", 250, 162},
    {"SizesIntermediate", "Intermediate", 250, 202},
    {"SizesMedium", "Medium", 250, 242},
    {"SizesLarge", "Large", 250, 282},
    {"SizesVeryLarge", "Very Large", 250, 322},
    {"SizesUnit", "(Size in 1,000s)", 420, 162},
    {"SizesNote2", "These sizes are used to define the Activity and Phase Distribution tables.", 120, 370},
}};

}  // namespace

SizeClassesPageView::SizeClassesPageView(QWidget* page, CellAt cell) : QObject(page), cell_(std::move(cell)) {
  // Tops in the table share the cells' client coordinates, so kPageTop is taken off here: 162
  // becomes 162 - kPageTop on the page.
  for (const LabelDesign& d : kLabels)
    NewPageLabel(page, d.name, QString::fromLatin1(d.text), d.left, d.top - kPageTop);
}

void SizeClassesPageView::Layout() {
  ApplyCellSetups(SizeClassesCells(), cell_);
  Show();
}

void SizeClassesPageView::Show() {
  FillCells(SizeClassesCells(), cell_, [](int row, int) { return SizeClassText(row); });
}

}  // namespace editor::gui
