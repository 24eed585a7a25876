#pragma once
// A worksheet's cells as this program writes them: the <sheetData> of a
// worksheet part, deflated as it is made. The writer makes it from the model
// or from a report's grid; the reader makes it from another program's sheet,
// cell by cell as it reads it, so that such a sheet is carried over without
// ever being held in the model.
#include <charconv>
#include <cstdint>
#include <memory>
#include <memory_resource>
#include <string>
#include <string_view>
#include <vector>

#include "export/Workbook.h"
#include "export/ZipWriter.h"

namespace exports {

// Text for XML: markup characters escaped, characters that XML cannot carry
// (controls other than tab and line feed) as blanks, a carriage return as its
// reference so that it reads back.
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
// A cell that shows nothing (no number, no text, no format) is not written.
bool ShowsNothing(const SheetCell& cell);

// Another program's sheet made in this program's form while it was read: the
// deflated <sheetData> (a stream that another may follow) and the last row
// and column that hold a cell (-1 for none).
// Its bytes are held in the memory of the read that made it, which it keeps
// for as long as it holds them.
struct ConvertedCells {
  explicit ConvertedCells(std::shared_ptr<std::pmr::memory_resource> memory)
      : memory(std::move(memory)), body(this->memory.get()) {}
  std::shared_ptr<std::pmr::memory_resource> memory;
  DeflatedBytes body;
  int lastRow = -1, lastColumn = -1;
};

class SheetData {
 public:
  // The cells go into `body` as they come; `problem` gets what stops them.
  SheetData(const std::string& sheetName, std::string& problem, DeflatedBytes& body);

  // Whether a cell there comes after every cell given so far: rows from the
  // top, the cells of a row from the left, as a sheet stores them.
  bool Follows(int row, int column) const {
    return row > openRow_ || (row == openRow_ && column > lastInRow_);
  }
  // Adds a cell that follows the ones before it; one that shows nothing is
  // left out. False (and the problem said) when it cannot be written.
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
  std::string xml_ = "<sheetData>";
  std::vector<std::string> letters_;
  std::string rowNumber_;
  int openRow_ = -1, lastInRow_ = -1;
  int lastRow_ = -1, lastColumn_ = -1;
};

}  // namespace exports
