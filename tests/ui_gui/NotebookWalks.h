#pragma once
// A notebook walked by keyboard alone, keys pressed where the window system
// sends them: Ctrl+Tab and Ctrl+PageDown walk every page from the first and
// round to it again, Ctrl+Shift+Tab and Ctrl+PageUp walk it backwards, and
// Tab reaches the tab row from every page, whose Right shows the next page.
// Each program's test says what a page shows and how its tab is clicked.
#include <QApplication>
#include <QTabBar>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ui_gui/WindowReturn.h"

namespace notebook_walks {

struct Walk {
  const char* keys;
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
  int step;
};

inline const Walk kWalks[] = {
    {"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier, 1},
    {"Ctrl+PageDown", Qt::Key_PageDown, Qt::ControlModifier, 1},
    {"Ctrl+Shift+Tab", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, -1},
    {"Ctrl+PageUp", Qt::Key_PageUp, Qt::ControlModifier, -1},
};

// `shownByClick(tab)` clicks the tab and tells what the user then sees;
// `shown()` tells it without a click.
using ShownByClick = std::function<std::string(int)>;
using Shown = std::function<std::string()>;

// Every walk shows, key by key, the pages that the clicks on the tabs show,
// and the window keeps the keyboard.
inline void EveryPageByEveryWalk(QTabBar& tabs, QWidget& window, const ShownByClick& shownByClick,
                                 const Shown& shown) {
  const int count = tabs.count();
  ASSERT_GT(count, 2);
  std::vector<std::string> byClick;
  for (int tab = 0; tab < count; ++tab) byClick.push_back(shownByClick(tab));
  for (const Walk& walk : kWalks) {
    SCOPED_TRACE(walk.keys);
    shownByClick(0);
    for (int pressed = 1; pressed <= count; ++pressed) {
      ASSERT_TRUE(window_return_test::PressKey(walk.key, walk.modifiers)) << "no window has the keyboard";
      EXPECT_EQ(window_return_test::KeyboardWindow(), &window);
      EXPECT_EQ(shown(), byClick[static_cast<size_t>(((walk.step * pressed) % count + count) % count)])
          << pressed << " pressed";
    }
  }
}

// Tab goes round the window's controls and reaches the tab row from every
// page (a grid's Tab goes through its cells and on at its last); Right there
// shows the next page.
inline void TabReachesTheTabRowFromEveryPage(QTabBar& tabs, const ShownByClick& shownByClick) {
  for (int tab = 0; tab < tabs.count(); ++tab) {
    const std::string page = shownByClick(tab);
    int pressed = 0;
    for (; pressed < 400 && QApplication::focusWidget() != &tabs; ++pressed) {
      ASSERT_TRUE(window_return_test::PressKey(Qt::Key_Tab));
    }
    EXPECT_EQ(QApplication::focusWidget(), &tabs) << page << ": " << pressed << " Tabs";
  }
  shownByClick(0);
  tabs.setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(window_return_test::PressKey(Qt::Key_Right));
  EXPECT_EQ(tabs.currentIndex(), 1);
}

}  // namespace notebook_walks
