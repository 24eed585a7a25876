#pragma once
// Workbooks made to hurt the reader, generated with the project's zip writer:
// parts that unpack to far more than they take, declared sizes and CRCs that
// lie, millions of empty cells, texts or distinct names in a few kilobytes,
// sheets the writer cannot write, entries by the hundred thousand (in a zip
// with the large-file records), entries whose names other readers take
// differently, entries that share their bytes, one part opened over and
// over, a text that hardly compresses shown by thousands of cells, names,
// types, targets and settings longer than any workbook's, and the zip's own
// records made by hand in the shapes that cost a zip library most to open
// (names in one bucket of a name hash, end records by the thousand, extra
// fields by the thousand) or that other readers take otherwise (local
// headers that do not agree with the directory).
// (A zip without its large-file extensions holds at most 65,535 entries,
// which bounds the rows of many sheets and many entries.)
// Each row comes in two sizes: the full one (files up to 25 MB, read with the
// reader's own budgets, as bench/export_bench.cpp measures them) and a small
// one (read with the small budgets below, as the unit test checks them).
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>
#include <zlib.h>

#include "export/workbook/writer/SheetXml.h"
#include "export/workbook/WorkbookFile.h"
#include "export/workbook/zip/ZipWriter.h"

namespace hostile {

// The budgets the small rows are read with.
inline exports::ReadBudget SmallBudget() { return exports::ReadBudget{1 << 20, 1 << 20, 100'000}; }

// Gives a part's text piece by piece.
using Emit = std::function<void(std::string_view)>;
using Content = std::function<void(const Emit&)>;

struct Part {
  Part(std::string name, Content content, std::optional<unsigned long long> declaredSize = std::nullopt,
       std::optional<unsigned long> declaredCrc = std::nullopt)
      : name(std::move(name)), content(std::move(content)), declaredSize(declaredSize), declaredCrc(declaredCrc) {}

  std::string name;
  Content content;
  // What the zip's directory says instead of the truth, when it lies.
  std::optional<unsigned long long> declaredSize;
  std::optional<unsigned long> declaredCrc;
  // A directory entry only, which points at the stored bytes of this
  // earlier part.
  std::string sharesBytesOf;
  // Its header's flags: by default its name in UTF-8 (bit 11); without that
  // bit, in the old code page.
  unsigned flags = 0x0800;
};

// A part that is a directory entry pointing at another part's bytes.
inline Part Alias(std::string name, std::string of) {
  Part part(std::move(name), nullptr);
  part.sharesBytesOf = std::move(of);
  return part;
}

inline Content Text(std::string text) {
  return [text = std::move(text)](const Emit& give) { give(text); };
}

// `count` times the unit, between a head and a tail, given in pieces.
inline Content Repeated(std::string head, std::string unit, unsigned long long count, std::string tail) {
  return [=](const Emit& give) {
    give(head);
    std::string piece;
    for (unsigned long long i = 0; i < count; ++i) {
      piece += unit;
      if (piece.size() >= (1 << 20)) give(piece), piece.clear();
    }
    give(piece);
    give(tail);
  };
}

// Units made by a function of their number.
inline Content Numbered(std::string head, std::function<std::string(unsigned long long)> unit,
                        unsigned long long count, std::string tail) {
  return [=](const Emit& give) {
    give(head);
    std::string piece;
    for (unsigned long long i = 0; i < count; ++i) {
      piece += unit(i);
      if (piece.size() >= (1 << 20)) give(piece), piece.clear();
    }
    give(piece);
    give(tail);
  };
}

inline uint32_t Get(const std::string& bytes, size_t at, int width) {
  uint32_t value = 0;
  for (int i = width - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
  return value;
}

inline void Set(std::string& bytes, size_t at, int width, uint32_t value) {
  for (int i = 0; i < width; ++i) bytes[at + static_cast<size_t>(i)] = static_cast<char>(value >> (8 * i));
}

// Adds to a zip that ZipOut wrote (no comments, no extra fields) a directory
// entry for each alias, a copy of the entry of the part it names under its
// own name.
inline bool AddAliases(const std::string& path, const std::vector<const Part*>& aliases) {
  std::string bytes;
  {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  const size_t end = bytes.size() - 22;
  const size_t start = Get(bytes, end + 16, 4);
  std::map<std::string, std::string> records;  // by name, without it
  for (size_t at = start; at < end; at += 46 + Get(bytes, at + 28, 2)) {
    records[bytes.substr(at + 46, Get(bytes, at + 28, 2))] = bytes.substr(at, 46);
  }
  std::string added;
  for (const Part* alias : aliases) {
    if (records.count(alias->sharesBytesOf) == 0) return false;
    std::string record = records[alias->sharesBytesOf];
    Set(record, 28, 2, static_cast<uint32_t>(alias->name.size()));
    added += record + alias->name;
  }
  std::string tail = bytes.substr(end);
  const uint32_t entries = Get(tail, 10, 2) + static_cast<uint32_t>(aliases.size());
  Set(tail, 8, 2, entries);
  Set(tail, 10, 2, entries);
  Set(tail, 12, 4, Get(tail, 12, 4) + static_cast<uint32_t>(added.size()));
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes.substr(0, end) << added << tail;
  return static_cast<bool>(out.flush());
}

// Writes the parts, deflated, into a zip file; false when it cannot.
inline bool WriteZip(const std::string& path, const std::vector<Part>& parts) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return false;
  bool ok = true;
  std::vector<const Part*> aliases;
  {
    exports::ZipOut zip(out);
    for (const Part& part : parts) {
      if (!part.sharesBytesOf.empty()) {
        aliases.push_back(&part);
        continue;
      }
      exports::DeflatedBytes bytes;
      part.content([&](std::string_view piece) { bytes.Add(piece); });
      bytes.Finish(true);
      exports::ZipReader::Stored entry;
      entry.packed = bytes.CompressedSize();
      entry.crc = part.declaredCrc.value_or(bytes.Crc());
      entry.size = part.declaredSize.value_or(bytes.Size());
      entry.method = 8;
      entry.flags = part.flags;
      ok = ok && zip.AddStored(part.name, entry, [&](const exports::ZipOut::PackedBytes& put) {
        for (const auto& piece : bytes.Pieces()) {
          if (!put(piece)) return false;
        }
        return true;
      });
    }
    ok = ok && zip.Finish();
  }
  ok = std::fclose(out) == 0 && ok;
  return ok && (aliases.empty() || AddAliases(path, aliases));
}

inline const char* const kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
inline const char* const kRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

inline std::string SheetHead() {
  return std::string("<worksheet xmlns=\"") + kMain + "\" xmlns:r=\"" + kRel + "\"><sheetData>";
}
inline std::string SheetTail() { return "</sheetData></worksheet>"; }

// The parts of a workbook of the named sheets (sheet i in
// xl/worksheets/sheet<i+1>.xml, empty unless a part of that name follows).
inline std::vector<Part> Skeleton(const std::vector<std::string>& names) {
  const size_t count = names.size();
  std::vector<Part> parts;
  parts.push_back({"[Content_Types].xml",
                   Text("<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                        "<Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>")});
  parts.push_back({"_rels/.rels",
                   Text(std::string("<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                                    "<Relationship Id=\"rId1\" Type=\"") +
                        kRel + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>")});
  parts.push_back({"xl/workbook.xml",
                   Numbered(std::string("<workbook xmlns=\"") + kMain + "\" xmlns:r=\"" + kRel + "\"><sheets>",
                            [names](unsigned long long i) {
                              return "<sheet name=\"" + names[i] + "\" sheetId=\"" + std::to_string(i + 1) +
                                     "\" r:id=\"rId" + std::to_string(i + 1) + "\"/>";
                            },
                            count, "</sheets></workbook>")});
  parts.push_back({"xl/_rels/workbook.xml.rels",
                   Numbered("<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">",
                            [](unsigned long long i) {
                              const std::string n = std::to_string(i + 1);
                              return "<Relationship Id=\"rId" + n + "\" Type=\"" + kRel +
                                     "/worksheet\" Target=\"worksheets/sheet" + n + ".xml\"/>";
                            },
                            count, "</Relationships>")});
  return parts;
}

// One sheet "Mine" whose part is the content, with more parts after it.
inline std::vector<Part> OneSheet(Content sheet, std::vector<Part> more = {}) {
  std::vector<Part> parts = Skeleton({"Mine"});
  parts.push_back({"xl/worksheets/sheet1.xml", std::move(sheet)});
  for (Part& part : more) parts.push_back(std::move(part));
  return parts;
}

inline Content EmptySheet() { return Text(SheetHead() + SheetTail()); }

// What reading a row must come to.
enum class Outcome {
  Loaded,    // read
  TooLarge,  // refused: past what its reading may cost
  Damaged,   // refused: a part is damaged, or a sheet cannot be read
};

struct Row {
  const char* kind;
  // The row's parts, full size or small (written by ZipOut).
  std::function<std::vector<Part>(bool full)> parts;
  Outcome outcome;
  // Instead of the parts: the file's bytes, made record by record where the
  // zip's own records are what the row is about.
  std::function<std::string(bool full)> file = nullptr;
};

inline unsigned long long Sized(bool full, unsigned long long fullCount, unsigned long long smallCount) {
  return full ? fullCount : smallCount;
}

inline std::string Names(unsigned long long count, const std::string& prefix) {
  std::string names;
  for (unsigned long long i = 0; i < count; ++i) names += " " + prefix + std::to_string(i) + "=\"\"";
  return names;
}

// A sheet of rows of 16,384 empty cells.
inline std::vector<Part> EmptyCells(unsigned long long rows) {
  return OneSheet(Numbered(SheetHead(), [](unsigned long long) {
    std::string row = "<row>";
    for (int c = 0; c < 16'384; ++c) row += "<c/>";
    return row + "</row>";
  }, rows, SheetTail()));
}

// The names of `count` sheets, most of which the writer takes.
inline std::vector<std::string> ManySheetNames(unsigned long long count) {
  std::vector<std::string> names;
  for (unsigned long long i = 0; i < count; ++i) names.push_back(std::string("S").append(std::to_string(i)));
  return names;
}

inline std::vector<Part> ManySheets(unsigned long long count) {
  std::vector<Part> parts = Skeleton(ManySheetNames(count));
  for (unsigned long long i = 0; i < count; ++i) {
    parts.push_back({"xl/worksheets/sheet" + std::to_string(i + 1) + ".xml", EmptySheet()});
  }
  return parts;
}

inline std::vector<Part> UnknownEntries(unsigned long long count) {
  std::vector<Part> parts = OneSheet(EmptySheet());
  for (unsigned long long i = 0; i < count; ++i) parts.push_back({"custom/item" + std::to_string(i), Text("x")});
  return parts;
}

// Sheets whose names the writer refuses beside two it takes.
inline const std::vector<std::string>& RefusedNames() {
  static const std::vector<std::string> names = {"Kept", "a/b", "Detail", "DETAIL", std::string(40, 'n'),
                                                 "'quoted'", "Also kept"};
  return names;
}

inline std::vector<Part> RefusedSheetNames() {
  std::vector<Part> parts = Skeleton(RefusedNames());
  for (size_t i = 0; i < RefusedNames().size(); ++i) {
    parts.push_back({"xl/worksheets/sheet" + std::to_string(i + 1) + ".xml",
                     Text(SheetHead() + "<row r=\"1\"><c r=\"A1\"><v>" + std::to_string(i) + "</v></c></row>" +
                          SheetTail())});
  }
  return parts;
}

inline std::vector<Part> WithSheetPart(Part part) {
  std::vector<Part> parts = Skeleton({"Mine"});
  part.name = "xl/worksheets/sheet1.xml";
  parts.push_back(std::move(part));
  return parts;
}

// A sheet whose rows hold `count` cells, 1,000 a row, each the unit.
inline Content CellRows(const std::string& cell, unsigned long long count) {
  std::string row = "<row>";
  for (int c = 0; c < 1000; ++c) row += cell;
  return Repeated(SheetHead(), row + "</row>", (count + 999) / 1000, SheetTail());
}

inline Part SharedTextsPart(Content texts) {
  return {"xl/sharedStrings.xml", std::move(texts)};
}

// One shared text of `runs` rich-text runs of 1,000 characters, shown in A1.
inline std::vector<Part> TextOfManyRuns(unsigned long long runs) {
  return OneSheet(Text(SheetHead() + "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>" + SheetTail()),
                  {SharedTextsPart(Repeated(std::string("<sst xmlns=\"") + kMain + "\"><si>",
                                            "<r><rPr><b/></rPr><t>" + std::string(1000, 'x') + "</t></r>", runs,
                                            "</si></sst>"))});
}

// One shared text (of 30,000 characters), shown by `cells` cells (rounded
// up to rows of 1,000).
inline std::vector<Part> TextShownByManyCells(unsigned long long cells, size_t characters = 30'000) {
  return OneSheet(CellRows("<c t=\"s\"><v>0</v></c>", cells),
                  {SharedTextsPart(Text(std::string("<sst xmlns=\"") + kMain + "\"><si><t>" +
                                        std::string(characters, 'x') + "</t></si></sst>"))});
}

// `count` elements of 250 attributes each, whose names or values are
// `length` bytes.
inline std::vector<Part> LongAttributes(unsigned long long count, size_t length, bool names) {
  std::string element = "<x";
  for (int a = 0; a < 250; ++a) {
    element += " a" + std::to_string(a) + std::string(names ? length : 0, 'n') + "=\"" +
               std::string(names ? 0 : length, 'v') + "\"";
  }
  return OneSheet(Repeated(SheetHead(), element + "/>", count, SheetTail()));
}

// `count` sheets whose directory entries all point at the bytes of the
// first: a sheet of `cells` valued cells.
inline std::vector<Part> SheetsOnOneStream(unsigned long long count, unsigned long long cells) {
  std::vector<Part> parts = Skeleton(ManySheetNames(count));
  parts.push_back({"xl/worksheets/sheet1.xml", CellRows("<c><v>1</v></c>", cells)});
  for (unsigned long long i = 1; i < count; ++i) {
    parts.push_back(Alias("xl/worksheets/sheet" + std::to_string(i + 1) + ".xml", "xl/worksheets/sheet1.xml"));
  }
  return parts;
}

// `count` distinct shared texts of `characters` characters; the first
// `shown` of them each shown by a cell of its own.
inline std::vector<Part> DistinctLongTexts(unsigned long long count, size_t characters, unsigned long long shown) {
  const std::string text(characters, 'x');
  return OneSheet(Numbered(SheetHead(), [](unsigned long long i) {
                    return "<row><c t=\"s\"><v>" + std::to_string(i) + "</v></c></row>";
                  }, shown, SheetTail()),
                  {SharedTextsPart(Numbered(std::string("<sst xmlns=\"") + kMain + "\">", [text](unsigned long long i) {
                    const std::string number = std::to_string(i);
                    return "<si><t>" + number + text.substr(number.size()) + "</t></si>";
                  }, count, "</sst>"))});
}

// `rows` rows of 256 short attributes each.
inline std::vector<Part> RowsOfManyAttributes(unsigned long long rows) {
  return OneSheet(Repeated(SheetHead(), "<row" + Names(256, "a") + "/>", rows, SheetTail()));
}

// A sheet of `rows` rows of `columns` valued cells, each row's last cell
// first.
inline Content ReversedRows(unsigned long long rows, int columns) {
  return Numbered(SheetHead(), [columns](unsigned long long r) {
    const std::string number = std::to_string(r + 1);
    std::string row = "<row r=\"" + number + "\">";
    for (int c = columns - 1; c >= 0; --c) {
      std::string name;
      for (int n = c + 1; n > 0; n = (n - 1) / 26) name.insert(name.begin(), static_cast<char>('A' + (n - 1) % 26));
      row += "<c r=\"" + name + number + "\"><v>1</v></c>";
    }
    return row + "</row>";
  }, rows, SheetTail());
}

inline std::vector<Part> RowsInReverse(unsigned long long rows, int columns) {
  return OneSheet(ReversedRows(rows, columns));
}

// A sheet of `count` elements that the reader does not use, each with
// `attributes` attributes.
inline Content UnusedElements(unsigned long long count, int attributes) {
  std::string element = "<x";
  for (int a = 0; a < attributes; ++a) element += " " + std::string(1, static_cast<char>('a' + a)) + "=\"\"";
  return Repeated(SheetHead(), element + "/>", count, SheetTail());
}

// Sheets S0, S1 ... of the contents, with more parts after them.
inline std::vector<Part> Sheets(std::vector<Content> sheets, std::vector<Part> more = {}) {
  std::vector<Part> parts = Skeleton(ManySheetNames(sheets.size()));
  for (size_t i = 0; i < sheets.size(); ++i) {
    parts.push_back({"xl/worksheets/sheet" + std::to_string(i + 1) + ".xml", std::move(sheets[i])});
  }
  for (Part& part : more) parts.push_back(std::move(part));
  return parts;
}

// A sheet out of order: at full size of 31 rows of 16,380 cells, small of
// `smallRows` rows of 1,000.
inline Content OutOfOrderSheet(bool full, unsigned long long smallRows) {
  return ReversedRows(Sized(full, 31, smallRows), full ? 16'380 : 1'000);
}

// A shared-text table of `count` distinct texts of `characters` characters
// (of at least 8), none of them shown.
inline Part DistinctTexts(unsigned long long count, size_t characters) {
  return SharedTextsPart(Numbered(std::string("<sst xmlns=\"") + kMain + "\">", [characters](unsigned long long i) {
    std::string text = std::to_string(i);
    text.insert(0, characters - text.size(), 'x');
    return "<si><t>" + text + "</t></si>";
  }, count, "</sst>"));
}

// Sheets One and Two; the entry of Two twice over, or under a name that
// another reader takes otherwise, beside one that has its name.
inline std::vector<Part> AmbiguousSheetEntry(const std::string& second) {
  std::vector<Part> parts = Skeleton({"One", "Two"});
  const auto cell = [](const std::string& text) {
    return Text(SheetHead() + "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>" + text + "</t></is></c></row>" +
                SheetTail());
  };
  parts.push_back({"xl/worksheets/sheet1.xml", cell("one")});
  parts.push_back({"xl/worksheets/sheet2.xml", cell("two")});
  parts.push_back({second, cell("the other two")});
  return parts;
}

// The workbook of sheet "Mine" and two entries of one name more.
inline std::vector<Part> TwoEntriesOfOneName(const std::string& name) {
  std::vector<Part> parts = OneSheet(EmptySheet());
  for (const char* text : {"one", "other"}) parts.push_back({name, Text(text)});
  return parts;
}

// An entry's name of 60,000 characters with a line end, a carriage return
// and a tab in it.
inline std::string LongEntryName() { return "custom/a\nb\rc\t" + std::string(60'000, 'n'); }

// A row of a shared-text table of distinct texts, none of them shown:
// `full` or `small` of them.
inline Row TextsRow(const char* kind, unsigned long long full, unsigned long long small, size_t characters,
                    Outcome outcome) {
  return {kind, [=](bool isFull) { return OneSheet(EmptySheet(), {DistinctTexts(Sized(isFull, full, small), characters)}); },
          outcome};
}

// A row of `count` sheets out of order.
inline Row ReversedSheetsRow(const char* kind, size_t count, unsigned long long smallRows, Outcome outcome) {
  return {kind, [=](bool full) { return Sheets(std::vector<Content>(count, OutOfOrderSheet(full, smallRows))); },
          outcome};
}

// A row of unused elements of `attributes` attributes, refused by the steps.
inline Row UnusedElementsRow(const char* kind, int attributes) {
  return {kind, [=](bool full) { return OneSheet(UnusedElements(Sized(full, 25'000'000, 40'000), attributes)); },
          Outcome::TooLarge};
}

// ---- Long texts of every kind, many parts, many openings --------------------

inline std::string Put(uint64_t value, int width) {
  std::string bytes;
  for (int i = 0; i < width; ++i) bytes += static_cast<char>(value >> (8 * i));
  return bytes;
}

// An entry of a zip made record by record: its bytes stored, the extra
// fields of its directory record and of its local header, and what its
// local header says where it differs from the directory.
struct RawEntry {
  std::string name;
  std::string bytes;
  std::string centralExtra, localExtra;
  std::optional<std::string> localName;
  std::optional<uint16_t> localMethod;
  uint64_t moved = 0;  // bytes the directory puts its local header past where it is
  // What both say of its packing (the bytes are stored whatever they say).
  uint16_t method = 0;
  uint16_t flags = 0x0800;
};

// The entries of the parts, their contents whole.
inline std::vector<RawEntry> RawEntries(const std::vector<Part>& parts) {
  std::vector<RawEntry> entries;
  for (const Part& part : parts) {
    RawEntry& entry = entries.emplace_back();
    entry.name = part.name;
    part.content([&](std::string_view piece) { entry.bytes.append(piece); });
  }
  return entries;
}

// `count` empty entries named by `name` from their number.
inline void AddEmptyEntries(std::vector<RawEntry>& entries, unsigned long long count,
                            const std::function<std::string(unsigned long long)>& name) {
  for (unsigned long long i = 0; i < count; ++i) entries.emplace_back().name = name(i);
}

// A zip of the entries, stored, with the large-file end records (as a zip
// of more than 65,535 entries has them) when `large`, its end record (and
// what leads to it) `endRecords` times over at its end.
inline std::string RawZip(const std::vector<RawEntry>& entries, bool large, unsigned long long endRecords = 1) {
  std::string out, directory;
  for (const RawEntry& entry : entries) {
    const std::string& bytes = entry.bytes;
    const uint32_t crc = static_cast<uint32_t>(crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes.data()),
                                                     static_cast<uInt>(bytes.size())));
    const auto common = [&](uint16_t method, const std::string& name, const std::string& extra) {
      return Put(20, 2) + Put(entry.flags, 2) + Put(method, 2) + Put(0, 2) + Put(0x21, 2) + Put(crc, 4) +
             Put(bytes.size(), 4) + Put(bytes.size(), 4) + Put(name.size(), 2) + Put(extra.size(), 2);
    };
    directory += "PK\1\2" + Put(20, 2) + common(entry.method, entry.name, entry.centralExtra) + Put(0, 2) + Put(0, 2) +
                 Put(0, 2) + Put(0, 4) + Put(out.size() + entry.moved, 4) + entry.name + entry.centralExtra;
    const std::string localName = entry.localName.value_or(entry.name);
    out += "PK\3\4" + common(entry.localMethod.value_or(entry.method), localName, entry.localExtra) + localName + entry.localExtra + bytes;
  }
  const uint64_t count = entries.size(), at = out.size(), end64 = at + directory.size();
  out += directory;
  std::string end;
  if (large) {
    end += "PK\6\6" + Put(44, 8) + Put(45, 2) + Put(45, 2) + Put(0, 4) + Put(0, 4) + Put(count, 8) + Put(count, 8) +
           Put(directory.size(), 8) + Put(at, 8);
    end += "PK\6\7" + Put(0, 4) + Put(end64, 8) + Put(1, 4);
    end += "PK\5\6" + Put(0, 4) + Put(0xFFFF, 2) + Put(0xFFFF, 2) + Put(0xFFFFFFFF, 4) + Put(0xFFFFFFFF, 4) + Put(0, 2);
  } else {
    end += "PK\5\6" + Put(0, 4) + Put(count, 2) + Put(count, 2) + Put(directory.size(), 4) + Put(at, 4) + Put(0, 2);
  }
  for (unsigned long long i = 0; i < endRecords; ++i) out += end;
  return out;
}

inline bool WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << bytes;
  return static_cast<bool>(file.flush());
}

// The number in base 36.
inline std::string Base36(unsigned long long n) {
  std::string name;
  for (; name.empty() || n > 0; n /= 36) name.insert(name.begin(), "0123456789abcdefghijklmnopqrstuvwxyz"[n % 36]);
  return name;
}

// The parts, stored, and `empty` empty entries more (named by their number
// in base 36, under "e/"), in a zip with the large-file end records.
inline std::string Zip64(const std::vector<Part>& parts, unsigned long long empty) {
  std::vector<RawEntry> entries = RawEntries(parts);
  AddEmptyEntries(entries, empty, [](unsigned long long i) { return "e/" + Base36(i); });
  return RawZip(entries, true);
}

// Names that a hash of the form h = h * 33 + c puts in one bucket, however
// many: blocks of two characters that add up the same ("ac" and "bB"), one
// for each bit of the number, under "x/".
inline std::string OneBucketName(unsigned long long i, int blocks) {
  std::string name = "x/";
  for (int b = 0; b < blocks; ++b) name += (i >> b & 1) != 0 ? "bB" : "ac";
  return name;
}

// Extra fields of `count` each of `data` bytes (an id no reader knows).
inline std::string ExtraFields(size_t count, size_t data) {
  std::string fields;
  for (size_t i = 0; i < count; ++i) fields += Put(0x7A7A, 2) + Put(data, 2) + std::string(data, 'e');
  return fields;
}

// The parts of a workbook of one sheet "Mine" of one cell, as entries.
inline std::vector<RawEntry> OneCellEntries() {
  return RawEntries(OneSheet(Text(SheetHead() + "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>" + SheetTail())));
}

// The entries of a workbook of one cell whose sheet's entry is changed.
inline std::string ChangedSheetEntry(const std::function<void(RawEntry&)>& change) {
  std::vector<RawEntry> entries = OneCellEntries();
  change(entries.back());
  return RawZip(entries, false);
}

// The zip of the workbook of one cell (with the large-file end records when
// `large`) changed where its end record (the last 22 bytes) begins.
inline std::string ChangedEndRecord(bool large, const std::function<void(std::string&, size_t)>& change) {
  std::string bytes = RawZip(OneCellEntries(), large);
  change(bytes, bytes.size() - 22);
  return bytes;
}

// The end record's count of the entries changed by `more`.
inline std::string EntriesCounted(int more) {
  return ChangedEndRecord(false, [more](std::string& bytes, size_t end) {
    Set(bytes, end + 8, 2, static_cast<uint32_t>(static_cast<int>(Get(bytes, end + 8, 2)) + more));
    Set(bytes, end + 10, 2, static_cast<uint32_t>(static_cast<int>(Get(bytes, end + 10, 2)) + more));
  });
}

// A comment after the end record that holds the signature of another,
// whose directory would lie past it: a reader looking back from the end of
// the file meets that one first.
inline std::string EndSignatureInTheComment() {
  return ChangedEndRecord(false, [](std::string& bytes, size_t end) {
    const std::string comment = "saved as PK\5\6" + Put(0, 4) + Put(1, 2) + Put(1, 2) + Put(46, 4) +
                                Put(bytes.size() + 11, 4) + Put(0, 2);
    Set(bytes, end + 20, 2, static_cast<uint32_t>(comment.size()));
    bytes += comment;
  });
}

// The workbook of one sheet whose part's name begins with a capital, as
// some writers name it, beside the folder of its relationships ("_" sorts
// after the capitals and before the small letters): its cell, and the live
// marker of its comment, reached through them.
inline std::vector<Part> CapitalSheetBesideItsRelationships() {
  std::vector<Part> parts = Skeleton({"Mine"});
  parts[3].content = Text(std::string("<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                                      "relationships\"><Relationship Id=\"rId1\" Type=\"") +
                          kRel + "/worksheet\" Target=\"worksheets/Sheet1.xml\"/></Relationships>");
  parts.push_back({"xl/worksheets/Sheet1.xml",
                   Text(SheetHead() + "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>" + SheetTail())});
  parts.push_back({"xl/worksheets/_rels/Sheet1.xml.rels",
                   Text(std::string("<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                                    "relationships\"><Relationship Id=\"rId1\" Type=\"") +
                        kRel + "/comments\" Target=\"../comments1.xml\"/></Relationships>")});
  parts.push_back({"xl/comments1.xml", Text(std::string("<comments xmlns=\"") + kMain +
                                            "\"><commentList><comment ref=\"A1\"><text><t>" +
                                            exports::LiveMarkerText() + "</t></text></comment></commentList>"
                                            "</comments>")});
  return parts;
}

// Printable characters of every kind, markup among them, from a fixed seed:
// a text that hardly compresses.
inline std::string RandomText(size_t characters) {
  std::string text;
  uint32_t seed = 1;
  for (size_t i = 0; i < characters; ++i) {
    seed = seed * 1103515245u + 12345u;
    text += static_cast<char>(' ' + (seed >> 16) % 95);
  }
  return text;
}

inline std::string SharedTextsHead() { return std::string("<sst xmlns=\"") + kMain + "\">"; }

inline const char* const kPackageRelationships = "http://schemas.openxmlformats.org/package/2006/relationships";

// A relationships part of `count` relationships made by a function of their
// number (each a whole element).
inline Content RelationshipsOf(std::function<std::string(unsigned long long)> relationship, unsigned long long count) {
  return Numbered(std::string("<Relationships xmlns=\"") + kPackageRelationships + "\">", std::move(relationship),
                  count, "</Relationships>");
}

inline std::string RelationshipElement(const std::string& id, const std::string& type, const std::string& target) {
  return "<Relationship Id=\"" + id + "\" Type=\"" + type + "\" Target=\"" + target + "\"/>";
}

// One shared text of a cell's most random characters, shown by `cells`
// cells: a rewrite deflates it for each.
inline std::vector<Part> RandomTextShownByManyCells(unsigned long long cells) {
  return OneSheet(CellRows("<c t=\"s\"><v>0</v></c>", cells),
                  {SharedTextsPart(Text(SharedTextsHead() + "<si><t xml:space=\"preserve\">" +
                                        exports::Escaped(RandomText(exports::kMostCellCharacters)) + "</t></si></sst>"))});
}

// `sheets` sheets on one part, whose relationships name one small comments
// part `times` times: each is opened for each.
inline std::vector<Part> OnePartOpenedOverAndOver(unsigned long long sheets, unsigned long long times) {
  std::vector<Part> parts = Skeleton(ManySheetNames(sheets));
  parts[3] = {"xl/_rels/workbook.xml.rels", RelationshipsOf([](unsigned long long i) {
                return RelationshipElement("rId" + std::to_string(i + 1), std::string(kRel) + "/worksheet",
                                           "worksheets/sheet1.xml");
              }, sheets)};
  parts.push_back({"xl/worksheets/sheet1.xml", EmptySheet()});
  parts.push_back({"xl/worksheets/_rels/sheet1.xml.rels", RelationshipsOf([](unsigned long long i) {
                     return RelationshipElement("rId" + std::to_string(i + 1), std::string(kRel) + "/comments",
                                                "../comments1.xml");
                   }, times)});
  parts.push_back({"xl/comments1.xml", Text("<a/>")});
  return parts;
}

// Sheets whose names are `length` characters long, all on one part.
inline std::vector<Part> LongSheetNames(unsigned long long count, size_t length) {
  std::vector<std::string> names;
  for (unsigned long long i = 0; i < count; ++i) names.push_back(std::to_string(i) + std::string(length, 'n'));
  std::vector<Part> parts = Skeleton(names);
  parts[3] = {"xl/_rels/workbook.xml.rels", RelationshipsOf([](unsigned long long i) {
                return RelationshipElement("rId" + std::to_string(i + 1), std::string(kRel) + "/worksheet",
                                           "worksheets/sheet1.xml");
              }, count)};
  parts.push_back({"xl/worksheets/sheet1.xml", EmptySheet()});
  return parts;
}

// A sheet whose relationships are `count` of `type` with `target`.
inline std::vector<Part> SheetRelationships(unsigned long long count, std::function<std::string(unsigned long long)> id,
                                            std::string type, std::string target, std::vector<Part> more = {}) {
  more.insert(more.begin(), {"xl/worksheets/_rels/sheet1.xml.rels", RelationshipsOf([=](unsigned long long i) {
                               return RelationshipElement(id(i), type, target);
                             }, count)});
  return OneSheet(EmptySheet(), std::move(more));
}

// The workbook part's relationships besides the sheet's: `count` of them
// whose targets are `length` characters long.
inline std::vector<Part> LongWorkbookTargets(unsigned long long count, size_t length) {
  std::vector<Part> parts = OneSheet(EmptySheet());
  parts[3] = {"xl/_rels/workbook.xml.rels", RelationshipsOf([length](unsigned long long i) {
                if (i == 0) return RelationshipElement("rId1", std::string(kRel) + "/worksheet", "worksheets/sheet1.xml");
                return RelationshipElement("rId" + std::to_string(i + 1), std::string(kRel) + "/custom",
                                           std::to_string(i) + std::string(length, 't'));
              }, count + 1)};
  return parts;
}

// A styles part whose one cell format is the content's, between the tables
// that every styles part has; the sheet's one cell takes it.
inline std::vector<Part> WithStyles(const std::string& numberFormats, Content fonts) {
  const std::string head = std::string("<styleSheet xmlns=\"") + kMain + "\">" + numberFormats;
  const std::string tail =
      "<fills count=\"1\"><fill><patternFill patternType=\"none\"/></fill></fills>"
      "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
      "<cellXfs count=\"2\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/>"
      "<xf numFmtId=\"164\" fontId=\"1\" fillId=\"0\" borderId=\"0\"/></cellXfs></styleSheet>";
  return OneSheet(Text(SheetHead() + "<row r=\"1\"><c r=\"A1\" s=\"1\"><v>1</v></c></row>" + SheetTail()),
                  {{"xl/styles.xml", [=](const Emit& give) {
                      give(head + "<fonts><font><sz val=\"11\"/></font>");
                      fonts(give);
                      give("</fonts>" + tail);
                    }}});
}

// A font of `count` settings of `length` characters.
inline std::vector<Part> FontOfLongSettings(unsigned long long count, size_t length) {
  return WithStyles("", Numbered("<font>", [length](unsigned long long i) {
                      return "<s" + std::to_string(i) + " val=\"" + std::string(length, 'v') + "\"/>";
                    }, count, "</font>"));
}

// A styles part whose fonts but the first are given in one alternative of
// markup compatibility, `fonts` of them, beside `empty` alternatives of
// none.
inline std::vector<Part> FontsInAlternatives(unsigned long long fonts, unsigned long long empty) {
  return WithStyles("", [=](const Emit& give) {
    give("<mc:AlternateContent xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\">");
    Repeated("<mc:Choice Requires=\"x14ac\">", "<font/>", fonts, "</mc:Choice>")(give);
    Repeated("", "<mc:Choice Requires=\"x14ac\"/>", empty, "</mc:AlternateContent>")(give);
  });
}

// `count` number formats whose codes are `length` characters long.
inline std::vector<Part> LongNumberFormats(unsigned long long count, size_t length) {
  std::string formats = "<numFmts>";
  for (unsigned long long i = 0; i < count; ++i) {
    formats += "<numFmt numFmtId=\"" + std::to_string(164 + i) + "\" formatCode=\"0" + std::string(length, '0') + "\"/>";
  }
  return WithStyles(formats + "</numFmts>", Text("<font><sz val=\"11\"/></font>"));
}

// `count` fonts and as many fills besides the first ones whose colours are
// `length` characters long; the sheet's one cell takes the last of each.
inline std::vector<Part> LongColours(unsigned long long count, size_t length) {
  const std::string colour(length, 'F');
  const std::string cell = SheetHead() + "<row r=\"1\"><c r=\"A1\" s=\"1\"><v>1</v></c></row>" + SheetTail();
  return OneSheet(Text(cell), {{"xl/styles.xml", [=](const Emit& give) {
                    give(std::string("<styleSheet xmlns=\"") + kMain + "\"><fonts><font><sz val=\"11\"/></font>");
                    Repeated("", "<font><color rgb=\"" + colour + "\"/></font>", count,
                             "</fonts><fills><fill><patternFill patternType=\"none\"/></fill>"
                             "<fill><patternFill patternType=\"gray125\"/></fill>")(give);
                    Repeated("", "<fill><patternFill patternType=\"solid\"><fgColor rgb=\"" + colour +
                                     "\"/></patternFill></fill>",
                             count, "</fills>")(give);
                    give("<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
                         "<cellXfs count=\"2\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/>"
                         "<xf numFmtId=\"0\" fontId=\"" + std::to_string(count) + "\" fillId=\"" +
                         std::to_string(count + 1) + "\" borderId=\"0\"/></cellXfs></styleSheet>");
                  }}});
}

// `count` sheets, each setting the width of the sheet's last column.
inline std::vector<Part> LastColumnWidths(unsigned long long count) {
  return Sheets(std::vector<Content>(count, Text(std::string("<worksheet xmlns=\"") + kMain +
                                                 "\"><cols><col min=\"16384\" max=\"16384\" width=\"9\" "
                                                 "customWidth=\"1\"/></cols><sheetData/></worksheet>")));
}

// Four sheets, of a megabyte and more each when they are large (each then
// read by a thread of its own).
inline std::vector<Part> FourSheets(bool large) {
  return Sheets(std::vector<Content>(4, CellRows("<c><v>1</v></c>", large ? 80'000 : 10)));
}

// A styles part of `formats` cell formats.
inline std::vector<Part> ManyCellFormats(unsigned long long formats) {
  return OneSheet(EmptySheet(), {{"xl/styles.xml", Repeated(std::string("<styleSheet xmlns=\"") + kMain +
                                                                "\"><fonts><font/></fonts><cellXfs>",
                                                            "<xf/>", formats, "</cellXfs></styleSheet>")}});
}

// A sheet whose part names `count` drawings, each the same part of one
// anchored picture.
inline std::vector<Part> OneDrawingOverAndOver(unsigned long long count) {
  const std::string drawing =
      "<wsDr><twoCellAnchor><from><col>0</col><row>0</row></from><pic><blipFill><blip r:embed=\"rId1\"/>"
      "</blipFill></pic></twoCellAnchor></wsDr>";
  return SheetRelationships(
      count, [](unsigned long long i) { return "rId" + std::to_string(i + 1); }, std::string(kRel) + "/drawing",
      "../drawings/drawing1.xml",
      {{"xl/drawings/drawing1.xml", Text(drawing)},
       {"xl/drawings/_rels/drawing1.xml.rels",
        Text(std::string("<Relationships xmlns=\"") + kPackageRelationships + "\">" +
             RelationshipElement("rId1", std::string(kRel) + "/image", "../media/image1.png") + "</Relationships>")},
       {"xl/media/image1.png", Text(std::string(64, 'p'))}});
}

inline const std::vector<Row>& Rows() {
  static const std::vector<Row> rows = {
      {"rows of empty cells", [](bool full) { return EmptyCells(Sized(full, 60'000, 64)); }, Outcome::TooLarge},
      {"texts of a megabyte",
       [](bool full) {
         const std::string text(Sized(full, 1 << 20, 16 << 10), 'x');
         return OneSheet(Numbered(SheetHead(), [text](unsigned long long r) {
           return "<row r=\"" + std::to_string(r + 1) + "\"><c r=\"A" + std::to_string(r + 1) +
                  "\" t=\"inlineStr\"><is><t>" + text + "</t></is></c></row>";
         }, Sized(full, 1'000, 100), SheetTail()));
       },
       Outcome::TooLarge},
      {"empty shared texts",
       [](bool full) {
         return OneSheet(EmptySheet(), {{"xl/sharedStrings.xml",
                                         Repeated(std::string("<sst xmlns=\"") + kMain + "\">", "<si/>",
                                                  Sized(full, 80'000'000, 100'000), "</sst>")}});
       },
       Outcome::TooLarge},
      {"a declared size that is far too large",
       [](bool full) {
         return WithSheetPart({"", EmptySheet(), Sized(full, 1'000'000'000, 100'000'000), std::nullopt});
       },
       Outcome::Damaged},
      {"a declared size that is too small",
       [](bool) {
         return WithSheetPart({"", Text(SheetHead() + "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>" + SheetTail()),
                               10, std::nullopt});
       },
       Outcome::Damaged},
      {"a wrong CRC",
       [](bool) {
         return WithSheetPart({"", Text(SheetHead() + "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>" + SheetTail()),
                               std::nullopt, 12345});
       },
       Outcome::Damaged},
      {"a part that unpacks past the budget",
       [](bool full) {
         return OneSheet(Repeated(SheetHead(), "<!-- -->", Sized(full, 200'000'000, 200'000), SheetTail()));
       },
       Outcome::TooLarge},
      {"millions of unknown elements",
       [](bool full) { return OneSheet(Repeated(SheetHead(), "<x/>", Sized(full, 60'000'000, 200'000), SheetTail())); },
       Outcome::TooLarge},
      {"distinct attribute names",
       [](bool full) {
         return OneSheet(Numbered(SheetHead(), [](unsigned long long i) {
           return "<x" + Names(200, "a" + std::to_string(i) + "_") + "/>";
         }, Sized(full, 50'000, 25), SheetTail()));
       },
       Outcome::Damaged},
      {"distinct element names",
       [](bool full) {
         return OneSheet(Numbered(SheetHead(), [](unsigned long long i) { return "<e" + std::to_string(i) + "/>"; },
                                  Sized(full, 10'000'000, 5'000), SheetTail()));
       },
       Outcome::Damaged},
      {"a comment that never ends",
       [](bool full) {
         std::vector<Part> parts = OneSheet(EmptySheet());
         parts.push_back({"xl/worksheets/_rels/sheet1.xml.rels",
                          Text(std::string("<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                                           "relationships\"><Relationship Id=\"rId1\" Type=\"") +
                               kRel + "/comments\" Target=\"../comments1.xml\"/></Relationships>")});
         parts.push_back({"xl/comments1.xml",
                          Repeated(std::string("<comments xmlns=\"") + kMain +
                                       "\"><commentList><comment ref=\"A1\"><text>",
                                   "<r><t>" + std::string(1000, 'x') + "</t></r>", Sized(full, 1'100'000, 2'000),
                                   "</text></comment></commentList></comments>")});
         return parts;
       },
       Outcome::TooLarge},
      {"a text longer than a cell holds",
       [](bool) {
         return OneSheet(Text(SheetHead() + "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>" +
                              std::string(40'000, 'x') + "</t></is></c></row>" + SheetTail()));
       },
       Outcome::Loaded},
      {"sheet names the writer refuses", [](bool) { return RefusedSheetNames(); }, Outcome::Loaded},
      {"more sheets than a workbook holds",
       [](bool full) { return ManySheets(Sized(full, 60'000, exports::kMostSheets + 10)); }, Outcome::Loaded},
      {"unknown entries", [](bool full) { return UnknownEntries(Sized(full, 60'000, 5'000)); }, Outcome::Loaded},
      {"a shared text of many runs", [](bool full) { return TextOfManyRuns(Sized(full, 400'000, 40)); },
       Outcome::Loaded},
      {"a shared text shown by millions of cells",
       [](bool full) { return TextShownByManyCells(Sized(full, 3'000'000, 20'000)); }, Outcome::TooLarge},
      {"long attribute names", [](bool full) { return LongAttributes(Sized(full, 4'000, 2), 4'000, true); },
       Outcome::Damaged},
      {"long attribute values", [](bool full) { return LongAttributes(Sized(full, 4'000, 2), 4'000, false); },
       Outcome::TooLarge},
      {"texts of references",
       [](bool full) {
         std::string text;
         for (int i = 0; i < 200'000; ++i) text += "&#65;";
         return OneSheet(Numbered(SheetHead(), [text](unsigned long long r) {
           return "<row><c t=\"inlineStr\"><is><t>" + text + "</t></is></c></row>";
         }, Sized(full, 512, 2), SheetTail()));
       },
       Outcome::TooLarge},
      {"millions of valued cells", [](bool full) { return OneSheet(CellRows("<c><v>1</v></c>", Sized(full, 20'800'000, 50'000))); },
       Outcome::TooLarge},
      {"sheets on one stream", [](bool full) { return SheetsOnOneStream(Sized(full, 10'000, 10), Sized(full, 4'000'000, 10)); },
       Outcome::Damaged},
      // The shared-text table may hold only a part of what the read may:
      // a table of long texts that hardly a cell shows is refused before
      // the process passes its bound.
      {"distinct long shared texts, one shown",
       [](bool full) { return DistinctLongTexts(Sized(full, 16'000, 30), Sized(full, 32'000, 16'000), 1); },
       Outcome::TooLarge},
      {"distinct long shared texts, each shown",
       [](bool full) {
         return DistinctLongTexts(Sized(full, 16'000, 30), Sized(full, 32'000, 16'000), Sized(full, 16'000, 30));
       },
       Outcome::TooLarge},
      // Attributes are steps of the parse too.
      {"rows of many attributes", [](bool full) { return RowsOfManyAttributes(Sized(full, 227'000, 400)); },
       Outcome::TooLarge},
      // A sheet out of order is read whole, bounded as it is read.
      {"rows of cells in reverse order",
       [](bool full) { return RowsInReverse(Sized(full, 488, 10), Sized(full, 16'380, 1'000)); }, Outcome::TooLarge},
      // The work and the memory of a read are each one budget for the whole
      // file, every object charged what it really takes: a table of short
      // texts (held packed) or of longer ones (each in a string of its own),
      // sheets out of order together, elements of any number of attributes,
      // and mixes of them.
      TextsRow("distinct shared texts of 15 characters", 7'900'000, 20'000, 15, Outcome::TooLarge),
      TextsRow("distinct shared texts of 16 characters", 7'900'000, 20'000, 16, Outcome::TooLarge),
      TextsRow("distinct shared texts of 17 characters", 7'900'000, 20'000, 17, Outcome::TooLarge),
      TextsRow("distinct shared texts of 32 characters", 7'900'000, 20'000, 32, Outcome::TooLarge),
      TextsRow("400,000 distinct shared texts of 16 characters", 400'000, 2'000, 16, Outcome::Loaded),
      // At full size each sheet is just under the part of the budget that
      // the sheets out of order may take together.
      ReversedSheetsRow("a sheet out of order", 1, 2, Outcome::Loaded),
      ReversedSheetsRow("3 sheets out of order", 3, 4, Outcome::TooLarge),
      ReversedSheetsRow("4 sheets out of order", 4, 3, Outcome::TooLarge),
      ReversedSheetsRow("8 sheets out of order", 8, 2, Outcome::TooLarge),
      UnusedElementsRow("unused elements of 2 attributes", 2),
      UnusedElementsRow("unused elements of 3 attributes", 3),
      UnusedElementsRow("unused elements of 4 attributes", 4),
      {"shared texts and a sheet out of order",
       [](bool full) {
         return Sheets({OutOfOrderSheet(full, 2)}, {DistinctTexts(Sized(full, 1'000'000, 3'000), 15)});
       },
       Outcome::Loaded},
      {"a sheet out of order and unused elements",
       [](bool full) {
         return Sheets({OutOfOrderSheet(full, 2), UnusedElements(Sized(full, 20'000'000, 30'000), 3)});
       },
       Outcome::TooLarge},
      // One text that hardly compresses, shown by thousands of cells: a
      // rewrite deflates it for each (OK would make a workbook of hundreds
      // of megabytes of a file of some kilobytes).
      {"a random shared text shown by 15,000 cells",
       [](bool full) { return RandomTextShownByManyCells(Sized(full, 15'000, 12'000)); }, Outcome::TooLarge},
      {"a random shared text shown by 8,000 cells",
       [](bool full) { return RandomTextShownByManyCells(Sized(full, 8'000, 12'000)); }, Outcome::TooLarge},
      // Each part opened is charged, and the relationships of all the
      // parts together are bounded.
      {"one part opened over and over",
       [](bool full) { return OnePartOpenedOverAndOver(Sized(full, 100, 2), Sized(full, 65'535, 300)); },
       Outcome::TooLarge},
      {"one drawing opened over and over", [](bool full) { return OneDrawingOverAndOver(Sized(full, 65'535, 2'000)); },
       Outcome::TooLarge},
      // Names, types, targets and settings longer than any workbook's mark
      // their part damaged, or make what they name one the model cannot
      // hold.
      {"sheet names of a million characters",
       [](bool full) { return LongSheetNames(Sized(full, 400, 3), Sized(full, 1'000'000, 2'000)); }, Outcome::Damaged},
      {"relationship types of a megabyte",
       [](bool full) {
         return SheetRelationships(
             Sized(full, 470, 3), [](unsigned long long i) { return "rId" + std::to_string(i + 1); },
             std::string(kRel) + "/" + std::string(Sized(full, 1'000'000, 2'000), 't'), "../x.xml");
       },
       Outcome::Damaged},
      {"workbook relationships of targets of a megabyte",
       [](bool full) { return LongWorkbookTargets(Sized(full, 520, 3), Sized(full, 1'000'000, 2'000)); },
       Outcome::Damaged},
      {"a font of settings of a megabyte",
       [](bool full) { return FontOfLongSettings(Sized(full, 520, 20), Sized(full, 1'000'000, 2'000)); },
       Outcome::Loaded},
      {"number formats of a megabyte",
       [](bool full) { return LongNumberFormats(Sized(full, 480, 3), Sized(full, 1'000'000, 2'000)); },
       Outcome::Loaded},
      {"colours of a megabyte",
       [](bool full) { return LongColours(Sized(full, 200, 3), Sized(full, 1'000'000, 2'000)); }, Outcome::Loaded},
      // Alternatives are merged entry by entry, each once.
      {"fonts in one alternative beside many of none",
       [](bool full) { return FontsInAlternatives(Sized(full, 1'000'000, 30'000), Sized(full, 1'000'000, 30'000)); },
       Outcome::Loaded},
      // The zip's directory is held once for the read, whatever its
      // threads, and charged by its entries.
      {"empty entries by the hundred thousand beside four sheets", nullptr, Outcome::Loaded,
       [](bool full) { return Zip64(FourSheets(full), Sized(full, 275'000, 2'000)); }},
      // Neighbours: long texts of the other kinds the parts hold, many
      // parts, many openings.
      {"sheets each setting the last column's width", [](bool full) { return LastColumnWidths(Sized(full, 10'000, 10)); },
       Outcome::TooLarge},
      {"relationship ids of 255 characters",
       [](bool full) {
         return SheetRelationships(
             Sized(full, 65'535, 100),
             [](unsigned long long i) { return std::to_string(i) + std::string(255 - std::to_string(i).size(), 'i'); },
             std::string(kRel) + "/hyperlink", "http://example.com/", {});
       },
       Outcome::Loaded},
      {"a title of a megabyte",
       [](bool full) {
         return OneSheet(EmptySheet(), {{"docProps/core.xml", Text("<coreProperties><title>" +
                                                                   std::string(Sized(full, 1 << 20, 5'000), 't') +
                                                                   "</title></coreProperties>")}});
       },
       Outcome::Loaded},
      {"entry names of 60,000 characters",
       [](bool full) {
         std::vector<Part> parts = OneSheet(EmptySheet());
         for (unsigned long long i = 0; i < Sized(full, 150, 20); ++i) {
           parts.push_back({"custom/" + std::to_string(i) + std::string(60'000, 'n'), Text("x")});
         }
         return parts;
       },
       Outcome::Loaded},
      {"cell formats by the million", [](bool full) { return ManyCellFormats(Sized(full, 8'000'000, 1'000)); },
       Outcome::Loaded},
      {"two entries of one name", [](bool) { return AmbiguousSheetEntry("xl/worksheets/sheet2.xml"); },
       Outcome::Damaged},
      {"names that differ in case only", [](bool) { return AmbiguousSheetEntry("xl/worksheets/Sheet2.xml"); },
       Outcome::Damaged},
      {"a name that holds a NUL byte",
       [](bool) { return AmbiguousSheetEntry(std::string("xl/worksheets/sheet2.xml\0.bak", 29)); }, Outcome::Damaged},
      // The zip's own records, in the shapes that cost a zip library most
      // to open: the read's own reading of the directory is charged as it
      // goes, and no library opens the file.
      {"names in one bucket of a name hash", nullptr, Outcome::Loaded,
       [](bool full) {
         std::vector<RawEntry> entries = OneCellEntries();
         const int blocks = full ? 21 : 12;
         AddEmptyEntries(entries, Sized(full, 150'000, 2'000), [blocks](unsigned long long i) {
           return OneBucketName(i, blocks);
         });
         return RawZip(entries, true);
       }},
      {"end records by the thousand in the last 64 KB", nullptr, Outcome::Loaded,
       [](bool full) { return RawZip(OneCellEntries(), false, Sized(full, 2'970, 300)); }},
      {"large-file end records by the hundred in the last 64 KB", nullptr, Outcome::Loaded,
       [](bool full) { return RawZip(OneCellEntries(), true, Sized(full, 660, 100)); }},
      {"extra fields by the thousand on both headers, two end records", nullptr, Outcome::Loaded,
       [](bool full) {
         std::vector<RawEntry> entries = OneCellEntries();
         AddEmptyEntries(entries, Sized(full, 21, 4), [](unsigned long long i) { return "e/" + Base36(i); });
         const size_t fields = Sized(full, 16'383, 1'000);
         for (RawEntry& entry : entries) entry.centralExtra = entry.localExtra = ExtraFields(fields, 0);
         return RawZip(entries, false, 2);
       }},
      {"one-byte extra fields filling the directory", nullptr, Outcome::Loaded,
       [](bool full) {
         std::vector<RawEntry> entries = OneCellEntries();
         AddEmptyEntries(entries, Sized(full, 370, 10), [](unsigned long long i) { return "e/" + Base36(i); });
         for (RawEntry& entry : entries) entry.centralExtra = ExtraFields(Sized(full, 13'107, 1'000), 1);
         return RawZip(entries, false);
       }},
      // A local header that does not agree with the directory: a reader
      // that walks the local headers would take other bytes.
      {"a local header of another name", nullptr, Outcome::Damaged,
       [](bool) { return ChangedSheetEntry([](RawEntry& e) { e.localName = "xl/worksheets/sheet9.xml"; }); }},
      {"a local header of another method", nullptr, Outcome::Damaged,
       [](bool) { return ChangedSheetEntry([](RawEntry& e) { e.localMethod = 8; }); }},
      {"a local header not where the directory says", nullptr, Outcome::Damaged,
       [](bool) { return ChangedSheetEntry([](RawEntry& e) { e.moved = 3; }); }},
      // The local header of the second entry says its extra field is 16 KB
      // long: its bytes would begin past the next entry's header.
      {"a local extra field over the next entry", nullptr, Outcome::Damaged,
       [](bool) {
         const std::vector<RawEntry> entries = OneCellEntries();
         std::string bytes = RawZip(entries, false);
         Set(bytes, 30 + entries[0].name.size() + entries[0].bytes.size() + 28, 2, 0x4000);
         return bytes;
       }},
      {"a directory of fewer entries than it says", nullptr, Outcome::Damaged, [](bool) { return EntriesCounted(1); }},
      // Another reader takes every entry the directory holds.
      {"a directory of more entries than it says", nullptr, Outcome::Damaged, [](bool) { return EntriesCounted(-2); }},
      // The end record last in the file whose directory fits before it.
      {"an end record's signature in the comment", nullptr, Outcome::Loaded,
       [](bool) { return EndSignatureInTheComment(); }},
      // Names are found as they are sorted: ASCII case aside.
      {"a sheet part of a capital beside its relationships",
       [](bool) { return CapitalSheetBesideItsRelationships(); }, Outcome::Loaded},
  };
  return rows;
}

// Writes the row's file, full size or small; false when it cannot.
inline bool WriteRow(const std::string& path, const Row& row, bool full) {
  if (row.file) return WriteBytes(path, row.file(full));
  return WriteZip(path, row.parts(full));
}

}  // namespace hostile
