// Reading an .xlsx file back into the workbook model, noting what the model
// cannot hold.
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <functional>
#include <limits>
#include <set>
#include <stdexcept>

#include "core/Utf8.h"
#include "export/SharedTexts.h"
#include "export/SheetXml.h"
#include "export/WorkbookFile.h"
#include "export/XmlParts.h"

namespace exports {

namespace {

// The cell formats the model can hold: bold or not, bordered or not.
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

// A text gathered from the pieces the parser gives: no more of it is kept
// than a cell holds, and one character more, which tells that it was cut.
struct GatheredText {
  std::string text;
  size_t characters = 0;

  void Add(std::string_view piece) {
    if (characters > kMostCellCharacters) return;
    // A character takes at least a byte.
    const std::string_view kept = characters + piece.size() <= kMostCellCharacters
                                      ? piece
                                      : core::TextPrefix(piece, kMostCellCharacters + 1 - characters);
    characters += core::Utf8Length(kept);
    text.append(kept);
  }
  // Takes the text off to what a cell holds; true when it was longer.
  bool Cut() {
    if (characters <= kMostCellCharacters) return false;
    text.resize(core::TextPrefix(text, kMostCellCharacters).size());
    characters = kMostCellCharacters;
    return true;
  }
  void Clear() {
    text.clear();
    characters = 0;
  }
};

enum class CellType { Number, Shared, Inline, Text, Other };

CellType CellTypeOf(std::string_view type) {
  if (type.empty() || type == "n") return CellType::Number;
  if (type == "s") return CellType::Shared;
  if (type == "inlineStr") return CellType::Inline;
  return type == "str" ? CellType::Text : CellType::Other;
}

// The cell being read, and the position of the last cell read.
struct CellBeingRead {
  int row = -1, column = -1;
  CellType type = CellType::Number;
  GatheredText value, inlineText;
  size_t style = 0;
  bool inValue = false, inInline = false;
};

using Limits = WorkbookLimits;

// What the model holds for a cell besides its text: the tree node with its
// cell; for an entry of a table (a style, a sheet of the workbook part) what
// it takes at most.
constexpr unsigned long long kCellBytes = 128;
constexpr unsigned long long kEntryBytes = 64;

// The bytes a string holds beside itself (none for one short enough to be
// kept inside it).
unsigned long long HeapBytes(const std::string& text) {
  return text.capacity() > 15 ? text.capacity() + 1 : 0;
}
// The characters of a title or a comment that are compared, and one more.
constexpr size_t kComparedCharacters = 1024;

// Thrown when what a read holds passes its budget: the read stops at once.
struct PastBudget : std::runtime_error {
  PastBudget() : std::runtime_error("past the budget") {}
};

// Thrown when a part is found damaged: the read stops at once.
struct DamagedPart : std::runtime_error {
  DamagedPart() : std::runtime_error("damaged") {}
};

// Thrown when a sheet being converted has a cell before one it already gave.
struct OutOfOrder : std::runtime_error {
  OutOfOrder() : std::runtime_error("cells out of order") {}
};

// A sheet being converted as it is read: its cells, and what their deflated
// bytes have been charged so far.
struct Converting {
  SheetData& data;
  ConvertedCells& cells;
  unsigned long long held = 0;
};

class Reader {
 public:
  Reader(const std::string& path, const ZipReader& zip, LoadedWorkbook& loaded, const LoadOptions& options)
      : path_(path), zip_(zip), loaded_(loaded), options_(options) {}
  bool Run(std::string& problem);

 private:
  void Lose(const std::string& what) {
    if (lostSet_.insert(what).second) loaded_.lost.push_back(what);
  }
  // Counts one more of what the limits bound; the read stops once past the limit.
  void Count(long& count, long limit) {
    if (++count > limit) throw PastBudget();
  }
  // Counts bytes that the model read will hold; the read stops once past the
  // budget.
  void Hold(unsigned long long bytes) {
    held_ += bytes;
    if (held_ > options_.budget.heldBytes) throw PastBudget();
  }
  // Ends the read: the file is damaged (or, where a part could not be read
  // because the budget ran out, too large).
  [[noreturn]] void Damaged() const {
    if (zip_.OverBudget()) throw PastBudget();
    throw DamagedPart();
  }
  bool Replaced(const std::string& name) const;
  void LookAt(const std::string& part, Sheet& sheet);
  bool ListSheets(std::vector<std::pair<std::string, std::string>>& sheets);
  bool CarryOver(const std::string& name, const std::string& part, Sheet& sheet);
  // Parses a part as it is unpacked; one that is there but cannot be read
  // marks the file damaged. False when it is missing or damaged.
  bool Parse(const std::string& part, const XmlEvents& events) {
    if (zip_.Parse(part, events)) return true;
    if (zip_.Has(part)) Damaged();
    return false;
  }
  bool Keepable(const std::string& name);
  void CheckParts();
  void ReadTitle();
  void ReadSharedStrings();
  bool ReadStyles();
  void KeepSharedText(GatheredText& text);
  bool ReadSheets(std::string& problem);
  bool ReadSheet(const std::string& name, const std::string& part, Sheet& sheet);
  bool ConvertSheet(const std::string& name, const std::string& part, Sheet& sheet);
  void StartSheetElement(const std::string& element, const XmlAttributes& a, CellBeingRead& cell, Sheet& sheet,
                         long& widthsSet);
  void ReadColumn(const XmlAttributes& a, Sheet& sheet, long& widthsSet);
  void StartRow(const XmlAttributes& a, CellBeingRead& cell);
  void StartCell(const XmlAttributes& a, CellBeingRead& cell);
  void EndCell(CellBeingRead& cell, Sheet& sheet);
  void Convert(int row, int column, const SheetCell& value);
  CellText SharedText(const std::string& index);
  CellText TakenText(GatheredText& text);
  PictureBytes PictureOf(const std::string& target);
  void EndPicture(const std::map<std::string, Relationship>& relationships, const std::string& embed,
                  SheetPicture& picture, Sheet& sheet);
  SheetCell CellValue(CellBeingRead& cell);
  // The number of comments read.
  int ReadComments(const std::string& part, Sheet& sheet);
  void ReadDrawing(const std::string& part, Sheet& sheet);

  const std::string& path_;
  const ZipReader& zip_;
  LoadedWorkbook& loaded_;
  const LoadOptions& options_;
  std::set<std::string> lostSet_;
  bool ownStyles_ = false;  // the styles part is the one this program writes
  bool stringsRead_ = false;
  unsigned long long held_ = 0;
  long pictures_ = 0;
  long keptSheets_ = 0;                 // sheets kept besides the replaced ones
  std::set<std::string> sheetNames_;    // as sheet names are compared
  SharedTexts strings_;
  Converting* converting_ = nullptr;
  std::map<std::string, PictureBytes> pictureBytes_;  // by part, shared by the anchors that name it
  Styles styles_;
};

bool StartsWith(const std::string& text, const std::string& prefix) { return text.compare(0, prefix.size(), prefix) == 0; }

std::string Attribute(const XmlAttributes& a, const std::string& name) {
  auto it = a.find(name);
  return it == a.end() ? std::string() : it->second;
}

// The number that the text is, digits only and at most `most` of them; -1
// for anything else.
long Digits(std::string_view text, size_t most) {
  long number = 0;
  if (text.empty() || text.size() > most) return -1;
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
    number = number * 10 + (c - '0');
  }
  return number;
}

// A row number of 1 to the sheet's last row, digits only: from 0; -1 for
// anything else.
int RowNumber(std::string_view digits) {
  const long row = Digits(digits, 7);
  return row >= 1 && row <= WorkbookLimits::kRows ? static_cast<int>(row - 1) : -1;
}

// "B3" -> row 2, column 1 (from 0): one to three capital letters naming a
// column of the sheet, then its row number; false for anything else.
bool ParseCellReference(std::string_view reference, int& row, int& column) {
  size_t i = 0;
  int letters = 0;
  while (i < reference.size() && i < 3 && reference[i] >= 'A' && reference[i] <= 'Z') {
    letters = letters * 26 + (reference[i++] - 'A' + 1);
  }
  if (i == 0 || letters > WorkbookLimits::kColumns) return false;
  row = RowNumber(reference.substr(i));
  column = letters - 1;
  return row >= 0;
}

void Reader::CheckParts() {
  static const char* kKnown[] = {"[Content_Types].xml", "_rels/",        "docProps/",         "xl/workbook.xml",
                                 "xl/_rels/",           "xl/worksheets/", "xl/sharedStrings.xml", "xl/styles.xml",
                                 "xl/theme/",           "xl/comments",   "xl/drawings/",      "xl/media/"};
  for (const std::string& name : zip_.EntryNames()) {
    if (name.empty()) {
      Lose("other content (a part without a name)");
      continue;
    }
    bool known = false;
    for (const char* prefix : kKnown) known = known || StartsWith(name, prefix);
    if (StartsWith(name, "xl/charts/") || StartsWith(name, "xl/chartsheets/")) {
      Lose("charts");
    } else if (name == "xl/calcChain.xml") {
      Lose("formulas");
    } else if (!known && name.back() != '/') {
      Lose("other content (" + name + ")");
    }
  }
}

// Only the characters that are compared are kept of a title.
void Reader::ReadTitle() {
  bool inTitle = false;
  std::string& title = loaded_.workbook.title;
  XmlEvents events;
  events.start = [&](const std::string& name, const XmlAttributes&) { inTitle = name == "title"; };
  events.end = [&](const std::string&) { inTitle = false; };
  events.text = [&](std::string_view text) {
    if (inTitle && title.size() < kComparedCharacters) title += text.substr(0, kComparedCharacters - title.size());
  };
  Parse("docProps/core.xml", events);
}

// Read when the first sheet is read or converted: a sheet that is carried
// over or replaced needs none of them. Of a text, no more is kept than a
// cell holds.
void Reader::ReadSharedStrings() {
  if (stringsRead_) return;
  stringsRead_ = true;
  int phonetic = 0;
  bool inString = false, inText = false;
  GatheredText text;
  XmlEvents events;
  events.start = [&](const std::string& name, const XmlAttributes&) {
    if (name == "si") {
      inString = true;
      text.Clear();
    }
    if (name == "rPh") ++phonetic;
    inText = inString && name == "t" && phonetic == 0;
  };
  events.end = [&](const std::string& name) {
    if (name == "rPh") --phonetic;
    if (name == "si" && inString) KeepSharedText(text);
    inString = inString && name != "si";
    inText = false;
  };
  events.text = [&](std::string_view piece) {
    if (inText) text.Add(piece);
  };
  Parse("xl/sharedStrings.xml", events);
}

void Reader::KeepSharedText(GatheredText& text) {
  const bool cut = text.Cut();
  Hold(strings_.Add(std::move(text.text), cut));
  text.Clear();
}

// ---- Styles ----------------------------------------------------------------

struct StyleTables {
  std::map<std::string, std::string> formats;  // number format codes by id, as the part defines them
  std::vector<std::string> fonts;  // each font's settings other than bold
  std::vector<bool> fontBold;
  std::vector<bool> fillPlain;
  std::vector<int> borderKind;     // 0 none, 1 thin all round, -1 other
};

// The number formats the model holds: "0" or "#,##0", with a decimal point
// and up to kMostDecimals zeros after it; false for any other.
bool ReadNumberFormat(const std::string& code, CellStyle& style) {
  const bool grouped = StartsWith(code, "#,##0");
  const std::string rest = code.substr(grouped ? 5 : 1);
  if (!grouped && !StartsWith(code, "0")) return false;
  const size_t zeros = rest.empty() ? 0 : rest.size() - 1;
  if (!rest.empty() && (rest[0] != '.' || zeros == 0 || zeros > static_cast<size_t>(kMostDecimals) ||
                        rest.find_first_not_of('0', 1) != std::string::npos)) {
    return false;
  }
  style.decimals = static_cast<int8_t>(zeros);
  style.grouped = grouped;
  return true;
}

// General, or a format of the model's by its code (the built-in ids 1 to 4
// or a code of the part).
bool ReadNumberFormatId(const StyleTables& t, const std::string& id, CellStyle& style) {
  static const std::map<std::string, std::string> kBuiltIn = {{"1", "0"}, {"2", "0.00"}, {"3", "#,##0"}, {"4", "#,##0.00"}};
  if (id.empty() || id == "0") return true;
  auto defined = t.formats.find(id);
  // Other programs define General under an id of their own.
  if (defined != t.formats.end() && defined->second == "General") return true;
  if (defined != t.formats.end()) return ReadNumberFormat(defined->second, style);
  auto builtIn = kBuiltIn.find(id);
  return builtIn != kBuiltIn.end() && ReadNumberFormat(builtIn->second, style);
}

bool IsSet(const std::string& flag) { return flag == "1" || flag == "true"; }
bool IsClear(const std::string& flag) { return flag == "0" || flag == "false"; }

// An alignment or protection of a cell format whose every attribute has the
// value it has when left out (as other programs write them into every cell
// format) changes nothing the model cannot hold.
bool AtDefaults(const std::string& element, const XmlAttributes& a) {
  static const std::map<std::string, std::function<bool(const std::string&)>> kAlignment = {
      {"horizontal", [](const std::string& v) { return v == "general"; }},
      {"vertical", [](const std::string& v) { return v == "bottom"; }},
      {"textRotation", [](const std::string& v) { return v == "0"; }},
      {"indent", [](const std::string& v) { return v == "0"; }},
      {"relativeIndent", [](const std::string& v) { return v == "0"; }},
      {"readingOrder", [](const std::string& v) { return v == "0"; }},
      {"wrapText", IsClear},
      {"shrinkToFit", IsClear},
      {"justifyLastLine", IsClear}};
  static const std::map<std::string, std::function<bool(const std::string&)>> kProtection = {
      {"locked", IsSet}, {"hidden", IsClear}};
  const auto& defaults = element == "alignment" ? kAlignment : kProtection;
  for (const auto& [name, value] : a) {
    auto it = defaults.find(name);
    if (it == defaults.end() || !it->second(value)) return false;
  }
  return true;
}

CellStyle StyleOfXf(const StyleTables& t, const XmlAttributes& a, bool aligned) {
  CellStyle style;
  const size_t font = static_cast<size_t>(std::atoi(Attribute(a, "fontId").c_str()));
  const size_t fill = static_cast<size_t>(std::atoi(Attribute(a, "fillId").c_str()));
  const size_t border = static_cast<size_t>(std::atoi(Attribute(a, "borderId").c_str()));
  const bool format = ReadNumberFormatId(t, Attribute(a, "numFmtId"), style);
  style.known = !aligned && format && font < t.fonts.size() &&
                t.fonts[font] == t.fonts[0] && (fill >= t.fillPlain.size() ? fill == 0 : t.fillPlain[fill]) &&
                (border >= t.borderKind.size() ? border == 0 : t.borderKind[border] >= 0);
  style.bold = font < t.fontBold.size() && t.fontBold[font];
  style.border = border < t.borderKind.size() && t.borderKind[border] == 1;
  return style;
}

// Collects the font, fill and border tables and the cell formats.
XmlEvents StyleEvents(StyleTables& t, std::vector<CellStyle>& xfs, std::string& section, XmlAttributes& xf,
                      bool& aligned, std::string& borderStyles) {
  XmlEvents events;
  events.start = [&](const std::string& name, const XmlAttributes& a) {
    if (name == "fonts" || name == "fills" || name == "borders" || name == "cellXfs" || name == "cellStyleXfs") {
      section = name;
    } else if (name == "numFmt") {
      t.formats[Attribute(a, "numFmtId")] = Attribute(a, "formatCode");
    } else if (section == "fonts" && name == "font") {
      t.fonts.emplace_back();
      t.fontBold.push_back(false);
    } else if (section == "fonts" && !t.fonts.empty()) {
      if (name == "b") t.fontBold.back() = Attribute(a, "val") != "0" && Attribute(a, "val") != "false";
      else t.fonts.back() += name + "=" + Attribute(a, "val") + Attribute(a, "theme") + Attribute(a, "rgb") + ";";
    } else if (section == "fills" && name == "patternFill") {
      const std::string pattern = Attribute(a, "patternType");
      t.fillPlain.push_back(pattern.empty() || pattern == "none" || pattern == "gray125");
    } else if (section == "fills" && name == "gradientFill") {
      t.fillPlain.push_back(false);
    } else if (section == "borders" && name == "border") {
      borderStyles.clear();
    } else if (section == "borders" && (name == "left" || name == "right" || name == "top" || name == "bottom" ||
                                        name == "diagonal" || name == "start" || name == "end")) {
      borderStyles += Attribute(a, "style") + ",";
    } else if (section == "cellXfs" && name == "xf") {
      xf = a;
      aligned = false;
    } else if (section == "cellXfs" && (name == "alignment" || name == "protection")) {
      aligned = aligned || !AtDefaults(name, a);
    }
  };
  events.end = [&](const std::string& name) {
    if (section == "borders" && name == "border") {
      const bool none = borderStyles.find_first_not_of(',') == std::string::npos;
      const bool thin = borderStyles == "thin,thin,thin,thin,," || borderStyles == "thin,thin,thin,thin,";
      t.borderKind.push_back(none ? 0 : thin ? 1 : -1);
    } else if (section == "cellXfs" && name == "xf") {
      xfs.push_back(StyleOfXf(t, xf, aligned));
    } else if (name == section) {
      section.clear();
    }
  };
  return events;
}

}  // namespace

// Every element of the part is charged as an entry of its tables. While it
// is parsed, it is compared with the part this program writes.
bool Reader::ReadStyles() {
  const std::string part = "xl/styles.xml";
  if (!zip_.Has(part)) return true;
  StyleTables tables;
  std::string section, borderStyles;
  XmlAttributes xf;
  bool aligned = false;
  XmlEvents events = StyleEvents(tables, styles_.xfs, section, xf, aligned, borderStyles);
  events.start = [this, start = events.start](const std::string& name, const XmlAttributes& a) {
    Hold(kEntryBytes);
    start(name, a);
  };
  const std::string& own = WorkbookStylesPart();
  size_t at = 0;
  bool same = true;
  XmlParse parse(events);
  const bool parsed = zip_.Unpack(part, [&](std::string_view piece) {
    same = same && at + piece.size() <= own.size() && own.compare(at, piece.size(), piece) == 0;
    at += piece.size();
    return parse.Feed(piece);
  }) && parse.Finish();
  if (!parsed) return false;
  ownStyles_ = same && at == own.size();
  if (tables.fonts.empty()) styles_.xfs.clear();
  return true;
}

// ---- Sheets ----------------------------------------------------------------

// A sheet is kept only where the writer can write it: under a name that it
// takes and that no sheet before it has, and while the workbook, with the
// sheets the export puts in, holds no more sheets than a workbook can.
bool Reader::Keepable(const std::string& name) {
  const bool replaced = Replaced(name);
  const std::string key = SheetNameKey(name);
  const long room = kMostSheets - static_cast<long>(options_.replaced.size());
  if (WritableSheetName(name) && sheetNames_.count(key) == 0 && (replaced || keptSheets_ < room)) {
    Hold(kEntryBytes + key.size());
    sheetNames_.insert(key);
    keptSheets_ += replaced ? 0 : 1;
    return true;
  }
  Lose("sheet \"" + name + "\"");
  return false;
}

// The sheets the workbook part lists, in order: name and relationship id.
bool Reader::ListSheets(std::vector<std::pair<std::string, std::string>>& sheets) {
  XmlEvents events;
  events.start = [&](const std::string& name, const XmlAttributes& a) {
    if (name == "sheet") {
      Hold(kEntryBytes + Attribute(a, "name").size() + Attribute(a, "r:id").size());
      sheets.emplace_back(Attribute(a, "name"), Attribute(a, "r:id"));
      if (!Attribute(a, "state").empty() && Attribute(a, "state") != "visible") Lose("hidden sheets");
    } else if (name == "definedName") {
      Lose("named ranges");
    }
  };
  return zip_.Parse("xl/workbook.xml", events);
}

bool Reader::ReadSheets(std::string& problem) {
  std::vector<std::pair<std::string, std::string>> sheets;
  if (!zip_.Has("xl/workbook.xml") || !ListSheets(sheets)) {
    problem = zip_.Has("xl/workbook.xml") ? "the workbook part is not well-formed" : "no workbook part";
    return false;
  }
  std::map<std::string, Relationship> relationships;
  if (!ReadRelationships(zip_, "xl/workbook.xml", relationships)) Damaged();
  for (const auto& [name, id] : sheets) {
    auto it = relationships.find(id);
    if (it == relationships.end() || it->second.type != "worksheet") {
      Lose(it != relationships.end() && it->second.type == "chartsheet" ? "charts" : "sheets of other kinds");
      continue;
    }
    if (!Keepable(name)) continue;
    Sheet sheet;
    sheet.name = name;
    const std::string& part = it->second.target;
    if (options_.namesOnly) {
      LookAt(part, sheet);
    } else if (!Replaced(name) && !CarryOver(name, part, sheet) &&
               !(options_.carryOver ? ConvertSheet(name, part, sheet) : ReadSheet(name, part, sheet))) {
      problem = "sheet \"" + name + "\" cannot be read";
      return false;
    }
    loaded_.workbook.sheets.push_back(std::move(sheet));
  }
  return true;
}

namespace {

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

// A sheet's column ranges do not overlap, so no sheet sets more widths than
// it has columns: more marks the part damaged.
void Reader::ReadColumn(const XmlAttributes& a, Sheet& sheet, long& widthsSet) {
  if (!Attribute(a, "style").empty() && Attribute(a, "style") != "0") Lose("formatting");
  const int first = std::atoi(Attribute(a, "min").c_str());
  const int last = std::min(std::atoi(Attribute(a, "max").c_str()), Limits::kColumns);
  if (first < 1 || last < first || !IsSet(Attribute(a, "customWidth"))) return;
  widthsSet += last - first + 1;
  if (widthsSet > Limits::kColumns) Damaged();
  if (static_cast<int>(sheet.columnWidths.size()) < last) sheet.columnWidths.resize(static_cast<size_t>(last));
  const double width = StoredWidth(std::atof(Attribute(a, "width").c_str()));
  for (int c = first; c <= last; ++c) sheet.columnWidths[static_cast<size_t>(c - 1)] = width;
}

SheetCell Reader::CellValue(CellBeingRead& cell) {
  const CellStyle style = styles_.Of(cell.style);
  if (!style.known) Lose("formatting");
  SheetCell read;
  read.bold = style.bold;
  read.border = style.border;
  read.decimals = style.decimals;
  read.grouped = style.grouped;
  switch (cell.type) {
    case CellType::Shared: read.text = SharedText(cell.value.text); break;
    case CellType::Inline: read.text = TakenText(cell.inlineText); break;
    case CellType::Number:
      read.number = !cell.value.text.empty();
      read.value = std::strtod(cell.value.text.c_str(), nullptr);
      read.text = TakenText(cell.value);
      break;
    case CellType::Other: Lose("logical and error values"); [[fallthrough]];
    case CellType::Text: read.text = TakenText(cell.value); break;
  }
  return read;
}

// A shared text is held once; each cell that shows it is charged its bytes
// to the budget of what the reading makes, as a rewrite writes it for each.
CellText Reader::SharedText(const std::string& index) {
  const long at = Digits(index, 9);
  if (at < 0 || static_cast<size_t>(at) >= strings_.size()) Damaged();
  if (strings_.Cut(at)) Lose("the ends of texts longer than a cell holds");
  CellText text = strings_.At(at);
  if (!zip_.Charge(text.size())) throw PastBudget();
  return text;
}

// The writer writes no longer text than a cell holds.
CellText Reader::TakenText(GatheredText& text) {
  if (text.Cut()) Lose("the ends of texts longer than a cell holds");
  text.characters = 0;
  return CellText(std::move(text.text));
}

// A row without a number follows the row before it.
void Reader::StartRow(const XmlAttributes& a, CellBeingRead& cell) {
  const auto number = a.find("r");
  const int row = number == a.end() ? cell.row + 1 : RowNumber(number->second);
  if (row < 0 || row >= Limits::kRows) Damaged();
  cell.row = row;
  cell.column = -1;
  if (IsSet(Attribute(a, "customFormat")) || IsSet(Attribute(a, "customHeight"))) Lose("formatting");
}

// A cell without a reference follows the cell before it in its row.
void Reader::StartCell(const XmlAttributes& a, CellBeingRead& cell) {
  const auto reference = a.find("r");
  if (reference == a.end()) {
    cell.row = std::max(cell.row, 0);
    if (++cell.column >= Limits::kColumns) Damaged();
  } else if (!ParseCellReference(reference->second, cell.row, cell.column)) {
    Damaged();
  }
  const auto type = a.find("t");
  cell.type = CellTypeOf(type == a.end() ? std::string_view() : std::string_view(type->second));
  const auto style = a.find("s");
  // A style that is no number is none of the table's.
  const long index = style == a.end() ? 0 : Digits(style->second, 9);
  cell.style = index < 0 ? std::numeric_limits<size_t>::max() : static_cast<size_t>(index);
  cell.value.Clear();
  cell.inlineText.Clear();
  cell.inValue = cell.inInline = false;
}

// A cell that shows nothing is neither held nor written. A cell's own text
// is charged as the model holds it; a shared one was charged once.
void Reader::EndCell(CellBeingRead& cell, Sheet& sheet) {
  SheetCell value = CellValue(cell);
  if (ShowsNothing(value)) return;
  if (converting_ != nullptr) return Convert(cell.row, cell.column, value);
  Hold(kCellBytes + (cell.type == CellType::Shared ? 0 : HeapBytes(value.text)));
  sheet.rows[cell.row][cell.column] = std::move(value);
}

// The cell goes into the converted sheet at once; its bytes, deflated, are
// held.
void Reader::Convert(int row, int column, const SheetCell& value) {
  Converting& converting = *converting_;
  if (!converting.data.Follows(row, column)) throw OutOfOrder();
  if (!converting.data.Cell(row, column, value)) Damaged();
  const unsigned long long held = converting.cells.body.Compressed().capacity();
  if (held > converting.held) Hold(held - converting.held);
  converting.held = std::max(held, converting.held);
}

void Reader::StartSheetElement(const std::string& element, const XmlAttributes& a, CellBeingRead& cell, Sheet& sheet,
                               long& widthsSet) {
  switch (SheetElementOf(element)) {
    case SheetElement::Cell: StartCell(a, cell); break;
    case SheetElement::Value: cell.inValue = true; break;
    case SheetElement::Inline: cell.inInline = true; break;
    case SheetElement::Row: StartRow(a, cell); break;
    case SheetElement::Column: ReadColumn(a, sheet, widthsSet); break;
    case SheetElement::Other:
      if (const char* lost = LostByElement(element)) Lose(lost);
      break;
  }
}

bool Reader::ReadSheet(const std::string& name, const std::string& part, Sheet& sheet) {
  sheet.name = name;
  ReadSharedStrings();
  CellBeingRead cell;
  long widthsSet = 0;
  XmlEvents events;
  events.start = [&](const std::string& element, const XmlAttributes& a) {
    StartSheetElement(element, a, cell, sheet, widthsSet);
  };
  events.text = [&](std::string_view text) {
    if (cell.inValue) cell.value.Add(text);
    if (cell.inInline) cell.inlineText.Add(text);
  };
  events.end = [&](const std::string& element) {
    switch (SheetElementOf(element)) {
      case SheetElement::Value: cell.inValue = false; break;
      case SheetElement::Inline: cell.inInline = false; break;
      case SheetElement::Cell: EndCell(cell, sheet); break;
      default: break;
    }
  };
  if (!zip_.Parse(part, events)) return false;
  std::map<std::string, Relationship> relationships;
  if (!ReadRelationships(zip_, part, relationships)) Damaged();
  for (const auto& [id, r] : relationships) {
    if (r.type == "comments") {
      ReadComments(r.target, sheet);
    } else if (r.type == "drawing") {
      ReadDrawing(r.target, sheet);
    } else if (r.type != "vmlDrawing" && r.type != "printerSettings" && r.type != "hyperlink") {
      Lose("other content (" + r.type + ")");
    }
  }
  return true;
}

// Another program's sheet is carried over in this program's form: its cells
// are made so as they are read and held deflated, never in the model. A
// sheet whose cells are out of order (as no program stores them) is read
// whole instead.
bool Reader::ConvertSheet(const std::string& name, const std::string& part, Sheet& sheet) {
  auto cells = std::make_shared<ConvertedCells>();
  std::string problem;
  SheetData data(name, problem, cells->body);
  Converting converting{data, *cells};
  converting_ = &converting;
  bool read = false;
  try {
    read = ReadSheet(name, part, sheet);
  } catch (const OutOfOrder&) {
    converting_ = nullptr;
    held_ -= converting.held;
    sheet = Sheet{};
    return ReadSheet(name, part, sheet);
  }
  converting_ = nullptr;
  if (!read) return false;
  data.Finish();
  Hold(cells->body.Compressed().capacity() - converting.held);
  cells->lastRow = data.LastRow();
  cells->lastColumn = data.LastColumn();
  sheet.converted = std::move(cells);
  return true;
}

void Reader::LookAt(const std::string& part, Sheet& sheet) {
  std::map<std::string, Relationship> relationships;
  if (!ReadRelationships(zip_, part, relationships)) Damaged();
  for (const auto& [id, r] : relationships) {
    if (r.type == "comments") ReadComments(r.target, sheet);
  }
}

bool Reader::Replaced(const std::string& name) const {
  Workbook names;
  for (const std::string& replaced : options_.replaced) names.sheets.emplace_back().name = replaced;
  return names.Find(name) != nullptr;
}

// A sheet is carried over when the file's cell formats are this program's
// own and it has no shared texts (so the sheet's cells mean the same in the
// new file), and the sheet's relationships are none, or its comments as this
// program writes them holding nothing but the live marker.
bool Reader::CarryOver(const std::string& name, const std::string& part, Sheet& sheet) {
  if (!options_.carryOver || !ownStyles_ || zip_.Has("xl/sharedStrings.xml") || !zip_.Has(part)) return false;
  std::map<std::string, Relationship> relationships;
  if (!ReadRelationships(zip_, part, relationships)) return false;
  if (!relationships.empty()) {
    auto comments = relationships.find("rId1");
    auto shapes = relationships.find("rId2");
    if (relationships.size() != 2 || comments == relationships.end() || comments->second.type != "comments" ||
        shapes == relationships.end() || shapes->second.type != "vmlDrawing") {
      return false;
    }
    Sheet marked;
    if (ReadComments(comments->second.target, marked) != 1 || !marked.HasMarker()) return false;
    sheet.comment = marked.comment;
  }
  sheet.name = name;
  sheet.carried = CarriedPart{path_, part};
  return true;
}

// Only the characters that are compared are kept of a comment.
int Reader::ReadComments(const std::string& part, Sheet& sheet) {
  int count = 0;
  std::string reference, text;
  bool inComment = false, inText = false;
  XmlEvents events;
  events.start = [&](const std::string& name, const XmlAttributes& a) {
    if (name == "comment") {
      inComment = true;
      reference = Attribute(a, "ref");
      text.clear();
    }
    inText = inComment && name == "t";
  };
  events.text = [&](std::string_view t) {
    if (inText && text.size() < kComparedCharacters) text += t.substr(0, kComparedCharacters - text.size());
  };
  events.end = [&](const std::string& name) {
    inText = false;
    if (name != "comment") return;
    inComment = false;
    ++count;
    if (reference == "A1" && text == LiveMarkerText()) sheet.comment = text;
    else Lose("comments");
  };
  Parse(part, events);
  return count;
}

// A picture's bytes are charged as they are unpacked.
PictureBytes Reader::PictureOf(const std::string& target) {
  auto known = pictureBytes_.find(target);
  if (known != pictureBytes_.end()) return known->second;
  Hold(kEntryBytes + target.size());
  std::vector<unsigned char> bytes;
  const bool read = zip_.Unpack(target, [&](std::string_view piece) {
    const size_t before = bytes.capacity();
    bytes.insert(bytes.end(), piece.begin(), piece.end());
    Hold(bytes.capacity() - before);
    return true;
  });
  if (!read && zip_.Has(target)) Damaged();
  PictureBytes shared = read ? SharePictureBytes(std::move(bytes)) : nullptr;
  pictureBytes_[target] = shared;
  return shared;
}

namespace {

bool IsAnchor(const std::string& name) {
  return name == "twoCellAnchor" || name == "oneCellAnchor" || name == "absoluteAnchor";
}

// A picture's cell number from 0 below the limit; -1 for anything else.
int AnchorNumber(const std::string& text, int limit) {
  const long number = Digits(std::string_view(text).substr(0, text.find_last_not_of(" \t\r\n") + 1), 7);
  return number < limit ? static_cast<int>(number) : -1;
}

}  // namespace

void Reader::ReadDrawing(const std::string& part, Sheet& sheet) {
  if (!zip_.Has(part)) return;
  std::map<std::string, Relationship> relationships;
  if (!ReadRelationships(zip_, part, relationships)) Damaged();
  SheetPicture picture;
  std::string embed, position, text;
  bool inFrom = false;
  XmlEvents events;
  events.start = [&](const std::string& name, const XmlAttributes& a) {
    if (IsAnchor(name)) {
      picture = SheetPicture{};
      embed.clear();
    } else if (name == "from") {
      inFrom = true;
    } else if (inFrom && (name == "col" || name == "row")) {
      position = name;
      text.clear();
    } else if (name == "blip") {
      embed = Attribute(a, "r:embed");
    } else if (name == "graphicFrame") {
      Lose("charts");
    } else if (name == "sp" || name == "cxnSp") {
      Lose("shapes");
    }
  };
  events.text = [&](std::string_view t) {
    if (!position.empty() && text.size() < kComparedCharacters) text += t.substr(0, kComparedCharacters - text.size());
  };
  events.end = [&](const std::string& name) {
    if (!position.empty()) {
      const bool column = position == "col";
      int& place = column ? picture.column : picture.row;
      place = AnchorNumber(text, column ? Limits::kColumns : Limits::kRows);
      if (place < 0) Damaged();
      position.clear();
    }
    if (name == "from") inFrom = false;
    if (IsAnchor(name) && !embed.empty()) EndPicture(relationships, embed, picture, sheet);
  };
  Parse(part, events);
}

void Reader::EndPicture(const std::map<std::string, Relationship>& relationships, const std::string& embed,
                        SheetPicture& picture, Sheet& sheet) {
  auto it = relationships.find(embed);
  const std::string target = it != relationships.end() ? it->second.target : std::string();
  const std::string extension = target.substr(target.rfind('.') + 1);
  PictureBytes bytes = PictureOf(target);
  if (!bytes || (extension != "png" && extension != "jpeg" && extension != "jpg")) {
    Lose("pictures of other kinds");
    return;
  }
  if (picture.row < 0 || picture.column < 0) return;
  Count(pictures_, Limits::kPictures);
  picture.extension = extension == "png" ? "png" : "jpeg";
  picture.data = std::move(bytes);
  sheet.pictures.push_back(std::move(picture));
}

const char* const kTooLarge = "the file holds more than a workbook that can be kept (past what its reading may cost)";

bool Reader::Run(std::string& problem) {
  CheckParts();
  ReadTitle();
  const bool stylesRead = ReadStyles();
  if (!stylesRead && !zip_.OverBudget()) {
    problem = "the styles part is not well-formed";
    return false;
  }
  const bool sheetsRead = stylesRead && ReadSheets(problem);
  if (zip_.OverBudget()) {
    problem = kTooLarge;
    return false;
  }
  return sheetsRead;
}

LoadStatus LoadWorkbook(const std::string& path, LoadedWorkbook& loaded, std::string& problem,
                        const LoadOptions& options) {
  loaded = LoadedWorkbook{};
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return LoadStatus::Missing;
  if (!S_ISREG(info.st_mode)) {
    problem = "not a file that holds a workbook";
    return LoadStatus::Unreadable;
  }
  try {
    ZipReader zip(path, options.budget.unpackedBytes, options.budget.elements);
    if (!zip.IsOpen()) {
      problem = zip.Fault().empty() ? "not a workbook file" : "a part of the file is damaged (" + zip.Fault() + ")";
      return LoadStatus::Unreadable;
    }
    Reader reader(path, zip, loaded, options);
    if (reader.Run(problem)) return LoadStatus::Loaded;
  } catch (const PastBudget&) {
    problem = kTooLarge;
  } catch (const DamagedPart&) {
    problem = "a part of the file is damaged";
  } catch (const std::exception& error) {
    problem = std::string("the file cannot be read whole: ") + error.what();
  }
  loaded = LoadedWorkbook{};
  return LoadStatus::Unreadable;
}

}  // namespace exports
