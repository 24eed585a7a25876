// What pelmar_replay's SAVE, WRITE and PRINT lines and pelmar_render's three
// outputs write, run as each of the users a file is shared with, over a
// sample of the generated rows (tests/support/WriteRows.h), each tool run as
// the row's user (root without CAP_FSETID too, which the tool does not get
// back): the file is written where the system lets the user write it (asked
// as that user), in place, beside or as a new file, keeping its mode (every
// bit the system lets the user keep), owner, group, attribute and access
// control list, and nothing is left beside it. Otherwise the tool tells the
// writer's own reason on stderr, alone and before anything is asked, with a
// failing status: the line's code for a replay, which goes on to its next
// line, the tool's own for a render, which then writes none of its outputs.
// The tools answer no question. A replay's SAVE and WRITE ask "OK to
// overwrite?" on stderr and take its default answer, only about a file that
// is there and is then written; a print asks nothing, nor does a render.
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/TextHelpers.h"
#include "support/EveryWay.h"
#include "support/FileBytes.h"
#include "support/RunProgram.h"
#include "support/TempDir.h"
#include "support/WriteRows.h"

namespace {

using namespace test_support::write_rows;

constexpr const char* kOld = "the old content\r\n";

// A file a tool writes into the row's folder.
struct Output {
  const char* name;
  const char* command;  // the replay's line that writes it, before the name; none for a render's
  bool asks;            // whether that line asks before writing over a file
  const char* holds;    // what the file written holds
};

const std::vector<Output> kReplayOutputs = {{"est.pmt", "save", true, "estcreate \"Team\""},
                                            {"est.cmd", "write", true, "estcreate \"Team\""},
                                            {"names.rep", "print names", false, " Estimate: Team"}};
const std::vector<Output> kRenderOutputs = {{"page.txt", nullptr, false, "Team"},
                                            {"page.png", nullptr, false, "\x89PNG"},
                                            {"page.pdf", nullptr, false, "%PDF"}};

// The lines of an estimate of its own, then those that write the outputs.
std::vector<std::string> JobLines(const std::string& folder, const std::vector<Output>& outputs) {
  std::vector<std::string> lines = {"estcreate \"Team\"", "dbselect \"COCOMO_87\"", "dsi 12000"};
  for (const Output& output : outputs) {
    if (output.command != nullptr) lines.push_back(std::string(output.command) + " \"" + folder + "/" + output.name + "\"");
  }
  return lines;
}

// The code the replay echoed for the line ("OK" or the error number), or
// "(not echoed)".
std::string EchoedCode(const std::string& out, const std::string& line) {
  std::istringstream lines(out);
  for (std::string echo; std::getline(lines, echo);) {
    if (echo.size() == line.size() + 5 && echo.compare(5, std::string::npos, line) == 0) {
      return core::TrimLeading(core::TrimTrailing(echo.substr(0, 3)));
    }
  }
  return "(not echoed)";
}

// The lines of the tool's stderr that name the path (`path` empty: those
// that name none of the outputs), joined by " || ".
std::string ToldOf(const std::string& err, const std::string& path, const std::vector<std::string>& paths) {
  std::istringstream lines(err);
  std::string told;
  for (std::string line; std::getline(lines, line);) {
    const auto names = [&line](const std::string& p) { return line.find(p) != std::string::npos; };
    if (path.empty() ? std::none_of(paths.begin(), paths.end(), names) : names(path)) {
      told += (told.empty() ? "" : " || ") + line;
    }
  }
  return told;
}

class ToolWriterUsers : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root, to make files of other users and to run the tools as them";
    const std::string probe = folder_.File("probe");
    test_support::WriteBytes(probe, "");
    if (::setxattr(probe.c_str(), kNote, "1", 1, 0) != 0) GTEST_SKIP() << "the file system keeps no attributes";
    ASSERT_EQ(::chmod(folder_.Path().c_str(), 0755), 0);
    for (const uid_t user : {kWriter, uid_t{0}}) {
      ASSERT_EQ(::mkdir(HomeOf(user).c_str(), 0700), 0);
      ASSERT_EQ(::chown(HomeOf(user).c_str(), user, user), 0);
    }
    ASSERT_EQ(::mkdir(folder_.File("jobs").c_str(), 0755), 0);
    cleared_.emplace(folder_.Path().string());
    flagsKept_ = FlagsKept(folder_.Path().string());
    rows_ = RowsMade(SampledRows(), flagsKept_);
  }
  void TearDown() override {
    cleared_.reset();
    if (!HasFailure() && !IsSkipped() && !flagsKept_) {
      GTEST_SKIP() << kFlaggedRowsLeftOut;
    }
  }

  // The user's home, runtime and private folders.
  std::string HomeOf(uid_t user) const { return folder_.File(user == 0 ? "home-root" : "home-user"); }
  std::string FolderOf(const char* tool, size_t i) const { return folder_.File(tool + std::to_string(i)); }
  // A command file of the lines, that every user may read.
  std::string JobFile(const std::string& name, const std::vector<std::string>& lines) const {
    const std::string path = folder_.File("jobs/" + name);
    test_support::WriteCommandFile(path, lines);
    EXPECT_EQ(::chmod(path.c_str(), 0644), 0);
    return path;
  }

  // Makes each row's outputs in a folder of its own (FolderOf) and runs the
  // tool once for the row, as the row's user, with the row's arguments;
  // gives what each row said: what the system lets the user do, the tool's
  // status, for each output the code its line echoed and what stderr told
  // of it, and what else stderr told. `before` gets each output as it was.
  std::vector<std::string> RunEachRow(const char* tool, const char* program, const std::vector<Output>& outputs,
                                      const std::vector<std::vector<std::string>>& arguments,
                                      std::vector<std::vector<Seen>>& before) {
    for (size_t i = 0; i < rows_.size(); ++i) {
      std::vector<std::string> names;
      for (const Output& output : outputs) names.push_back(output.name);
      EXPECT_TRUE(MakeRowFiles(rows_[i], FolderOf(tool, i), names, kOld)) << Describe(rows_[i]);
      before.emplace_back();
      for (const Output& output : outputs) before.back().push_back(Look(FolderOf(tool, i) + "/" + output.name));
    }
    return EachRowAsItsUser(
        rows_,
        [&](uid_t user) {
          for (const char* name : {"HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR"}) ::setenv(name, HomeOf(user).c_str(), 1);
        },
        [&](size_t i) {
          const std::string folder = FolderOf(tool, i);
          std::string said = WhatTheSystemLets(rows_[i], folder + "/" + outputs.front().name);
          const test_support::ProgramRun run =
              test_support::RunProgram(program, arguments[i], HomeOf(UserOf(rows_[i].writer)) + "/stderr");
          said += "\nstatus: " + std::to_string(run.status);
          std::vector<std::string> paths;
          for (const Output& output : outputs) paths.push_back(folder + "/" + output.name);
          for (size_t k = 0; k < outputs.size(); ++k) {
            if (outputs[k].command != nullptr) {
              said += "\ncode " + paths[k] + ": " + EchoedCode(run.out, std::string(outputs[k].command) + " \"" + paths[k] + "\"");
            }
            said += "\ntold " + paths[k] + ": " + ToldOf(run.err, paths[k], paths);
          }
          return said + "\ntold else: " + ToldOf(run.err, "", paths);
        });
  }

  // What each row's outputs must be after, besides what `expectTold`
  // checks of what the tool said of the row (`expected`: what the row must
  // do, as Expected says).
  void ExpectEachRow(const char* tool, const std::vector<Output>& outputs, const std::vector<std::string>& said,
                     const std::vector<std::vector<Seen>>& before,
                     const std::function<void(size_t i, const std::string& expected)>& expectTold) {
    for (size_t i = 0; i < rows_.size(); ++i) {
      SCOPED_TRACE(Describe(rows_[i]));
      const std::string expected = Expected(rows_[i], said[i]);
      expectTold(i, expected);
      EXPECT_EQ(LineOf(said[i], "told else"), "") << said[i];
      std::vector<std::string> names;
      for (const Output& output : outputs) {
        names.push_back(output.name);
        const std::string bytes = ReadAll(FolderOf(tool, i) + "/" + output.name);
        if (!expected.starts_with("refused")) {
          EXPECT_NE(bytes.find(output.holds), std::string::npos) << output.name;
        }
      }
      ExpectRowFilesAfter(rows_[i], expected, said[i], FolderOf(tool, i), names, before[i], kOld);
    }
  }

  test_support::TempDir folder_{"tool_writers_"};
  std::optional<FlagsClearedAtEnd> cleared_;
  bool flagsKept_ = false;
  std::vector<Row> rows_;
};

// pelmar_replay of a command file whose SAVE, WRITE and PRINT lines write
// the row's files: each line's code is the writer's ("OK", or 24 with the
// reason told alone on stderr as the program's box tells it), SAVE and WRITE
// ask only about a file that is there and then written, and the replay
// runs to its end.
TEST_F(ToolWriterUsers, ReplayWritesEachFileWhereTheSystemLetsItsUser) {
  std::vector<std::vector<std::string>> arguments;
  for (size_t i = 0; i < rows_.size(); ++i) {
    arguments.push_back({JobFile("replay" + std::to_string(i) + ".cmd", JobLines(FolderOf("replay", i), kReplayOutputs))});
  }
  std::vector<std::vector<Seen>> before;
  const std::vector<std::string> said = RunEachRow("replay", PELMAR_REPLAY_TOOL, kReplayOutputs, arguments, before);
  ExpectEachRow("replay", kReplayOutputs, said, before, [&](size_t i, const std::string& expected) {
    EXPECT_EQ(LineOf(said[i], "status"), "0") << said[i];
    for (const Output& output : kReplayOutputs) {
      SCOPED_TRACE(output.command);
      const std::string path = FolderOf("replay", i) + "/" + output.name;
      if (expected.starts_with("refused")) {
        EXPECT_EQ(LineOf(said[i], "code " + path), "24");
        EXPECT_EQ(LineOf(said[i], "told " + path),
                  "[Error] Can't open file.  " + expected.substr(std::strlen("refused: ")) + ": | " + path);
      } else {
        EXPECT_EQ(LineOf(said[i], "code " + path), "OK") << said[i];
        EXPECT_EQ(LineOf(said[i], "told " + path),
                  output.asks && !rows_[i].newName ? "[Confirm]  OK to overwrite " + path + "?" : "");
      }
    }
  });
}

// pelmar_render of an estimate into the row's three outputs: written, with
// nothing asked or told; or, where the first is refused, the reason told
// alone with a failing status, and none of the three written or made.
TEST_F(ToolWriterUsers, RenderWritesItsOutputsWhereTheSystemLetsItsUser) {
  if (!std::filesystem::exists(PELMAR_RENDER_TOOL)) GTEST_SKIP() << "built without the window code";
  const std::string job = JobFile("render.cmd", JobLines("", {}));
  std::vector<std::vector<std::string>> arguments;
  for (size_t i = 0; i < rows_.size(); ++i) arguments.push_back({job, "135", "1", FolderOf("render", i) + "/page"});
  std::vector<std::vector<Seen>> before;
  const std::vector<std::string> said = RunEachRow("render", PELMAR_RENDER_TOOL, kRenderOutputs, arguments, before);
  ExpectEachRow("render", kRenderOutputs, said, before, [&](size_t i, const std::string& expected) {
    const bool refused = expected.starts_with("refused");
    EXPECT_EQ(LineOf(said[i], "status"), refused ? "1" : "0") << said[i];
    for (const Output& output : kRenderOutputs) {
      const std::string path = FolderOf("render", i) + "/" + output.name;
      const bool first = &output == &kRenderOutputs.front();
      EXPECT_EQ(LineOf(said[i], "told " + path),
                refused && first ? "pelmar_render: cannot write " + path + ": " + expected.substr(std::strlen("refused: "))
                                 : "")
          << said[i];
    }
  });
}

}  // namespace
