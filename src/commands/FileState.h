#pragma once
// Process-wide state of the file readers that the rest of the program reads.
#include <cstdint>

namespace commands {

// Set while an estimate or command file is being read: commands then run
// without refreshing the lists, the tree and the totals.
extern bool ReadingEstimateFile;
// 997 or 998 as read from the first line of an estimate file, else 0.
extern int16_t EstimateHeaderType;
// Set while a USC COCOMO II file is being imported.
extern bool ImportingUSCFile;

}  // namespace commands
