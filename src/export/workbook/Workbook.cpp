/*
 * Builds the workbook model from report grids and keeps the naming rules that tie a workbook and
 * its sheets to an estimate. SheetFromGrid goes row by row through GridSheetRow and GridSheetCell,
 * where each text is converted to UTF-8 and, if ReadsAsNumber accepts it, stored as a number with
 * the format its text shows. Put and PutFirst use Find, so a sheet written again replaces its
 * namesake instead of doubling it. The title functions all start from one prefix, so titles
 * written here can be recognised later.
 */
#include "export/workbook/Workbook.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string_view>

#include "commands/ReportCodes.h"
#include "core/DisplayNames.h"
#include "core/TextHelpers.h"
#include "core/Utf8.h"
#include "export/TextEncoding.h"

namespace exports {

namespace {

constexpr size_t kMaxSheetName = 31;
constexpr double kMaxColumnWidth = 255;

std::string TitlePrefix() { return core::ProductName() + " Report For: "; }

// The parameter is unsigned so that bytes above 127, such as accented letters, are not taken for
// control characters.
bool ForbiddenInSheetName(unsigned char c) {
  return c < 32 || c == 127 || std::string_view("\"*/:<>?\\|[]").find(static_cast<char>(c)) != std::string_view::npos;
}

// Digits with "," between groups of three (the first group 1..3 digits), or
// plain digits; advances past them.
bool ReadIntegerPart(std::string_view s, size_t& i) {
  const size_t start = i;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
  if (i == start || i >= s.size() || s[i] != ',') return i > start;
  // Before a comma at most three digits may stand: "1,234" passes, "1234,567" does not.
  if (i - start > 3) return false;
  while (i < s.size() && s[i] == ',') {
    for (int k = 1; k <= 3; ++k) {
      if (i + k >= s.size() || !std::isdigit(static_cast<unsigned char>(s[i + k]))) return false;
    }
    // Steps over the comma and its three digits; the loop goes on only if another comma follows.
    i += 4;
  }
  // A fourth digit in the last group, as in "1,2345", makes the grouping invalid.
  return i >= s.size() || !std::isdigit(static_cast<unsigned char>(s[i]));
}

bool ReadDigits(std::string_view s, size_t& i) {
  const size_t start = i;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
  return i > start;
}

// Without the blanks and controls around it, as TrimLeading and TrimTrailing
// take them.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= 32) text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= 32) text.remove_suffix(1);
  return text;
}

// The format a number's text shows: its decimals and its "," groups; the
// General format for a text with an exponent or more decimals than a format
// shows.
void TakeNumberFormat(SheetCell& cell) {
  // The text must already be trimmed, as every character after the point counts as a decimal:
  // "1,234.50" gives 2 decimals and grouping. An early return leaves decimals at -1, the General
  // format.
  const std::string& s = cell.text;
  if (s.find_first_of("eE") != std::string::npos) return;
  const size_t point = s.find('.');
  const size_t decimals = point == std::string::npos ? 0 : s.size() - point - 1;
  if (decimals > static_cast<size_t>(kMostDecimals)) return;
  cell.decimals = static_cast<int8_t>(decimals);
  cell.grouped = s.find(',') != std::string::npos;
}

SheetCell CellOf(const std::string& text) {
  SheetCell cell;
  cell.text = core::TextToUtf8(text);
  double value = 0;
  if (ReadsAsNumber(cell.text, value)) {
    cell.number = true;
    cell.value = value;
    // Only a number loses the blanks around it; other text keeps them. The trimmed view points
    // into the cell's own text, so it is copied to a new string before the assignment.
    cell.text = std::string(Trimmed(cell.text.str()));
    TakeNumberFormat(cell);
  }
  return cell;
}

}  // namespace

// The whole comment must equal the marker, so an edited one no longer counts.
bool Sheet::HasMarker() const { return comment == LiveMarkerText(); }

const SheetCell* Sheet::CellAt(int row, int column) const {
  auto cells = rows.find(row);
  if (cells == rows.end()) return nullptr;
  auto cell = cells->second.find(column);
  return cell == cells->second.end() ? nullptr : &cell->second;
}

PictureBytes SharePictureBytes(std::vector<unsigned char> bytes) {
  return std::make_shared<const std::vector<unsigned char>>(std::move(bytes));
}

// The result points into the sheets vector, so adding or removing a sheet can invalidate it. The
// lengths must agree as well, whatever SameName accepts.
Sheet* Workbook::Find(const std::string& name) {
  for (Sheet& sheet : sheets) {
    if (core::SameName(sheet.name, name) && sheet.name.size() == name.size()) return &sheet;
  }
  return nullptr;
}

void Workbook::Put(Sheet sheet) {
  if (Sheet* existing = Find(sheet.name)) {
    *existing = std::move(sheet);
  } else {
    sheets.push_back(std::move(sheet));
  }
}

void Workbook::PutFirst(Sheet sheet) {
  // The old sheet is erased before the insertion, so the name never stands twice, and the others
  // keep their order.
  if (Sheet* existing = Find(sheet.name)) sheets.erase(sheets.begin() + (existing - sheets.data()));
  sheets.insert(sheets.begin(), std::move(sheet));
}

std::string WorkbookTitle(const std::string& estimateName) {
  return core::TextToUtf8(TitlePrefix() + core::TrimTrailing(estimateName));
}

bool TitleMatches(const std::string& title, const std::string& estimateName) {
  const std::string prefix = TitlePrefix();
  if (title.size() <= prefix.size() || title.compare(0, prefix.size(), prefix) != 0) return false;
  return core::SameName(title.substr(prefix.size(), 255), core::TextToUtf8(estimateName));
}

// A title that is the bare prefix also counts as another estimate's, because TitleMatches requires
// something after it.
bool TitleOfAnotherEstimate(const std::string& title, const std::string& estimateName) {
  const std::string prefix = TitlePrefix();
  return title.compare(0, prefix.size(), prefix) == 0 && !TitleMatches(title, estimateName);
}

std::string TitleEstimateName(const std::string& title) {
  const std::string prefix = TitlePrefix();
  return title.compare(0, prefix.size(), prefix) == 0 ? title.substr(prefix.size()) : std::string();
}

std::string LiveMarkerText() {
  return "This spreadsheet will be updated by " + core::ProductName() +
         ".  Delete this comment to turn off the live updating.";
}

std::string SanitizeSheetName(const std::string& text) {
  std::string name = text;
  for (char& c : name) {
    if (ForbiddenInSheetName(static_cast<unsigned char>(c))) c = ' ';
  }
  // The cut comes before the apostrophe checks because it can leave an apostrophe at the end. One
  // byte is still one character here; converting to UTF-8 last keeps the cut from splitting a
  // character.
  name = core::TrimTrailing(name.substr(0, kMaxSheetName));
  // A sheet name may neither begin nor end with an apostrophe.
  if (!name.empty() && name.front() == '\'') name.front() = ' ';
  if (!name.empty() && name.back() == '\'') name = core::TrimTrailing(name.substr(0, name.size() - 1));
  name = core::TrimTrailing(name);
  // A name of blanks only falls back too: a lone apostrophe becomes a blank and ends as "Sheet".
  return name.find_first_not_of(' ') == std::string::npos ? "Sheet" : Cp1252ToUtf8(name);
}

bool WritableSheetName(const std::string& name) {
  return !name.empty() && core::Utf8Length(name) <= kMaxSheetName && name.find_first_of("[]:*?/\\") == std::string::npos &&
         name.front() != '\'' && name.back() != '\'';
}

std::string SheetNameKey(const std::string& name) {
  std::string key = name;
  for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return key;
}

// The 26 characters kept and the 5 of " Info" make exactly the 31 allowed. An empty estimate name
// gives "Sheet Info".
std::string HeadingSheetName(const std::string& estimateName) {
  return SanitizeSheetName(core::TrimTrailing(estimateName).substr(0, kMaxSheetName - 5)) + " Info";
}

bool ReportCodeOfSheetName(const std::string& name, int& code) {
  const std::string key = SheetNameKey(name);
  // The order matters where two codes share a short name, as the first match wins. Without a
  // match, code is left unchanged.
  for (int candidate : {1, 8, 37, 38, 40, 135, 100, 110, 143, 151, 152, 155, 92, 93, 41, 61, 32, 64, 30, 132, 131,
                        149, 136, 150, 82, 85}) {
    if (SheetNameKey(commands::ReportShortName(candidate)) == key) {
      code = candidate;
      return true;
    }
  }
  return false;
}

int SheetNameToReportCode(const std::string& name) {
  int code = 135;
  return ReportCodeOfSheetName(name, code) ? code : 135;
}

// Sets value only on success. Either side of the point may be missing, so "5." and ".5" are
// numbers, but "." is not. For "-1,234.5e2" the value is -123450.
bool ReadsAsNumber(const std::string& text, double& value) {
  const std::string_view s = Trimmed(text);
  size_t i = 0;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
  const bool integer = ReadIntegerPart(s, i);
  bool fraction = false;
  if (i < s.size() && s[i] == '.') {
    ++i;
    fraction = ReadDigits(s, i);
  }
  if (!integer && !fraction) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
    if (!ReadDigits(s, i)) return false;
  }
  // Anything left over, such as a unit after the digits, makes the whole text plain text.
  if (i != s.size()) return false;
  std::string plain;
  plain.reserve(s.size());
  // The commas go because strtod would stop at the first one and read "1,234" as 1.
  for (char c : s) {
    if (c != ',') plain += c;
  }
  value = std::strtod(plain.c_str(), nullptr);
  return true;
}

SheetCell GridSheetCell(const ReportGrid& grid, int row, int column) {
  // The grid counts from 1 and takes the column first: row 0, column 2 of the sheet is Cell(3, 1).
  SheetCell cell = CellOf(grid.Cell(column + 1, row + 1));
  cell.bold = row == 0;
  cell.border = true;
  return cell;
}

SheetRow GridSheetRow(const ReportGrid& grid, int row, int columns) {
  SheetRow cells;
  // Columns come in ascending order, so the end is always the right hint. Empty cells are stored
  // too, since they carry the border.
  for (int c = 0; c < columns; ++c) cells.emplace_hint(cells.end(), c, GridSheetCell(grid, row, c));
  return cells;
}

double FittingWidth(const SheetCell& cell) {
  // Two characters of room are added, so a text of 5 gets width 7; the result stops at 255.
  return std::min(kMaxColumnWidth, static_cast<double>(Utf8Length(cell.text.str())) + 2);
}

Sheet SheetFromGrid(const std::string& name, const ReportGrid& grid, GridExtent extent) {
  Sheet sheet;
  sheet.name = name;
  // A negative extent becomes 0; otherwise the cast to size_t below would ask for an enormous
  // vector.
  const int rows = std::max<int>(extent.rows, 0);
  const int columns = std::max<int>(extent.columns, 0);
  sheet.columnWidths.assign(static_cast<size_t>(columns), 0);
  for (int r = 0; r < rows; ++r) {
    sheet.rows[r] = GridSheetRow(grid, r, columns);
    for (const auto& [c, cell] : sheet.rows[r]) {
      double& width = sheet.columnWidths[static_cast<size_t>(c)];
      // Each column ends as wide as its widest cell. With no rows the widths stay 0, the default.
      width = std::max(width, FittingWidth(cell));
    }
  }
  return sheet;
}

}  // namespace exports
