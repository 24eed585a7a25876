#pragma once
// Running a command file named on the program's command line.
#include <string>

namespace commands {

// Reads the file's lines and runs them one by one through RealDoCommand, as
// READ runs a command file: the windows hold back their refreshes meanwhile,
// the run stops at the first line that fails and after the line
// "set auto on", and the displays are brought up to date at the end. An
// unreadable file is error 24.
void ReadCommandFile(const std::string& path);

// The text estimate file (first characters "998" or "997") named on the
// command line. The estimate-file reader takes this over; until it exists the
// file is refused with error 2 ("Not a valid command.").
void ReadStartupEstimateFile(const std::string& path);

}  // namespace commands
