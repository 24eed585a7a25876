/*
 * Turns cells into the sheetData element of a worksheet, compressed as it grows. The caller passes
 * cells to SheetData::Cell row by row and left to right, then calls Finish once; rows are opened
 * and closed as the row number changes. The XML gathers in a buffer that goes to the DeflatedBytes
 * whenever it reaches kFlushBytes, so a large sheet is never held whole as text. StyleIndex and
 * the escaping functions serve other writers as well.
 */
#include "export/workbook/writer/SheetXml.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

#include "core/Utf8.h"
#include "export/workbook/WorkbookFile.h"

namespace exports {

namespace {

int FormatIndex(const SheetCell& cell) {
  // 0 is the General format, used for texts and for decimals out of range. Two decimals give 3
  // ungrouped, or kMostDecimals + 4 grouped.
  if (!cell.number || cell.decimals < 0 || cell.decimals > kMostDecimals) return 0;
  return 1 + (cell.grouped ? kMostDecimals + 1 : 0) + cell.decimals;
}

bool IsNumber(const SheetCell& cell) { return cell.number && std::isfinite(cell.value); }

}  // namespace

// The characters that are not written as they are.
constexpr std::array<bool, 256> kEscaped = [] {
  // Bytes from 128 up are not marked, so UTF-8 sequences pass through unchanged.
  std::array<bool, 256> escaped{};
  for (int c = 0; c < 32; ++c) escaped[static_cast<size_t>(c)] = true;
  for (unsigned char c : std::string_view("&<>\"")) escaped[c] = true;
  return escaped;
}();

void AppendEscaped(std::string& out, std::string_view text) {
  size_t at = 0;
  while (at < text.size()) {
    size_t plain = at;
    while (plain < text.size() && !kEscaped[static_cast<unsigned char>(text[plain])]) ++plain;
    out.append(text.substr(at, plain - at));
    if (plain == text.size()) return;
    switch (text[plain]) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      // Tabs and line ends are written as references because an XML reader would otherwise turn
      // them into blanks in attributes, and a bare carriage return into a line feed.
      case '\t': out += "&#9;"; break;
      case '\n': out += "&#10;"; break;
      case '\r': out += "&#13;"; break;
      // The other control characters cannot stand in XML 1.0, even as references, so each becomes
      // a blank.
      default: out += ' ';
    }
    at = plain + 1;
  }
}

std::string Escaped(std::string_view text) {
  std::string out;
  AppendEscaped(out, text);
  return out;
}

std::string ColumnLetters(int column) {
  std::string letters;
  // There is no digit for zero in this numbering, hence the n - 1: column 27 starts at n = 28,
  // gives B, goes on with n = 1, gives A, and ends as "AB".
  for (int n = column + 1; n > 0; n = (n - 1) / 26) letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
  return letters;
}

// Packs format, bold and border into one number: format 3 in bold without a border is (3 * 2 + 1)
// * 2 = 14. A table of CellFormatPlaces is indexed by it.
int StyleIndex(const SheetCell& cell) { return (FormatIndex(cell) * 2 + (cell.bold ? 1 : 0)) * 2 + (cell.border ? 1 : 0); }

bool ShowsNothing(const SheetCell& cell) { return !IsNumber(cell) && cell.text.empty() && StyleIndex(cell) == 0; }

SheetData::SheetData(const std::string& sheetName, std::string& problem, DeflatedBytes& body,
                     const CellFormatPlaces& places)
    : sheetName_(sheetName), problem_(problem), body_(body), places_(places) {}

bool SheetData::Fail(const std::string& what) {
  problem_ = "sheet \"" + sheetName_ + "\" " + what;
  return false;
}

void SheetData::StartRow(int row) {
  if (openRow_ >= 0) EndRow();
  rowNumber_.clear();
  AppendNumber(rowNumber_, row + 1);
  xml_ += "<row r=\"";
  xml_ += rowNumber_;
  xml_ += "\">";
  openRow_ = lastRow_ = row;
  lastInRow_ = -1;
}

void SheetData::EndRow() {
  xml_ += "</row>";
  if (xml_.size() >= kFlushBytes) Flush();
}

// A cell that follows the one before it in its row needs no reference.
bool SheetData::Cell(int row, int column, const SheetCell& cell) {
  if (row < 0 || row >= WorkbookLimits::kRows || column < 0 || column >= WorkbookLimits::kColumns) {
    return Fail("is larger than a sheet can be");
  }
  if (ShowsNothing(cell)) return true;
  const std::string& text = cell.text;
  // A character takes at least a byte.
  if (!IsNumber(cell) && text.size() > kMostCellCharacters && core::Utf8Length(text) > kMostCellCharacters) {
    return Fail("has a cell longer than a cell can be");
  }
  if (row != openRow_) StartRow(row);
  xml_ += "<c";
  // lastInRow_ is -1 at the start of a row, so a row that begins in column A needs no reference
  // either; a gap left by skipped cells brings one.
  if (column != lastInRow_ + 1) {
    xml_ += " r=\"";
    xml_ += ColumnName(column);
    xml_ += rowNumber_;
    xml_ += "\"";
  }
  lastInRow_ = column;
  lastColumn_ = std::max(lastColumn_, column);
  const int format = StyleIndex(cell);
  // Without places the style index is itself the cell format's number; with them it is looked up.
  // Format 0 is the default and is not written.
  if (const int style = places_.empty() ? format : places_[static_cast<size_t>(format)]; style != 0) {
    xml_ += " s=\"";
    AppendNumber(xml_, style);
    xml_ += "\"";
  }
  if (IsNumber(cell)) {
    xml_ += "><v>";
    AppendNumber(xml_, cell.value);
    xml_ += "</v></c>";
  } else {
    Text(text);
  }
  // A row of long texts goes on without waiting for its end.
  if (xml_.size() >= kFlushBytes) Flush();
  return true;
}

// The rest of a cell that shows a text (or only its format).
void SheetData::Text(const std::string& text) {
  if (text.empty()) {
    xml_ += "/>";
    return;
  }
  // Without xml:space a reader may drop blanks at either end of the text. Empty texts have
  // returned above, so front and back exist.
  const bool blanks =
      std::isspace(static_cast<unsigned char>(text.front())) || std::isspace(static_cast<unsigned char>(text.back()));
  xml_ += blanks ? " t=\"inlineStr\"><is><t xml:space=\"preserve\">" : " t=\"inlineStr\"><is><t>";
  AppendEscaped(xml_, text);
  xml_ += "</t></is></c>";
}

void SheetData::Finish() {
  if (openRow_ >= 0) EndRow();
  openRow_ = WorkbookLimits::kRows;
  xml_ += "</sheetData>";
  Flush();
  // Passed false because the worksheet's closing elements still follow these bytes in the same
  // part.
  body_.Finish(false);
}

const std::string& SheetData::ColumnName(int column) {
  while (static_cast<int>(letters_.size()) <= column) letters_.push_back(ColumnLetters(static_cast<int>(letters_.size())));
  return letters_[static_cast<size_t>(column)];
}

void SheetData::Flush() {
  body_.Add(xml_);
  xml_.clear();
}

}  // namespace exports
