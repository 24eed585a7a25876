// Reading an .xlsx file back into the workbook model, noting what the model
// cannot hold.
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "core/ReplacingOutput.h"
#include "core/Utf8.h"
#include "export/SharedTexts.h"
#include "export/SheetCells.h"
#include "export/SheetXml.h"
#include "export/StylesPart.h"
#include "export/WorkbookFile.h"
#include "export/XmlParts.h"
#include "export/ZipDirectory.h"

namespace exports {

namespace {

using Limits = WorkbookLimits;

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
// A sheet's name longer than this marks the workbook part damaged: the
// spreadsheet names a sheet with 31 characters at most.
constexpr size_t kMostSheetNameCharacters = 255;
// What the model holds for a sheet besides its name (the list of sheets
// grows to twice its length).
constexpr unsigned long long kSheetBytes = 2 * sizeof(Sheet);
// Of a comment's reference, no more is kept than is compared ("A1").
constexpr size_t kReferenceBytes = 16;

// A sheet whose cells are read (or converted) once the workbook's sheets are
// known, several at a time where they are converted: its part, and what the
// reading came to.
struct CellsToRead {
  explicit CellsToRead(ReadMemory& memory) : part(memory), lost(memory) {}
  size_t sheet = 0;  // in the workbook read
  ReadText part;
  unsigned long long size = 0;  // unpacked, as the zip's directory says
  bool read = false;
  LostItems lost;
  std::exception_ptr error;
};

// A sheet as the workbook part lists it: its name and relationship id.
using ListedSheets = ReadList<std::pair<ReadText, ReadText>>;

// The window's active sheet and first tab as the workbook part gives them:
// their places among the sheets it lists (-1: none given).
struct WindowTabs {
  long active = -1, first = -1;
};

// The part's text of `text`, no more than the compared characters.
void KeepCompared(ReadText& kept, std::string_view text) {
  if (kept.size() < kComparedCharacters) kept += text.substr(0, kComparedCharacters - kept.size());
}

class Reader {
 public:
  Reader(const std::string& path, const ZipReader& zip, LoadedWorkbook& loaded, const LoadOptions& options)
      : path_(path), zip_(zip), loaded_(loaded), options_(options), memory_(zip.Memory()),
        stringsMemory_(memory_.Budget() / kSharedTextShare, memory_.Clock(), &memory_),
        wholeSheets_(memory_.Budget() / kOutOfOrderShare, memory_.Clock(), &memory_), lost_(memory_),
        replaced_(memory_), sheetNames_(memory_), strings_(stringsMemory_), pictureBytes_(memory_), styles_(memory_) {
    for (const std::string& name : options_.replaced) replaced_.emplace(SheetNameKey(name));
  }
  bool Run(std::string& problem);
  const LostItems& Lost() const { return lost_; }

 private:
  void Lose(std::string_view what) { lost_.Add(what); }
  void Lose(std::string_view before, std::string_view what, std::string_view after) {
    std::string item(before);
    item.append(ShownName(what)).append(after);
    lost_.Add(item);
  }
  // Counts one more of what the limits bound; the read stops once past the limit.
  void Count(long& count, long limit) {
    if (++count > limit) throw PastBudget();
  }
  // Ends the read: the file is damaged (or, where a part could not be read
  // because the budget ran out, too large).
  [[noreturn]] void Damaged() const {
    if (zip_.OverBudget()) throw PastBudget();
    throw DamagedPart();
  }
  bool Replaced(const std::string& name) const { return replaced_.count(std::string_view(SheetNameKey(name))) != 0; }
  void LookAt(std::string_view part, Sheet& sheet);
  bool ListSheets(ListedSheets& sheets, WindowTabs& tabs);
  void KeepSetting(std::string_view element, const XmlAttributes& a, WindowTabs& tabs);
  void KeepTab(std::string& sheet, const ListedSheets& sheets, long place);
  bool CarryOver(const std::string& name, std::string_view part, Sheet& sheet);
  // Parses a part as it is unpacked; one that is there but cannot be read
  // marks the file damaged. False when it is missing or damaged.
  bool Parse(std::string_view part, const XmlEvents& events) {
    if (zip_.Parse(part, events)) return true;
    if (zip_.Has(part)) Damaged();
    return false;
  }
  Relationships RelationshipsOf(std::string_view part) {
    Relationships relationships(memory_);
    if (!ReadRelationships(zip_, part, relationships)) Damaged();
    return relationships;
  }
  bool Keepable(const std::string& name);
  void CheckParts();
  void ReadTitle();
  void ReadSharedStrings();
  bool ReadSheets(std::string& problem);
  bool ListSheet(const std::string& name, std::string_view part, ReadList<CellsToRead>& cells);
  void ReadCells(ReadList<CellsToRead>& cells);
  void ReadCellsOf(const ZipReader& zip, CellsToRead& cells);
  bool TakeCells(CellsToRead& cells, std::string& problem);
  void ReadSheetParts(std::string_view part, Sheet& sheet);
  PictureBytes PictureOf(std::string_view target);
  void EndPicture(const Relationships& relationships, std::string_view embed, SheetPicture& picture, Sheet& sheet);
  // The number of comments read.
  int ReadComments(std::string_view part, Sheet& sheet);
  void ReadDrawing(std::string_view part, Sheet& sheet);
  // Puts a text into the model, charged as the model holds it.
  void Keep(std::string& into, std::string_view text) {
    into.assign(text);
    memory_.Hold(HeapBytes(into));
  }

  const std::string& path_;
  const ZipReader& zip_;
  LoadedWorkbook& loaded_;
  const LoadOptions& options_;
  ReadMemory& memory_;
  // Shares of it: what the shared-text table holds, and what the sheets out
  // of order read whole for a rewrite hold together.
  ReadMemory stringsMemory_;
  ReadMemory wholeSheets_;
  LostItems lost_;
  ReadSet<ReadText> replaced_;  // the sheets replaced, as sheet names are compared
  bool ownStyles_ = false;      // the styles part is the one this program writes
  bool stringsRead_ = false;
  long pictures_ = 0;
  long keptSheets_ = 0;               // sheets kept besides the replaced ones
  ReadSet<ReadText> sheetNames_;      // as sheet names are compared
  SharedTexts strings_;
  ReadMap<ReadText, PictureBytes> pictureBytes_;  // by part, shared by the anchors that name it
  Styles styles_;
};

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

void Reader::CheckParts() {
  static const char* kKnown[] = {"[Content_Types].xml", "_rels/",        "docProps/",         "xl/workbook.xml",
                                 "xl/_rels/",           "xl/worksheets/", "xl/sharedStrings.xml", "xl/styles.xml",
                                 "xl/theme/",           "xl/comments",   "xl/drawings/",      "xl/media/"};
  const size_t count = zip_.EntryCount();
  for (size_t i = 0; i < count; ++i) {
    const std::string_view name = zip_.EntryName(i);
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
      Lose("other content (", name, ")");
    }
  }
}

// Only the characters that are compared are kept of a title.
void Reader::ReadTitle() {
  bool inTitle = false;
  ReadText title(memory_);
  XmlEvents events;
  events.start = [&](std::string_view name, const XmlAttributes&) { inTitle = name == "title"; };
  events.end = [&](std::string_view) { inTitle = false; };
  events.text = [&](std::string_view text) {
    if (inTitle) KeepCompared(title, text);
  };
  Parse("docProps/core.xml", events);
  Keep(loaded_.workbook.title, title);
}

// Read when the first sheet is read or converted: a sheet that is carried
// over or replaced needs none of them. Of a text, no more is kept than a
// cell holds. The table may take only a share of what the read may hold (a
// table of millions of texts that hardly a cell shows is refused long
// before its reading costs more than a read may).
void Reader::ReadSharedStrings() {
  if (stringsRead_) return;
  stringsRead_ = true;
  int phonetic = 0;
  bool inString = false, inText = false;
  GatheredText text(memory_);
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
    if (name == "si" && inString) {
      const bool cut = text.Cut();
      strings_.Add(text.text, cut);
    }
    inString = inString && name != "si";
    inText = false;
  };
  events.text = [&](std::string_view piece) {
    if (inText) text.Add(piece);
  };
  Parse("xl/sharedStrings.xml", events);
}

// ---- Sheets ----------------------------------------------------------------

// A sheet is kept only where the writer can write it: under a name that it
// takes and that no sheet before it has, and while the workbook, with the
// sheets the export puts in, holds no more sheets than a workbook can.
bool Reader::Keepable(const std::string& name) {
  const bool replaced = Replaced(name);
  const std::string key = SheetNameKey(name);
  const long room = kMostSheets - static_cast<long>(options_.replaced.size());
  if (WritableSheetName(name) && sheetNames_.count(std::string_view(key)) == 0 && (replaced || keptSheets_ < room)) {
    sheetNames_.emplace(key);
    keptSheets_ += replaced ? 0 : 1;
    return true;
  }
  Lose("sheet \"", name, "\"");
  return false;
}

// The sheets the workbook part lists, in order: name and relationship id,
// and the settings of the whole workbook that a rewrite keeps (those of
// the part itself, not of an extension inside another element, which may
// have the same names). A name or an id longer than any workbook's marks
// the part damaged.
bool Reader::ListSheets(ListedSheets& sheets, WindowTabs& tabs) {
  int depth = 0;
  bool inWindows = false;
  XmlEvents events;
  events.start = [&](std::string_view name, const XmlAttributes& a) {
    if (++depth == 2) inWindows = name == "bookViews";
    if (name == "sheet") {
      const std::string_view sheet = Attribute(a, "name"), id = Attribute(a, "r:id");
      if (id.size() > RelationshipBounds::kIdBytes || sheet.size() > 4 * kMostSheetNameCharacters ||
          core::Utf8Length(sheet) > kMostSheetNameCharacters) {
        throw DamagedPart();
      }
      sheets.emplace_back(sheet, id);
      const std::string_view state = Attribute(a, "state");
      if (!state.empty() && state != "visible") Lose("hidden sheets");
    } else if (name == "definedName") {
      Lose("named ranges");
    } else if (depth == 2 && name == "customWorkbookViews") {
      Lose("custom views");
    } else if ((depth == 2 && name != "workbookView") || (depth == 3 && inWindows && name == "workbookView")) {
      KeepSetting(name, a, tabs);
    }
  };
  events.end = [&](std::string_view) { --depth; };
  return zip_.Parse("xl/workbook.xml", events);
}

// A setting that a rewrite keeps, the first time it comes, with the
// attributes kept of it (each name once: two of one name but for their
// prefixes would make the part written not well-formed); of the window,
// the places of its tabs. A value longer than any workbook's marks the part
// damaged.
void Reader::KeepSetting(std::string_view element, const XmlAttributes& a, WindowTabs& tabs) {
  const std::vector<WorkbookSettingKind>& kinds = WorkbookSettingKinds();
  const auto kind = std::find_if(kinds.begin(), kinds.end(), [&](const auto& k) { return k.element == element; });
  WorkbookSettings& settings = loaded_.workbook.settings;
  if (kind == kinds.end() || settings.Find(element) != nullptr) return;
  if (settings.elements.empty()) {
    memory_.Hold(AllocatedBytes(kinds.size() * sizeof(WorkbookSetting)));
    settings.elements.reserve(kinds.size());
  }
  WorkbookSetting& setting = settings.elements.emplace_back();
  Keep(setting.element, element);
  memory_.Hold(AllocatedBytes(kind->attributes.size() * sizeof(setting.attributes.front())));
  setting.attributes.reserve(kind->attributes.size());
  for (const auto& [name, value] : a) {
    if (value.size() > kMostSettingBytes) throw DamagedPart();
    const bool listed = std::find(kind->attributes.begin(), kind->attributes.end(), name) != kind->attributes.end();
    const bool kept = std::any_of(setting.attributes.begin(), setting.attributes.end(),
                                  [&](const auto& attribute) { return attribute.first == name; });
    if (element == "workbookView" && (name == "activeTab" || name == "firstSheet")) {
      (name == "activeTab" ? tabs.active : tabs.first) = Digits(value, 5);
    } else if (listed && !kept) {
      auto& [keptName, keptValue] = setting.attributes.emplace_back();
      Keep(keptName, name);
      Keep(keptValue, value);
    }
  }
}

void Reader::KeepTab(std::string& sheet, const ListedSheets& sheets, long place) {
  if (place >= 0 && static_cast<size_t>(place) < sheets.size()) Keep(sheet, sheets[static_cast<size_t>(place)].first);
}

// The sheets are listed first (a replaced sheet by its name and place, one
// of this program's carried over as it is stored), then the others' cells
// are read: another program's sheets, for a rewrite, converted several at a
// time. What is lost comes in the sheets' order either way.
bool Reader::ReadSheets(std::string& problem) {
  ListedSheets sheets(memory_);
  WindowTabs tabs;
  if (!zip_.Has("xl/workbook.xml") || !ListSheets(sheets, tabs)) {
    if (zip_.OverBudget()) throw PastBudget();
    problem = zip_.Has("xl/workbook.xml") ? "the workbook part is not well-formed" : "no workbook part";
    return false;
  }
  KeepTab(loaded_.workbook.settings.activeSheet, sheets, tabs.active);
  KeepTab(loaded_.workbook.settings.firstSheet, sheets, tabs.first);
  const Relationships relationships = RelationshipsOf("xl/workbook.xml");
  ReadList<CellsToRead> cells(memory_);
  for (const auto& [listed, id] : sheets) {
    auto it = relationships.find(id);
    const std::string name(listed);
    if (it == relationships.end() || it->second.type != "worksheet") {
      Lose(it != relationships.end() && it->second.type == "chartsheet" ? "charts" : "sheets of other kinds");
    } else if (Keepable(name) && !ListSheet(name, it->second.target, cells)) {
      problem = "sheet \"" + ShownName(name) + "\" cannot be read";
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
bool Reader::ListSheet(const std::string& name, std::string_view part, ReadList<CellsToRead>& cells) {
  memory_.Hold(kSheetBytes);
  Sheet& sheet = loaded_.workbook.sheets.emplace_back();
  Keep(sheet.name, name);
  if (options_.namesOnly) {
    LookAt(part, sheet);
  } else if (!Replaced(name) && !CarryOver(name, part, sheet)) {
    if (!zip_.Has(part)) return false;
    CellsToRead& read = cells.emplace_back(memory_);
    read.sheet = loaded_.workbook.sheets.size() - 1;
    read.part = part;
    read.size = zip_.UnpackedSize(part);
  }
  return true;
}

// The largest sheets first, so that the last to end is a small one.
void Reader::ReadCells(ReadList<CellsToRead>& cells) {
  if (cells.empty()) return;
  ReadSharedStrings();
  ReadList<CellsToRead*> order(memory_);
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
  // them. All read the one open file.
  std::vector<std::thread> pool;
  try {
    for (unsigned t = 1; t < threads; ++t) {
      pool.emplace_back([&] {
        try {
          const ZipReader zip(zip_, ZipReader::ForAnotherThread{});
          work(zip);
          zip.Allowance()->clock.Sample();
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
    SheetCells reading(zip, strings_, styles_, wholeSheets_);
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
    problem = "sheet \"" + ShownName(sheet.name) + "\" cannot be read";
    return false;
  }
  for (const ReadText& lost : cells.lost.Shown()) Lose(lost);
  ReadSheetParts(cells.part, sheet);
  return true;
}

void Reader::ReadSheetParts(std::string_view part, Sheet& sheet) {
  for (const auto& [id, r] : RelationshipsOf(part)) {
    if (r.type == "comments") {
      ReadComments(r.target, sheet);
    } else if (r.type == "drawing") {
      ReadDrawing(r.target, sheet);
    } else if (r.type != "vmlDrawing" && r.type != "printerSettings" && r.type != "hyperlink") {
      Lose("other content (", r.type, ")");
    }
  }
}

void Reader::LookAt(std::string_view part, Sheet& sheet) {
  for (const auto& [id, r] : RelationshipsOf(part)) {
    if (r.type == "comments") ReadComments(r.target, sheet);
  }
}

// A sheet is carried over when the file's cell formats are this program's
// own and it has no shared texts (so the sheet's cells mean the same in the
// new file), and the sheet's relationships are none, or its comments as this
// program writes them holding nothing but the live marker.
bool Reader::CarryOver(const std::string& name, std::string_view part, Sheet& sheet) {
  if (!options_.carryOver || !ownStyles_ || zip_.Has("xl/sharedStrings.xml") || !zip_.Has(part)) return false;
  Relationships relationships(memory_);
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
    Keep(sheet.comment, marked.comment);
  }
  sheet.carried = CarriedPart{path_, std::string(part)};
  memory_.Hold(HeapBytes(sheet.carried.file) + HeapBytes(sheet.carried.part));
  return true;
}

// Only the characters that are compared are kept of a comment.
int Reader::ReadComments(std::string_view part, Sheet& sheet) {
  int count = 0;
  ReadText reference(memory_), text(memory_);
  bool inComment = false, inText = false;
  XmlEvents events;
  events.start = [&](std::string_view name, const XmlAttributes& a) {
    if (name == "comment") {
      inComment = true;
      reference.assign(Attribute(a, "ref").substr(0, kReferenceBytes));
      text.clear();
    }
    inText = inComment && name == "t";
  };
  events.text = [&](std::string_view t) {
    if (inText) KeepCompared(text, t);
  };
  events.end = [&](std::string_view name) {
    inText = false;
    if (name != "comment") return;
    inComment = false;
    ++count;
    if (reference == "A1" && std::string_view(text) == LiveMarkerText()) Keep(sheet.comment, text);
    else Lose("comments");
  };
  Parse(part, events);
  return count;
}

// A picture's bytes are charged as they are unpacked, before they are held.
PictureBytes Reader::PictureOf(std::string_view target) {
  auto known = pictureBytes_.find(target);
  if (known != pictureBytes_.end()) return known->second;
  std::vector<unsigned char> bytes;
  const bool read = zip_.Unpack(target, [&](std::string_view piece) {
    // The bytes grow to twice their size at least: while they are copied,
    // the old block and the new are both held.
    if (bytes.size() + piece.size() > bytes.capacity()) {
      const size_t before = bytes.capacity();
      const size_t capacity = std::max(bytes.size() + piece.size(), 2 * before);
      memory_.Hold(AllocatedBytes(capacity));
      bytes.reserve(capacity);
      memory_.Release(AllocatedBytes(before));
    }
    bytes.insert(bytes.end(), piece.begin(), piece.end());
    return true;
  });
  if (!read && zip_.Has(target)) Damaged();
  PictureBytes shared = read ? SharePictureBytes(std::move(bytes)) : nullptr;
  pictureBytes_.emplace(target, shared);
  return shared;
}

bool IsAnchor(std::string_view name) {
  return name == "twoCellAnchor" || name == "oneCellAnchor" || name == "absoluteAnchor";
}

// A picture's cell number from 0 below the limit; -1 for anything else.
int AnchorNumber(std::string_view text, int limit) {
  const long number = Digits(text.substr(0, text.find_last_not_of(" \t\r\n") + 1), 7);
  return number < limit ? static_cast<int>(number) : -1;
}

void Reader::ReadDrawing(std::string_view part, Sheet& sheet) {
  if (!zip_.Has(part)) return;
  const Relationships relationships = RelationshipsOf(part);
  SheetPicture picture;
  // An id longer than any relationship's names none.
  ReadText embed(memory_), position(memory_), text(memory_);
  bool inFrom = false;
  XmlEvents events;
  events.start = [&](std::string_view name, const XmlAttributes& a) {
    if (IsAnchor(name)) {
      picture = SheetPicture{};
      embed.clear();
    } else if (name == "from") {
      inFrom = true;
    } else if (inFrom && (name == "col" || name == "row")) {
      position = name;
      text.clear();
    } else if (name == "blip") {
      embed.assign(Attribute(a, "r:embed").substr(0, RelationshipBounds::kIdBytes + 1));
    } else if (name == "graphicFrame") {
      Lose("charts");
    } else if (name == "sp" || name == "cxnSp") {
      Lose("shapes");
    }
  };
  events.text = [&](std::string_view t) {
    if (!position.empty()) KeepCompared(text, t);
  };
  events.end = [&](std::string_view name) {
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

void Reader::EndPicture(const Relationships& relationships, std::string_view embed, SheetPicture& picture,
                        Sheet& sheet) {
  auto it = relationships.find(embed);
  const std::string_view target = it != relationships.end() ? std::string_view(it->second.target) : std::string_view();
  const std::string_view extension = target.substr(target.rfind('.') + 1);
  PictureBytes bytes = PictureOf(target);
  if (!bytes || (extension != "png" && extension != "jpeg" && extension != "jpg")) {
    Lose("pictures of other kinds");
    return;
  }
  if (picture.row < 0 || picture.column < 0) return;
  Count(pictures_, Limits::kPictures);
  picture.extension = extension == "png" ? "png" : "jpeg";
  picture.data = std::move(bytes);
  memory_.Hold(2 * sizeof(SheetPicture));
  sheet.pictures.push_back(std::move(picture));
}

const char* const kTooLarge = "the file is too large to be read and kept (past what its reading may cost)";

bool Reader::Run(std::string& problem) {
  CheckParts();
  ReadTitle();
  const bool stylesRead = ReadStylesPart(zip_, styles_, ownStyles_);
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

// What the read took, its processor time as the clock last told it.
ReadTaken TakenBy(const ReadAllowance& allowance, long long cpuNanoseconds) {
  ReadTaken taken;
  taken.unpackedBytes = allowance.bytesGiven - allowance.bytes;
  taken.heldBytes = allowance.memory.Peak();
  taken.steps = allowance.stepsBounded ? allowance.stepsGiven - allowance.steps : 0;
  taken.cpuNanoseconds = cpuNanoseconds;
  return taken;
}

// Reads the file within the allowance; the problem said when it cannot.
bool Read(const std::string& path, const std::shared_ptr<ReadAllowance>& allowance, LoadedWorkbook& loaded,
          std::string& problem, const LoadOptions& options) {
  ZipReader zip(path, allowance);
  if (!zip.IsOpen()) {
    problem = zip.Fault().empty() ? "not a workbook file" : zip.Fault();
    return false;
  }
  Reader reader(path, zip, loaded, options);
  if (!reader.Run(problem)) return false;
  for (const ReadText& lost : reader.Lost().Shown()) loaded.lost.emplace_back(lost);
  loaded.lostCount = reader.Lost().Count();
  return true;
}

}  // namespace

// The clock is looked at once more when the read ends: a read past its time
// is refused, whatever ran last. A read that passed a budget is refused as
// too large, wherever it stopped and whatever the part it stopped in seemed.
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
  const ReadBudget& budget = options.budget;
  const auto allowance =
      std::make_shared<ReadAllowance>(budget.unpackedBytes, budget.heldBytes, budget.steps, budget.cpuNanoseconds);
  try {
    const bool read = Read(path, allowance, loaded, problem, options);
    loaded.taken = TakenBy(*allowance, allowance->clock.Sample());
    if (read) return LoadStatus::Loaded;
    if (allowance->Over()) problem = kTooLarge;
  } catch (const PastBudget&) {
    problem = kTooLarge;
  } catch (const DamagedPart&) {
    problem = allowance->Over() ? kTooLarge : "a part of the file is damaged";
  } catch (const std::exception& error) {
    problem = allowance->Over() ? std::string(kTooLarge)
                                : std::string("the file cannot be read whole: ") + error.what();
  }
  const ReadTaken taken = TakenBy(*allowance, allowance->clock.SpentNow());
  loaded = LoadedWorkbook{};
  loaded.taken = taken;
  return LoadStatus::Unreadable;
}

}  // namespace exports
