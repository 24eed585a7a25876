// Files shared with other programs while they are saved: a file server's
// lease on the target (for its clients' oplocks and delegations), and a
// viewer that locks what it reads.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/SafeWriteFixture.h"
#include "support/HoldingProcess.h"

namespace safewrite_test {
namespace {

// A read lease on the target, held by another process (a file server's, or
// the owner's). A save by a new file beside the target never breaks it. A
// save in place waits for the holder to give it back when told, as it waits
// for another writer; a holder that keeps it past that wait (the system
// would let it keep it much longer) has the save refused, naming what the
// program knows: another process holds the file open.
TEST_F(ReplacingOutputTest, ALeaseOnTheTargetIsWaitedForOrNamed) {
  const std::string old(20'000, 'o'), fresh(30'000, 'n');
  const struct {
    const char* what;
    bool inPlace;
    bool givesBack;
    const char* failure;  // empty: written
    const char* holderSaw;
  } cases[] = {
      {"a save by a new file beside the target", false, false, "", "not told, still held"},
      {"a save in place, the lease given back when told", true, true, "", "told to give it back"},
      {"a save in place, the lease kept", true, false,
       "The file is held open by another process that did not let it go", "told to give it back"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string target = PathOf("leased.pmt");
    if (c.inPlace) {
      target = TargetWrittenInPlace("leased.pmt", old);
    } else {
      fs::create_directories(dir_);
      Put(target, old);
    }
    test_support::HoldingProcess holder(test_support::Lease::Take(target, F_RDLCK, c.givesBack),
                                        test_support::Lease::Seen);
    ASSERT_TRUE(holder.Holds());
    bool opened = false;
    std::string failure;
    const bool written = Write(target, fresh, opened, &failure);
    EXPECT_EQ(holder.LetGo(), c.holderSaw);
    EXPECT_EQ(failure, c.failure);
    EXPECT_EQ(written, std::string(c.failure).empty());
    EXPECT_EQ(Read(target), written ? fresh : old);
    for (const std::string& name : Names()) EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
    EXPECT_TRUE(PrivateNames(true).empty());
  }
}

// A byte-range read lock of the type `command` takes (F_SETLK: POSIX,
// F_OFD_SETLK: an open file description's), at once or waiting.
bool ReadLock(int fd, int command, bool wait) {
  struct flock whole {};
  whole.l_type = F_RDLCK;
  whole.l_whence = SEEK_SET;
  const int waiting = command == F_SETLK ? F_SETLKW : F_OFD_SETLKW;
  return ::fcntl(fd, wait ? waiting : command, &whole) == 0;
}

// A viewer that locks what it reads comes to the file while a write in
// place is halfway through its copy over it: it is kept out, waits, and
// reads the whole new content.
TEST_F(ReplacingOutputTest, AViewerThatLocksWhatItReadsWaitsForTheWholeNewContent) {
  const std::string old(300'000, 'o'), fresh(300'000, 'n');
  const struct {
    const char* what;
    int command;
  } cases[] = {
      {"a POSIX read lock", F_SETLK},
      {"an open file description's read lock", F_OFD_SETLK},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string target = TargetWrittenInPlace("viewed.pmt", old);
    const pid_t writer = ::fork();
    if (writer == 0) {
      core::StopWritesForTests(static_cast<long long>(old.size() + fresh.size()) + 100'000);
      bool opened = false;
      std::_Exit(Write(target, fresh, opened) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(writer, &status, WUNTRACED), writer);
    ASSERT_TRUE(WIFSTOPPED(status));
    // The viewer, which lets the writer go on once it has tried its lock.
    const std::string saw = RunAs(0, [&] {
      const int fd = ::open(target.c_str(), O_RDONLY | O_CLOEXEC);
      const std::string first = ReadLock(fd, c.command, false) ? "let in" : "kept out";
      ::kill(writer, SIGCONT);
      if (!ReadLock(fd, c.command, true)) return std::string("no lock");
      std::string content(fresh.size() + 1, '\0');
      content.resize(static_cast<size_t>(std::max<ssize_t>(::pread(fd, content.data(), content.size(), 0), 0)));
      return first + (content == fresh ? ", the new content" : content == old ? ", the old content" : ", a mix");
    });
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(saw, "kept out, the new content");
    EXPECT_EQ(Read(target), fresh);
  }
}

}  // namespace
}  // namespace safewrite_test
