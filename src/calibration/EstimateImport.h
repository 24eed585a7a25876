#pragma once
// The import of an estimate file's result lines as a new history. The
// estimation program writes, behind an estimate file's trailer, history
// commands (codes 1000 to 1031) that carry the estimate's values; each is run
// through the model command processor on a new history.
#include <string>

namespace calibration {

// The import of the chosen file: its first three characters tell a COCOMO
// estimate ("998"), a COSYSMO estimate ("997") or an older binary estimate
// (".PE"); an estimate of the current model's family becomes a new history,
// tagged by the tag rule of new histories, and "Loaded: " with the file's
// full name is shown. Error 24 when the file cannot be opened, 32 for a file
// of another kind. True when a history was made.
bool ImportEstimateFile(const std::string& path);

// Reads the lines beginning "10" into a new history until one is refused (its
// error shown). Without a line naming the history: "No history information
// found in: " and the file's full name. A history not completed is removed
// without a question. True when a history was made.
bool ReadEstimateResultLines(const std::string& path);

}  // namespace calibration
