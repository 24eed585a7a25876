#pragma once
// Reading the cells of one worksheet part into the model, within the budgets
// of the read it belongs to.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "export/workbook/reader/ReadCost.h"
#include "export/workbook/reader/SharedTexts.h"
#include "export/workbook/Workbook.h"
#include "export/workbook/xml/XmlParts.h"
#include "export/workbook/zip/ZipDirectory.h"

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
  explicit Styles(ReadMemory& memory) : xfs(memory) {}
  ReadList<CellStyle> xfs;
  CellStyle Of(size_t index) const { return index < xfs.size() ? xfs[index] : CellStyle{false, false, false}; }
};

// Thrown when a part is found damaged: the read stops at once.
struct DamagedPart : std::runtime_error {
  DamagedPart() : std::runtime_error("damaged") {}
};

// What a read finds that a rewrite would not keep, each item once, in the
// order it was met: the first dozen are kept to be shown (each cut to what
// a screen shows of it), the others counted. (A sheet loses no more than a
// dozen kinds of content.)
class LostItems {
 public:
  static constexpr size_t kShown = 12;
  static constexpr size_t kShownCharacters = kShownNameCharacters;

  explicit LostItems(ReadMemory& memory) : seen_(memory), shown_(memory) {}
  void Add(std::string_view item);
  const ReadList<ReadText>& Shown() const { return shown_; }
  size_t Count() const { return seen_.size(); }

 private:
  ReadSet<ReadText> seen_;
  ReadList<ReadText> shown_;
};

// A text gathered from the pieces the parser gives: no more of it is kept
// than a cell holds, and one character more, which tells that it was cut.
// Its characters are counted only once its bytes could be more than a cell
// holds (a character takes at least a byte).
struct GatheredText {
  explicit GatheredText(ReadMemory& memory) : text(memory) {}
  ReadText text;
  size_t characters = 0;  // counted once the bytes pass what a cell holds; until then 0

  void Add(std::string_view piece);
  // Takes the text off to what a cell holds; true when it was longer.
  bool Cut();
  void Clear() {
    text.clear();
    characters = 0;
  }
};

// The text of a rich string (a shared text, an inline string, a comment) as
// a cell shows it: the characters of its "t" elements that lie outside its
// phonetic readings ("rPh"), whitespace as stored, and nothing between
// them (the blanks and line ends that lay the XML out). It is given the
// events of the element that holds the string.
class RichText {
 public:
  explicit RichText(ReadMemory& memory) : text(memory) {}
  void Start(std::string_view element) {
    if (element == "rPh") ++phonetic_;
    inText_ = element == "t" && phonetic_ == 0;
  }
  void End(std::string_view element) {
    if (element == "rPh" && phonetic_ > 0) --phonetic_;
    inText_ = false;
  }
  void Text(std::string_view piece) {
    if (inText_) text.Add(piece);
  }
  void Clear() {
    text.Clear();
    phonetic_ = 0;
    inText_ = false;
  }
  GatheredText text;

 private:
  int phonetic_ = 0;
  bool inText_ = false;
};

// A comments part as the live marker needs it: how many comments it holds,
// and whether one of them, on A1, is the live marker (its text read as a
// cell's is).
struct CommentsOfPart {
  long count = 0;
  bool marker = false;
};
// False when the part is missing or cannot be read.
bool ReadCommentsPart(const ZipReader& zip, std::string_view part, CommentsOfPart& comments);

bool IsSet(std::string_view flag);
// The number that the text is, digits only and at most `most` of them; -1
// for anything else.
long Digits(std::string_view text, size_t most);
// The number that an attribute of an unsigned number (a cell's format, the
// ids of a styles part) is, in any form the schema's integers take: blanks
// around it, a sign ("+3"; "-0" for zero) and leading zeros; at most `most`
// digits past those zeros. -1 for anything else, an empty value too.
long UnsignedNumber(std::string_view text, size_t most);

class SheetCells {
 public:
  SheetCells(const ZipReader& zip, const SharedTexts& strings, const Styles& styles)
      : zip_(zip), strings_(strings), styles_(styles), memory_(zip.Memory()), lost_(memory_) {}

  // Reads the part's cells and column widths into the sheet. False when the
  // part is missing or not well-formed; a part found damaged or a budget
  // passed end the read (DamagedPart, PastBudget).
  bool Read(std::string_view part, Sheet& sheet);
  // What the sheet holds that the model cannot, in the order it was met.
  const LostItems& Lost() const { return lost_; }

  struct Cell;

 private:
  void Lose(const char* what) {
    // Most cells that lose something lose what the cell before them lost.
    if (what != lastLost_) lost_.Add(what);
    lastLost_ = what;
  }
  [[noreturn]] void Damaged() const;
  bool Parse(std::string_view part, Sheet& sheet);
  void StartElement(std::string_view element, const XmlAttributes& a, Cell& cell, Sheet& sheet, long& widthsSet);
  void ReadColumn(const XmlAttributes& a, Sheet& sheet, long& widthsSet);
  void StartRow(const XmlAttributes& a, Cell& cell);
  void StartCell(const XmlAttributes& a, Cell& cell);
  void EndCell(Cell& cell, Sheet& sheet);
  void TakeModelSteps();
  SheetCell CellValue(Cell& cell);
  CellText SharedText(std::string_view index);

  const ZipReader& zip_;
  const SharedTexts& strings_;
  const Styles& styles_;
  ReadMemory& memory_;
  LostItems lost_;
  const char* lastLost_ = nullptr;
  unsigned long long modelSteps_ = 0;  // of the cells put into the model, not yet taken
};

}  // namespace exports
