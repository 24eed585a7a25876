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
#include "core/safewrite/FileSteps.h"
#include "core/safewrite/InPlaceWrite.h"
#include "core/safewrite/Journal.h"
#include "core/safewrite/Locks.h"
#include "core/safewrite/PrivateFolder.h"

namespace core {
namespace safewrite {

namespace {

// Writes the message box the user sees after a target was found broken.
void ShowRecovery(const std::string& message) {
  if (DebugEnabled) DebugLog(Concat({"RecoverInterruptedWrite(): ", message}));
  MsgDlg(message, platform::DialogType::Warning, platform::mbOK);
}

// The target as a put-back found it: its name, and the file opened once.
struct FoundTarget {
  std::string name;
  int fd = -1;
  struct stat st {};
};

// Two open files compared from `from` on: `at` is where they first differ
// (or where the shorter one ends); `equal` when they do not differ up to
// their ends. `read` is false when either could not be read.
struct Comparison {
  bool read = false;
  bool equal = false;
  off_t at = 0;
};

Comparison CompareFrom(int a, int b, off_t from) {
  char x[1 << 15], y[1 << 15];
  Comparison result{false, false, from};
  for (;;) {
    const ssize_t n = ReadAt(a, x, sizeof x, result.at), m = ReadAt(b, y, sizeof y, result.at);
    if (n < 0 || m < 0) return result;
    const size_t common = static_cast<size_t>(std::min(n, m));
    const size_t same = static_cast<size_t>(std::mismatch(x, x + common, y).first - x);
    result.at += static_cast<off_t>(same);
    result.read = true;
    if (same < common || n != m) return result;
    if (n == 0) {
      result.equal = true;
      return result;
    }
  }
}

bool SameContent(int a, int b) { return CompareFrom(a, b, 0).equal; }

// Whether the target holds a start of the new content followed by the rest
// of the old one, as a copy of the new content over the old one leaves it
// when cut short. Where the new content's start and the target agree
// longest, the rest must be the old content's: a shorter start that fits
// agrees with the old content up to there.
bool IsCutShortCopy(int target, int fresh, int old) {
  const Comparison start = CompareFrom(target, fresh, 0);
  return start.read && CompareFrom(target, old, start.at).equal;
}

// What the target holds, compared with a journal's two contents: the old or
// the new one whole, a copy of the new over the old cut short, or anything
// else (then it is the user's). A kept copy or new content that is not what
// its journal recorded proves nothing.
enum class Found { Whole, CutShort, Other };

Found Judge(int target, int old, int fresh, const Journal& journal) {
  Fingerprint print;
  const bool oldSound = FingerprintOf(old, print) && print == journal.old;
  const bool freshSound = fresh >= 0 && FingerprintOf(fresh, print) && print == journal.fresh;
  if (freshSound ? SameContent(target, fresh) : FingerprintOf(target, print) && print == journal.fresh) {
    return Found::Whole;
  }
  if (oldSound && SameContent(target, old)) return Found::Whole;
  if (oldSound && freshSound && IsCutShortCopy(target, fresh, old)) return Found::CutShort;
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

// Puts the old content back over a target whose copy was cut short, once the
// target's present bytes are set aside (`present` names them); the message.
std::string PutBack(const FoundTarget& target, int old, std::string& kept, const std::string& mark) {
  int error = 0, aside = -1;
  std::string present = CopyAside(kPresent, target.fd, mark, aside, error, false);
  const bool setAside = !present.empty() && ::fsync(aside) == 0;
  if (aside >= 0) ::close(aside);
  if (!setAside && error == 0) error = errno != 0 ? errno : EIO;
  const bool putBack = setAside && CopyInto(old, target.fd, error);
  const std::string presentLine = setAside ? Concat({"\n What it held before is set aside in:\n", present}) : "";
  if (putBack) {
    ::unlink(JournalOf(kept).c_str());
    ::unlink(kept.c_str());
    return Concat({" The last write of this file was cut short:\n", target.name, "\n Its old content was put back from:\n",
                   kept, presentLine});
  }
  KeepForTheUser(kept);
  const std::string cause = setAside ? Cause(error) : Cause(error) + InPrivateFolder();
  return Concat({" The last write of this file was cut short:\n", target.name,
                 "\n Its old content could not be put back (", cause, "); it is kept in:\n", kept, presentLine});
}

// Looks at one kept copy of the target (and its journal), which no writer
// may hold. The target as the copy found it, or as the copy left it: the
// kept copy, its journal and the new content go without a word. A copy cut
// short: the target's bytes are set aside and the old content goes back.
// Anything else is the user's: the target stays as it is and the kept copy
// is kept for the user. Either of the last two is told, naming the files.
// True when the journal was settled.
bool RecoverFrom(const FoundTarget& target, const std::string& keptName) {
  struct stat named {}, opened {};
  if (!OwnRegularFile(keptName, named)) return false;
  const int old = ::open(keptName.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (old < 0) return false;
  // The lock is held until the end: no other reader or writer works on it meanwhile.
  Journal journal;
  const std::string mark = IdentityMark(target.st);
  // Without a whole journal of this file the copy over the target had not
  // started: the kept copy is left to the sweep of the next write.
  if (::flock(old, LOCK_EX | LOCK_NB) != 0 || ::fstat(old, &opened) != 0 || !SameFile(opened, named) ||
      !ReadJournal(JournalOf(keptName), journal) || journal.device != target.st.st_dev ||
      journal.inode != target.st.st_ino) {
    ::close(old);
    return false;
  }
  const int fresh = OpenScratch(journal, mark);
  std::string kept = keptName;
  std::string message;
  switch (Judge(target.fd, old, fresh, journal)) {
    case Found::Whole:
      ::unlink(JournalOf(kept).c_str());
      ::unlink(kept.c_str());
      break;
    case Found::CutShort:
      message = PutBack(target, old, kept, mark);
      break;
    case Found::Other:
      KeepForTheUser(kept);
      message = Concat({" A write of this file was cut short, but the file has changed since:\n", target.name,
                        "\n It is left as it is. Its content from before that write is kept in:\n", kept});
      break;
  }
  if (fresh >= 0) {
    ::unlink((PrivateFolder() + "/" + journal.scratch).c_str());
    ::close(fresh);
  }
  ::close(old);
  if (!message.empty()) ShowRecovery(message);
  return true;
}

}  // namespace

}  // namespace safewrite

void RecoverInterruptedWrite(const std::string& path) {
  using namespace safewrite;
  if (path.empty()) return;
  FoundTarget target{ResolvedLinkTarget(path)};
  if (::stat(target.name.c_str(), &target.st) != 0 || !S_ISREG(target.st.st_mode)) return;
  // Nothing was ever written in place where there is no private folder.
  if (!WhyNotPrivate(PrivateFolder()).empty()) return;
  const std::string mark = IdentityMark(target.st);
  const std::vector<std::string> kept = InPlaceFilesOf(mark, {kKept});
  IdentityLock lock;
  int error = 0;
  // While the lock is held, a writer is at work on the file.
  if (kept.empty() || !LockIdentity(mark, {}, lock, error)) return;
  target.fd = ::open(target.name.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (target.fd < 0) target.fd = ::open(target.name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  struct stat opened {};
  bool settled = false;
  if (target.fd >= 0 && ::fstat(target.fd, &opened) == 0 && SameFile(opened, target.st)) {
    for (const std::string& name : kept) settled = RecoverFrom(target, name) || settled;
  }
  if (target.fd >= 0) ::close(target.fd);
  // The new content that a write cut short before its journal had made is of no use now.
  if (settled) {
    for (const std::string& name : InPlaceFilesOf(mark, {kScratch})) RemoveIfUnheld(name);
  }
  UnlockIdentity(lock);
}

}  // namespace core
