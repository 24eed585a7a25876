#include "core/safewrite/InPlaceWrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <utility>

#include "core/ReplacingOutput.h"
#include "core/TextHelpers.h"
#include "core/safewrite/CutMark.h"
#include "core/safewrite/FileSteps.h"
#include "core/safewrite/Journal.h"
#include "core/safewrite/Locks.h"
#include "core/safewrite/OutputStream.h"
#include "core/safewrite/PathWalk.h"
#include "core/safewrite/PrivateFolder.h"
#include "core/safewrite/WriteWay.h"

namespace core::safewrite {

namespace fs = std::filesystem;

namespace {

// Opens the target for the write in place, in the folder the walk checked,
// waiting for a lease holder to let go; -1 with the error (0 for a file that
// is no regular file) when it cannot be. The name is the target's with its
// links already followed as far as they may be: a link that took its place
// since is not.
//
// The file is opened for writing, and apart from that for reading (`reader`),
// which the old content the write keeps is read through: each is an open the
// system lets the user make on its own, where one for both at once may not
// be (an access control list that grants reading by one entry and writing by
// another). A file of the user's own that the user may write but not read is
// opened for reading with its owner's read bit lent for the moment of the
// open. Both are the one file, the one looked at on the descriptor (`st`).
int OpenTargetInPlace(const Place& place, HolderWait& wait, struct stat& st, int& reader, int& error) {
  int target = OpenPastLeases(place.folder, place.leaf, O_WRONLY | O_NOFOLLOW, wait, error);
  if (target < 0 || ::fstat(target, &st) != 0 || !S_ISREG(st.st_mode)) {
    if (target >= 0) ::close(target);
    error = target < 0 ? error : 0;
    return -1;
  }
  reader = OpenPastLeases(place.folder, place.leaf, O_RDONLY | O_NOFOLLOW, wait, error);
  if (reader < 0 && error == EACCES) {
    WithOwnersReadAt(place.folder, place.leaf, [&](const struct stat& lent) {
      if (SameFile(lent, st)) reader = OpenPastLeases(place.folder, place.leaf, O_RDONLY | O_NOFOLLOW, wait, error);
    });
  }
  struct stat read {};
  if (reader >= 0 && (::fstat(reader, &read) != 0 || !SameFile(read, st))) {
    ::close(reader);
    reader = -1;
    error = EACCES;
  }
  if (reader < 0) {
    ::close(target);
    return -1;
  }
  ::fcntl(target, F_SETFL, ::fcntl(target, F_GETFL) & ~O_NONBLOCK);
  return target;
}

// Opens and locks the target (one wait for a lease holder and for other
// writers); -1 with the error, which is -1 where `where` says what holds
// the file.
int OpenAndLock(const Place& place, IdentityLock& lock, struct stat& st, int& reader, int& error,
                std::string& where) {
  HolderWait wait;
  Holder holder = Holder::kLease;
  int target = OpenTargetInPlace(place, wait, st, reader, error);
  if (target >= 0 && !LockForWriting(IdentityMark(st), target, wait, lock, error, holder)) {
    ::close(target);
    ::close(reader);
    target = -1;
    if (error != EWOULDBLOCK) where = InPrivateFolder();
  }
  if (target < 0 && error == EWOULDBLOCK) {
    error = -1;
    where = HolderText(holder);
  }
  return target;
}

// Whether the private folder has room to keep the old content of the
// target opened and locked; else both let go, and error -1 with `where`
// saying why.
bool RoomToKeep(int target, IdentityLock& lock, const struct stat& st, int& error, std::string& where) {
  std::string why = WhyNoRoomToKeep(st);
  if (why.empty()) return true;
  ::close(target);
  UnlockIdentity(lock);
  error = -1;
  where = std::move(why);
  return false;
}

// Hands the open files of the write in place to its stream.
void HoldInPlace(OutputStream& stream, int fd, int kept, int target, const IdentityLock& lock, const struct stat& st) {
  stream.lock = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  stream.keptLock = kept;
  stream.target = target;
  stream.identityLock = lock;
  stream.mark = IdentityMark(st);
  stream.device = st.st_dev;
  stream.inode = st.st_ino;
  stream.mode = st.st_mode;
  stream.born = BirthTime(target);
}

}  // namespace

bool WriteInPlace(ReplacingOutput& output, int& error, std::string& where) {
  const std::string folder = PrivateFolder();
  std::string why;
  if (!MakePrivateFolder(folder, why)) {
    error = -1;
    where = Concat({"Not written in place, as the private folder ", folder, " ", why});
    return false;
  }
  struct stat st {};
  IdentityLock lock;
  int reader = -1;
  const int target = OpenAndLock(*output.place, lock, st, reader, error, where);
  if (target < 0) return false;
  if (!RoomToKeep(target, lock, st, error, where)) return false;
  const std::string mark = IdentityMark(st);
  NoteLockedName(lock, output.target);
  int kept = -1, fd = -1;
  output.kept = CopyAside(kKept, reader, mark, kept, error);
  ::close(reader);
  if (!output.kept.empty()) output.scratch = MakeTemporary(kScratch, mark, fd, error);
  if (!output.scratch.empty()) output.file = StreamOn(fd, output.stream, error);
  if (output.file != nullptr) {
    HoldInPlace(*output.stream, fd, kept, target, lock, st);
    return true;
  }
  if (kept >= 0) ::close(kept);
  RemoveQuietly(output.scratch);
  RemoveQuietly(output.kept);
  ::close(target);
  UnlockIdentity(lock);
  where = InPrivateFolder();
  return false;
}

void KeepForTheUser(std::string& kept) {
  const fs::path path(kept);
  const std::string name = path.filename().string();
  const fs::path renamed = path.parent_path() / (std::string(kOld) + name.substr(kKept.size()));
  ::unlink(JournalOf(kept).c_str());
  if (name.starts_with(kKept) && ::rename(kept.c_str(), renamed.c_str()) == 0) kept = renamed.string();
}

bool FinishInPlace(ReplacingOutput& output, bool ok, int& error, std::string& where) {
  bool putBack = true;
  const OutputStream& stream = *output.stream;
  if (ok) {
    Checkpoint();
    ok = WriteJournal(output, error);
    if (!ok) where = InPrivateFolder();
  }
  if (ok) {
    MarkCopying(stream.target, output.target, PrivateFolder());
    ok = CopyInto(stream.lock, stream.target, output.target, error);
    int ignored = 0;
    putBack = ok || CopyInto(stream.keptLock, stream.target, output.target, ignored);
    // What the copy took off the mode (the set-user-ID and set-group-ID
    // bits), where the user may give it back.
    GiveBackModeBits(stream.target, stream.mode);
    Checkpoint();
  }
  if (putBack) {
    ::unlink(JournalOf(output.kept).c_str());
    RemoveQuietly(output.kept);
  } else {
    KeepForTheUser(output.kept);
  }
  Unmark(stream.target, output.target);
  RemoveQuietly(output.scratch);
  return ok;
}

}  // namespace core::safewrite
