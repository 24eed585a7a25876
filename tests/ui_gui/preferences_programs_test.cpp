// Each program started as itself (its own binary, offscreen, with a home and a
// configuration folder of the test's own) while something other than a
// regular file stands in its preferences file's place: it starts within
// seconds, says what stands there, and never opens it, so writes nothing into
// it, neither at start nor at its exit. And the estimation program on a
// damaged preferences file: the file set aside whole beside itself and
// written anew with the programs' own values alone, the damage told at start.
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/MessageBoxes.h"
#include "platform/qt/QtRegistry.h"
#include "support/ConfigHome.h"
#include "support/FileBytes.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

namespace {

namespace fs = std::filesystem;

// Ample for a start on a busy machine; a program that waits on a pipe never
// gets there.
constexpr auto kStartTime = std::chrono::seconds(60);

struct Program {
  const char* name;
  const char* binary;
  std::vector<std::string> arguments;  // Pelmar runs a command file to its EXIT
  fs::path store;                      // its preferences file, in the configuration folder
};

std::vector<Program> Programs() {
  const std::string exitFile = std::string(PELMAR_TEST_DATA) + "/startup/exit.cmd";
  return {{"Pelmar", PELMAR_PROGRAM, {exitFile}, "Marvolin.conf"},
          {"Tormet", TORMET_PROGRAM, {}, fs::path("Marvolin") / "Tormet for Halvermont.conf"}};
}

// The program started with its own home and configuration folder, offscreen,
// its standard output and error in files of the home folder; as the user
// given (0: as the test runs).
pid_t Launch(const Program& program, const fs::path& home, uid_t user = 0) {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  ::setenv("HOME", home.c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
  ::setenv("XDG_RUNTIME_DIR", home.c_str(), 1);
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  for (int fd : {1, 2}) {
    const int out = ::open((home / (fd == 1 ? "stdout" : "stderr")).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out >= 0) ::dup2(out, fd);
  }
  if (user != 0 && (::setgroups(0, nullptr) != 0 || ::setgid(user) != 0 || ::setuid(user) != 0)) ::_exit(126);
  std::vector<char*> argv{const_cast<char*>(program.binary)};
  for (const std::string& a : program.arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  ::execv(program.binary, argv.data());
  ::_exit(127);
}

// Waits until the program ends (its exit status) or `reached` holds (none);
// a program that does neither in time is killed, with a failure.
std::optional<int> Await(pid_t pid, const std::function<bool()>& reached) {
  const auto deadline = std::chrono::steady_clock::now() + kStartTime;
  int status = 0;
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (reached()) return std::nullopt;
    if (std::chrono::steady_clock::now() > deadline) {
      ADD_FAILURE() << "the program neither started nor ended within " << kStartTime.count() << " s";
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The line a message box leaves on the standard error of a program without
// a screen.
std::string BoxLine(const std::string& text, platform::DialogType type) {
  platform::MessageRequest request;
  request.text = text;
  request.type = type;
  return platform::DescribeForLog(request) + "\n";
}

// Whether the text holds a whole line that a message box left (BoxLine's
// shape: "[Warning] ...").
bool HoldsABoxLine(const std::string& text) {
  for (size_t start = 0, end = 0; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    const std::string line = text.substr(start, end - start);
    if (line.starts_with('[') && line.find("] ") != std::string::npos) return true;
  }
  return false;
}

// Runs the program to its end (Pelmar, on its command file) or until it has
// shown its first message box and is still running a moment later (Tormet,
// which is then killed); its standard error. A wrong message fails at once,
// not when the start's time is up.
std::string RunToItsEndOrItsMessage(const Program& program, const fs::path& home, uid_t user = 0) {
  const pid_t pid = Launch(program, home, user);
  EXPECT_GT(pid, 0);
  if (pid <= 0) return {};
  const bool ends = !program.arguments.empty();
  const std::optional<int> status =
      Await(pid, [&] { return !ends && HoldsABoxLine(test_support::ReadBytes((home / "stderr").string())); });
  if (ends) {
    EXPECT_EQ(status, 0);
  } else {
    EXPECT_EQ(status, std::nullopt) << "ended";
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    int ignored = 0;
    EXPECT_EQ(::waitpid(pid, &ignored, WNOHANG), 0) << "ended after its message";
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &ignored, 0);
  }
  return test_support::ReadBytes((home / "stderr").string());
}

struct Kind {
  const char* what;
  std::function<bool(const fs::path& file, const fs::path& pipe)> plant;  // false where this system allows none
  std::function<std::string(const fs::path& pipe)> cause;
};

const Kind kKinds[] = {
    {"a named pipe", [](const fs::path& file, const fs::path&) { return ::mkfifo(file.c_str(), 0600) == 0; },
     [](const fs::path&) { return std::string("Is a named pipe"); }},
    {"a link to a named pipe",
     [](const fs::path& file, const fs::path& pipe) { return ::symlink(pipe.c_str(), file.c_str()) == 0; },
     [](const fs::path& pipe) { return "Is a link to " + pipe.string() + ", a named pipe"; }},
    {"a link to /dev/null",
     [](const fs::path& file, const fs::path&) { return ::symlink("/dev/null", file.c_str()) == 0; },
     [](const fs::path&) { return std::string("Is a link to /dev/null, a character device"); }},
    {"a null device of its own",
     [](const fs::path& file, const fs::path&) {
       return ::mknod(file.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
     },
     [](const fs::path&) { return std::string("Is a character device"); }},
};

TEST(PreferencesOfTheProgramsTest, WhatIsNoFileInTheirPlaceIsToldAtOnceAndNeverWritten) {
  for (const Program& program : Programs()) {
    for (const Kind& kind : kKinds) {
      SCOPED_TRACE(std::string(program.name) + ", " + kind.what);
      const test_support::TempDir home("prefs_kinds_");
      const fs::path file = home.Path() / "config" / program.store;
      const fs::path pipe = home.Path() / "pipe";
      fs::create_directories(file.parent_path());
      // A pipe with a reader that records what anyone writes into it.
      ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
      if (!kind.plant(file, pipe)) {
        std::fprintf(stderr, "%s: cannot be made here (%s)\n", kind.what, std::strerror(errno));
        continue;
      }
      const int reader = ::open((fs::is_fifo(file) ? file : pipe).c_str(), O_RDONLY | O_NONBLOCK);
      ASSERT_GE(reader, 0);
      struct stat planted {};
      ASSERT_EQ(::lstat(file.c_str(), &planted), 0);
      const fs::path target = S_ISLNK(planted.st_mode) ? fs::read_symlink(file) : fs::path();
      const std::string cause = kind.cause(pipe);
      // Every open of what stands there (but /dev/null, which others open all
      // the time), by anyone.
      const int opens = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
      ASSERT_GE(opens, 0);
      if (target != "/dev/null") {
        ASSERT_GE(::inotify_add_watch(opens, file.c_str(), IN_OPEN | IN_ACCESS | IN_MODIFY), 0);
      }

      const std::string told = BoxLine(std::string(platform::kPreferencesNotRead) + "\n" + cause + ":\n" +
                                           file.string(), platform::DialogType::Warning);
      const std::string err = RunToItsEndOrItsMessage(program, home.Path());
      EXPECT_NE(err.find(told), std::string::npos) << err;
      if (!program.arguments.empty()) {
        const std::string notSaved = BoxLine(std::string(platform::kPreferencesNotSaved) + "\n" + cause + ":\n" +
                                                 file.string(), platform::DialogType::Error);
        EXPECT_NE(err.find(notSaved), std::string::npos) << err;
      }
      struct stat after {};
      ASSERT_EQ(::lstat(file.c_str(), &after), 0);
      EXPECT_EQ(after.st_mode, planted.st_mode);
      EXPECT_EQ(after.st_ino, planted.st_ino);
      if (S_ISLNK(planted.st_mode)) {
        EXPECT_EQ(fs::read_symlink(file), target);
      }
      alignas(inotify_event) char events[4096];
      EXPECT_LT(::read(opens, events, sizeof events), 0) << "it was opened";
      ::close(opens);
      char byte = 0;
      EXPECT_EQ(::read(reader, &byte, 1), 0) << "the pipe got bytes";
      ::close(reader);
    }
  }
}

// The estimation program at its exit, on a preferences file whose text was
// damaged: the damaged bytes are kept whole beside it, the file written anew
// holds the programs' values of the damaged file and nothing else it held.
TEST(PreferencesOfTheProgramsTest, ADamagedFileIsSetAsideAndWrittenAnewWithTheProgramsValuesAlone) {
  const Program pelmar = Programs()[0];
  const test_support::TempDir home("prefs_damaged_");
  const fs::path folder = home.Path() / "config";
  const fs::path file = folder / pelmar.store;
  {
    const test_support::ScopedConfigHome configHome(folder.string());
    platform::QtRegistry store("Marvolin");
    store.Write("Software\\Marvolin\\Halvermont\\3.0\\Preferences", "MCTrials", "5000");
    store.Write("Software\\Marvolin\\Halvermont\\3.0\\Preferences", "ShowHintBar", "Off");
    store.Write("Software\\Marvolin\\Tormet for Halvermont\\3.0\\Directories", "Histories", "/histories");
  }
  const std::string damaged = test_support::ReadBytes(file.string()) +
                              "[Software]\nMarvolin\\Halvermont\\3.0\\Preferences\\Garbage=1\n"
                              "Marvolin\\Other\\1.0\\Junk=2\n\x01\x02 damaged\n[Software\nfoo=bar\n";
  test_support::WriteBytes(file.string(), damaged);

  const std::string err = RunToItsEndOrItsMessage(pelmar, home.Path());
  EXPECT_NE(err.find(BoxLine(std::string(platform::kPreferencesDamaged) + "\nFormat error in file:\n" + file.string(),
                             platform::DialogType::Warning)),
            std::string::npos)
      << err;
  std::vector<fs::path> setAside;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename().string().rfind("Marvolin.conf.damaged-", 0) == 0) setAside.push_back(entry.path());
  }
  ASSERT_EQ(setAside.size(), 1u);
  EXPECT_EQ(test_support::ReadBytes(setAside[0].string()), damaged);
  EXPECT_NE(err.find(BoxLine(std::string(platform::kPreferencesWrittenAnew) + "\nFormat error in file:\n" +
                                 file.string() + "\n" + platform::kDamagedFileKept + "\n" + setAside[0].string(),
                             platform::DialogType::Warning)),
            std::string::npos)
      << err;
  const std::string written = test_support::ReadBytes(file.string());
  for (const char* kept : {"MCTrials=5000", "ShowHintBar=Off", "Histories=/histories"}) {
    EXPECT_NE(written.find(kept), std::string::npos) << kept << " in\n" << written;
  }
  for (const char* junk : {"Garbage", "Other", "Junk", "foo", "damaged", "General"}) {
    EXPECT_EQ(written.find(junk), std::string::npos) << junk << " in\n" << written;
  }
}

// The estimation program on a damaged preferences file that the user may
// not write (run as another user where the tests run as root, who may write
// any file): each start says the damage and each exit that nothing was
// saved and why, the file stays as it was, and no start leaves a copy of it.
TEST(PreferencesOfTheProgramsTest, ADamagedFileTheUserMayNotWriteIsToldAtEachStartAndLeavesNoCopy) {
  const Program pelmar = Programs()[0];
  const test_support::TempDir home("prefs_read_only_");
  const fs::path folder = home.Path() / "config";
  const fs::path file = folder / pelmar.store;
  fs::create_directories(folder);
  const std::string damaged =
      "[Software]\nMarvolin\\Halvermont\\3.0\\Preferences\\MCTrials=5000\n\x01\x02 damaged\n[Software\n";
  test_support::WriteBytes(file.string(), damaged);
  const uid_t user = ::geteuid() == 0 ? 4201 : 0;
  if (user != 0) {
    ASSERT_EQ(::chown(home.Path().c_str(), user, user), 0);
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(home.Path())) {
      ASSERT_EQ(::lchown(entry.path().c_str(), user, user), 0);
    }
  }
  ::chmod(file.c_str(), 0444);
  for (int start = 0; start < 3; ++start) {
    SCOPED_TRACE(start);
    const std::string err = RunToItsEndOrItsMessage(pelmar, home.Path(), user);
    EXPECT_NE(err.find(BoxLine(std::string(platform::kPreferencesDamaged) + "\nFormat error in file:\n" + file.string(),
                               platform::DialogType::Warning)),
              std::string::npos)
        << err;
    EXPECT_NE(err.find(BoxLine(std::string(platform::kPreferencesNotSaved) + "\nPermission denied:\n" + file.string(),
                               platform::DialogType::Error)),
              std::string::npos)
        << err;
  }
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  EXPECT_EQ(names, std::vector<std::string>{pelmar.store.string()});
  EXPECT_EQ(test_support::ReadBytes(file.string()), damaged);
}

}  // namespace
