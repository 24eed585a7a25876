// Putting back the old content of a target whose copy was cut short: before
// the file is read or written, a kept copy and its journal that no writer
// holds are looked at, and the target's bytes decide what happens.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "core/DebugLog.h"
#include "core/Messages.h"
#include "core/ReplacingOutput.h"
#include "core/TextHelpers.h"
#include "core/safewrite/CutMark.h"
#include "core/safewrite/FileSteps.h"
#include "core/safewrite/InPlaceWrite.h"
#include "core/safewrite/Journal.h"
#include "core/safewrite/Locks.h"
#include "core/safewrite/PathWalk.h"
#include "core/safewrite/PrivateFolder.h"
#include "core/safewrite/Sweep.h"
#include "core/safewrite/WriteWay.h"

namespace core {
namespace safewrite {

namespace {

// Writes the message box the user sees after a target was found broken.
void ShowRecovery(const std::string& message) {
  if (DebugEnabled) DebugLog(Concat({"RecoverInterruptedWrite(): ", message}));
  MsgDlg(message, platform::DialogType::Warning, platform::mbOK);
}

// The target as a put-back found it: its name, and the file opened once
// for reading and, apart from that, for writing (where it may not be
// written, `writeError` says why): each open one the system lets the user
// make on its own.
struct FoundTarget {
  std::string name;
  int fd = -1;
  int writeFd = -1;
  int writeError = 0;
  struct stat st {};
};

// Where the next stretch that either open file stores begins, at or after
// `at`; `size` where neither stores one below it.
off_t StoredByEither(int a, int b, off_t at, off_t size) { return std::min(DataFrom(a, at, size), DataFrom(b, at, size)); }

// The grown part of a chunk read at `at` (the offsets from `from` on): each
// sector of it holds the new content's bytes, or zeros alone. A power cut
// may leave a file that grew at its new size with blocks that were never
// written, which read as zeros; such a block is the cut's. Sectors (every
// block size is a whole number of them) hold zeros whole or not at all, so
// a run of zeros that starts or ends inside one is not taken for the cut's.
bool GrownPartIsNewOrZeros(const char* target, const char* fresh, ssize_t got, ssize_t fromNew, off_t at,
                           ssize_t from) {
  constexpr off_t kSector = 512;
  for (ssize_t i = from; i < got;) {
    const ssize_t end = std::min<ssize_t>(got, static_cast<ssize_t>((at + i) / kSector * kSector + kSector - at));
    const bool zeros = std::all_of(target + i, target + end, [](char c) { return c == 0; });
    for (; i < end; ++i) {
      if (!zeros && !(i < fromNew && target[i] == fresh[i])) return false;
    }
  }
  return true;
}

// Whether the target's size lies between the two contents' sizes and every
// byte of it is the old content's or the new one's at its offset: what a
// copy of one over the other leaves when it is cut short, by a kill (a start
// of the one, then the rest of the other) or a power cut (whichever blocks of
// the copy reached the disk, in any order, and where the file grew, zeros of
// blocks never written); and what a put-back, itself a copy of the old
// content over such a target, leaves when it is cut short.
//
// Where neither the target nor the old content stores anything (a hole of
// both, or of the target past the old content's end), the target holds
// zeros that are the old content's, or of a grown part: that stretch is
// skipped unread.
bool IsMixOf(int target, int old, int fresh) {
  struct stat t {}, o {}, n {};
  if (::fstat(target, &t) != 0 || ::fstat(old, &o) != 0 || ::fstat(fresh, &n) != 0) return false;
  if (t.st_size < std::min(o.st_size, n.st_size) || t.st_size > std::max(o.st_size, n.st_size)) return false;
  constexpr size_t kChunk = 1 << 16;
  std::vector<char> a(kChunk), b(kChunk), c(kChunk);
  Pace pace;
  for (off_t at = 0; (at = StoredByEither(target, old, at, t.st_size)) < t.st_size; at += static_cast<off_t>(kChunk)) {
    pace.Done(kChunk);
    const ssize_t got = ReadAt(target, a.data(), kChunk, at), fromOld = ReadAt(old, b.data(), kChunk, at),
                  fromNew = ReadAt(fresh, c.data(), kChunk, at);
    if (got <= 0 || fromOld < 0 || fromNew < 0) return false;
    const ssize_t grown = std::min(got, fromOld);
    for (ssize_t i = 0; i < grown; ++i) {
      if (a[i] != b[i] && !(i < fromNew && a[i] == c[i])) return false;
    }
    if (!GrownPartIsNewOrZeros(a.data(), c.data(), got, fromNew, at, grown)) return false;
  }
  return true;
}

// Whether the two files hold the same bytes; a stretch that neither stores
// (zeros in both) is not read.
bool SameContent(int a, int b) {
  struct stat x {}, y {};
  if (::fstat(a, &x) != 0 || ::fstat(b, &y) != 0 || x.st_size != y.st_size) return false;
  constexpr size_t kChunk = 1 << 16;
  std::vector<char> p(kChunk), q(kChunk);
  Pace pace;
  for (off_t at = 0;; at += static_cast<off_t>(kChunk)) {
    at = StoredByEither(a, b, at, x.st_size);
    pace.Done(kChunk);
    const ssize_t n = ReadAt(a, p.data(), kChunk, at), m = ReadAt(b, q.data(), kChunk, at);
    if (n < 0 || n != m || !std::equal(p.begin(), p.begin() + n, q.begin())) return false;
    if (n == 0) return true;
  }
}

// What the target holds, compared with a journal's two contents: the old or
// the new one whole, a mix of the two that a copy cut short leaves, or
// anything else (then it is the user's). A kept copy or new content that is
// not what its journal recorded proves nothing.
enum class Found { Whole, CutShort, Other };

Found Judge(int target, int old, int fresh, const Journal& journal) {
  Fingerprint print;
  const bool oldSound = FingerprintOf(old, print) && print == journal.old;
  const bool freshSound = fresh >= 0 && FingerprintOf(fresh, print) && print == journal.fresh;
  if (freshSound ? SameContent(target, fresh) : FingerprintOf(target, print) && print == journal.fresh) {
    return Found::Whole;
  }
  if (oldSound && SameContent(target, old)) return Found::Whole;
  if (oldSound && freshSound && IsMixOf(target, old, fresh)) return Found::CutShort;
  return Found::Other;
}

// Opens the new content the journal names: a regular file of the user's own
// in the private folder; -1 when there is none.
int OpenScratch(const Journal& journal, const std::string& mark) {
  if (!IsInPlaceNameOf(journal.scratch, mark, {kScratch})) return -1;
  const std::string name = PrivateFolder() + "/" + journal.scratch;
  struct stat named {}, opened {};
  if (!OwnRegularFile(name, named)) return -1;
  const int fd = ::open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd >= 0 && (::fstat(fd, &opened) != 0 || !SameFile(opened, named))) {
    ::close(fd);
    return -1;
  }
  return fd;
}

constexpr const char* kCutShort = "The last write of this file was cut short:\n";
// The mark of a copy alone, which this private folder does not confirm.
constexpr const char* kMayBeCutShort =
    "This file is marked as written in place by a write that may have been cut short:\n";
static_assert(kNewestSetAside == 3, "the message says three");

// One journal of the target as it is settled: its kept copy and the new
// content (open, or -1), and their names.
struct Settling {
  const FoundTarget& target;
  std::string mark;
  int old = -1, fresh = -1;
  std::string kept, scratch;
};

// The target's present bytes, set aside in the private folder and put on
// the disk; the copy's name, or empty with the error.
std::string SetAside(const Settling& s, int& error) {
  int aside = -1;
  std::string present = CopyAside(kPresent, s.target.fd, s.mark, aside, error, false);
  if (present.empty()) return present;
  const bool synced = SyncFile(aside, present, error) && SyncFolder(PrivateFolder(), error);
  ::close(aside);
  if (!synced) RemoveQuietly(present);
  return present;
}

// The new content the cut write was copying, under a name of its own and
// dated now, when its time in the private folder begins; its name, or empty.
std::string KeepUnsaved(Settling& s) {
  if (s.fresh < 0 || s.scratch.empty()) return {};
  const std::string unsaved = Sibling(s.scratch, kScratch, kUnsaved);
  ::futimens(s.fresh, nullptr);
  if (::rename(s.scratch.c_str(), unsaved.c_str()) != 0) return {};
  s.scratch.clear();
  return unsaved;
}

// The lines that name the set-aside copies and say how long they stay.
std::string SetAsideLines(const std::string& unsaved, const std::string& present) {
  std::string lines;
  if (!unsaved.empty()) lines += "\nThe new content that write was saving is kept in:\n" + unsaved;
  if (!present.empty()) lines += "\nWhat the file held before is set aside in:\n" + present;
  if (lines.empty()) return lines;
  return Concat({lines, "\n", !unsaved.empty() && !present.empty() ? "Both are" : "It is", " removed after ",
                 std::to_string(kSetAsideDays), " days, or once three newer ones of this file are set aside."});
}

// Puts the old content back over a target that a copy cut short left a mix
// of the two contents, once the target's present bytes are set aside; the
// new content is kept beside them. The message.
std::string PutBack(Settling& s) {
  int error = 0;
  const std::string present = SetAside(s, error);
  bool putBack = false;
  if (!present.empty()) {
    if (s.target.writeError != 0) error = s.target.writeError;
    else putBack = CopyInto(s.old, s.target.writeFd, s.target.name, error);
  }
  const std::string unsaved = KeepUnsaved(s);
  std::string message = kCutShort + s.target.name;
  if (putBack) {
    ::unlink(JournalOf(s.kept).c_str());
    ::unlink(s.kept.c_str());
    message += "\nIts old content was put back.";
  } else {
    KeepForTheUser(s.kept);
    const std::string cause = present.empty() ? Cause(error) + InPrivateFolder() : Cause(error);
    message += Concat({"\nIts old content could not be put back (", cause, "); it is kept in:\n", s.kept});
  }
  return message + SetAsideLines(unsaved, present);
}

// Whether the journal was made for the target: its device and inode, and
// its birth time where both know it (another file may have taken the inode).
bool MadeFor(const Journal& journal, const FoundTarget& target) {
  if (journal.device != target.st.st_dev || journal.inode != target.st.st_ino) return false;
  const std::string born = journal.born.empty() ? std::string() : BirthTime(target.fd);
  return born.empty() || born == journal.born;
}

// Opens and locks the kept copy of that name (a regular file of the user's
// own, which no one else holds); -1 when it cannot be.
int OpenKept(const std::string& name) {
  struct stat named {}, opened {};
  if (!OwnRegularFile(name, named)) return -1;
  const int fd = ::open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd >= 0 && (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &opened) != 0 || !SameFile(opened, named))) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// The message of a target that is the user's own now.
std::string ChangedSince(Settling& s) {
  KeepForTheUser(s.kept);
  return Concat({"A write of this file was cut short, but the file has changed since:\n", s.target.name,
                 "\nIt is left as it is. Its content from before that write is kept in:\n", s.kept});
}

// Looks at one kept copy of the target (and its journal), which no writer
// may hold. The target as the copy found it, or as the copy left it: the
// kept copy, its journal and the new content go without a word. A mix that
// a copy cut short left: the target's bytes are set aside and the old
// content goes back. Anything else is the user's: the target stays as it is
// and the kept copy is kept for the user. Either of the last two is told,
// naming the files. True when the journal was settled.
bool RecoverFrom(const FoundTarget& target, const std::string& keptName) {
  Settling s{target, IdentityMark(target.st), OpenKept(keptName), -1, keptName, {}};
  Journal journal;
  // Without a whole journal of this file the copy over the target had not
  // started: the kept copy is left to the sweep of the next write. The lock
  // on the kept copy is held until the end.
  if (s.old < 0 || !ReadJournal(JournalOf(keptName), journal) || !MadeFor(journal, target)) {
    if (s.old >= 0) ::close(s.old);
    return false;
  }
  s.fresh = OpenScratch(journal, s.mark);
  if (s.fresh >= 0) s.scratch = PrivateFolder() + "/" + journal.scratch;
  std::string message;
  const Found found = Judge(target.fd, s.old, s.fresh, journal);
  switch (found) {
    case Found::Whole:
      ::unlink(JournalOf(s.kept).c_str());
      ::unlink(s.kept.c_str());
      break;
    case Found::CutShort: message = PutBack(s); break;
    case Found::Other: message = ChangedSince(s); break;
  }
  // The mode bits the cut copy's writes took off go back with its content.
  if (found != Found::Other && journal.modeLine) GiveBackModeBits(target.fd, journal.mode);
  if (!s.scratch.empty()) ::unlink(s.scratch.c_str());
  if (s.fresh >= 0) ::close(s.fresh);
  ::close(s.old);
  if (!message.empty()) ShowRecovery(message);
  return true;
}

void CloseFound(FoundTarget& target) {
  for (int* fd : {&target.fd, &target.writeFd}) {
    if (*fd >= 0) ::close(*fd);
    *fd = -1;
  }
}

// Opens the target found, in the folder the walk checked and never through
// a link, for reading, and for writing where it may be written; false when
// it cannot be opened or is no longer the file found.
bool OpenFound(const Place& place, FoundTarget& target) {
  constexpr int kOpen = O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC;
  const char* leaf = place.leaf.c_str();
  CloseFound(target);
  target.writeFd = ::openat(place.folder, leaf, O_WRONLY | kOpen);
  target.writeError = target.writeFd < 0 ? errno : 0;
  target.fd = ::openat(place.folder, leaf, O_RDONLY | kOpen);
  struct stat opened {}, written {};
  return target.fd >= 0 && ::fstat(target.fd, &opened) == 0 && SameFile(opened, target.st) &&
         (target.writeFd < 0 || (::fstat(target.writeFd, &written) == 0 && SameFile(written, target.st)));
}

// Settles the journals of the kept copies of the target; then the new
// content that a write cut short before its journal was made is of no use,
// and the set-aside copies past their time go.
void SettleJournals(const FoundTarget& target, const std::vector<std::string>& kept, const std::string& mark) {
  bool settled = false;
  for (const std::string& name : kept) settled = RecoverFrom(target, name) || settled;
  if (!settled) return;
  for (const std::string& name : InPlaceFilesOf(mark, {kScratch})) RemoveIfUnheld(name);
  SweepSetAside(mark);
}

// A target marked as being copied over, with no writer at work. Anyone who
// may write the file may set the mark (another local user of a shared file,
// the user's own tools), and anyone who may look at a folder may copy its
// identity, so a mark says no more than that a write may have been cut
// short, until this private folder confirms it with its journals, which
// then settle the file. Where the mark names this folder, whole and the same
// folder, it goes once no journal of the file is left (one that a live
// process holds is settled later). Where this folder is missing or no longer
// private, the user is told that the old content would be kept there. A mark
// of another folder (another user's, or the user's under another state
// folder) is told without naming that folder, which is not this user's to
// show. A mark of this folder's name with another identity may be one of a
// folder since made anew, or planted with a made-up identity: nothing more
// than the mark is told.
void TellOrUnmark(const FoundTarget& target, const CutMark& cut, const std::string& folder, const std::string& why) {
  const std::string identity = FolderIdentity(folder);
  if (cut.folder != folder && identity != cut.identity) {
    ShowRecovery(Concat({kMayBeCutShort, target.name,
                         "\nThat write used another user's private folder, or another private folder of this "
                         "user's, and only its writer can put the old content back. The file is left as it is."}));
  } else if (!why.empty()) {
    ShowRecovery(Concat({kMayBeCutShort, target.name, "\nIts old content would be kept in the private folder:\n",
                         folder, "\nwhich ", why, ". The file is left as it is."}));
  } else if (identity != cut.identity) {
    ShowRecovery(Concat({kMayBeCutShort, target.name, "\nThe file is left as it is."}));
  } else if (InPlaceFilesOf(IdentityMark(target.st), {kJournal}).empty()) {
    Unmark(target.fd, target.name);
  }
}

}  // namespace

}  // namespace safewrite

void RecoverInterruptedWrite(const std::string& path) {
  using namespace safewrite;
  if (path.empty()) return;
  FoundTarget target;
  Place place;
  int error = 0;
  std::string refused;
  if (!WalkTo(path, place, error, refused) || LookAt(place, target.st) != 0 || !S_ISREG(target.st.st_mode)) return;
  target.name = place.name;
  const std::string folder = PrivateFolder(), why = WhyNotPrivate(folder), mark = IdentityMark(target.st);
  CutMark cut;
  errno = 0;
  bool marked = ReadCutMark(PinnedName(place), cut);
  // A file of the user's own that the user may write but not read: its
  // owner lends itself the read bit to read the mark and to open the file.
  const bool lends = MayLendOwnersRead(target.st);
  if (!marked && errno == EACCES && lends) {
    WithOwnersReadAt(place.folder, place.leaf, [&](const struct stat& lent) {
      marked = SameFile(lent, target.st) && ReadCutMark(PinnedName(place), cut);
    });
  }
  const std::vector<std::string> kept = why.empty() ? InPlaceFilesOf(mark, {kKept}) : std::vector<std::string>{};
  IdentityLock lock;
  // While either lock is held by another, a writer is at work on the file.
  if ((kept.empty() && !marked) || (why.empty() && !LockIdentity(mark, lock, error))) return;
  bool found = OpenFound(place, target);
  if (!found && target.fd < 0 && lends) {
    WithOwnersReadAt(place.folder, place.leaf, [&](const struct stat&) { found = OpenFound(place, target); });
  }
  if (found && LockTarget(target.writeFd >= 0 ? target.writeFd : target.fd, error)) {
    SettleJournals(target, kept, mark);
    if (marked) TellOrUnmark(target, cut, folder, why);
  }
  CloseFound(target);
  UnlockIdentity(lock);
}

}  // namespace core
