#include "export/workbook/reader/SheetCells.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <utility>

#include "core/Utf8.h"
#include "export/workbook/writer/SheetXml.h"
#include "export/workbook/WorkbookFile.h"

namespace exports {

using Limits = WorkbookLimits;

namespace {

// What the model holds for a cell besides its text, and for a row besides
// its cells: the tree nodes (three pointers and a colour) with what they
// hold.
constexpr unsigned long long kNodeBytes = 4 * sizeof(void*);
constexpr unsigned long long kCellBytes = AllocatedBytes(kNodeBytes + sizeof(std::pair<const int, SheetCell>));
constexpr unsigned long long kRowBytes = AllocatedBytes(kNodeBytes + sizeof(std::pair<const int, SheetRow>));
// The steps of a cell put into the model (a node of its row's tree, made
// and let go) besides its elements'.
constexpr unsigned long long kModelCellSteps = 2;

enum class CellType { Number, Shared, Inline, Text, Other };

CellType CellTypeOf(std::string_view type) {
  if (type.empty() || type == "n") return CellType::Number;
  if (type == "s") return CellType::Shared;
  if (type == "inlineStr") return CellType::Inline;
  return type == "str" ? CellType::Text : CellType::Other;
}

// A cell's number as its text gives it (as strtod reads it: leading blanks
// and a plus sign allowed, 0 for no number).
double NumberOf(std::string_view text) {
  std::string_view digits = text;
  while (!digits.empty() && std::isspace(static_cast<unsigned char>(digits.front()))) digits.remove_prefix(1);
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  double value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error == std::errc::result_out_of_range) return std::strtod(std::string(text).c_str(), nullptr);
  return error == std::errc() ? value : 0;
}

// A row number of 1 to the sheet's last row, digits only: from 0; -1 for
// anything else.
int RowNumber(std::string_view digits) {
  const long row = Digits(digits, 7);
  return row >= 1 && row <= Limits::kRows ? static_cast<int>(row - 1) : -1;
}

// "B3" -> row 2, column 1 (from 0): one to three capital letters naming a
// column of the sheet, then its row number; false for anything else.
bool ParseCellReference(std::string_view reference, int& row, int& column) {
  size_t i = 0;
  int letters = 0;
  while (i < reference.size() && i < 3 && reference[i] >= 'A' && reference[i] <= 'Z') {
    letters = letters * 26 + (reference[i++] - 'A' + 1);
  }
  if (i == 0 || letters > Limits::kColumns) return false;
  row = RowNumber(reference.substr(i));
  column = letters - 1;
  return row >= 0;
}

// The writer widens a column by the cell padding of 5 pixels, at 7 pixels a
// character; taken off again on whole pixels, a width that another program
// stored a little differently reads as the same width.
double StoredWidth(double written) {
  const double width = (std::floor(written * 7 + 0.5) - 5) / 7;
  return width > 0 ? std::round(width * 100) / 100 : written;
}

// The elements of a sheet that hold its cells, by name: the names of the
// elements that come by the million are told apart by their first letters.
enum class SheetElement { Cell, Value, Inline, Row, Column, Other };

SheetElement SheetElementOf(std::string_view name) {
  switch (name.size()) {
    case 1: return name[0] == 'c' ? SheetElement::Cell : name[0] == 'v' ? SheetElement::Value : SheetElement::Other;
    case 2: return name[0] == 'i' && name[1] == 's' ? SheetElement::Inline : SheetElement::Other;
    case 3:
      if (name == "row") return SheetElement::Row;
      return name == "col" ? SheetElement::Column : SheetElement::Other;
    default: return SheetElement::Other;
  }
}

// Sheet content the model cannot hold, by element.
const char* LostByElement(std::string_view element) {
  static const std::pair<std::string_view, const char*> kLost[] = {
      {"f", "formulas"},          {"mergeCell", "merged cells"}, {"conditionalFormatting", "conditional formats"},
      {"dataValidation", "data validation"}, {"hyperlink", "links"}, {"tablePart", "tables"},
      {"autoFilter", "filters"}};
  for (const auto& [name, lost] : kLost) {
    if (element == name) return lost;
  }
  return nullptr;
}

}  // namespace

// The cell being read, and the position of the last cell read.
struct SheetCells::Cell {
  explicit Cell(ReadMemory& memory) : value(memory), inlineText(memory) {}
  int row = -1, column = -1;
  CellType type = CellType::Number;
  GatheredText value;
  RichText inlineText;
  size_t style = 0;
  bool inValue = false, inInline = false;
};

void LostItems::Add(std::string_view item) {
  ReadText shown(core::TextPrefix(item, kShownCharacters), seen_.get_allocator());
  if (seen_.count(shown) != 0) return;
  if (shown_.size() < kShown) shown_.push_back(shown);
  seen_.insert(std::move(shown));
}

void GatheredText::Add(std::string_view piece) {
  if (characters == 0 && text.size() + piece.size() <= kMostCellCharacters) {
    text.append(piece);
    return;
  }
  if (characters == 0) characters = core::Utf8Length(text);
  if (characters > kMostCellCharacters) return;
  const std::string_view kept = core::TextPrefix(piece, kMostCellCharacters + 1 - characters);
  characters += core::Utf8Length(kept);
  text.append(kept);
}

bool GatheredText::Cut() {
  if (characters <= kMostCellCharacters) return false;
  text.resize(core::TextPrefix(text, kMostCellCharacters).size());
  characters = kMostCellCharacters;
  return true;
}

// Of a comment's reference, no more is kept than is compared ("A1").
bool ReadCommentsPart(const ZipReader& zip, std::string_view part, CommentsOfPart& comments) {
  constexpr size_t kReferenceBytes = 16;
  comments = CommentsOfPart{};
  ReadText reference(zip.Memory());
  RichText text(zip.Memory());
  bool inComment = false;
  XmlEvents events;
  events.start = [&](std::string_view name, const XmlAttributes& a) {
    if (name == "comment") {
      inComment = true;
      reference.assign(Attribute(a, "ref").substr(0, kReferenceBytes));
      text.Clear();
    } else if (inComment) {
      text.Start(name);
    }
  };
  events.text = [&](std::string_view piece) {
    if (inComment) text.Text(piece);
  };
  events.end = [&](std::string_view name) {
    if (name != "comment") {
      if (inComment) text.End(name);
      return;
    }
    inComment = false;
    ++comments.count;
    comments.marker =
        comments.marker || (reference == "A1" && std::string_view(text.text.text) == LiveMarkerText());
  };
  return zip.Parse(part, events);
}

bool IsSet(std::string_view flag) { return flag == "1" || flag == "true"; }

long Digits(std::string_view text, size_t most) {
  long number = 0;
  if (text.empty() || text.size() > most) return -1;
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
    number = number * 10 + (c - '0');
  }
  return number;
}

long UnsignedNumber(std::string_view text, size_t most) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return -1;
  text = text.substr(first, text.find_last_not_of(" \t\r\n") + 1 - first);
  const bool negative = text.front() == '-';
  if (negative || text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return -1;
  const size_t significant = std::min(text.find_first_not_of('0'), text.size() - 1);
  const long number = Digits(text.substr(significant), most);
  if (text.find_first_not_of("0123456789") != std::string_view::npos) return -1;
  return negative && number != 0 ? -1 : number;
}

// The file is damaged (or, where a part could not be read because the
// budget ran out, too large).
void SheetCells::Damaged() const {
  if (zip_.OverBudget()) throw PastBudget();
  throw DamagedPart();
}

bool SheetCells::Read(std::string_view part, Sheet& sheet) {
  const bool read = Parse(part, sheet);
  if (modelSteps_ > 0) TakeModelSteps();
  return read;
}

bool SheetCells::Parse(std::string_view part, Sheet& sheet) {
  Cell cell(memory_);
  long widthsSet = 0;
  XmlEvents events;
  events.start = [&](std::string_view element, const XmlAttributes& a) {
    StartElement(element, a, cell, sheet, widthsSet);
  };
  events.text = [&](std::string_view text) {
    if (cell.inValue) cell.value.Add(text);
    if (cell.inInline) cell.inlineText.Text(text);
  };
  events.end = [&](std::string_view element) {
    switch (SheetElementOf(element)) {
      case SheetElement::Value: cell.inValue = false; break;
      case SheetElement::Inline: cell.inInline = false; break;
      case SheetElement::Cell: EndCell(cell, sheet); break;
      default:
        if (cell.inInline) cell.inlineText.End(element);
        break;
    }
  };
  return zip_.Parse(part, events);
}

void SheetCells::StartElement(std::string_view element, const XmlAttributes& a, Cell& cell, Sheet& sheet,
                              long& widthsSet) {
  switch (SheetElementOf(element)) {
    case SheetElement::Cell: StartCell(a, cell); break;
    case SheetElement::Value: cell.inValue = true; break;
    case SheetElement::Inline: cell.inInline = true; break;
    case SheetElement::Row: StartRow(a, cell); break;
    case SheetElement::Column: ReadColumn(a, sheet, widthsSet); break;
    case SheetElement::Other:
      if (cell.inInline) cell.inlineText.Start(element);
      if (const char* lost = LostByElement(element)) Lose(lost);
      break;
  }
}

// A sheet's column ranges do not overlap, so no sheet sets more widths than
// it has columns: more marks the part damaged. The widths are the model's,
// charged as they grow.
void SheetCells::ReadColumn(const XmlAttributes& a, Sheet& sheet, long& widthsSet) {
  const std::string_view style = Attribute(a, "style");
  if (!style.empty() && style != "0") Lose("formatting");
  const long first = Digits(Attribute(a, "min"), 9);
  const long last = std::min(Digits(Attribute(a, "max"), 9), static_cast<long>(Limits::kColumns));
  if (first < 1 || last < first || !IsSet(Attribute(a, "customWidth"))) return;
  widthsSet += last - first + 1;
  if (widthsSet > Limits::kColumns) Damaged();
  std::vector<double>& widths = sheet.columnWidths;
  if (static_cast<long>(widths.size()) < last) {
    const size_t capacity = widths.capacity();
    memory_.Hold(AllocatedBytes(static_cast<size_t>(last) * sizeof(double)));
    widths.reserve(static_cast<size_t>(last));
    widths.resize(static_cast<size_t>(last));
    memory_.Release(AllocatedBytes(capacity * sizeof(double)));
  }
  const double width = StoredWidth(std::atof(std::string(Attribute(a, "width").substr(0, 64)).c_str()));
  for (long c = first; c <= last; ++c) widths[static_cast<size_t>(c - 1)] = width;
}

// A row without a number follows the row before it.
void SheetCells::StartRow(const XmlAttributes& a, Cell& cell) {
  const auto number = a.find("r");
  const int row = number == a.end() ? cell.row + 1 : RowNumber(number->second);
  if (row < 0 || row >= Limits::kRows) Damaged();
  cell.row = row;
  cell.column = -1;
  if (IsSet(Attribute(a, "customFormat")) || IsSet(Attribute(a, "customHeight"))) Lose("formatting");
}

// A cell without a reference follows the cell before it in its row.
void SheetCells::StartCell(const XmlAttributes& a, Cell& cell) {
  // The reference, type and style of the cell, in one pass: its only
  // attributes, most often.
  const std::string_view* given[3] = {};
  for (const auto& [name, value] : a) {
    if (name.size() != 1) continue;
    if (name[0] == 'r') given[0] = &value;
    else if (name[0] == 't') given[1] = &value;
    else if (name[0] == 's') given[2] = &value;
  }
  if (given[0] == nullptr) {
    cell.row = std::max(cell.row, 0);
    if (++cell.column >= Limits::kColumns) Damaged();
  } else if (!ParseCellReference(*given[0], cell.row, cell.column)) {
    Damaged();
  }
  cell.type = CellTypeOf(given[1] == nullptr ? std::string_view() : *given[1]);
  // A style that is no number is none of the table's.
  const long index = given[2] == nullptr ? 0 : UnsignedNumber(*given[2], 9);
  cell.style = index < 0 ? std::numeric_limits<size_t>::max() : static_cast<size_t>(index);
  cell.value.Clear();
  cell.inlineText.Clear();
  cell.inValue = cell.inInline = false;
}

void SheetCells::TakeModelSteps() {
  if (!zip_.Allowance()->TakeSteps(std::exchange(modelSteps_, 0))) throw PastBudget();
}

// A cell that shows nothing is not held. A cell's own text is charged as
// the model holds it; a shared one was charged once.
void SheetCells::EndCell(Cell& cell, Sheet& sheet) {
  SheetCell value = CellValue(cell);
  if (ShowsNothing(value)) return;
  if ((modelSteps_ += kModelCellSteps) >= 256) TakeModelSteps();
  auto row = sheet.rows.lower_bound(cell.row);
  const bool newRow = row == sheet.rows.end() || row->first != cell.row;
  memory_.Hold(kCellBytes + (newRow ? kRowBytes : 0) + (cell.type == CellType::Shared ? 0 : HeapBytes(value.text)));
  if (newRow) row = sheet.rows.emplace_hint(row, cell.row, SheetRow{});
  row->second[cell.column] = std::move(value);
}

// A shared text is held once, however many cells show it.
CellText SheetCells::SharedText(std::string_view index) {
  const long at = Digits(index, 9);
  if (at < 0 || static_cast<size_t>(at) >= strings_.size()) Damaged();
  if (strings_.Cut(static_cast<size_t>(at))) Lose("the ends of texts longer than a cell holds");
  return strings_.At(static_cast<size_t>(at));
}

SheetCell SheetCells::CellValue(Cell& cell) {
  const CellStyle style = styles_.Of(cell.style);
  if (!style.known) Lose("formatting");
  SheetCell read;
  read.bold = style.bold;
  read.border = style.border;
  read.decimals = style.decimals;
  read.grouped = style.grouped;
  // The writer writes no longer text than a cell holds.
  const auto taken = [this](GatheredText& text) {
    if (text.Cut()) Lose("the ends of texts longer than a cell holds");
    text.characters = 0;
    return CellText(std::string(text.text));
  };
  switch (cell.type) {
    case CellType::Shared: read.text = SharedText(cell.value.text); break;
    case CellType::Inline: read.text = taken(cell.inlineText.text); break;
    case CellType::Number:
      read.number = !cell.value.text.empty();
      read.value = NumberOf(cell.value.text);
      read.text = taken(cell.value);
      break;
    case CellType::Other: Lose("logical and error values"); [[fallthrough]];
    case CellType::Text: read.text = taken(cell.value); break;
  }
  return read;
}

}  // namespace exports
