// A print into a report file killed at any point of its write leaves the old
// report or the new one, whether the print writes the file anew or appends
// to it, in a folder that takes new files and in one that does not (where the
// file is written in place). Written in place, the one stretch where the file
// is neither is the copy of the finished new content over it; the old
// content then waits in the kept copy and the next read puts it back.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "TextReportFixture.h"
#include "core/ReplacingOutput.h"
#include "support/FileBytes.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using textreports_test::ReadBytes;

class PrintKillTest : public textreports_test::TextReportTest {
 protected:
  void TearDown() override {
    core::RefuseFilesBesideForTests(0);
    fs::permissions(directory_, fs::perms::owner_all);
    textreports_test::TextReportTest::TearDown();
  }

  // Twelve components, so that the details run to several pages.
  void BuildTree() {
    std::vector<std::string> lines = {"rename \"Top\"", "subcomponent \"Part1\"", "dsi 1000"};
    for (int k = 2; k <= 12; ++k) lines.insert(lines.end(), {"component \"Part" + std::to_string(k) + "\"", "dsi 2000"});
    ASSERT_EQ(RunAll(lines), -1);
  }

  // Runs the line in a child process that a write limit ends after `bytes`
  // bytes (none when negative); true when the child printed or was killed.
  bool PrintInChild(const std::string& line, long long bytes) {
    const pid_t child = ::fork();
    if (child == 0) {
      core::LimitWritesForTests(bytes);
      std::_Exit(Run(line) == -1 ? 0 : 1);
    }
    if (child < 0) return false;
    int status = 0;
    ::waitpid(child, &status, 0);
    return (WIFEXITED(status) && WEXITSTATUS(status) == 0) || (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  }

  // New files a killed print left beside the report.
  std::vector<std::string> LeftBeside() const { return test_support::NewFilesLeftIn(directory_); }

  // The folder as the case asks: one that takes no new file beside the
  // report (mode 555; root may add files to any folder, so the writer is
  // also told that it may not), or one that does.
  void LockFolder(bool locked) {
    fs::permissions(directory_, locked ? fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                             fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec
                                       : fs::perms::owner_all);
    core::RefuseFilesBesideForTests(locked && ::geteuid() == 0 ? EACCES : 0);
  }
};

struct KillCase {
  const char* what;
  bool append;  // "print details" without a name adds to the last report file
  bool inPlace;
};

TEST_F(PrintKillTest, AKilledPrintLeavesTheOldReportOrTheNewOne) {
  BuildTree();
  const std::string path = PathOf("rep.txt");
  const std::string named = "print details \"" + path + "\"";
  ASSERT_EQ(Run(named), -1);
  const std::string report = ReadBytes(path);
  ASSERT_GT(report.size(), 4000u);
  const std::string old = "The report of last week\r\n";
  const KillCase cases[] = {
      {"a new report in a writable folder", false, false},
      {"a new report in a folder of mode 555", false, true},
      {"an appended report in a writable folder", true, false},
      {"an appended report in a folder of mode 555", true, true},
  };
  std::mt19937 random(20260415);
  for (const KillCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string line = c.append ? "print details" : named;
    const std::string fresh = c.append ? old + report : report;
    // In place: the kept copy of the old content, the new content, its copy
    // over the report. Otherwise the new content alone.
    const long long total = static_cast<long long>(c.inPlace ? old.size() + 2 * fresh.size() : fresh.size());
    const long long copyStart = total - static_cast<long long>(fresh.size());
    std::vector<long long> limits = {0, 1, copyStart, copyStart + 1, total - 1, total, total + 1};
    for (int i = 0; i < 8; ++i) limits.push_back(std::uniform_int_distribution<long long>(0, total)(random));
    int kept = 0, replaced = 0, putBack = 0;
    for (long long bytes : limits) {
      SCOPED_TRACE("killed after " + std::to_string(bytes) + " bytes");
      LockFolder(false);
      test_support::WriteBytes(path, old);
      LockFolder(c.inPlace);
      ASSERT_TRUE(PrintInChild(line, bytes));
      const std::string now = ReadBytes(path);
      if (now == old) {
        ++kept;
      } else if (now == fresh) {
        ++replaced;
      } else {
        EXPECT_TRUE(c.inPlace && bytes > copyStart) << "the print left a report of " << now.size() << " bytes";
        core::RecoverInterruptedWrite(path);
        EXPECT_EQ(ReadBytes(path), old) << "the old report is put back";
        ++putBack;
      }
    }
    EXPECT_GT(kept, 0);
    EXPECT_GT(replaced, 0);
    EXPECT_EQ(putBack > 0, c.inPlace) << "kills inside the copy over a report written in place";
    // The next print finishes and sweeps what the killed ones left.
    LockFolder(false);
    test_support::WriteBytes(path, old);
    LockFolder(c.inPlace);
    boxes_.Clear();
    ASSERT_EQ(Run(line), -1);
    EXPECT_EQ(ReadBytes(path), fresh);
    EXPECT_EQ(LeftBeside(), std::vector<std::string>{});
  }
}

}  // namespace
