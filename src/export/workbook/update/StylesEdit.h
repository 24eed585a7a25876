#pragma once
// The edit of a workbook's styles part that gives this program's cell
// formats their places in it: each is taken where the part has it already
// (by the whole content of what it names, alike in every alternative), and
// appended otherwise, with the font, fill, border and number formats it
// needs. The part's own entries and ids stay its own: none of a content
// other than the program's is named by its cells.
#include <string>
#include <string_view>

#include "export/workbook/reader/StylesPart.h"
#include "export/workbook/writer/SheetXml.h"

namespace exports {

// The part's new text, and in `places` the number of each of this
// program's cell formats in it; empty when the part holds every one of them
// already (and stays as it is stored).
std::string WithOwnFormats(std::string_view document, const StylesPartPlaces& part, const Styles& read,
                           CellFormatPlaces& places);

}  // namespace exports
