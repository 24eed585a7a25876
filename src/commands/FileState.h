#pragma once
// Process-wide state of the file readers that the rest of the program reads.
#include "models/ModelCommands.h"

namespace commands {

// ReadingEstimateFile: set while an estimate or command file is being read;
// commands then run without refreshing the lists, the tree and the totals.
// EstimateFileType: 997 or 998 as read from the first line of an estimate
// file, else 0. Both live with the model commands, which read them too.
using models::EstimateFileType;
using models::ReadingEstimateFile;

// True while the lines of an estimate file the program wrote run: a file read
// with the estimate-file header lines (EstimateFileType 997 or 998), not a
// command file, whether typed by hand or written by the program.
bool ReadingSavedEstimate();

// Set while a USC COCOMO II file is being imported.
extern bool ImportingUSCFile;

}  // namespace commands
