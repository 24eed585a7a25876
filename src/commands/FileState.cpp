#include "commands/FileState.h"

namespace commands {

bool ReadingEstimateFile = false;
int16_t EstimateHeaderType = 0;
bool ImportingUSCFile = false;

}  // namespace commands
