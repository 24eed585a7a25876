#include "core/DebugLog.h"

namespace core {

bool DebugEnabled = false;

void DebugLog(const std::string&) {}

}  // namespace core
