#pragma once
// A table of estimates that covers the calculation broadly (every model
// family, increments with breakage, start points and milestones, filters,
// maintenance, labour mixes, every size distribution, size drivers, function
// points and adapted code, trees up to 1,000 components), the text of every
// result a calculation leaves in the estimate and its components, and the
// reference files those texts are compared with.
//
// The estimates are built from a fixed seed by a generator of our own, so the
// same table comes out on every platform.
#include <cstdint>
#include <string>
#include <vector>

namespace calcdiff {

enum class Sizing { Lines, Adapted, FunctionPoints, SizeDrivers, Mixed };

struct CalcCase {
  std::string name;        // also the reference file's name
  std::string model;       // a built-in model
  int components = 1;      // the top one included
  int fanout = 4;          // children per parent at most
  int increments = 1;
  Sizing sizing = Sizing::Lines;
  bool uncertain = false;  // sizes drawn from distributions (Monte Carlo)
  bool filters = false;
  int filterPercent = 0;   // with filters: every filter at this percent (0: drawn)
  bool useamcf = false;
  bool labour = false;     // labour mixes and typed costs per person-month
  bool detailed = false;   // the detailed (per-phase) multipliers
  int startpoint = 0;
  int schedmode = 0;       // COSYSMO: user schedules
  uint32_t seed = 1;
};

// The table.
const std::vector<CalcCase>& Cases();

// Builds the case as the current estimate (the catalogue must be built).
void BuildCase(const CalcCase& c);

// Every result of the current estimate and its components, one value a line
// (floats by their bits), with the outcome of the calculation.
std::string ResultText(bool failed, int message);

// The first line where two result texts differ, for a failure message.
std::string FirstDifference(const std::string& expected, const std::string& actual);

// The reference file of a case, under the test data folder.
std::string ReferencePath(const CalcCase& c);

}  // namespace calcdiff
