#pragma once
// Reading the styles part of a workbook: the cell formats that the model can
// hold.
#include "export/workbook/reader/SheetCells.h"
#include "export/workbook/xml/XmlParts.h"

namespace exports {

// What a format or a font may hold: more than any workbook's (the
// spreadsheet takes a number format of at most 255 characters, a font has a
// dozen settings of a few characters). A longer one is a format the model
// cannot hold.
struct StyleBounds {
  static constexpr size_t kFormatCodeBytes = 255 * 4;
  static constexpr size_t kFormatCodeCharacters = 255;
  static constexpr size_t kFontSettings = 64;
  static constexpr size_t kSettingBytes = 255;
};

// Reads the part (when there is one) into `styles`, its tables held in the
// read's memory. False when it is there but cannot be read.
bool ReadStylesPart(const ZipReader& zip, Styles& styles);
// Reads a styles part held whole into `styles`, within the zip's read;
// `also` is given every event of the parse too (after the tables took it).
// False when it is not well-formed or passes a bound.
bool ParseStylesPart(const ZipReader& zip, std::string_view part, Styles& styles, const XmlEvents& also);

}  // namespace exports
