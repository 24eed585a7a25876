// The private folder of writes in place: the user's own, closed to others,
// in folders no other user may change; a folder that is not is refused with
// its reason, and one that went missing after a cut is said.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/SafeWriteFixture.h"

namespace safewrite_test {
namespace {

// The private folder must be the user's own and closed to others, and lie
// in folders that no other user may change (who could move it away and put
// another in its place): a link, a folder others may enter, another user's
// folder, no folder at all, or one in a folder that another user owns or
// may write, up to the root, is refused, naming the folder and why, and
// nothing is written; a put-back takes nothing from it. The cut that it
// cannot put back is said, with the same reason.
TEST_F(ReplacingOutputTest, APrivateFolderThatIsNotPrivateIsRefused) {
  const std::string old = "998 the old estimate\r\n" + std::string(3000, 'o');
  const std::string fresh = "999 the new estimate\r\n" + std::string(2000, 'n');
  const struct {
    const char* what;
    const char* spoiled;  // the folder spoiled, in the test's folder ("" for the test's folder itself)
    std::function<void(const std::string& spoiled)> spoil;
    const char* why;      // after "lies in <spoiled>, which " where the folder spoiled is above it
    bool needsRoot = false;
  } cases[] = {
      {"a link", "state/pelmar",
       [](const std::string& folder) {
         fs::rename(folder, folder + ".real");
         fs::create_directory_symlink(folder + ".real", folder);
       },
       "is a link"},
      {"open to its group", "state/pelmar", [](const std::string& folder) { ::chmod(folder.c_str(), 0750); },
       "is open to other users (mode 750)"},
      {"open to everyone", "state/pelmar", [](const std::string& folder) { ::chmod(folder.c_str(), 0777); },
       "is open to other users (mode 777)"},
      {"another user's", "state/pelmar",
       [](const std::string& folder) { ASSERT_EQ(::chown(folder.c_str(), 4242, 4242), 0); },
       "belongs to another user", true},
      {"not a folder", "state/pelmar",
       [](const std::string& folder) {
         fs::remove_all(folder);
         Put(folder, "a file");
       },
       "is not a folder"},
      {"in a folder its group may write", "state", [](const std::string& folder) { ::chmod(folder.c_str(), 0770); },
       "other users may change (mode 770)"},
      {"in a folder of another user", "state",
       [](const std::string& folder) { ASSERT_EQ(::chown(folder.c_str(), 4242, 4242), 0); },
       "belongs to another user", true},
      {"two folders up, in a folder everyone may write", "",
       [](const std::string& folder) { ::chmod(folder.c_str(), 0777); }, "other users may change (mode 777)"},
  };
  const bool marks = MarksKept();
  for (const auto& c : cases) {
    if (c.needsRoot && ::geteuid() != 0) continue;
    SCOPED_TRACE(c.what);
    const std::string target = TargetWrittenInPlace("est.pmt", old);
    KilledInItsLastCopy(target, old, fresh, 700);
    const std::string broken = Read(target), folder = PathOf("state/pelmar");
    const std::string spoiled = std::string(c.spoiled).empty() ? dir_.string() : PathOf(c.spoiled);
    c.spoil(spoiled);
    const std::string why = spoiled == folder ? std::string(c.why) : "lies in " + spoiled + ", which " + c.why;
    const std::vector<std::string> names = PrivateNames(true);
    boxes.Clear();
    core::RecoverInterruptedWrite(target);
    if (marks) {
      EXPECT_EQ(boxes.LastText(), "The last write of this file was cut short:\n" + target +
                                      "\nIts old content was kept in the private folder:\n" + folder + "\nwhich " +
                                      why + ". The file is left as it is.");
    }
    bool opened = false;
    std::string failure;
    EXPECT_FALSE(Write(target, "newest", opened, &failure));
    core::RefuseFilesBesideForTests(0);
    EXPECT_FALSE(opened);
    const std::string expected = "Not written in place, as the private folder " + folder + " " + why;
    EXPECT_EQ(failure, expected);
    core::OutputError(24, target);
    EXPECT_EQ(boxes.LastText(), "Can't open file.  " + expected + ":\r" + target);
    EXPECT_EQ(Read(target), broken);
    EXPECT_EQ(PrivateNames(true), names);
    ::chmod(dir_.c_str(), 0700);
  }
}

// A private folder that a cut-short write used and that went missing since,
// was made anew, or is not the reader's (another state folder) cannot put
// the old content back: the reader is told where it was kept, and the file
// stays as it is.
TEST_F(ReplacingOutputTest, APrivateFolderGoneAfterACutIsSaid) {
  if (!MarksKept()) GTEST_SKIP() << "the file system keeps no mark of a copy";
  const std::string old = "998 the old estimate\r\n" + std::string(3000, 'o');
  const std::string fresh = "999 the new estimate\r\n" + std::string(2000, 'n');
  const struct {
    const char* what;
    std::function<void(ReplacingOutputTest& t, const std::string& folder)> change;
    const char* said;  // after the folder's name
  } cases[] = {
      {"removed", [](auto&, const std::string& folder) { fs::remove_all(folder); }, "\nwhich is missing."},
      {"made anew",
       [](auto&, const std::string& folder) {
         fs::remove_all(folder);
         ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
       },
       "\nwhich has been made anew since."},
      {"another state folder",
       [](auto& t, const std::string&) { ::setenv("XDG_STATE_HOME", t.PathOf("other").c_str(), 1); }, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string target = TargetWrittenInPlace("est.pmt", old), folder = PathOf("state/pelmar");
    KilledInItsLastCopy(target, old, fresh, 700);
    const std::string broken = Read(target);
    c.change(*this, folder);
    boxes.Clear();
    core::RecoverInterruptedWrite(target);
    EXPECT_EQ(Read(target), broken);
    const std::string where = std::string(c.said).empty()
                                  ? "\nIts old content is kept in the private folder of that write:\n" + folder +
                                        "\nThe file is left as it is."
                                  : "\nIts old content was kept in the private folder:\n" + folder + c.said +
                                        " The file is left as it is.";
    EXPECT_EQ(boxes.LastText(), "The last write of this file was cut short:\n" + target + where);
  }
}

// A state folder the user may not write: the message says so, not that a
// folder is missing. Run as another user where the tests run as root.
TEST_F(ReplacingOutputTest, AStateFolderTheUserMayNotWriteIsNamedAsTheCause) {
  const bool root = ::geteuid() == 0;
  fs::create_directories(PathOf("locked"));
  const std::string target = PathOf("est.pmt"), state = PathOf("locked/state");
  Put(target, "old content");
  ::chmod(target.c_str(), 0666);
  ::chmod(dir_.c_str(), 0755);
  ::chmod(PathOf("locked").c_str(), root ? 0755 : 0555);
  const std::string failure = RunAs(kFirstUser, [&] {
    ::setenv("XDG_STATE_HOME", state.c_str(), 1);
    core::RefuseFilesBesideForTests(EACCES);
    bool opened = false;
    std::string why;
    Write(target, "new content", opened, &why);
    return why;
  });
  ::chmod(PathOf("locked").c_str(), 0700);
  EXPECT_EQ(failure, "Not written in place, as the private folder " + state + "/pelmar cannot be made (Permission denied)");
  EXPECT_EQ(Read(target), "old content");
}

// Files in the private folder that another user owns are never taken: not a
// kept copy, not a journal (made with another owner, which needs root).
TEST_F(ReplacingOutputTest, FilesOfAnotherOwnerAreNeverTaken) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving a file to another user needs root";
  const std::string old = "998 the old estimate\r\n" + std::string(3000, 'o');
  const std::string fresh = "999 the new estimate\r\n" + std::string(2000, 'n');
  const struct {
    const char* what;
    std::vector<std::string> planted;  // the starts of the names given to another user
  } cases[] = {
      {"the kept copy", {"kept-"}},
      {"the journal", {"journal-"}},
      {"the whole pair and the new content", {"kept-", "journal-", "new-"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string target = TargetWrittenInPlace("est.pmt", old);
    core::RefuseFilesBesideForTests(0);
    KilledInItsLastCopy(target, old, fresh, 700);
    const std::string broken = Read(target);
    for (const std::string& start : c.planted) {
      const int fd = ::open(PrivateFile(start).c_str(), O_RDONLY | O_CLOEXEC);
      ASSERT_GE(fd, 0);
      EXPECT_EQ(::fchown(fd, 4242, 4242), 0);
      ::close(fd);
    }
    boxes.Clear();
    core::RecoverInterruptedWrite(target);
    EXPECT_EQ(Read(target), broken);
    EXPECT_TRUE(boxes.Shown().empty()) << boxes.LastText();
    EXPECT_TRUE(PrivateFile("present-").empty());
  }
}

}  // namespace
}  // namespace safewrite_test
