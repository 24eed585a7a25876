// What SAVE and WRITE do to the thing a name points at: a link, a private
// file, a device, a directory, and a file-size limit.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Fixture.h"
#include "commands/EstimateFileWriter.h"
#include "core/Estimate.h"
#include "core/Messages.h"
#include "modelfiles/CountedWriter.h"
#include "core/ReplacingOutput.h"
#include "support/ScopedVariable.h"
#include "support/SmallDisk.h"

namespace {

using namespace estfiles_test;
namespace fs = std::filesystem;

class TargetTest : public StartedProgram {
 protected:
  int Save(const std::string& path) { return Run("save \"" + path + "\""); }

  // Nothing of an unfinished write is left in the test's directory.
  bool NoTemporaryLeft() const {
    for (const auto& entry : fs::recursive_directory_iterator(directory_)) {
      if (entry.path().filename().string().find(".tmp") != std::string::npos) return false;
    }
    return true;
  }
};

// Saving through a link writes the file the link names; the link stays.
TEST_F(TargetTest, SaveThroughALinkReplacesTheLinkedFile) {
  fs::create_directory(PathOf("store"));
  WriteBytes(PathOf("store/e.pmt"), "stale");
  fs::create_symlink("store/e.pmt", PathOf("link.pmt"));
  boxes_.Answer(platform::mrOk);
  ASSERT_EQ(Save(PathOf("link.pmt")), -1);
  EXPECT_TRUE(fs::is_symlink(PathOf("link.pmt")));
  std::vector<std::string> lines = CrLfLines(ReadBytes(PathOf("store/e.pmt")));
  ASSERT_GT(lines.size(), 8u);
  EXPECT_EQ(lines[8], "estcreate \"Estimate1\"");
  EXPECT_TRUE(NoTemporaryLeft());
}

// A private estimate stays private when it is saved again.
TEST_F(TargetTest, SaveKeepsThePermissionBits) {
  const fs::perms kinds[] = {fs::perms::owner_read | fs::perms::owner_write,
                             fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read};
  for (fs::perms mode : kinds) {
    std::string path = PathOf("private.pmt");
    WriteBytes(path, "previous");
    fs::permissions(path, mode);
    boxes_.Answer(platform::mrOk);
    ASSERT_EQ(Save(path), -1);
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::mask, mode);
    EXPECT_NE(ReadBytes(path), "previous");
  }
}

// A device is written itself: a full one reports the failed write and stays
// a device, for SAVE and WRITE alike.
TEST_F(TargetTest, ADeviceIsNeverReplaced) {
  if (::geteuid() != 0) GTEST_SKIP() << "making a device node needs root";
  std::string full = PathOf("full");
  ASSERT_EQ(::mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)), 0);
  for (const char* command : {"save", "write"}) {
    SCOPED_TRACE(command);
    core::curest->modified = 1;
    EXPECT_EQ(Run(std::string(command) + " \"" + full + "\""), 29);
    EXPECT_TRUE(fs::is_character_file(full));
    EXPECT_EQ(core::curest->modified, 1);
  }
  EXPECT_TRUE(NoTemporaryLeft());
}

TEST_F(TargetTest, ADirectoryCannotBeOpened) {
  fs::create_directory(PathOf("folder.pmt"));
  EXPECT_EQ(Save(PathOf("folder.pmt")), 24);
  EXPECT_NE(boxes_.LastText().find("Can't open file."), std::string::npos) << boxes_.LastText();
  EXPECT_TRUE(fs::is_directory(PathOf("folder.pmt")));
  EXPECT_TRUE(NoTemporaryLeft());
}

// Under a file-size limit the program is not killed: the write fails with
// error 29 and leaves the previous file and nothing else. Run in a child, as
// the program started (the test itself installs no signal handling).
TEST_F(TargetTest, AFileSizeLimitIsAFailedWrite) {
  std::string path = PathOf("e.pmt");
  ASSERT_EQ(Save(path), -1);
  std::string previous = ReadBytes(path);
  ASSERT_EQ(Run("estcomment \"" + std::string(200, 'x') + "\""), -1);
  EXPECT_EXIT(
      {
        rlimit small{};
        getrlimit(RLIMIT_FSIZE, &small);
        small.rlim_cur = 300;
        setrlimit(RLIMIT_FSIZE, &small);
        boxes_.Answer(platform::mrOk);
        int error = Save(path);
        bool kept = ReadBytes(path) == previous && NoTemporaryLeft();
        std::_Exit(error == 29 && kept ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// A save that fails names the file and the system's cause: 24 in the shape
// of "Can't open file.  File not found:" with the cause in its place, 29 with
// the cause and the file on lines of their own.
TEST_F(TargetTest, AFailedSaveNamesTheFileAndTheCause) {
  struct Case {
    const char* kind;
    bool needsRoot;     // makes a device node
    bool refuseBeside;  // a folder that takes no new file (root may add files to any folder)
    std::string path;
    int error;
    const char* cause;
  };
  fs::create_directory(PathOf("folder.pmt"));
  const Case cases[] = {
      {"directory", false, false, PathOf("folder.pmt"), 24, "Is a directory"},
      {"missing folder", false, false, PathOf("missing/e.pmt"), 24, "No such file or directory"},
      {"new file in a read-only folder", false, true, PathOf("e.pmt"), 24, "Permission denied"},
      {"full device", true, false, PathOf("full"), 29, "No space left on device"},
      {"name past the file system's limit", false, false, PathOf(std::string(256, 'n') + ".pmt"), 24,
       "File name too long"},
  };
  if (::geteuid() == 0) {
    ASSERT_EQ(::mknod(PathOf("full").c_str(), S_IFCHR | 0666, makedev(1, 7)), 0);
  }
  for (const Case& c : cases) {
    if (c.needsRoot && ::geteuid() != 0) continue;
    SCOPED_TRACE(c.kind);
    core::RefuseFilesBesideForTests(c.refuseBeside ? EACCES : 0);
    core::ClearLastErrorCode();
    boxes_.Answer(platform::mrOk);
    // The writer itself: SAVE takes no name this long.
    modelfiles::SetEstimateFileMode();
    EXPECT_FALSE(commands::WriteEstimateFile(c.path));
    core::RefuseFilesBesideForTests(0);
    EXPECT_EQ(core::LastErrorCode(), c.error);
    const std::string expected = c.error == 24 ? "Can't open file.  " + std::string(c.cause) + ":\r" + c.path
                                               : " I/O error while writing file.\n " + std::string(c.cause) + ":\n" + c.path;
    EXPECT_EQ(boxes_.LastText(), expected);
  }
}

// A file with a second name is written in place, which keeps its old
// content in the private folder: where that folder's disk (here a tmpfs of
// 20 MiB) has no room for the 12 MiB the file stores, SAVE says so first
// and alone, naming the folder and the sizes, asks nothing, and the file
// keeps its bytes.
TEST_F(TargetTest, AFileThePrivateFoldersDiskCannotKeepIsRefusedBeforeTheQuestion) {
  fs::create_directory(PathOf("state"));
  const test_support::SmallDisk disk(PathOf("state"), 20 << 20);
  if (!disk.WhyNot().empty()) GTEST_SKIP() << disk.WhyNot();
  const test_support::ScopedVariable stateHome("XDG_STATE_HOME", PathOf("state"));
  const std::string path = PathOf("e.pmt"), old(12 << 20, 'o');
  WriteBytes(path, old);
  fs::create_hard_link(path, PathOf("other.pmt"));
  boxes_.Clear();
  boxes_.Answer(platform::mrOk);
  const int error = Save(path);
  const std::string refusal = core::DecideWrite(path).refusal;
  EXPECT_EQ(error, 24);
  ASSERT_EQ(boxes_.Shown().size(), 1u);
  EXPECT_EQ(boxes_.LastText(), "Can't open file.  " + refusal + ":\r" + path);
  EXPECT_NE(refusal.find("12,582,912 bytes as stored"), std::string::npos) << refusal;
  EXPECT_NE(refusal.find(" in the private folder " + PathOf("state/pelmar") + ", "), std::string::npos) << refusal;
  EXPECT_TRUE(ReadBytes(path) == old);
}

// SAVE and WRITE are on the disk before they say they are done: the new file
// is synced, then renamed over the old one, then the folder is synced.
TEST_F(TargetTest, ASaveIsSyncedBeforeAndAfterItsRename) {
  const std::string path = PathOf("e.pmt");
  for (const char* command : {"save", "write", "save"}) {
    SCOPED_TRACE(command);
    std::vector<std::string> steps;
    core::RecordFileStepsForTests(&steps);
    boxes_.Answer(platform::mrOk);
    EXPECT_EQ(Run(std::string(command) + " \"" + path + "\""), -1);
    core::RecordFileStepsForTests(nullptr);
    ASSERT_EQ(steps.size(), 3u);
    const std::string temporary = steps[0].substr(std::string("sync ").size());
    EXPECT_TRUE(steps[0].starts_with("sync " + path + ".tmp")) << steps[0];
    EXPECT_EQ(steps[1], "rename " + temporary + " " + path);
    EXPECT_EQ(steps[2], "sync folder " + directory_.string());
  }
}

}  // namespace
