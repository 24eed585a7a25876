// Every reader of a file the programs write puts back the old content of a
// file whose write in place was killed while the new content was copied over
// it, before it reads a byte, and says so.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "calibration/EstimateImport.h"
#include "calibration/HistoryFile.h"
#include "commands/EstimateFileReader.h"
#include "core/ReplacingOutput.h"
#include "core/Startup.h"
#include "export/workbook/WorkbookFile.h"
#include "modelfiles/ModelFileReader.h"
#include "models/Catalogue.h"
#include "models/ModelRecord.h"
#include "support/StartedProgram.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Builds the state an interrupted write leaves behind, in a folder of its own, with the program's
// private files redirected into it through XDG_STATE_HOME.
class InterruptedWriteReadersTest : public test_support::StartedProgram {
 public:  // the cases below read and check through the fixture
  // The variable is remembered here because BrokenByAKilledWrite overwrites it for the whole
  // process.
  InterruptedWriteReadersTest() : dir_(test_support::NewTestFolder("pelmar_interrupted_")) {
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state != nullptr) savedState_ = state;
  }
  ~InterruptedWriteReadersTest() override {
    // An unset variable is unset again rather than set to an empty string, which is why the saved
    // value is optional.
    if (savedState_) ::setenv("XDG_STATE_HOME", savedState_->c_str(), 1);
    else ::unsetenv("XDG_STATE_HOME");
    // With an error code remove_all reports a failure instead of throwing, which a destructor must
    // not do.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  static std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // The target holding `old`, written in place with `fresh` by a child
  // process killed 700 bytes into the copy over the target; the kept copy.
  std::string BrokenByAKilledWrite(const std::string& target, const std::string& old, const std::string& fresh) {
    // Starts each case with an empty folder; private files left by the case before would break the
    // count in OnlyPrivateFile.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    ::setenv("XDG_STATE_HOME", (dir_ / "state").c_str(), 1);
    std::ofstream(target, std::ios::binary) << old;
    // The write runs in a child because the limit ends the writing process with SIGKILL, which
    // would otherwise be the test program.
    const pid_t child = ::fork();
    if (child == 0) {
      // With files beside the target refused, the output can't be swapped in as a new file and is
      // copied over the target in place.
      core::RefuseFilesBesideForTests(EACCES);
      // The allowance covers one copy of the old and one of the new content, then 700 bytes of the
      // target. With 3021 and 2021 bytes it is 5742.
      core::LimitWritesForTests(static_cast<long long>(old.size() + fresh.size()) + 700);
      core::ReplacingOutput output;
      if (core::OpenReplacingOutput(target, output)) {
        std::fwrite(fresh.data(), 1, fresh.size(), output.file);
        core::CloseReplacingOutput(output, true);
      }
      // Reached only if the kill did not happen; the parent then sees a normal exit and its
      // SIGKILL check fails. _Exit also keeps the child from running the test program's exit
      // handlers.
      std::_Exit(0);
    }
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    return OnlyPrivateFile("kept-");
  }

  // The one file in the private folder, whose name starts so.
  std::string OnlyPrivateFile(const std::string& start) const {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(dir_ / "state/pelmar")) {
      if (entry.path().filename().string().starts_with(start)) found.push_back(entry.path().string());
    }
    EXPECT_EQ(found.size(), 1u) << start;
    // The count is checked without stopping the test, so an empty result must not be indexed.
    return found.empty() ? std::string() : found[0];
  }

  fs::path dir_;
  std::optional<std::string> savedState_;
};

TEST_F(InterruptedWriteReadersTest, EveryReaderPutsBackTheOldContentFirst) {
  // The old content is the longer one, so the broken file keeps its length: 700 new bytes followed
  // by the old ones from position 700 on.
  const std::string old = "998 the old content\r\n" + std::string(3000, 'o');
  const std::string fresh = "998 the new content\r\n" + std::string(2000, 'n');
  const struct {
    const char* what;
    const char* name;
    std::function<void(const std::string& path)> read;
  } cases[] = {
      {"an estimate file opened", "est.pmt", [](const std::string& path) { commands::ReadTextEstimateFile(path); }},
      {"a command file by read", "run.pmc", [](const std::string& path) { test_support::RunLine("read \"" + path + "\""); }},
      {"the file named at start", "start.pmt",
       [](const std::string& path) {
         // Cleared again below, so that the path doesn't stay behind as a program argument for
         // later cases.
         core::SetProgramArguments({path});
         core::ParseCommandLine();
         core::SetProgramArguments({});
       }},
      {"a model file", "model.pmd",
       [](const std::string& path) {
         models::LoadResult loaded = modelfiles::DBLoad(path);
         // The loaded record belongs to the caller. This content need not load as a model, so the
         // pointer may be null.
         if (loaded.model != nullptr) models::FreeModelRecord(loaded.model);
       }},
      {"a history file", "hist.pmh", [](const std::string& path) { calibration::ReadHistoryFile(path); }},
      {"an estimate imported into a history", "import.pmt",
       [](const std::string& path) { calibration::ImportEstimateFile(path); }},
      {"a workbook read before an export or a live update", "book.xlsx",
       [](const std::string& path) {
         exports::LoadedWorkbook loaded;
         std::string problem;
         exports::LoadWorkbook(path, loaded, problem);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string target = (dir_ / c.name).string();
    BrokenByAKilledWrite(target, old, fresh);
    // Makes sure the file really is half overwritten before the reader is tried; otherwise the
    // restored content would prove nothing.
    ASSERT_EQ(ReadAll(target), fresh.substr(0, 700) + old.substr(700));
    boxes_.Clear();
    c.read(target);
    EXPECT_EQ(ReadAll(target), old);
    // Just the first box is compared below: the notice must come before whatever the reader says
    // about the content itself.
    const std::vector<std::string> shown = BoxTexts();
    const std::string present = OnlyPrivateFile("present-");
    EXPECT_EQ(ReadAll(present), fresh.substr(0, 700) + old.substr(700));
    const std::string unsaved = OnlyPrivateFile("unsaved-");
    EXPECT_EQ(ReadAll(unsaved), fresh);
    EXPECT_EQ(shown.empty() ? std::string() : shown[0],
              "The last write of this file was cut short:\n" + target +
                  "\nIts old content was put back.\nThe new content that write was saving is kept in:\n" + unsaved +
                  "\nWhat the file held before is set aside in:\n" + present +
                  "\nBoth are removed after 28 days, or once three newer ones of this file are set aside.");
    // The two files named in the notice remain, and the kept copy of the old content is gone once
    // it has been put back.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "state/pelmar"), fs::directory_iterator()), 2);
  }
}

}  // namespace
