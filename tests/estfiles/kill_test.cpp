// A save killed at any point leaves the estimate file whole: its old content
// or its new one. Written in place (a folder that takes no new file), the
// one stretch where the file is neither is the copy of the finished new
// content over it, and then its old content waits in the kept copy. A later
// save removes the new files that killed saves left beside the file.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "Fixture.h"
#include "core/ReplacingOutput.h"
#include "support/TempDir.h"

namespace {

using namespace estfiles_test;
namespace fs = std::filesystem;

// Where a killed save stopped, by what the folders held afterwards.
enum Phase { kOld, kNew, kCopyingOver, kPhases };

class KillTest : public StartedProgram {
 protected:
  void SetUp() override {
    StartedProgram::SetUp();
    const char* state = std::getenv("XDG_STATE_HOME");
    savedState_ = state != nullptr ? std::optional<std::string>(state) : std::nullopt;
    ::setenv("XDG_STATE_HOME", PathOf("state").c_str(), 1);
    temporary_ = core::PrivateFolder();
  }
  void TearDown() override {
    core::RefuseFilesBesideForTests(0);
    if (savedState_) ::setenv("XDG_STATE_HOME", savedState_->c_str(), 1);
    else ::unsetenv("XDG_STATE_HOME");
    StartedProgram::TearDown();
  }

  // An estimate of some 2,400 components over 60 groups.
  void BuildMidSizeEstimate() {
    std::vector<std::string> lines = {"set auto off", "rename Top"};
    for (int g = 1; g <= 60; ++g) {
      const std::string group = std::string("G").append(std::to_string(g));
      lines.insert(lines.end(), {"goto Top", "subcomp " + group});
      for (int k = 1; k <= 40; ++k) {
        lines.insert(lines.end(), {"goto " + group, "subcomp " + group + "L" + std::to_string(k),
                                   "dsi " + std::to_string(1000 + 37 * g + k)});
      }
    }
    lines.push_back("set auto on");
    ASSERT_EQ(RunAll(lines), -1);
  }

  // Saves in a child process, which a write limit (bytes >= 0) or a kill
  // after `delay` may end early; true when the child saved or was killed.
  bool SaveInChild(const std::string& path, long long bytes, std::chrono::microseconds delay) {
    const pid_t child = ::fork();
    if (child == 0) {
      core::LimitWritesForTests(bytes);
      boxes_.Answer(platform::mrOk);
      const int error = Run("save \"" + path + "\"");
      std::_Exit(error == -1 ? 0 : 1);
    }
    if (child < 0) return false;
    if (delay.count() > 0) {
      std::this_thread::sleep_for(delay);
      ::kill(child, SIGKILL);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return (WIFEXITED(status) && WEXITSTATUS(status) == 0) || (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  }

  // What the target and the temporary folder hold after a killed save;
  // `copying` when the kill may have come while the new content was copied
  // over a target written in place.
  Phase Classify(const std::string& path, const std::string& old, const std::string& fresh, bool copying) {
    const std::string now = ReadBytes(path);
    if (now == old) return kOld;
    if (now == fresh) return kNew;
    EXPECT_TRUE(copying) << "the save left a target of " << now.size() << " bytes";
    bool oldKept = false;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(temporary_, ec)) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("kept-", 0) == 0) oldKept = oldKept || ReadBytes(entry.path().string()) == old;
    }
    EXPECT_TRUE(oldKept) << "the old content is nowhere";
    return kCopyingOver;
  }

  std::vector<std::string> LeftBeside() const { return test_support::NewFilesLeftIn(directory_); }

  std::string temporary_;  // the private folder of writes in place
  std::optional<std::string> savedState_;
};

TEST_F(KillTest, AKilledSaveLeavesTheOldFileOrTheNewOne) {
  BuildMidSizeEstimate();
  const std::string path = PathOf("mid.pmt");
  ASSERT_EQ(Run("save \"" + path + "\""), -1);
  const std::string old = ReadBytes(path);
  ASSERT_EQ(Run("estcomment \"changed after the first save\""), -1);
  const auto started = std::chrono::steady_clock::now();
  ASSERT_TRUE(SaveInChild(path, -1, {}));
  const auto saveTime = std::chrono::steady_clock::now() - started;
  const std::string fresh = ReadBytes(path);
  ASSERT_NE(fresh, old);
  ASSERT_GT(old.size(), 150'000u) << "the estimate is large enough for kills to fall inside each phase";

  std::mt19937 random(20261215);
  for (const bool inPlace : {false, true}) {
    SCOPED_TRACE(inPlace ? "in place" : "ordinary");
    core::RefuseFilesBesideForTests(inPlace ? EACCES : 0);
    // In place: the kept copy, the new content, the copy over the target.
    const long long total = inPlace ? static_cast<long long>(old.size() + 2 * fresh.size())
                                    : static_cast<long long>(fresh.size());
    const long long copyStart = total - static_cast<long long>(fresh.size());
    // Each phase's first byte, its end, no kill at all, and points at random.
    std::vector<long long> limits = {0, 1, total, total + 1};
    if (inPlace) limits.insert(limits.end(), {static_cast<long long>(old.size()), copyStart, copyStart + 1});
    for (int i = 0; i < 10; ++i) limits.push_back(std::uniform_int_distribution<long long>(0, total)(random));
    int seen[kPhases] = {};
    const auto kill = [&](long long bytes, std::chrono::microseconds delay) {
      WriteBytes(path, old);
      fs::remove_all(temporary_);
      ASSERT_TRUE(SaveInChild(path, bytes, delay));
      const bool copying = inPlace && (bytes < 0 || (bytes > copyStart && bytes < total));
      ++seen[Classify(path, old, fresh, copying)];
    };
    for (long long bytes : limits) {
      SCOPED_TRACE("killed after " + std::to_string(bytes) + " bytes");
      kill(bytes, {});
    }
    // The limits after the one that lets a save finish (and sweep what the
    // kills before it left) all stop a save before its rename.
    if (!inPlace) {
      EXPECT_FALSE(LeftBeside().empty()) << "killed ordinary saves leave their new files";
    }
    // Real kills at random moments of a save; one that comes after the save
    // has finished finds the new file in place.
    for (int i = 0; i < 4; ++i) {
      const auto delay = std::chrono::duration_cast<std::chrono::microseconds>(
          saveTime * std::uniform_real_distribution<double>(0.2, 1.2)(random));
      SCOPED_TRACE("killed after " + std::to_string(delay.count()) + " us");
      kill(-1, delay);
    }
    EXPECT_GT(seen[kOld], 0);
    EXPECT_GT(seen[kNew], 0);
    EXPECT_EQ(seen[kCopyingOver] > 0, inPlace);
  }
  core::RefuseFilesBesideForTests(0);
  ASSERT_EQ(Run("save \"" + path + "\""), -1);
  EXPECT_EQ(ReadBytes(path), fresh);
  EXPECT_TRUE(LeftBeside().empty());
}

}  // namespace
