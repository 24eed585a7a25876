#pragma once
// Writing the current estimate: WRITE writes an estimate file (header,
// script, "set auto on", trailer, result lines) while the estimate-file mode
// is on, and a command file ("set auto off", script, "set auto on", result
// lines) while it is off; SAVE switches the mode on and writes.
//
// The lines go through the counted line writer into a new file beside the
// target, which takes the target's place only when every write succeeded: a
// failed write reports error 29, leaves the previous file as it was and the
// estimate marked modified. A link is followed to the file it names, the new
// file keeps the old one's permission bits, and a target that is no regular
// file (a device) is written itself (core/ReplacingOutput.h).
#include <string>

namespace commands {

// WRITE: the file named by argument 1, exactly as typed.
void WriteCommand();
// SAVE: estimate-file mode on, then WRITE.
void SaveCommand();

// Writes the current estimate to the file; false after an error (already
// reported) or when overwriting was refused.
bool WriteEstimateFile(const std::string& fileName);

}  // namespace commands
