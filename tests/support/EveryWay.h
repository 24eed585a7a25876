#pragma once
// The ways a user gives Pelmar lines, for the suites that run the same lines
// each way and compare what comes out: typed one by one, READ of a command
// file, the program itself started on the file, and pelmar_replay; and the
// ways a saved estimate file is read: opened in the window, named at start
// and replayed.
#include <string>
#include <vector>

#include "support/RunProgram.h"

namespace test_support {

enum class Way { Typed, Read, NamedAtStart, Replay };
inline constexpr Way kEveryWay[] = {Way::Typed, Way::Read, Way::NamedAtStart, Way::Replay};
const char* WayName(Way way);

// The lines, CR LF after each, as a command file.
void WriteCommandFile(const std::string& path, const std::vector<std::string>& lines);

// Lines after a file's own that end the program without its questions.
const std::vector<std::string>& EndingLines();

// Gives the lines to Pelmar the way named, its files in `folder`: typed and
// READ in this process, in the program the caller started; the program
// itself (started on a command file of the lines with EndingLines before
// "set auto on" or at the end) and pelmar_replay each in a process of its
// own. What went wrong, "" when every line ran; for the program and the
// replay, with the boxes they wrote to their error output.
std::string GiveLines(Way way, const std::vector<std::string>& lines, const std::string& folder);

// The program itself started on `file` without a screen, its preferences in
// `home`; killed (status -1) at its first error box (a line that fails ends
// the reading of the file and leaves the program waiting for a user), its
// error output then naming the box and the lines pelmar_replay refuses in
// the same file; killed too when it has not ended after `seconds`.
ProgramRun RunProgramOnFile(const std::string& file, const std::string& home, int seconds = 120);

// The version text the program writes into its estimate files, which its
// window code gives it at start, given to the program of this process.
void GiveProgramVersion();

// In this process, the program started as the main window starts it with the
// file named on its command line: the start-up estimate, then the file; the
// clock fixed as the started programs of the suites fix it.
void StartProgramOn(const std::string& file);

enum class OpenWay { Opened, NamedAtStart, Replay };
inline constexpr OpenWay kEveryOpenWay[] = {OpenWay::Opened, OpenWay::NamedAtStart, OpenWay::Replay};
const char* OpenWayName(OpenWay way);

// Reads the saved estimate file the way named, then runs `after`: opened as
// the main window opens a file, in a freshly started program of this process,
// the lines then typed; named at start (also in this process) and replayed,
// with the lines put into a copy of the file before its "set auto on". What
// went wrong, "" when the file and every line ran.
std::string OpenSaved(OpenWay way, const std::string& file, const std::vector<std::string>& after,
                      const std::string& folder);

// An estimate file's bytes with lines put before its "set auto on", the
// trailer made anew over them.
std::string WithLinesBeforeAutoOn(const std::string& bytes, const std::vector<std::string>& lines);

// A text another process wrote: the date and time that end the lines of its
// page headers (by that process's clock) read "--/--/--" and "--:--:--".
std::string WithoutClock(const std::string& text);

// The lines of two saved estimate files that differ, but for the date line
// and the two checksums over it ("" when there are none).
std::string SavedFilesDiffer(const std::string& a, const std::string& b);

}  // namespace test_support
