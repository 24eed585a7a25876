#pragma once
// The command window's "Dump Tables to Log": the current estimate's result
// tables written to the debug log, whether or not debugging is on.

namespace commands {

// Nothing when there is no current estimate.
void DumpResultTables();

}  // namespace commands
