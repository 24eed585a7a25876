#pragma once
// The dispatcher's entries for the commands that set the inputs of the current
// estimate: cost drivers and SCED, estimate settings, sizes and component
// parameters.
#include <vector>

#include "commands/Dispatcher.h"

namespace commands {

struct HandlerEntry {
  int code;
  CommandHandler handler;
};

// One entry per action code; handlers that serve several codes (the cost
// drivers, CM/DM/IM, the phase costs) get one small routine per code.
std::vector<HandlerEntry> InputCommandHandlers();

}  // namespace commands
