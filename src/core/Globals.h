#pragma once
// Process-wide switches of the estimation program that several subsystems read.
#include <cstdint>

namespace core {

// 0 after a successful guarded allocation, -1 after a failed one.
extern int16_t MemoryStatus;
// Set while the program is being ended.
extern bool Exiting;
// Set by ESTSKIP and DBSKIP: suppress the exit questions.
extern bool EstSkipFlag;
extern bool SkipRememberModels;

}  // namespace core
