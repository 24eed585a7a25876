#pragma once
// Reading an estimate file or a command file means executing it: the file's
// lines are loaded into the pending-line list, an estimate file's header,
// trailer, estimate name and model line are checked, and the lines then run
// one by one through RealDoCommand until one fails or "set auto on" has run.
//
// An estimate file that fails after it began building its estimate loses
// that estimate again: the estimates in memory stay as they were. The error
// that stopped a read stays the outcome of the read (LastError).
#include <string>

#include "commands/EstimateFileFormat.h"
#include "commands/PendingLines.h"
#include "core/Estimate.h"

namespace commands {

// The lines of the file being read; the lines that did not run (those after
// "set auto on", or after a failing line) stay until the next load, and
// only they: the memory of the lines that ran goes back once the read ends.
extern LineQueue PendingLines;
// The full path that LOAD or READ found last.
extern std::string LastFoundFileName;

// Loads the file into PendingLines and sets ReadingEstimateFile; on failure
// error 24 with the name and the system's cause, and ReadingEstimateFile is
// cleared. The result is ReadingEstimateFile. A file with a line longer
// than a line may be (core::kLineBytes) is refused as it is read, naming
// the file and the line (error 24), and one that finds no memory left for
// it is error 37 (core::OutOfMemoryError); the pending lines are then as
// they were. A long read shows the hourglass, the main window put on the
// screen where it is not yet (a file read as the program starts).
bool LoadEstimateIntoMemo(const std::string& fileName);
// True when the file opens for reading (core::OpenUserFile, for its first
// bytes: within one wait for a lease holder); else error 24 with the name and
// the system's cause ("File not found" when nothing is at the name) or what
// held the file.
bool OpensForReading(const std::string& path);
// Runs PendingLines, with the checks of the estimate-file mode. Where
// memory runs out while its lines run, the read stops with error 37 naming
// the file (core::OutOfMemoryError), as a failing line stops it.
void ReadMemoOfCommands(const std::string& fileName);

// A file whose lines are running, while this lives: a READ among its lines
// nests inside it. Reads nest 16 files deep; a READ of a file that is running
// already (one that reads itself, directly or through others), or one file
// deeper, stops every running read with error 67, naming the file and why.
// The reader holds one for each file it runs; a replay that runs a file's
// lines one by one holds one for that file.
class FileBeingRead {
 public:
  explicit FileBeingRead(const std::string& path);
  ~FileBeingRead();
  FileBeingRead(const FileBeingRead&) = delete;
  FileBeingRead& operator=(const FileBeingRead&) = delete;
};

// The checks of an estimate file, in the order the read makes them; each is
// true at once while the estimate-file mode is off.
bool ReadEstimateHeader(EstimateHeader& header);
bool CheckEstimateFooter(const TextMeasure& measure);
bool ResolveEstimateName();
bool CheckEstimateModelLine();

// Reads a text estimate file ("998" or "997") as the main window and the
// program start do: estimate-file mode on, then load and run.
void ReadTextEstimateFile(const std::string& path);
// Reads a command file as READ does once the file is found: estimate-file
// mode off, then load and run.
void ReadTextCommandFile(const std::string& path);

// Handlers.
void LoadTextEstimate();  // READ
void LoadCommand();       // LOAD, ESTLOAD
// The start-up routine of these commands; there is nothing to set up.
void InitFileCommands();

// A running read forgets an estimate that one of its lines deletes.
void ForgetDeletedEstimate(const core::EstimateRecord* estimate);

// Back to the state at program start.
void ResetEstimateFileReader();

}  // namespace commands
