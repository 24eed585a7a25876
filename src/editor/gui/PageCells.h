#pragma once
// Applies a page's cell setups to the frame's shared cells.
#include <QRect>
#include <functional>
#include <string>
#include <vector>

#include "editor/EquationsPage.h"

class QLabel;
class QString;
class QWidget;

namespace ui {
class TMyEdit;
}

namespace editor::gui {

using CellAt = std::function<ui::TMyEdit*(int row, int column)>;

// Height of every cell of the frame.
inline constexpr int kCellHeight = 24;

// A text field of a page's own (not a cell of the grid), in the cells' font.
ui::TMyEdit* NewEditField(QWidget* parent, const char* name, const char* command, const char* picture, int maxLength,
                          const char* hint, QRect geometry);

// A label of a page's own, named, at its place and as wide as its text.
QLabel* NewPageLabel(QWidget* page, const std::string& name, const QString& text, int left, int top);

// Places and configures each cell as its setup says: command, picture,
// length, hint, place, help context, arrow neighbours, enabled and shown.
void ApplyCellSetups(const std::vector<CellSetup>& cells, const CellAt& cell);

// Writes each cell's text and sets it enabled as its setup says.
using CellTextOf = std::function<std::string(int row, int column)>;
void FillCells(const std::vector<CellSetup>& cells, const CellAt& cell, const CellTextOf& text);

}  // namespace editor::gui
