// What the next read or write of a file does where a write of it in place
// was cut short: the old content put back over whatever mix of the two
// contents the cut left, the user's own file left alone, another file on the
// same inode not told, and the copies set aside swept in time.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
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
#include "support/HoldingProcess.h"

namespace safewrite_test {
namespace {

// A write in place killed while it copies the new content over the target
// leaves a start of the new content and the rest of the old one, and its
// old content only in the kept copy. The next read or write of the target
// sets the target's bytes aside, puts the old content back before anything
// else, keeps the new content, and says so, naming the target, the new
// content and the bytes set aside: a cut at the copy's first byte, in its
// middle and at its last byte.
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
      KilledInItsLastCopy(target, old, fresh, copied);
      const std::string broken = Read(target);
      ASSERT_EQ(broken, fresh.substr(0, copied) + old.substr(copied));
      boxes.Clear();
      c.next(target);
      core::RefuseFilesBesideForTests(0);
      EXPECT_EQ(Read(target), c.content);
      const std::string present = PrivateFile("present-");
      ASSERT_FALSE(present.empty());
      const std::string unsaved = PrivateFile("unsaved-");
      EXPECT_EQ(Read(present), broken);
      EXPECT_EQ(Read(unsaved), fresh);
      ASSERT_EQ(boxes.Shown().size(), 1u);
      EXPECT_EQ(boxes.Shown()[0].type, platform::DialogType::Warning);
      EXPECT_EQ(boxes.LastText(), PutBackMessage(target, unsaved, present));
      EXPECT_EQ(PrivateNames(true),
                (std::vector<std::string>{fs::path(present).filename().string(), fs::path(unsaved).filename().string()}));
    }
  }
}

// A write in place through the user's own link, cut short, is put back by
// the next read or write through the same name: the file the link leads to
// gets its old content back, the link stays, and the message names that
// file. A link as the last part, a chain of them, a link as a folder on the
// way, and both.
TEST_F(ReplacingOutputTest, ACutWriteThroughTheUsersOwnLinkIsPutBack) {
  const std::string old = "998 the old estimate\r\n" + std::string(3000, 'o');
  const std::string fresh = "899 the new estimate\r\n" + std::string(2000, 'n');
  const struct {
    const char* what;
    const char* name;                                        // written and read through
    std::vector<std::pair<const char*, const char*>> links;  // name, text
  } cases[] = {
      {"a link to the file", "est.pmt", {{"est.pmt", "real/est.pmt"}}},
      {"a chain of links", "est.pmt", {{"est.pmt", "hop.pmt"}, {"hop.pmt", "real/est.pmt"}}},
      {"a link as a folder", "proj/est.pmt", {{"proj", "real"}}},
      {"a link to a folder, then a link to the file", "proj/link.pmt", {{"proj", "real"}, {"real/link.pmt", "est.pmt"}}},
  };
  for (const auto& c : cases) {
    for (const bool write : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (write ? ", then a write" : ", then a read"));
      fs::remove_all(dir_);
      UsePrivateFolder();
      fs::create_directory(PathOf("real"));
      const std::string real = PathOf("real/est.pmt"), given = PathOf(c.name);
      Put(real, old);
      for (const auto& [name, text] : c.links) fs::create_symlink(text, PathOf(name));
      KilledInItsLastCopy(given, old, fresh, 100);
      const std::string broken = Read(real);
      ASSERT_EQ(broken, fresh.substr(0, 100) + old.substr(100));
      boxes.Clear();
      bool opened = false;
      if (write) EXPECT_TRUE(Write(given, "newest", opened));
      else core::RecoverInterruptedWrite(given);
      EXPECT_EQ(Read(real), write ? "newest" : old);
      for (const auto& link : c.links) EXPECT_TRUE(fs::is_symlink(PathOf(link.first))) << link.first;
      const std::string present = PrivateFile("present-"), unsaved = PrivateFile("unsaved-");
      EXPECT_EQ(Read(present), broken);
      EXPECT_EQ(Read(unsaved), fresh);
      ASSERT_EQ(boxes.Shown().size(), 1u);
      EXPECT_EQ(boxes.LastText(), PutBackMessage(real, unsaved, present));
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
      EXPECT_EQ(boxes.LastText(), PutBackMessage(target, PrivateFile("unsaved-"), present));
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
    EXPECT_EQ(boxes.LastText(), "A write of this file was cut short, but the file has changed since:\n" + target +
                                    "\nIt is left as it is. Its content from before that write is kept in:\n" + left);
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
    const std::string present = PrivateFile("present-"), unsaved = PrivateFile("unsaved-");
    EXPECT_EQ(Read(present), c.content);
    EXPECT_EQ(Read(unsaved), fresh);
    EXPECT_EQ(PrivateNames(true),
              (std::vector<std::string>{fs::path(left).filename().string(), fs::path(present).filename().string(),
                                        fs::path(unsaved).filename().string()}));
    EXPECT_EQ(boxes.LastText(), "The last write of this file was cut short:\n" + target +
                                    "\nIts old content could not be put back (Input/output error); it is kept in:\n" +
                                    left + "\nThe new content that write was saving is kept in:\n" + unsaved +
                                    "\nWhat the file held before is set aside in:\n" + present +
                                    "\nBoth are removed after 28 days, or once three newer ones of this file are set aside.");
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
  test_support::HoldingProcess holder([&kept] {
    const int fd = ::open(kept.c_str(), O_RDONLY);
    return fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 'y' : 'n';
  });
  ASSERT_TRUE(holder.Holds());
  boxes.Clear();
  core::RecoverInterruptedWrite(target);
  EXPECT_EQ(Read(target), broken);
  EXPECT_EQ(Read(kept), old);
  EXPECT_TRUE(boxes.Shown().empty());
  holder.LetGo();
  core::RecoverInterruptedWrite(target);
  EXPECT_EQ(Read(target), old);
  EXPECT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(PrivateNames(true), (std::vector<std::string>{fs::path(PrivateFile("present-")).filename().string(),
                                                          fs::path(PrivateFile("unsaved-")).filename().string()}));
}


// What a cut can leave of a copy over the target is put back, whatever the
// order in which its blocks reached the disk: any target between the two
// contents' sizes whose every byte is the old content's or the new one's at
// its offset, also after a put-back that was itself cut short. A byte that
// is neither, or a size outside, makes it the user's.
TEST_F(ReplacingOutputTest, AnyMixACutLeavesIsPutBack) {
  enum Outcome { kPutBack, kLeft };
  std::string old(600'000, 'o'), fresh(600'000, 'n');
  for (size_t i = 0; i < old.size(); i += 997) old[i] = 'O';
  const std::string longer = fresh + std::string(50'000, 'l');
  // Blocks of the new content at the offsets given, the old one elsewhere.
  const auto mix = [&](const std::string& copied, std::vector<std::pair<size_t, size_t>> blocks, size_t size) {
    std::string bytes = old.substr(0, std::min(size, old.size()));
    bytes.resize(size, '?');
    for (auto [from, to] : blocks) bytes.replace(from, to - from, copied.substr(from, to - from));
    return bytes;
  };
  const struct {
    const char* what;
    const std::string& fresh;
    std::function<std::string()> target;  // written over the target after the kill; empty: as the kill left it
    long long putBackCut;                 // bytes after which a put-back is killed first; -1: none
    Outcome outcome;
  } cases[] = {
      {"old, then new to 400,000 bytes, then old", fresh, [&] { return mix(fresh, {{131'072, 400'000}}, old.size()); },
       -1, kPutBack},
      {"every other block new", fresh,
       [&] {
         std::vector<std::pair<size_t, size_t>> blocks;
         for (size_t at = 4096; at < fresh.size(); at += 8192) blocks.emplace_back(at, std::min(at + 4096, fresh.size()));
         return mix(fresh, blocks, old.size());
       },
       -1, kPutBack},
      {"the new content's size, its end reached first", longer,
       [&] { return mix(longer, {{0, 4096}, {590'000, longer.size()}}, longer.size()); }, -1, kPutBack},
      {"a size between the two", longer, [&] { return mix(longer, {{0, 620'000}}, 620'000); }, -1, kPutBack},
      {"a put-back cut short", fresh, {}, 100'000, kPutBack},
      {"a put-back of a mix cut short", fresh, [&] { return mix(fresh, {{200'000, 300'000}}, old.size()); }, 250'000,
       kPutBack},
      {"one byte that is neither", fresh,
       [&] {
         std::string bytes = mix(fresh, {{131'072, 400'000}}, old.size());
         bytes[500'000] = 'x';
         return bytes;
       },
       -1, kLeft},
      {"one byte past the larger size", fresh, [&] { return mix(fresh, {{0, 4096}}, old.size() + 1); }, -1, kLeft},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string target = TargetWrittenInPlace("big.pmt", old);
    KilledInItsLastCopy(target, old, c.fresh, 300'000);
    if (c.target) {
      const std::string bytes = c.target();
      Overwrite(target, bytes, bytes.size());
    }
    if (c.putBackCut >= 0) {
      const pid_t child = ::fork();
      if (child == 0) {
        core::LimitWritesForTests(c.putBackCut);
        core::RecoverInterruptedWrite(target);
        std::_Exit(0);
      }
      int status = 0;
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    }
    const std::vector<std::string> setAsideBefore = PrivateFiles("present-");
    const std::string before = Read(target);
    boxes.Clear();
    core::RecoverInterruptedWrite(target);
    EXPECT_EQ(boxes.Shown().size(), 1u);
    if (c.outcome == kLeft) {
      EXPECT_EQ(Read(target), before);
      EXPECT_EQ(boxes.LastText().find("A write of this file was cut short, but the file has changed since:\n"), 0u);
      continue;
    }
    EXPECT_EQ(Read(target), old);
    std::vector<std::string> present = PrivateFiles("present-");
    for (const std::string& name : setAsideBefore) std::erase(present, name);
    EXPECT_EQ(present.size(), 1u);
    if (present.size() != 1) continue;
    EXPECT_EQ(Read(present[0]), before);
    EXPECT_EQ(Read(PrivateFile("unsaved-")), c.fresh);
    EXPECT_EQ(boxes.LastText(), PutBackMessage(target, PrivateFile("unsaved-"), present[0]));
  }
}

// A power cut may leave a file that grew at its new size with blocks of the
// grown part never written, which read as zeros: where the journal says the
// file grew, such blocks are the cut's, and the old content goes back,
// wherever they lie in the grown part, down to one sector of 512 bytes (a
// disk writes a sector whole, and a block of 4,096 bytes is eight of them).
// Zeros that do not fill their sectors, or that stand where the old content
// had other bytes, are the user's.
TEST_F(ReplacingOutputTest, ZeroBlocksWhereTheFileGrewArePutBack) {
  std::string old(600'000, 'o');  // ends inside a block
  for (size_t i = 0; i < old.size(); i += 997) old[i] = 'O';
  const std::string fresh = std::string(600'000, 'n') + std::string(50'000, 'g');
  const size_t grown = old.size(), end = fresh.size(), block = 4096;
  const size_t firstWhole = (grown + block - 1) / block * block;  // the first block wholly in the grown part
  // The kill's mix over the old part, the new content over the grown part,
  // and zeros in the ranges given.
  const auto grownWithZeros = [&](std::vector<std::pair<size_t, size_t>> zeros) {
    std::string bytes = fresh.substr(0, 300'000) + old.substr(300'000) + fresh.substr(grown);
    for (auto [from, to] : zeros) bytes.replace(from, to - from, std::string(to - from, '\0'));
    return bytes;
  };
  const struct {
    const char* what;
    std::vector<std::pair<size_t, size_t>> zeros;
    bool putBack;
  } cases[] = {
      {"at the start of the grown part, to the end of a block", {{grown, firstWhole + block}}, true},
      {"in the middle of the grown part", {{firstWhole + 3 * block, firstWhole + 5 * block}}, true},
      {"at the end of the grown part", {{end / block * block, end}}, true},
      {"at the start, the middle and the end", {{grown, firstWhole}, {firstWhole + 4 * block, firstWhole + 6 * block},
                                                {end / block * block - block, end}}, true},
      {"the whole grown part", {{grown, end}}, true},
      {"one sector of zeros inside a block, the rest of it new",
       {{firstWhole + 2 * block + 1024, firstWhole + 2 * block + 1536}}, true},
      {"zeros that do not fill a sector", {{firstWhole + 100, firstWhole + 400}}, false},
      {"a block of zeros where the old content was", {{400'000, 400'000 + block}}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string target = TargetWrittenInPlace("grown.pmt", old);
    KilledInItsLastCopy(target, old, fresh, 300'000);
    const std::string bytes = grownWithZeros(c.zeros);
    Overwrite(target, bytes, bytes.size());
    boxes.Clear();
    core::RecoverInterruptedWrite(target);
    EXPECT_EQ(boxes.Shown().size(), 1u);
    if (!c.putBack) {
      EXPECT_TRUE(Read(target) == bytes);
      EXPECT_EQ(boxes.LastText().find("A write of this file was cut short, but the file has changed since:\n"), 0u);
      continue;
    }
    EXPECT_TRUE(Read(target) == old);
    EXPECT_TRUE(Read(PrivateFile("present-")) == bytes);
    EXPECT_EQ(boxes.LastText(), PutBackMessage(target, PrivateFile("unsaved-"), PrivateFile("present-")));
  }
}

// The journal names the file it was made for: another file that later
// takes the inode of a file whose write was cut short (the user removed it
// and made another) is not told of that write, and is left as it is. Where
// the new file did not get the inode, what the cut left is given the new
// file's inode, as it would have had it.
TEST_F(ReplacingOutputTest, AnotherFileOnTheSameInodeIsNotTold) {
  const std::string old = "998 the old estimate\r\n" + std::string(3000, 'o');
  const std::string fresh = "999 the new estimate\r\n" + std::string(2000, 'n');
  const std::string target = TargetWrittenInPlace("est.pmt", old);
  core::RefuseFilesBesideForTests(0);
  KilledInItsLastCopy(target, old, fresh, 700);
  struct stat before {};
  ASSERT_EQ(::stat(target.c_str(), &before), 0);
  fs::remove(target);
  Put(target, "an estimate of its own\r\n");
  struct stat after {};
  ASSERT_EQ(::stat(target.c_str(), &after), 0);
  struct statx born {};
  if (::statx(AT_FDCWD, target.c_str(), 0, STATX_BTIME, &born) != 0 || (born.stx_mask & STATX_BTIME) == 0) {
    GTEST_SKIP() << "the file system keeps no birth time";
  }
  if (after.st_ino != before.st_ino) {
    const auto hex = [](unsigned long long value) {
      char text[17];
      std::snprintf(text, sizeof text, "%016llx", value);
      return std::string(text);
    };
    const std::string was = hex(before.st_dev) + hex(before.st_ino), now = hex(after.st_dev) + hex(after.st_ino);
    for (const std::string& name : PrivateNames()) {
      std::string renamed = name;
      renamed.replace(renamed.find(was), was.size(), now);
      fs::rename(PathOf("state/pelmar/" + name), PathOf("state/pelmar/" + renamed));
    }
    const std::string journal = PrivateFile("journal-");
    std::string text = Read(journal);
    text.replace(text.find(was), was.size(), now);
    const std::string inode = "\ninode " + std::to_string(before.st_ino) + "\n";
    text.replace(text.find(inode), inode.size(), "\ninode " + std::to_string(after.st_ino) + "\n");
    Put(journal, text);
  }
  boxes.Clear();
  core::RecoverInterruptedWrite(target);
  EXPECT_TRUE(boxes.Shown().empty()) << boxes.LastText();
  EXPECT_EQ(Read(target), "an estimate of its own\r\n");
}

// The copies a put-back sets aside hold nothing that is not elsewhere: they
// go beyond the newest three of a target, and after 28 days, at the next
// save. A kept copy that holds the only bytes of something (the old content
// of a file the user changed since) stays, however old.
TEST_F(ReplacingOutputTest, SetAsideCopiesGoInTime) {
  const std::string old = "998 the old estimate\r\n" + std::string(3000, 'o');
  const std::string target = TargetWrittenInPlace("est.pmt", old), other = PathOf("other.pmt");
  core::RefuseFilesBesideForTests(0);
  std::vector<std::string> told;  // the copies each put-back named, oldest first
  for (int i = 0; i < 5; ++i) {
    const std::string fresh = "999 the new estimate " + std::to_string(i) + "\r\n" + std::string(2000, 'n');
    Put(target, old);
    KilledInItsLastCopy(target, old, fresh, 700);
    core::RecoverInterruptedWrite(target);
    told.push_back(PrivateFiles("present-").empty() ? "" : boxes.LastText());
  }
  std::vector<std::string> kept = PrivateFiles("present-"), unsaved = PrivateFiles("unsaved-");
  ASSERT_EQ(kept.size(), 3u);
  ASSERT_EQ(unsaved.size(), 3u);
  // The three newest put-backs named the copies that stay.
  for (size_t i = 0; i < told.size(); ++i) {
    const bool named = std::any_of(kept.begin(), kept.end(),
                                   [&](const std::string& name) { return told[i].find(name) != std::string::npos; });
    EXPECT_EQ(named, i >= 2) << told[i];
  }
  // The user's own file in place of a cut one: its old content stays.
  Put(target, old);
  KilledInItsLastCopy(target, old, "999 the newest\r\n" + std::string(2000, 'n'), 700);
  Put(target, "the user's own\r\n");
  core::RecoverInterruptedWrite(target);
  const std::string mine = PrivateFile("old-");
  ASSERT_FALSE(mine.empty());
  // The oldest set-aside copy and the user's copy made 29 days ago, the next
  // 27 days ago: another file's save sweeps what is older than 28 days.
  const auto daysAgo = [](const std::string& name, int days) {
    const struct timespec past[2] = {{::time(nullptr) - days * 24 * 60 * 60, 0},
                                     {::time(nullptr) - days * 24 * 60 * 60, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, name.c_str(), past, 0), 0);
  };
  std::sort(kept.begin(), kept.end(), [](const std::string& a, const std::string& b) {
    return fs::last_write_time(a) < fs::last_write_time(b);
  });
  daysAgo(kept[0], 29);
  daysAgo(mine, 29);
  daysAgo(kept[1], 27);
  Put(other, "another estimate");
  bool opened = false;
  ASSERT_TRUE(Write(other, "another estimate, saved", opened));
  std::vector<std::string> young(kept.begin() + 1, kept.end());
  std::sort(young.begin(), young.end());
  EXPECT_EQ(PrivateFiles("present-"), young);
  EXPECT_EQ(Read(mine), old);
}

// A target the user may not write cannot get its old content back: the
// message says so (permission), and where the old content is. Run as
// another user where the tests run as root, who may write any file.
TEST_F(ReplacingOutputTest, AReadOnlyTargetSaysWhyItWasNotPutBack) {
  const std::string old = "998 the old estimate\r\n" + std::string(3000, 'o');
  const std::string fresh = "999 the new estimate\r\n" + std::string(2000, 'n');
  const std::string target = TargetWrittenInPlace("est.pmt", old);
  fs::create_directories(PathOf("state"));
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(PathOf("state").c_str(), kFirstUser, kFirstUser), 0);
    ASSERT_EQ(::chown(target.c_str(), kFirstUser, kFirstUser), 0);
    ::chmod(dir_.c_str(), 0755);
  }
  const std::string shown = RunAs(kFirstUser, [&] {
    KilledInItsLastCopy(target, old, fresh, 700);
    ::chmod(target.c_str(), 0444);
    core::RecoverInterruptedWrite(target);
    return boxes.LastText();
  });
  EXPECT_EQ(Read(target), fresh.substr(0, 700) + old.substr(700));
  const std::string left = PrivateFile("old-"), unsaved = PrivateFile("unsaved-"), present = PrivateFile("present-");
  EXPECT_EQ(Read(left), old);
  EXPECT_EQ(shown, "The last write of this file was cut short:\n" + target +
                       "\nIts old content could not be put back (Permission denied); it is kept in:\n" + left +
                       "\nThe new content that write was saving is kept in:\n" + unsaved +
                       "\nWhat the file held before is set aside in:\n" + present +
                       "\nBoth are removed after 28 days, or once three newer ones of this file are set aside.");
}

}  // namespace
}  // namespace safewrite_test
