#pragma once
// The dispatcher's entries for the report commands (reports, comparison,
// export, redraw), the estimate-file commands (LOAD, READ, SAVE, WRITE) and
// the model commands that an estimate file's model line runs (DBSELECT,
// DBLOAD) with their companions DBDELETE, ALLDBDELETE and DBSKIP.
#include <vector>

#include "commands/InputCommandHandlers.h"

namespace commands {

std::vector<HandlerEntry> ReportAndFileCommandHandlers();

}  // namespace commands
