#pragma once
// History files (".hst"): whole history records one after another, no header
// and no count. The first 12 characters tell the layout: ".TORMET 8000" or
// ".TORMET 9000" records of 6,632 bytes, the older ".TORMET 6.00" records of
// 6,616 bytes and ".TORMET 5.01" records of 6,127 bytes (packed); the older
// ones are converted as they are read. Bytes after the last whole record are
// ignored.
#include <cstddef>
#include <functional>
#include <istream>
#include <string>

namespace calibration {

inline constexpr std::size_t kHistoryRecordSizeV600 = 6616;
inline constexpr std::size_t kHistoryRecordSizeV501 = 6127;

// Reads the file's histories into the list behind the current history, the
// last one read becoming current, each not modified. A record whose values are
// out of their ranges stops the reading with error 32; the records read before
// stay. Other failures: error 22 for a file of another kind (or none), 37 out
// of memory, the family message for a record of the other model family, the
// duplicate-name question. A converted older file ends with "Converted
// history to latest format.". The calibration page is refilled.
void ReadHistoryFile(const std::string& path);

// Writes the current history, or every history in list order, as records of
// 6,632 bytes to a new file that replaces the target only when every byte was
// written. Error 24 when the file cannot be created, 29 when a write fails;
// the modified flags of the records written are cleared. True on success.
bool SaveHistoryAs(const std::string& path);
bool SaveAllHistoriesAs(const std::string& path);

// Runs each line of history commands (codes 1000 to 1033) through the model
// command processor, blank lines skipped; a refused line is given to
// `refused`. The names are checked against a set while the lines are read.
void ReadHistoryLines(std::istream& in, const std::function<void(const std::string& line)>& refused);

// The file name proposed for the current history: its name without trailing
// blanks and ".hst", each control character a blank and each slash "_";
// "*.hst" for all histories or a name left empty.
std::string ProposedHistoryFileName();

}  // namespace calibration
