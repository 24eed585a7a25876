// The Sizing page's grid of size-driver counts: where its rows, columns and
// lines stand, which dimension each orientation puts where, the line a typed
// cell sends, the cells filled from the component's counts and
// distributions, and the selector of the third dimension.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QTabBar>
#include <QTest>
#include <utility>

#include "PagesFixture.h"
#include "core/Component.h"
#include "core/UiState.h"
#include "ui/main/MainPageControls.h"
#include "ui/main/MainTabs.h"
#include "ui/main/SizingGridGeometry.h"

namespace {

using pages_test::PagesTest;

// Checks the grid in two stages: first the placing arithmetic and the table of dimensions by
// themselves, then the live page, where cells are clicked and typed into and their commands, hints
// and visibility are read back. Both stages meet in this frame, since the live cells are compared
// with positions worked out from it. The chosen orientation is global state, and a test that
// writes straight into the component or model must have the grid filled again before it looks at
// the cells.
const QRect kFrame(9, 4, 690, 260);

// Row counts outside 1 to 8 take the fallback pair 12 and 10.
TEST(SizingGridGeometry, MarginsFollowTheRowCount) {
  const struct { int rows, a, b; } cases[] = {
      {1, 30, 40}, {2, 20, 30}, {3, 20, 24}, {4, 12, 12}, {5, 12, 12},
      {6, 8, 8},   {7, 6, 6},   {8, 3, 2},   {0, 12, 10}, {9, 12, 10}};
  for (const auto& c : cases) {
    const ui::SizingMargins m = ui::SizingMarginsFor(c.rows);
    EXPECT_EQ(m.a, c.a) << c.rows;
    EXPECT_EQ(m.b, c.b) << c.rows;
  }
}

// The lines leave 221 - 45 - 2 = 174 for the rows. Taking off two margins of 12 and four cells of
// 24 leaves 54, or 18 for each of three gaps, so the pitch is 42 and the last cell ends at 209, 12
// above the rule.
TEST(SizingGridGeometry, FourRowsOfThreeColumnsInTheDesignedFrame) {
  const ui::SizingGridGeometry g = ui::PlaceSizingGrid(4, 3, kFrame);
  EXPECT_EQ(g.columnWidth, 157);
  // The offset centres a 48-wide cell in its column: (157 - 48) / 2 = 54, which puts the first
  // cell at 215 + 54 = 269.
  EXPECT_EQ(g.cellOffset, 54);
  EXPECT_EQ(g.sizeLineTop, 4 + 260 - 12 - 17);
  EXPECT_EQ(g.headerLineTop, 4 + 24 + 17);
  EXPECT_EQ(g.sizeLineRule, 4 + 260 - 24 - 19);
  EXPECT_EQ(g.firstCellTop, 45 + 12 + 2);
  EXPECT_EQ(g.rowPitch, (221 - 45 - 2 - 24 - 96) / 3 + 24);
  EXPECT_EQ(g.Cell(1, 1), QRect(269, 59, 48, 24));
  EXPECT_EQ(g.Cell(4, 3), QRect(2 * 157 + 269, 59 + 3 * g.rowPitch, 48, 24));
  EXPECT_EQ(g.RowLabel(2), QRect(40, 59 + g.rowPitch + 4, 170, 16));
  EXPECT_EQ(g.ColumnHeader(3), QRect(2 * 157 + 217, 4 + 12 + 2, 155, 16));
  EXPECT_EQ(g.Separator(1), QRect(215, 5, 2, 221 - 5));
  // A separator past the last column still gets a position; SeparatorShown is what keeps it off
  // the page.
  EXPECT_EQ(g.Separator(4).left(), 215 + 3 * 157);
  for (int k = 1; k <= 9; ++k) EXPECT_EQ(g.SeparatorShown(k), k <= 3) << k;
}

// A single row has no gap to share out, so its pitch must be 0. It also tells the two margins
// apart, which are equal for four rows: a = 30 counts twice above the header line, b = 40 once
// below it.
TEST(SizingGridGeometry, OneRowStandsAtTheFirstTopAndNoColumnsHaveNoWidth) {
  const ui::SizingGridGeometry one = ui::PlaceSizingGrid(1, 2, kFrame);
  EXPECT_EQ(one.rowPitch, 0);
  EXPECT_EQ(one.Cell(1, 2).top(), 4 + 60 + 17 + 40 + 2);
  const ui::SizingGridGeometry none = ui::PlaceSizingGrid(0, 0, kFrame);
  EXPECT_EQ(none.columnWidth, 0);
  EXPECT_EQ(none.cellOffset, -24);
}

// Dimensions are numbered as in the cell command: 0 driver, 1 class, 2 reuse type. Each
// orientation must use all three once.
TEST(SizingGridGeometry, EachOrientationPlacesItsDimensions) {
  using L = core::SizingLayout;
  const struct { L layout; int rows, columns, selector; } cases[] = {
      {L::Flavor_RQ, 0, 1, 2},       {L::Hardness_RQ, 0, 2, 1},     {L::RQ_Flavor, 2, 1, 0},
      {L::Hardness_Flavor, 2, 0, 1}, {L::Flavor_Hardness, 1, 0, 2}, {L::RQ_Hardness, 1, 2, 0}};
  for (const auto& c : cases) {
    const ui::SizingDimensions d = ui::SizingDimensionsOf(c.layout, true);
    EXPECT_EQ(d.rows, c.rows);
    EXPECT_EQ(d.columns, c.columns);
    EXPECT_EQ(d.selector, c.selector);
    const ui::SizingDimensions plain = ui::SizingDimensionsOf(c.layout, false);
    // Packs the three numbers into one: rows 0, columns 1 and selector 2 give 12, whatever
    // orientation was asked for.
    EXPECT_EQ(plain.rows * 100 + plain.columns * 10 + plain.selector, 12);
  }
}

// Sets the global orientation before and after each test, so that one picked in a test does not
// carry over into the next.
class SizingGridTest : public PagesTest {
 protected:
  void SetUp() override {
    PagesTest::SetUp();
    core::SizingGridLayout = core::SizingLayout::Flavor_RQ;
  }
  void TearDown() override {
    core::SizingGridLayout = core::SizingLayout::Flavor_RQ;
    PagesTest::TearDown();
  }
  // Looks the tab up by its page, since tab and page numbers may differ. A failed assertion here
  // ends only this helper, not the test that called it.
  void ShowSizingPage() {
    QTabBar* tabs = form().TabSet();
    for (int tab = 0; tab < tabs->count(); ++tab) {
      if (ui::NotebookPageOfTab(form(), tab) != 5) continue;
      QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
      Settle();
    }
    ASSERT_EQ(form().Notebook()->currentIndex(), 5);
  }
  // Takes row and column from 1, while SizingEdit counts from 0; the markers and column headers
  // are indexed from 1.
  ui::TMyEdit* Cell(int row, int column) { return form().SizingEdit[row - 1][column - 1]; }
  // The rows and columns of cells the user sees.
  std::pair<int, int> ShownExtent() {
    int rows = 0, columns = 0;
    for (int r = 1; r <= ui::kSizingCells; ++r) {
      for (int c = 1; c <= ui::kSizingCells; ++c) {
        if (Cell(r, c)->isVisible()) rows = std::max(rows, r), columns = std::max(columns, c);
      }
    }
    return {rows, columns};
  }
  std::vector<std::string> TypeInto(ui::TMyEdit* field, const char* value) {
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(4, field->height() / 2));
    field->selectAll();
    // Drops the lines sent so far, including those from the click, so that the result holds only
    // what typing caused.
    LinesSent();
    QTest::keyClicks(field, QString::fromLatin1(value));
    QTest::keyClick(field, Qt::Key_Return);
    Settle();
    return LinesSent();
  }
  void PickOrientation(const char* item) {
    auto* action = form().findChild<QAction*>(QString::fromLatin1(item));
    ASSERT_NE(action, nullptr);
    action->trigger();
    Settle();
  }
};

TEST_F(SizingGridTest, TheReuseModelShowsDriversDownAndClassesAcross) {
  StartWith(pages_test::kCosysmo);
  ShowSizingPage();
  EXPECT_EQ(ShownExtent(), std::make_pair(4, 3));
  EXPECT_EQ(Cell(1, 1)->PelmarCommand, "WSSZDIST y 0 0 0 0 1");
  // The command counts from 0: row 3, column 2 becomes driver 2, class 1, and the selector's first
  // item gives reuse type 0.
  EXPECT_EQ(Cell(3, 2)->PelmarCommand, "WSSZDIST y 2 1 0 0 1");
  EXPECT_EQ(Cell(4, 3)->PelmarCommand, "WSSZDIST y 3 2 0 0 1");
  EXPECT_EQ(Cell(2, 3)->geometry(), QRect(2 * 157 + 269, Cell(2, 3)->y(), 48, 24));
  EXPECT_EQ(form().Sizing.rowLabels[0][2]->text(), QStringLiteral("Interfaces"));
  EXPECT_EQ(form().Sizing.columnHeaders[3]->text(), QStringLiteral("Difficult"));
  EXPECT_TRUE(form().Sizing.selector->isVisible());
  EXPECT_EQ(form().Sizing.selector->itemText(1), QStringLiteral("Designed for Reuse"));
  // The help number is 32600 + 10 * row + column.
  EXPECT_EQ(Cell(1, 2)->property("HelpContext").toInt(), 32612);
  EXPECT_EQ(Cell(4, 3)->property("HelpContext").toInt(), 32643);
  // Cells in the top and bottom rows name themselves as neighbour, so moving past the edge stays
  // in place.
  EXPECT_EQ(Cell(2, 1)->PelmarAbove, Cell(1, 1));
  EXPECT_EQ(Cell(1, 1)->PelmarAbove, Cell(1, 1));
  EXPECT_EQ(Cell(4, 1)->PelmarBelow, Cell(4, 1));
  EXPECT_EQ(TypeInto(Cell(2, 3), "7"), std::vector<std::string>{"WSSZDIST y 1 2 0 0 1 \"7\""});
  EXPECT_EQ(Cell(2, 3)->text().trimmed(), QStringLiteral("7"));
}

TEST_F(SizingGridTest, ATriangularCellShowsItsMarkerAndExpectedValue) {
  StartWith(pages_test::kCosysmo);
  ShowSizingPage();
  core::ComponentRecord* c = core::curest->curcomponent;
  c->sizedrivercount[2][3][1] = 20;
  core::DistributionRecord& d = c->sizedriverdist[2][3][1];
  d.shape = core::kShapeTriangular;
  // Symmetric about 20, so the expected value in the hint is (10 + 20 + 30) / 3 = 20.
  d.triangularMin = 10, d.triangularLikely = 20, d.triangularMax = 30;
  core::hooks().FillInSizingGrid();
  Settle();
  QLabel* marker = form().Sizing.markers[2][3];
  EXPECT_TRUE(marker->isVisible());
  // QRect's right edge is left + width - 1, so the marker starts 53 to the right of the cell's
  // left edge.
  EXPECT_EQ(marker->pos(), Cell(2, 3)->geometry().topRight() + QPoint(6, 8));
  EXPECT_FALSE(form().Sizing.markers[2][2]->isVisible());
  const std::string hint = ui::pages::Hint(Cell(2, 3));
  EXPECT_NE(hint.find("Triangular("), std::string::npos) << hint;
  EXPECT_NE(hint.find("Expected Value = 20.  \rRight click to select a probability distribution."), std::string::npos)
      << hint;
  EXPECT_EQ(ui::pages::Hint(Cell(1, 1)), "Right click to select a probability distribution.");
}

TEST_F(SizingGridTest, TheSelectorRewritesTheCellsAndALayoutSelectsItsFirstItem) {
  StartWith(pages_test::kCosysmo);
  ShowSizingPage();
  // Reuse type 3 in the record is the selector's item 2, so the 5 shows only after two steps down.
  core::curest->curcomponent->sizedrivercount[1][1][3] = 5;
  QComboBox* selector = form().Sizing.selector;
  selector->setFocus();
  QTest::keyClick(selector, Qt::Key_Down);
  QTest::keyClick(selector, Qt::Key_Down);
  Settle();
  ASSERT_EQ(selector->currentIndex(), 2);
  EXPECT_EQ(Cell(4, 2)->PelmarCommand, "WSSZDIST y 3 1 2 0 1");
  EXPECT_EQ(Cell(1, 1)->text().trimmed(), QStringLiteral("5"));
  PickOrientation("ProxyPref_Hardness_RQ");
  EXPECT_EQ(selector->currentIndex(), 0);
  EXPECT_EQ(selector->itemText(2), QStringLiteral("Difficult"));
  EXPECT_EQ(ShownExtent(), std::make_pair(4, 6));
  EXPECT_EQ(form().Sizing.columnHeaders[2]->text(), QStringLiteral("Designed"));
  // The selector now stands for the class, so column 6 supplies the reuse type, 5, and the class
  // is 0.
  EXPECT_EQ(Cell(4, 6)->PelmarCommand, "WSSZDIST y 3 0 5 0 1");
}

TEST_F(SizingGridTest, RowsOfReuseTypesTakeTheirPitchAndCommands) {
  StartWith(pages_test::kCosysmo);
  ShowSizingPage();
  PickOrientation("ProxyPref_RQ_Flavor");
  EXPECT_EQ(ShownExtent(), std::make_pair(6, 3));
  EXPECT_EQ(form().Sizing.rowLabels[0][6]->text(), QStringLiteral("Managed"));
  // Rows are reuse types here and the selector picks the driver: row 6, column 3 gives driver 0,
  // class 2, reuse type 5.
  EXPECT_EQ(Cell(6, 3)->PelmarCommand, "WSSZDIST y 0 2 5 0 1");
  const ui::SizingGridGeometry g = ui::PlaceSizingGrid(6, 3, kFrame);
  EXPECT_EQ(Cell(6, 1)->y() - Cell(5, 1)->y(), g.rowPitch);
  EXPECT_FALSE(form().Sizing.rowLabels[1][1]->isVisible());
}

TEST_F(SizingGridTest, WithoutTheReuseDimensionDriversRunDownAndTheHintNamesTheCell) {
  StartWith(pages_test::kCosysmo);
  models::ModelRecord* model = core::curest->model;
  // The destructor puts the flag back even when a fatal assertion leaves the test early.
  struct Restore {
    models::ModelRecord* m;
    uint8_t kept;
    ~Restore() { m->ReuseWeightsEnabled = kept; }
  } restore{model, model->ReuseWeightsEnabled};
  model->ReuseWeightsEnabled = 0;
  // This orientation would put reuse types down the side; with the flag at 0 it must have no
  // effect.
  PickOrientation("ProxyPref_RQ_Flavor");
  core::hooks().FillInSizingGrid();
  ShowSizingPage();
  EXPECT_EQ(ShownExtent(), std::make_pair(4, 3));
  EXPECT_FALSE(form().Sizing.selector->isVisible());
  EXPECT_EQ(Cell(2, 2)->PelmarCommand, "WSSZDIST y 1 1 0 0 1");
  EXPECT_EQ(ui::pages::Hint(Cell(2, 2)), "Enter the number of Nominal Interfaces");
}

TEST_F(SizingGridTest, AParentShowsAndKeepsTheSumOfItsChildren) {
  StartWith(pages_test::kCosysmo);
  Run("subcomp \"Left\"");
  Run("wsszdist y 0 0 0 0 1 \"3\"");
  // Goes back to the parent first; otherwise the second component would be created under the
  // first.
  Run("goto \"Component1\"");
  Run("subcomp \"Right\"");
  Run("wsszdist y 0 0 0 0 1 \"4\"");
  Run("goto \"Component1\"");
  FillAll();
  ShowSizingPage();
  core::ComponentRecord* parent = core::curest->curcomponent;
  ASSERT_NE(parent->firstchild, nullptr);
  EXPECT_EQ(Cell(1, 1)->text().trimmed(), QStringLiteral("7"));
  // The sum, 3 + 4, must also stand in the parent's record; the const view makes this a plain
  // read.
  EXPECT_EQ(std::as_const(*parent).sizedrivercount[1][1][1], 7.0);
}

}  // namespace
