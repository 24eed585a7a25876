// What a new file that replaces a target takes from it: the attributes of
// the very file that was checked, read from one descriptor of it, never from
// its name again; and never the program's own mark of a write in place,
// which told of the old file, not of the new, whole one.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "core/SafeWriteFixture.h"
#include "support/ModesApplyToRoot.h"

namespace safewrite_test {
namespace {

constexpr const char* kNote = "user.team.note";
constexpr const char* kCopying = "user.pelmar.copying";

// The value of the file's attribute, or "(none)".
std::string Attribute(const std::string& path, const char* name) {
  char value[4096];
  const ssize_t n = ::getxattr(path.c_str(), name, value, sizeof value);
  return n < 0 ? std::string("(none)") : std::string(value, static_cast<size_t>(n));
}

void SetAttribute(const std::string& path, const char* name, const std::string& value) {
  ASSERT_EQ(::setxattr(path.c_str(), name, value.data(), value.size(), 0), 0) << name;
}

// While the new file is made, the target's name is made a link to another
// file (one that its owner would not have the file's readers see): the new
// file still takes the attributes of the file checked, and none of the
// other's (root's trusted ones among them, where root writes).
TEST_F(ReplacingOutputTest, TheNewFileTakesTheAttributesOfTheFileChecked) {
  if (!MarksKept()) GTEST_SKIP() << "the file system keeps no extended attributes";
  const bool root = ::geteuid() == 0;
  const std::string target = PathOf("est.pmt"), other = PathOf("other.pmt");
  Put(target, "the old estimate");
  SetAttribute(target, kNote, "the team's");
  Put(other, "another file");
  SetAttribute(other, kNote, "the other file's");
  SetAttribute(other, "user.secret", "the other file's secret");
  if (root) SetAttribute(other, "trusted.secret", "root's secret");
  core::BeforeAttributesAreGivenForTests([&] {
    fs::create_symlink("other.pmt", PathOf("swap"));
    fs::rename(PathOf("swap"), target);
  });
  bool opened = false;
  const bool written = Write(target, "the new estimate", opened);
  core::BeforeAttributesAreGivenForTests({});
  EXPECT_TRUE(written);
  EXPECT_FALSE(fs::is_symlink(target));
  EXPECT_EQ(Read(target), "the new estimate");
  EXPECT_EQ(Attribute(target, kNote), "the team's");
  EXPECT_EQ(Attribute(target, "user.secret"), "(none)");
  EXPECT_EQ(Attribute(target, "trusted.secret"), "(none)");
  EXPECT_EQ(Read(other), "another file");
}

// A file of the user's own that the user may write but not read, with an
// attribute: while the new file is made, the target's name is made a link
// to another such file of the user's. The read access its attributes need
// is lent to the file checked, through its descriptor: the new file takes
// that file's attribute and mode, and the other file keeps its own mode.
TEST_F(ReplacingOutputTest, TheOwnersReadIsLentToTheFileCheckedNotToItsName) {
  if (!MarksKept()) GTEST_SKIP() << "the file system keeps no extended attributes";
  const std::string target = PathOf("est.pmt"), other = PathOf("other.pmt");
  for (const auto& [path, note] : {std::pair{target, "the team's"}, std::pair{other, "the other file's"}}) {
    Put(path, "the old estimate");
    SetAttribute(path, kNote, note);
    ASSERT_EQ(::chmod(path.c_str(), 0200), 0);
  }
  core::BeforeAttributesAreGivenForTests([&] {
    fs::create_symlink("other.pmt", PathOf("swap"));
    fs::rename(PathOf("swap"), target);
  });
  bool opened = false, written = false;
  {
    const test_support::ModesApplyToRoot modes;
    written = Write(target, "the new estimate", opened);
  }
  core::BeforeAttributesAreGivenForTests({});
  EXPECT_TRUE(written);
  EXPECT_FALSE(fs::is_symlink(target));
  EXPECT_EQ(Read(target), "the new estimate");
  EXPECT_EQ(Attribute(target, kNote), "the team's");
  struct stat st {};
  for (const std::string& path : {target, other}) {
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0200u) << path;
  }
  EXPECT_EQ(Read(other), "the old estimate");
}

// A write in place cut short leaves its mark on the file (here one of
// another private folder: a member's write of a team's file). The owner's
// next save replaces the file by a new one, which keeps the file's own
// attributes but not the mark: the new file is whole, and no later reader is
// told it may have been cut short.
TEST_F(ReplacingOutputTest, TheMarkOfACutWriteInPlaceIsNotKeptByTheNextSave) {
  if (!MarksKept()) GTEST_SKIP() << "the file system keeps no mark of a copy";
  const std::string old = "998 the old estimate\r\n" + std::string(3000, 'o');
  const std::string fresh = "999 the new estimate\r\n" + std::string(2000, 'n');
  const std::string target = TargetWrittenInPlace("est.pmt", old);
  SetAttribute(target, kNote, "the team's");
  KilledInItsLastCopy(target, old, fresh, 700);
  ASSERT_NE(Attribute(target, kCopying), "(none)") << "the cut write's mark";
  ::setenv("XDG_STATE_HOME", PathOf("owner").c_str(), 1);
  core::RefuseFilesBesideForTests(0);
  boxes.Clear();
  bool opened = false;
  EXPECT_TRUE(Write(target, "the owner's save", opened));
  EXPECT_EQ(boxes.LastText(), UnconfirmedMark(target));
  EXPECT_EQ(Read(target), "the owner's save");
  EXPECT_EQ(Attribute(target, kCopying), "(none)");
  EXPECT_EQ(Attribute(target, kNote), "the team's");
  boxes.Clear();
  core::RecoverInterruptedWrite(target);
  EXPECT_EQ(boxes.LastText(), "");
}

}  // namespace
}  // namespace safewrite_test
