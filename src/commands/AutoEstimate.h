#pragma once
// The recalculation after every command.

namespace commands {

// Nothing while a file is read or imported. Otherwise, with automatic
// estimation on, recalculates the current estimate when it needs it; when that
// succeeded or a refresh was asked for (core::RecalcNeeded), the windows
// refresh their totals, report windows and live sheets (the AutoEstimate hook)
// and the request is cleared.
void AutoEstimate();

}  // namespace commands
