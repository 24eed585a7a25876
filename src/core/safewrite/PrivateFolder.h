#pragma once
// The private folder: what a write in place sets aside (the kept copy, the
// new content, the journal, the lock of the target) lives in a folder of the
// user's own that outlives a restart: "pelmar" under $XDG_STATE_HOME (else
// ~/.local/state). Only the user may reach it, so nothing another local user
// makes is ever taken for a kept copy; and only regular files the user owns
// are read there. The names of the files in it carry the mark of their
// target (its device and inode), so that every name of one file finds them.
#include <sys/stat.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace core::safewrite {

// The prefixes of the files in the private folder. The journal of a kept
// copy is named as the copy is, with its own prefix. What a put-back found in
// the target is set aside under "present-", and the new content that the
// write cut short was copying becomes "unsaved-"; a kept copy the user is
// told about becomes "old-".
inline constexpr std::string_view kKept = "kept-", kScratch = "new-", kJournal = "journal-", kPresent = "present-",
                                  kUnsaved = "unsaved-", kLock = "lock-", kOld = "old-";

// Sixteen hexadecimal digits.
std::string HexText(uint64_t value);

// Why the folder may not hold what a write in place sets aside, and what
// to change; empty when it may: a folder, not a link, the user's own, closed
// to everyone else, and in folders that no other user may change (up to the
// home folder, or the root where it lies outside the home folder). Who else
// could reach it: other local users, by a folder above it that they may
// write. A folder its group may write is the user's alone where no other
// user can be in the group: it names no member but the user, and is no
// other account's own group (a user-private group, whose umask 002 makes
// homes and ~/.local of mode 775, or a group of no member). What to change
// is a chmod of a folder of the user's own; of another's (root's), its
// owner is named, and a state folder of the user's own is the other way.
std::string WhyNotPrivate(const std::string& folder);

// Makes the private folder (and the folders above it that are missing, as
// private as itself) and checks it; false with the reason when it may not
// be used.
bool MakePrivateFolder(const std::string& folder, std::string& why);

// What tells the folder from another made in its place later: its device,
// inode and birth time ("-" where the file system does not keep it), as
// three words; empty when there is no such folder.
std::string FolderIdentity(const std::string& folder);

// What a failure in the private folder adds to the system's cause, so that
// the message names the folder that lacks room rather than the target.
std::string InPrivateFolder();

// The mark of a target in the names of the files that writing it in place
// makes: its device and inode.
std::string IdentityMark(uint64_t device, uint64_t inode);
std::string IdentityMark(const struct stat& st);

// The name made absolute, without "." and "..".
std::string FullName(const std::string& target);

// Whether the name is one that writing the target with this mark in place
// gives one of its files: one of the prefixes, the mark, "-" and the six
// characters that made it unique.
bool IsInPlaceNameOf(std::string_view name, const std::string& mark,
                     std::initializer_list<std::string_view> prefixes = {kKept, kScratch});

// The regular files of the user's own in the private folder that writing
// the target with this mark in place named with one of the prefixes, in
// the order of their names.
std::vector<std::string> InPlaceFilesOf(const std::string& mark, std::initializer_list<std::string_view> prefixes);

// The name of the file that goes with the named one, under another prefix.
std::string Sibling(const std::string& path, std::string_view from, std::string_view to);
// The journal that goes with the kept copy of that name.
std::string JournalOf(const std::string& kept);

// A new file in the private folder, named by the prefix, the target's mark
// and six unique characters, and locked for as long as `fd` (or a copy of
// it) stays open. Should another write's sweep remove it before it is
// locked, another is made.
std::string MakeTemporary(std::string_view prefix, const std::string& mark, int& fd, int& error);

// Why the private folder has no room to keep the old content of the file
// of this identity while it is written in place, naming the folder and the
// sizes: its disk has fewer bytes free for the user than the file stores
// (its blocks, holes not counted) and a margin left free. Empty where it
// has, and where its disk cannot be looked at (the write then tells its own
// failure). Told before anything is asked (Decide), and checked again by
// the write itself.
std::string WhyNoRoomToKeep(const struct stat& st);

// A copy of the open file's content in the private folder, as it is stored
// (CopyOver: a hole stays a hole), locked through `out`, which stays open;
// its name, or empty when none could be made. `counted`: its writes count
// towards a test's write limit.
std::string CopyAside(std::string_view prefix, int from, const std::string& mark, int& out, int& error,
                      bool counted = true);

}  // namespace core::safewrite
