#pragma once
// Workbooks made to hurt the reader, generated with the project's zip writer:
// parts that unpack to far more than they take, declared sizes and CRCs that
// lie, millions of empty cells, texts or distinct names in a few kilobytes,
// sheets the writer cannot write, and entries by the hundred thousand.
// (A zip without its large-file extensions holds at most 65,535 entries,
// which bounds the rows of many sheets and many entries.)
// Each row comes in two sizes: the full one (files up to 25 MB, read with the
// reader's own budgets, as bench/export_bench.cpp measures them) and a small
// one (read with the small budgets below, as the unit test checks them).
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "export/WorkbookFile.h"
#include "export/ZipWriter.h"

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
};

inline Content Text(std::string text) {
  return [text = std::move(text)](const Emit& emit) { emit(text); };
}

// `count` times the unit, between a head and a tail, given in pieces.
inline Content Repeated(std::string head, std::string unit, unsigned long long count, std::string tail) {
  return [=](const Emit& emit) {
    emit(head);
    std::string piece;
    for (unsigned long long i = 0; i < count; ++i) {
      piece += unit;
      if (piece.size() >= (1 << 20)) emit(piece), piece.clear();
    }
    emit(piece);
    emit(tail);
  };
}

// Units made by a function of their number.
inline Content Numbered(std::string head, std::function<std::string(unsigned long long)> unit,
                        unsigned long long count, std::string tail) {
  return [=](const Emit& emit) {
    emit(head);
    std::string piece;
    for (unsigned long long i = 0; i < count; ++i) {
      piece += unit(i);
      if (piece.size() >= (1 << 20)) emit(piece), piece.clear();
    }
    emit(piece);
    emit(tail);
  };
}

// Writes the parts, deflated, into a zip file; false when it cannot.
inline bool WriteZip(const std::string& path, const std::vector<Part>& parts) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return false;
  bool ok = true;
  {
    exports::ZipOut zip(out);
    for (const Part& part : parts) {
      exports::DeflatedBytes bytes;
      part.content([&](std::string_view piece) { bytes.Add(piece); });
      bytes.Finish(true);
      exports::ZipReader::StoredEntry entry;
      entry.bytes = bytes.Compressed();
      entry.crc = part.declaredCrc.value_or(bytes.Crc());
      entry.size = part.declaredSize.value_or(bytes.Size());
      entry.method = 8;
      ok = ok && zip.AddStored(part.name, entry);
    }
    ok = ok && zip.Finish();
  }
  return std::fclose(out) == 0 && ok;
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
  // The row's parts, full size or small.
  std::function<std::vector<Part>(bool full)> parts;
  Outcome outcome;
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

inline const std::vector<Row>& Rows() {
  static const std::vector<Row> rows = {
      {"rows of empty cells", [](bool full) { return EmptyCells(Sized(full, 16'384, 64)); }, Outcome::TooLarge},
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
                                                  Sized(full, 70'000'000, 100'000), "</sst>")}});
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
  };
  return rows;
}

}  // namespace hostile
