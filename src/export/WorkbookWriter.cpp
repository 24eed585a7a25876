// Writing a workbook model with libxlsxwriter: the library writes a scratch
// file, whose bytes then go to the target through the replacing writer.
#include <xlsxwriter.h>

#include "core/DisplayNames.h"
#include "export/FileReplace.h"
#include "export/WorkbookFile.h"

namespace exports {

namespace {

// Characters that XML cannot carry (controls other than tab, line feed and
// carriage return) become blanks.
std::string XmlSafe(const std::string& text) {
  std::string out = text;
  for (char& c : out) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 32 && c != '\t' && c != '\n' && c != '\r') c = ' ';
  }
  return out;
}

struct Formats {
  lxw_format* plain = nullptr;
  lxw_format* border = nullptr;
  lxw_format* bold = nullptr;
  lxw_format* boldBorder = nullptr;

  explicit Formats(lxw_workbook* wb) {
    border = workbook_add_format(wb);
    format_set_border(border, LXW_BORDER_THIN);
    bold = workbook_add_format(wb);
    format_set_bold(bold);
    boldBorder = workbook_add_format(wb);
    format_set_bold(boldBorder);
    format_set_border(boldBorder, LXW_BORDER_THIN);
  }
  lxw_format* Of(const SheetCell& cell) const {
    if (cell.bold) return cell.border ? boldBorder : bold;
    return cell.border ? border : plain;
  }
};

lxw_error WriteCell(lxw_worksheet* ws, int row, int column, const SheetCell& cell, const Formats& formats) {
  const auto r = static_cast<lxw_row_t>(row);
  const auto c = static_cast<lxw_col_t>(column);
  lxw_format* format = formats.Of(cell);
  if (cell.number) return worksheet_write_number(ws, r, c, cell.value, format);
  if (cell.text.empty()) return format != nullptr ? worksheet_write_blank(ws, r, c, format) : LXW_NO_ERROR;
  return worksheet_write_string(ws, r, c, XmlSafe(cell.text).c_str(), format);
}

bool WriteCells(lxw_worksheet* ws, const Sheet& sheet, const Formats& formats, std::string& problem) {
  for (const auto& [r, cells] : sheet.rows) {
    for (const auto& [c, cell] : cells) {
      if (r < 0 || c < 0 || r >= static_cast<int>(LXW_ROW_MAX) || c >= static_cast<int>(LXW_COL_MAX)) {
        problem = "sheet \"" + sheet.name + "\" is larger than a sheet can be";
        return false;
      }
      lxw_error error = WriteCell(ws, r, c, cell, formats);
      if (error != LXW_NO_ERROR) {
        problem = std::string("cell of sheet \"") + sheet.name + "\": " + lxw_strerror(error);
        return false;
      }
    }
  }
  return true;
}

bool WriteExtras(lxw_worksheet* ws, const Sheet& sheet, std::string& problem) {
  for (size_t c = 0; c < sheet.columnWidths.size() && c < LXW_COL_MAX; ++c) {
    if (sheet.columnWidths[c] > 0) {
      worksheet_set_column(ws, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), sheet.columnWidths[c], nullptr);
    }
  }
  if (!sheet.comment.empty()) {
    std::string author = core::ProductName();
    lxw_comment_options options{};
    options.visible = LXW_COMMENT_DISPLAY_HIDDEN;
    options.author = author.data();
    if (worksheet_write_comment_opt(ws, 0, 0, XmlSafe(sheet.comment).c_str(), &options) != LXW_NO_ERROR) {
      problem = "comment of sheet \"" + sheet.name + "\"";
      return false;
    }
  }
  for (const SheetPicture& picture : sheet.pictures) {
    if (!picture.data) continue;
    lxw_error error = worksheet_insert_image_buffer(ws, static_cast<lxw_row_t>(picture.row),
                                                    static_cast<lxw_col_t>(picture.column), picture.data->data(),
                                                    picture.data->size());
    if (error != LXW_NO_ERROR) {
      problem = std::string("picture of sheet \"") + sheet.name + "\": " + lxw_strerror(error);
      return false;
    }
  }
  return true;
}

bool WriteSheets(lxw_workbook* wb, const Workbook& workbook, std::string& problem) {
  Formats formats(wb);
  for (const Sheet& sheet : workbook.sheets) {
    lxw_worksheet* ws = workbook_add_worksheet(wb, sheet.name.c_str());
    if (ws == nullptr) {
      problem = "sheet name \"" + sheet.name + "\" refused";
      return false;
    }
    if (!WriteCells(ws, sheet, formats, problem) || !WriteExtras(ws, sheet, problem)) return false;
  }
  return true;
}

bool WriteWorkbookFile(const std::string& temporary, const Workbook& workbook, std::string& problem) {
  lxw_workbook* wb = workbook_new(temporary.c_str());
  if (wb == nullptr) {
    problem = "cannot create the workbook";
    return false;
  }
  std::string title = workbook.title;
  lxw_doc_properties properties{};
  properties.title = title.data();
  bool ok = workbook_set_properties(wb, &properties) == LXW_NO_ERROR && WriteSheets(wb, workbook, problem);
  lxw_error closed = workbook_close(wb);
  if (ok && closed != LXW_NO_ERROR) {
    problem = lxw_strerror(closed);
    ok = false;
  }
  return ok;
}

}  // namespace

FileWrite WriteWorkbook(const std::string& path, const Workbook& workbook, std::string& problem) {
  if (workbook.sheets.empty()) {
    problem = "a workbook needs a sheet";
    return FileWrite::NotWritten;
  }
  const FileWrite outcome = WriteFileWith(path, [&](std::FILE* out) {
    ScratchFile scratch;
    if (scratch.Name().empty()) {
      problem = "cannot create a scratch file";
      return false;
    }
    if (!WriteWorkbookFile(scratch.Name(), workbook, problem)) return false;
    problem = "cannot write " + path;
    return scratch.CopyTo(out);
  });
  if (outcome == FileWrite::NotOpened) problem = "cannot open " + path;
  return outcome;
}

bool SaveWorkbook(const std::string& path, const Workbook& workbook, std::string& problem) {
  return WriteWorkbook(path, workbook, problem) == FileWrite::Written;
}

}  // namespace exports
