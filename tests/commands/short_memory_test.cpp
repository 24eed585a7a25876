// Files for which memory runs out, given to Pelmar every way lines reach it:
// typed, READ by a command file, the program started on the file, and
// pelmar_replay. The system's memory is cut short for the test alone: each
// way runs in a child of the test (or the replay) that may take 128 MiB
// more than it held, given a file of 256 MiB (sparse). Each way says error
// 37, that there is not enough memory to read the file, naming it; never a
// format error, and nothing of the file runs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <new>
#include <string>
#include <vector>

#include "Fixture.h"
#include "commands/CommandQueue.h"
#include "commands/KeywordTable.h"
#include "core/Estimate.h"
#include "core/Messages.h"
#include "platform/MessageBoxes.h"
#include "support/EveryWay.h"
#include "support/FileBytes.h"
#include "support/MemoryLimit.h"
#include "support/RunProgram.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

namespace {

using commands_test::ScopedHandler;

constexpr unsigned long long kLimit = 128ull << 20;

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

std::string NoMemory(const std::string& path) {
  return "Out of memory -- command aborted.  There is not enough memory to read the file:\r" + path;
}

class ShortMemoryTest : public commands_test::StartedProgram {
 protected:
  ShortMemoryTest() : StartedProgram({.fixedClock = true, .startupEstimate = true}) {}

  // A file of 256 MiB: its first line, then a hole.
  std::string LargeFile(const std::string& name, const std::string& first) {
    const std::string path = folder_.File(name);
    test_support::WriteBytes(path, first + "\r\n");
    EXPECT_EQ(::truncate(path.c_str(), 256ll << 20), 0);
    return path;
  }

  // What the work left: the boxes shown, one a line, and the estimates the
  // file's lines would have made where they are there.
  std::string Told() const {
    std::string told;
    for (const std::string& text : BoxTexts()) told += text + "\n";
    for (const char* name : {"Large", "After"}) {
      if (core::FindEstimate(name) != nullptr) told += std::string(name) + " made\n";
    }
    return told;
  }

  test_support::TempDir folder_{"pelmar_short_memory_"};
};

TEST_F(ShortMemoryTest, EachWaySaysThereIsNotEnoughMemoryNamingTheFile) {
  const std::string large = LargeFile("large.cmd", "estcreate \"Large\"");
  const std::string estimate = LargeFile("large.pmt", "998 Type:           Halvermont estimate");
  const std::string reads = folder_.File("reads.cmd");
  test_support::WriteCommandFile(reads, {"read " + Quoted(large), "estcreate \"After\""});
  const std::string told = NoMemory(large) + "\n";
  // The code the line echoed, then what it left.
  const auto typed = [this](const std::string& line) {
    const std::string code = test_support::RunLine(line);
    return code + "\n" + Told();
  };
  const struct {
    const char* what;
    std::function<std::string()> give;  // in the child: the error code (where a line gives one) and Told()
    std::string expected;
  } inChild[] = {
      {"typed", [&] { return typed("read " + Quoted(large)); }, " 37\n" + told},
      {"READ by a command file", [&] { return typed("read " + Quoted(reads)); }, " 37\n" + told},
      {"the program started on a command file",
       [&] {
         test_support::StartProgramOn(large);
         return Told();
       },
       told},
      {"the program started on an estimate file",
       [&] {
         test_support::StartProgramOn(estimate);
         return Told();
       },
       NoMemory(estimate) + "\n"},
  };
  for (const auto& c : inChild) {
    SCOPED_TRACE(c.what);
    Restart();
    EXPECT_EQ(test_support::InChildWithMemoryLimit(kLimit, c.give), c.expected);
  }
  const struct {
    const char* what;
    std::string file;
    std::string out;
    std::string box;
  } replayed[] = {
      {"pelmar_replay of the file", large, "", NoMemory(large)},
      {"pelmar_replay of a command file that reads it", reads, " 37  read " + Quoted(large) + "\nOK   estcreate \"After\"\n",
       NoMemory(large)},
      {"pelmar_replay of an estimate file", estimate, "", NoMemory(estimate)},
  };
  for (const auto& c : replayed) {
    SCOPED_TRACE(c.what);
    const test_support::ProgramRun run = test_support::RunProgram(
        PELMAR_REPLAY_TOOL, {"--memory-limit", std::to_string(kLimit >> 20), c.file}, folder_.File("err"));
    EXPECT_EQ(run.status, c.file == reads ? 0 : 2);
    EXPECT_EQ(run.out, c.out);
    platform::MessageRequest box;
    box.text = c.box;
    box.type = platform::DialogType::Error;
    EXPECT_NE(run.err.find(platform::DescribeForLog(box)), std::string::npos) << run.err;
  }
}

// Memory that runs out while a file's lines run (a command finds none) stops
// the read with error 37 naming the file, as a failing line stops it, and
// no later line runs; the file is never called damaged.
TEST_F(ShortMemoryTest, MemoryRunningOutWhileTheLinesRunStopsTheReadNamingTheFile) {
  const std::string file = folder_.File("lines.cmd");
  test_support::WriteCommandFile(file, {"estcreate \"Large\"", "profile", "estcreate \"After\""});
  const ScopedHandler noMemory(commands::acPROFILE, [] { throw std::bad_alloc(); });
  EXPECT_EQ(test_support::RunLine("read " + Quoted(file)), " 37");
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{NoMemory(file)});
  EXPECT_EQ(core::FindEstimate("After"), nullptr);
}

}  // namespace
