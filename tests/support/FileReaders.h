#pragma once
// Every reader of a user's file in both programs, run in this process as
// the program runs it: the first bytes of the kind of file it reads (so
// that a look at them sends it on to read the whole file), and the read of
// the file. The suites give each one the files it must take or refuse, and
// the memory benchmark measures what each holds.
#include <functional>
#include <string>
#include <vector>

#include "calibration/EstimateImport.h"
#include "calibration/History.h"
#include "calibration/HistoryFile.h"
#include "commands/CommandQueue.h"
#include "commands/EstimateFileReader.h"
#include "commands/UscImport.h"
#include "core/Startup.h"
#include "editor/ModelFileCommands.h"
#include "modelfiles/EditorServices.h"
#include "models/Catalogue.h"

namespace test_support {

struct FileReader {
  const char* what;
  std::string start;
  std::function<void(const std::string& path)> read;
  bool lines = false;  // a reader of lines (core::kLineBytes)
};

// A reader of Tormet's, which works on its current model and history list.
template <class Read>
std::function<void(const std::string& path)> InTormet(Read read) {
  return [read](const std::string& path) {
    modelfiles::SetCurrentModel(models::FindModelByName("COCOMO_85"));
    calibration::ResetHistories();
    calibration::EnsureHistoryList(modelfiles::CurrentModel()->ModelKind);
    read(path);
  };
}

// The program started on the file, as its main routine starts it.
inline void StartedOn(const std::string& path) {
  core::SetProgramArguments({path});
  core::InitializeProgram();
  commands::RealDoCommand("goto .c");
  core::RunCommandLineFile();
  core::SetProgramArguments({});
}

inline const std::vector<FileReader>& FileReaders() {
  static const std::vector<FileReader> readers = {
      {"READ of a command file", "estcreate \"Bounded\"\r\n",
       [](const std::string& path) { commands::RealDoCommand("read \"" + path + "\""); }, true},
      {"an estimate file opened", "998 estimate\r\n",
       [](const std::string& path) { commands::ReadTextEstimateFile(path); }, true},
      {"the file named at start", "998 estimate\r\n", StartedOn, true},
      {"LOAD of an older binary estimate", ".PELMAR 6.00",
       [](const std::string& path) { commands::RealDoCommand("load \"" + path + "\""); }},
      {"DBLOAD of a model file", "996 model\r\n",
       [](const std::string& path) { commands::RealDoCommand("dbload \"" + path + "\""); }},
      {"an import of a USC file", "USC project\r\n",
       [](const std::string& path) { commands::ImportUSCFile(path); }},
      {"Tormet's open of a model file", "996 model\r\n", InTormet(editor::OpenModelFile)},
      {"Tormet's import of commands", "1000 \"History\"\r\n", InTormet(editor::ImportCommandsFile)},
      {"Tormet's read of a history file", ".TORMET 9000", InTormet(calibration::ReadHistoryFile)},
      {"Tormet's import of an estimate as a history", "998 estimate\r\n", InTormet(calibration::ImportEstimateFile)},
  };
  return readers;
}

}  // namespace test_support
