// A name that leads to one of the program's own descriptors (/dev/stdout,
// /dev/stderr, /dev/fd/N, /proc/self/fd/N, /proc/thread-self/fd/N,
// /proc/<pid>/fd/N, a link of the user's own to one of them) is written
// through that descriptor or refused, and nothing is ever made or replaced
// at a name taken from the text of the system's link: a regular file is
// written at the descriptor's own offset and never cut, a pipe and /dev/null
// as a device is; a folder, a socket, a descriptor open for reading only,
// one not open, and another process's descriptor are refused, saying so, by
// the check before any question as by the writer. Each case runs in a child
// process of its own, whose descriptors it sets.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/SafeWriteFixture.h"
#include "core/safewrite/Locks.h"
#include "core/safewrite/OwnDescriptors.h"
#include "support/WriteRows.h"

namespace safewrite_test {
namespace {

using core::safewrite::kAnotherProcesssDescriptor;
using core::safewrite::kOwnDescriptorNoFile;
using core::safewrite::kOwnDescriptorNotOpen;

// Where a case puts its descriptor, but for /dev/stdout and /dev/stderr.
constexpr int kNumber = 37;

// A descriptor made for a case, and one that reads back what it got (the
// same file opened anew, or the other end of a pipe); -1 for none.
struct Made {
  int fd = -1;
  int reader = -1;
};

// What a case's descriptor is open on, and what the two writes through it
// ("one", then "two") must leave: the refusal ("" where it is written), the
// bytes read back, and whether the file "log.txt" stays in the folder.
struct Kind {
  const char* what;
  std::function<Made(const std::string& folder)> make;
  const char* refusal;
  const char* after;
  bool logStays;
};

Made File(const std::string& folder, const char* content, int flags, off_t offset = 0) {
  const std::string log = folder + "/log.txt";
  std::FILE* put = std::fopen(log.c_str(), "wb");
  std::fputs(content, put);
  std::fclose(put);
  Made made{::open(log.c_str(), flags), ::open(log.c_str(), O_RDONLY)};
  if (offset > 0) ::lseek(made.fd, offset, SEEK_SET);
  return made;
}

const Kind kKinds[] = {
    {"a regular file, its offset inside it", [](const std::string& f) { return File(f, "0123456789", O_WRONLY, 2); },
     "", "01onetwo89", true},
    {"a regular file opened to append", [](const std::string& f) { return File(f, "before;", O_WRONLY | O_APPEND); },
     "", "before;onetwo", true},
    // Its link's text is "<folder>/log.txt (deleted)", which names nothing.
    {"a regular file whose name is gone",
     [](const std::string& f) {
       const Made made = File(f, "gone;", O_WRONLY | O_APPEND);
       ::unlink((f + "/log.txt").c_str());
       return made;
     },
     "", "gone;onetwo", false},
    {"a pipe",
     [](const std::string&) {
       int ends[2] = {-1, -1};
       if (::pipe(ends) == 0) ::fcntl(ends[0], F_SETFL, O_NONBLOCK);
       return Made{ends[1], ends[0]};
     },
     "", "onetwo", false},
    {"/dev/null", [](const std::string&) { return Made{::open("/dev/null", O_WRONLY)}; }, "", "", false},
    {"a regular file open for reading only", [](const std::string& f) { return File(f, "kept", O_RDONLY); },
     kOwnDescriptorNoFile, "kept", true},
    {"a folder", [](const std::string& f) { return Made{::open(f.c_str(), O_RDONLY | O_DIRECTORY)}; },
     kOwnDescriptorNoFile, "", false},
    {"a socket",
     [](const std::string&) {
       int ends[2] = {-1, -1};
       (void)!::socketpair(AF_UNIX, SOCK_STREAM, 0, ends);
       return Made{ends[0]};
     },
     kOwnDescriptorNoFile, "", false},
    {"no descriptor of that number", [](const std::string&) { return Made{}; }, kOwnDescriptorNotOpen, "", false},
};

// How the case names its descriptor, numbered `n`.
struct Form {
  const char* what;
  int number;
  std::function<std::string(int n, const std::string& folder)> name;
};

const Form kForms[] = {
    {"/dev/stdout", 1, [](int, const std::string&) { return std::string("/dev/stdout"); }},
    {"/dev/stderr", 2, [](int, const std::string&) { return std::string("/dev/stderr"); }},
    {"/dev/fd/N", kNumber, [](int n, const std::string&) { return "/dev/fd/" + std::to_string(n); }},
    {"/proc/self/fd/N", kNumber, [](int n, const std::string&) { return "/proc/self/fd/" + std::to_string(n); }},
    {"/proc/thread-self/fd/N", kNumber,
     [](int n, const std::string&) { return "/proc/thread-self/fd/" + std::to_string(n); }},
    {"/proc/<pid>/fd/N", kNumber,
     [](int n, const std::string&) { return "/proc/" + std::to_string(::getpid()) + "/fd/" + std::to_string(n); }},
    {"the user's own link to /dev/fd/N", kNumber,
     [](int n, const std::string& folder) {
       fs::create_symlink("/dev/fd/" + std::to_string(n), folder + "/mine");
       return folder + "/mine";
     }},
};

std::string ReadAllOf(int fd) {
  std::string bytes;
  char buffer[256];
  for (ssize_t n = 0; fd >= 0 && (n = ::read(fd, buffer, sizeof buffer)) > 0;) bytes.append(buffer, static_cast<size_t>(n));
  return bytes;
}

// Writes the text through the writer: "written", or "not written: " and why.
std::string Written(const std::string& name, const std::string& text) {
  bool opened = false;
  std::string failure;
  const bool written = ReplacingOutputTest::Write(name, text, opened, &failure);
  return written ? "written" : "not written: " + failure;
}

// The way the one decision tells, its refusal, the two writes and what the
// descriptor's file or pipe got.
std::string WriteTwice(const std::string& name, int reader) {
  std::string said = std::string(test_support::write_rows::WayName(core::DecideWrite(name).way)) + "; " +
                     core::WriteRefusal(name);
  for (const char* text : {"one", "two"}) said += "; " + Written(name, text);
  return said + "; " + ReadAllOf(reader);
}

std::string Expected(const Kind& kind) {
  const std::string refusal = kind.refusal;
  if (refusal.empty()) return std::string("descriptor; ; written; written; ") + kind.after;
  return "refused; " + refusal + "; not written: " + refusal + "; not written: " + refusal + "; " + kind.after;
}

class OwnDescriptorsTest : public ReplacingOutputTest {
 public:
  std::vector<std::string> NamesBut(const std::string& link) const {
    std::vector<std::string> names;
    for (const std::string& name : Names()) {
      if (name != link) names.push_back(name);
    }
    return names;
  }
};

TEST_F(OwnDescriptorsTest, EachNameOfADescriptorIsWrittenThroughItOrRefused) {
  for (const Form& form : kForms) {
    for (const Kind& kind : kKinds) {
      // A standard descriptor closed is taken by the next file the program opens.
      if (form.number <= STDERR_FILENO && kind.refusal == kOwnDescriptorNotOpen) continue;
      SCOPED_TRACE(std::string(form.what) + ", " + kind.what);
      fs::remove_all(dir_);
      fs::create_directories(dir_);
      const std::string folder = dir_.string();
      const std::string said = RunAs(::geteuid(), [&] {
        const Made made = kind.make(folder);
        if (made.fd < 0) ::close(form.number);
        else if (::dup2(made.fd, form.number) < 0) return std::string("no dup");
        if (made.fd >= 0 && made.fd != form.number) ::close(made.fd);
        return WriteTwice(form.name(form.number, folder), made.reader);
      });
      EXPECT_EQ(said, Expected(kind));
      EXPECT_EQ(NamesBut("mine"), kind.logStays ? std::vector<std::string>{"log.txt"} : std::vector<std::string>{});
    }
  }
}

// A name that goes on past an entry of the descriptor folder, and an entry
// of another process's descriptor folder (the test's own, which the child
// shares its descriptor with: the same file), are refused; the file keeps
// its bytes.
TEST_F(OwnDescriptorsTest, ANamePastADescriptorAndAnotherProcesssDescriptorAreRefused) {
  fs::create_directories(dir_);
  const std::string log = PathOf("log.txt");
  Put(log, "the parent's;");
  const int shared = ::open(log.c_str(), O_WRONLY | O_APPEND);
  ASSERT_GE(shared, 0);
  const std::string parent = "/proc/" + std::to_string(::getpid());
  const std::string n = std::to_string(shared);
  const struct {
    std::string name;
    const char* refusal;
  } cases[] = {
      {parent + "/fd/" + n, kAnotherProcesssDescriptor},
      {parent + "/task/" + std::to_string(::getpid()) + "/fd/" + n, kAnotherProcesssDescriptor},
      {"/dev/fd/" + n + "/", kOwnDescriptorNoFile},
      {"/dev/fd/" + n + "/new.txt", kOwnDescriptorNoFile},
      {"/proc/self/fd/" + n + "/../new.txt", kOwnDescriptorNoFile},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string said = RunAs(::geteuid(), [&] { return WriteTwice(c.name, -1); });
    EXPECT_EQ(said, "refused; " + std::string(c.refusal) + "; not written: " + c.refusal + "; not written: " +
                        c.refusal + "; ");
    EXPECT_EQ(Read(log), "the parent's;");
    EXPECT_EQ(Names(), std::vector<std::string>{"log.txt"});
  }
  ::close(shared);
}

// A thread that keeps descriptors apart from the program's (unshare) has
// an entry of its own under the number: the entry leads to another file than
// the program's descriptor of that number, which cannot be confirmed as the
// file named, and is refused; neither file gets a byte.
TEST_F(OwnDescriptorsTest, AnEntryThatIsNotTheProgramsDescriptorOfItsNumberIsRefused) {
  fs::create_directories(dir_);
  const std::string ours = PathOf("ours.txt"), theirs = PathOf("theirs.txt");
  Put(ours, "ours;");
  Put(theirs, "theirs;");
  const std::string said = RunAs(::geteuid(), [&] {
    int told[2], go[2];
    if (::pipe(told) != 0 || ::pipe(go) != 0) return std::string("no pipe");
    ::dup2(::open(ours.c_str(), O_WRONLY | O_APPEND), kNumber);
    std::thread apart([&] {
      pid_t tid = -1;
      if (::unshare(CLONE_FILES) == 0 && ::dup2(::open(theirs.c_str(), O_WRONLY | O_APPEND), kNumber) == kNumber) {
        tid = ::gettid();
      }
      (void)!::write(told[1], &tid, sizeof tid);
      char done = 0;
      (void)!::read(go[0], &done, 1);
    });
    pid_t tid = -1;
    (void)!::read(told[0], &tid, sizeof tid);
    const std::string written =
        tid < 0 ? std::string("no thread apart")
                : WriteTwice("/proc/self/task/" + std::to_string(tid) + "/fd/" + std::to_string(kNumber), -1);
    (void)!::write(go[1], "", 1);
    apart.join();
    return written;
  });
  const std::string refused = kOwnDescriptorNoFile;
  EXPECT_EQ(said, "refused; " + refused + "; not written: " + refused + "; not written: " + refused + "; ");
  EXPECT_EQ(Read(ours), "ours;");
  EXPECT_EQ(Read(theirs), "theirs;");
}

// What the program wrote to its standard output before a write through
// /dev/stdout, and between two of them, still in its buffer, goes first:
// the run's lines stay in the order they were written.
TEST_F(OwnDescriptorsTest, TheProgramsBufferedLinesGoBeforeAWriteThroughItsStandardOutput) {
  fs::create_directories(dir_);
  const std::string log = PathOf("log.txt");
  std::fflush(stdout);  // nothing of the test's own in the child's buffer
  const std::string said = RunAs(::geteuid(), [&] {
    const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ::dup2(fd, STDOUT_FILENO) < 0) return std::string("no log");
    std::setvbuf(stdout, nullptr, _IOFBF, 4096);  // as the output of a run sent to a file is
    std::fputs("first line\n", stdout);
    std::string written = Written("/dev/stdout", "one report\n");
    std::fputs("second line\n", stdout);
    written += ", " + Written("/dev/stdout", "two report\n");
    std::fputs("last line\n", stdout);
    std::fflush(stdout);
    return written;
  });
  EXPECT_EQ(said, "written, written");
  EXPECT_EQ(Read(log), "first line\none report\nsecond line\ntwo report\nlast line\n");
}

// A file written through a descriptor is written under the writers' lock,
// taken shared: a reader that locks what it reads does not stop it, a
// writer in place (which holds the lock exclusive) does, and is named once
// the one wait is over; nothing is written then.
TEST_F(OwnDescriptorsTest, AWriteThroughADescriptorWaitsForAWriterOfTheFileButNotForAReader) {
  fs::create_directories(dir_);
  const std::string log = PathOf("log.txt");
  const struct {
    const char* what;
    int lock;
    std::string said;
    const char* after;
  } cases[] = {
      {"a reader's shared lock", LOCK_SH, "written", "old;one"},
      {"a writer's exclusive lock", LOCK_EX, "not written: " + std::string(core::safewrite::kLockedByAnother), "old;"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Put(log, "old;");
    const int holder = ::open(log.c_str(), O_RDONLY);
    ASSERT_EQ(::flock(holder, c.lock | LOCK_NB), 0);
    const std::string said = RunAs(::geteuid(), [&] {
      const int fd = ::open(log.c_str(), O_WRONLY | O_APPEND);
      return fd < 0 ? std::string("no log") : Written("/dev/fd/" + std::to_string(fd), "one");
    });
    ::close(holder);
    EXPECT_EQ(said, c.said);
    EXPECT_EQ(Read(log), c.after);
  }
}

}  // namespace
}  // namespace safewrite_test
