/*
 * Gives the process-wide switches their starting values, all of them clear.
 */
#include "core/Globals.h"

namespace core {

int16_t MemoryStatus = 0;
bool Exiting = false;
bool EstSkipFlag = false;
bool SkipRememberModels = false;

}  // namespace core
