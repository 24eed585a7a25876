#pragma once
// The dispatcher's entries for the report commands (reports, comparison,
// export, redraw) and the estimate-file commands (LOAD, READ, SAVE, WRITE).
#include <vector>

#include "commands/InputCommandHandlers.h"

namespace commands {

std::vector<HandlerEntry> ReportAndFileCommandHandlers();

}  // namespace commands
