// One writer in place of a file at a time, whoever writes it: a second
// writer waits a few seconds under the hourglass, then writes or is refused,
// and the file ends whole.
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

// Two writers of one file in place: the second waits for the first, which
// is stopped inside its copy, then gives up and says why; the first goes on
// and the file ends whole, as the first wrote it.
TEST_F(ReplacingOutputTest, ASecondWriterInPlaceIsRefusedWhileTheFirstCopies) {
  const std::string old(300'000, 'o'), first(300'000, 'a'), second(300'000, 'b');
  const std::string target = TargetWrittenInPlace("big.pmt", old);
  const long long copied = 100'000;
  const pid_t child = ::fork();
  if (child == 0) {
    core::StopWritesForTests(static_cast<long long>(old.size() + first.size()) + copied);
    bool opened = false;
    std::_Exit(Write(target, first, opened) ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, WUNTRACED), child);
  ASSERT_TRUE(WIFSTOPPED(status));
  EXPECT_EQ(Read(target), first.substr(0, copied) + old.substr(copied));
  boxes.Clear();
  bool opened = false;
  std::string failure;
  EXPECT_FALSE(Write(target, second, opened, &failure));
  EXPECT_FALSE(opened);
  EXPECT_EQ(failure, "The file is being written by another process");
  core::OutputError(24, target);
  EXPECT_EQ(boxes.LastText(), "Can't open file.  The file is being written by another process:\r" + target);
  EXPECT_EQ(boxes.Shown().size(), 1u);
  ::kill(child, SIGCONT);
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  core::RefuseFilesBesideForTests(0);
  EXPECT_EQ(Read(target), first);
  EXPECT_TRUE(PrivateNames(true).empty());
}


// Two writers of one shared file that do not share a private folder (two
// users, or one user with two state folders): the first is stopped inside
// its copy over the file, the second waits under the hourglass cursor. Left
// stopped, the first keeps the file and the second gives up and says why;
// resumed within the wait (once the second has begun to wait), the first
// finishes and the second then writes.
// Either way the file ends whole, as one of them wrote it.
TEST_F(ReplacingOutputTest, TwoWritersWithPrivateFoldersOfTheirOwnWriteOneAfterTheOther) {
  const std::string old(300'000, 'o'), first(300'000, 'a'), second(300'000, 'b');
  const bool root = ::geteuid() == 0;
  const struct {
    const char* what;
    bool resumeWithinTheWait;
  } cases[] = {
      {"the first stays stopped", false},
      {"the first goes on after a second", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir_);
    // A shared folder that takes no new file from either writer, and a file
    // both may write.
    fs::create_directories(PathOf("shared"));
    ::chmod(dir_.c_str(), 0755);
    const std::string target = PathOf("shared/big.pmt");
    Put(target, old);
    ::chmod(target.c_str(), 0666);
    for (const auto& [state, user] : {std::pair{"a", kFirstUser}, std::pair{"b", kSecondUser}}) {
      fs::create_directory(PathOf(state));
      ::chmod(PathOf(state).c_str(), 0700);
      if (root) {
        ASSERT_EQ(::chown(PathOf(state).c_str(), user, user), 0);
      }
    }
    // The second writer says when it begins to wait, on this pipe.
    int waiting[2] = {-1, -1};
    // Each writer: whether it wrote, the hourglass it showed ("+" shown,
    // "-" put back) and why it did not write.
    const auto writer = [&](const char* state, const std::string& content, long long stopAt) {
      return [=, this] {
        ::setenv("XDG_STATE_HOME", PathOf(state).c_str(), 1);
        core::RefuseFilesBesideForTests(root ? 0 : EACCES);
        if (stopAt >= 0) core::StopWritesForTests(stopAt);
        std::string hourglass;
        const int said = stopAt < 0 && c.resumeWithinTheWait ? waiting[1] : -1;
        core::hooks().ShowHourglass = [&hourglass, said](bool shown) {
          hourglass += shown ? "+" : "-";
          if (shown && said >= 0) (void)!::write(said, "w", 1);
        };
        bool opened = false;
        std::string failure;
        const bool written = Write(target, content, opened, &failure);
        return std::string(written ? "written" : "not written") + " " + hourglass + " " + failure;
      };
    };
    const long long copied = 100'000;
    int firstSaid = -1;
    const pid_t stopped =
        StartAs(kFirstUser, writer("a", first, static_cast<long long>(old.size() + first.size()) + copied), firstSaid);
    int status = 0;
    ASSERT_EQ(::waitpid(stopped, &status, WUNTRACED), stopped);
    ASSERT_TRUE(WIFSTOPPED(status));
    ASSERT_EQ(Read(target), first.substr(0, copied) + old.substr(copied));
    // Resumed once the second writer waits for it.
    ASSERT_EQ(::pipe(waiting), 0);
    pid_t resumer = -1;
    if (c.resumeWithinTheWait) {
      resumer = ::fork();
      if (resumer == 0) {
        ::close(waiting[1]);
        char word = 0;
        if (::read(waiting[0], &word, 1) == 1) ::kill(stopped, SIGCONT);
        std::_Exit(0);
      }
    }
    ::close(waiting[0]);
    const std::string said = RunAs(kSecondUser, writer("b", second, -1));
    ::close(waiting[1]);
    if (c.resumeWithinTheWait) {
      EXPECT_EQ(said, "written +- ");
      ASSERT_EQ(::waitpid(resumer, nullptr, 0), resumer);
    } else {
      EXPECT_EQ(said, "not written +- The file is being written by another process");
    }
    ::kill(stopped, SIGCONT);
    EXPECT_EQ(Finished(stopped, firstSaid), "written  ");
    EXPECT_EQ(Read(target), c.resumeWithinTheWait ? second : first);
    for (const char* state : {"a/pelmar", "b/pelmar"}) {
      std::error_code ec;
      EXPECT_EQ(std::distance(fs::directory_iterator(PathOf(state), ec), fs::directory_iterator()), 0) << state;
    }
  }
}

// A byte-range lock of the type from the file's start, `length` bytes (0:
// the whole file), taken by `command` (F_SETLK or F_OFD_SETLK).
std::function<bool(int)> RangeLock(int command, short type, off_t length = 0) {
  return [=](int fd) {
    struct flock range {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_len = length;
    return ::fcntl(fd, command, &range) == 0;
  };
}

// Another process that reads the file holds a lock on it while the owner
// saves in place (another user of a shared file, or the user's own viewer
// that locks what it reads). A byte-range read lock, POSIX or of an open
// file description, never stops the save; a shared flock() lock keeps the
// writers out, and the save then says that a reader holds the file. A
// byte-range write lock is a writer's, and is named as such; an exclusive
// flock() lock may be a mere reader's, and is named as a lock.
TEST_F(ReplacingOutputTest, AReadersLockNeverStopsASaveOrIsNamedAsAReader) {
  const std::string old(20'000, 'o'), fresh(30'000, 'n');
  const struct {
    const char* what;
    std::function<bool(int fd)> lock;
    const char* failure;  // empty: written
    int access = O_RDONLY;
  } cases[] = {
      {"a POSIX read lock of the whole file", RangeLock(F_SETLK, F_RDLCK), ""},
      {"an open file description's read lock of its first bytes", RangeLock(F_OFD_SETLK, F_RDLCK, 100), ""},
      {"an open file description's read lock of the whole file", RangeLock(F_OFD_SETLK, F_RDLCK), ""},
      {"a shared flock() lock", [](int fd) { return ::flock(fd, LOCK_SH | LOCK_NB) == 0; },
       "The file is locked by another process that reads it"},
      // flock() needs no write permission: the lock may be a mere reader's.
      {"an exclusive flock() lock on a descriptor open for reading only",
       [](int fd) { return ::flock(fd, LOCK_EX | LOCK_NB) == 0; }, "The file is locked by another process"},
      {"another writer's open file description's write lock (as an earlier release took)",
       RangeLock(F_OFD_SETLK, F_WRLCK), "The file is being written by another process", O_RDWR},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string target = TargetWrittenInPlace("shared.pmt", old);
    ::chmod(target.c_str(), 0666);
    ::chmod(dir_.c_str(), 0755);
    int ready[2], release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    // The reader: another user where the tests run as root, holding its lock
    // until it is let go.
    const pid_t reader = ::fork();
    if (reader == 0) {
      ::close(release[1]);
      if (::geteuid() == 0 && (::setgid(kSecondUser) != 0 || ::setuid(kSecondUser) != 0)) std::_Exit(2);
      const int fd = ::open(target.c_str(), c.access | O_CLOEXEC);
      const char locked = fd >= 0 && c.lock(fd) ? 'y' : 'n';
      (void)!::write(ready[1], &locked, 1);
      char go = 0;
      (void)!::read(release[0], &go, 1);
      std::_Exit(0);
    }
    char locked = 0;
    ASSERT_EQ(::read(ready[0], &locked, 1), 1);
    ASSERT_EQ(locked, 'y');
    bool opened = false;
    std::string failure;
    const bool written = Write(target, fresh, opened, &failure);
    ::close(release[1]);
    ASSERT_EQ(::waitpid(reader, nullptr, 0), reader);
    for (int fd : {ready[0], ready[1], release[0]}) ::close(fd);
    EXPECT_EQ(failure, c.failure);
    EXPECT_EQ(written, std::string(c.failure).empty());
    if (!written) {
      boxes.Clear();
      core::OutputError(24, target);
      EXPECT_EQ(boxes.LastText(), "Can't open file.  " + std::string(c.failure) + ":\r" + target);
    }
    EXPECT_EQ(Read(target), written ? fresh : old);
    EXPECT_TRUE(PrivateNames(true).empty());
  }
}

}  // namespace
}  // namespace safewrite_test
