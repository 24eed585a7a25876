#include "export/workbook/update/StylesEdit.h"

#include <algorithm>
#include <functional>
#include <map>

#include "export/workbook/writer/SheetParts.h"
#include "export/workbook/xml/XmlEdits.h"

namespace exports {

namespace {

using TablePlace = StylesPartPlaces::TablePlace;

// The number of this program's cell format that a cell format of the part
// is, as the model tells them (four to each number format: plain, with a
// border, bold, bold with a border); -1 for none of them.
int OwnFormatOf(const CellStyle& style) {
  if (!style.known) return -1;
  const int number = style.decimals < 0 ? 0 : 1 + style.decimals + (style.grouped ? kMostDecimals + 1 : 0);
  const int format = number * 4 + (style.bold ? 2 : 0) + (style.border ? 1 : 0);
  return format < kCellFormats ? format : -1;
}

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
  std::function<std::string(const TablePlace*)> entries;
};

class StylesEdit {
 public:
  StylesEdit(std::string_view document, const StylesPartPlaces& t, const Styles& read);
  void Place(CellFormatPlaces& places);
  bool Adds() const { return xfsAdded_ != 0; }
  std::string Text() const;

 private:
  int Append(int format);
  long BoldFont();
  long ThinBorder();
  long FormatId(int number);
  std::string Font(const std::string& bold) const {
    return "<" + p_ + "font>" + bold + "<" + p_ + "sz val=\"11\"/><" + p_ + "name val=\"Calibri\"/></" + p_ + "font>";
  }
  std::string BoldFontOf(const TablePlace* place) const;
  void AddTo(XmlEdits& edits, const TableEdit& e) const;

  std::string_view document_;
  const StylesPartPlaces& t_;
  const Styles& read_;
  const std::string& p_;  // the prefix of the part's elements
  const bool styleXfs_;
  std::string numFmts_, borders_, cellXfs_;  // the entries added
  long numFmtsAdded_ = 0, bordersAdded_ = 0, xfsAdded_ = 0;
  bool boldAdded_ = false;
  long boldFont_ = -1, thinBorder_ = -1, plainFill_ = 0;
  std::map<std::string, long, std::less<>> formatIds_;  // by code
  long freeFormat_ = 164;
};

// The fonts, borders and fills of the part's cell formats that are the
// model's are taken for the program's; the number formats by their codes,
// the part's own under their ids, the built-in ones under the ids the part
// leaves them.
StylesEdit::StylesEdit(std::string_view document, const StylesPartPlaces& t, const Styles& read)
    : document_(document), t_(t), read_(read), p_(t.root.prefix),
      styleXfs_(t.cellStyleXfs.Present() && t.cellStyleXfs.count > 0) {
  for (size_t i = 0; i < read.xfs.size() && i < t.xfs.size(); ++i) {
    if (!read.xfs[i].known) continue;
    if (read.xfs[i].bold && boldFont_ < 0) boldFont_ = t.xfs[i].font;
    if (read.xfs[i].border && thinBorder_ < 0) thinBorder_ = t.xfs[i].border;
    plainFill_ = t.xfs[i].fill;
  }
  for (long id = 1; !BuiltInNumberFormat(id).empty(); ++id) {
    if (t.formats.count(id) == 0) formatIds_.emplace(BuiltInNumberFormat(id), id);
  }
  for (auto it = t.formats.rbegin(); it != t.formats.rend(); ++it) {
    if (!it->second.empty()) formatIds_.insert_or_assign(std::string(std::string_view(it->second)), it->first);
  }
}

// Each of the program's formats where the part has it, else appended.
void StylesEdit::Place(CellFormatPlaces& places) {
  places.assign(kCellFormats, -1);
  for (size_t i = 0; i < read_.xfs.size() && i < t_.xfs.size(); ++i) {
    const int format = OwnFormatOf(read_.xfs[i]);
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
  const long font = (format / 2) % 2 == 1 ? BoldFont() : 0;
  const long border = format % 2 == 1 ? ThinBorder() : 0;
  const long number = format >= 4 ? FormatId(format / 4) : 0;
  cellXfs_ += "<" + p_ + "xf numFmtId=\"" + std::to_string(number) + "\" fontId=\"" + std::to_string(font) +
              "\" fillId=\"" + std::to_string(plainFill_) + "\" borderId=\"" + std::to_string(border) + "\"" +
              (styleXfs_ ? " xfId=\"0\"" : "") + (number != 0 ? " applyNumberFormat=\"1\"" : "") +
              (font != 0 ? " applyFont=\"1\"" : "") + (border != 0 ? " applyBorder=\"1\"" : "") + "/>";
  const long first = t_.cellXfs.Present() ? t_.cellXfs.count : 1;
  return static_cast<int>(first + xfsAdded_++);
}

long StylesEdit::BoldFont() {
  if (boldFont_ < 0) {
    boldFont_ = t_.fonts.Present() ? t_.fonts.count : 1;
    boldAdded_ = true;
  }
  return boldFont_;
}

long StylesEdit::ThinBorder() {
  if (thinBorder_ >= 0) return thinBorder_;
  thinBorder_ = (t_.borders.Present() ? t_.borders.count : 1) + bordersAdded_++;
  borders_ += "<" + p_ + "border>";
  for (const char* side : {"left", "right", "top", "bottom"}) {
    borders_ += "<" + p_ + side + " style=\"thin\"><" + p_ + "color auto=\"1\"/></" + p_ + side + ">";
  }
  borders_ += "<" + p_ + "diagonal/></" + p_ + "border>";
  return thinBorder_;
}

// A number format appended takes the first id past the built-in ones that
// no number format of the part names.
long StylesEdit::FormatId(int number) {
  const std::string code = NumberFormatCode(number);
  auto it = formatIds_.find(code);
  if (it != formatIds_.end()) return it->second;
  while (t_.namedFormats.count(freeFormat_) != 0) ++freeFormat_;
  ++numFmtsAdded_;
  numFmts_ += "<" + p_ + "numFmt numFmtId=\"" + std::to_string(freeFormat_) + "\" formatCode=\"" + Escaped(code) +
              "\"/>";
  formatIds_.emplace(code, freeFormat_);
  return freeFormat_++;
}

// The part's first font made bold: the table's own first entry (each font
// in it), else that of another alternative of the table, else a font of
// this program's.
std::string StylesEdit::BoldFontOf(const TablePlace* place) const {
  const TablePlace* source = place != nullptr && place->first.present ? place : nullptr;
  for (size_t i = 0; source == nullptr && i < t_.fonts.places.size(); ++i) {
    if (t_.fonts.places[i].first.present) source = &t_.fonts.places[i];
  }
  if (source == nullptr) return Font("<" + p_ + "b/>");
  const ElementPlace& first = source->first;
  XmlEdits edits;
  for (ElementPlace font : source->firstFonts) {
    font.start -= first.start;
    font.end -= first.start;
    PrependChildren(edits, font, "<" + font.prefix + "b/>");
  }
  return edits.Apply(document_.substr(first.start, first.After() - first.start));
}

// The entries added at the end of each element of the table, after those
// that even it up with the others; a table the part lacks is made where it
// goes.
void StylesEdit::AddTo(XmlEdits& edits, const TableEdit& e) const {
  if (!e.table.Present()) {
    if (e.madeCount + e.added == 0) return;
    edits.Insert(t_.PlaceBefore(e.name), "<" + p_ + e.name + " count=\"" + std::to_string(e.madeCount + e.added) +
                                             "\">" + e.made + e.entries(nullptr) + "</" + p_ + e.name + ">");
    return;
  }
  if (e.added == 0) return;
  for (const TablePlace& place : e.table.places) {
    std::string entries;
    for (long n = place.end; !e.pad.empty() && n < e.table.count; ++n) entries += e.pad;
    AppendChildren(edits, place.place, entries + e.entries(&place));
    const std::string count = std::to_string(e.table.count + e.added);
    for (const TagAttribute& attribute : TagAttributes(document_, place.place.start, place.place.startLength)) {
      if (attribute.name == "count") edits.Replace(attribute.begin, attribute.end, count);
    }
  }
}

std::string StylesEdit::Text() const {
  const auto given = [](std::string entries) { return [entries](const TablePlace*) { return entries; }; };
  const std::string plainBorder = "<" + p_ + "border><" + p_ + "left/><" + p_ + "right/><" + p_ + "top/><" + p_ +
                                  "bottom/><" + p_ + "diagonal/></" + p_ + "border>";
  const std::string plainXf = "<" + p_ + "xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/>";
  const std::string fills = "<" + p_ + "fill><" + p_ + "patternFill patternType=\"none\"/></" + p_ + "fill><" + p_ +
                            "fill><" + p_ + "patternFill patternType=\"gray125\"/></" + p_ + "fill>";
  XmlEdits edits;
  AddTo(edits, {t_.numFmts, "numFmts", "", 0, "", numFmtsAdded_, given(numFmts_)});
  AddTo(edits, {t_.fonts, "fonts", Font(""), 1, Font(""), boldAdded_ ? 1 : 0,
                [&](const TablePlace* place) { return boldAdded_ ? BoldFontOf(place) : std::string(); }});
  AddTo(edits, {t_.fills, "fills", fills, 2, "", 0, given("")});
  AddTo(edits, {t_.borders, "borders", plainBorder, 1, plainBorder, bordersAdded_, given(borders_)});
  AddTo(edits, {t_.cellXfs, "cellXfs", plainXf, 1, plainXf, xfsAdded_, given(cellXfs_)});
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
