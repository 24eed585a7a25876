// A named pipe given where a file is read (READ, pelmar_replay) is read as it
// comes: the reader waits for a writer that starts after it, and reads until
// the writer closes the pipe. A pipe with no writer yet is not empty.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "core/Estimate.h"
#include "support/FileBytes.h"
#include "support/PipeWriter.h"
#include "support/RunProgram.h"
#include "support/StartedProgram.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

namespace {

class PipedFilesTest : public test_support::StartedProgram {
 protected:
  test_support::TempDir folder_{"pelmar_piped_"};
};

TEST_F(PipedFilesTest, APipeIsReadAsItComesByReadAndTheReplay) {
  const std::string commands = "estcreate \"Piped\"\r\ndsi 12000\r\n";
  const std::string saved = folder_.File("saved.pmt");
  for (const char* line : {"estcreate \"Piped\"", "dsi 12000"}) ASSERT_EQ(test_support::RunLine(line), "OK");
  ASSERT_EQ(test_support::RunLine("save \"" + saved + "\""), "OK");
  const std::string estimate = test_support::ReadBytes(saved);
  const auto loaded = [] { return core::FindEstimate("Piped") != nullptr; };
  const auto replayed = [this](const std::string& path) {
    const test_support::ProgramRun run = test_support::RunProgram(PELMAR_REPLAY_TOOL, {path}, folder_.File("err"));
    return run.status == 0 && run.out.find("OK   estcreate \"Piped\"") != std::string::npos;
  };
  const struct {
    const char* what;
    const char* name;
    const std::string& bytes;
    std::function<bool(const std::string& path)> read;
  } cases[] = {
      {"READ of a command file", "piped.cmd", commands,
       [&](const std::string& path) { return test_support::RunLine("read \"" + path + "\"") == "OK" && loaded(); }},
      {"the replay of an estimate file", "replayed.pmt", estimate, replayed},
      {"the replay of a command file", "replayed.cmd", commands, replayed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (loaded()) {
      ASSERT_EQ(test_support::RunLine("estdelete \"Piped\""), "OK");
    }
    const std::string path = folder_.File(c.name);
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    test_support::PipeWriter writer(path, c.bytes);
    EXPECT_TRUE(c.read(path));
    EXPECT_TRUE(writer.Written());
  }
}

}  // namespace
