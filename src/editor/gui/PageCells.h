#pragma once
// Applies a page's cell setups to the frame's shared cells.
#include <functional>
#include <vector>

#include "editor/EquationsPage.h"

namespace ui {
class TMyEdit;
}

namespace editor::gui {

using CellAt = std::function<ui::TMyEdit*(int row, int column)>;

// Height of every cell of the frame.
inline constexpr int kCellHeight = 24;

// Places and configures each cell as its setup says: command, picture,
// length, hint, place, help context, arrow neighbours, enabled and shown.
void ApplyCellSetups(const std::vector<CellSetup>& cells, const CellAt& cell);

}  // namespace editor::gui
