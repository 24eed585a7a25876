// A named pipe given where a file is read (READ, pelmar_replay) is read as it
// comes: the reader waits for a writer that starts after it, and reads until
// the writer closes the pipe. A pipe with no writer yet is not empty. What it
// gives is bounded as a file is; each open reads what its own writer sends;
// DBLOAD, which reads files alone, refuses it before it opens it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "core/Estimate.h"
#include "core/safewrite/Locks.h"
#include "support/FileBytes.h"
#include "support/MemoryLimit.h"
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

// A pipe whose writer never stops (`yes 'dsi 100'`) is read up to the bound
// of a file and then refused, naming it; the reader holds no more than that
// meanwhile. Typed, read by a command file, and by the replay, of the pipe
// itself or of a command file that reads it. Each reader runs with a memory
// limit of its own (a child of the test, or the replay given one), a fifth
// above the bound: a reader that took the pipe without end would fail the
// test there rather than take the machine's memory.
TEST_F(PipedFilesTest, APipeThatNeverEndsIsRefusedAtTheBound) {
  const unsigned long long kLimit = (core::safewrite::kPipeBytes >> 20) * 6 / 5;
  std::string lines;
  while (lines.size() < 65536) lines += "dsi 100\n";
  const std::string pipe = folder_.File("q.cmd");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const std::string reads = folder_.File("reads.cmd");
  test_support::WriteBytes(reads, "read \"" + pipe + "\"\r\n");
  const std::string refusal = "Can't open file.  " + std::string(core::safewrite::kPipeTooLong) + ":\r" + pipe;
  const std::string small = folder_.File("small.cmd");
  test_support::WriteBytes(small, "dsi 100\r\n");
  const long baseKiB = test_support::RunProgram(PELMAR_REPLAY_TOOL, {small}, folder_.File("err")).peakKiB;
  const struct {
    const char* what;
    std::vector<std::string> lines;  // typed; none: the replay of `replayed`
    const std::string& replayed;
    const char* said;  // what the replay says of it
  } cases[] = {
      {"typed", {"read \"" + pipe + "\""}, pipe, nullptr},
      {"read by a command file", {"read \"" + reads + "\""}, pipe, nullptr},
      {"the replay of the pipe", {}, pipe, "pelmar_replay: cannot open "},
      {"the replay of a command file that reads it", {}, reads, " 24  read \""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    boxes_.Clear();
    test_support::PipeFeeder writer(pipe, lines, test_support::PipeFeeder::Then::kOnAndOn);
    if (!c.lines.empty()) {
      const std::string told = test_support::InChildWithMemoryLimit(kLimit << 20, [&] {
        std::string codes;
        for (const std::string& line : c.lines) codes += test_support::RunLine(line) + "\n";
        for (const std::string& text : BoxTexts()) codes += text + "\n";
        return codes;
      });
      EXPECT_EQ(told, " 24\n" + refusal + "\n");
      continue;
    }
    const test_support::ProgramRun run = test_support::RunProgram(
        PELMAR_REPLAY_TOOL, {"--memory-limit", std::to_string(kLimit), c.replayed}, folder_.File("err"));
    EXPECT_NE((run.out + run.err).find(c.said), std::string::npos) << run.out << run.err;
    EXPECT_NE(run.err.find(std::string(core::safewrite::kPipeTooLong)), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(pipe), std::string::npos) << run.err;
    EXPECT_LT(run.peakKiB, baseKiB + (core::safewrite::kPipeBytes >> 10) / 2);
  }
}

// A LOAD that looks at a pipe and refuses what it finds keeps nothing of it:
// the next READ of that pipe, or of a new pipe at its name, runs the lines
// its own writer sends.
TEST_F(PipedFilesTest, ARefusedLoadOfAPipeLeavesNothingForTheNextRead) {
  const std::string path = folder_.File("both.pmt");
  for (const bool anew : {false, true}) {
    SCOPED_TRACE(anew ? "a new pipe at the name" : "the same pipe");
    ::unlink(path.c_str());
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    for (const char* name : {"Old", "New"}) {
      if (core::FindEstimate(name) != nullptr) {
        ASSERT_EQ(test_support::RunLine(std::string("estdelete ") + name), "OK");
      }
    }
    {
      test_support::PipeWriter old(path, "estcreate \"Old\"\r\ndsi 12000\r\n");
      boxes_.Clear();
      test_support::RunLine("load \"" + path + "\"");
      EXPECT_TRUE(old.Written());
      ASSERT_EQ(BoxTexts().size(), 1u);
      EXPECT_NE(BoxTexts()[0].find("is not a"), std::string::npos) << BoxTexts()[0];
    }
    if (anew) {
      ::unlink(path.c_str());
      ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    }
    test_support::PipeWriter fresh(path, "estcreate \"New\"\r\ndsi 12000\r\n");
    EXPECT_EQ(test_support::RunLine("read \"" + path + "\""), "OK");
    EXPECT_TRUE(fresh.Written());
    EXPECT_NE(core::FindEstimate("New"), nullptr);
    EXPECT_EQ(core::FindEstimate("Old"), nullptr);
  }
}

// DBLOAD of a pipe is refused before the pipe is opened, as the window's
// Open refuses it, and the line fails; no default model takes its place, not
// even for a file being read. Typed, and by the replay.
TEST_F(PipedFilesTest, DbloadOfAPipeIsRefusedAtOnce) {
  const std::string pipe = folder_.File("model.mdl");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const std::string refusal = "Can't open file.  Not a regular file:\r" + pipe;
  {
    test_support::PipeWriter writer(pipe, "999 a model\r\n");
    EXPECT_EQ(test_support::RunLine("dbload \"" + pipe + "\""), " 24");
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{refusal});
    EXPECT_FALSE(writer.Written()) << "the pipe was opened";
  }
  const std::string loads = folder_.File("loads.cmd");
  test_support::WriteBytes(loads, "dbload \"" + pipe + "\"\r\n");
  test_support::PipeWriter writer(pipe, "999 a model\r\n");
  const test_support::ProgramRun run = test_support::RunProgram(PELMAR_REPLAY_TOOL, {loads}, folder_.File("err"));
  EXPECT_FALSE(writer.Written()) << "the pipe was opened";
  EXPECT_EQ(run.out, " 24  dbload \"" + pipe + "\"\n") << run.err;
  EXPECT_NE(run.err.find("Not a regular file"), std::string::npos) << run.err;
}

}  // namespace
