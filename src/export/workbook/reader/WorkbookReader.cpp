// Reading an .xlsx file back into the workbook model, noting what the model
// cannot hold.
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <stdexcept>

#include "core/ReplacingOutput.h"
#include "core/Utf8.h"
#include "export/workbook/reader/SharedTexts.h"
#include "export/workbook/reader/SheetCells.h"
#include "export/workbook/writer/SheetXml.h"
#include "export/workbook/reader/StylesPart.h"
#include "export/workbook/WorkbookFile.h"
#include "export/workbook/xml/XmlParts.h"
#include "export/workbook/zip/ZipDirectory.h"

namespace exports {

namespace {

using Limits = WorkbookLimits;

// The characters of a title that are compared, and one more.
constexpr size_t kComparedCharacters = 1024;
// The shared-text table takes at most this part of what a read may hold:
// each of its texts costs the work of several elements to keep.
constexpr unsigned long long kSharedTextShare = 8;
// A sheet's name longer than this marks the workbook part damaged: the
// spreadsheet names a sheet with 31 characters at most.
constexpr size_t kMostSheetNameCharacters = 255;
// What the model holds for a sheet besides its name (the list of sheets
// grows to twice its length).
constexpr unsigned long long kSheetBytes = 2 * sizeof(Sheet);

// A sheet as the workbook part lists it: its name and relationship id.
using ListedSheets = ReadList<std::pair<ReadText, ReadText>>;

// The part's text of `text`, no more than the compared characters.
void KeepCompared(ReadText& kept, std::string_view text) {
  if (kept.size() < kComparedCharacters) kept += text.substr(0, kComparedCharacters - kept.size());
}

class Reader {
 public:
  Reader(const ZipReader& zip, LoadedWorkbook& loaded, const LoadOptions& options)
      : zip_(zip), loaded_(loaded), options_(options), memory_(zip.Memory()),
        stringsMemory_(memory_.Budget() / kSharedTextShare, memory_.Clock(), &memory_), lost_(memory_),
        sheetNames_(memory_), strings_(stringsMemory_), pictureBytes_(memory_), styles_(memory_) {}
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
  bool ListSheets(ListedSheets& sheets);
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
  bool ReadSheet(Sheet& sheet, std::string_view part, std::string& problem);
  void ReadSheetParts(std::string_view part, Sheet& sheet);
  PictureBytes PictureOf(std::string_view target);
  void EndPicture(const Relationships& relationships, std::string_view embed, SheetPicture& picture, Sheet& sheet);
  void ReadComments(std::string_view part, Sheet& sheet);
  void ReadDrawing(std::string_view part, Sheet& sheet);
  // Puts a text into the model, charged as the model holds it.
  void Keep(std::string& into, std::string_view text) {
    into.assign(text);
    memory_.Hold(HeapBytes(into));
  }

  const ZipReader& zip_;
  LoadedWorkbook& loaded_;
  const LoadOptions& options_;
  ReadMemory& memory_;
  // A share of it: what the shared-text table holds.
  ReadMemory stringsMemory_;
  LostItems lost_;
  bool stringsRead_ = false;
  long pictures_ = 0;
  ReadSet<ReadText> sheetNames_;  // as sheet names are compared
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
      if (name.back() != '/') Lose("charts");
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

// Read when the first sheet's cells are read. Of a text, no more is kept
// than a cell holds. The table may take only a share of what the read may
// hold (a table of millions of texts that hardly a cell shows is refused
// long before its reading costs more than a read may).
void Reader::ReadSharedStrings() {
  if (stringsRead_) return;
  stringsRead_ = true;
  bool inString = false;
  RichText text(memory_);
  XmlEvents events;
  events.start = [&](std::string_view name, const XmlAttributes&) {
    if (name == "si") {
      inString = true;
      text.Clear();
    } else if (inString) {
      text.Start(name);
    }
  };
  events.end = [&](std::string_view name) {
    if (name == "si" && inString) {
      const bool cut = text.text.Cut();
      strings_.Add(text.text.text, cut);
      inString = false;
    } else if (inString) {
      text.End(name);
    }
  };
  events.text = [&](std::string_view piece) {
    if (inString) text.Text(piece);
  };
  Parse("xl/sharedStrings.xml", events);
}

// ---- Sheets ----------------------------------------------------------------

// A sheet is kept only where the writer can write it: under a name that it
// takes and that no sheet before it has, and while the workbook holds no
// more sheets than a workbook can.
bool Reader::Keepable(const std::string& name) {
  const std::string key = SheetNameKey(name);
  if (WritableSheetName(name) && sheetNames_.count(std::string_view(key)) == 0 &&
      static_cast<long>(sheetNames_.size()) < kMostSheets) {
    sheetNames_.emplace(key);
    return true;
  }
  Lose("sheet \"", name, "\"");
  return false;
}

// The sheets the workbook part lists, in order: name and relationship id. A
// name or an id longer than any workbook's marks the part damaged.
bool Reader::ListSheets(ListedSheets& sheets) {
  XmlEvents events;
  events.start = [&](std::string_view name, const XmlAttributes& a) {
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
    } else if (name == "customWorkbookViews") {
      Lose("custom views");
    }
  };
  return zip_.Parse("xl/workbook.xml", events);
}

bool Reader::ReadSheets(std::string& problem) {
  ListedSheets sheets(memory_);
  if (!zip_.Has("xl/workbook.xml") || !ListSheets(sheets)) {
    if (zip_.OverBudget()) throw PastBudget();
    problem = zip_.Has("xl/workbook.xml") ? "the workbook part is not well-formed" : "no workbook part";
    return false;
  }
  const Relationships relationships = RelationshipsOf("xl/workbook.xml");
  for (const auto& [listed, id] : sheets) {
    auto it = relationships.find(id);
    const std::string name(listed);
    if (it == relationships.end() || it->second.type != "worksheet") {
      Lose(it != relationships.end() && it->second.type == "chartsheet" ? "charts" : "sheets of other kinds");
      continue;
    }
    if (!Keepable(name)) continue;
    memory_.Hold(kSheetBytes);
    Sheet& sheet = loaded_.workbook.sheets.emplace_back();
    Keep(sheet.name, name);
    if (!ReadSheet(sheet, it->second.target, problem)) return false;
  }
  return true;
}

// The sheet's cells (not when only names are read) and the parts it refers
// to; false for a part that is not there or cannot be read.
bool Reader::ReadSheet(Sheet& sheet, std::string_view part, std::string& problem) {
  if (!zip_.Has(part)) {
    problem = "sheet \"" + ShownName(sheet.name) + "\" cannot be read";
    return false;
  }
  if (!options_.namesOnly) {
    ReadSharedStrings();
    SheetCells reading(zip_, strings_, styles_);
    if (!reading.Read(part, sheet)) {
      if (zip_.OverBudget()) throw PastBudget();
      problem = "sheet \"" + ShownName(sheet.name) + "\" cannot be read";
      return false;
    }
    for (const ReadText& lost : reading.Lost().Shown()) Lose(lost);
  }
  ReadSheetParts(part, sheet);
  return true;
}

void Reader::ReadSheetParts(std::string_view part, Sheet& sheet) {
  for (const auto& [id, r] : RelationshipsOf(part)) {
    if (r.type == "comments") {
      ReadComments(r.target, sheet);
    } else if (options_.namesOnly) {
      continue;
    } else if (r.type == "drawing") {
      ReadDrawing(r.target, sheet);
    } else if (r.type != "vmlDrawing" && r.type != "printerSettings" && r.type != "hyperlink") {
      Lose("other content (", r.type, ")");
    }
  }
}

// The live marker is kept as the sheet's comment; any other comment is lost.
void Reader::ReadComments(std::string_view part, Sheet& sheet) {
  CommentsOfPart comments;
  if (!ReadCommentsPart(zip_, part, comments)) {
    if (zip_.Has(part)) Damaged();
    return;
  }
  if (comments.marker) Keep(sheet.comment, LiveMarkerText());
  if (comments.count > (comments.marker ? 1 : 0)) Lose("comments");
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

const char* const kTooLarge = kTooLargeToRead;

bool Reader::Run(std::string& problem) {
  CheckParts();
  ReadTitle();
  if (!options_.namesOnly && !ReadStylesPart(zip_, styles_) && !zip_.OverBudget()) {
    problem = "the styles part is not well-formed";
    return false;
  }
  const bool sheetsRead = !zip_.OverBudget() && ReadSheets(problem);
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
  Reader reader(zip, loaded, options);
  if (!reader.Run(problem)) return false;
  for (const ReadText& lost : reader.Lost().Shown()) loaded.lost.emplace_back(lost);
  loaded.lostCount = reader.Lost().Count();
  return true;
}

}  // namespace

ReadTaken ReadTakenBy(const ReadAllowance& allowance, long long cpuNanoseconds) {
  return TakenBy(allowance, cpuNanoseconds);
}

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
