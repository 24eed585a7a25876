/*
 * Adds window-wide shortcuts to a tab row, each bound to a direction. An activated shortcut looks
 * for the next tab that can be selected and makes it current, then sees to it that the window
 * still has a focused control.
 */
#include "ui/controls/NotebookKeys.h"

#include <QApplication>
#include <QKeySequence>
#include <QPointer>
#include <QShortcut>
#include <QTabBar>

namespace ui {

namespace {

bool Selectable(const QTabBar& tabs, int tab) { return tabs.isTabEnabled(tab) && tabs.isTabVisible(tab); }

// The tab `step` (1 or -1) from the current one that can be selected, round
// the row; -1 when there is none but the current one.
int NextTab(const QTabBar& tabs, int step) {
  const int count = tabs.count();
  int tab = tabs.currentIndex();
  for (int pass = 1; pass < count; ++pass) {
    // Adding count keeps the remainder from going negative: from tab 0 of 4, a step of -1 gives 3.
    tab = (tab + step + count) % count;
    if (Selectable(tabs, tab)) return tab;
  }
  return -1;
}

void Step(QTabBar& tabs, int step) {
  // A hidden or disabled tab row ignores the keys.
  if (!tabs.isVisible() || !tabs.isEnabled()) return;
  const int tab = NextTab(tabs, step);
  if (tab < 0) return;
  tabs.setCurrentIndex(tab);
  QWidget* focus = QApplication::focusWidget();
  if (focus == nullptr || focus->window() != tabs.window()) tabs.setFocus(Qt::ShortcutFocusReason);
}

void AddKey(QTabBar& tabs, const QKeySequence& key, int step) {
  auto* shortcut = new QShortcut(key, &tabs);
  shortcut->setContext(Qt::WindowShortcut);
  shortcut->setAutoRepeat(true);
  QObject::connect(shortcut, &QShortcut::activated, &tabs, [bar = QPointer<QTabBar>(&tabs), step] {
    if (bar != nullptr) Step(*bar, step);
  });
}

}  // namespace

void InstallNotebookKeys(QTabBar& tabs) {
  // The tab row is reached by Tab only, so a click on a tab leaves the focus where it was.
  tabs.setFocusPolicy(Qt::TabFocus);
  AddKey(tabs, QKeySequence(Qt::CTRL | Qt::Key_Tab), 1);
  AddKey(tabs, QKeySequence(Qt::CTRL | Qt::Key_PageDown), 1);
  // A keyboard gives Shift+Tab as Backtab.
  AddKey(tabs, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), -1);
  AddKey(tabs, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), -1);
  AddKey(tabs, QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1);
}

}  // namespace ui
