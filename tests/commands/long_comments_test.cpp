// Comments of 255 characters, each character 1 to 4 bytes of UTF-8, given to
// Pelmar every way a user gives it lines: kept whole, saved, and read back
// whole. One character more is refused on every way, with a message that
// names the length as the cause.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Fixture.h"
#include "commands/CommandQueue.h"
#include "commands/EstimateFileReader.h"
#include "core/Estimate.h"
#include "core/Messages.h"
#include "support/EveryWay.h"
#include "support/FileBytes.h"
#include "support/RunProgram.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"
#include "support/WideText.h"

namespace long_comments_test {
namespace {

using test_support::Way;
using test_support::WideText;

constexpr size_t kLongest = 255;
constexpr const char* kTooLong = "Text too long.";

struct CommentKind {
  const char* what;
  const char* command;
  std::function<std::string()> stored;
};

const CommentKind kComments[] = {
    {"estimate comment", "estcomment", [] { return core::curest->comment.str(); }},
    {"component comment", "comment", [] { return core::curest->curcomponent->comment.str(); }},
};

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

class LongCommentTest : public commands_test::StartedProgram {
 protected:
  LongCommentTest() : StartedProgram({.fixedClock = true, .startupEstimate = true}) {}

  std::string Folder(const std::string& name) {
    const std::string path = folder_.File(name);
    std::filesystem::create_directories(path);
    return path;
  }

  // The estimate file read back in a freshly started program, as File > Open
  // reads it.
  void ReadBack(const std::string& file) {
    Restart();
    commands::ReadTextEstimateFile(file);
    ASSERT_EQ(core::LastError, -1) << file;
  }

  test_support::TempDir folder_{"pelmar_comments_"};
};

// Both comments of the longest length in every width, given each way, saved
// by that way and read back whole; the saved line holds the text whole.
TEST_F(LongCommentTest, CommentsOfTheLongestLengthAreSavedAndReadBackWhole) {
  for (Way way : test_support::kEveryWay) {
    for (int bytes = 1; bytes <= 4; ++bytes) {
      SCOPED_TRACE(std::string(test_support::WayName(way)) + ", " + std::to_string(bytes) + " bytes a character");
      Restart();
      const std::string folder = Folder(std::to_string(static_cast<int>(way)) + "_" + std::to_string(bytes));
      const std::string saved = folder + "/saved.pmt";
      const std::string whole = WideText(bytes, kLongest);
      std::vector<std::string> lines = {"estcreate \"Texts\""};
      for (const CommentKind& kind : kComments) lines.push_back(std::string(kind.command) + " " + Quoted(whole));
      lines.push_back("save " + Quoted(saved));
      EXPECT_EQ(test_support::GiveLines(way, lines, folder), "");
      if (!std::filesystem::exists(saved)) {
        ADD_FAILURE() << "nothing saved";
        continue;
      }
      const std::vector<std::string> file = test_support::CrLfLines(test_support::ReadBytes(saved));
      ReadBack(saved);
      for (const CommentKind& kind : kComments) {
        SCOPED_TRACE(kind.what);
        EXPECT_EQ(kind.stored(), whole);
        const std::string line = std::string(kind.command) + " " + Quoted(whole);
        EXPECT_NE(std::find(file.begin(), file.end(), line), file.end());
      }
    }
  }
}

// One character more is refused as an invalid command (error 2), and the
// message says that the text is too long; the comment stays as it was.
TEST_F(LongCommentTest, OneCharacterMoreIsRefusedAsTooLongEveryWay) {
  for (const CommentKind& kind : kComments) {
    for (int bytes = 1; bytes <= 4; ++bytes) {
      SCOPED_TRACE(std::string(kind.what) + ", " + std::to_string(bytes) + " bytes a character");
      const std::string line = std::string(kind.command) + " " + Quoted(WideText(bytes, kLongest + 1));
      const std::string folder = Folder(std::string(kind.command) + "_" + std::to_string(bytes));
      const std::string file = folder + "/long.cmd";
      test_support::WriteCommandFile(file, {"estcreate \"Texts\"", line});

      // Typed in the command window.
      Restart();
      ASSERT_EQ(test_support::RunLine("estcreate \"Texts\""), "OK");
      boxes_.Clear();
      EXPECT_EQ(test_support::RunLine(line), "  2");
      EXPECT_EQ(boxes_.LastText().find(kTooLong), 1u) << boxes_.LastText();
      EXPECT_EQ(kind.stored(), "");

      // READ of the command file.
      Restart();
      boxes_.Clear();
      commands::RealDoCommand("read " + Quoted(file));
      EXPECT_EQ(core::LastError, 2);
      EXPECT_EQ(boxes_.LastText().find(kTooLong), 1u) << boxes_.LastText();
      EXPECT_EQ(kind.stored(), "");

      // The file named at start, as the main window starts with it.
      boxes_.Clear();
      test_support::StartProgramOn(file);
      EXPECT_EQ(core::LastError, 2);
      EXPECT_EQ(boxes_.LastText().find(kTooLong), 1u) << boxes_.LastText();
      EXPECT_EQ(kind.stored(), "");

      // pelmar_replay: the line's code, and the box on its error output.
      const test_support::ProgramRun run =
          test_support::RunProgram(PELMAR_REPLAY_TOOL, {file}, folder + "/replay.err");
      EXPECT_NE(run.out.find("  2  " + line + "\n"), std::string::npos) << run.out;
      EXPECT_NE(run.err.find(kTooLong), std::string::npos) << run.err;
    }
  }
}

}  // namespace
}  // namespace long_comments_test
