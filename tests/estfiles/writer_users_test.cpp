// SAVE and WRITE of a file, as each of the users a file is shared with,
// over a sample of the generated rows (tests/support/WriteRows.h): the file
// is written where the system lets the user write it (asked as that user),
// "OK to overwrite?" is asked only about a file that is there and then
// written, and a refusal is told first and alone, with the writer's own
// reason; the file written keeps its mode (every bit the system lets the
// user keep), owner, group, attribute and access control list, and nothing
// is left beside it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Fixture.h"
#include "support/WriteRows.h"

namespace {

using namespace estfiles_test;
using namespace test_support::write_rows;

// A box's text on one line.
std::string OneLine(std::string text) {
  std::string line;
  for (const char c : text) line += c == '\n' ? std::string("\\n") : c == '\r' ? std::string("\\r") : std::string(1, c);
  return line;
}

class WriterUsersTest : public StartedProgram {
 protected:
  std::string StateOf(uid_t user) const { return PathOf(user == 0 ? "state-root" : "state-user"); }
};

TEST_F(WriterUsersTest, SaveAndWriteAskOnlyAboutAFileTheyWriteAndKeepWhatItHas) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to make files of other users and to write as them";
  const std::string probe = PathOf("probe");
  WriteBytes(probe, "");
  if (::setxattr(probe.c_str(), kNote, "1", 1, 0) != 0) GTEST_SKIP() << "the file system keeps no attributes";
  ASSERT_EQ(::chmod(directory_.c_str(), 0755), 0);
  for (const uid_t user : {kWriter, uid_t{0}}) {
    ASSERT_EQ(::mkdir(StateOf(user).c_str(), 0700), 0);
    ASSERT_EQ(::chown(StateOf(user).c_str(), user, user), 0);
  }
  const FlagsClearedAtEnd cleared(directory_.string());
  const bool flagsKept = FlagsKept(directory_.string());
  const std::vector<Row> rows = RowsMade(SampledRows(), flagsKept);
  for (const std::string command : {"save", "write"}) {
    SCOPED_TRACE(command);
    const auto folderOf = [&](size_t i) { return PathOf(command + std::to_string(i)); };
    const auto fileOf = [&](size_t i) { return folderOf(i) + "/est.pmt"; };
    std::vector<Seen> before;
    for (size_t i = 0; i < rows.size(); ++i) {
      ASSERT_TRUE(MakeRowFile(rows[i], folderOf(i), fileOf(i), "the old content\n"));
      before.push_back(Look(fileOf(i)));
    }
    const std::vector<std::string> said = EachRowAsItsUser(
        rows, [&](uid_t user) { ::setenv("XDG_STATE_HOME", StateOf(user).c_str(), 1); },
        [&](size_t i) {
          boxes_.Clear();
          boxes_.Answer(platform::mrOk);
          std::string text = WhatTheSystemLets(rows[i], fileOf(i));
          text += "\ncode: " + std::to_string(Run(command + " \"" + fileOf(i) + "\""));
          for (const platform::MessageRequest& box : boxes_.Shown()) text += "\nbox: " + OneLine(box.text);
          return text;
        });
    for (size_t i = 0; i < rows.size(); ++i) {
      SCOPED_TRACE(Describe(rows[i]));
      const std::string expected = Expected(rows[i], said[i]);
      const bool refused = expected.starts_with("refused");
      const Seen after = Look(fileOf(i));
      if (refused) {
        // The refusal alone, told first; nothing asked.
        EXPECT_EQ(LineOf(said[i], "code"), "24") << said[i];
        EXPECT_EQ(LineOf(said[i], "box"),
                  "Can't open file.  " + expected.substr(std::strlen("refused: ")) + ":\\r" + fileOf(i));
        EXPECT_EQ(said[i].find("OK to overwrite"), std::string::npos);
        EXPECT_EQ(after.bytes, rows[i].newName ? "" : "the old content\n");
      } else {
        EXPECT_EQ(LineOf(said[i], "code"), "-1") << said[i];
        // Asked only about a file that is there.
        EXPECT_EQ(LineOf(said[i], "box").find("OK to overwrite " + fileOf(i) + "?") != std::string::npos,
                  !rows[i].newName)
            << said[i];
        EXPECT_NE(after.bytes.find("estcreate \"Estimate1\""), std::string::npos) << after.bytes;
      }
      if (!rows[i].newName) {
        EXPECT_EQ(after.st.st_ino == before[i].st.st_ino, expected != "beside") << "the file replaced by a new one";
        ExpectKept(after, before[i], ExpectedMode(expected, said[i], before[i].st.st_mode));
      }
      std::vector<std::string> names;
      for (const auto& entry : std::filesystem::directory_iterator(folderOf(i))) {
        names.push_back(entry.path().filename().string());
      }
      EXPECT_EQ(names, refused && rows[i].newName ? std::vector<std::string>{} : std::vector<std::string>{"est.pmt"});
    }
  }
  if (!flagsKept) GTEST_SKIP() << "the rows of append-only and immutable files and folders: the file system keeps no such attribute";
}

}  // namespace
