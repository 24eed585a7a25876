#pragma once
// The notebook's filter, worksheet, reuse, default, SCED/MODP, milestone
// and tab pages put into the main window: each page's view made once on its
// page, its layout and fill routines handed to the frame.
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "editor/gui/PageCells.h"

class QLabel;
class QWidget;

namespace ui {
class TMyUpDown;
}

namespace editor::gui {

class TMainPelmarForm;

void BuildCustomizePages(TMainPelmarForm& form);

// A label of a page at (left, top) in the page's coordinates.
QLabel* PageLabel(QWidget* page, const char* name, const QString& text, int left, int top);
// A page's up-down control: two arrows that step a count within the range;
// a label beside it shows the count.
ui::TMyUpDown* PageUpDown(QWidget* page, const char* name, int minimum, int maximum, int left, int top);

// Enables each of the page's cells as its setup says and gives it its text.
void FillPageCells(const std::vector<CellSetup>& cells, const CellAt& cell,
                   const std::function<std::string(int row, int column)>& text);

}  // namespace editor::gui
