// Whether and how a file is written is one decision, and it is the system's:
// a file the user may open for writing is written (a new file beside it
// where the new file can be given all the file has and renamed over it,
// else in place), one the user may not is refused with the system's cause,
// and a file the user may write but neither read nor have replaced (another
// user's, of mode 0220, in a group of the user's) is refused saying so. The
// check told before any question gives the writer's own answer, and the
// file keeps its mode (every bit the system lets the user keep), owner,
// group, attributes and access control lists. The rows are generated
// (tests/support/WriteRows.h) and run as the users themselves (and as root),
// as the modes, access lists and attributes then apply; what each must do
// comes from what the system lets that user do. PELMAR_WRITE_ROWS=1 prints
// each row and what it does.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/SafeWriteFixture.h"
#include "support/WriteRows.h"

namespace safewrite_test {
namespace {

using namespace test_support::write_rows;

class WriteDecisionTest : public ReplacingOutputTest {
 public:
  // The folders: the test's own, which anyone may enter, and the private
  // folders of the writer and of root.
  void MakeFolders() {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    ASSERT_EQ(::chmod(dir_.c_str(), 0755), 0);
    for (const auto& [name, owner] : {std::pair{"state-user", kWriter}, std::pair{"state-root", uid_t{0}}}) {
      fs::create_directory(PathOf(name));
      ASSERT_EQ(::chown(PathOf(name).c_str(), owner, owner), 0);
      ASSERT_EQ(::chmod(PathOf(name).c_str(), 0700), 0);
    }
  }
  // The row's file "est.pmt" in a folder of its own (and its twins beside).
  void MakeRow(const Row& row, const std::string& folder) {
    ASSERT_TRUE(MakeRowFile(row, PathOf(folder), PathOf(folder + "/est.pmt"), "the old content\n"));
  }
  std::string StateOf(uid_t user) const { return PathOf(user == 0 ? "state-root" : "state-user"); }
  std::vector<std::string> NamesIn(const std::string& folder) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(PathOf(folder))) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

// What the system lets the user do with the row's file, and what the
// program decides and does. One line of words each.
std::string TryAsTheUser(const Row& row, const std::string& file, const std::string& state) {
  ::setenv("XDG_STATE_HOME", state.c_str(), 1);
  std::string said = WhatTheSystemLets(row, file);
  const core::WriteDecision decision = core::DecideWrite(file);
  said += std::string("\ndecided: ") + WayName(decision.way) + "\nrefusal: " + decision.refusal;
  said += "\nchecked: " + core::WriteRefusal(file);
  bool opened = false;
  std::string failure;
  const bool written = ReplacingOutputTest::Write(file, "the new content\n", opened, &failure);
  said += std::string("\nwritten: ") + (written ? "yes" : "no") + "\nfailure: " + failure;
  return said;
}

// The rows, generated: each is decided and written as the system lets its
// user (asked as that user, never as the decision reasons), and the file
// keeps its mode (every bit the system lets the user keep), owner, group,
// attribute and access list, with nothing left beside it.
TEST_F(WriteDecisionTest, EachFileIsWrittenAsTheSystemLetsItsUserAndKeepsWhatItHas) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to make files of other users and to write as them";
  if (!MarksKept()) GTEST_SKIP() << "the file system keeps no extended attributes";
  MakeFolders();
  const FlagsClearedAtEnd cleared(dir_.string());
  const bool flagsKept = FlagsKept(dir_.string());
  const std::vector<Row> rows = RowsMade(EveryRow(), flagsKept);
  std::vector<Seen> before;
  for (size_t i = 0; i < rows.size(); ++i) {
    MakeRow(rows[i], "row" + std::to_string(i));
    before.push_back(Look(PathOf("row" + std::to_string(i) + "/est.pmt")));
  }
  const std::vector<std::string> said = EachRowAsItsUser(rows, [](uid_t) {}, [&](size_t i) {
    return TryAsTheUser(rows[i], PathOf("row" + std::to_string(i) + "/est.pmt"), StateOf(UserOf(rows[i].writer)));
  });
  for (size_t i = 0; i < rows.size(); ++i) {
    const Row& row = rows[i];
    const std::string what = Describe(row);
    SCOPED_TRACE(what);
    const std::string folder = "row" + std::to_string(i);
    const Seen after = Look(PathOf(folder + "/est.pmt"));
    const std::string expected = Expected(row, said[i]);
    const bool refused = expected.starts_with("refused");
    const std::string refusal = refused ? expected.substr(std::strlen("refused: ")) : std::string();
    const std::string way = refused ? "refused" : expected;
    EXPECT_EQ(LineOf(said[i], "decided"), way) << said[i];
    EXPECT_EQ(LineOf(said[i], "refusal"), refusal);
    EXPECT_EQ(LineOf(said[i], "checked"), refusal);
    EXPECT_EQ(LineOf(said[i], "written"), refused ? "no" : "yes");
    EXPECT_EQ(LineOf(said[i], "failure"), refusal);
    const std::vector<std::string> only{"est.pmt"};
    EXPECT_EQ(NamesIn(folder), refused && row.newName ? std::vector<std::string>{} : only);
    if (row.newName) {
      EXPECT_EQ(after.bytes, refused ? "" : "the new content\n");
    } else {
      EXPECT_EQ(after.bytes, refused ? "the old content\n" : "the new content\n");
      EXPECT_EQ(after.st.st_ino == before[i].st.st_ino, way != "beside") << "the file replaced by a new one";
      ExpectKept(after, before[i], ExpectedMode(expected, said[i], before[i].st.st_mode));
    }
    // The rows and what each does, for a reader who asks for them.
    if (std::getenv("PELMAR_WRITE_ROWS") != nullptr) {
      const bool modeChanged = !row.newName && (after.st.st_mode & 07777) != (before[i].st.st_mode & 07777);
      const std::string mode = modeChanged ? " (mode " + ModeText(before[i].st.st_mode) + " left " +
                                                 ModeText(after.st.st_mode) + ")"
                                           : "";
      std::printf("%s: %s%s\n", what.c_str(), refused ? ("refused, \"" + refusal + "\"").c_str() : way.c_str(),
                  mode.c_str());
    }
  }
  if (!flagsKept) GTEST_SKIP() << "the rows of append-only and immutable files and folders: the file system keeps no such attribute";
}

// A file written in place (the folder takes no new file, or the new file
// could not take the file's group): the owner's that the owner may write
// but not read, also one with the set-user-ID and set-group-ID bits, and
// another's that a member of the team may read by one entry of its access
// control list and write by another. A write killed while it copies the new
// content over the file leaves the file with its permission bits (the
// owner's read bit not lent), and the writer's next look at it puts the old
// content back, whole, keeping what the file has, the special bits that the
// cut copy's writes took off among it.
TEST_F(WriteDecisionTest, AFileWrittenInPlaceIsPutBackAfterACutWriteWithWhatItHas) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to make files of other users and to write as them";
  if (!MarksKept()) GTEST_SKIP() << "the file system keeps no extended attributes";
  const std::string old = "998 the old estimate\r\n" + std::string(3000, 'o');
  const std::string fresh = "999 the new estimate\r\n" + std::string(2000, 'n');
  const Row rows[] = {
      {.writer = Writer::kOwner, .mode = 0200, .folder = Folder::kRootsOnly, .note = true, .acl = Acl::kForeign},
      {.writer = Writer::kOwnerOtherGroup, .mode = 0220, .folder = Folder::kWritable, .note = true, .acl = Acl::kForeign},
      {.writer = Writer::kOwnerOtherGroup, .mode = 0200, .folder = Folder::kRootsOnly},
      {.writer = Writer::kOwner, .mode = 06200, .folder = Folder::kRootsOnly, .note = true, .acl = Acl::kForeign},
      {.writer = Writer::kOwnerTeamGroup, .mode = 06270, .folder = Folder::kRootsOnly},
      {.writer = Writer::kTeamMember, .mode = 0660, .folder = Folder::kRootsOnly, .note = true, .acl = Acl::kGroupSplit},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(Describe(row));
    MakeFolders();
    MakeRow(row, "in");
    const std::string target = PathOf("in/est.pmt");
    Overwrite(target, old, old.size());
    const Seen before = Look(target);
    // As the writer with its further groups (the team's among them).
    const std::string said = test_support::write_rows::RunAs(kWriter, [&] {
      ::setenv("XDG_STATE_HOME", StateOf(kWriter).c_str(), 1);
      const pid_t writer = ::fork();
      if (writer == 0) {
        core::LimitWritesForTests(static_cast<long long>(old.size() + fresh.size()) + 700);
        bool opened = false;
        Write(target, fresh, opened);
        std::_Exit(0);
      }
      int status = 0;
      const bool killed = ::waitpid(writer, &status, 0) == writer && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
      struct stat cut {};
      ::lstat(target.c_str(), &cut);
      char mode[8];
      std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(cut.st_mode & 0777));
      boxes.Clear();
      core::RecoverInterruptedWrite(target);
      return std::string(killed ? "killed" : "not killed") + "\nmode after the cut: " + mode + "\n" +
             boxes.LastText();
    });
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(row.mode & 0777));
    EXPECT_EQ(said.substr(0, said.find('\n', said.find('\n') + 1)), std::string("killed\nmode after the cut: ") + mode);
    EXPECT_NE(said.find("The last write of this file was cut short:\n" + target + "\nIts old content was put back."),
              std::string::npos)
        << said;
    const Seen after = Look(target);
    EXPECT_EQ(after.bytes == old, true) << "the old content, whole";
    EXPECT_EQ(after.st.st_ino, before.st.st_ino);
    EXPECT_EQ(after.st.st_mode, before.st.st_mode);
    EXPECT_EQ(after.st.st_uid, before.st.st_uid);
    EXPECT_EQ(after.st.st_gid, before.st.st_gid);
    EXPECT_EQ(after.note, before.note);
    EXPECT_EQ(after.accessList, before.accessList);
  }
}

// The folder that holds the file, of the writer's own, in each mode that
// takes the right to list it, to add to it or to enter it away: the check
// before a question gives what the writer does, and both what the system
// lets the writer do (a folder the writer may not enter hides whether the
// file is there, and refuses both).
TEST_F(WriteDecisionTest, TheLastFolderDecidesAsTheSystemDoes) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to write as another user";
  for (const mode_t folderMode : {0700, 0600, 0300, 0500, 0100}) {
    for (const bool there : {true, false}) {
      char mode[8];
      std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(folderMode));
      SCOPED_TRACE(std::string("folder ") + mode + (there ? ", the file there" : ", a new name"));
      MakeFolders();
      fs::create_directory(PathOf("in"));
      const std::string file = PathOf("in/est.pmt");
      if (there) Put(file, "the old content\n");
      for (const std::string& name : {PathOf("in"), file}) {
        if (fs::exists(name)) {
          ASSERT_EQ(::chown(name.c_str(), kWriter, kWriter), 0);
        }
      }
      if (there) {
        ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
      }
      ASSERT_EQ(::chmod(PathOf("in").c_str(), folderMode), 0);
      const std::string said = RunAs(kWriter, [&] {
        ::setenv("XDG_STATE_HOME", StateOf(kWriter).c_str(), 1);
        std::string text;
        // What the system lets the writer do: open the file for writing, or
        // make a file of that name (and remove it again).
        const int fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC | (there ? 0 : O_CREAT | O_EXCL), 0600);
        text = fd >= 0 ? "yes" : std::strerror(errno);
        if (fd >= 0) ::close(fd);
        if (fd >= 0 && !there) ::unlink(file.c_str());
        const core::WriteDecision decision = core::DecideWrite(file);
        text += std::string("\ndecided: ") + WayName(decision.way) + "\nchecked: " + core::WriteRefusal(file);
        bool opened = false;
        std::string failure;
        const bool written = Write(file, "the new content\n", opened, &failure);
        return text + "\nwritten: " + (written ? "yes" : "no") + "\nfailure: " + failure;
      });
      ASSERT_EQ(::chmod(PathOf("in").c_str(), 0700), 0);
      const std::string may = said.substr(0, said.find('\n'));
      const bool writes = may == "yes";
      const std::string way = !writes ? "refused" : !there ? "new file" : (folderMode & 0200) != 0 ? "beside" : "in place";
      EXPECT_EQ(LineOf(said, "decided"), way) << said;
      EXPECT_EQ(LineOf(said, "checked"), writes ? "" : may);
      EXPECT_EQ(LineOf(said, "written"), writes ? "yes" : "no");
      EXPECT_EQ(LineOf(said, "failure"), writes ? "" : may);
      if (writes || there) {
        EXPECT_EQ(Read(file), writes ? "the new content\n" : "the old content\n");
      } else {
        EXPECT_FALSE(fs::exists(file));
      }
    }
  }
}

}  // namespace
}  // namespace safewrite_test
