#pragma once
// Writing this program's sheets into a workbook file that is already there,
// whoever made it: the program owns its own sheets (the heading sheet and
// the report sheets it names, with their comments, drawings and pictures)
// and nothing else. Those are written anew; every other entry of the zip is
// copied as it is stored, byte for byte and without being unpacked (the
// user's sheets and chartsheets with their relationships, drawings, charts,
// comments, tables, pivot tables and caches, slicers, external links,
// custom XML, macros, printer settings, the theme, the document
// properties). The parts that list the sheets (the workbook part, its
// relationships, the content types) and the styles part are edited where
// a sheet is added or replaced, every byte that no edit touches kept as it
// was: sheet states, defined names, views, protection, calculation
// settings and unknown elements stay. The existing cell formats keep their
// numbers (the copied sheets point at them); the program's cells use those
// that already format as it formats, and the ones appended after them. A
// calculation chain that names a replaced sheet is dropped (spreadsheet
// programs rebuild it). The title of the core properties is the one thing
// of theirs that is set.
//
// The file is read within fixed budgets (those of WorkbookFile.h): the
// parts that list the sheets, the styles, the relationships of every part
// and, of each sheet the export replaces, what it holds; a part that is only
// copied is never unpacked, and its bytes are charged as they are copied.
// The new file is written whole, or the old one left as it was.
#include <memory>
#include <string>
#include <vector>

#include "export/FileReplace.h"
#include "export/workbook/Workbook.h"
#include "export/workbook/WorkbookFile.h"

namespace exports {

enum class UpdateRead {
  Missing,     // no file of that name
  Read,        // read; Lost() says what the update would not keep
  Unreadable,  // not a workbook this program can write into (damaged, or larger than the limits)
  NotOpened,   // the file could not be opened (held by another, not permitted, a system error), or it is
               // encrypted (protected by a password to open): never offered for overwrite
};

// Why a file that one of the program's own descriptors is open on is not
// exported into (after CannotExportInto).
inline constexpr const char* kOwnDescriptorsFile =
    "it leads to one of the program's own descriptors, open on a file that the export would have to read back and "
    "write anew whole";

// The problem of a write that found the file changed since it was read.
inline constexpr const char* kChangedMeanwhile = "another program changed the file while it was being exported into";

class WorkbookUpdate {
 public:
  WorkbookUpdate();
  ~WorkbookUpdate();
  WorkbookUpdate(const WorkbookUpdate&) = delete;
  WorkbookUpdate& operator=(const WorkbookUpdate&) = delete;

  // Reads what an update of the file needs: its package, the sheets its
  // workbook part lists, its title. Unreadable and NotOpened say why in
  // `problem`.
  UpdateRead Read(const std::string& path, std::string& problem, const ReadBudget& budget = {});
  // The title of its core properties (the first characters that are
  // compared, at most).
  const std::string& Title() const;
  // The sheets it lists, in order, and of those the worksheets whose cell
  // A1 carries the live marker.
  std::vector<std::string> SheetNames() const;
  std::vector<std::string> LiveSheets() const;

  // Plans the writing of the sheets named (the heading sheet first; a sheet
  // of a name the workbook has, ASCII case aside, replaces it where it
  // stands, the heading sheet as the first; another is added, the heading
  // sheet as the first, the others after the last) and reads what each
  // sheet replaced holds that the program does not write. `pictureSheets`
  // tells, for each, whether it is a sheet of pictures. Unreadable (with
  // the problem) where a part it needs is damaged or a budget is passed.
  UpdateRead Prepare(const std::vector<std::string>& sheets, const std::vector<bool>& pictureSheets,
                     std::string& problem);
  // What the update loses, in a user's words: for each of the program's
  // sheets that it replaces and that holds what the program does not write,
  // the kinds of that content ("the formulas and merged cells on its sheet
  // "Detail""); and how many such sheets there are.
  const std::vector<std::string>& Lost() const;
  size_t LostCount() const;

  // Writes the sheets planned (with the names and in the order Prepare was
  // given them) and the title (none: the title stays as it is) into the
  // file; every other part as stored.
  // On failure, what failed in `problem`.
  FileWrite Write(const std::vector<Sheet>& sheets, const std::string& title, std::string& problem);

  // What the reading took of its budgets.
  ReadTaken Taken() const;

  struct State;

 private:
  std::unique_ptr<State> state_;
};

}  // namespace exports
