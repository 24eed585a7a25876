// What the writer reaches is what the system names, and stays so while it
// writes: ".." after a link goes up from the folder the link leads to, not
// from the link's name; every step after the walk (the new file, the rename)
// is made in the folder the walk checked, whatever takes a folder's name on
// the way meanwhile; a numbered new file takes its name only while it is
// free; and what is opened is what was looked at.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core/SafeWriteFixture.h"

namespace safewrite_test {
namespace {

class WriterPathsTest : public ReplacingOutputTest {
 public:
  ~WriterPathsTest() override {
    core::BeforeAttributesAreGivenForTests({});
    core::AfterTheTargetIsLookedAtForTests({});
  }
  // Every file under the test's folder whose name holds ".tmp".
  std::vector<std::string> LeftNewFiles() const {
    std::vector<std::string> left;
    for (const auto& entry : fs::recursive_directory_iterator(dir_)) {
      if (entry.path().filename().string().find(".tmp") != std::string::npos) left.push_back(entry.path().string());
    }
    return left;
  }
};

// ".." after a link of the user's own goes up from the folder the link leads
// to, as the system goes: `save "proj/../e.pmt"` writes the file the system
// names by that, never the one the name would name as text. Over generated
// names: links relative and whole, chains, a link to a link as a folder,
// one or two ".." after one or two parts past the link, a target there or
// not, a file beside the link of the same name that must stay.
TEST_F(WriterPathsTest, DotDotAfterALinkGoesUpFromWhereTheLinkLeads) {
  const struct {
    const char* what;
    std::vector<std::pair<const char*, const char*>> links;  // name, text ("@" stands for the test's folder)
  } layouts[] = {
      {"a relative link", {{"proj", "real/a/b"}}},
      {"a whole link", {{"proj", "@/real/a/b"}}},
      {"a chain of links", {{"proj", "hop"}, {"hop", "real/a/b"}}},
      {"a link to a folder with a link in it", {{"proj", "real/a/lb"}, {"real/a/lb", "b"}}},
      {"a link whose text ends in /", {{"proj", "real/a/b/"}}},
  };
  std::mt19937 random(107);
  for (const auto& layout : layouts) {
    for (const char* walk : {"proj/..", "proj/../..", "proj/c/../..", "proj/c/../../..", "proj/../b/.."}) {
      for (const bool there : {false, true}) {
        SCOPED_TRACE(std::string(layout.what) + ", " + walk + (there ? "/e.pmt, there" : "/e.pmt, new"));
        fs::remove_all(dir_);
        fs::create_directories(PathOf("real/a/b/c"));
        for (const auto& [name, text] : layout.links) {
          std::string to = text;
          if (to.starts_with('@')) to = dir_.string() + to.substr(1);
          fs::create_symlink(to, PathOf(name));
        }
        const std::string given = PathOf(std::string(walk) + "/e.pmt");
        // Where the system says the name leads, and where its text alone would.
        const std::string named = (fs::canonical(PathOf(walk)) / "e.pmt").string();
        const std::string asText = fs::path(given).lexically_normal().string();
        ASSERT_NE(named, asText);
        const std::string beside = "a file the name names as text " + std::to_string(random());
        if (asText.starts_with(dir_.string())) Put(asText, beside);
        if (there) Put(named, "the old content");
        bool opened = false;
        std::string failure;
        EXPECT_TRUE(Write(given, "the new content", opened, &failure)) << failure;
        EXPECT_EQ(Read(named), "the new content");
        if (asText.starts_with(dir_.string())) {
          EXPECT_EQ(Read(asText), beside);
        }
        EXPECT_TRUE(LeftNewFiles().empty());
      }
    }
  }
}

// A folder on the way to the target that another process swaps for another
// of the same name after the walk checked it (before the new file is made,
// or while it is written): the new file is made, and takes the target's
// name, in the folder checked, never in what has its name meanwhile; the
// same for a new file, a numbered one and a file written in place. Nothing
// lands in the folder swapped in.
TEST_F(WriterPathsTest, EveryStepIsMadeInTheFolderTheWalkChecked) {
  enum class Kind { Replaced, InPlace, New, Numbered };
  const struct {
    const char* what;
    Kind kind;
  } targets[] = {
      {"a file replaced", Kind::Replaced},
      {"a file written in place", Kind::InPlace},
      {"a new file", Kind::New},
      {"a numbered new file", Kind::Numbered},
  };
  for (const auto& target : targets) {
    for (const char* swapped : {"a", "a/b"}) {
      for (const bool beforeNewFile : {true, false}) {
        // Only a file that is there is checked and opened before its new file is made.
        if (beforeNewFile && (target.kind == Kind::New || target.kind == Kind::Numbered)) continue;
        SCOPED_TRACE(std::string(target.what) + ", " + swapped + " swapped " +
                     (beforeNewFile ? "before the new file is made" : "while it is written"));
        fs::remove_all(dir_);
        UsePrivateFolder();
        fs::create_directories(PathOf("a/b"));
        const std::string name = target.kind == Kind::Numbered ? "a/b/e 1.pmt" : "a/b/e.pmt";
        if (target.kind == Kind::Replaced || target.kind == Kind::InPlace) Put(PathOf(name), "the old content");
        core::RefuseFilesBesideForTests(target.kind == Kind::InPlace ? EACCES : 0);
        // The folder checked goes to "<name>.checked"; a new one, with the
        // folders below it, takes its name.
        const auto swap = [&] {
          fs::rename(PathOf(swapped), PathOf(std::string(swapped) + ".checked"));
          fs::create_directories(PathOf("a/b"));
        };
        if (beforeNewFile) core::BeforeAttributesAreGivenForTests(swap);
        core::ReplacingOutput output;
        const bool opened =
            target.kind == Kind::Numbered
                ? core::OpenNewOutput([&](int n) { return PathOf("a/b/e " + std::to_string(n) + ".pmt"); }, 3, output)
                : core::OpenReplacingOutput(PathOf(name), output);
        core::BeforeAttributesAreGivenForTests({});
        ASSERT_TRUE(opened) << output.failure;
        if (!beforeNewFile) swap();
        EXPECT_TRUE(core::WriteWholeAndClose(output, "the new content")) << output.failure;
        core::RefuseFilesBesideForTests(0);
        const std::string checked = std::string(swapped) == "a" ? "a.checked/b/" : "a/b.checked/";
        EXPECT_EQ(Read(PathOf(checked + fs::path(name).filename().string())), "the new content");
        EXPECT_TRUE(fs::is_empty(PathOf("a/b")));
        EXPECT_TRUE(LeftNewFiles().empty());
      }
    }
  }
}

// A numbered new file (the later prints to PDF files) takes its name when
// it is closed only while nothing has that name: whatever took it meanwhile
// (a file, a link, dangling or not, a folder) stays as it was, the write says
// so, and the new file goes.
TEST_F(WriterPathsTest, ANumberedNameTakenMeanwhileIsNotTaken) {
  const struct {
    const char* what;
    std::function<void(const std::string& name)> take;
    std::function<void(const std::string& name)> check;
  } takers[] = {
      {"a file", [](const std::string& name) { Put(name, "another print"); },
       [](const std::string& name) { EXPECT_EQ(Read(name), "another print"); }},
      {"a dangling link", [](const std::string& name) { fs::create_symlink("nowhere.pdf", name); },
       [](const std::string& name) { EXPECT_TRUE(fs::is_symlink(name)); }},
      {"a link to a file",
       [this](const std::string& name) {
         Put(PathOf("kept.pdf"), "kept");
         fs::create_symlink("kept.pdf", name);
       },
       [this](const std::string& name) {
         EXPECT_TRUE(fs::is_symlink(name));
         EXPECT_EQ(Read(PathOf("kept.pdf")), "kept");
       }},
      {"a folder", [](const std::string& name) { fs::create_directory(name); },
       [](const std::string& name) { EXPECT_TRUE(fs::is_directory(name)); }},
  };
  for (const auto& taker : takers) {
    SCOPED_TRACE(taker.what);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    Put(PathOf("print.pdf"), "the first print");
    core::ReplacingOutput output;
    ASSERT_TRUE(core::OpenNewOutput(
        [&](int n) { return PathOf(n == 1 ? "print.pdf" : "print " + std::to_string(n) + ".pdf"); }, 5, output));
    ASSERT_EQ(output.name, PathOf("print 2.pdf"));
    taker.take(output.name);
    EXPECT_FALSE(core::WriteWholeAndClose(output, "the new print"));
    EXPECT_EQ(output.failure, "File exists");
    taker.check(PathOf("print 2.pdf"));
    EXPECT_EQ(Read(PathOf("print.pdf")), "the first print");
    EXPECT_TRUE(LeftNewFiles().empty());
  }
}

// What is opened is what was looked at: a device put in a file's place
// between the look and the open is refused by the write in place, which
// opens the file itself; a file put in a device's place is never written
// as the device would be (straight into it), but as a file, whole and
// beside it, or not at all where the write fails; another device put in a
// device's place (one whose writes fail, the full device, for the null
// device looked at) is never written for it, and the device written is
// the one a later look found.
TEST_F(WriterPathsTest, WhatIsOpenedIsWhatWasLookedAt) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to make a device";
  const dev_t null = ::makedev(1, 3);
  const auto makeDevice = [&](const std::string& name) {
    ASSERT_EQ(::mknod(name.c_str(), S_IFCHR | 0666, null), 0);
  };
  // A device swapped in for a file written in place.
  {
    SCOPED_TRACE("a device in a file's place");
    const std::string target = TargetWrittenInPlace("e.pmt", "the old content");
    core::BeforeAttributesAreGivenForTests([&] {
      fs::rename(target, PathOf("e.pmt.moved"));
      makeDevice(target);
    });
    bool opened = false;
    std::string failure;
    EXPECT_FALSE(Write(target, "the new content", opened, &failure));
    core::BeforeAttributesAreGivenForTests({});
    core::RefuseFilesBesideForTests(0);
    EXPECT_FALSE(opened);
    EXPECT_EQ(failure, "Not a regular file or a device");
    EXPECT_EQ(Read(PathOf("e.pmt.moved")), "the old content");
    EXPECT_TRUE(PrivateFiles("kept-").empty());
    EXPECT_TRUE(PrivateFiles("new-").empty());
  }
  // A file swapped in for a device, written whole or failing.
  for (const bool fails : {false, true}) {
    SCOPED_TRACE(fails ? "a file in a device's place, the write failing" : "a file in a device's place");
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    const std::string target = PathOf("out");
    makeDevice(target);
    bool swapped = false;
    core::AfterTheTargetIsLookedAtForTests([&] {
      if (std::exchange(swapped, true)) return;
      fs::remove(target);
      Put(target, "the user's content");
    });
    if (fails) core::LimitWritesForTests(0, ENOSPC);
    bool opened = false;
    std::string failure;
    EXPECT_EQ(Write(target, "new", opened, &failure), !fails) << failure;
    core::AfterTheTargetIsLookedAtForTests({});
    core::LimitWritesForTests(-1);
    EXPECT_TRUE(opened) << failure;
    EXPECT_EQ(Read(target), fails ? "the user's content" : "new");
    EXPECT_TRUE(LeftNewFiles().empty());
  }
  // Another device swapped in for the device looked at, and back before the next look.
  {
    SCOPED_TRACE("another device in a device's place");
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    const std::string target = PathOf("out"), full = PathOf("full"), aside = PathOf("null");
    makeDevice(target);
    ASSERT_EQ(::mknod(full.c_str(), S_IFCHR | 0666, ::makedev(1, 7)), 0);
    int looks = 0;
    core::AfterTheTargetIsLookedAtForTests([&] {
      ++looks;
      if (looks == 1) {
        fs::rename(target, aside);
        fs::rename(full, target);
      } else if (looks == 2) {
        fs::rename(target, full);
        fs::rename(aside, target);
      }
    });
    bool opened = false;
    std::string failure;
    EXPECT_TRUE(Write(target, "new", opened, &failure)) << failure;
    core::AfterTheTargetIsLookedAtForTests({});
    EXPECT_EQ(failure, "");
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_rdev, null);
  }
}

}  // namespace
}  // namespace safewrite_test
