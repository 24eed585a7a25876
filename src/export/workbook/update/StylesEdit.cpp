#include "export/workbook/update/StylesEdit.h"

#include <algorithm>
#include <map>

#include "export/workbook/update/StylesReadings.h"
#include "export/workbook/writer/SheetParts.h"

namespace exports {

namespace {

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

// Whether the table is given the first entries of a table made anew: no
// reading of the part gives it an entry (whose first entries are the
// defaults).
bool Made(const StylesPartPlaces::Table& table) { return table.count == 0; }

// The number of the first entry appended to the table: past those of the
// part, and past those of a table made anew (`made`).
long FirstAppended(const StylesPartPlaces::Table& table, long made) { return std::max(table.count, made); }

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
// its whole content: what it names, and the rest as the program writes it
// (its flags, the cell style it gives where the part has cell styles);
// -1 for none of them.
int StylesEdit::OwnFormatOf(size_t xf) const {
  if (xf >= read_.xfs.size() || xf >= t_.xfs.size() || !read_.xfs[xf].known) return -1;
  const StylesPartPlaces::Xf& ids = t_.xfs[xf];
  const auto at = [](const auto& list, int32_t i) { return i >= 0 && static_cast<size_t>(i) < list.size(); };
  if (!ids.ownForm || ids.styled != styleXfs_ || ids.style != 0 || !at(t_.fontOwn, ids.font) ||
      !at(t_.fillOwn, ids.fill) || !at(t_.borderOwn, ids.border)) {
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
  return static_cast<int>(FirstAppended(t_.cellXfs, 1) + xfsAdded_++);
}

// The number of one of the program's own entries of a table: where the
// part has it, else appended after the table's entries (or those of the
// table made for it).
long StylesEdit::Entry(long& index, const StylesPartPlaces::Table& table, long made, OwnStyle entry,
                       std::string& added, long& count) {
  if (index >= 0) return index;
  index = FirstAppended(table, made) + count++;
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

std::string StylesEdit::Text() const {
  const auto own = [&](OwnStyle entry) { return WithPrefix(OwnStyleEntry(entry), p_); };
  const std::string plainFont = own(OwnStyle::kPlainFont), plainFill = own(OwnStyle::kPlainFill),
                    patternFill = own(OwnStyle::kPatternFill), plainBorder = own(OwnStyle::kPlainBorder),
                    plainXf = "<" + p_ + "xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/>";
  StylesReadings readings(document_, t_);
  using Kind = StylesPartPlaces::TableKind;
  const StylesPartPlaces::Table* tables[] = {&t_.numFmts, &t_.fonts, &t_.fills, &t_.borders, &t_.cellStyleXfs, &t_.cellXfs};
  const auto add = [&](Kind table, const char* name, const std::string& entries, long count, long made,
                       const StylesReadings::Filler& fill) {
    if (count > 0 || (made > 0 && Made(*tables[table]))) readings.Add(table, name, entries, count, made, fill);
  };
  // A reading that lacks an entry is given the first entries of a table
  // made anew, or one that stands for none; a table that has no entry is
  // given those first entries, which the program's cell formats may name.
  add(Kind::kNumFmts, "numFmts", numFmts_, numFmtsAdded_, 0, nullptr);
  add(Kind::kFonts, "fonts", fonts_, fontsAdded_, 1, [&](long) { return plainFont; });
  add(Kind::kFills, "fills", fills_, fillsAdded_, 2, [&](long n) { return n == 1 ? patternFill : plainFill; });
  add(Kind::kBorders, "borders", borders_, bordersAdded_, 1, [&](long) { return plainBorder; });
  add(Kind::kCellXfs, "cellXfs", cellXfs_, xfsAdded_, 1, [&](long) { return plainXf; });
  return readings.Text();
}

}  // namespace

std::string WithOwnFormats(std::string_view document, const StylesPartPlaces& part, const Styles& read,
                           CellFormatPlaces& places) {
  StylesEdit edit(document, part, read);
  edit.Place(places);
  return edit.Adds() ? edit.Text() : std::string();
}

}  // namespace exports
