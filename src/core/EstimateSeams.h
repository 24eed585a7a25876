/*
 * Supplies inline hooks that do nothing, a fatal stop that aborts, and default-model lookups that
 * hand back whatever pointer the two inline globals hold. Both start null, so a lookup yields no
 * model until one is assigned.
 */
#pragma once
// TEMPORARY stand-ins until the hooks and the catalogue are merged.
#include <cstdlib>

#include "models/ModelRecord.h"

namespace core {
struct EstimateRecord;
enum : uint8_t { mkCOCOMO81 = 0, mkAdaCOCOMO = 1, mkCOCOMOII = 2, mkCOSYSMO = 3 };
inline bool NewEstimateIsCOCOMO() { return true; }
[[noreturn]] inline void FatalStop(int) { std::abort(); }
inline void SetEstimateTitle(EstimateRecord*) {}
inline void FillInEstimate() {}
inline void FillInComponent() {}
inline void CloseEstimateReports(EstimateRecord*) {}
}  // namespace core

namespace models {
inline ModelRecord* TestDefaultCocomo = nullptr;
inline ModelRecord* TestDefaultCosysmo = nullptr;
inline ModelRecord* EnsureDefaultCOCOMODatabase() { return TestDefaultCocomo; }
inline ModelRecord* EnsureDefaultCOSYSMODatabase() { return TestDefaultCosysmo; }
}  // namespace models
