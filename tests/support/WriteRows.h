#pragma once
// The table of files a writer is given, as several users: who writes (the
// file's owner, in the file's group or not; a member of its group; another
// user; root), the file's mode, its folder writable or not, with and
// without a user.* attribute and an access control list; what each row must
// do, from what the system lets its user do; and a child process that runs
// as the row's user.
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/ReplacingOutput.h"

namespace test_support::write_rows {

// The user who writes and another user (neither root), each with a group
// of the same number and no other group.
inline constexpr uid_t kWriter = 4201, kOther = 4202;
inline constexpr const char* kNote = "user.team.note";
inline constexpr const char* kAccessList = "system.posix_acl_access";

// The access control list of a file of that mode: its owner's, group's and
// others' bits, and two named entries (a user's and a group's, neither of
// them the writer's), masked by the group bits. The form the system keeps
// it in: a version, then entries of a tag, permissions and an id, in order.
inline std::string AccessList(mode_t mode) {
  const struct {
    uint16_t tag, perm;
    uint32_t id;
  } entries[] = {
      {0x01, static_cast<uint16_t>((mode >> 6) & 7), 0xFFFFFFFF},  // the owner
      {0x02, 6, 4299},                                            // a named user
      {0x04, static_cast<uint16_t>((mode >> 3) & 7), 0xFFFFFFFF},  // the group
      {0x08, 4, 4298},                                            // a named group
      {0x10, static_cast<uint16_t>((mode >> 3) & 7), 0xFFFFFFFF},  // the mask
      {0x20, static_cast<uint16_t>(mode & 7), 0xFFFFFFFF},         // others
  };
  std::string bytes(4, '\0');
  const uint32_t version = 2;
  std::memcpy(bytes.data(), &version, 4);
  for (const auto& e : entries) {
    char entry[8];
    std::memcpy(entry, &e.tag, 2);
    std::memcpy(entry + 2, &e.perm, 2);
    std::memcpy(entry + 4, &e.id, 4);
    bytes.append(entry, sizeof entry);
  }
  return bytes;
}

inline std::string Attribute(const std::string& path, const char* name) {
  char value[4096];
  const ssize_t n = ::lgetxattr(path.c_str(), name, value, sizeof value);
  return n < 0 ? std::string("(none)") : std::string(value, static_cast<size_t>(n));
}

// Who writes, and whose file in which group it is.
enum class Writer { kOwner, kOwnerOtherGroup, kMember, kOther, kRoot, kRootOtherGroup };

struct Row {
  Writer writer;
  mode_t mode;
  bool folderWritable;
  bool note;        // a user.* attribute
  bool accessList;  // a POSIX access control list
};

inline std::string Describe(const Row& row) {
  static const char* writers[] = {"the owner, the file in the owner's group",
                                  "the owner, the file in a group the owner is not in",
                                  "a member of the file's group",
                                  "another user",
                                  "root, the file in root's group",
                                  "root, the file in another group"};
  char mode[8];
  std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(row.mode));
  return std::string(writers[static_cast<int>(row.writer)]) + ", mode " + mode + ", folder " +
         (row.folderWritable ? "writable" : "not writable") + (row.note ? ", user.* attribute" : "") +
         (row.accessList ? ", access list" : "");
}

// Every row: each writer, each mode, the folder writable or not, with and
// without an attribute and an access control list.
inline std::vector<Row> EveryRow() {
  std::vector<Row> rows;
  for (const Writer writer : {Writer::kOwner, Writer::kOwnerOtherGroup, Writer::kMember, Writer::kOther, Writer::kRoot,
                              Writer::kRootOtherGroup}) {
    for (const mode_t mode : {0200, 0220, 0000, 0400, 0600, 0660}) {
      for (const bool folderWritable : {true, false}) {
        for (const bool note : {false, true}) {
          for (const bool accessList : {false, true}) rows.push_back({writer, mode, folderWritable, note, accessList});
        }
      }
    }
  }
  return rows;
}

inline uid_t UserOf(Writer writer) { return writer == Writer::kRoot || writer == Writer::kRootOtherGroup ? 0 : kWriter; }
inline uid_t OwnerOf(Writer writer) { return writer == Writer::kOwner || writer == Writer::kOwnerOtherGroup ? kWriter : kOther; }
inline gid_t GroupOf(Writer writer) {
  switch (writer) {
    case Writer::kOwner:
    case Writer::kMember: return kWriter;
    case Writer::kRoot: return 0;
    default: return kOther;
  }
}

inline const char* WayName(core::WriteWay way) {
  switch (way) {
    case core::WriteWay::kNewFile: return "new file";
    case core::WriteWay::kBeside: return "beside";
    case core::WriteWay::kInPlace: return "in place";
    case core::WriteWay::kDevice: return "device";
    case core::WriteWay::kDescriptor: return "descriptor";
    case core::WriteWay::kRefused: return "refused";
  }
  return "?";
}

inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// What the file looks like to root: its bytes, identity and what it keeps.
struct Seen {
  std::string bytes;
  struct stat st {};
  std::string note, accessList;
};

inline Seen Look(const std::string& path) {
  Seen seen;
  seen.bytes = ReadAll(path);
  ::lstat(path.c_str(), &seen.st);
  seen.note = Attribute(path, kNote);
  seen.accessList = Attribute(path, kAccessList);
  return seen;
}

// Makes the row's file (as root) with the content: its owner, group, mode,
// attribute and access control list; its folder (made) writable by anyone
// or by root alone.
inline bool MakeRowFile(const Row& row, const std::string& folder, const std::string& file, const std::string& content) {
  ::mkdir(folder.c_str(), 0755);
  std::ofstream(file, std::ios::binary | std::ios::trunc) << content;
  if (::chown(file.c_str(), OwnerOf(row.writer), GroupOf(row.writer)) != 0 || ::chmod(file.c_str(), row.mode) != 0) {
    return false;
  }
  if (row.note && ::setxattr(file.c_str(), kNote, "the team's", 10, 0) != 0) return false;
  const std::string list = AccessList(row.mode);
  if (row.accessList && ::setxattr(file.c_str(), kAccessList, list.data(), list.size(), 0) != 0) return false;
  return ::chmod(folder.c_str(), row.folderWritable ? 0777 : 0555) == 0;
}

// What the user may do with the file, as the system answers an open of it
// (an open for writing that writes nothing: the shell's ">" without the
// cut): "may write: " and "may read: ", each "yes" or the system's cause.
inline std::string MayOpen(const std::string& file) {
  const auto opens = [&](int flags) {
    const int fd = ::open(file.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    const int error = errno;
    if (fd >= 0) ::close(fd);
    return fd >= 0 ? std::string("yes") : std::string(std::strerror(error));
  };
  return "may write: " + opens(O_WRONLY) + "\nmay read: " + opens(O_RDONLY);
}

// One line of what was said.
inline std::string LineOf(const std::string& said, const std::string& key) {
  const size_t at = said.find(key + ": ");
  if (at == std::string::npos) return "(missing)";
  const size_t start = at + key.size() + 2;
  return said.substr(start, said.find('\n', start) - start);
}

// What the row must do, from what the system let the user do: a file the
// user may not open for writing is refused with the system's cause; root
// replaces by a new file beside; the owner too, where the folder takes the
// new file and the new file may take the group, else in place, with its
// read bit lent; anyone else writes in place, which must read the file.
inline std::string Expected(const Row& row, const std::string& mayWrite, const std::string& mayRead) {
  if (mayWrite != "yes") return "refused: " + mayWrite;
  if (UserOf(row.writer) == 0) return "beside";
  if (row.writer == Writer::kOwner && row.folderWritable) return "beside";
  if (row.writer == Writer::kOwner || row.writer == Writer::kOwnerOtherGroup) return "in place";
  return mayRead == "yes" ? "in place" : std::string("refused: ") + core::kWriteOnlyNotKept;
}

// The file kept its mode, owner, group, attribute and access list.
inline void ExpectKept(const Seen& after, const Seen& before) {
  EXPECT_EQ(after.st.st_mode, before.st.st_mode);
  EXPECT_EQ(after.st.st_uid, before.st.st_uid);
  EXPECT_EQ(after.st.st_gid, before.st.st_gid);
  EXPECT_EQ(after.note, before.note);
  EXPECT_EQ(after.accessList, before.accessList);
}

// Runs `body` in a child process as the user (root stays root; another
// user with its own group alone) and gives what it returned; "no child"
// where none could be started, "not run" where the user could not be taken.
inline std::string RunAs(uid_t user, const std::function<std::string()>& body) {
  int pipe[2];
  if (::pipe(pipe) != 0) return "no child";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipe[0]);
    if (user != 0 && (::setgroups(0, nullptr) != 0 || ::setgid(user) != 0 || ::setuid(user) != 0)) std::_Exit(2);
    const std::string text = body();
    for (size_t at = 0; at < text.size();) {
      const ssize_t n = ::write(pipe[1], text.data() + at, text.size() - at);
      if (n <= 0) break;
      at += static_cast<size_t>(n);
    }
    std::_Exit(0);
  }
  ::close(pipe[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t n = 0; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
  ::close(pipe[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? text : "not run";
}

// Tries every row as its user: each user (the writer, then root) takes its
// rows in one child process of its own, `start` first and then `tryRow` for
// each of them; gives what each row said, in the rows' order.
inline std::vector<std::string> EachRowAsItsUser(const std::vector<Row>& rows,
                                                 const std::function<void(uid_t)>& start,
                                                 const std::function<std::string(size_t)>& tryRow) {
  constexpr const char* kEnd = "\n--\n";
  std::vector<std::string> said(rows.size());
  for (const uid_t user : {kWriter, uid_t{0}}) {
    const std::string all = RunAs(user, [&] {
      start(user);
      std::string text;
      for (size_t i = 0; i < rows.size(); ++i) {
        if (UserOf(rows[i].writer) == user) text += tryRow(i) + kEnd;
      }
      return text;
    });
    size_t at = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
      if (UserOf(rows[i].writer) != user) continue;
      const size_t end = std::min(all.find(kEnd, at), all.size());
      said[i] = all.substr(at, end - at);
      at = std::min(end + std::strlen(kEnd), all.size());
    }
  }
  return said;
}

// While one lives, the calling thread alone has the user's IDs (and the
// user's own group alone), so that what it does is done as that user, the
// modes applying; root's other threads go on as root, and the thread is
// root again after. Nothing where the process is not root's.
class ThisThreadAs {
 public:
  explicit ThisThreadAs(uid_t user) {
    if (::geteuid() != 0 || user == 0) return;
    groups_.resize(static_cast<size_t>(std::max(::getgroups(0, nullptr), 0)));
    groups_.resize(static_cast<size_t>(std::max(::getgroups(static_cast<int>(groups_.size()), groups_.data()), 0)));
    changed_ = ::syscall(SYS_setgroups, 0, nullptr) == 0 && ::syscall(SYS_setresgid, -1, user, -1) == 0 &&
               ::syscall(SYS_setresuid, -1, user, -1) == 0;
  }
  ~ThisThreadAs() {
    ::syscall(SYS_setresuid, -1, 0, -1);
    ::syscall(SYS_setresgid, -1, 0, -1);
    ::syscall(SYS_setgroups, groups_.size(), groups_.data());
  }
  ThisThreadAs(const ThisThreadAs&) = delete;
  ThisThreadAs& operator=(const ThisThreadAs&) = delete;
  bool Changed() const { return changed_; }

 private:
  std::vector<gid_t> groups_;
  bool changed_ = false;
};

}  // namespace test_support::write_rows
