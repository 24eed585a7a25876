#pragma once
// The debug log: timestamped diagnostic lines, held back until the Debug Log
// window exists, and copied to the system's debug output while DebugEnabled.
#include <string>

namespace core {

extern bool DebugEnabled;

// Records one line. Safe to call from any thread; never fails.
void DebugLog(const std::string& text);

}  // namespace core
