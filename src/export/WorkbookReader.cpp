// Reading an .xlsx file back into the workbook model, noting what the model
// cannot hold.
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

#include "export/WorkbookFile.h"
#include "export/XmlParts.h"

namespace exports {

namespace {

// The cell formats the model can hold: bold or not, bordered or not.
struct CellStyle {
  bool known = true;
  bool bold = false;
  bool border = false;
};

struct Styles {
  std::vector<CellStyle> xfs;
  CellStyle Of(size_t index) const { return index < xfs.size() ? xfs[index] : CellStyle{false, false, false}; }
};

// The cell being read, and the position of the last cell read.
struct CellBeingRead {
  int row = 0, column = 0;
  std::string type, value, inlineText;
  size_t style = 0;
  bool inValue = false, inInline = false;
};

class Reader {
 public:
  Reader(const ZipReader& zip, LoadedWorkbook& loaded) : zip_(zip), loaded_(loaded) {}
  bool Run(std::string& problem);

 private:
  void Lose(const std::string& what) {
    if (lostSet_.insert(what).second) loaded_.lost.push_back(what);
  }
  // The part's text; none when it is missing. A part that is there but cannot
  // be read marks the file damaged.
  std::optional<std::string> Part(const std::string& name) {
    std::optional<std::string> text = zip_.Read(name);
    if (!text && entries_.count(name) != 0) damaged_ = true;
    return text;
  }
  void Parse(const std::string& xml, const XmlEvents& events) {
    if (!ParseXml(xml, events)) damaged_ = true;
  }
  void CheckParts();
  void ReadTitle();
  void ReadSharedStrings();
  bool ReadStyles();
  bool ReadSheets(std::string& problem);
  bool ReadSheet(const std::string& name, const std::string& part, Sheet& sheet);
  void StartSheetElement(const std::string& element, const XmlAttributes& a, CellBeingRead& cell, Sheet& sheet);
  void ReadColumn(const XmlAttributes& a, Sheet& sheet);
  SheetCell CellValue(const CellBeingRead& cell);
  void ReadComments(const std::string& part, Sheet& sheet);
  void ReadDrawing(const std::string& part, Sheet& sheet);

  const ZipReader& zip_;
  LoadedWorkbook& loaded_;
  std::set<std::string> lostSet_;
  std::set<std::string> entries_;
  bool damaged_ = false;
  std::vector<std::string> strings_;
  Styles styles_;
};

bool StartsWith(const std::string& text, const std::string& prefix) { return text.compare(0, prefix.size(), prefix) == 0; }

std::string Attribute(const XmlAttributes& a, const std::string& name) {
  auto it = a.find(name);
  return it == a.end() ? std::string() : it->second;
}

// "B3" -> row 2, column 1 (from 0); false for anything else.
bool ParseCellReference(const std::string& reference, int& row, int& column) {
  size_t i = 0;
  column = 0;
  while (i < reference.size() && reference[i] >= 'A' && reference[i] <= 'Z') column = column * 26 + (reference[i++] - 'A' + 1);
  if (i == 0 || i == reference.size() || column > 16384) return false;
  row = std::atoi(reference.c_str() + i);
  if (row < 1 || row > 1048576) return false;
  --row;
  --column;
  return true;
}

void Reader::CheckParts() {
  static const char* kKnown[] = {"[Content_Types].xml", "_rels/",        "docProps/",         "xl/workbook.xml",
                                 "xl/_rels/",           "xl/worksheets/", "xl/sharedStrings.xml", "xl/styles.xml",
                                 "xl/theme/",           "xl/comments",   "xl/drawings/",      "xl/media/"};
  for (const std::string& name : zip_.EntryNames()) {
    entries_.insert(name);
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

void Reader::ReadTitle() {
  std::optional<std::string> xml = Part("docProps/core.xml");
  if (!xml) return;
  bool inTitle = false;
  XmlEvents events;
  events.start = [&](const std::string& name, const XmlAttributes&) { inTitle = name == "title"; };
  events.end = [&](const std::string&) { inTitle = false; };
  events.text = [&](const std::string& text) {
    if (inTitle) loaded_.workbook.title += text;
  };
  Parse(*xml, events);
}

void Reader::ReadSharedStrings() {
  std::optional<std::string> xml = Part("xl/sharedStrings.xml");
  if (!xml) return;
  int phonetic = 0;
  bool inText = false;
  XmlEvents events;
  events.start = [&](const std::string& name, const XmlAttributes&) {
    if (name == "si") strings_.emplace_back();
    if (name == "rPh") ++phonetic;
    inText = name == "t" && phonetic == 0;
  };
  events.end = [&](const std::string& name) {
    if (name == "rPh") --phonetic;
    inText = false;
  };
  events.text = [&](const std::string& text) {
    if (inText && !strings_.empty()) strings_.back() += text;
  };
  Parse(*xml, events);
}

// ---- Styles ----------------------------------------------------------------

struct StyleTables {
  std::vector<std::string> fonts;  // each font's settings other than bold
  std::vector<bool> fontBold;
  std::vector<bool> fillPlain;
  std::vector<int> borderKind;     // 0 none, 1 thin all round, -1 other
};

CellStyle StyleOfXf(const StyleTables& t, const XmlAttributes& a, bool aligned) {
  CellStyle style;
  const size_t font = static_cast<size_t>(std::atoi(Attribute(a, "fontId").c_str()));
  const size_t fill = static_cast<size_t>(std::atoi(Attribute(a, "fillId").c_str()));
  const size_t border = static_cast<size_t>(std::atoi(Attribute(a, "borderId").c_str()));
  const std::string numberFormat = Attribute(a, "numFmtId");
  style.known = !aligned && (numberFormat.empty() || numberFormat == "0") && font < t.fonts.size() &&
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
      aligned = true;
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

bool Reader::ReadStyles() {
  std::optional<std::string> xml = Part("xl/styles.xml");
  if (!xml) return true;
  StyleTables tables;
  std::string section, borderStyles;
  XmlAttributes xf;
  bool aligned = false;
  if (!ParseXml(*xml, StyleEvents(tables, styles_.xfs, section, xf, aligned, borderStyles))) return false;
  if (tables.fonts.empty()) styles_.xfs.clear();
  return true;
}

// ---- Sheets ----------------------------------------------------------------

bool Reader::ReadSheets(std::string& problem) {
  std::optional<std::string> xml = zip_.Read("xl/workbook.xml");
  if (!xml) {
    problem = "no workbook part";
    return false;
  }
  std::vector<std::pair<std::string, std::string>> sheets;  // name, relationship id
  XmlEvents events;
  events.start = [&](const std::string& name, const XmlAttributes& a) {
    if (name == "sheet") {
      sheets.emplace_back(Attribute(a, "name"), Attribute(a, "r:id"));
      if (!Attribute(a, "state").empty() && Attribute(a, "state") != "visible") Lose("hidden sheets");
    } else if (name == "definedName") {
      Lose("named ranges");
    }
  };
  if (!ParseXml(*xml, events)) {
    problem = "the workbook part is not well-formed";
    return false;
  }
  std::map<std::string, Relationship> relationships;
  if (!ReadRelationships(zip_, "xl/workbook.xml", relationships)) damaged_ = true;
  for (const auto& [name, id] : sheets) {
    auto it = relationships.find(id);
    if (it == relationships.end() || it->second.type != "worksheet") {
      Lose(it != relationships.end() && it->second.type == "chartsheet" ? "charts" : "sheets of other kinds");
      continue;
    }
    Sheet sheet;
    if (!ReadSheet(name, it->second.target, sheet)) {
      problem = "sheet \"" + name + "\" cannot be read";
      return false;
    }
    loaded_.workbook.sheets.push_back(std::move(sheet));
  }
  return true;
}

namespace {

double StoredWidth(double written) {
  // The writer widens a column by the cell padding; take it off again.
  const double width = written - 5.0 / 7.0;
  return width > 0 ? std::round(width * 100) / 100 : written;
}

void PutCell(Sheet& sheet, int row, int column, SheetCell cell) {
  if (static_cast<int>(sheet.rows.size()) <= row) sheet.rows.resize(static_cast<size_t>(row) + 1);
  std::vector<SheetCell>& cells = sheet.rows[static_cast<size_t>(row)];
  if (static_cast<int>(cells.size()) <= column) cells.resize(static_cast<size_t>(column) + 1);
  cells[static_cast<size_t>(column)] = std::move(cell);
}

}  // namespace

namespace {

// Sheet content the model cannot hold, by element.
const char* LostByElement(const std::string& element) {
  static const std::pair<const char*, const char*> kLost[] = {
      {"f", "formulas"},          {"mergeCell", "merged cells"}, {"conditionalFormatting", "conditional formats"},
      {"dataValidation", "data validation"}, {"hyperlink", "links"}, {"tablePart", "tables"},
      {"autoFilter", "filters"}};
  for (const auto& [name, lost] : kLost) {
    if (element == name) return lost;
  }
  return nullptr;
}

bool IsSet(const std::string& flag) { return flag == "1" || flag == "true"; }

}  // namespace

void Reader::ReadColumn(const XmlAttributes& a, Sheet& sheet) {
  if (!Attribute(a, "style").empty() && Attribute(a, "style") != "0") Lose("formatting");
  const int first = std::atoi(Attribute(a, "min").c_str());
  const int last = std::min(std::atoi(Attribute(a, "max").c_str()), 16384);
  if (first < 1 || last < first || !IsSet(Attribute(a, "customWidth"))) return;
  if (static_cast<int>(sheet.columnWidths.size()) < last) sheet.columnWidths.resize(static_cast<size_t>(last));
  const double width = StoredWidth(std::atof(Attribute(a, "width").c_str()));
  for (int c = first; c <= last; ++c) sheet.columnWidths[static_cast<size_t>(c - 1)] = width;
}

SheetCell Reader::CellValue(const CellBeingRead& cell) {
  const CellStyle style = styles_.Of(cell.style);
  if (!style.known) Lose("formatting");
  SheetCell read;
  read.bold = style.bold;
  read.border = style.border;
  if (cell.type == "s") {
    const size_t index = static_cast<size_t>(std::atoi(cell.value.c_str()));
    if (index >= strings_.size()) damaged_ = true;
    read.text = index < strings_.size() ? strings_[index] : std::string();
  } else if (cell.type == "inlineStr") {
    read.text = cell.inlineText;
  } else if (cell.type.empty() || cell.type == "n") {
    read.number = !cell.value.empty();
    read.text = cell.value;
    read.value = std::strtod(cell.value.c_str(), nullptr);
  } else {
    if (cell.type != "str") Lose("logical and error values");
    read.text = cell.value;
  }
  return read;
}

void Reader::StartSheetElement(const std::string& element, const XmlAttributes& a, CellBeingRead& cell,
                               Sheet& sheet) {
  if (element == "row") {
    cell.row = std::max(0, std::atoi(Attribute(a, "r").c_str()) - 1);
    cell.column = -1;
    if (IsSet(Attribute(a, "customFormat")) || IsSet(Attribute(a, "customHeight"))) Lose("formatting");
  } else if (element == "c") {
    const int row = cell.row, column = cell.column;
    cell = CellBeingRead{};
    if (!ParseCellReference(Attribute(a, "r"), cell.row, cell.column)) {
      cell.row = row;
      cell.column = column + 1;
    }
    cell.type = Attribute(a, "t");
    cell.style = static_cast<size_t>(std::atoi(Attribute(a, "s").c_str()));
  } else if (element == "v" || element == "is") {
    (element == "v" ? cell.inValue : cell.inInline) = true;
  } else if (element == "col") {
    ReadColumn(a, sheet);
  } else if (const char* lost = LostByElement(element)) {
    Lose(lost);
  }
}

bool Reader::ReadSheet(const std::string& name, const std::string& part, Sheet& sheet) {
  sheet.name = name;
  std::optional<std::string> xml = zip_.Read(part);
  if (!xml) return false;
  CellBeingRead cell;
  XmlEvents events;
  events.start = [&](const std::string& element, const XmlAttributes& a) { StartSheetElement(element, a, cell, sheet); };
  events.text = [&](const std::string& text) {
    if (cell.inValue) cell.value += text;
    if (cell.inInline) cell.inlineText += text;
  };
  events.end = [&](const std::string& element) {
    if (element == "v") cell.inValue = false;
    if (element == "is") cell.inInline = false;
    if (element == "c") PutCell(sheet, cell.row, cell.column, CellValue(cell));
  };
  if (!ParseXml(*xml, events)) return false;
  std::map<std::string, Relationship> relationships;
  if (!ReadRelationships(zip_, part, relationships)) damaged_ = true;
  for (const auto& [id, r] : relationships) {
    if (r.type == "comments") {
      ReadComments(r.target, sheet);
    } else if (r.type == "drawing") {
      ReadDrawing(r.target, sheet);
    } else if (r.type != "vmlDrawing" && r.type != "printerSettings" && r.type != "hyperlink") {
      Lose("other content (" + r.type + ")");
    }
  }
  return true;
}

void Reader::ReadComments(const std::string& part, Sheet& sheet) {
  std::optional<std::string> xml = Part(part);
  if (!xml) return;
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
  events.text = [&](const std::string& t) {
    if (inText) text += t;
  };
  events.end = [&](const std::string& name) {
    inText = false;
    if (name != "comment") return;
    inComment = false;
    if (reference == "A1" && text == LiveMarkerText()) sheet.comment = text;
    else Lose("comments");
  };
  Parse(*xml, events);
}

void Reader::ReadDrawing(const std::string& part, Sheet& sheet) {
  std::optional<std::string> xml = Part(part);
  if (!xml) return;
  std::map<std::string, Relationship> relationships;
  if (!ReadRelationships(zip_, part, relationships)) damaged_ = true;
  SheetPicture picture;
  std::string embed, position;
  bool inFrom = false;
  XmlEvents events;
  events.start = [&](const std::string& name, const XmlAttributes& a) {
    if (name == "twoCellAnchor" || name == "oneCellAnchor" || name == "absoluteAnchor") {
      picture = SheetPicture{};
      embed.clear();
    } else if (name == "from") {
      inFrom = true;
    } else if (inFrom && (name == "col" || name == "row")) {
      position = name;
    } else if (name == "blip") {
      embed = Attribute(a, "r:embed");
    } else if (name == "graphicFrame") {
      Lose("charts");
    } else if (name == "sp" || name == "cxnSp") {
      Lose("shapes");
    }
  };
  events.text = [&](const std::string& t) {
    if (position == "col") picture.column = std::atoi(t.c_str());
    if (position == "row") picture.row = std::atoi(t.c_str());
  };
  events.end = [&](const std::string& name) {
    position.clear();
    if (name == "from") inFrom = false;
    if ((name != "twoCellAnchor" && name != "oneCellAnchor" && name != "absoluteAnchor") || embed.empty()) return;
    auto it = relationships.find(embed);
    const std::string target = it != relationships.end() ? it->second.target : std::string();
    const std::string extension = target.substr(target.rfind('.') + 1);
    std::optional<std::string> bytes = Part(target);
    if (!bytes || (extension != "png" && extension != "jpeg" && extension != "jpg")) {
      Lose("pictures of other kinds");
      return;
    }
    picture.extension = extension == "png" ? "png" : "jpeg";
    picture.data.assign(bytes->begin(), bytes->end());
    sheet.pictures.push_back(std::move(picture));
  };
  Parse(*xml, events);
}

bool Reader::Run(std::string& problem) {
  CheckParts();
  ReadTitle();
  ReadSharedStrings();
  if (!ReadStyles()) {
    problem = "the styles part is not well-formed";
    return false;
  }
  if (!ReadSheets(problem)) return false;
  if (damaged_) problem = "a part of the file is damaged";
  return !damaged_;
}

LoadStatus LoadWorkbook(const std::string& path, LoadedWorkbook& loaded, std::string& problem) {
  loaded = LoadedWorkbook{};
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return LoadStatus::Missing;
  ZipReader zip(path);
  if (!zip.IsOpen()) {
    problem = "not a workbook file";
    return LoadStatus::Unreadable;
  }
  Reader reader(zip, loaded);
  if (!reader.Run(problem)) return LoadStatus::Unreadable;
  return LoadStatus::Loaded;
}

}  // namespace exports
