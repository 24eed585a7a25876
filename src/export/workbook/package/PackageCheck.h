#pragma once
// What must hold of a workbook package that this program writes, checked
// on the file as written: every entry unpacks to what the zip's directory
// says of it (its size and CRC: each is read to its end); every part has a
// content type; every relationship's internal target is there, and one of
// the kinds a workbook names (sheets, styles, comments, drawings) has its
// kind's content type; every part is reached from the package's
// relationships (besides the content types and the relationships parts of
// parts reached); the package has one core-properties relationship at
// most; the parts the check reads (the content types, every relationships
// part, the workbook, the styles and the core properties) are well-formed;
// every part has a name a part may have; no two entries and no two sheets
// have one name (ASCII case aside); each listed sheet is on a part of its
// own; each sheet the program wrote is listed, under its name; and, where
// `cells` is set (and on each sheet the program wrote), every worksheet is
// well-formed and each of its cells' formats is within the styles' table.
// The check reads the file within the budgets given, as any read of a
// workbook is bounded.
#include <string>
#include <vector>

#include "core/ReplacingOutput.h"
#include "export/workbook/WorkbookFile.h"

namespace exports {

// A sheet the program wrote: its name, and its part in the package.
struct WrittenSheet {
  std::string name;
  std::string part;
};

// The faults of the package, in words; none when it is sound. A file that
// cannot be read at all, or only past the budgets, gives that as its one
// fault.
// `ownNewFile`: a new file the program is writing, and holds the lock of.
std::vector<std::string> PackageFaults(const std::string& path, bool cells, const ReadBudget& budget = {},
                                       bool ownNewFile = false, const std::vector<WrittenSheet>& written = {});

// The first fault of `after` that `before` does not have (`before` being
// the faults of the file it was written from): the ones the user's file had
// already are not the writer's. Empty when there is none.
std::string NewFault(const std::vector<std::string>& before, const std::vector<std::string>& after);

// How many times the checks so far compared the words of two faults: the
// work of looking faults up (of the old file among themselves, and the new
// file's among the old one's), which tests count.
unsigned long long FaultComparisons();

// The check of a new file the program has written whole to `out`, before it
// takes the place of the old one (`before`; none for a new workbook): the
// cheap one (the cells of the sheets it wrote alone, `written`), and only
// the faults the old file did not have. Every entry is read to its end (a
// byte of a copied entry that another process changed is found). The old
// file is checked within the budget it was read with; the new one, the old
// one and the writer's parts, within that and what the old one's check took
// besides, so that the check never refuses a file for its own cost (an old
// file whose check passes the budget leaves its faults unknown, and the new
// file is taken). False, with the problem (CannotExportInto) when the new
// file is not sound.
bool NewFileIsSound(const core::ReplacingOutput& out, const std::string& before, std::string& problem,
                    const ReadBudget& budget = {}, const std::vector<WrittenSheet>& written = {});

}  // namespace exports
