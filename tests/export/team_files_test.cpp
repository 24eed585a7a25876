// A file that a team shares keeps what makes it the team's when one of them
// writes it, whichever writer of the two programs does: an estimate saved,
// a print to a file, a workbook or CSV export, a model or every history
// saved by Tormet. A file replaced by a new one keeps its owner, group,
// mode and extended attributes (access control lists among them); a file
// with a second link, or one the new file could not be given all of that,
// is written in place, so that every link sees the new content.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "calibration/History.h"
#include "calibration/HistoryFile.h"
#include "core/Messages.h"
#include "core/ReplacingOutput.h"
#include "export/GridFixture.h"
#include "export/WorkbookExport.h"
#include "export/WorkbookSupport.h"
#include "export/csv/CsvExport.h"
#include "export/workbook/update/WorkbookUpdate.h"
#include "modelfiles/EditorServices.h"
#include "modelfiles/ModelFileWriter.h"
#include "models/Catalogue.h"
#include "models/ModelRecord.h"
#include "support/FileBytes.h"
#include "support/WriteRows.h"

namespace export_test::team_files {
namespace {

namespace fs = std::filesystem;

// The team's group, two of its members and the group of users they all have
// as their own (the tests that run as root).
constexpr gid_t kTeam = 4313, kUsers = 4300;
constexpr uid_t kMember = 4311, kOtherMember = 4312;

constexpr const char* kAttribute = "user.team.note";
constexpr const char* kOld = "998 the user's own\r\n";

// An access control list (its form as an extended attribute: version 2,
// then entries of tag, permissions and id) that gives the owner write
// access, another member read access and no one else any.
constexpr const char* kAcl = "system.posix_acl_access";
const std::string kOtherMayRead = [] {
  std::string acl;
  const auto put = [&](uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) acl.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
  };
  const uint32_t none = 0xFFFFFFFF;
  put(2, 4);
  // The owner, another member, the file's group, the mask, others.
  const uint32_t entries[][3] = {
      {0x01, 2, none}, {0x02, 4, kOtherMember}, {0x04, 0, none}, {0x10, 4, none}, {0x20, 0, none}};
  for (const auto& entry : entries) {
    put(entry[0], 2);
    put(entry[1], 2);
    put(entry[2], 4);
  }
  return acl;
}();

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string Attribute(const std::string& path, const char* name = kAttribute) {
  char value[256];
  const ssize_t n = ::getxattr(path.c_str(), name, value, sizeof value);
  return n < 0 ? std::string("(none)") : std::string(value, static_cast<size_t>(n));
}

struct stat Identity(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st;
}

// Every writer of the programs, given the full file name.
struct Writer {
  const char* what;
  const char* fileName;
  std::function<void(const std::string& path)> write;
  // Whether it reads the file it writes into first, to keep what it does not
  // write (a workbook's other sheets): it cannot write into a file it may
  // not read.
  bool readsFirst = false;
};

class TeamFilesTest : public GridFixture {
 protected:
  void SetUp() override {
    GridFixture::SetUp();
    if (const char* state = std::getenv("XDG_STATE_HOME")) savedState_ = state;
    exports::ResetWorkbookExport();
    model_ = models::NewCOCOMO85Model();
    modelfiles::SetCurrentModel(model_);
    calibration::ResetHistories();
    ASSERT_TRUE(calibration::EnsureHistoryList(2));
  }
  void TearDown() override {
    modelfiles::SetCurrentModel(nullptr);
    models::FreeModelRecord(model_);
    calibration::ResetHistories();
    exports::ResetWorkbookExport();
    ::setenv("XDG_STATE_HOME", savedState_.c_str(), 1);
    GridFixture::TearDown();
  }

  // Whether the test folder's file system keeps extended attributes.
  static bool KeepsAttributes(const TempFolder& folder) {
    const std::string probe = folder.File("probe");
    std::ofstream(probe) << "";
    const bool kept = ::setxattr(probe.c_str(), "user.probe", "1", 1, 0) == 0;
    fs::remove(probe);
    return kept;
  }

  // The file the writer is to write: the user's own text, of the owner and
  // group given, of the mode given, with an extended attribute (unless
  // `attribute` is false) and, with `linked`, a second link beside it.
  static std::string Prepare(const TempFolder& folder, const Writer& writer, uid_t owner, gid_t group, bool linked,
                             mode_t mode = 0664, bool attribute = true) {
    const std::string path = folder.File(writer.fileName);
    std::ofstream(path, std::ios::binary) << kOld;
    if (attribute) {
      EXPECT_EQ(::setxattr(path.c_str(), kAttribute, "the team's", 10, 0), 0);
    }
    if (owner != ::geteuid() || group != ::getegid()) {
      EXPECT_EQ(::chown(path.c_str(), owner, group), 0);
    }
    EXPECT_EQ(::chmod(path.c_str(), mode), 0);
    if (linked) fs::create_hard_link(path, folder.File("other link"));
    return path;
  }

  // The writer's (root's: 0) private folder, in `home` (mode 0755), made
  // the one this process uses.
  static std::string PrivateStateOf(const TempFolder& home, uid_t writer) {
    EXPECT_EQ(::chmod(home.Path().c_str(), 0755), 0);
    const std::string state = home.File("state");
    fs::create_directory(state);
    EXPECT_EQ(::chown(state.c_str(), writer, writer == 0 ? 0 : kUsers), 0);
    EXPECT_EQ(::chmod(state.c_str(), 0700), 0);
    ::setenv("XDG_STATE_HOME", state.c_str(), 1);
    return state;
  }

  // Runs the writer; the text of its last box (none: empty).
  std::string LastBoxOf(const Writer& writer, const std::string& path) {
    boxes_.Clear();
    boxes_.Answer(platform::mrOk);
    writer.write(path);
    return boxes_.LastText();
  }

  // Runs the writer; the texts of every box it showed, in order.
  std::string BoxesOf(const Writer& writer, const std::string& path) {
    LastBoxOf(writer, path);
    std::string texts;
    for (const platform::MessageRequest& box : boxes_.Shown()) texts += (texts.empty() ? "" : " | ") + box.text;
    return texts;
  }

  // Runs the writer; the error it reported, with its box, or "no error".
  std::string Reported(const Writer& writer, const std::string& path) {
    core::ClearLastErrorCode();
    const std::string box = LastBoxOf(writer, path);
    return core::LastErrorCode() < 0 ? "no error" : "error " + std::to_string(core::LastErrorCode()) + ": " + box;
  }

  // Runs the writer; what came of it: "written", or the error and the box.
  std::string Write(const Writer& writer, const std::string& path) {
    const std::string reported = Reported(writer, path);
    return Bytes(path) != kOld ? "written" : reported;
  }

  // Runs the writer in a child process of a member of the team (the group
  // of users their own, the team's a further one), its private folder in
  // `state`; what came of it.
  std::string WriteAsMember(uid_t member, const Writer& writer, const std::string& path, const std::string& state) {
    return AsMember(member, state, [&] { return Write(writer, path); });
  }

  // Runs `body` in a child process of that member; what it returned.
  static std::string AsMember(uid_t member, const std::string& state, const std::function<std::string()>& body) {
    int result[2];
    if (::pipe(result) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(result[0]);
      const gid_t groups[] = {kUsers, kTeam};
      std::string said = "not the member";
      if (::setgroups(2, groups) == 0 && ::setgid(kUsers) == 0 && ::setuid(member) == 0) {
        ::setenv("XDG_STATE_HOME", state.c_str(), 1);
        said = body();
      }
      (void)!::write(result[1], said.data(), said.size());
      std::_Exit(0);
    }
    ::close(result[1]);
    std::string said;
    char buffer[1024];
    for (ssize_t n = 0; (n = ::read(result[0], buffer, sizeof buffer)) > 0;) said.append(buffer, static_cast<size_t>(n));
    ::close(result[0]);
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    return said;
  }

  const Writer writers_[6] = {
      {"an estimate saved", "est.pmt",
       [](const std::string& path) { test_support::RunLine("save \"" + path + "\""); }},
      {"a print to a file", "r.rep",
       [](const std::string& path) { test_support::RunLine("print details \"" + path + "\""); }},
      {"a workbook export", "Estimate1.xlsx",
       [](const std::string& path) {
         exports::Folders().workbooks = fs::path(path).parent_path().string();
         exports::ExportReport(core::curest, 155, false);
       },
       true},
      {"a CSV export", "Estimate1 Names.csv",
       [](const std::string& path) { exports::ExportCsv(core::curest, 110, path); }},
      {"a model saved by Tormet", "team.mdl", [](const std::string& path) { modelfiles::SaveModelFile(path, true); }},
      {"every history saved by Tormet", "team.hst",
       [](const std::string& path) { calibration::SaveAllHistoriesAs(path); }},
  };
  models::ModelRecord* model_ = nullptr;
  std::string savedState_;
};

// The user's own file: a new file takes its place with its mode and its
// extended attribute; with a second link it is written in place, and the
// other link sees the new content.
TEST_F(TeamFilesTest, EveryWriterKeepsTheModeAttributesAndLinksOfTheFile) {
  for (const Writer& writer : writers_) {
    for (const bool linked : {false, true}) {
      SCOPED_TRACE(std::string(writer.what) + (linked ? ", a second link" : ""));
      TempFolder folder;
      if (!KeepsAttributes(folder)) GTEST_SKIP() << "the test folder's file system keeps no extended attributes";
      ::setenv("XDG_STATE_HOME", folder.File("state").c_str(), 1);
      const std::string path = Prepare(folder, writer, ::geteuid(), ::getegid(), linked);
      const struct stat before = Identity(path);
      EXPECT_EQ(Write(writer, path), "written");
      const struct stat after = Identity(path);
      EXPECT_EQ(after.st_mode & 07777, 0664u);
      EXPECT_EQ(Attribute(path), "the team's");
      EXPECT_EQ(after.st_ino == before.st_ino, linked);
      if (linked) {
        EXPECT_EQ(Bytes(folder.File("other link")), Bytes(path));
      }
    }
  }
}

// A folder of the team's group (mode 0775, no set-group-id bit), its files
// of a member and the team's group, mode 0664. A member's save keeps the
// team's group; a file of another member is written in place, which keeps
// its owner; root's save keeps the owner and group of the file. Each keeps
// the extended attribute and the mode; a second link sees the new content.
TEST_F(TeamFilesTest, EveryWriterKeepsTheOwnerAndTheTeamsGroupOfTheFile) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to make the team's members and to act as them";
  const struct {
    const char* what;
    uid_t owner;
    uid_t writer;  // 0: root
    bool linked;
    bool inPlace;
  } cases[] = {
      {"a member's own file", kMember, kMember, false, false},
      {"a member's own file with a second link", kMember, kMember, true, true},
      {"another member's file", kOtherMember, kMember, false, true},
      {"a member's file written by root", kMember, 0, false, false},
  };
  for (const Writer& writer : writers_) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(writer.what) + ", " + c.what);
      TempFolder folder;
      if (!KeepsAttributes(folder)) GTEST_SKIP() << "the test folder's file system keeps no extended attributes";
      ASSERT_EQ(::chown(folder.Path().c_str(), 0, kTeam), 0);
      ASSERT_EQ(::chmod(folder.Path().c_str(), 0775), 0);
      // The private folder lies outside the team's folder, which others may change.
      TempFolder home;
      const std::string state = PrivateStateOf(home, c.writer);
      const std::string path = Prepare(folder, writer, c.owner, kTeam, c.linked);
      const struct stat before = Identity(path);
      EXPECT_EQ(c.writer == 0 ? Write(writer, path) : WriteAsMember(c.writer, writer, path, state), "written");
      const struct stat after = Identity(path);
      EXPECT_EQ(after.st_uid, c.owner);
      EXPECT_EQ(after.st_gid, kTeam);
      EXPECT_EQ(after.st_mode & 07777, 0664u);
      EXPECT_EQ(Attribute(path), "the team's");
      EXPECT_EQ(after.st_ino == before.st_ino, c.inPlace);
      if (c.linked) {
        EXPECT_EQ(Bytes(folder.File("other link")), Bytes(path));
      }
    }
  }
}

// A member's own file that the member may write but not read (mode 0200),
// in the member's folder: with an extended attribute of the user's own
// namespace (as desktops put on files they fetch), without one, and with an
// access control list too that lets another member read it. The member's
// save replaces it, as root's does: the new content, with the owner, mode
// and attributes of the file it replaced; and the file replaced has its
// own mode back. A writer that must read the file to keep what it does not
// write refuses it, as the system says, and leaves it as it was.
TEST_F(TeamFilesTest, EveryWriterWritesAFileItsOwnerMayWriteButNotRead) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to write as a member, for whom the modes hold";
  const struct {
    const char* what;
    uid_t writer;  // 0: root
    bool attribute;
    bool acl;
  } cases[] = {
      {"with an attribute", kMember, true, false},
      {"without an attribute", kMember, false, false},
      {"with an attribute and an access control list", kMember, true, true},
      {"written by root", 0, true, false},
  };
  for (const Writer& writer : writers_) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(writer.what) + ", " + c.what);
      TempFolder folder, home;
      if (!KeepsAttributes(folder)) GTEST_SKIP() << "the test folder's file system keeps no extended attributes";
      ASSERT_EQ(::chown(folder.Path().c_str(), kMember, kUsers), 0);
      const std::string state = PrivateStateOf(home, c.writer);
      const std::string path = Prepare(folder, writer, kMember, kUsers, false, 0200, c.attribute);
      if (c.acl) {
        ASSERT_EQ(::setxattr(path.c_str(), kAcl, kOtherMayRead.data(), kOtherMayRead.size(), 0), 0);
      }
      const std::string acl = Attribute(path, kAcl);
      const mode_t mode = Identity(path).st_mode & 07777;
      const int replaced = ::open(path.c_str(), O_PATH | O_CLOEXEC);
      const auto write = [&] { return Reported(writer, path); };
      const std::string reported = c.writer == 0 ? write() : AsMember(c.writer, state, write);
      const bool refused = writer.readsFirst && c.writer != 0;
      EXPECT_EQ(reported, refused ? "error 24: Can't open file.  Permission denied:\r" + path : "no error");
      EXPECT_EQ(Bytes(path) == kOld, refused);
      const struct stat after = Identity(path);
      EXPECT_EQ(after.st_uid, kMember);
      EXPECT_EQ(after.st_mode & 07777, mode);
      EXPECT_EQ(Attribute(path), c.attribute ? "the team's" : "(none)");
      EXPECT_EQ(Attribute(path, kAcl), acl);
      struct stat old {};
      EXPECT_EQ(::fstat(replaced, &old), 0);
      EXPECT_EQ(old.st_ino == after.st_ino, refused);
      EXPECT_EQ(old.st_mode & 07777, mode);
      ::close(replaced);
    }
  }
}

// In a folder as /tmp is (root's, mode 1777), another member puts links
// under the names the writers write: one to a private file of the member's
// (mode 0600, in the member's folder of mode 0700), one to a new name in that
// folder; or a link to that private folder, through which the writers are
// given a name. Every writer refuses them, naming the link, and asks nothing
// first: no question about a file it will not write. The file is not changed
// and nothing is made beside it. A link of the member's own there is
// followed: the file it names is written, and the link stays.
TEST_F(TeamFilesTest, EveryWriterFollowsALinkInAFolderAsTmpOnlyWhereItIsTheWritersOwn) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to plant another member's links and to write as a member";
  const struct {
    const char* what;
    uid_t linkOwner;
    bool asFolder;  // the link, named "work", leads to the private folder; else to the file itself
    bool existing;  // the file the link leads to is there (the member's own text)
    bool followed;
  } cases[] = {
      {"another member's link to the member's private file", kOtherMember, false, true, false},
      {"another member's link to a new name in the member's private folder", kOtherMember, false, false, false},
      {"the member's own link", kMember, false, true, true},
      {"another member's link to the member's private folder", kOtherMember, true, true, false},
      {"another member's link to the private folder, a new name in it", kOtherMember, true, false, false},
      {"the member's own link to the private folder", kMember, true, true, true},
  };
  for (const Writer& writer : writers_) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(writer.what) + ", " + c.what);
      TempFolder shared, home;
      ASSERT_EQ(::chmod(shared.Path().c_str(), 01777), 0);
      ASSERT_EQ(::chmod(home.Path().c_str(), 0755), 0);
      const std::string mine = home.File("mine"), state = home.File("state");
      for (const std::string& folder : {mine, state}) {
        fs::create_directory(folder);
        ASSERT_EQ(::chown(folder.c_str(), kMember, kUsers), 0);
        ASSERT_EQ(::chmod(folder.c_str(), 0700), 0);
      }
      const std::string target = mine + "/" + writer.fileName;
      if (c.existing) {
        std::ofstream(target, std::ios::binary) << kOld;
        ASSERT_EQ(::chown(target.c_str(), kMember, kUsers), 0);
        ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
      }
      const std::string link = shared.File(c.asFolder ? "work" : writer.fileName);
      const std::string path = c.asFolder ? link + "/" + writer.fileName : link;
      fs::create_symlink(c.asFolder ? mine : target, link);
      ASSERT_EQ(::lchown(link.c_str(), c.linkOwner, kUsers), 0);
      std::vector<std::string> namesBefore;
      for (const auto& entry : fs::directory_iterator(mine)) namesBefore.push_back(entry.path().filename().string());
      const std::string said = AsMember(kMember, state, [&] { return BoxesOf(writer, path); });
      EXPECT_TRUE(fs::is_symlink(link));
      if (c.followed) {
        EXPECT_NE(Bytes(target), kOld);
        EXPECT_EQ(said.find("not followed"), std::string::npos) << said;
        continue;
      }
      // The one box: the refusal, naming the link where it is a folder on the way.
      const std::string which = c.asFolder ? " (" + link + ")" : "";
      EXPECT_EQ(said, "Can't open file.  Another user's symbolic link in a folder others may write is not followed" +
                          which + ":\r" + path);
      EXPECT_EQ(fs::exists(target), c.existing);
      if (c.existing) {
        EXPECT_EQ(Bytes(target), kOld);
      }
      std::vector<std::string> names;
      for (const auto& entry : fs::directory_iterator(mine)) names.push_back(entry.path().filename().string());
      EXPECT_EQ(names, namesBefore);
    }
  }
}

// Every writer given a file, over a sample of the generated rows
// (tests/support/WriteRows.h): as each user a file is shared with (the
// file's owner, in its group or not; a member of its group; another user;
// root, also without CAP_FSETID), of each mode and special bit, with access
// control lists whose read and write come from different entries, in
// folders of each kind and attribute, a file append-only or immutable, or a
// new name: the file is written where the system lets the user write it
// (and, for a writer that reads it first, read it), asked as that user,
// keeping its mode (every bit the system lets the user keep), owner, group,
// attribute and access control list; otherwise it is refused, the reason
// told alone, nothing asked first, and the file left as it was. Nothing is
// left beside it.
TEST_F(TeamFilesTest, EveryWriterWritesWhatTheSystemLetsItsUserWrite) {
  using namespace test_support::write_rows;
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to make files of other users and to write as them";
  TempFolder folder;
  if (!KeepsAttributes(folder)) GTEST_SKIP() << "the test folder's file system keeps no extended attributes";
  ASSERT_EQ(::chmod(folder.Path().c_str(), 0755), 0);
  const auto stateOf = [&](uid_t user) { return folder.File(user == 0 ? "state-root" : "state-user"); };
  for (const uid_t user : {kWriter, uid_t{0}}) {
    ASSERT_EQ(::mkdir(stateOf(user).c_str(), 0700), 0);
    ASSERT_EQ(::chown(stateOf(user).c_str(), user, user), 0);
  }
  const FlagsClearedAtEnd cleared(folder.Path());
  const bool flagsKept = FlagsKept(folder.Path());
  const std::vector<Row> rows = RowsMade(SampledRows(), flagsKept);
  for (size_t w = 0; w < std::size(writers_); ++w) {
    const auto& writer = writers_[w];
    SCOPED_TRACE(writer.what);
    const auto folderOf = [&](size_t i) { return folder.File("w" + std::to_string(w) + "-" + std::to_string(i)); };
    const auto fileOf = [&](size_t i) { return folderOf(i) + "/" + writer.fileName; };
    std::vector<Seen> before;
    for (size_t i = 0; i < rows.size(); ++i) {
      ASSERT_TRUE(MakeRowFile(rows[i], folderOf(i), fileOf(i), kOld));
      before.push_back(Look(fileOf(i)));
    }
    const std::vector<std::string> said = EachRowAsItsUser(
        rows, [&](uid_t user) { ::setenv("XDG_STATE_HOME", stateOf(user).c_str(), 1); },
        [&](size_t i) { return WhatTheSystemLets(rows[i], fileOf(i)) + "\nboxes: " + BoxesOf(writer, fileOf(i)); });
    for (size_t i = 0; i < rows.size(); ++i) {
      SCOPED_TRACE(Describe(rows[i]));
      const std::string mayRead = LineOf(said[i], "may read");
      std::string expected = Expected(rows[i], said[i]);
      // A writer that reads the file first is refused as the system refuses its read.
      if (writer.readsFirst && !rows[i].newName && !expected.starts_with("refused") && mayRead != "yes") {
        expected = "refused: " + mayRead;
      }
      const std::string boxes = said[i].substr(std::min(said[i].find("boxes: "), said[i].size()));
      const Seen after = Look(fileOf(i));
      const bool refused = expected.starts_with("refused");
      if (refused) {
        const std::string why = expected.substr(std::strlen("refused: "));
        EXPECT_NE(boxes.find(why), std::string::npos) << said[i];
        EXPECT_EQ(boxes.find(" | "), std::string::npos) << "the refusal alone: " << said[i];
        EXPECT_EQ(after.bytes, rows[i].newName ? "" : kOld);
      } else {
        EXPECT_NE(after.bytes, rows[i].newName ? "" : kOld) << said[i];
        EXPECT_EQ(boxes.find("Permission denied"), std::string::npos) << said[i];
        EXPECT_EQ(boxes.find("Operation not permitted"), std::string::npos) << said[i];
        EXPECT_EQ(boxes.find(core::kWriteOnlyNotKept), std::string::npos) << said[i];
      }
      if (!rows[i].newName) {
        EXPECT_EQ(after.st.st_ino == before[i].st.st_ino, expected != "beside") << "the file replaced by a new one";
        ExpectKept(after, before[i], ExpectedMode(expected, said[i], before[i].st.st_mode));
      }
      std::vector<std::string> names;
      for (const auto& entry : fs::directory_iterator(folderOf(i))) names.push_back(entry.path().filename().string());
      EXPECT_EQ(names, refused && rows[i].newName ? std::vector<std::string>{} : std::vector<std::string>{writer.fileName});
    }
  }
  if (!flagsKept) GTEST_SKIP() << "the rows of append-only and immutable files and folders: the file system keeps no such attribute";
}

// A name that leads to one of the program's own descriptors ("/dev/fd/N",
// the user's file open as N to be added to, as a log the program's output
// goes to): every writer writes through the descriptor what it writes into
// a file of its own, after what the file held, and asks nothing, as nothing
// is replaced; the file stays the one it was, and nothing else is made in
// its folder. A workbook export, which would have to read the file back and
// write it anew whole, is refused, saying so, and the file keeps its bytes.
TEST_F(TeamFilesTest, EveryWriterWritesThroughTheProgramsOwnDescriptor) {
  const auto exportInto = [](const std::string& path) {
    exports::SheetRequest structure;
    structure.code = 155;
    exports::ExportToWorkbookFile(core::curest, path, {structure}, false, nullptr);
  };
  for (const Writer& writer : writers_) {
    SCOPED_TRACE(writer.what);
    TempFolder folder;
    ::setenv("XDG_STATE_HOME", folder.File("state").c_str(), 1);
    const std::string own = folder.File(writer.fileName), log = folder.File("log");
    EXPECT_EQ(BoxesOf(writer, own), "");
    test_support::WriteBytes(log, kOld);
    const int fd = ::open(log.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    const std::string through = "/dev/fd/" + std::to_string(fd);
    const struct stat before = Identity(log);
    const Writer throughIt{writer.what, writer.fileName, writer.readsFirst ? exportInto : writer.write};
    const std::string boxes = BoxesOf(throughIt, through);
    ::close(fd);
    if (writer.readsFirst) {
      EXPECT_EQ(boxes, through + " " + exports::CannotExportInto(exports::kOwnDescriptorsFile) +
                           ", so it was left as it was.");
      EXPECT_EQ(Bytes(log), kOld);
    } else {
      EXPECT_EQ(boxes, "");
      EXPECT_EQ(Bytes(log), kOld + Bytes(own));
    }
    EXPECT_EQ(Identity(log).st_ino, before.st_ino);
    std::vector<std::string> names = folder.Names();
    names.erase(std::remove(names.begin(), names.end(), "state"), names.end());  // a private folder, if made
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), (std::set<std::string>{writer.fileName, "log"}));
  }
}

}  // namespace
}  // namespace export_test::team_files
