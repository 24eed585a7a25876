// The private folder of writes in place: the user's own, closed to others,
// in folders no other user may change; a folder that is not is refused with
// its reason, and one that went missing after a cut is said.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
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
    const char* why;      // after "lies in <spoiled>, which " where the folder spoiled is above it; "@" stands
                          // for the folder spoiled
    bool needsRoot = false;
  } cases[] = {
      {"a link", "state/pelmar",
       [](const std::string& folder) {
         fs::rename(folder, folder + ".real");
         fs::create_directory_symlink(folder + ".real", folder);
       },
       "is a link"},
      {"open to its group", "state/pelmar", [](const std::string& folder) { ::chmod(folder.c_str(), 0750); },
       "is open to other users (mode 750); chmod 700 @ closes it to them"},
      {"open to everyone", "state/pelmar", [](const std::string& folder) { ::chmod(folder.c_str(), 0777); },
       "is open to other users (mode 777); chmod 700 @ closes it to them"},
      {"another user's", "state/pelmar",
       [](const std::string& folder) { ASSERT_EQ(::chown(folder.c_str(), 4242, 4242), 0); },
       "belongs to another user", true},
      {"not a folder", "state/pelmar",
       [](const std::string& folder) {
         fs::remove_all(folder);
         Put(folder, "a file");
       },
       "is not a folder"},
      {"in a folder that a group of no known member may write", "state",
       [](const std::string& folder) {
         ASSERT_EQ(::chown(folder.c_str(), static_cast<uid_t>(-1), 4242), 0);
         ::chmod(folder.c_str(), 0770);
       },
       "other users may change (mode 770, group 4242); chmod g-w @ closes it to them", true},
      {"in a folder of another user", "state",
       [](const std::string& folder) { ASSERT_EQ(::chown(folder.c_str(), 4242, 4242), 0); },
       "belongs to another user", true},
      {"two folders up, in a folder everyone may write", "",
       [](const std::string& folder) { ::chmod(folder.c_str(), 0757); },
       "other users may change (mode 757); chmod o-w @ closes it to them"},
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
    std::string why = spoiled == folder ? std::string(c.why) : "lies in " + spoiled + ", which " + c.why;
    if (const size_t at = why.find('@'); at != std::string::npos) why.replace(at, 1, spoiled);
    const std::vector<std::string> names = PrivateNames(true);
    boxes.Clear();
    core::RecoverInterruptedWrite(target);
    if (marks) {
      EXPECT_EQ(boxes.LastText(), UnconfirmedMark(target, folder + "\nwhich " + why));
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

// Homes and ~/.local that their group may write, as a umask of 002 makes
// them on systems that give each user a group of their own: accepted where
// no other user can be in the group (it names no member but the user, and
// is no other account's own group), refused where anyone else can or it is
// no known group, saying what to change. The accounts are the test's own: a child
// process sees its own passwd and group files in a mount namespace of its
// own (which needs root), then writes in place as the user.
TEST_F(ReplacingOutputTest, AFolderOfAGroupOfTheUserAloneIsPrivate) {
  if (::geteuid() != 0) GTEST_SKIP() << "accounts of the test's own need root";
  const std::string passwd = "root:x:0:0:root:/root:/bin/sh\nann:x:4201:4201::/home/ann:/bin/sh\n"
                             "ben:x:4202:4202::/home/ben:/bin/sh\n";
  const std::string groups = "root:x:0:\nann:x:4201:\nben:x:4202:\nteam:x:4300:ann,ben\nsolo:x:4301:ann\n"
                             "empty:x:4302:\n";
  const struct {
    const char* what;
    const char* folder;  // in the home folder; "" for the home folder itself
    mode_t mode;
    gid_t group;
    std::string passwd;  // where it is not the one above
    const char* refused;  // the message after the folder's name; empty: written
  } cases[] = {
      {"a home of mode 775 of the user's own group", "", 0775, 4201, passwd, ""},
      {"a home of mode 770 of the user's own group", "", 0770, 4201, passwd, ""},
      {"a home of mode 2775 of the user's own group", "", 02775, 4201, passwd, ""},
      {".local of mode 775 of the user's own group", ".local", 0775, 4201, passwd, ""},
      {"a home of a group that names the user alone", "", 0775, 4301, passwd, ""},
      {"a home of a group of two users", "", 0775, 4300, passwd,
       ", which other users may change (mode 775, group team); chmod g-w @ closes it to them"},
      {".local of the user's group, which is another account's own group too", ".local", 0775, 4201,
       passwd + "cat:x:4203:4201::/home/cat:/bin/sh\n",
       ", which other users may change (mode 775, group ann); chmod g-w @ closes it to them"},
      {"a home of a group of no member", "", 0775, 4302, passwd, ""},
      {"a home of a group of no member that is another account's own group", "", 0775, 4302,
       passwd + "dan:x:4204:4302::/home/dan:/bin/sh\n",
       ", which other users may change (mode 775, group empty); chmod g-w @ closes it to them"},
      {"a home of no known group", "", 0775, 4400, passwd,
       ", which other users may change (mode 775, group 4400); chmod g-w @ closes it to them"},
      {"a home everyone may write", "", 0777, 4201, passwd,
       ", which other users may change (mode 777); chmod o-w @ closes it to them"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir_);
    const std::string home = PathOf("home"), target = PathOf("shared.pmt");
    fs::create_directories(home + "/.local");
    for (const std::string& folder : {home, home + "/.local"}) ASSERT_EQ(::chown(folder.c_str(), 4201, 4201), 0);
    const std::string spoiled = std::string(c.folder).empty() ? home : home + "/" + c.folder;
    ::chmod(home.c_str(), 0755);
    ::chmod((home + "/.local").c_str(), 0700);
    ASSERT_EQ(::chown(spoiled.c_str(), 4201, c.group), 0);
    ASSERT_EQ(::chmod(spoiled.c_str(), c.mode), 0);
    ::chmod(dir_.c_str(), 0755);
    Put(target, "the old content");
    ::chmod(target.c_str(), 0666);
    Put(PathOf("passwd"), c.passwd);
    Put(PathOf("group"), groups);
    const std::string said = RunAs(0, [&]() -> std::string {
      if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
          ::mount(PathOf("passwd").c_str(), "/etc/passwd", nullptr, MS_BIND, nullptr) != 0 ||
          ::mount(PathOf("group").c_str(), "/etc/group", nullptr, MS_BIND, nullptr) != 0) {
        return "no mount namespace";
      }
      if (::setgroups(0, nullptr) != 0 || ::setgid(4201) != 0 || ::setuid(4201) != 0) return "not the user";
      ::setenv("HOME", home.c_str(), 1);
      ::unsetenv("XDG_STATE_HOME");
      core::RefuseFilesBesideForTests(EACCES);
      bool opened = false;
      std::string failure;
      return Write(target, "the new content", opened, &failure) ? "written" : failure;
    });
    if (said == "no mount namespace") GTEST_SKIP() << said;
    std::string expected = "written";
    if (std::string(c.refused).empty() == false) {
      expected = "Not written in place, as the private folder " + home + "/.local/state/pelmar lies in " + spoiled +
                 c.refused;
      expected.replace(expected.find('@'), 1, spoiled);
    }
    EXPECT_EQ(said, expected);
    EXPECT_EQ(Read(target), expected == "written" ? "the new content" : "the old content");
  }
}

// A private folder that a cut-short write used and that went missing since,
// was made anew, or is not the reader's (another state folder) cannot put
// the old content back, nor confirm the mark: the reader is told that a
// write may have been cut short (and where its old content would be, in the
// reader's own folder where it is missing), and the file stays as it is. A
// folder made anew is not told as such: a mark planted with a made-up
// identity looks the same.
TEST_F(ReplacingOutputTest, APrivateFolderGoneAfterACutIsSaid) {
  if (!MarksKept()) GTEST_SKIP() << "the file system keeps no mark of a copy";
  const std::string old = "998 the old estimate\r\n" + std::string(3000, 'o');
  const std::string fresh = "999 the new estimate\r\n" + std::string(2000, 'n');
  const struct {
    const char* what;
    std::function<void(ReplacingOutputTest& t, const std::string& folder)> change;
    std::function<std::string(const std::string& target, const std::string& folder)> said;
  } cases[] = {
      {"removed", [](auto&, const std::string& folder) { fs::remove_all(folder); },
       [](const std::string& target, const std::string& folder) {
         return UnconfirmedMark(target, folder + "\nwhich is missing");
       }},
      {"made anew",
       [](auto&, const std::string& folder) {
         fs::remove_all(folder);
         ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
       },
       [](const std::string& target, const std::string&) { return MarkAlone(target); }},
      {"another state folder",
       [](auto& t, const std::string&) { ::setenv("XDG_STATE_HOME", t.PathOf("other").c_str(), 1); },
       [](const std::string& target, const std::string&) { return UnconfirmedMark(target); }},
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
    EXPECT_EQ(boxes.LastText(), c.said(target, folder));
  }
}

// The mark of a copy is set by whoever may write the file: another user of
// a shared file may set it naming a folder of their own, or the reader's
// private folder with an identity of their own, and a genuine mark of
// another user's cut names their home. None is confirmed by the reader's
// private folder: the reader is told that the file is marked by another,
// without that folder's name, or, where it names the reader's folder, that
// it is marked, and nothing of that folder; the file stays as it is.
TEST_F(ReplacingOutputTest, AMarkOfAnotherFolderIsToldWithoutItsName) {
  if (!MarksKept()) GTEST_SKIP() << "the file system keeps no mark of a copy";
  const bool root = ::geteuid() == 0;
  const std::string old = "998 the old estimate\r\n" + std::string(3000, 'o');
  const std::string fresh = "999 the new estimate\r\n" + std::string(2000, 'n');
  // The mark planted on the target: the identity of their folder, and the
  // folder named.
  const auto plant = [](const std::string& target, const std::string& theirs, const std::string& named) {
    fs::create_directories(theirs);
    struct stat st {};
    ASSERT_EQ(::stat(theirs.c_str(), &st), 0);
    const std::string value = std::to_string(st.st_dev) + " " + std::to_string(st.st_ino) + " - " + named;
    ASSERT_EQ(::setxattr(target.c_str(), "user.pelmar.copying", value.data(), value.size(), 0), 0);
  };
  const struct {
    const char* what;
    std::function<void(ReplacingOutputTest& t, const std::string& target, const std::string& theirs)> mark;
    bool namesTheReaders = false;  // the mark names the reader's private folder
  } cases[] = {
      {"planted by another user, naming a folder of their own",
       [&plant](auto&, const std::string& target, const std::string& theirs) { plant(target, theirs, theirs); }},
      {"planted by another user, naming the reader's folder, which the reader's write made",
       [&plant](auto& t, const std::string& target, const std::string& theirs) {
         bool opened = false;
         ASSERT_TRUE(Write(target, t.Read(target), opened));
         ASSERT_TRUE(fs::is_directory(t.PathOf("state/pelmar")));
         plant(target, theirs, t.PathOf("state/pelmar"));
       },
       true},
      {"another user's write cut short",
       [&old, &fresh](auto& t, const std::string& target, const std::string& theirs) {
         t.RunAs(kSecondUser, [&] {
           ::setenv("XDG_STATE_HOME", fs::path(theirs).parent_path().c_str(), 1);
           const pid_t writer = ::fork();
           if (writer == 0) {
             core::LimitWritesForTests(static_cast<long long>(old.size() + fresh.size()) + 700);
             bool opened = false;
             Write(target, fresh, opened);
             std::_Exit(0);
           }
           int status = 0;
           ::waitpid(writer, &status, 0);
           return std::string();
         });
         ASSERT_NE(Read(target), old) << "cut short";
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string target = TargetWrittenInPlace("shared.pmt", old), theirs = PathOf("theirs/state/pelmar");
    ::chmod(target.c_str(), 0666);
    ::chmod(dir_.c_str(), 0755);
    fs::create_directories(PathOf("theirs/state"));
    if (root) {
      ASSERT_EQ(::chown(PathOf("theirs").c_str(), kSecondUser, kSecondUser), 0);
      ASSERT_EQ(::chown(PathOf("theirs/state").c_str(), kSecondUser, kSecondUser), 0);
    }
    c.mark(*this, target, theirs);
    const std::string marked = Read(target);
    boxes.Clear();
    core::RecoverInterruptedWrite(target);
    EXPECT_EQ(boxes.LastText(), c.namesTheReaders ? MarkAlone(target) : UnconfirmedMark(target));
    EXPECT_EQ(boxes.LastText().find(PathOf("theirs")), std::string::npos);
    EXPECT_EQ(Read(target), marked);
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

// A folder of root's above the private folder that other users may change:
// the user cannot change its mode, so the message names its owner to ask,
// and a state folder of the user's own as the other way, and nothing is
// written. Run as another user, for whom root made the folder writable.
TEST_F(ReplacingOutputTest, AFolderOfAnotherOwnerThatOthersMayChangeNamesWhomToAsk) {
  if (::geteuid() != 0) GTEST_SKIP() << "a folder of root's that the user may write needs root";
  const struct {
    const char* what;
    mode_t mode;
    gid_t group;
    const char* said;  // after "which other users may change "; "@" stands for the folder
  } cases[] = {
      {"everyone may write it", 0757, 0,
       "(mode 757); ask its owner, root, to close it to them (chmod o-w @), or set XDG_STATE_HOME to a private "
       "folder of your own"},
      {"a group of no known member may write it", 0775, kFirstUser,
       "(mode 775, group 4201); ask its owner, root, to close it to them (chmod g-w @), or set XDG_STATE_HOME to "
       "a private folder of your own"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir_);
    const std::string shared = PathOf("shared"), target = PathOf("est.pmt");
    fs::create_directories(shared);
    ::chmod(dir_.c_str(), 0755);
    ASSERT_EQ(::chown(shared.c_str(), 0, c.group), 0);
    ASSERT_EQ(::chmod(shared.c_str(), c.mode), 0);
    Put(target, "old content");
    ::chmod(target.c_str(), 0666);
    const std::string failure = RunAs(kFirstUser, [&] {
      ::setenv("XDG_STATE_HOME", (shared + "/state").c_str(), 1);
      core::RefuseFilesBesideForTests(EACCES);
      bool opened = false;
      std::string why;
      Write(target, "new content", opened, &why);
      return why;
    });
    std::string expected = "Not written in place, as the private folder " + shared + "/state/pelmar lies in " +
                           shared + ", which other users may change " + c.said;
    expected.replace(expected.find('@'), 1, shared);
    EXPECT_EQ(failure, expected);
    EXPECT_EQ(Read(target), "old content");
  }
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
