#pragma once
// The edit of a workbook's styles part that gives this program's cell
// formats their places in it: each is taken where the part has it already
// (by its whole content: what it names, alike in every alternative, and
// its flags as the program writes them), and appended otherwise, with the
// font, fill, border and number formats it needs, so that every reading of
// the part's alternatives gives them at the same numbers
// (StylesReadings.h). The part's own entries and ids stay its own: none of
// a content other than the program's is named by its cells.
#include <string>
#include <string_view>

#include "export/workbook/reader/StylesPart.h"
#include "export/workbook/writer/SheetXml.h"

namespace exports {

// The part's new text, and in `places` the number of each of this
// program's cell formats in it; empty when the part holds every one of them
// already (and stays as it is stored). std::runtime_error (CannotExportInto)
// where the part cannot be given them within the edit's bound.
std::string WithOwnFormats(std::string_view document, const StylesPartPlaces& part, const Styles& read,
                           CellFormatPlaces& places);

}  // namespace exports
