#pragma once
// A history's description: up to 40 lines of up to 150 characters, kept in
// the record's area of 6,000 bytes as the history file holds it.
//
// A description whose every line fits 150 bytes -- any text of one-byte
// characters, and every description older files hold -- keeps one line in
// each 150-byte slot, blank-padded. A line of wider characters takes more
// than its slot, so such a description is kept instead as its lines one
// after another, each ended by a line feed (a byte no slot of the other form
// holds), the rest of the area blank; the area then holds as many whole lines
// and characters as its 6,000 bytes take.
#include <array>
#include <string>
#include <vector>

#include "calibration/History.h"

namespace calibration {

using DescriptionArea = std::array<char, kDescriptionSize>;

// The 40 lines of the area as they are kept (a slot's padding included).
std::vector<std::string> DescriptionLines(const DescriptionArea& area);
// The lines into the area: the first 40, each cut to 150 characters.
void StoreDescriptionLines(const std::vector<std::string>& lines, DescriptionArea& area);

}  // namespace calibration
