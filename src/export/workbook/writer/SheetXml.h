#pragma once
// A worksheet's cells as this program writes them: the <sheetData> of a
// worksheet part, deflated as it is made from the model or from a report's
// grid.
#include <charconv>
#include <cstdint>
#include <memory>
#include <memory_resource>
#include <string>
#include <string_view>
#include <vector>

#include "export/workbook/Workbook.h"
#include "export/workbook/zip/ZipWriter.h"

namespace exports {

// Text for XML, for an element's text or an attribute's value: markup
// characters escaped; tab, line feed and carriage return as their references
// (an XML reader takes those of an attribute's value for blanks, and a
// carriage return anywhere for a line feed); other control characters, which
// XML cannot carry, as blanks.
void AppendEscaped(std::string& out, std::string_view text);
std::string Escaped(std::string_view text);
// A number as its shortest text that reads back as the same number.
template <typename Number>
void AppendNumber(std::string& out, Number value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}
// "A" for column 0, "AA" for 26.
std::string ColumnLetters(int column);

// The cell's format in the styles part this program writes: its number
// format, bold or not, bordered or not.
int StyleIndex(const SheetCell& cell);
// The number of those formats.
inline constexpr int kCellFormats = 4 * (1 + 2 * (kMostDecimals + 1));
// Where a workbook of another program's making holds each of those formats
// (its cell formats by number, as its styles part lists them); empty where
// the styles part is this program's own.
using CellFormatPlaces = std::vector<int>;
// A cell that shows nothing (no number, no text, no format) is not written.
bool ShowsNothing(const SheetCell& cell);

class SheetData {
 public:
  // The cells go into `body` as they come; `problem` gets what stops them.
  // Their formats are those of the styles part this program writes, or
  // where `places` (when it is not empty) says the workbook holds them.
  SheetData(const std::string& sheetName, std::string& problem, DeflatedBytes& body,
            const CellFormatPlaces& places = {});

  // Adds a cell that follows the ones before it (rows from the top, the
  // cells of a row from the left); one that shows nothing is left out. False
  // (and the problem said) when it cannot be written.
  bool Cell(int row, int column, const SheetCell& cell);
  // Ends the cells: the body is then complete.
  void Finish();
  int LastRow() const { return lastRow_; }
  int LastColumn() const { return lastColumn_; }

  // The cells' text is deflated once it holds this much: no more waits than
  // that and one cell.
  static constexpr size_t kFlushBytes = 1 << 18;
  // The bytes of the cells' text not yet deflated.
  size_t Pending() const { return xml_.size(); }
  // The most bytes of text a cell of `textBytes` bytes of text adds.
  static size_t MostCellBytes(size_t textBytes) { return 6 * textBytes + 128; }

 private:
  bool Fail(const std::string& what);
  void StartRow(int row);
  void EndRow();
  void Text(const std::string& text);
  const std::string& ColumnName(int column);
  void Flush();

  const std::string& sheetName_;
  std::string& problem_;
  DeflatedBytes& body_;
  const CellFormatPlaces& places_;
  std::string xml_ = "<sheetData>";
  std::vector<std::string> letters_;
  std::string rowNumber_;
  int openRow_ = -1, lastInRow_ = -1;
  int lastRow_ = -1, lastColumn_ = -1;
};

}  // namespace exports
