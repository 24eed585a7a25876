// What the CSV, workbook and legacy text exports do to the thing their file
// name points at: a device, a link to one, a directory, a folder that is
// missing or cannot be written, a pipe, a name past the file system's limit
// and a file-size limit. One table of targets, run against every writer.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/Messages.h"
#include "core/ReplacingOutput.h"
#include "export/csv/CsvExport.h"
#include "export/ExportOptions.h"
#include "export/GridFixture.h"
#include "export/WorkbookExport.h"
#include "export/WorkbookSupport.h"

namespace export_test {
namespace {

namespace fs = std::filesystem;

struct Target {
  const char* kind;
  bool needsRoot;     // makes a device node
  bool needsNonRoot;  // root writes into any folder
  // Makes the target in the folder; the file name the writer is given.
  std::function<std::string(const TempFolder&, const std::string& name)> make;
  int error;  // the numbered error shown; -1 when written
  // What must hold afterwards.
  std::function<bool(const TempFolder&, const std::string& name)> kept;
};

std::string Device(const TempFolder& folder) {
  const std::string full = folder.File("full");
  if (!fs::exists(full)) ::mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7));
  return full;
}

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

const Target kTargets[] = {
    {"device", true, false,
     [](const TempFolder& f, const std::string& name) {
       fs::rename(Device(f), f.File(name));
       return f.File(name);
     },
     29, [](const TempFolder& f, const std::string& name) { return fs::is_character_file(f.File(name)); }},
    {"link to a device", true, false,
     [](const TempFolder& f, const std::string& name) {
       fs::create_symlink(Device(f), f.File(name));
       return f.File(name);
     },
     29,
     [](const TempFolder& f, const std::string& name) {
       return fs::is_symlink(f.File(name)) && fs::is_character_file(f.File("full"));
     }},
    {"directory", false, false,
     [](const TempFolder& f, const std::string& name) {
       fs::create_directory(f.File(name));
       return f.File(name);
     },
     24, [](const TempFolder& f, const std::string& name) { return fs::is_directory(f.File(name)); }},
    {"missing folder", false, false,
     [](const TempFolder& f, const std::string& name) { return f.File("missing/" + name); }, 24,
     [](const TempFolder& f, const std::string&) { return !fs::exists(f.File("missing")); }},
    {"pipe", false, false,
     [](const TempFolder& f, const std::string& name) {
       ::mkfifo(f.File(name).c_str(), 0666);
       return f.File(name);
     },
     24, [](const TempFolder& f, const std::string& name) { return fs::is_fifo(f.File(name)); }},
    {"link to a pipe", false, false,
     [](const TempFolder& f, const std::string& name) {
       ::mkfifo(f.File("pipe").c_str(), 0666);
       fs::create_symlink("pipe", f.File(name));
       return f.File(name);
     },
     24,
     [](const TempFolder& f, const std::string& name) {
       return fs::is_symlink(f.File(name)) && fs::is_fifo(f.File("pipe"));
     }},
    // A shared folder that takes no new file: its file is written in place.
    {"writable file in a read-only folder", false, true,
     [](const TempFolder& f, const std::string& name) {
       fs::create_directory(f.File("locked"));
       std::ofstream(f.File("locked/" + name)) << "old";
       fs::permissions(f.File("locked"), fs::perms::owner_read | fs::perms::owner_exec);
       return f.File("locked/" + name);
     },
     -1,
     [](const TempFolder& f, const std::string& name) {
       fs::permissions(f.File("locked"), fs::perms::owner_all);
       return Bytes(f.File("locked/" + name)).size() > 3 &&
              fs::directory_iterator(f.File("locked"))->path().filename() == name;
     }},
};

// The export writers, each given the full file name.
struct Writer {
  const char* name;
  const char* fileName;
  std::function<bool(const std::string& path)> write;
};

class ExportTargetTest : public GridFixture {
 protected:
  void SetUp() override {
    GridFixture::SetUp();
    exports::ResetWorkbookExport();
  }
  void TearDown() override {
    exports::ResetWorkbookExport();
    GridFixture::TearDown();
  }
  // Nothing of an unfinished write is left in the folder.
  bool OnlyTargetsLeft(const TempFolder& folder) const {
    for (const auto& entry : fs::recursive_directory_iterator(folder.Path())) {
      if (entry.path().filename().string().find(".tmp") != std::string::npos) return false;
    }
    return true;
  }

  const Writer writers_[3] = {
      {"CSV", "Estimate1 Names.csv", [](const std::string& path) { return exports::ExportCsv(core::curest, 110, path); }},
      {"workbook", "Estimate1.xlsx",
       [this](const std::string& path) {
         exports::Folders().workbooks = fs::path(path).parent_path().string();
         // The question whether to replace what is no workbook that can be
         // kept is answered OK: go on.
         boxes_.Clear();
         boxes_.Answer(platform::mrOk);
         return exports::ExportReport(core::curest, 155, false);
       }},
      {"legacy text", "Estimate1 Structure.txt",
       [](const std::string& path) { return exports::ExportLegacyText(155, path); }},
  };
};

TEST_F(ExportTargetTest, EveryTargetKindGivesItsErrorAndIsLeftAsItWas) {
  const bool root = ::geteuid() == 0;
  ::alarm(60);  // a writer waiting on a pipe ends the test instead of hanging it
  for (const Writer& writer : writers_) {
    for (const Target& target : kTargets) {
      if ((target.needsRoot && !root) || (target.needsNonRoot && root)) continue;
      SCOPED_TRACE(std::string(writer.name) + " into a " + target.kind);
      TempFolder folder;
      const std::string path = target.make(folder, writer.fileName);
      core::ClearLastErrorCode();
      EXPECT_EQ(writer.write(path), target.error == -1);
      EXPECT_EQ(core::LastErrorCode(), target.error);
      EXPECT_TRUE(target.kept(folder, writer.fileName));
      EXPECT_TRUE(OnlyTargetsLeft(folder));
    }
  }
  ::alarm(0);
}

// A name one byte past the file system's limit cannot be opened; at the limit
// it is written (with the temporary file beside it cut to fit as well).
TEST_F(ExportTargetTest, ANameAtTheLimitIsWrittenAndOnePastItCannotBeOpened) {
  TempFolder folder;
  const std::string atLimit = folder.File(std::string(255 - 4, 'c') + ".csv");
  EXPECT_TRUE(exports::ExportCsv(core::curest, 110, atLimit));
  EXPECT_TRUE(fs::is_regular_file(atLimit));
  EXPECT_FALSE(exports::ExportCsv(core::curest, 110, folder.File(std::string(256 - 4, 'c') + ".csv")));
  EXPECT_EQ(core::LastErrorCode(), 24);
  EXPECT_EQ(folder.Names().size(), 1u);
}

// Under a file-size limit the write fails with error 29 and the previous file
// stays whole, for both writers. Run in a child, with the signal ignored as
// the program does at start.
TEST_F(ExportTargetTest, AFileSizeLimitIsAFailedWriteThatKeepsTheOldFile) {
  for (const Writer& writer : writers_) {
    SCOPED_TRACE(writer.name);
    TempFolder folder;
    const std::string path = folder.File(writer.fileName);
    ASSERT_TRUE(writer.write(path));
    const std::string previous = Bytes(path);
    EXPECT_EXIT(
        {
          core::IgnoreFileSizeSignal();
          rlimit small{};
          getrlimit(RLIMIT_FSIZE, &small);
          small.rlim_cur = previous.size() / 2;
          setrlimit(RLIMIT_FSIZE, &small);
          const bool written = writer.write(path);
          const bool kept = Bytes(path) == previous && OnlyTargetsLeft(folder);
          std::_Exit(!written && core::LastErrorCode() == 29 && kept ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
  }
}

// Every failed export names its file and the system's cause after the
// numbered message's own first line: 24 in the shape of "Can't open file.
// File not found:" with the cause in place of "File not found", 29 with the
// cause and the file on lines of their own.
TEST_F(ExportTargetTest, EveryFailedExportNamesTheFileAndTheCause) {
  struct Case {
    const char* kind;
    bool needsRoot;    // makes a device node
    bool refuseBeside;  // a folder that takes no new file (root may add files to any folder)
    std::function<std::string(const TempFolder&, const std::string& name)> make;
    int error;
    const char* cause;
  };
  const Case cases[] = {
      {"directory", false, false,
       [](const TempFolder& f, const std::string& name) {
         fs::create_directory(f.File(name));
         return f.File(name);
       },
       24, "Is a directory"},
      {"missing folder", false, false,
       [](const TempFolder& f, const std::string& name) { return f.File("missing/" + name); }, 24,
       "No such file or directory"},
      {"new file in a read-only folder", false, true,
       [](const TempFolder& f, const std::string& name) { return f.File(name); }, 24, "Permission denied"},
      {"full device", true, false,
       [](const TempFolder& f, const std::string& name) {
         fs::rename(Device(f), f.File(name));
         return f.File(name);
       },
       29, "No space left on device"},
      {"name past the file system's limit", false, false,
       [](const TempFolder& f, const std::string& name) {
         return f.File(std::string(256, 'd').append("/").append(name));
       },
       24, "File name too long"},
  };
  const bool root = ::geteuid() == 0;
  for (const Writer& writer : writers_) {
    for (const Case& c : cases) {
      if (c.needsRoot && !root) continue;
      SCOPED_TRACE(std::string(writer.name) + " into a " + c.kind);
      TempFolder folder;
      const std::string path = c.make(folder, writer.fileName);
      boxes_.Clear();
      core::RefuseFilesBesideForTests(c.refuseBeside ? EACCES : 0);
      EXPECT_FALSE(writer.write(path));
      core::RefuseFilesBesideForTests(0);
      EXPECT_EQ(core::LastErrorCode(), c.error);
      const std::string expected = c.error == 24 ? "Can't open file.  " + std::string(c.cause) + ":\r" + path
                                                 : " I/O error while writing file.\n " + std::string(c.cause) + ":\n" + path;
      EXPECT_EQ(boxes_.LastText(), expected);
    }
  }
}


// Every export is on the disk before it says it is done: its new file is
// synced, then renamed over the old one, then the folder is synced; for a
// new file and for one written again.
TEST_F(ExportTargetTest, EveryExportIsSyncedBeforeAndAfterItsRename) {
  for (const Writer& writer : writers_) {
    TempFolder folder;
    const std::string path = folder.File(writer.fileName);
    for (const char* time : {"a new file", "written again"}) {
      SCOPED_TRACE(std::string(writer.name) + ", " + time);
      std::vector<std::string> steps;
      core::RecordFileStepsForTests(&steps);
      const bool written = writer.write(path);
      core::RecordFileStepsForTests(nullptr);
      EXPECT_TRUE(written);
      ASSERT_EQ(steps.size(), 3u);
      const std::string temporary = steps[0].substr(std::string("sync ").size());
      EXPECT_TRUE(steps[0].starts_with("sync " + path + ".tmp")) << steps[0];
      EXPECT_EQ(steps[1], "rename " + temporary + " " + path);
      EXPECT_EQ(steps[2], "sync folder " + folder.Path());
    }
  }
}

}  // namespace
}  // namespace export_test
