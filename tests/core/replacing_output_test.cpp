// The one way every writer replaces a file: beside and rename for a regular
// file, through links to the file they name, straight into a device, in place
// where the folder takes no new file, and never into anything else; and a
// save on the disk before it says it is done.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/socket.h>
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
#include "core/safewrite/OwnDescriptors.h"

namespace safewrite_test {
namespace {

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
      // A name that ends in "/" names a folder: no file is made or replaced
      // under it, as the system refuses it.
      {"a new name that ends in /", [](auto&) {}, false, false, [](auto& t) { EXPECT_TRUE(t.Names().empty()); },
       "new/", "Is a directory"},
      {"a file's name with / after it", [](auto& t) { Put(t.PathOf("out"), "old"); }, false, false,
       [](auto& t) { EXPECT_EQ(Read(t.PathOf("out")), "old"); }, "out/", "Is a directory"},
      {"a link to a name not there, with / after it", [](auto& t) { fs::create_symlink("none", t.PathOf("out")); },
       false, false, [](auto& t) { EXPECT_FALSE(fs::exists(t.PathOf("none"))); }, "out/", "Is a directory"},
      {"a link whose text ends in /, to a name not there", [](auto& t) { fs::create_symlink("none/", t.PathOf("out")); },
       false, false, [](auto& t) { EXPECT_FALSE(fs::exists(t.PathOf("none"))); }, "out", "Is a directory"},
      {"a folder with / after it", [](auto& t) { fs::create_directory(t.PathOf("out")); }, false, false,
       [](auto& t) { EXPECT_TRUE(fs::is_empty(t.PathOf("out"))); }, "out/", "Is a directory"},
      {"a new name in a folder not there, with / after it", [](auto&) {}, false, false,
       [](auto& t) { EXPECT_TRUE(t.Names().empty()); }, "missing/new/", "No such file or directory"},
      {"a new name with /. after it", [](auto&) {}, false, false, [](auto& t) { EXPECT_TRUE(t.Names().empty()); },
       "new/.", "No such file or directory"},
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
    // The question before a write refuses the same names for the same reason.
    if (!c.opens) {
      EXPECT_EQ(core::WriteRefusal(PathOf(c.name)), c.failure);
    }
    c.check(*this);
    for (const std::string& name : Names()) EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
  }
  ::alarm(0);
}

// A pipe or a socket open as one of the program's descriptors has no name in
// any folder: /dev/stdout and /proc/self/fd/N lead to it only through the
// system's own links, whose text ("pipe:[N]") names nothing. The pipe is
// written through the descriptor, as a device is; the socket is refused as
// no file, by the question and by the write; nothing is made.
TEST_F(ReplacingOutputTest, APipeOrSocketReachedThroughTheSystemsLinksIsNoFile) {
  for (const bool socket : {false, true}) {
    for (const bool standardOutput : {true, false}) {
      SCOPED_TRACE(std::string(socket ? "a socket" : "a pipe") + (standardOutput ? " as /dev/stdout" : " by number"));
      const std::string said = RunAs(::geteuid(), [&] {
        int ends[2];
        if ((socket ? ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) : ::pipe2(ends, O_CLOEXEC)) != 0) {
          return std::string("no pipe");
        }
        const int out = socket ? ends[0] : ends[1];
        if (standardOutput && ::dup2(out, STDOUT_FILENO) < 0) return std::string("no dup");
        const std::string name = standardOutput ? "/dev/stdout" : "/proc/self/fd/" + std::to_string(out);
        bool opened = false;
        std::string failure;
        const bool written = Write(name, "new", opened, &failure);
        return std::string(written ? "written" : "not written") + "; " + failure + "; " + core::WriteRefusal(name);
      });
      const std::string refused = core::safewrite::kOwnDescriptorNoFile;
      EXPECT_EQ(said, socket ? "not written; " + refused + "; " + refused : "written; ; ");
    }
  }
}

// A file mounted over the target (a bind mount, as containers hand in one
// file) cannot be replaced by a rename (the system says EBUSY): it is taken
// as a folder that refuses a new file, and the file is written in place. The
// mount stays, and its file has the new content.
TEST_F(ReplacingOutputTest, AFileMountedOverTheTargetIsWrittenInPlace) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to mount";
  UsePrivateFolder();
  const std::string target = PathOf("e.pmt"), source = PathOf("handed-in.pmt");
  Put(target, "under the mount");
  Put(source, "the old content");
  const std::string said = RunAs(0, [&]() -> std::string {
    if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount(source.c_str(), target.c_str(), nullptr, MS_BIND, nullptr) != 0) {
      return "no mount namespace";
    }
    bool opened = false;
    std::string failure;
    const bool written = Write(target, "the new content", opened, &failure);
    struct statx st {};
    const bool mounted = ::statx(AT_FDCWD, target.c_str(), AT_SYMLINK_NOFOLLOW, 0, &st) == 0 &&
                         (st.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
    return std::string(written ? "written" : "not written") + "; " + failure + "; " +
           (mounted ? "mounted" : "not mounted") + "; " + Read(target);
  });
  if (said == "no mount namespace") GTEST_SKIP() << said;
  EXPECT_EQ(said, "written; ; mounted; the new content");
  EXPECT_EQ(Read(source), "the new content");
  EXPECT_EQ(Read(target), "under the mount");
  for (const std::string& name : Names()) EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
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

// A write in place killed, then the file replaced whole (another user's
// save, a copy by hand): what the killed write left in the private folder
// for the earlier file (its kept copy, new content, journal and lock) goes
// at the next write of the same name, whichever way that write goes. Where
// the earlier file is still in the folder under another name, its put-back
// stays for that name.
TEST_F(ReplacingOutputTest, WhatKilledWritesOfAReplacedFileLeftGoesAtTheNextWriteOfItsName) {
  const std::string old = "998 the old estimate\r\n" + std::string(3000, 'o');
  const std::string fresh = "999 the new estimate\r\n" + std::string(2000, 'n');
  const struct {
    const char* what;
    long long killedAt;  // bytes written before the kill
    bool inPlace;        // the next write
    const char* keptAs;  // the earlier file renamed beside it; empty: replaced
  } cases[] = {
      {"killed in its last copy, then a write in place", static_cast<long long>(old.size() + fresh.size()) + 700,
       true, ""},
      {"killed in its last copy, then a new file beside", static_cast<long long>(old.size() + fresh.size()) + 700,
       false, ""},
      {"killed while keeping the old content", 1000, true, ""},
      {"killed in its last copy, the earlier file renamed", static_cast<long long>(old.size() + fresh.size()) + 700,
       true, "est.bak"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string target = TargetWrittenInPlace("est.pmt", old);
    const pid_t child = ::fork();
    if (child == 0) {
      core::LimitWritesForTests(c.killedAt);
      bool opened = false;
      Write(target, fresh, opened);
      std::_Exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    const std::vector<std::string> left = PrivateNames(true);
    ASSERT_FALSE(left.empty());
    Put(PathOf("replacement"), "another writer's whole file");
    if (!std::string(c.keptAs).empty()) fs::rename(target, PathOf(c.keptAs));
    fs::rename(PathOf("replacement"), target);
    core::RefuseFilesBesideForTests(c.inPlace ? EACCES : 0);
    boxes.Clear();
    bool opened = false;
    EXPECT_TRUE(Write(target, "the newest", opened));
    EXPECT_TRUE(boxes.Shown().empty()) << boxes.LastText();
    EXPECT_EQ(Read(target), "the newest");
    if (std::string(c.keptAs).empty()) {
      EXPECT_EQ(PrivateNames(true), std::vector<std::string>{});
      continue;
    }
    EXPECT_EQ(PrivateNames(true), left);
    core::RecoverInterruptedWrite(PathOf(c.keptAs));
    EXPECT_EQ(Read(PathOf(c.keptAs)), old);
  }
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
      {"the user's named pipe", "out.pmt.tmp44-1", false},
      {"the user's device (a named pipe where only root may make one)", "out.pmt.tmp33-1", false},
  };
  for (const std::string& target : {std::string("out.pmt"), longName}) {
    Put(PathOf(target), "old");
  }
  for (const auto& c : cases) {
    if (c.name == "out.pmt.tmp55-1") fs::create_directory(PathOf(c.name));
    else if (c.name == "out.pmt.tmp66-1") fs::create_symlink("other.pmt.tmp123-4", PathOf(c.name));
    else if (c.name == "out.pmt.tmp44-1") ASSERT_EQ(::mkfifo(PathOf(c.name).c_str(), 0600), 0);
    else if (c.name == "out.pmt.tmp33-1") {
      ASSERT_TRUE(::mknod(PathOf(c.name).c_str(), S_IFCHR | 0600, ::makedev(1, 3)) == 0 ||
                  ::mkfifo(PathOf(c.name).c_str(), 0600) == 0);
    } else Put(PathOf(c.name), "partial");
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

// A killed save of a file the user may write but not read leaves a new file
// of that mode beside it (the new file takes the target's mode before it is
// written), and one of a file written only through its group a new file its
// owner may neither read nor write. Every such file of the user's own goes
// with the next save, whatever its mode, unless a live writer holds it, which
// keeps it with its mode; a file of that name of another owner stays. Run as
// a user other than root (root opens any file), and as root.
TEST_F(ReplacingOutputTest, LeftNewFilesGoWhateverTheirMode) {
  const mode_t modes[] = {0200, 0000, 0020, 0002, 0040, 0220, 0400, 0600, 0644, 0666, 04200, 02000};
  std::vector<uid_t> writers = {::geteuid()};
  if (::geteuid() == 0) writers.push_back(kFirstUser);
  ASSERT_EQ(::chmod(dir_.c_str(), 0755), 0);
  for (const uid_t writer : writers) {
    SCOPED_TRACE("as user " + std::to_string(writer));
    const std::string folder = PathOf(std::string("u").append(std::to_string(writer)));
    fs::create_directory(folder);
    ASSERT_EQ(::chown(folder.c_str(), writer, writer), 0);
    // Another owner's file of a left file's name, where the test may make one.
    const std::string theirs = folder + "/out.pmt.tmp1-1";
    if (::geteuid() == 0) {
      Put(theirs, "theirs");
      ASSERT_EQ(::chown(theirs.c_str(), kSecondUser, kSecondUser), 0);
      ASSERT_EQ(::chmod(theirs.c_str(), 0200), 0);
    }
    const std::string said = RunAs(writer, [&] {
      std::string wrong;
      std::vector<int> holders;
      for (const mode_t mode : modes) {
        for (const bool held : {false, true}) {
          const std::string name = folder + "/out.pmt.tmp" + std::to_string(mode) + "-" + (held ? "2" : "1");
          Put(name, "partial");
          const int fd = held ? ::open(name.c_str(), O_WRONLY | O_CLOEXEC) : -1;
          if (held && (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0)) wrong += "no holder " + name + "\n";
          if (fd >= 0) holders.push_back(fd);
          if (::chmod(name.c_str(), mode) != 0) wrong += "no mode " + name + "\n";
        }
      }
      // A file of the user's that a left file's name leads to as well keeps its mode.
      Put(folder + "/keep.txt", "kept");
      if (::link((folder + "/keep.txt").c_str(), (folder + "/out.pmt.tmp9-9").c_str()) != 0 ||
          ::chmod((folder + "/keep.txt").c_str(), 0) != 0) {
        wrong += "no second name\n";
      }
      Put(folder + "/out.pmt", "old");
      bool opened = false;
      if (!Write(folder + "/out.pmt", "new", opened)) wrong += "not written\n";
      struct stat kept {};
      if (::lstat((folder + "/keep.txt").c_str(), &kept) != 0 || (kept.st_mode & 07777) != 0) wrong += "keep.txt\n";
      for (const mode_t mode : modes) {
        for (const bool held : {false, true}) {
          const std::string name = folder + "/out.pmt.tmp" + std::to_string(mode) + "-" + (held ? "2" : "1");
          struct stat st {};
          const bool there = ::lstat(name.c_str(), &st) == 0;
          if (there != held) wrong += name + (there ? " stayed\n" : " went\n");
          if (there && (st.st_mode & 07777) != mode) wrong += name + " changed its mode\n";
        }
      }
      for (const int fd : holders) ::close(fd);
      return wrong;
    });
    EXPECT_EQ(said, "");
    if (::geteuid() == 0) {
      struct stat st {};
      EXPECT_EQ(::lstat(theirs.c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 07777, 0200u);
      EXPECT_EQ(Read(theirs), "theirs");
    }
  }
}

// The same from a real cut: a save of a file the user may write but not read
// (mode 0200), killed while its new file is written, leaves that new file
// with the target's mode; the next save of the file removes it.
TEST_F(ReplacingOutputTest, TheNewFileOfACutSaveOfAWriteOnlyFileGoesWithTheNextSave) {
  const uid_t writer = ::geteuid() == 0 ? kFirstUser : ::geteuid();
  ASSERT_EQ(::chmod(dir_.c_str(), 0755), 0);
  const std::string folder = PathOf("mine");
  fs::create_directory(folder);
  ASSERT_EQ(::chown(folder.c_str(), writer, writer), 0);
  const std::string said = RunAs(writer, [&] {
    const std::string target = folder + "/est.pmt";
    Put(target, "the old estimate");
    if (::chmod(target.c_str(), 0200) != 0) return std::string("no mode");
    const pid_t child = ::fork();
    if (child == 0) {
      core::LimitWritesForTests(5);
      bool opened = false;
      Write(target, "the new estimate", opened);
      std::_Exit(0);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFSIGNALED(status)) return std::string("the save was not cut");
    std::string left;
    for (const auto& entry : fs::directory_iterator(folder)) {
      const std::string name = entry.path().filename().string();
      struct stat st {};
      if (name != "est.pmt" && ::lstat(entry.path().c_str(), &st) == 0) {
        left += name.find(".tmp") != std::string::npos && (st.st_mode & 07777) == 0200 ? "a new file of mode 0200; "
                                                                                        : name + "; ";
      }
    }
    bool opened = false;
    left += Write(target, "the newest estimate", opened) ? "saved; " : "not saved; ";
    for (const auto& entry : fs::directory_iterator(folder)) {
      if (entry.path().filename() != "est.pmt") left += entry.path().filename().string() + " stayed; ";
    }
    return left;
  });
  EXPECT_EQ(said, "a new file of mode 0200; saved; ");
}

// A save is on the disk before it says it is done: the new file is synced
// before it takes the target's name and the folder after, so that a power
// cut leaves the old file or the new one. Written in place, the kept copy,
// the new content and the journal are on the disk before the target is
// touched, and the target before the write is done. A device or a write
// that failed is not synced.
TEST_F(ReplacingOutputTest, ASaveIsOnTheDiskBeforeItSaysItIsDone) {
  enum Way { kBeside, kInPlace, kNone };
  const struct {
    const char* what;
    bool existing;
    bool inPlace;
    bool writesOk;
    Way way;
  } cases[] = {
      {"a new file", false, false, true, kBeside},
      {"a file replaced", true, false, true, kBeside},
      {"a file written in place", true, true, true, kInPlace},
      {"a write that failed", true, false, false, kNone},
      {"a write in place that failed", true, true, false, kNone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir_);
    const std::string folder = UsePrivateFolder(), target = PathOf("est.pmt");
    if (c.existing) Put(target, "old content");
    core::RefuseFilesBesideForTests(c.inPlace ? EACCES : 0);
    std::vector<std::string> steps;
    core::RecordFileStepsForTests(&steps);
    core::ReplacingOutput output;
    ASSERT_TRUE(core::OpenReplacingOutput(target, output));
    const std::string temporary = output.temporary, kept = output.kept, scratch = output.scratch;
    ASSERT_EQ(std::fputs("new content", output.file), 1);
    EXPECT_EQ(core::CloseReplacingOutput(output, c.writesOk), c.writesOk);
    core::RecordFileStepsForTests(nullptr);
    if (c.way == kBeside) {
      EXPECT_EQ(steps, (std::vector<std::string>{"sync " + temporary, "rename " + temporary + " " + target,
                                                 "sync folder " + dir_.string()}));
    } else if (c.way == kInPlace) {
      const std::string journal = folder + "/journal-" + fs::path(kept).filename().string().substr(5);
      ASSERT_GE(steps.size(), 5u);
      EXPECT_EQ(std::vector<std::string>(steps.begin(), steps.begin() + 4),
                (std::vector<std::string>{"sync " + journal, "sync " + kept, "sync " + scratch, "sync folder " + folder}));
      // Then the target (first marked as copied over, where the file system
      // keeps the mark), and nothing else.
      for (size_t i = 4; i < steps.size(); ++i) EXPECT_EQ(steps[i], "sync " + target);
    } else {
      EXPECT_TRUE(steps.empty()) << steps.front();
    }
  }
}

// A device takes the bytes as they come: nothing to rename or sync.
TEST_F(ReplacingOutputTest, ADeviceIsNotSynced) {
  std::vector<std::string> steps;
  core::RecordFileStepsForTests(&steps);
  bool opened = false;
  EXPECT_TRUE(Write("/dev/null", "new", opened));
  core::RecordFileStepsForTests(nullptr);
  EXPECT_TRUE(steps.empty());
}

}  // namespace
}  // namespace safewrite_test
