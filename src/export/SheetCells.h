#pragma once
// Reading the cells of one worksheet part: into the model, or made in this
// program's form as they come (another program's sheet carried over), within
// the budgets of the read it belongs to. Several sheets of a workbook may be
// read at once, each by its own SheetCells with its own zip reader.
#include <atomic>
#include <cstdint>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "export/ReadCost.h"
#include "export/SharedTexts.h"
#include "export/Workbook.h"
#include "export/XmlParts.h"

namespace exports {

// The cell formats the model can hold: bold or not, bordered or not, and the
// number formats it writes.
struct CellStyle {
  bool known = true;
  bool bold = false;
  bool border = false;
  int8_t decimals = -1;  // the number format's, as SheetCell has it
  bool grouped = false;
};

struct Styles {
  std::vector<CellStyle> xfs;
  CellStyle Of(size_t index) const { return index < xfs.size() ? xfs[index] : CellStyle{false, false, false}; }
};

// Thrown when a part is found damaged: the read stops at once.
struct DamagedPart : std::runtime_error {
  DamagedPart() : std::runtime_error("damaged") {}
};

// A text gathered from the pieces the parser gives: no more of it is kept
// than a cell holds, and one character more, which tells that it was cut.
// Its characters are counted only once its bytes could be more than a cell
// holds (a character takes at least a byte).
struct GatheredText {
  std::string text;
  size_t characters = 0;  // counted once the bytes pass what a cell holds; until then 0

  void Add(std::string_view piece);
  // Takes the text off to what a cell holds; true when it was longer.
  bool Cut();
  void Clear() {
    text.clear();
    characters = 0;
  }
};

// The value of the attribute, empty when it is not there.
std::string Attribute(const XmlAttributes& a, std::string_view name);
bool IsSet(std::string_view flag);
// The number that the text is, digits only and at most `most` of them; -1
// for anything else.
long Digits(std::string_view text, size_t most);

class SheetCells {
 public:
  // `wholeSheets` bounds what the sheets out of order of the read, read
  // whole, hold together.
  SheetCells(const ZipReader& zip, const SharedTexts& strings, const Styles& styles, HeldBytes& held,
             HeldBytes& wholeSheets)
      : zip_(zip), strings_(strings), styles_(styles), held_(held), wholeSheets_(wholeSheets) {}

  // Reads the part's cells and column widths into the sheet. With `convert`
  // the cells are made in this program's form as they are read and held
  // deflated (sheet.converted), never in the model; a sheet whose cells are
  // out of order (as no program stores them) is then read whole instead.
  // False when the part is missing or not well-formed; a part found damaged
  // or a budget passed end the read (DamagedPart, PastBudget).
  bool Read(const std::string& part, Sheet& sheet, bool convert);
  // What the sheet holds that the model cannot, in the order it was met.
  const std::vector<std::string>& Lost() const { return lost_; }

  struct Cell;
  struct Converting;

 private:
  void Lose(const std::string& what) {
    // Most cells that lose something lose what the cell before them lost.
    if ((lost_.empty() || lost_.back() != what) && lostSet_.insert(what).second) lost_.push_back(what);
  }
  [[noreturn]] void Damaged() const;
  bool Parse(const std::string& part, Sheet& sheet);
  bool Convert(const std::string& part, Sheet& sheet);
  void StartElement(std::string_view element, const XmlAttributes& a, Cell& cell, Sheet& sheet, long& widthsSet);
  void ReadColumn(const XmlAttributes& a, Sheet& sheet, long& widthsSet);
  void StartRow(const XmlAttributes& a, Cell& cell);
  void StartCell(const XmlAttributes& a, Cell& cell);
  void EndCell(Cell& cell, Sheet& sheet);
  void Put(int row, int column, const SheetCell& value);
  void MakeRoom(Converting& converting, size_t coming);
  SheetCell CellValue(Cell& cell);
  CellText SharedText(const std::string& index);

  const ZipReader& zip_;
  const SharedTexts& strings_;
  const Styles& styles_;
  HeldBytes& held_;
  HeldBytes& wholeSheets_;
  std::vector<std::string> lost_;
  std::set<std::string> lostSet_;
  Converting* converting_ = nullptr;
  // A sheet out of order, read whole in the model for a rewrite, is charged
  // to the sheets read whole too.
  bool readWhole_ = false;
};

}  // namespace exports
