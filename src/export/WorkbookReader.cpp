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
#include <system_error>
#include <thread>

#include "core/ReplacingOutput.h"
#include "core/Utf8.h"
#include "export/SharedTexts.h"
#include "export/SheetCells.h"
#include "export/SheetXml.h"
#include "export/WorkbookFile.h"
#include "export/XmlParts.h"

namespace exports {

namespace {

using Limits = WorkbookLimits;

// For an entry of a table (a style, a sheet of the workbook part) what it
// takes at most.
constexpr unsigned long long kEntryBytes = 64;
// The characters of a title or a comment that are compared, and one more.
constexpr size_t kComparedCharacters = 1024;
// Other programs' sheets are converted this many at a time at most, and only
// sheets this large take a thread of their own (a small one costs less than
// a thread's start).
constexpr unsigned kMostConverting = 4;
constexpr unsigned long long kLargeSheetBytes = 1 << 20;
// The shared-text table takes at most this part of what a read may hold:
// each of its texts costs the work of several elements to keep.
constexpr unsigned long long kSharedTextShare = 8;
// The sheets out of order that are read whole for a rewrite (as no program
// stores one) take at most this part of it, together: each of their cells
// costs the work of many elements to hold and to let go.
constexpr unsigned long long kOutOfOrderShare = 8;

// A sheet whose cells are read (or converted) once the workbook's sheets are
// known, several at a time where they are converted: its part, and what the
// reading came to.
struct CellsToRead {
  size_t sheet = 0;  // in the workbook read
  std::string part;
  unsigned long long size = 0;  // unpacked, as the zip's directory says
  bool read = false;
  std::vector<std::string> lost;
  std::exception_ptr error;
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
  void Hold(unsigned long long bytes) { held_.Hold(bytes); }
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
  bool ListSheet(const std::string& name, const std::string& part, std::vector<CellsToRead>& cells);
  void ReadCells(std::vector<CellsToRead>& cells);
  void ReadCellsOf(const ZipReader& zip, CellsToRead& cells);
  bool TakeCells(CellsToRead& cells, std::string& problem);
  void ReadSheetParts(const std::string& part, Sheet& sheet);
  PictureBytes PictureOf(const std::string& target);
  void EndPicture(const std::map<std::string, Relationship>& relationships, const std::string& embed,
                  SheetPicture& picture, Sheet& sheet);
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
  HeldBytes held_{options_.budget.heldBytes};
  // What the sheets read whole for a rewrite hold, shared by the threads.
  HeldBytes wholeSheets_{options_.budget.heldBytes / kOutOfOrderShare};
  long pictures_ = 0;
  long keptSheets_ = 0;                 // sheets kept besides the replaced ones
  std::set<std::string> sheetNames_;    // as sheet names are compared
  SharedTexts strings_{held_};
  std::map<std::string, PictureBytes> pictureBytes_;  // by part, shared by the anchors that name it
  Styles styles_;
};

bool StartsWith(const std::string& text, const std::string& prefix) { return text.compare(0, prefix.size(), prefix) == 0; }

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
  events.start = [&](std::string_view name, const XmlAttributes&) {
    if (name == "si") {
      inString = true;
      text.Clear();
    }
    if (name == "rPh") ++phonetic;
    inText = inString && name == "t" && phonetic == 0;
  };
  events.end = [&](std::string_view name) {
    if (name == "rPh") --phonetic;
    if (name == "si" && inString) KeepSharedText(text);
    inString = inString && name != "si";
    inText = false;
  };
  // What a text being gathered holds is charged as it grows.
  unsigned long long gathered = 0;
  events.text = [&](std::string_view piece) {
    if (!inText) return;
    text.Add(piece);
    const unsigned long long holds = HeapBytes(text.text);
    if (holds > gathered) Hold(holds - gathered);
    gathered = std::max(gathered, holds);
  };
  Parse("xl/sharedStrings.xml", events);
  held_.Release(gathered);
}

// The table is held besides the sheets that show its texts, so that it may
// take only a part of what the read may hold (every block of it counted):
// far more than the distinct texts of any workbook this program writes, and
// a table of millions of texts that hardly a cell shows is refused long
// before its reading costs more than a read may.
void Reader::KeepSharedText(GatheredText& text) {
  const bool cut = text.Cut();
  strings_.Add(std::move(text.text), cut);
  if (strings_.Holds() > options_.budget.heldBytes / kSharedTextShare) throw PastBudget();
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

bool IsClear(std::string_view flag) { return flag == "0" || flag == "false"; }

// An alignment or protection of a cell format whose every attribute has the
// value it has when left out (as other programs write them into every cell
// format) changes nothing the model cannot hold.
bool AtDefaults(const std::string& element, const XmlAttributes& a) {
  using Rule = std::function<bool(std::string_view)>;
  static const std::map<std::string, Rule, std::less<>> kAlignment = {
      {"horizontal", [](std::string_view v) { return v == "general"; }},
      {"vertical", [](std::string_view v) { return v == "bottom"; }},
      {"textRotation", [](std::string_view v) { return v == "0"; }},
      {"indent", [](std::string_view v) { return v == "0"; }},
      {"relativeIndent", [](std::string_view v) { return v == "0"; }},
      {"readingOrder", [](std::string_view v) { return v == "0"; }},
      {"wrapText", IsClear},
      {"shrinkToFit", IsClear},
      {"justifyLastLine", IsClear}};
  static const std::map<std::string, Rule, std::less<>> kProtection = {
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

// The sheets are listed first (a replaced sheet by its name and place, one
// of this program's carried over as it is stored), then the others' cells
// are read: another program's sheets, for a rewrite, converted several at a
// time. What is lost comes in the sheets' order either way.
bool Reader::ReadSheets(std::string& problem) {
  std::vector<std::pair<std::string, std::string>> sheets;
  if (!zip_.Has("xl/workbook.xml") || !ListSheets(sheets)) {
    problem = zip_.Has("xl/workbook.xml") ? "the workbook part is not well-formed" : "no workbook part";
    return false;
  }
  std::map<std::string, Relationship> relationships;
  if (!ReadRelationships(zip_, "xl/workbook.xml", relationships)) Damaged();
  std::vector<CellsToRead> cells;
  for (const auto& [name, id] : sheets) {
    auto it = relationships.find(id);
    if (it == relationships.end() || it->second.type != "worksheet") {
      Lose(it != relationships.end() && it->second.type == "chartsheet" ? "charts" : "sheets of other kinds");
    } else if (Keepable(name) && !ListSheet(name, it->second.target, cells)) {
      problem = "sheet \"" + name + "\" cannot be read";
      return false;
    }
  }
  ReadCells(cells);
  for (CellsToRead& sheet : cells) {
    if (!TakeCells(sheet, problem)) return false;
  }
  return true;
}

// Adds the sheet to the workbook read; one whose cells are to be read goes
// on the list. False for a part that is not there.
bool Reader::ListSheet(const std::string& name, const std::string& part, std::vector<CellsToRead>& cells) {
  Sheet& sheet = loaded_.workbook.sheets.emplace_back();
  sheet.name = name;
  if (options_.namesOnly) {
    LookAt(part, sheet);
  } else if (!Replaced(name) && !CarryOver(name, part, sheet)) {
    if (!zip_.Has(part)) return false;
    CellsToRead& read = cells.emplace_back();
    read.sheet = loaded_.workbook.sheets.size() - 1;
    read.part = part;
    read.size = zip_.UnpackedSize(part);
  }
  return true;
}

// The largest sheets first, so that the last to end is a small one.
void Reader::ReadCells(std::vector<CellsToRead>& cells) {
  if (cells.empty()) return;
  ReadSharedStrings();
  std::vector<CellsToRead*> order;
  for (CellsToRead& sheet : cells) order.push_back(&sheet);
  std::stable_sort(order.begin(), order.end(), [](auto* a, auto* b) { return a->size > b->size; });
  const auto large = static_cast<unsigned>(
      std::count_if(order.begin(), order.end(), [](auto* sheet) { return sheet->size >= kLargeSheetBytes; }));
  const unsigned threads =
      options_.carryOver ? std::min<unsigned>({kMostConverting, std::thread::hardware_concurrency(), large}) : 1;
  std::atomic<size_t> next{0};
  const auto work = [&](const ZipReader& zip) {
    for (size_t i = next++; i < order.size(); i = next++) ReadCellsOf(zip, *order[i]);
  };
  // This thread reads too; another that cannot start its reading leaves the
  // sheets to the others, and where no more threads can be made, fewer share
  // them.
  std::vector<std::thread> pool;
  try {
    for (unsigned t = 1; t < threads; ++t) {
      pool.emplace_back([&] {
        try {
          const ZipReader zip(path_, zip_.Allowance());
          work(zip);
        } catch (...) {
        }
      });
    }
  } catch (const std::system_error&) {
  }
  work(zip_);
  for (std::thread& thread : pool) thread.join();
}

// Runs in any thread: touches nothing but its own sheet and what it reads.
void Reader::ReadCellsOf(const ZipReader& zip, CellsToRead& cells) {
  try {
    if (!zip.IsOpen()) throw DamagedPart();
    SheetCells reading(zip, strings_, styles_, held_, wholeSheets_);
    cells.read = reading.Read(cells.part, loaded_.workbook.sheets[cells.sheet], options_.carryOver);
    cells.lost = reading.Lost();
  } catch (...) {
    cells.error = std::current_exception();
  }
}

// What reading the sheet's cells came to, in the sheets' order; then the
// parts the sheet refers to.
bool Reader::TakeCells(CellsToRead& cells, std::string& problem) {
  if (cells.error) std::rethrow_exception(cells.error);
  Sheet& sheet = loaded_.workbook.sheets[cells.sheet];
  if (!cells.read) {
    problem = "sheet \"" + sheet.name + "\" cannot be read";
    return false;
  }
  for (const std::string& lost : cells.lost) Lose(lost);
  ReadSheetParts(cells.part, sheet);
  return true;
}

void Reader::ReadSheetParts(const std::string& part, Sheet& sheet) {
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

// A picture's bytes are charged as they are unpacked, before they are held.
PictureBytes Reader::PictureOf(const std::string& target) {
  auto known = pictureBytes_.find(target);
  if (known != pictureBytes_.end()) return known->second;
  Hold(kEntryBytes + target.size());
  std::vector<unsigned char> bytes;
  const bool read = zip_.Unpack(target, [&](std::string_view piece) {
    // The bytes grow to twice their size at least: while they are copied,
    // the old block and the new are both held.
    if (bytes.size() + piece.size() > bytes.capacity()) {
      const size_t before = bytes.capacity();
      const size_t capacity = std::max(bytes.size() + piece.size(), 2 * before);
      Hold(AllocatedBytes(capacity));
      bytes.reserve(capacity);
      held_.Release(AllocatedBytes(before));
    }
    bytes.insert(bytes.end(), piece.begin(), piece.end());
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

const char* const kTooLarge = "the file is too large to be read and kept (past what its reading may cost)";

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
  core::RecoverInterruptedWrite(path);
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return LoadStatus::Missing;
  if (!S_ISREG(info.st_mode)) {
    problem = "not a file that holds a workbook";
    return LoadStatus::Unreadable;
  }
  try {
    ZipReader zip(path, options.budget.unpackedBytes, options.budget.steps);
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
