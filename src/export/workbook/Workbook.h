#pragma once
// The model of an estimate's workbook: its title, its sheets in order (the
// heading sheet first), each sheet's cells, the comment in its cell A1 (the
// live-update marker) and its pictures. Texts in the model are UTF-8. The
// model is written whole to an .xlsx file and read back from one
// (WorkbookFile.h); an export into a workbook that is there writes this
// program's sheets into it and keeps the rest as stored (WorkbookUpdate.h).
//
// Sheet order: the heading sheet is always the first sheet; a sheet that is
// already there keeps its place when it is written again; a new sheet goes
// after the last one, so that a new workbook lists its reports in the order
// they were exported.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "export/grids/ReportGrid.h"

namespace exports {

// A cell's text: its own, or one that several cells share (a workbook read
// back holds each text of its shared-text table once, however many cells
// show it). It reads as a std::string.
class CellText {
 public:
  CellText() = default;
  CellText(std::string text) : text_(std::move(text)) {}  // NOLINT: a cell's text is given as a string
  static CellText Shared(std::shared_ptr<const std::string> text) {
    CellText shared;
    shared.text_ = std::move(text);
    return shared;
  }
  CellText& operator=(std::string text) {
    text_ = std::move(text);
    return *this;
  }

  const std::string& str() const {
    const auto* shared = std::get_if<std::shared_ptr<const std::string>>(&text_);
    return shared != nullptr ? **shared : std::get<std::string>(text_);
  }
  operator const std::string&() const { return str(); }  // NOLINT: reads as the string it holds
  size_t size() const { return str().size(); }
  bool empty() const { return str().empty(); }

  friend bool operator==(const CellText& a, const CellText& b) { return a.str() == b.str(); }
  friend bool operator==(const CellText& a, std::string_view b) { return std::string_view(a.str()) == b; }
  friend bool operator==(const CellText& a, const std::string& b) { return a.str() == b; }
  friend bool operator==(const CellText& a, const char* b) { return a.str() == b; }
  friend std::ostream& operator<<(std::ostream& out, const CellText& text) { return out << text.str(); }

 private:
  std::variant<std::string, std::shared_ptr<const std::string>> text_;
};

struct SheetCell {
  CellText text;        // the text shown; for a number, the number as written
  bool number = false;  // written as a number
  double value = 0;     // the number
  bool bold = false;
  bool border = false;
  // How a number is shown: its decimals (-1: as the spreadsheet's General
  // format shows it) and whether its thousands are grouped with ",".
  int8_t decimals = -1;
  bool grouped = false;
};

// The most characters (UTF-8) of a cell's text.
inline constexpr size_t kMostCellCharacters = 32'767;

// The most decimals a number format of a sheet shows.
inline constexpr int kMostDecimals = 9;

// An image file's bytes, shared by every picture that shows the same image.
using PictureBytes = std::shared_ptr<const std::vector<unsigned char>>;
PictureBytes SharePictureBytes(std::vector<unsigned char> bytes);

struct SheetPicture {
  PictureBytes data;                // the image file's bytes
  std::string extension;            // "png" or "jpeg"
  int row = 0;                      // the top left cell, from 0
  int column = 0;
};

// The cells of a row by column, from 0; only cells that are there are kept.
using SheetRow = std::map<int, SheetCell>;

// A report's grid as a sheet's rows, tabulated only when the sheet is
// written, so that one report's grid at a time is held. It may throw
// GridRangeError.
struct GridRows {
  ReportGrid grid;
  GridExtent extent;
};
using GridSource = std::function<GridRows()>;

struct Sheet {
  std::string name;
  std::string comment;                        // the comment of cell A1; empty for none
  std::map<int, SheetRow> rows;               // [row][column], from 0; rows without cells left out
  std::vector<double> columnWidths;           // [column] in characters; 0 = default
  std::vector<SheetPicture> pictures;
  // Instead of rows and columnWidths: the rows of a grid (with widths that
  // fit its texts).
  GridSource fromGrid;

  bool HasMarker() const;
  const SheetCell* CellAt(int row, int column) const;
};

struct Workbook {
  std::string title;
  std::vector<Sheet> sheets;

  // The sheet of that name (ASCII case ignored, as the spreadsheet compares
  // sheet names), or none.
  Sheet* Find(const std::string& name);
  // Replaces the sheet of the same name where it stands, else adds it after
  // the last sheet.
  void Put(Sheet sheet);
  // Replaces or adds the sheet as the first sheet.
  void PutFirst(Sheet sheet);
};

// "Halvermont Report For: " followed by the estimate's name.
std::string WorkbookTitle(const std::string& estimateName);
// The title rule: longer than the prefix, beginning with it exactly, and the
// rest (cut to 255 characters) the estimate's name by SameName.
bool TitleMatches(const std::string& title, const std::string& estimateName);
// A title this program gave the workbook of another estimate: it begins
// with the prefix and does not match the estimate's name. (A title of the
// user's own, or none, names no estimate.)
bool TitleOfAnotherEstimate(const std::string& title, const std::string& estimateName);

// The estimate's name in a title this program gave a workbook (after the
// prefix); empty for another title.
std::string TitleEstimateName(const std::string& title);

// The hidden comment of cell A1 that puts a sheet under live update.
std::string LiveMarkerText();

// A name the spreadsheet accepts for a sheet: each character that sheet names
// forbid ( " * / : < > ? \ | [ ] and control characters) becomes a blank,
// trailing blanks go, and the name is cut to 31 characters; an empty result
// becomes "Sheet". The text is Windows-1252; the name is UTF-8.
std::string SanitizeSheetName(const std::string& text);

// The most sheets a workbook of this program holds (those it writes, and
// those it reads of one).
inline constexpr long kMostSheets = 10'000;
// A name the writer writes for a sheet: 1 to 31 characters (UTF-8), none of
// [ ] : * ? / \, neither beginning nor ending with an apostrophe.
bool WritableSheetName(const std::string& name);
// The name as sheet names are compared (ASCII case ignored): two sheets of a
// workbook never have the same key.
std::string SheetNameKey(const std::string& name);
// The heading sheet: the estimate's name cut to 26 characters and made a
// sheet name, followed by " Info".
std::string HeadingSheetName(const std::string& estimateName);
// The report code whose short name is the sheet name (ASCII case ignored, as
// sheet names are compared; of two codes of one name the first of the
// table); false for any other name.
bool ReportCodeOfSheetName(const std::string& name, int& code);
// The report a live sheet of that name receives: its report, or for any
// other name the Detail report (135).
int SheetNameToReportCode(const std::string& name);

// True when the spreadsheet would take the text, typed into a cell, as a
// plain number: blanks around it, an optional sign, digits with or without
// "," between groups of three, an optional decimal part and exponent.
bool ReadsAsNumber(const std::string& text, double& value);

// Row r (from 0) of a grid sheet: the grid's cells of that row made sheet
// cells (texts converted to UTF-8, numbers as numbers with the format their
// text shows), bold in the heading row, all bordered.
SheetRow GridSheetRow(const ReportGrid& grid, int row, int columns);
// The cell at row and column (from 0) of a grid sheet.
SheetCell GridSheetCell(const ReportGrid& grid, int row, int column);
// The width of a column that shows the cell's text.
double FittingWidth(const SheetCell& cell);

// A sheet of the grid's rows and columns (texts converted to UTF-8, numbers
// as numbers), with a bold heading row, borders over the rows and columns
// written, and column widths that fit the texts.
Sheet SheetFromGrid(const std::string& name, const ReportGrid& grid, GridExtent extent);

}  // namespace exports
