#include "export/workbook/reader/StylesPart.h"

#include <functional>
#include <map>

#include "core/Utf8.h"
#include "export/workbook/WorkbookFile.h"

namespace exports {

namespace {

// A table's number of an entry: none given is the first; -1 for one that is
// no number.
long IndexOf(std::string_view number) { return number.empty() ? 0 : Digits(number, 9); }

// The kinds of border the model tells apart, from the styles of its sides in
// order: none at all, thin on the four sides (and no diagonal), or another.
class BorderSides {
 public:
  void Add(std::string_view style) {
    firstFourThin_ = firstFourThin_ && (sides_ >= 4 || style == "thin");
    restNone_ = restNone_ && (sides_ < 4 || style.empty());
    none_ = none_ && style.empty();
    ++sides_;
  }
  int Kind() const {
    if (none_) return 0;
    return firstFourThin_ && restNone_ && (sides_ == 4 || sides_ == 5) ? 1 : -1;
  }

 private:
  size_t sides_ = 0;
  bool firstFourThin_ = true, restNone_ = true, none_ = true;
};

struct StyleTables {
  explicit StyleTables(ReadMemory& memory)
      : formats(memory), fonts(memory), fontSettings(memory), fontBold(memory), fillPlain(memory), borderKind(memory) {}

  // Number format codes by id, as the part defines them; empty for one that
  // holds more than a workbook's (no format the model holds).
  ReadMap<long, ReadText> formats;
  // Each font's settings other than bold; one that holds more than a
  // workbook's font is unlike any other.
  ReadList<ReadText> fonts;
  ReadList<size_t> fontSettings;
  ReadList<bool> fontBold;
  ReadList<bool> fillPlain;
  ReadList<int> borderKind;  // 0 none, 1 thin all round, -1 other
};

// What a cell format names, by number (-1 for a number that is none).
struct XfIds {
  long font = 0, fill = 0, border = 0, format = 0;
};

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// The number formats the model holds: "0" or "#,##0", with a decimal point
// and up to kMostDecimals zeros after it; false for any other.
bool ReadNumberFormat(std::string_view code, CellStyle& style) {
  const bool grouped = StartsWith(code, "#,##0");
  if (!grouped && !StartsWith(code, "0")) return false;
  const std::string_view rest = code.substr(grouped ? 5 : 1);
  const size_t zeros = rest.empty() ? 0 : rest.size() - 1;
  if (!rest.empty() && (rest[0] != '.' || zeros == 0 || zeros > static_cast<size_t>(kMostDecimals) ||
                        rest.find_first_not_of('0', 1) != std::string_view::npos)) {
    return false;
  }
  style.decimals = static_cast<int8_t>(zeros);
  style.grouped = grouped;
  return true;
}

// General, or a format of the model's by its code (the built-in ids 1 to 4
// or a code of the part).
bool ReadNumberFormatId(const StyleTables& t, long id, CellStyle& style) {
  static const std::map<long, std::string_view> kBuiltIn = {{1, "0"}, {2, "0.00"}, {3, "#,##0"}, {4, "#,##0.00"}};
  if (id == 0) return true;
  auto defined = t.formats.find(id);
  // Other programs define General under an id of their own.
  if (defined != t.formats.end()) return defined->second == "General" || ReadNumberFormat(defined->second, style);
  auto builtIn = kBuiltIn.find(id);
  return builtIn != kBuiltIn.end() && ReadNumberFormat(builtIn->second, style);
}

bool IsClear(std::string_view flag) { return flag == "0" || flag == "false"; }

// An alignment or protection of a cell format whose every attribute has the
// value it has when left out (as other programs write them into every cell
// format) changes nothing the model cannot hold.
bool AtDefaults(std::string_view element, const XmlAttributes& a) {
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
  static const std::map<std::string, Rule, std::less<>> kProtection = {{"locked", IsSet}, {"hidden", IsClear}};
  const auto& defaults = element == "alignment" ? kAlignment : kProtection;
  for (const auto& [name, value] : a) {
    auto it = defaults.find(name);
    if (it == defaults.end() || !it->second(value)) return false;
  }
  return true;
}

CellStyle StyleOfXf(const StyleTables& t, const XfIds& ids, bool aligned) {
  CellStyle style;
  const auto font = static_cast<size_t>(ids.font), fill = static_cast<size_t>(ids.fill),
             border = static_cast<size_t>(ids.border);
  const bool format = ReadNumberFormatId(t, ids.format, style);
  style.known = !aligned && format && font < t.fonts.size() && t.fonts[font] == t.fonts[0] &&
                (fill >= t.fillPlain.size() ? fill == 0 : t.fillPlain[fill]) &&
                (border >= t.borderKind.size() ? border == 0 : t.borderKind[border] >= 0);
  style.bold = font < t.fontBold.size() && t.fontBold[font];
  style.border = border < t.borderKind.size() && t.borderKind[border] == 1;
  return style;
}

// A number format's code, none of the model's when it is longer than a
// workbook's.
void DefineFormat(StyleTables& t, const XmlAttributes& a) {
  const long id = IndexOf(Attribute(a, "numFmtId"));
  const std::string_view code = Attribute(a, "formatCode");
  const bool bounded = code.size() <= StyleBounds::kFormatCodeCharacters ||
                       (code.size() <= StyleBounds::kFormatCodeBytes &&
                        core::Utf8Length(code) <= StyleBounds::kFormatCodeCharacters);
  if (id >= 0) t.formats.insert_or_assign(id, ReadText(bounded ? code : std::string_view(), t.formats.get_allocator()));
}

// A font's setting; a font of more settings, or longer ones, than a
// workbook's is unlike any other (its own number in place of its settings,
// which always end in ";").
void AddFontSetting(StyleTables& t, std::string_view name, const XmlAttributes& a) {
  if (name == "b") {
    t.fontBold.back() = !IsClear(Attribute(a, "val"));
    return;
  }
  ReadText& font = t.fonts.back();
  if (++t.fontSettings.back() > StyleBounds::kFontSettings) return;
  const std::string_view values[] = {Attribute(a, "val"), Attribute(a, "theme"), Attribute(a, "rgb")};
  for (std::string_view value : values) {
    if (value.size() > StyleBounds::kSettingBytes) t.fontSettings.back() = StyleBounds::kFontSettings + 1;
  }
  if (t.fontSettings.back() > StyleBounds::kFontSettings) {
    font.assign("unknown font ").append(std::to_string(t.fonts.size()));
    return;
  }
  font.append(name).append("=");
  for (std::string_view value : values) font.append(value);
  font.append(";");
}

struct StyleReading {
  explicit StyleReading(ReadMemory& memory) : tables(memory), section(memory) {}
  StyleTables tables;
  ReadText section;  // the table whose entries are read (an element of the part's own)
  XfIds xf;
  bool aligned = false;
  BorderSides border;
  int depth = 0;      // of the element open (the part's element is at 1)
  int alternate = 0;  // of the markup-compatibility alternatives open, 0 when none is
};

// An entry of a table given in markup-compatibility alternatives: one entry,
// as spreadsheet programs count it, whose content is none the model holds.
void AddUnknownEntry(StyleTables& t, std::string_view table, ReadList<CellStyle>& xfs) {
  if (table == "fonts") {
    t.fonts.emplace_back("unknown font " + std::to_string(t.fonts.size()));
    t.fontSettings.push_back(StyleBounds::kFontSettings + 1);
    t.fontBold.push_back(false);
  } else if (table == "fills") {
    t.fillPlain.push_back(false);
  } else if (table == "borders") {
    t.borderKind.push_back(-1);
  } else if (table == "cellXfs") {
    xfs.push_back(CellStyle{false, false, false});
  }
}

// Inside alternatives, a number format's id is taken, with no code of the
// model's.
void AlternativeStart(StyleReading& r, std::string_view name, const XmlAttributes& a) {
  const long id = IndexOf(Attribute(a, "numFmtId"));
  if (name == "numFmt" && id >= 0) r.tables.formats.insert_or_assign(id, ReadText(r.tables.formats.get_allocator()));
}

// Collects the font, fill and border tables and the cell formats: the
// tables the part's element holds, each entry by its element (never by the
// tables' counts), an entry given in markup-compatibility alternatives one
// entry as spreadsheet programs count them.
XmlEvents StyleEvents(StyleReading& r, ReadList<CellStyle>& xfs) {
  XmlEvents events;
  StyleTables& t = r.tables;
  events.start = [&](std::string_view name, const XmlAttributes& a) {
    ++r.depth;
    if (r.alternate != 0) return AlternativeStart(r, name, a);
    if (name == "AlternateContent") {
      r.alternate = r.depth;
      if (r.depth == 3) AddUnknownEntry(t, r.section, xfs);
      return;
    }
    if (r.depth == 2) {
      r.section = name == "fonts" || name == "fills" || name == "borders" || name == "cellXfs" || name == "cellStyleXfs"
                      ? name
                      : std::string_view();
    } else if (r.depth == 3 && r.section == "fills" && name == "fill") {
      t.fillPlain.push_back(true);
    } else if (name == "numFmt") {
      DefineFormat(t, a);
    } else if (r.section == "fonts" && name == "font") {
      t.fonts.emplace_back();
      t.fontSettings.push_back(0);
      t.fontBold.push_back(false);
    } else if (r.section == "fonts" && !t.fonts.empty()) {
      AddFontSetting(t, name, a);
    } else if (r.section == "fills" && name == "patternFill" && !t.fillPlain.empty()) {
      const std::string_view pattern = Attribute(a, "patternType");
      t.fillPlain.back() = t.fillPlain.back() && (pattern.empty() || pattern == "none" || pattern == "gray125");
    } else if (r.section == "fills" && name == "gradientFill" && !t.fillPlain.empty()) {
      t.fillPlain.back() = false;
    } else if (r.section == "borders" && name == "border") {
      r.border = BorderSides{};
    } else if (r.section == "borders" && (name == "left" || name == "right" || name == "top" || name == "bottom" ||
                                          name == "diagonal" || name == "start" || name == "end")) {
      r.border.Add(Attribute(a, "style"));
    } else if (r.section == "cellXfs" && name == "xf") {
      r.xf = XfIds{IndexOf(Attribute(a, "fontId")), IndexOf(Attribute(a, "fillId")), IndexOf(Attribute(a, "borderId")),
                   IndexOf(Attribute(a, "numFmtId"))};
      r.aligned = false;
    } else if (r.section == "cellXfs" && (name == "alignment" || name == "protection")) {
      r.aligned = r.aligned || !AtDefaults(name, a);
    }
  };
  events.end = [&](std::string_view name) {
    const int depth = r.depth--;
    if (r.alternate != 0) {
      if (depth == r.alternate) r.alternate = 0;
      return;
    }
    if (r.section == "borders" && name == "border") {
      t.borderKind.push_back(r.border.Kind());
    } else if (r.section == "cellXfs" && name == "xf") {
      xfs.push_back(StyleOfXf(t, r.xf, r.aligned));
    } else if (depth == 2) {
      r.section.clear();
    }
  };
  return events;
}

}  // namespace

bool ParseStylesPart(const ZipReader& zip, std::string_view part, Styles& styles, const XmlEvents& also) {
  StyleReading reading(zip.Memory());
  const XmlEvents tables = StyleEvents(reading, styles.xfs);
  XmlEvents events = also;
  events.start = [&](std::string_view name, const XmlAttributes& a) {
    tables.start(name, a);
    also.start(name, a);
  };
  events.end = [&](std::string_view name) {
    tables.end(name);
    also.end(name);
  };
  events.text = [&](std::string_view text) { also.text(text); };
  XmlParse parse(events, zip.Allowance().get(), &zip.Memory());
  const bool parsed = parse.Feed(part) && parse.Finish();
  if (parse.OutOfSteps()) zip.Allowance()->overBudget = true;
  if (reading.tables.fonts.empty()) styles.xfs.clear();
  return parsed;
}

bool ReadStylesPart(const ZipReader& zip, Styles& styles) {
  const std::string part = "xl/styles.xml";
  if (!zip.Has(part)) return true;
  StyleReading reading(zip.Memory());
  const XmlEvents events = StyleEvents(reading, styles.xfs);
  const bool parsed = zip.Parse(part, events);
  if (reading.tables.fonts.empty()) styles.xfs.clear();
  return parsed;
}

}  // namespace exports
