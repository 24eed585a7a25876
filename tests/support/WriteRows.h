#pragma once
// The files a writer is given, as several users, generated from a fixed
// seed: who writes (the file's owner, in the file's group or not; a member
// of its group, by the user's own group or a further one; another user;
// root), the file's mode with every special bit, an access control list
// whose read and write may come from different entries (user, named user,
// group, named group, mask), the folder (writable by anyone, by root alone,
// sticky, append-only, immutable) and the file's own attribute (append-only,
// immutable), a user.* attribute, or a new name. What each row must do is
// taken from what the system itself lets the row's user do, asked as that
// user: open the file for writing, for reading, lend itself the read bit
// and give it back, write a twin of the file and set its mode back, make a
// new file beside a twin, give it the twin's owner, group, mode and access
// list and rename it over the twin. A child process runs as the row's user.
#include <fcntl.h>
#include <grp.h>
#include <linux/capability.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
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
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/ReplacingOutput.h"

namespace test_support::write_rows {

// The user who writes and another user (neither root), each with a group
// of the same number; the writer is also in two further groups, the team's
// and the crew's.
inline constexpr uid_t kWriter = 4201, kOther = 4202;
inline constexpr gid_t kTeam = 4211, kCrew = 4212;
inline constexpr const char* kNote = "user.team.note";
inline constexpr const char* kAccessList = "system.posix_acl_access";

// Who writes, and whose file in which group it is.
enum class Writer {
  kOwner,            // the writer's file, in the writer's own group
  kOwnerOtherGroup,  // the writer's file, in a group the writer is not in
  kOwnerTeamGroup,   // the writer's file, in a further group of the writer's
  kMember,           // another's file, in the writer's own group
  kTeamMember,       // another's file, in a further group of the writer's
  kOther,            // another's file, in another's group
  kRoot,             // root writes another's file, in root's group
  kRootOtherGroup,   // root writes another's file, in another's group
  kRootWithoutFsetid,  // root without CAP_FSETID writes another's file, in another's group
};
inline constexpr int kWriters = 9;

// The access control list of the file, if any. Its entries' bits where
// they are not fixed come from the row's `entries`.
enum class Acl {
  kNone,
  kForeign,         // a named user and a named group, neither of them the writer
  kGroupSplit,      // the file's group may read, the team (a named group) may write
  kTwoGroupsSplit,  // the crew may read, the team may write, the file's group nothing
  kNamedWriter,     // the writer named, the file's group and the mask of any bits
  kEveryEntry,      // the writer, the file's group, the team, the crew and the mask of any bits
};
inline constexpr int kAcls = 6;

enum class Folder { kWritable, kRootsOnly, kSticky, kAppendOnly, kImmutable };
inline constexpr int kFolders = 5;
enum class FileFlag { kNone, kAppendOnly, kImmutable };
inline constexpr int kFileFlags = 3;

struct Row {
  Writer writer = Writer::kOwner;
  mode_t mode = 0600;  // with an access control list, its group bits are the mask's
  Folder folder = Folder::kWritable;
  bool note = false;  // a user.* attribute
  Acl acl = Acl::kNone;
  FileFlag flag = FileFlag::kNone;
  bool newName = false;  // nothing at the name yet
  unsigned entries = 0;  // three bits for each entry of an access control list that are not fixed
};

inline unsigned EntryBits(const Row& row, int entry) { return (row.entries >> (3 * entry)) & 7; }

// The mask of the row's access control list.
inline unsigned MaskOf(const Row& row) {
  switch (row.acl) {
    case Acl::kNone:
    case Acl::kForeign: return (row.mode >> 3) & 7;
    case Acl::kGroupSplit:
    case Acl::kTwoGroupsSplit: return 6;
    case Acl::kNamedWriter:
    case Acl::kEveryEntry: return EntryBits(row, 4);
  }
  return 0;
}

inline std::string ModeText(mode_t mode) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
  return text;
}

inline std::string Describe(const Row& row) {
  static const char* writers[kWriters] = {"the owner, the file in the owner's group",
                                          "the owner, the file in a group the owner is not in",
                                          "the owner, the file in a further group of the owner's",
                                          "a member of the file's group (the member's own)",
                                          "a member of the file's group (a further one)",
                                          "another user",
                                          "root, the file in root's group",
                                          "root, the file in another group",
                                          "root without CAP_FSETID, the file in another group"};
  static const char* acls[kAcls] = {"",
                                    ", access list of others",
                                    ", access list: group r, team w",
                                    ", access list: crew r, team w",
                                    ", access list naming the writer",
                                    ", access list of every entry"};
  static const char* folders[kFolders] = {"writable", "root's alone", "sticky", "append-only", "immutable"};
  static const char* flags[kFileFlags] = {"", ", the file append-only", ", the file immutable"};
  char entries[24] = "";
  if (row.acl == Acl::kNamedWriter || row.acl == Acl::kEveryEntry) {
    std::snprintf(entries, sizeof entries, " (%05o)", row.entries);
  }
  return std::string(writers[static_cast<int>(row.writer)]) +
         (row.newName ? ", a new name" : ", mode " + ModeText(row.mode) + acls[static_cast<int>(row.acl)] + entries +
                                             flags[static_cast<int>(row.flag)] + (row.note ? ", user.* attribute" : "")) +
         ", folder " + folders[static_cast<int>(row.folder)];
}

// One of the values, by their weights.
inline int Weighted(std::mt19937& random, std::initializer_list<unsigned> weights) {
  unsigned total = 0;
  for (const unsigned weight : weights) total += weight;
  unsigned pick = random() % total;
  int index = 0;
  for (const unsigned weight : weights) {
    if (pick < weight) return index;
    pick -= weight;
    ++index;
  }
  return index - 1;
}

// The rows, generated from the seed: each writer, any mode with any special
// bits, each kind of access control list, folder and file attribute, with
// and without a user.* attribute, and now and then a new name.
inline std::vector<Row> GeneratedRows(size_t count, uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<Row> rows(count);
  for (Row& row : rows) {
    row.writer = static_cast<Writer>(random() % kWriters);
    // Any mode, each class's write bit more often set than not, so that most
    // rows are written.
    row.mode = (random() % 010000) | (random() % 4 != 0 ? 0200 : 0) | (random() % 4 != 0 ? 020 : 0) |
               (random() % 4 != 0 ? 02 : 0);
    row.folder = static_cast<Folder>(Weighted(random, {8, 5, 2, 3, 2}));
    row.note = random() % 2 == 0;
    row.acl = static_cast<Acl>(Weighted(random, {10, 2, 3, 3, 3, 3}));
    row.flag = static_cast<FileFlag>(Weighted(random, {16, 2, 2}));
    row.newName = random() % 12 == 0;
    row.entries = random() % (1u << 15);
    if (row.acl != Acl::kNone) row.mode = (row.mode & ~mode_t{070}) | (MaskOf(row) << 3);
  }
  return rows;
}

// Whether the row needs the file system to keep chattr's attributes.
inline bool Flagged(const Row& row) {
  return row.flag != FileFlag::kNone || row.folder == Folder::kAppendOnly || row.folder == Folder::kImmutable;
}

// The rows a file system can make: all where it keeps chattr's attributes
// (`flagsKept`), else those that need none.
inline std::vector<Row> RowsMade(const std::vector<Row>& rows, bool flagsKept) {
  std::vector<Row> made;
  for (const Row& row : rows) {
    if (flagsKept || !Flagged(row)) made.push_back(row);
  }
  return made;
}

// Why a test over the rows a file system can make is told as skipped where
// it keeps no chattr attributes.
inline constexpr const char* kFlaggedRowsLeftOut =
    "the rows of append-only and immutable files and folders: the file system keeps no such attribute";

// Every row the decision is tried on.
inline std::vector<Row> EveryRow() { return GeneratedRows(480, 20240917); }

// The classes a row belongs to, one of each kind: its writer, its mode's
// special bits, its access control list, its folder, its file's attribute,
// whether it has a user.* attribute, whether the name is new.
inline std::vector<int> ClassesOf(const Row& row) {
  return {static_cast<int>(row.writer),
          10 + static_cast<int>((row.mode >> 9) & 7),
          20 + static_cast<int>(row.acl),
          30 + static_cast<int>(row.folder),
          40 + static_cast<int>(row.flag),
          50 + (row.note ? 1 : 0),
          60 + (row.newName ? 1 : 0)};
}

// A sample of the rows for the writers that are tried on each: the first
// row of every class, then others picked by the seed up to `count`, in the
// rows' order.
inline std::vector<Row> SampledRows(size_t count = 40, uint32_t seed = 20240918) {
  const std::vector<Row> every = EveryRow();
  std::vector<bool> taken(every.size());
  std::vector<int> met;
  for (size_t i = 0; i < every.size(); ++i) {
    for (const int kind : ClassesOf(every[i])) {
      if (std::find(met.begin(), met.end(), kind) != met.end()) continue;
      met.push_back(kind);
      taken[i] = true;
    }
  }
  std::mt19937 random(seed);
  for (size_t n = static_cast<size_t>(std::count(taken.begin(), taken.end(), true)); n < count; ++n) {
    size_t i = random() % every.size();
    while (taken[i]) i = (i + 1) % every.size();
    taken[i] = true;
  }
  std::vector<Row> rows;
  for (size_t i = 0; i < every.size(); ++i) {
    if (taken[i]) rows.push_back(every[i]);
  }
  return rows;
}

inline uid_t UserOf(Writer writer);

// The sampled rows the writer (no root) writes, as the file system can make
// them: for a test that takes the writer's IDs in one of its own threads.
inline std::vector<Row> SampledWritersRows(bool flagsKept) {
  std::vector<Row> rows;
  for (const Row& row : RowsMade(SampledRows(), flagsKept)) {
    if (UserOf(row.writer) == kWriter) rows.push_back(row);
  }
  return rows;
}

inline uid_t UserOf(Writer writer) {
  return writer == Writer::kRoot || writer == Writer::kRootOtherGroup || writer == Writer::kRootWithoutFsetid ? 0
                                                                                                               : kWriter;
}
// Whether the row's user is root without the capability that keeps the
// set-user-ID and set-group-ID bits (CAP_FSETID).
inline bool WithoutFsetid(Writer writer) { return writer == Writer::kRootWithoutFsetid; }
inline uid_t OwnerOf(Writer writer) {
  return writer == Writer::kOwner || writer == Writer::kOwnerOtherGroup || writer == Writer::kOwnerTeamGroup ? kWriter
                                                                                                              : kOther;
}
inline gid_t GroupOf(Writer writer) {
  switch (writer) {
    case Writer::kOwner:
    case Writer::kMember: return kWriter;
    case Writer::kOwnerTeamGroup:
    case Writer::kTeamMember: return kTeam;
    case Writer::kRoot: return 0;
    default: return kOther;
  }
}
// The further groups the user is in, besides its own.
inline std::vector<gid_t> GroupsOf(uid_t user) { return user == 0 ? std::vector<gid_t>{} : std::vector<gid_t>{kTeam, kCrew}; }

// The access control list of the row's file, in the form the system keeps
// it in: a version, then entries of a tag, permissions and an id, in order
// (the owner, named users, the group, named groups, the mask, others).
inline std::string AccessList(const Row& row) {
  struct Entry {
    uint16_t tag, perm;
    uint32_t id;
  };
  constexpr uint32_t kAny = 0xFFFFFFFF;
  const uint16_t owner = (row.mode >> 6) & 7, others = row.mode & 7, mask = static_cast<uint16_t>(MaskOf(row));
  std::vector<Entry> entries = {{0x01, owner, kAny}};
  const auto bits = [&](int entry) { return static_cast<uint16_t>(EntryBits(row, entry)); };
  switch (row.acl) {
    case Acl::kNone: return {};
    case Acl::kForeign: entries.insert(entries.end(), {{0x02, 6, 4299}, {0x04, mask, kAny}, {0x08, 4, 4298}}); break;
    case Acl::kGroupSplit: entries.insert(entries.end(), {{0x04, 4, kAny}, {0x08, 2, kTeam}}); break;
    case Acl::kTwoGroupsSplit: entries.insert(entries.end(), {{0x04, 0, kAny}, {0x08, 2, kTeam}, {0x08, 4, kCrew}}); break;
    case Acl::kNamedWriter: entries.insert(entries.end(), {{0x02, bits(0), kWriter}, {0x04, bits(1), kAny}}); break;
    case Acl::kEveryEntry:
      entries.insert(entries.end(),
                     {{0x02, bits(0), kWriter}, {0x04, bits(1), kAny}, {0x08, bits(2), kTeam}, {0x08, bits(3), kCrew}});
      break;
  }
  entries.insert(entries.end(), {{0x10, mask, kAny}, {0x20, others, kAny}});
  std::string bytes(4, '\0');
  const uint32_t version = 2;
  std::memcpy(bytes.data(), &version, 4);
  for (const Entry& e : entries) {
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

// Sets or clears the system's attributes of a file or folder (chattr's
// flags, append-only and immutable); false where the file system refuses.
inline bool SetFlags(const std::string& path, int add, int remove = 0) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  int flags = 0;
  const bool set = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 &&
                   ((flags = (flags | add) & ~remove), ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
  if (fd >= 0) ::close(fd);
  return set;
}

// Whether the file system under the folder takes those attributes (the
// ioctl, as root); a probe file made and removed again.
inline bool FlagsKept(const std::string& folder) {
  const std::string probe = folder + "/flags.probe";
  std::ofstream(probe) << "";
  const bool kept = SetFlags(probe, FS_APPEND_FL) && SetFlags(probe, 0, FS_APPEND_FL);
  ::unlink(probe.c_str());
  return kept;
}

// While one lives, nothing under the folder keeps those attributes when it
// goes (so that the folder can be removed, also after a failed check).
class FlagsClearedAtEnd {
 public:
  explicit FlagsClearedAtEnd(std::string folder) : folder_(std::move(folder)) {}
  ~FlagsClearedAtEnd() {
    std::error_code ec;
    SetFlags(folder_, 0, FS_APPEND_FL | FS_IMMUTABLE_FL);
    for (std::filesystem::recursive_directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
      if (!it->is_symlink()) SetFlags(it->path().string(), 0, FS_APPEND_FL | FS_IMMUTABLE_FL);
    }
  }
  FlagsClearedAtEnd(const FlagsClearedAtEnd&) = delete;
  FlagsClearedAtEnd& operator=(const FlagsClearedAtEnd&) = delete;

 private:
  std::string folder_;
};

// Makes one file of the row (as root) with the content: its owner, group,
// mode, attribute, access control list and its own attribute.
inline bool MakeOneRowFile(const Row& row, const std::string& file, const std::string& content) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << content;
  if (::chown(file.c_str(), OwnerOf(row.writer), GroupOf(row.writer)) != 0 || ::chmod(file.c_str(), row.mode) != 0) {
    return false;
  }
  if (row.note && ::setxattr(file.c_str(), kNote, "the team's", 10, 0) != 0) return false;
  const std::string list = AccessList(row);
  if (!list.empty() && ::setxattr(file.c_str(), kAccessList, list.data(), list.size(), 0) != 0) return false;
  const int flag = row.flag == FileFlag::kAppendOnly ? FS_APPEND_FL : row.flag == FileFlag::kImmutable ? FS_IMMUTABLE_FL : 0;
  return flag == 0 || SetFlags(file, flag);
}

// The folder made as the row's folder is: its mode and its attribute.
inline bool MakeRowFolder(const Row& row, const std::string& folder, const std::vector<std::string>& names,
                          const std::string& content) {
  if (::mkdir(folder.c_str(), 0755) != 0) return false;
  for (const std::string& name : names) {
    if (!MakeOneRowFile(row, folder + "/" + name, content)) return false;
  }
  const mode_t mode = row.folder == Folder::kRootsOnly ? 0555 : row.folder == Folder::kSticky ? 01777 : 0777;
  const int flag = row.folder == Folder::kAppendOnly  ? FS_APPEND_FL
                   : row.folder == Folder::kImmutable ? FS_IMMUTABLE_FL
                                                      : 0;
  return ::chmod(folder.c_str(), mode) == 0 && (flag == 0 || SetFlags(folder, flag));
}

// The folder of the twins of the row's file, beside its own folder.
inline std::string TwinFolderOf(const std::string& file) {
  return std::filesystem::path(file).parent_path().string() + ".twin";
}

// Makes the row's files of those names (none for a new name) in its folder,
// and in a twin folder beside it three twins of them, on which the system is
// asked what the row's user may do (WhatTheSystemLets, given any of the
// files: each is made as the row says). False where any could not be made.
inline bool MakeRowFiles(const Row& row, const std::string& folder, const std::vector<std::string>& names,
                         const std::string& content) {
  const std::vector<std::string> none, twins = {"lend", "write", "replace"};
  return MakeRowFolder(row, folder, row.newName ? none : names, content) &&
         MakeRowFolder(row, TwinFolderOf((std::filesystem::path(folder) / "any").string()), row.newName ? none : twins,
                       content);
}

// The same for one file.
inline bool MakeRowFile(const Row& row, const std::string& folder, const std::string& file, const std::string& content) {
  return MakeRowFiles(row, folder, {std::filesystem::path(file).filename().string()}, content);
}

// The system's answer to an open of the file (never waiting, never
// following a link): "yes", or its cause.
inline std::string Opened(const std::string& path, int flags) {
  const int fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  const int error = errno;
  if (fd >= 0) ::close(fd);
  return fd >= 0 ? std::string("yes") : std::string(std::strerror(error));
}

// Whether the user may read the file by setting its owner's read bit and
// have the mode back exactly after: "yes", or why not.
inline std::string LendsRead(const std::string& path, mode_t mode) {
  if (::chmod(path.c_str(), mode | S_IRUSR) != 0) return std::strerror(errno);
  const std::string read = Opened(path, O_RDONLY);
  ::chmod(path.c_str(), mode);
  struct stat st {};
  if (read != "yes") return read;
  return ::lstat(path.c_str(), &st) == 0 && (st.st_mode & 07777) == mode ? "yes" : "the mode is not given back";
}

// The mode the file has once the user wrote it and set its mode back as far
// as the system let it.
inline std::string ModeAfterAWrite(const std::string& path, mode_t mode) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return "-";
  const bool written = ::write(fd, "x", 1) == 1 && ::ftruncate(fd, 1) == 0;
  ::close(fd);
  ::chmod(path.c_str(), mode);
  struct stat st {};
  return written && ::lstat(path.c_str(), &st) == 0 ? ModeText(st.st_mode) : "-";
}

// Whether the user may make a new file beside the file, give it the file's
// owner, group, mode and access control list, the mode whole, and rename it
// over the file: "yes", or the cause of the first step refused.
inline std::string ReplacesBeside(const std::string& folder, const std::string& name) {
  const std::string file = folder + "/" + name, fresh = file + ".new";
  struct stat st {};
  if (::lstat(file.c_str(), &st) != 0) return std::strerror(errno);
  const int fd = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return std::strerror(errno);
  const std::string list = Attribute(file, kAccessList);
  struct stat made {};
  const char* refused = ::fchown(fd, st.st_uid, st.st_gid) != 0 || ::fchmod(fd, st.st_mode & 07777) != 0 ||
                                (list != "(none)" && ::fsetxattr(fd, kAccessList, list.data(), list.size(), 0) != 0)
                            ? std::strerror(errno)
                        : ::fstat(fd, &made) != 0 || (made.st_mode & 07777) != (st.st_mode & 07777)
                            ? "the mode is not kept"
                            : nullptr;
  ::close(fd);
  if (refused != nullptr) return refused;
  return ::rename(fresh.c_str(), file.c_str()) == 0 ? "yes" : std::strerror(errno);
}

// What the calling user may do with the row's file, as the system answers
// it: open it for writing and for reading (an open for writing that writes
// nothing: the shell's ">" without the cut); on its twins, lend itself the
// read bit, write it and set the mode back, replace it by a new file beside
// it; for a new name, make a file of that name. One line each, "NAME: " and
// "yes" or the system's cause.
inline std::string WhatTheSystemLets(const Row& row, const std::string& file) {
  const std::string twins = TwinFolderOf(file);
  if (row.newName) return "may create: " + Opened(twins + "/new", O_WRONLY | O_CREAT | O_EXCL);
  struct stat st {};
  ::lstat(file.c_str(), &st);
  const mode_t mode = st.st_mode & 07777;
  return "may write: " + Opened(file, O_WRONLY) + "\nmay read: " + Opened(file, O_RDONLY) +
         "\nmay lend: " + LendsRead(twins + "/lend", mode) +
         "\nmode after a write: " + ModeAfterAWrite(twins + "/write", mode) +
         "\nbeside: " + ReplacesBeside(twins, "replace");
}

// One line of what was said.
inline std::string LineOf(const std::string& said, const std::string& key) {
  const size_t at = said.find(key + ": ");
  if (at == std::string::npos) return "(missing)";
  const size_t start = at + key.size() + 2;
  return said.substr(start, said.find('\n', start) - start);
}

// What the row must do, from what the system let its user do: a new name
// is made where the folder takes it; a file the user may not open for
// writing is refused with the system's cause; one the user may replace by a
// new file beside it that gets all it has (its user.* attribute only where
// the user may read it) is replaced; one the user may read, by itself or by
// lending itself the read bit, is written in place; anything else is
// refused, as it can be neither replaced nor kept.
inline std::string Expected(const Row& row, const std::string& said) {
  if (row.newName) {
    const std::string create = LineOf(said, "may create");
    return create == "yes" ? "new file" : "refused: " + create;
  }
  const std::string write = LineOf(said, "may write");
  if (write != "yes") return "refused: " + write;
  const bool readable = LineOf(said, "may read") == "yes" || LineOf(said, "may lend") == "yes";
  if (LineOf(said, "beside") == "yes" && (readable || !row.note)) return "beside";
  if (readable) return "in place";
  return std::string("refused: ") + core::kWriteOnlyNotKept;
}

// The mode the row's file must have after: its own, but for a write in
// place, the mode the system left of a write of its twin once set back.
inline mode_t ExpectedMode(const std::string& expected, const std::string& said, mode_t before) {
  if (expected != "in place") return before & 07777;
  return static_cast<mode_t>(std::strtoul(LineOf(said, "mode after a write").c_str(), nullptr, 8));
}

// The file kept its mode (as `mode` says: what the system lets its user
// keep), owner, group, attribute and access list.
inline void ExpectKept(const Seen& after, const Seen& before, mode_t mode) {
  EXPECT_EQ(ModeText(after.st.st_mode), ModeText(mode)) << "was " << ModeText(before.st.st_mode);
  EXPECT_EQ(after.st.st_mode & S_IFMT, before.st.st_mode & S_IFMT);
  EXPECT_EQ(after.st.st_uid, before.st.st_uid);
  EXPECT_EQ(after.st.st_gid, before.st.st_gid);
  EXPECT_EQ(after.note, before.note);
  EXPECT_EQ(after.accessList, before.accessList);
}
inline void ExpectKept(const Seen& after, const Seen& before) { ExpectKept(after, before, before.st.st_mode); }

// The names in the folder, in order.
inline std::vector<std::string> NamesIn(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    names.push_back(it->path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// What a writer left of the row's files of those names in the folder, made
// with the content `old` (`before`: each as Look saw it then), where the row
// must do what `expected` says (Expected, from what the system `said`):
// refused, each as it was; else each written, in place (the same file) or
// replaced by a new file beside it, keeping its mode (every bit the system
// lets the user keep), owner, group, attribute and access list. Nothing is
// left beside them: the folder holds those files alone (none for a new name
// refused).
inline void ExpectRowFilesAfter(const Row& row, const std::string& expected, const std::string& said,
                                const std::string& folder, const std::vector<std::string>& names,
                                const std::vector<Seen>& before, const std::string& old) {
  ASSERT_EQ(before.size(), names.size());
  const bool refused = expected.starts_with("refused");
  for (size_t k = 0; k < names.size(); ++k) {
    SCOPED_TRACE(names[k]);
    const Seen after = Look(folder + "/" + names[k]);
    EXPECT_EQ(after.bytes == (row.newName ? "" : old), refused) << said;
    if (row.newName) continue;
    EXPECT_EQ(after.st.st_ino == before[k].st.st_ino, expected != "beside") << "the file replaced by a new one";
    ExpectKept(after, before[k], ExpectedMode(expected, said, before[k].st.st_mode));
  }
  std::vector<std::string> made = refused && row.newName ? std::vector<std::string>{} : names;
  std::sort(made.begin(), made.end());
  EXPECT_EQ(NamesIn(folder), made);
}

// Takes the capability out of the calling thread's effective set, and
// (`forGood`) out of its permitted and inheritable sets and the bounding set
// too, so that no program it starts gets it back (a program root starts
// gets every capability the bounding set holds); false where it cannot.
inline bool DropCapability(int capability, bool forGood = true) {
  if (forGood && ::prctl(PR_CAPBSET_DROP, capability, 0, 0, 0) != 0) return false;
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
  if (::syscall(SYS_capget, &header, data) != 0) return false;
  const uint32_t bit = 1u << (capability % 32);
  auto& set = data[capability / 32];
  set.effective &= ~bit;
  if (forGood) {
    set.permitted &= ~bit;
    set.inheritable &= ~bit;
  }
  return ::syscall(SYS_capset, &header, data) == 0;
}

// Gives the calling thread the capability back in its effective set, where
// its permitted set still holds it.
inline bool RaiseCapability(int capability) {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
  if (::syscall(SYS_capget, &header, data) != 0) return false;
  data[capability / 32].effective |= 1u << (capability % 32);
  return ::syscall(SYS_capset, &header, data) == 0;
}

// Runs `body` in a child process as the user (root stays root, without
// CAP_FSETID where asked, also in any program the child starts; another
// user with its own group and its further groups) and gives what it
// returned; "no child" where none could be started, "not run" where the
// user could not be taken.
inline std::string RunAs(uid_t user, const std::function<std::string()>& body, bool withoutFsetid = false) {
  int pipe[2];
  if (::pipe(pipe) != 0) return "no child";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipe[0]);
    const std::vector<gid_t> groups = GroupsOf(user);
    if (user != 0 &&
        (::setgroups(groups.size(), groups.data()) != 0 || ::setgid(user) != 0 || ::setuid(user) != 0)) {
      std::_Exit(2);
    }
    if (withoutFsetid && !DropCapability(CAP_FSETID)) std::_Exit(2);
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

// Tries every row as its user: each user (the writer, root, root without
// CAP_FSETID) takes its rows in one child process of its own, `start` first
// and then `tryRow` for each of them; gives what each row said, in the
// rows' order.
inline std::vector<std::string> EachRowAsItsUser(const std::vector<Row>& rows,
                                                 const std::function<void(uid_t)>& start,
                                                 const std::function<std::string(size_t)>& tryRow) {
  constexpr const char* kEnd = "\n--\n";
  std::vector<std::string> said(rows.size());
  for (const auto& [user, withoutFsetid] : {std::pair{kWriter, false}, std::pair{uid_t{0}, false}, std::pair{uid_t{0}, true}}) {
    const auto runs = [&](const Row& row) { return UserOf(row.writer) == user && WithoutFsetid(row.writer) == withoutFsetid; };
    const std::string all = RunAs(
        user,
        [&] {
          start(user);
          std::string text;
          for (size_t i = 0; i < rows.size(); ++i) {
            if (runs(rows[i])) text += tryRow(i) + kEnd;
          }
          return text;
        },
        withoutFsetid);
    size_t at = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
      if (!runs(rows[i])) continue;
      const size_t end = std::min(all.find(kEnd, at), all.size());
      said[i] = all.substr(at, end - at);
      at = std::min(end + std::strlen(kEnd), all.size());
    }
  }
  return said;
}

// While one lives, the calling thread alone has the user's IDs (its own
// group and its further groups), so that what it does is done as that
// user, the modes applying; root's other threads go on as root, and the
// thread is root again after. Root stays root, without CAP_FSETID where
// asked, which the thread has back after. Nothing where the process is not
// root's.
class ThisThreadAs {
 public:
  explicit ThisThreadAs(uid_t user, bool withoutFsetid = false) {
    if (::geteuid() != 0) return;
    if (user == 0) {
      fsetidDropped_ = withoutFsetid && DropCapability(CAP_FSETID, false);
      changed_ = !withoutFsetid || fsetidDropped_;
      root_ = true;
      return;
    }
    groups_.resize(static_cast<size_t>(std::max(::getgroups(0, nullptr), 0)));
    groups_.resize(static_cast<size_t>(std::max(::getgroups(static_cast<int>(groups_.size()), groups_.data()), 0)));
    const std::vector<gid_t> further = GroupsOf(user);
    changed_ = ::syscall(SYS_setgroups, further.size(), further.data()) == 0 &&
               ::syscall(SYS_setresgid, -1, user, -1) == 0 && ::syscall(SYS_setresuid, -1, user, -1) == 0;
  }
  ~ThisThreadAs() {
    if (fsetidDropped_) RaiseCapability(CAP_FSETID);
    if (root_) return;
    ::syscall(SYS_setresuid, -1, 0, -1);
    ::syscall(SYS_setresgid, -1, 0, -1);
    ::syscall(SYS_setgroups, groups_.size(), groups_.data());
  }
  ThisThreadAs(const ThisThreadAs&) = delete;
  ThisThreadAs& operator=(const ThisThreadAs&) = delete;
  bool Changed() const { return changed_; }

 private:
  std::vector<gid_t> groups_;
  bool changed_ = false, root_ = false, fsetidDropped_ = false;
};

}  // namespace test_support::write_rows
