#include "commands/FileState.h"

namespace commands {

bool ImportingUSCFile = false;

}  // namespace commands
