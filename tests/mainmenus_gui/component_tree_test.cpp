// The Component Tree View of a deep estimate: every name drawn whole, the
// view scrolling sideways, and every node picked by a click on its name.
#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "MenusFixture.h"
#include "core/Component.h"
#include "ui/main/ListWindows.h"

namespace {

using menus_test::MenusTest;

constexpr int kLevels = 12;

std::string LevelName(int level) { return "Level" + std::to_string(level) + "_Guidance_Navigation"; }

TEST_F(MenusTest, ATwelveLevelTreeShowsEveryNameWholeAndPicksEachNode) {
  Start();
  Given("RENAME \"" + LevelName(1) + "\"");
  for (int level = 2; level <= kLevels; ++level) Given("SUBCOMP \"" + LevelName(level) + "\"");
  Item("ComponentTreeView1")->trigger();
  Settle();
  QWidget* window = ui::ListWindowOf(ui::ListWindow::Tree);
  auto* tree = window->findChild<QTreeWidget*>("TreeView");
  ASSERT_NE(tree, nullptr);
  EXPECT_GT(tree->horizontalScrollBar()->maximum(), 0);
  std::vector<QTreeWidgetItem*> nodes;
  for (QTreeWidgetItemIterator it(tree); *it != nullptr; ++it) nodes.push_back(*it);
  ASSERT_EQ(nodes.size(), static_cast<size_t>(kLevels));
  // The current component, the deepest, shows its whole name when the view opens.
  const QRect current = tree->visualItemRect(tree->currentItem());
  EXPECT_EQ(tree->currentItem(), nodes.back());
  EXPECT_GE(current.left(), 0);
  EXPECT_LE(current.left() + tree->fontMetrics().horizontalAdvance(nodes.back()->text(0)), tree->viewport()->width());
  QApplication::setActiveWindow(window);
  Settle();
  // From the deepest up, so that every click changes the selection.
  for (int level = kLevels; level >= 1; --level) {
    SCOPED_TRACE(level);
    QTreeWidgetItem* node = nodes[static_cast<size_t>(level - 1)];
    EXPECT_EQ(node->text(0), QString::fromStdString(LevelName(level)));
    // Scrolled sideways as a user drags the bar, until the name starts at the left.
    tree->scrollToItem(node);
    QScrollBar* bar = tree->horizontalScrollBar();
    bar->setValue(bar->value() + tree->visualItemRect(node).left());
    Settle();
    const QRect cell = tree->visualItemRect(node);
    const int textWidth = tree->fontMetrics().horizontalAdvance(node->text(0));
    EXPECT_GT(cell.width(), textWidth) << "the name is cut";
    EXPECT_TRUE(tree->viewport()->rect().contains(QPoint(cell.left() + 4, cell.center().y())));
    if (level == kLevels) continue;  // the current component already
    LinesSent();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, QPoint(cell.left() + 4, cell.center().y()));
    Settle();
    EXPECT_EQ(LinesSent(), std::vector<std::string>{"GOTO \"" + LevelName(level) + "\""});
  }
  window->hide();
}

}  // namespace
