#include "export/workbook/update/StylesEdit.h"

#include <map>

#include "export/workbook/writer/SheetParts.h"
#include "export/workbook/xml/XmlEdits.h"

namespace exports {

namespace {

using TablePlace = StylesPartPlaces::TablePlace;

// What is added to one table: the entries of a table made anew (before those
// added), an entry that evens alternatives of the table up to the same
// number of entries, and the entries added to each element of it.
struct TableEdit {
  const StylesPartPlaces::Table& table;
  const char* name;
  std::string made;
  long madeCount = 0;
  std::string pad;
  long added = 0;
  std::string entries;
};

// The program's cells name only entries of its own: the fonts, fills,
// borders and cell formats of OwnStyleEntry and its number formats, each
// found in the part by its whole content (as the part gives it in every
// alternative), or appended. A number format is found by its code under an
// id the part defines, or under a built-in id the part leaves undefined
// (General under id 0 only where the part does not define that id).
class StylesEdit {
 public:
  StylesEdit(std::string_view document, const StylesPartPlaces& t, const Styles& read);
  void Place(CellFormatPlaces& places);
  bool Adds() const { return xfsAdded_ != 0; }
  std::string Text() const;

 private:
  int OwnFormatOf(size_t xf) const;
  int Append(int format);
  long Entry(long& index, const StylesPartPlaces::Table& table, long made, OwnStyle entry, std::string& added,
             long& count);
  long FormatId(int number);

  std::string_view document_;
  const StylesPartPlaces& t_;
  const Styles& read_;
  const std::string& p_;  // the prefix of the part's elements
  const bool styleXfs_;
  std::string numFmts_, fonts_, fills_, borders_, cellXfs_;  // the entries added
  long numFmtsAdded_ = 0, fontsAdded_ = 0, fillsAdded_ = 0, bordersAdded_ = 0, xfsAdded_ = 0;
  long plainFont_ = -1, boldFont_ = -1, plainFill_ = -1, plainBorder_ = -1, thinBorder_ = -1;
  std::map<std::string, long, std::less<>> formatIds_;  // by code
  std::map<std::string, int, std::less<>> ownNumbers_;  // this program's number formats by code
  long freeFormat_ = 164;
};

// Whether the table is given the first entries of a table made anew: the
// part lacks it, or it has no entry (whose first entries are the
// defaults).
bool Made(const StylesPartPlaces::Table& table) { return !table.Present() || table.count == 0; }

// The number of the first entry that is that one of the program's, -1 for
// none.
template <typename List, typename Value>
long FirstOf(const List& list, Value value) {
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i] == value) return static_cast<long>(i);
  }
  return -1;
}

// The program's own entries where the part holds them; those of a table it
// lacks are the first of the table made for it. Number formats by their
// codes: the part's own under their ids, the built-in ones under the ids
// the part leaves them.
StylesEdit::StylesEdit(std::string_view document, const StylesPartPlaces& t, const Styles& read)
    : document_(document), t_(t), read_(read), p_(t.root.prefix),
      styleXfs_(t.cellStyleXfs.Present() && t.cellStyleXfs.count > 0) {
  plainFont_ = Made(t.fonts) ? 0 : FirstOf(t.fontOwn, int8_t{0});
  boldFont_ = FirstOf(t.fontOwn, int8_t{1});
  plainFill_ = Made(t.fills) ? 0 : FirstOf(t.fillOwn, true);
  plainBorder_ = Made(t.borders) ? 0 : FirstOf(t.borderOwn, int8_t{0});
  thinBorder_ = FirstOf(t.borderOwn, int8_t{1});
  if (t.formats.count(0) == 0) formatIds_.emplace("General", 0);
  for (long id = 1; !BuiltInNumberFormat(id).empty(); ++id) {
    if (t.formats.count(id) == 0) formatIds_.emplace(BuiltInNumberFormat(id), id);
  }
  for (auto it = t.formats.rbegin(); it != t.formats.rend(); ++it) {
    if (!it->second.empty()) formatIds_.insert_or_assign(std::string(std::string_view(it->second)), it->first);
  }
  ownNumbers_.emplace("General", 0);
  for (int number = 1; number < kNumberFormats; ++number) ownNumbers_.emplace(NumberFormatCode(number), number);
}

// Which of the program's cell formats (four to each number format: plain,
// with a border, bold, bold with a border) a cell format of the part is by
// what it names, whole; -1 for none of them.
int StylesEdit::OwnFormatOf(size_t xf) const {
  if (xf >= read_.xfs.size() || xf >= t_.xfs.size() || !read_.xfs[xf].known) return -1;
  const StylesPartPlaces::Xf& ids = t_.xfs[xf];
  const auto at = [](const auto& list, int32_t i) { return i >= 0 && static_cast<size_t>(i) < list.size(); };
  if (ids.style != 0 || !at(t_.fontOwn, ids.font) || !at(t_.fillOwn, ids.fill) || !at(t_.borderOwn, ids.border)) {
    return -1;
  }
  const int8_t font = t_.fontOwn[static_cast<size_t>(ids.font)], border = t_.borderOwn[static_cast<size_t>(ids.border)];
  if (font < 0 || border < 0 || !t_.fillOwn[static_cast<size_t>(ids.fill)]) return -1;
  std::string_view code;
  if (const auto defined = t_.formats.find(ids.format); defined != t_.formats.end()) {
    code = defined->second;
  } else {
    code = ids.format == 0 ? std::string_view("General") : BuiltInNumberFormat(ids.format);
  }
  const auto number = ownNumbers_.find(code);
  if (number == ownNumbers_.end()) return -1;
  return number->second * 4 + font * 2 + border;
}

// Each of the program's formats where the part has it, else appended.
void StylesEdit::Place(CellFormatPlaces& places) {
  places.assign(kCellFormats, -1);
  for (size_t i = 0; i < read_.xfs.size() && i < t_.xfs.size(); ++i) {
    const int format = OwnFormatOf(i);
    if (format < 0) continue;
    int& place = places[static_cast<size_t>(format)];
    if (place < 0) place = static_cast<int>(i);
  }
  for (int format = 0; format < kCellFormats; ++format) {
    int& place = places[static_cast<size_t>(format)];
    if (place < 0) place = Append(format);
  }
}

int StylesEdit::Append(int format) {
  const bool bold = (format / 2) % 2 == 1, bordered = format % 2 == 1;
  const long font = bold ? Entry(boldFont_, t_.fonts, 1, OwnStyle::kBoldFont, fonts_, fontsAdded_)
                         : Entry(plainFont_, t_.fonts, 1, OwnStyle::kPlainFont, fonts_, fontsAdded_);
  const long fill = Entry(plainFill_, t_.fills, 2, OwnStyle::kPlainFill, fills_, fillsAdded_);
  const long border = bordered ? Entry(thinBorder_, t_.borders, 1, OwnStyle::kThinBorder, borders_, bordersAdded_)
                               : Entry(plainBorder_, t_.borders, 1, OwnStyle::kPlainBorder, borders_, bordersAdded_);
  const long number = FormatId(format / 4);
  cellXfs_ += "<" + p_ + "xf numFmtId=\"" + std::to_string(number) + "\" fontId=\"" + std::to_string(font) +
              "\" fillId=\"" + std::to_string(fill) + "\" borderId=\"" + std::to_string(border) + "\"" +
              (styleXfs_ ? " xfId=\"0\"" : "") + (number != 0 ? " applyNumberFormat=\"1\"" : "") +
              (font != 0 ? " applyFont=\"1\"" : "") + (fill != 0 ? " applyFill=\"1\"" : "") +
              (border != 0 ? " applyBorder=\"1\"" : "") + "/>";
  const long first = Made(t_.cellXfs) ? 1 : t_.cellXfs.count;
  return static_cast<int>(first + xfsAdded_++);
}

// The number of one of the program's own entries of a table: where the
// part has it, else appended after the table's entries (or those of the
// table made for it).
long StylesEdit::Entry(long& index, const StylesPartPlaces::Table& table, long made, OwnStyle entry,
                       std::string& added, long& count) {
  if (index >= 0) return index;
  index = (Made(table) ? made : table.count) + count++;
  added += WithPrefix(OwnStyleEntry(entry), p_);
  return index;
}

// A number format appended takes the first id past the built-in ones that
// no number format of the part names.
long StylesEdit::FormatId(int number) {
  const std::string code = number == 0 ? std::string("General") : NumberFormatCode(number);
  auto it = formatIds_.find(code);
  if (it != formatIds_.end()) return it->second;
  while (t_.namedFormats.count(freeFormat_) != 0) ++freeFormat_;
  ++numFmtsAdded_;
  numFmts_ += "<" + p_ + "numFmt numFmtId=\"" + std::to_string(freeFormat_) + "\" formatCode=\"" + Escaped(code) +
              "\"/>";
  formatIds_.emplace(code, freeFormat_);
  return freeFormat_++;
}

// The entries added at the end of each element of the table, after those
// that even it up with the others (and each alternative inside it that
// gives fewer entries than another evened up); a table the part lacks is
// made where it goes.
void AddTo(XmlEdits& edits, std::string_view document, const StylesPartPlaces& t, const std::string& p,
           const TableEdit& e) {
  if (!e.table.Present()) {
    if (e.madeCount + e.added == 0) return;
    edits.Insert(t.PlaceBefore(e.name), "<" + p + e.name + " count=\"" + std::to_string(e.madeCount + e.added) +
                                            "\">" + e.made + e.entries + "</" + p + e.name + ">");
    return;
  }
  const bool made = Made(e.table);
  if ((made ? e.madeCount : 0) + e.added == 0) return;
  for (const StylesPartPlaces::ShortPlace& place : e.table.shorter) {
    std::string entries;
    for (long n = 0; !e.pad.empty() && n < place.missing; ++n) entries += e.pad;
    AppendChildren(edits, place.place, entries);
  }
  for (const TablePlace& place : e.table.places) {
    std::string entries;
    for (long n = place.end; !e.pad.empty() && n < e.table.count; ++n) entries += e.pad;
    AppendChildren(edits, place.place, (made ? e.made : entries) + e.entries);
    // Its entries: those it gave, evened up (but number formats, which
    // their ids tell), and those added.
    const long given = made ? e.madeCount : (e.pad.empty() ? place.end : e.table.count) - place.begin;
    const std::string count = std::to_string(given + e.added);
    for (const TagAttribute& attribute : TagAttributes(document, place.place.start, place.place.startLength)) {
      if (attribute.name == "count") edits.Replace(attribute.begin, attribute.end, count);
    }
  }
}

std::string StylesEdit::Text() const {
  const auto own = [&](OwnStyle entry) { return WithPrefix(OwnStyleEntry(entry), p_); };
  const std::string plainXf = "<" + p_ + "xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/>";
  XmlEdits edits;
  AddTo(edits, document_, t_, p_, {t_.numFmts, "numFmts", "", 0, "", numFmtsAdded_, numFmts_});
  AddTo(edits, document_, t_, p_,
        {t_.fonts, "fonts", own(OwnStyle::kPlainFont), 1, own(OwnStyle::kPlainFont), fontsAdded_, fonts_});
  AddTo(edits, document_, t_, p_,
        {t_.fills, "fills", own(OwnStyle::kPlainFill) + own(OwnStyle::kPatternFill), 2, own(OwnStyle::kPlainFill),
         fillsAdded_, fills_});
  AddTo(edits, document_, t_, p_,
        {t_.borders, "borders", own(OwnStyle::kPlainBorder), 1, own(OwnStyle::kPlainBorder), bordersAdded_, borders_});
  AddTo(edits, document_, t_, p_, {t_.cellXfs, "cellXfs", plainXf, 1, plainXf, xfsAdded_, cellXfs_});
  return edits.Apply(document_);
}

}  // namespace

std::string WithOwnFormats(std::string_view document, const StylesPartPlaces& part, const Styles& read,
                           CellFormatPlaces& places) {
  StylesEdit edit(document, part, read);
  edit.Place(places);
  return edit.Adds() ? edit.Text() : std::string();
}

}  // namespace exports
