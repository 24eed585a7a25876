#pragma once
// F1 as the user presses it in a menu: the menus opened with the mouse from
// the menu bar down to the item, the item highlighted, then F1.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

#include "help_gui/HelpShown.h"

namespace help_test {

// The menus from the menu bar down to the menu (the item's own menu when it
// opens one, else the menu holding it).
inline std::vector<QMenu*> MenuPath(QAction* item) {
  std::vector<QMenu*> path;
  QObject* from = item->menu() != nullptr ? static_cast<QObject*>(item->menu()) : item->parent();
  for (QObject* o = from; qobject_cast<QMenu*>(o) != nullptr; o = o->parent())
    path.insert(path.begin(), qobject_cast<QMenu*>(o));
  return path;
}

// Opens the menus down to the item with the mouse, highlights the item and
// presses F1 (for a menu's own entry, F1 in the open menu with nothing
// highlighted). Every menu is closed afterwards.
inline void PressF1OnMenuItem(QMenuBar* bar, QAction* item) {
  const bool own = item->menu() != nullptr;
  std::vector<QMenu*> path = MenuPath(item);
  ASSERT_FALSE(path.empty());
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(path.front()->menuAction()).center());
  for (std::size_t k = 1; k < path.size(); ++k) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return path[k - 1]->isVisible(); }));
    const QPoint at = path[k - 1]->actionGeometry(path[k]->menuAction()).center();
    QTest::mouseMove(path[k - 1], at);
    QTest::mouseClick(path[k - 1], Qt::LeftButton, {}, at);
  }
  QMenu* menu = path.back();
  ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }));
  if (!own) {
    QTest::mouseMove(menu, menu->actionGeometry(item).center());
    menu->setActiveAction(item);
  }
  QTest::keyClick(menu, Qt::Key_F1);
  QCoreApplication::processEvents();
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

}  // namespace help_test
