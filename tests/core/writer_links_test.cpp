// A writer follows a symbolic link only where the system would follow it for
// the one who writes: in a folder that others may write and that has the
// sticky bit (/tmp, a team's drop folder), only a link of the writer's own or
// of the folder's owner; a link that another user put there is refused,
// named, and nothing is written or made through it. That holds for a link
// used as a folder on the way as well as for the file's own name: another
// user's link to the writer's private folder put in /tmp leads nowhere.
// Elsewhere a link is followed as editors follow it: the file it names is
// replaced, the link stays. Each link of a chain is judged in its own folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "core/SafeWriteFixture.h"

namespace safewrite_test {
namespace {

// The user whose files the links point at, who writes through them, and
// the user who put links in the way.
constexpr uid_t kWriter = kFirstUser, kPlanter = kSecondUser;
constexpr gid_t kTeam = 4203;

constexpr const char* kThesis = "the writer's own private text";

class FollowedLinksTest : public ReplacingOutputTest {
 public:
  // The folders: "shared" as /tmp is (root's, 1777); "team", root's, that
  // the team's group may write (1770); "group", root's, that the team's group
  // may write and anyone may read (1775); "theirs", the planter's own of mode
  // 1777; "open", which anyone may write (0777, not sticky); "mine", the
  // writer's private folder (0700) holding "thesis.txt" (0600); "root", root's
  // own (0755) holding "root.txt" (0644); "private", root's own (0700)
  // holding "secret.txt" (0600).
  void MakeFolders() {
    ASSERT_EQ(::chmod(dir_.c_str(), 0755), 0);
    const struct {
      const char* name;
      uid_t owner;
      gid_t group;
      mode_t mode;
    } folders[] = {
        {"shared", 0, 0, 01777},        {"team", 0, kTeam, 01770},   {"theirs", kPlanter, kPlanter, 01777},
        {"open", 0, 0, 0777},           {"mine", kWriter, kWriter, 0700}, {"root", 0, 0, 0755},
        {"state", kWriter, kWriter, 0700}, {"group", 0, kTeam, 01775}, {"private", 0, 0, 0700},
    };
    for (const auto& f : folders) {
      fs::create_directory(PathOf(f.name));
      ASSERT_EQ(::chown(PathOf(f.name).c_str(), f.owner, f.group), 0);
      ASSERT_EQ(::chmod(PathOf(f.name).c_str(), f.mode), 0);
    }
    MakeFile("mine/thesis.txt", kThesis, kWriter, 0600);
    MakeFile("root/root.txt", "root's own", 0, 0644);
    MakeFile("private/secret.txt", "root's secret", 0, 0600);
  }
  void MakeFile(const std::string& name, const std::string& content, uid_t owner, mode_t mode) {
    Put(PathOf(name), content);
    ASSERT_EQ(::chown(PathOf(name).c_str(), owner, owner), 0);
    ASSERT_EQ(::chmod(PathOf(name).c_str(), mode), 0);
  }
  // A link of that owner at `name`, pointing at `to`.
  void Link(const std::string& name, const std::string& to, uid_t owner) {
    fs::create_symlink(to, PathOf(name));
    ASSERT_EQ(::lchown(PathOf(name).c_str(), owner, owner), 0);
  }
  std::vector<std::string> NamesIn(const std::string& folder) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(PathOf(folder))) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(FollowedLinksTest, ALinkIsFollowedOnlyWhereTheSystemWouldFollowIt) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to plant links of other users and to write as them";
  const struct {
    const char* what;
    uid_t writer;
    const char* name;  // written through
    // The links, in order: each name, its owner and what it points at
    // ("@" stands for the test's folder).
    std::vector<std::tuple<const char*, uid_t, const char*>> links;
    const char* refused;  // the link named, or empty: followed
    const char* target;   // the file the links end at
    const char* before;   // what it held (empty: none)
  } cases[] = {
      {"another user's link to the writer's private file, in a folder as /tmp", kWriter, "shared/r.rep",
       {{"shared/r.rep", kPlanter, "@/mine/thesis.txt"}}, "shared/r.rep", "mine/thesis.txt", kThesis},
      {"another user's link to a new name in the writer's private folder", kWriter, "shared/n.rep",
       {{"shared/n.rep", kPlanter, "@/mine/new.txt"}}, "shared/n.rep", "mine/new.txt", ""},
      {"the writer's own link there", kWriter, "shared/own.rep", {{"shared/own.rep", kWriter, "../mine/thesis.txt"}},
       "", "mine/thesis.txt", kThesis},
      {"a link of the folder's owner", kWriter, "theirs/r.rep", {{"theirs/r.rep", kPlanter, "@/mine/thesis.txt"}}, "",
       "mine/thesis.txt", kThesis},
      {"another user's link in a folder without the sticky bit", kWriter, "open/r.rep",
       {{"open/r.rep", kPlanter, "@/mine/thesis.txt"}}, "", "mine/thesis.txt", kThesis},
      {"the writer's own link to another user's link in a folder as /tmp", kWriter, "mine/via",
       {{"mine/via", kWriter, "@/shared/r.rep"}, {"shared/r.rep", kPlanter, "@/mine/thesis.txt"}}, "shared/r.rep",
       "mine/thesis.txt", kThesis},
      {"the writer's own links through a folder as /tmp", kWriter, "mine/via",
       {{"mine/via", kWriter, "../shared/own.rep"}, {"shared/own.rep", kWriter, "../open/r.rep"},
        {"open/r.rep", kPlanter, "../mine/thesis.txt"}},
       "", "mine/thesis.txt", kThesis},
      {"root's save through a member's link in a team's folder", 0, "team/r.rep",
       {{"team/r.rep", kWriter, "@/root/root.txt"}}, "team/r.rep", "root/root.txt", "root's own"},
      // A link as a folder on the way.
      {"another user's link to the writer's private folder, in a folder as /tmp", kWriter, "shared/work/thesis.txt",
       {{"shared/work", kPlanter, "@/mine"}}, "shared/work", "mine/thesis.txt", kThesis},
      {"another user's link to the writer's private folder, a new name in it", kWriter, "shared/work/e.pmt",
       {{"shared/work", kPlanter, "@/mine"}}, "shared/work", "mine/e.pmt", ""},
      {"another user's link as a folder further up", kWriter, "shared/work/sub/../thesis.txt",
       {{"shared/work", kPlanter, "@/mine"}}, "shared/work", "mine/thesis.txt", kThesis},
      {"another user's relative link to the writer's private folder", kWriter, "shared/work/thesis.txt",
       {{"shared/work", kPlanter, "../mine"}}, "shared/work", "mine/thesis.txt", kThesis},
      {"another user's link in a folder of mode 1775", kWriter, "group/work/thesis.txt",
       {{"group/work", kPlanter, "@/mine"}}, "group/work", "mine/thesis.txt", kThesis},
      {"the writer's own link to a folder, through another user's link to the writer's folder", kWriter,
       "mine/via/thesis.txt", {{"mine/via", kWriter, "@/shared/work"}, {"shared/work", kPlanter, "@/mine"}},
       "shared/work", "mine/thesis.txt", kThesis},
      {"the writer's own link as a folder there", kWriter, "shared/work/thesis.txt",
       {{"shared/work", kWriter, "@/mine"}}, "", "mine/thesis.txt", kThesis},
      {"a link of the folder's owner as a folder", kWriter, "theirs/work/thesis.txt",
       {{"theirs/work", kPlanter, "@/mine"}}, "", "mine/thesis.txt", kThesis},
      {"another user's link as a folder in a folder without the sticky bit", kWriter, "open/work/thesis.txt",
       {{"open/work", kPlanter, "@/mine"}}, "", "mine/thesis.txt", kThesis},
      {"root's save through a member's link to root's private folder", 0, "team/work/secret.txt",
       {{"team/work", kWriter, "@/private"}}, "team/work", "private/secret.txt", "root's secret"},
      {"root's new file through a member's link to root's private folder", 0, "shared/work/made.txt",
       {{"shared/work", kWriter, "@/private"}}, "shared/work", "private/made.txt", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    MakeFolders();
    for (const auto& [name, owner, to] : c.links) {
      std::string text = to;
      if (text.starts_with('@')) text = dir_.string() + text.substr(1);
      Link(name, text, owner);
    }
    const std::string targetFolder = fs::path(c.target).parent_path().string();
    const std::vector<std::string> namesBefore = NamesIn(targetFolder);
    const std::string path = PathOf(c.name);
    const std::string said = RunAs(c.writer, [&] {
      ::setenv("XDG_STATE_HOME", PathOf("state").c_str(), 1);
      bool opened = false;
      std::string failure;
      return Write(path, "the new content", opened, &failure) ? std::string("written") : failure;
    });
    if (std::string(c.refused).empty()) {
      EXPECT_EQ(said, "written");
      EXPECT_EQ(Read(PathOf(c.target)), "the new content");
    } else {
      // The name given names the link where it is the one refused.
      const std::string named = c.refused == std::string(c.name) ? "" : " (" + PathOf(c.refused) + ")";
      EXPECT_EQ(said, "Another user's symbolic link in a folder others may write is not followed" + named);
      EXPECT_EQ(fs::exists(PathOf(c.target)), std::string(c.before).size() > 0);
      if (fs::exists(PathOf(c.target))) {
        EXPECT_EQ(Read(PathOf(c.target)), c.before);
      }
      EXPECT_EQ(NamesIn(targetFolder), namesBefore);
    }
    for (const auto& [name, owner, to] : c.links) EXPECT_TRUE(fs::is_symlink(PathOf(name))) << name;
  }
}

// A link that takes the target's name after the writer checked it (another
// process of the user, a tool that swaps files) is never followed: the new
// file takes the name, or the write in place, which opens the target again,
// refuses it. The file the link points at keeps its bytes.
TEST_F(FollowedLinksTest, ALinkThatTakesTheTargetsPlaceMeanwhileIsNotFollowed) {
  for (const bool inPlace : {false, true}) {
    SCOPED_TRACE(inPlace ? "written in place" : "a new file beside it");
    const std::string target = TargetWrittenInPlace("e.pmt", "the old content");
    core::RefuseFilesBesideForTests(inPlace ? EACCES : 0);
    Put(PathOf("other.pmt"), "another file's content");
    core::BeforeAttributesAreGivenForTests([&] {
      fs::rename(target, PathOf("e.pmt.moved"));
      fs::create_symlink(PathOf("other.pmt"), target);
    });
    bool opened = false;
    const bool written = Write(target, "the new content", opened);
    core::BeforeAttributesAreGivenForTests({});
    EXPECT_EQ(Read(PathOf("other.pmt")), "another file's content");
    EXPECT_EQ(written, !inPlace);
    EXPECT_EQ(fs::is_symlink(target), inPlace);
    if (!inPlace) {
      EXPECT_EQ(Read(target), "the new content");
    }
  }
}

}  // namespace
}  // namespace safewrite_test
