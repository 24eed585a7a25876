/*
 * Holds the import flag and tells saved estimates from command files.
 */
#include "commands/FileState.h"

namespace commands {

bool ImportingUSCFile = false;

// The type alone is not enough: a read must also be in progress.
bool ReadingSavedEstimate() { return ReadingEstimateFile && EstimateFileType != 0; }

}  // namespace commands
