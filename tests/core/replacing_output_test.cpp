// The one way every writer replaces a file: beside and rename for a regular
// file, through links to the file they name, straight into a device, in place
// where the folder takes no new file, and never into anything else.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sys/wait.h>
#include <iterator>
#include <string>
#include <vector>

#include "core/CoreFixture.h"
#include "core/ReplacingOutput.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

class ReplacingOutputTest : public CoreFixture {
 public:  // the cases below prepare and check through the fixture
  ReplacingOutputTest() {
    dir_ = test_support::NewTestFolder("pelmar_replacing_");
  }
  ~ReplacingOutputTest() override {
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
  // The one file in the private folder whose name starts so; empty when none.
  std::string PrivateFile(const std::string& start) const {
    std::string found;
    for (const std::string& name : PrivateNames()) {
      if (!name.starts_with(start)) continue;
      EXPECT_TRUE(found.empty()) << "two files " << start;
      found = PathOf("state/pelmar/" + name);
    }
    return found;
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
    const std::string kept = PrivateFile("kept-");
    EXPECT_FALSE(kept.empty()) << "no kept copy";
    return kept;
  }

  // The message of a put-back: the target, the kept copy and the bytes set aside.
  static std::string PutBackMessage(const std::string& target, const std::string& kept, const std::string& present) {
    return " The last write of this file was cut short:\n" + target + "\n Its old content was put back from:\n" + kept +
           "\n What it held before is set aside in:\n" + present;
  }

  fs::path dir_;
  // XDG_STATE_HOME before the test (the test programs always set it).
  std::optional<std::string> savedState_ =
      std::getenv("XDG_STATE_HOME") != nullptr ? std::optional<std::string>(std::getenv("XDG_STATE_HOME")) : std::nullopt;
};

TEST_F(ReplacingOutputTest, TargetsOfEveryKind) {
  struct Case {
    const char* what;
    std::function<void(ReplacingOutputTest&)> prepare;
    bool opens;
    bool written;
    std::function<void(ReplacingOutputTest&)> check;
    std::string name = "out";  // the name given to the writer
    const char* failure = "";  // why it could not be opened
    bool rootWritesAnyway = false;
  };
  const Case cases[] = {
      {"a new file", [](auto&) {}, true, true,
       [](auto& t) { EXPECT_EQ(Read(t.PathOf("out")), "new"); }},
      {"a private file keeps its permission bits",
       [](auto& t) {
         Put(t.PathOf("out"), "old");
         fs::permissions(t.PathOf("out"), fs::perms::owner_read | fs::perms::owner_write);
       },
       true, true,
       [](auto& t) {
         EXPECT_EQ(Read(t.PathOf("out")), "new");
         EXPECT_EQ(fs::status(t.PathOf("out")).permissions() & fs::perms::mask,
                   fs::perms::owner_read | fs::perms::owner_write);
       }},
      {"a link: the file it names is replaced and the link stays",
       [](auto& t) {
         fs::create_directory(t.PathOf("real"));
         Put(t.PathOf("real/file"), "old");
         fs::create_symlink("real/file", t.PathOf("out"));
       },
       true, true,
       [](auto& t) {
         EXPECT_TRUE(fs::is_symlink(t.PathOf("out")));
         EXPECT_EQ(Read(t.PathOf("real/file")), "new");
       }},
      {"a link to a link to a file not there yet",
       [](auto& t) {
         fs::create_symlink("middle", t.PathOf("out"));
         fs::create_symlink("last", t.PathOf("middle"));
       },
       true, true,
       [](auto& t) {
         EXPECT_TRUE(fs::is_symlink(t.PathOf("out")));
         EXPECT_EQ(Read(t.PathOf("last")), "new");
       }},
      {"a directory is never replaced", [](auto& t) { fs::create_directory(t.PathOf("out")); }, false, false,
       [](auto& t) { EXPECT_TRUE(fs::is_directory(t.PathOf("out"))); }, "out", "Is a directory"},
      // A pipe would hold open() until a reader comes: refused at once.
      {"a pipe", [](auto& t) { ASSERT_EQ(::mkfifo(t.PathOf("out").c_str(), 0666), 0); }, false, false,
       [](auto& t) { EXPECT_TRUE(fs::is_fifo(t.PathOf("out"))); }, "out", "Not a regular file or a device"},
      {"a link to a pipe",
       [](auto& t) {
         ASSERT_EQ(::mkfifo(t.PathOf("pipe").c_str(), 0666), 0);
         fs::create_symlink("pipe", t.PathOf("out"));
       },
       false, false,
       [](auto& t) {
         EXPECT_TRUE(fs::is_symlink(t.PathOf("out")));
         EXPECT_TRUE(fs::is_fifo(t.PathOf("pipe")));
       },
       "out", "Not a regular file or a device"},
      {"a folder that is not there", [](auto&) {}, false, false,
       [](auto& t) { EXPECT_FALSE(fs::exists(t.PathOf("missing"))); }, "missing/out",
       "No such file or directory"},
      {"a name past the file system's limit", [](auto&) {}, false, false, [](auto& t) { EXPECT_TRUE(t.Names().empty()); },
       std::string(256, 'n'), "File name too long"},
      {"a read-only file",
       [](auto& t) {
         Put(t.PathOf("out"), "old");
         fs::permissions(t.PathOf("out"), fs::perms::owner_read);
       },
       false, false, [](auto& t) { EXPECT_EQ(Read(t.PathOf("out")), "old"); }, "out", "Permission denied", true},
      // A shared folder: its files may be changed, but nothing added to it.
      {"a writable file in a read-only folder",
       [](auto& t) {
         fs::create_directory(t.PathOf("shared"));
         Put(t.PathOf("shared/out"), "old content");
         fs::permissions(t.PathOf("shared"), fs::perms::owner_read | fs::perms::owner_exec);
       },
       true, true,
       [](auto& t) {
         fs::permissions(t.PathOf("shared"), fs::perms::owner_all);
         EXPECT_EQ(Read(t.PathOf("shared/out")), "new");
       },
       "shared/out", "", true},
  };
  // Should an open wait after all, the test ends instead of hanging.
  ::alarm(60);
  const bool root = ::geteuid() == 0;
  for (const Case& c : cases) {
    if (c.rootWritesAnyway && root) continue;
    SCOPED_TRACE(c.what);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    c.prepare(*this);
    bool opened = false;
    std::string failure;
    EXPECT_EQ(Write(PathOf(c.name), "new", opened, &failure), c.written);
    EXPECT_EQ(opened, c.opens);
    EXPECT_EQ(failure, c.failure);
    c.check(*this);
    for (const std::string& name : Names()) EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
  }
  ::alarm(0);
}

// Where the folder refuses the new file beside the target (as a shared folder
// does for a user who may change its files), the file is written in place.
// Its old content waits in the private folder until the write succeeded,
// and comes back when the write fails. The refusal is made through the test
// seam, since root may write into any folder.
TEST_F(ReplacingOutputTest, AFileInAFolderThatRefusesNewFilesIsWrittenInPlace) {
  const struct {
    const char* what;
    bool existing;
    bool writesOk;
    bool written;
    const char* content;  // afterwards; nullptr: no file
    const char* failure;
  } cases[] = {
      {"a write that succeeds", true, true, true, "new", ""},
      {"a write that fails", true, false, false, "old content", ""},
      {"no file to write in place", false, true, false, nullptr, "Permission denied"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir_);
    const std::string temporary = UsePrivateFolder();
    const std::string target = PathOf("out");
    if (c.existing) {
      Put(target, "old content");
      fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
    }
    core::RefuseFilesBesideForTests(EACCES);
    core::ReplacingOutput output;
    const bool opened = core::OpenReplacingOutput(target, output);
    core::RefuseFilesBesideForTests(0);
    EXPECT_EQ(output.failure, c.failure);
    bool written = false;
    if (opened) {
      EXPECT_TRUE(output.temporary.empty());
      // While the new content goes in, the old one is kept aside.
      ASSERT_EQ(fs::path(output.kept).parent_path(), fs::path(temporary));
      EXPECT_EQ(Read(output.kept), "old content");
      EXPECT_EQ(std::fwrite("new", 1, 3, output.file), 3u);
      // The new content is made whole elsewhere before the target is touched.
      ASSERT_EQ(std::fflush(output.file), 0);
      EXPECT_EQ(fs::path(output.scratch).parent_path(), fs::path(temporary));
      EXPECT_EQ(Read(output.scratch), "new");
      EXPECT_EQ(Read(target), "old content");
      written = core::CloseReplacingOutput(output, c.writesOk);
    }
    EXPECT_EQ(written, c.written);
    if (c.content != nullptr) {
      EXPECT_EQ(Read(target), c.content);
      EXPECT_EQ(fs::status(target).permissions() & fs::perms::mask, fs::perms::owner_read | fs::perms::owner_write);
    }
    EXPECT_EQ(fs::exists(target), c.content != nullptr);
    EXPECT_TRUE(PrivateNames(true).empty()) << "the kept copy and the lock are removed";
  }
}

// A device takes the bytes itself, and its errors show; the node stays.
TEST_F(ReplacingOutputTest, ADeviceIsWrittenItselfAndItsErrorsShow) {
  if (::geteuid() != 0) GTEST_SKIP() << "making a device node needs root";
  std::string full = PathOf("full");
  ASSERT_EQ(::mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)), 0);
  bool opened = false;
  EXPECT_FALSE(Write(full, std::string(100000, 'x'), opened));
  EXPECT_TRUE(opened);
  core::OutputError(29, full);
  EXPECT_EQ(boxes.LastText(), " I/O error while writing file.\n No space left on device:\n" + full);
  EXPECT_TRUE(fs::is_character_file(full));
  EXPECT_EQ(Names(), std::vector<std::string>{"full"});
}

// Written in place, the new content is copied over the target only once it
// is whole. When that copy fails (a disk that fills up), the old content goes
// back; when even that fails, the kept copy stays, and the message names the
// file, the system's cause and where the old content is.
TEST_F(ReplacingOutputTest, AFailedCopyOverATargetWrittenInPlaceKeepsItsOldContent) {
  const std::string old = "the old content of the file";
  const std::string fresh = "the new content, longer than the old one";
  const struct {
    const char* what;
    long long failingWrites;
    bool putBack;
  } cases[] = {
      {"the copy fails and the old content goes back", 1, true},
      {"the old content cannot go back either", 2, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string target = TargetWrittenInPlace("out", old), temporary = PathOf("state/pelmar");
    core::ReplacingOutput output;
    ASSERT_TRUE(core::OpenReplacingOutput(target, output));
    core::RefuseFilesBesideForTests(0);
    ASSERT_EQ(std::fwrite(fresh.data(), 1, fresh.size(), output.file), fresh.size());
    ASSERT_EQ(std::fflush(output.file), 0);
    // The copy over the target stops after 10 bytes with a full disk.
    core::LimitWritesForTests(10, ENOSPC, c.failingWrites);
    EXPECT_FALSE(core::CloseReplacingOutput(output, true));
    core::LimitWritesForTests(-1);
    EXPECT_EQ(output.failure, "No space left on device");
    boxes.Clear();
    core::OutputError(29, target);
    const std::string shown = boxes.LastText();
    EXPECT_EQ(shown.find(" I/O error while writing file.\n No space left on device:\n" + target), 0u) << shown;
    if (c.putBack) {
      EXPECT_EQ(Read(target), old);
      EXPECT_TRUE(PrivateNames(true).empty());
      EXPECT_EQ(shown.find("kept"), std::string::npos) << shown;
    } else {
      EXPECT_EQ(Read(target).substr(0, 10), fresh.substr(0, 10));
      ASSERT_FALSE(output.kept.empty());
      EXPECT_EQ(Read(output.kept), old);
      EXPECT_EQ(fs::path(output.kept).parent_path(), fs::path(temporary));
      EXPECT_NE(shown.find("\n Its old content is kept in:\n" + output.kept), std::string::npos) << shown;
      // The message is given once; the kept copy is the user's to take back,
      // and stays when the next write of the target sweeps what others left.
      EXPECT_EQ(PrivateNames(true), std::vector<std::string>{fs::path(output.kept).filename().string()});
      bool opened = false;
      ASSERT_TRUE(Write(target, fresh, opened));
      EXPECT_EQ(Read(output.kept), old);
    }
  }
}

// Written in place, the old content and the new one go to the private
// folder first. Where that folder has no room, the message says so and names
// it, not the target (whose disk may have room enough); the target is left
// as it was.
TEST_F(ReplacingOutputTest, AFullPrivateFolderIsNamedAsTheCause) {
  const std::string old = "the old content of the file";
  const struct {
    const char* what;
    long long bytes;  // written before the disk is full
    bool opens;
  } cases[] = {
      {"the old content cannot be kept", 10, false},
      {"the new content cannot be made", static_cast<long long>(old.size()) + 10, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string target = TargetWrittenInPlace("big.pmt", old), temporary = PathOf("state/pelmar");
    core::LimitWritesForTests(c.bytes, ENOSPC);
    bool opened = false;
    std::string failure;
    EXPECT_FALSE(Write(target, std::string(100'000, 'n'), opened, &failure));
    core::LimitWritesForTests(-1);
    core::RefuseFilesBesideForTests(0);
    EXPECT_EQ(opened, c.opens);
    boxes.Clear();
    core::OutputError(29, target);
    EXPECT_EQ(boxes.LastText(),
              " I/O error while writing file.\n No space left on device in the private folder " + temporary + ":\n" +
                  target);
    EXPECT_EQ(Read(target), old);
    EXPECT_TRUE(PrivateNames(true).empty());
  }
}

// A write in place that was killed leaves its kept copy and its new content
// in the private folder. The next write of the same target that succeeds
// removes them, except what a running writer holds; what writes of another
// target left stays.
TEST_F(ReplacingOutputTest, AWriteRemovesWhatKilledWritesOfItsTargetLeftInThePrivateFolder) {
  UsePrivateFolder();
  const std::string target = PathOf("big.pmt"), other = PathOf("other.pmt");
  const std::string old = "the old content of the file";
  // Each killed write leaves what it made: the names that appeared.
  const auto killedWrite = [&](const std::string& path) {
    const std::vector<std::string> before = PrivateNames();
    const pid_t child = ::fork();
    if (child == 0) {
      core::RefuseFilesBesideForTests(EACCES);
      core::LimitWritesForTests(static_cast<long long>(old.size()) + 5);
      bool opened = false;
      Write(path, std::string(1000, 'n'), opened);
      std::_Exit(0);
    }
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    std::vector<std::string> made;
    for (const std::string& name : PrivateNames()) {
      if (std::find(before.begin(), before.end(), name) == before.end()) made.push_back(name);
    }
    EXPECT_EQ(made.size(), 2u);
    return made;
  };
  Put(target, old);
  Put(other, old);
  std::vector<std::string> left = killedWrite(target);
  const std::vector<std::string> again = killedWrite(target), others = killedWrite(other);
  left.insert(left.end(), again.begin(), again.end());
  const std::string heldName = left.back();
  const int held = ::open(PathOf("state/pelmar/" + heldName).c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
  bool opened = false;
  ASSERT_TRUE(Write(target, "new", opened));
  ::close(held);
  std::vector<std::string> expected = others;
  expected.push_back(heldName);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(PrivateNames(), expected);
  EXPECT_EQ(Read(target), "new");
}

// A save that was killed leaves its new file beside the target. The next
// save of that target that succeeds removes such files: those with the
// writer's names for it that no running writer holds, and nothing else.
TEST_F(ReplacingOutputTest, ASaveRemovesTheNewFilesKilledSavesOfItsTargetLeft) {
  const std::string longName = std::string(251, 'l') + ".pmt";  // new files beside it are cut to 255 bytes
  const struct {
    const char* what;
    std::string name;
    bool removed;
  } cases[] = {
      {"left by a killed save", "out.pmt.tmp123-4", true},
      {"left by another", "out.pmt.tmp9-12", true},
      {"a cut name of the long target", std::string(245, 'l') + ".tmp1234-1", true},
      {"a name cut shorter than the limit needs", std::string(240, 'l') + ".tmp1234-1", false},
      {"another target's", "other.pmt.tmp123-4", false},
      {"a name that only starts like the target's", "out.pmtx.tmp1-2", false},
      {"no number", "out.pmt.tmp", false},
      {"no serial", "out.pmt.tmp123-", false},
      {"letters for the stamp", "out.pmt.tmpab-1", false},
      {"the user's own", "out.pmt.tmp123-4.txt", false},
      {"held by a writer", "out.pmt.tmp77-1", false},
      {"a folder", "out.pmt.tmp55-1", false},
      {"a link", "out.pmt.tmp66-1", false},
  };
  for (const std::string& target : {std::string("out.pmt"), longName}) {
    Put(PathOf(target), "old");
  }
  for (const auto& c : cases) {
    if (c.name == "out.pmt.tmp55-1") fs::create_directory(PathOf(c.name));
    else if (c.name == "out.pmt.tmp66-1") fs::create_symlink("other.pmt.tmp123-4", PathOf(c.name));
    else Put(PathOf(c.name), "partial");
  }
  const int held = ::open(PathOf("out.pmt.tmp77-1").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
  // A failed save removes nothing.
  core::ReplacingOutput output;
  ASSERT_TRUE(core::OpenReplacingOutput(PathOf("out.pmt"), output));
  EXPECT_FALSE(core::CloseReplacingOutput(output, false));
  for (const auto& c : cases) EXPECT_TRUE(fs::exists(fs::symlink_status(PathOf(c.name)))) << c.what;
  bool opened = false;
  for (const std::string& target : {std::string("out.pmt"), longName}) {
    ASSERT_TRUE(Write(PathOf(target), "new", opened));
    EXPECT_EQ(Read(PathOf(target)), "new");
  }
  ::close(held);
  for (const auto& c : cases) {
    EXPECT_EQ(fs::exists(fs::symlink_status(PathOf(c.name))), !c.removed) << c.what;
  }
  EXPECT_EQ(Read(PathOf("other.pmt.tmp123-4")), "partial");
}

// A write in place killed while it copies the new content over the target
// leaves a start of the new content and the rest of the old one, and its
// old content only in the kept copy. The next read or write of the target
// sets the target's bytes aside, puts the old content back before anything
// else and says so, naming the target, the kept copy and the bytes set
// aside: a cut at the copy's first byte, in its middle and at its last byte.
TEST_F(ReplacingOutputTest, ATargetWhoseLastCopyWasCutShortGetsItsOldContentBack) {
  const std::string old = "998 the old estimate\r\n" + std::string(3000, 'o');
  const std::string fresh = "899 the new estimate\r\n" + std::string(2000, 'n');  // differs from the first byte
  const struct {
    const char* what;
    std::function<void(const std::string& target)> next;
    std::string content;  // afterwards
  } cases[] = {
      {"read", [](const std::string& target) { core::RecoverInterruptedWrite(target); }, old},
      {"a write that fails",
       [&](const std::string& target) {
         core::ReplacingOutput output;
         ASSERT_TRUE(core::OpenReplacingOutput(target, output));
         EXPECT_EQ(Read(target), old);
         EXPECT_EQ(Read(output.kept), old);
         EXPECT_FALSE(core::CloseReplacingOutput(output, false));
       },
       old},
      {"a write",
       [](const std::string& target) {
         bool opened = false;
         EXPECT_TRUE(Write(target, "newest", opened));
       },
       "newest"},
  };
  const long long last = static_cast<long long>(fresh.size()) - 1;
  for (const auto& c : cases) {
    for (const long long copied : {1LL, last / 2, last}) {
      SCOPED_TRACE(std::string(c.what) + ", cut after " + std::to_string(copied) + " bytes");
      const std::string target = TargetWrittenInPlace("est.pmt", old);
      const std::string kept = KilledInItsLastCopy(target, old, fresh, copied);
      const std::string broken = Read(target);
      ASSERT_EQ(broken, fresh.substr(0, copied) + old.substr(copied));
      boxes.Clear();
      c.next(target);
      core::RefuseFilesBesideForTests(0);
      EXPECT_EQ(Read(target), c.content);
      const std::string present = PrivateFile("present-");
      ASSERT_FALSE(present.empty());
      EXPECT_EQ(Read(present), broken);
      ASSERT_EQ(boxes.Shown().size(), 1u);
      EXPECT_EQ(boxes.Shown()[0].type, platform::DialogType::Warning);
      EXPECT_EQ(boxes.LastText(), PutBackMessage(target, kept, present));
      EXPECT_EQ(PrivateNames(true), std::vector<std::string>{fs::path(present).filename().string()});
    }
  }
}

// Only a copy cut short is put back: what the target holds decides, not its
// size. Anything else in its place is the user's: it stays as it is, the
// kept copy stays for the user (named in the message, never swept), and a
// file put in its place under a new inode is not the file written.
TEST_F(ReplacingOutputTest, OnlyACopyCutShortIsPutBack) {
  enum Outcome { kPutBack, kLeft, kNothing };
  const std::string old = "998 the old estimate\r\n" + std::string(3000, 'o');
  const std::string same = "999 the new estimate\r\n" + std::string(3000, 'n');  // the old content's size
  const std::string shorter = "999 the new estimate\r\n" + std::string(2000, 'n');
  const struct {
    const char* what;
    const std::string& fresh;
    std::function<void(const std::string& target)> change;  // after the kill
    Outcome outcome;
  } cases[] = {
      {"a copy cut short of the new content's size", same, [](const std::string&) {}, kPutBack},
      {"the user's own file of the new content's size in its place", same,
       [&](const std::string& target) { Put(target, "998 the user's own\r\n" + std::string(same.size() - 20, 'u')); },
       kLeft},
      {"the user's own file in its place",
       shorter, [](const std::string& target) { Put(target, "998 the user's own estimate\r\n"); }, kLeft},
      {"the new content and more", shorter, [&](const std::string& target) { Put(target, shorter + "more"); }, kLeft},
      {"the old content put back by hand", shorter, [&](const std::string& target) { Put(target, old); }, kNothing},
      {"a new file put in its place",
       shorter,
       [](const std::string& target) {
         Put(target + ".mine", "998 the user's own estimate\r\n");
         fs::rename(target + ".mine", target);
       },
       kNothing},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string target = TargetWrittenInPlace("est.pmt", old);
    core::RefuseFilesBesideForTests(0);
    const std::string kept = KilledInItsLastCopy(target, old, c.fresh, static_cast<long long>(c.fresh.size()) / 2);
    c.change(target);
    const std::string before = Read(target);
    boxes.Clear();
    core::RecoverInterruptedWrite(target);
    if (c.outcome == kPutBack) {
      EXPECT_EQ(Read(target), old);
      const std::string present = PrivateFile("present-");
      EXPECT_EQ(Read(present), before);
      EXPECT_EQ(boxes.LastText(), PutBackMessage(target, kept, present));
      continue;
    }
    EXPECT_EQ(Read(target), before);
    if (c.outcome == kNothing) {
      EXPECT_TRUE(boxes.Shown().empty()) << boxes.LastText();
      EXPECT_TRUE(PrivateFile("present-").empty());
      continue;
    }
    const std::string left = PathOf("state/pelmar/old-" + fs::path(kept).filename().string().substr(5));
    EXPECT_EQ(PrivateNames(), std::vector<std::string>{fs::path(left).filename().string()});
    EXPECT_EQ(Read(left), old);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.LastText(), " A write of this file was cut short, but the file has changed since:\n" + target +
                                    "\n It is left as it is. Its content from before that write is kept in:\n" + left);
    // Told once; the kept copy stays through later writes of the file.
    bool opened = false;
    core::RefuseFilesBesideForTests(EACCES);
    EXPECT_TRUE(Write(target, "newest", opened));
    core::RefuseFilesBesideForTests(0);
    EXPECT_EQ(Read(target), "newest");
    EXPECT_EQ(Read(left), old);
    EXPECT_EQ(boxes.Shown().size(), 1u);
  }
}

// A file is known by its device and inode: a write cut short through one
// name is put back through any other, and a later save through another name
// is not undone at the next read through the first.
TEST_F(ReplacingOutputTest, ALaterSaveThroughAnotherNameOfTheFileIsNotUndone) {
  const std::string old = "998 the old estimate\r\n" + std::string(3000, 'o');
  const std::string fresh = "999 the new estimate\r\n" + std::string(2000, 'n');
  const struct {
    const char* what;
    std::function<std::string(ReplacingOutputTest& t)> otherName;
  } cases[] = {
      {"a link to its folder",
       [](ReplacingOutputTest& t) {
         fs::create_directory_symlink("shared", t.PathOf("alias"));
         return t.PathOf("alias/est.pmt");
       }},
      {"a second hard link",
       [](ReplacingOutputTest& t) {
         fs::create_hard_link(t.PathOf("shared/est.pmt"), t.PathOf("shared/copy.pmt"));
         return t.PathOf("shared/copy.pmt");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir_);
    UsePrivateFolder();
    fs::create_directories(PathOf("shared"));
    const std::string target = PathOf("shared/est.pmt");
    Put(target, old);
    KilledInItsLastCopy(target, old, fresh, 700);
    const std::string other = c.otherName(*this);
    boxes.Clear();
    bool opened = false;
    core::RefuseFilesBesideForTests(EACCES);
    EXPECT_TRUE(Write(other, "the newest estimate", opened));
    core::RefuseFilesBesideForTests(0);
    EXPECT_EQ(boxes.Shown().size(), 1u) << "the put-back before the save";
    boxes.Clear();
    core::RecoverInterruptedWrite(target);
    EXPECT_EQ(Read(target), "the newest estimate");
    EXPECT_TRUE(boxes.Shown().empty()) << boxes.LastText();
  }
}

// The private folder must be the user's own and closed to others: a link,
// a folder others may enter, another user's folder or no folder at all is
// refused, naming the folder and why, and nothing is written; a put-back
// takes nothing from it.
TEST_F(ReplacingOutputTest, APrivateFolderThatIsNotPrivateIsRefused) {
  const std::string old = "998 the old estimate\r\n" + std::string(3000, 'o');
  const std::string fresh = "999 the new estimate\r\n" + std::string(2000, 'n');
  const struct {
    const char* what;
    std::function<void(const std::string& folder)> spoil;
    const char* why;
    bool needsRoot = false;
  } cases[] = {
      {"a link",
       [](const std::string& folder) {
         fs::rename(folder, folder + ".real");
         fs::create_directory_symlink(folder + ".real", folder);
       },
       "is a link"},
      {"open to its group", [](const std::string& folder) { ::chmod(folder.c_str(), 0750); },
       "is open to other users (mode 750)"},
      {"open to everyone", [](const std::string& folder) { ::chmod(folder.c_str(), 0777); },
       "is open to other users (mode 777)"},
      {"another user's", [](const std::string& folder) { ASSERT_EQ(::chown(folder.c_str(), 4242, 4242), 0); },
       "belongs to another user", true},
      {"not a folder",
       [](const std::string& folder) {
         fs::remove_all(folder);
         Put(folder, "a file");
       },
       "is not a folder"},
  };
  for (const auto& c : cases) {
    if (c.needsRoot && ::geteuid() != 0) continue;
    SCOPED_TRACE(c.what);
    const std::string target = TargetWrittenInPlace("est.pmt", old);
    KilledInItsLastCopy(target, old, fresh, 700);
    const std::string broken = Read(target), folder = PathOf("state/pelmar");
    c.spoil(folder);
    const std::vector<std::string> names = PrivateNames(true);
    boxes.Clear();
    core::RecoverInterruptedWrite(target);
    EXPECT_TRUE(boxes.Shown().empty()) << boxes.LastText();
    bool opened = false;
    std::string failure;
    EXPECT_FALSE(Write(target, "newest", opened, &failure));
    core::RefuseFilesBesideForTests(0);
    EXPECT_FALSE(opened);
    const std::string expected = "Not written in place, as the private folder " + folder + " " + c.why;
    EXPECT_EQ(failure, expected);
    core::OutputError(24, target);
    EXPECT_EQ(boxes.LastText(), "Can't open file.  " + expected + ":\r" + target);
    EXPECT_EQ(Read(target), broken);
    EXPECT_EQ(PrivateNames(true), names);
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

// A kept copy goes only where its target is whole: left by a copy that had
// in fact finished, it is removed without a word; where the old content
// cannot go back, it is the user's, named in the message and never swept.
TEST_F(ReplacingOutputTest, AKeptCopyIsRemovedOnlyWhenItsTargetIsWhole) {
  const std::string old = "998 the old estimate\r\n" + std::string(3000, 'o');
  const std::string fresh = "998 the new estimate\r\n" + std::string(2000, 'n');
  const struct {
    const char* what;
    long long copied;      // bytes of the last copy before the kill
    long long putBackFails;  // bytes after which the copy back fails; -1: it does not
    std::string content;   // after the next read
  } cases[] = {
      {"the copy had finished", static_cast<long long>(fresh.size()), -1, fresh},
      {"the old content cannot go back", 700, 0, fresh.substr(0, 700) + old.substr(700)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string target = TargetWrittenInPlace("est.pmt", old);
    core::RefuseFilesBesideForTests(0);
    const std::string kept = KilledInItsLastCopy(target, old, fresh, c.copied);
    boxes.Clear();
    if (c.putBackFails >= 0) core::LimitWritesForTests(c.putBackFails, EIO);
    core::RecoverInterruptedWrite(target);
    core::LimitWritesForTests(-1);
    EXPECT_EQ(Read(target), c.content);
    if (c.putBackFails < 0) {
      EXPECT_TRUE(boxes.Shown().empty());
      EXPECT_TRUE(PrivateNames(true).empty());
      continue;
    }
    const std::string left = PathOf("state/pelmar/old-" + fs::path(kept).filename().string().substr(5));
    const std::string present = PrivateFile("present-");
    EXPECT_EQ(Read(present), c.content);
    EXPECT_EQ(PrivateNames(true),
              (std::vector<std::string>{fs::path(left).filename().string(), fs::path(present).filename().string()}));
    EXPECT_EQ(boxes.LastText(), " The last write of this file was cut short:\n" + target +
                                    "\n Its old content could not be put back (Input/output error); it is kept in:\n" +
                                    left + "\n What it held before is set aside in:\n" + present);
    bool opened = false;
    ASSERT_TRUE(Write(target, "newest", opened));
    EXPECT_EQ(Read(target), "newest");
    EXPECT_EQ(Read(left), old);
  }
}

// While a live process holds the kept copy (its writer, or another reader
// putting it back), nothing touches it; once it is let go, the next read
// puts the old content back.
TEST_F(ReplacingOutputTest, AKeptCopyHeldByALiveProcessIsLeftAlone) {
  const std::string old = "998 the old estimate\r\n" + std::string(3000, 'o');
  const std::string fresh = "998 the new estimate\r\n" + std::string(2000, 'n');
  const std::string target = TargetWrittenInPlace("est.pmt", old);
  core::RefuseFilesBesideForTests(0);
  const std::string kept = KilledInItsLastCopy(target, old, fresh, 700);
  const std::string broken = Read(target);
  int ready[2], release[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(release), 0);
  const pid_t holder = ::fork();
  if (holder == 0) {
    ::close(release[1]);
    const int fd = ::open(kept.c_str(), O_RDONLY);
    const char mark = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 'y' : 'n';
    (void)!::write(ready[1], &mark, 1);
    char ignored = 0;
    (void)!::read(release[0], &ignored, 1);
    std::_Exit(0);
  }
  ::close(ready[1]);
  ::close(release[0]);
  char mark = 0;
  ASSERT_EQ(::read(ready[0], &mark, 1), 1);
  ASSERT_EQ(mark, 'y');
  boxes.Clear();
  core::RecoverInterruptedWrite(target);
  EXPECT_EQ(Read(target), broken);
  EXPECT_EQ(Read(kept), old);
  EXPECT_TRUE(boxes.Shown().empty());
  ::close(release[1]);
  int status = 0;
  EXPECT_EQ(::waitpid(holder, &status, 0), holder);
  ::close(ready[0]);
  core::RecoverInterruptedWrite(target);
  EXPECT_EQ(Read(target), old);
  EXPECT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(PrivateNames(true), std::vector<std::string>{fs::path(PrivateFile("present-")).filename().string()});
}

}  // namespace
