#pragma once
// What the suites of the replacing output share: a test folder of its own,
// a private folder in it, a target written in place, writes killed or
// stopped at a byte of their own, and a look at the private folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <grp.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "core/CoreFixture.h"
#include "core/ReplacingOutput.h"
#include "support/TempDir.h"

namespace safewrite_test {

namespace fs = std::filesystem;

// Two users other than root, for the tests that run as root.
inline constexpr uid_t kFirstUser = 4201, kSecondUser = 4202;

class ReplacingOutputTest : public CoreFixture {
 public:  // the cases prepare and check through the fixture
  ReplacingOutputTest() { dir_ = test_support::NewTestFolder("pelmar_replacing_"); }
  ~ReplacingOutputTest() override {
    core::RefuseFilesBesideForTests(0);
    core::LimitWritesForTests(-1);
    if (savedState_) ::setenv("XDG_STATE_HOME", savedState_->c_str(), 1);
    else ::unsetenv("XDG_STATE_HOME");
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // The private folder for the rest of the test: "state/pelmar" in the
  // test's folder (made by the first write in place).
  std::string UsePrivateFolder() {
    fs::create_directories(dir_);
    ::setenv("XDG_STATE_HOME", PathOf("state").c_str(), 1);
    EXPECT_EQ(core::PrivateFolder(), PathOf("state/pelmar"));
    return PathOf("state/pelmar");
  }
  // A fresh test folder, its private folder, the target holding `content`,
  // and no new file allowed beside it: the target is written in place.
  std::string TargetWrittenInPlace(const std::string& name, const std::string& content) {
    fs::remove_all(dir_);
    UsePrivateFolder();
    const std::string target = PathOf(name);
    Put(target, content);
    core::RefuseFilesBesideForTests(EACCES);
    return target;
  }
  // The names in the private folder (none where there is none); the locks
  // of killed writers only with `locks`.
  std::vector<std::string> PrivateNames(bool locks = false) const {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(PathOf("state/pelmar"), ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
      const std::string name = it->path().filename().string();
      if (locks || !name.starts_with("lock-")) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  // The files in the private folder whose names start so, by name.
  std::vector<std::string> PrivateFiles(const std::string& start) const {
    std::vector<std::string> found;
    for (const std::string& name : PrivateNames()) {
      if (name.starts_with(start)) found.push_back(PathOf("state/pelmar/" + name));
    }
    return found;
  }
  // The one file in the private folder whose name starts so; empty when none.
  std::string PrivateFile(const std::string& start) const {
    const std::vector<std::string> found = PrivateFiles(start);
    EXPECT_LE(found.size(), 1u) << "files " << start;
    return found.empty() ? std::string() : found.front();
  }
  std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }

  // Writes the text through the routine; the result of the close. The
  // failure names why the output could not be opened.
  static bool Write(const std::string& path, const std::string& text, bool& opened, std::string* failure = nullptr) {
    core::ReplacingOutput output;
    opened = core::OpenReplacingOutput(path, output);
    if (failure != nullptr) *failure = output.failure;
    if (!opened) return false;
    bool ok = std::fwrite(text.data(), 1, text.size(), output.file) == text.size();
    return core::CloseReplacingOutput(output, ok);
  }

  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static void Put(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
  // Writes the bytes over the start of the file, which keeps its inode, and
  // cuts it to `size`.
  static void Overwrite(const std::string& path, const std::string& bytes, size_t size) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
    ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(size)), 0);
    ::close(fd);
  }

  // The names in the directory: nothing may be left beside the target.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  // Writes `fresh` over the target in place in a child process that is
  // killed once `copied` bytes of the last copy (the new content over the
  // target) are written; the kept copy of `old` that it left.
  std::string KilledInItsLastCopy(const std::string& target, const std::string& old, const std::string& fresh,
                                  long long copied) {
    const pid_t child = ::fork();
    if (child == 0) {
      core::RefuseFilesBesideForTests(EACCES);
      core::LimitWritesForTests(static_cast<long long>(old.size() + fresh.size()) + copied);
      bool opened = false;
      Write(target, fresh, opened);
      std::_Exit(0);
    }
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    const std::vector<std::string> kept = PrivateFiles("kept-");
    EXPECT_FALSE(kept.empty()) << "no kept copy";
    return kept.empty() ? std::string() : kept.back();
  }

  // A child process that runs `body` as the user (root's tests give it up
  // for another user; others run it as themselves), and the end of a pipe
  // that gives what it returned.
  static pid_t StartAs(uid_t user, const std::function<std::string()>& body, int& result) {
    int pipe[2];
    if (::pipe(pipe) != 0) return -1;
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(pipe[0]);
      if (::geteuid() == 0 && user != 0 && (::setgroups(0, nullptr) != 0 || ::setgid(user) != 0 || ::setuid(user) != 0)) {
        std::_Exit(2);
      }
      const std::string text = body();
      (void)!::write(pipe[1], text.data(), text.size());
      std::_Exit(0);
    }
    ::close(pipe[1]);
    result = pipe[0];
    return child;
  }
  // What the child started so returned, once it ended.
  static std::string Finished(pid_t child, int result) {
    std::string text;
    char buffer[4096];
    for (ssize_t n = 0; (n = ::read(result, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
    ::close(result);
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a child process";
    return text;
  }
  // Runs `body` in a child process as the user; what it returned.
  static std::string RunAs(uid_t user, const std::function<std::string()>& body) {
    int result = -1;
    const pid_t child = StartAs(user, body, result);
    return child < 0 ? "no child" : Finished(child, result);
  }

  // Whether the test folder's file system keeps the attribute that marks a
  // target while it is copied over.
  bool MarksKept() const {
    const std::string probe = PathOf("probe");
    Put(probe, "");
    const bool kept = ::setxattr(probe.c_str(), "user.probe", "1", 1, 0) == 0;
    fs::remove(probe);
    return kept;
  }

  // The message of a put-back: the target, the new content kept and the
  // bytes set aside, and how long those stay.
  static std::string PutBackMessage(const std::string& target, const std::string& unsaved, const std::string& present) {
    return "The last write of this file was cut short:\n" + target +
           "\nIts old content was put back.\nThe new content that write was saving is kept in:\n" + unsaved +
           "\nWhat the file held before is set aside in:\n" + present +
           "\nBoth are removed after 28 days, or once three newer ones of this file are set aside.";
  }

  // What a reader is told of a file that carries the mark of a copy that
  // its private folder does not confirm: made with another private folder
  // than its own, or with its own, which `why` (its folder name and why it
  // cannot tell).
  static std::string UnconfirmedMark(const std::string& target, const std::string& why = {}) {
    return kMarkedCutShort + target +
           (why.empty() ? "\nThat write used another user's private folder, or another private folder of this "
                          "user's, and only its writer can put the old content back. The file is left as it is."
                        : "\nIts old content would be kept in the private folder:\n" + why +
                              ". The file is left as it is.");
  }
  // What the reader is told of a mark that names its private folder, whole,
  // as another folder of that name (made anew since, or a made-up one).
  static std::string MarkAlone(const std::string& target) {
    return kMarkedCutShort + target + "\nThe file is left as it is.";
  }
  static constexpr const char* kMarkedCutShort =
      "This file is marked as written in place by a write that may have been cut short:\n";

  fs::path dir_;
  // XDG_STATE_HOME before the test (the test programs always set it).
  std::optional<std::string> savedState_ =
      std::getenv("XDG_STATE_HOME") != nullptr ? std::optional<std::string>(std::getenv("XDG_STATE_HOME")) : std::nullopt;
};

}  // namespace safewrite_test
