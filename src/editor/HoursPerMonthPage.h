#pragma once
// The "Hours per PM" page as data: its one cell, the model's working hours in
// a person-month, sent as command 5.
#include <string>

#include "editor/EquationsPage.h"

namespace editor {

inline constexpr int kHoursPerMonthHelpContext = 200200;

CellSetup HoursPerMonthCell();
// The hours right-aligned in three characters.
std::string HoursPerMonthText();

}  // namespace editor
