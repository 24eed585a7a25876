#pragma once
// The keys of a notebook made of a tab row over a stack of pages, as a Qt
// tab widget has them: Ctrl+Tab and Ctrl+PageDown show the next page,
// Ctrl+Shift+Tab and Ctrl+PageUp the one before, round from the last to the
// first, wherever the focus is in the window (a field that takes Tab or
// PageDown for itself gives these up); disabled and hidden tabs are passed
// over. Tab reaches the tab row, where Left and Right change the page. A page
// is changed as a click on its tab changes it; when nothing has the focus
// afterwards the tab row takes it, so the keyboard goes on.
class QTabBar;

namespace ui {

// Gives the tab row and its window the keys; the keys go with the tab row.
void InstallNotebookKeys(QTabBar& tabs);

}  // namespace ui
