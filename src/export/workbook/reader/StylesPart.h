#pragma once
// The one reader of a workbook's styles part: the cell formats as the model
// tells them, and for an update the places of the part's tables and what
// the workbook defines itself. Tables and their entries are found wherever
// markup compatibility puts them, as a reader that knows the part's own
// namespace alone finds them (MarkupNames.h): a table, or an entry of one,
// given in alternatives (mc:AlternateContent) is read in each of them (and
// in none, where they have no fallback), and is what every one of them
// gives alike.
#include <cstdint>
#include <string_view>
#include <vector>

#include "export/workbook/package/WorkbookPackage.h"
#include "export/workbook/reader/SheetCells.h"
#include "export/workbook/xml/XmlParts.h"

namespace exports {

// What a format or a font may hold: more than any workbook's (the
// spreadsheet takes a number format of at most 255 characters, a font has a
// dozen settings of a few characters). A longer one is a format the model
// cannot hold.
struct StyleBounds {
  static constexpr size_t kFormatCodeBytes = 255 * 4;
  static constexpr size_t kFormatCodeCharacters = 255;
  static constexpr size_t kFontSettings = 64;
  static constexpr size_t kSettingBytes = 255;
};

// The code of a built-in number format of the model's ("0", "0.00",
// "#,##0", "#,##0.00" under the ids 1 to 4); empty for another id. A
// workbook that defines one of these ids itself means its own format.
std::string_view BuiltInNumberFormat(long id);

// What an update needs of the styles part: where its tables lie, how many
// entries each holds, what each cell format names, and the number formats
// the workbook defines.
struct StylesPartPlaces {
  explicit StylesPartPlaces(ReadMemory& memory)
      : formats(memory), namedFormats(memory), xfs(memory), fontOwn(memory), fillOwn(memory), borderOwn(memory) {}

  // The tables this reader reads, in the order the part gives them.
  enum TableKind { kNumFmts, kFonts, kFills, kBorders, kCellStyleXfs, kCellXfs, kTableKinds };

  // The elements that hold the tables and their entries, as a tree in the
  // order the part gives them: the part's element (the first), each
  // alternatives (mc:AlternateContent) that is read, each alternative of
  // them (an mc:Choice or mc:Fallback), each table. An element whose
  // children stand in its place (markup compatibility) is none of them.
  struct Node {
    enum Kind : int8_t { kPart, kAlternatives, kAlternative, kTable };
    Kind kind = kPart;
    // A table: its kind; alternatives, or an alternative, among the entries
    // of a table: that table's kind; -1 among the tables.
    int8_t table = -1;
    bool fallback = false;  // alternatives: one of them is a fallback
    long parent = -1;
    long entries = 0;  // a table, or an alternative among entries: the entries that are its children
    long before = 0;   // the entries that are children of its parent before it
    ElementPlace place;
  };
  std::vector<Node> nodes;

  struct Table {
    bool present = false;  // some reading of the part gives it
    size_t outer = 0;      // where the child of the part's element that holds the first starts
    long count = 0;        // its entries, as spreadsheet programs count them: the most any reading gives
    long everywhere = 0;   // of them, those that every alternative gives
    bool Present() const { return present; }
  };
  Table numFmts, fonts, fills, borders, cellStyleXfs, cellXfs;
  ElementPlace root;
  // The number formats of the part's own table, code by id; an id given two
  // codes, or given by some alternatives only, has none the model holds.
  ReadMap<long, ReadText> formats;
  // Every id a number format of the part names, wherever it lies (its
  // differential formats too): none is given to a new format.
  ReadSet<long> namedFormats;
  // What each cell format names, by number (-1 for a number that is none);
  // whether it gives a cell style (xfId); and whether the rest of it is what
  // this program writes for what it names (the flags that apply those, and
  // nothing else).
  struct Xf {
    int32_t font = 0, fill = 0, border = 0, format = 0, style = 0;
    bool styled = false;
    bool ownForm = false;
    bool operator==(const Xf&) const = default;
  };
  ReadList<Xf> xfs;
  // Of each font, fill and border: which of this program's own entries
  // (OwnStyleEntry) it is by its whole content, as every alternative gives
  // it at that number: a font 0 plain, 1 bold; a border 0 plain, 1 thin;
  // -1 (false) for none.
  ReadList<int8_t> fontOwn;
  ReadList<bool> fillOwn;
  ReadList<int8_t> borderOwn;
  std::vector<size_t> followers;  // where the part's other children (cell styles, ...) start
  // The place before which a table that is missing goes, by the order of
  // the part's tables: before the first of those after it, else before the
  // first other child after those before it; the end of the part's element
  // when none follows.
  size_t PlaceBefore(std::string_view table) const;
};

// Reads the part (when there is one) into `styles`, its tables held in the
// read's memory. False when it is there but cannot be read.
bool ReadStylesPart(const ZipReader& zip, Styles& styles);
// Reads a styles part held whole into `styles` and `places` (made anew),
// within the zip's read. False when it is not well-formed, has no element
// of its own, or passes a bound.
bool ReadStylesPlaces(const ZipReader& zip, const HeldPart& part, Styles& styles, StylesPartPlaces& places);

}  // namespace exports
