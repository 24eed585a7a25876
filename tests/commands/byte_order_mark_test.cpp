// Files that an editor on another system saved with a UTF-8 byte-order mark
// before their first line: Pelmar reads them on every path a user gives it
// lines as it reads the same file without the mark.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "Fixture.h"
#include "commands/CommandQueue.h"
#include "commands/EstimateFileFormat.h"
#include "commands/EstimateFileReader.h"
#include "core/Estimate.h"
#include "core/Messages.h"
#include "core/Startup.h"
#include "support/EveryWay.h"
#include "support/FileBytes.h"
#include "support/RunProgram.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

namespace marked_files_test {
namespace {

const std::string kMark = "\xEF\xBB\xBF";

enum class FileKind { Commands, Estimate };
enum class Path { Read, Opened, StartedHere, Program, Replay };

struct MarkCase {
  const char* what;
  FileKind kind;
  Path path;
};

const MarkCase kCases[] = {
    {"command file, READ", FileKind::Commands, Path::Read},
    {"command file named at start", FileKind::Commands, Path::StartedHere},
    {"command file, the program started on it", FileKind::Commands, Path::Program},
    {"command file, pelmar_replay", FileKind::Commands, Path::Replay},
    {"estimate file, opened", FileKind::Estimate, Path::Opened},
    {"estimate file named at start", FileKind::Estimate, Path::StartedHere},
    {"estimate file, the program started on it", FileKind::Estimate, Path::Program},
    {"estimate file, pelmar_replay", FileKind::Estimate, Path::Replay},
};

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

class ByteOrderMarkTest : public commands_test::StartedProgram {
 protected:
  ByteOrderMarkTest() : StartedProgram({.fixedClock = true, .startupEstimate = true}) {}

  // An estimate file of the estimate "Marked" as the program saves it.
  std::string SavedEstimate() {
    Restart();
    test_support::GiveProgramVersion();
    for (const char* line : {"estcreate \"Marked\"", "dsi 12000", "comment \"Gr\xC3\xB6\xC3\x9F" "e\""}) {
      EXPECT_EQ(test_support::RunLine(line), "OK") << line;
    }
    const std::string path = folder_.File("source.pmt");
    std::filesystem::remove(path);
    EXPECT_EQ(test_support::RunLine("save " + Quoted(path)), "OK");
    return test_support::ReadBytes(path);
  }

  // The file of the case, the mark first: its lines save the estimate as
  // `saved` (and end the program when it runs in a process of its own).
  std::string MarkedFile(const MarkCase& c, const std::string& saved) {
    std::vector<std::string> after = {"save " + Quoted(saved)};
    if (c.path == Path::Program) after.insert(after.end(), test_support::EndingLines().begin(), test_support::EndingLines().end());
    std::string bytes;
    std::string name;
    if (c.kind == FileKind::Estimate) {
      bytes = test_support::WithLinesBeforeAutoOn(SavedEstimate(), after);
      name = "marked.pmt";
    } else {
      std::vector<std::string> lines = {"estcreate \"Marked\"", "dsi 12000", "comment \"Gr\xC3\xB6\xC3\x9F" "e\""};
      lines.insert(lines.end(), after.begin(), after.end());
      for (const std::string& line : lines) bytes += line + "\r\n";
      name = "marked.cmd";
    }
    const std::string path = folder_.File(name);
    test_support::WriteBytes(path, kMark + bytes);
    return path;
  }

  // What went wrong giving the file the case's way ("" when nothing did).
  std::string Give(const MarkCase& c, const std::string& file) {
    switch (c.path) {
      case Path::Read:
        Restart();
        commands::RealDoCommand("read " + Quoted(file));
        return core::LastError == -1 ? "" : "READ failed with error " + std::to_string(core::LastError);
      case Path::Opened:
        Restart();
        test_support::GiveProgramVersion();
        commands::ReadTextEstimateFile(file);
        return core::LastError == -1 ? "" : "the read failed with error " + std::to_string(core::LastError);
      case Path::StartedHere:
        test_support::StartProgramOn(file);
        return core::LastError == -1 ? "" : "the start failed with error " + std::to_string(core::LastError);
      case Path::Program: {
        const std::string home = folder_.File("home");
        std::filesystem::create_directories(home);
        const test_support::ProgramRun run = test_support::RunProgramOnFile(file, home);
        return run.status == 0 ? "" : "Pelmar ended with status " + std::to_string(run.status) + "\n" + run.err;
      }
      case Path::Replay: {
        const test_support::ProgramRun run = test_support::RunProgram(PELMAR_REPLAY_TOOL, {file}, folder_.File("err"));
        std::string failures;
        std::istringstream echo(run.out);
        for (std::string line; std::getline(echo, line);) {
          if (line.rfind("OK ", 0) != 0) failures += line + "\n";
        }
        return failures;
      }
    }
    return "no such path";
  }

  test_support::TempDir folder_{"pelmar_marked_"};
};

// Every kind of file on every path: each line runs, and the estimate the
// file makes is saved with its own name and texts, the start-up estimate
// replaced.
TEST_F(ByteOrderMarkTest, AMarkedFileReadsAsTheSameFileWithoutTheMark) {
  for (const MarkCase& c : kCases) {
    SCOPED_TRACE(c.what);
    const std::string saved = folder_.File("saved.pmt");
    std::filesystem::remove(saved);
    const std::string file = MarkedFile(c, saved);
    boxes_.Clear();
    EXPECT_EQ(Give(c, file), "");
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
    const std::vector<std::string> lines = test_support::CrLfLines(test_support::ReadBytes(saved));
    if (lines.size() <= 8) {
      ADD_FAILURE() << "nothing saved";
      continue;
    }
    EXPECT_EQ(lines[8], "estcreate \"Marked\"");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "comment \"Gr\xC3\xB6\xC3\x9F" "e\""), lines.end());
  }
}

}  // namespace
}  // namespace marked_files_test
