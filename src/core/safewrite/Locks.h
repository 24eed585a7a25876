#pragma once
// One writer in place per target, whoever writes it: a write in place holds
// two locks from before its kept copy is made until its journal is gone, and
// a put-back holds them while it looks, so no two of them ever copy over one
// file at once. The lock of the target's identity (a lock file in the
// private folder, which goes when its holder lets go) keeps apart the writes
// that share a private folder; the lock on the target itself keeps apart
// every process of every user that opens the file, whatever its private
// folder.
//
// Who else holds locks on a file the user saves: other local users who may
// only read it, the user's own other programs (viewers, editors, backup
// tools) that lock what they read, and other writers (these programs run by
// another user or with another private folder, an earlier release of them).
// The read locks of readers (POSIX and open-file-description byte-range
// locks, which need only read permission) must never stop a save, so the
// writers' lock is not one of those: it is the whole-file flock() lock,
// which on Linux is apart from byte-range locks. A writer takes it
// exclusive, a put-back that may only read takes it shared. A reader that
// takes a shared flock() lock keeps writers out while it holds it, and a
// save then says that a reader holds the file, not another writer. A
// byte-range write lock, which only a process that writes the file can
// hold, keeps a writer out too. While the copy goes over the target, the
// writer also takes an open-file-description write lock over the whole file
// where no reader holds a byte-range lock, so that a viewer that locks what
// it reads waits for the whole new content; where one is held, the save
// goes on without it. (On NFS, flock() is a byte-range lock of the whole
// file, and a reader's lock there stops a save as any lock does.)
#include <chrono>
#include <string>

namespace core::safewrite {

// How long a writer waits for another that holds the file.
inline constexpr auto kOtherWriterWait = std::chrono::seconds(3);
inline constexpr const char* kBeingWritten = "The file is being written by another process";
inline constexpr const char* kBeingRead = "The file is locked by another process that reads it";

// The lock of a target's identity, held by one writer in place at a time.
struct IdentityLock {
  int fd = -1;
  std::string name;
};

// Takes the lock of the identity; false with the error (EWOULDBLOCK:
// another holds it) when it could not.
bool LockIdentity(const std::string& mark, IdentityLock& lock, int& error);
// Lets go of the lock (if held) and removes its file.
void UnlockIdentity(IdentityLock& lock);
// The held lock's file names the target (its full name), so that what a
// killed write left is found by the name once the file is replaced.
void NoteLockedName(const IdentityLock& lock, const std::string& target);
// The target's name a lock file holds; empty when none.
std::string LockedName(const std::string& lockFile);

// Takes the writers' lock on the open target (flock), held until the last
// descriptor of this open goes: exclusive on a descriptor open for writing,
// shared on one open for reading only (which keeps writers out). A writer
// also stays out while another holds a byte-range write lock. False with
// the error (EWOULDBLOCK: another holds it; `byReader` then tells whether
// only shared holders, readers, do). Where the file system keeps no locks
// (ENOLCK), none is taken.
bool LockTarget(int fd, int& error, bool* byReader = nullptr);

// Takes the lock of the target's identity and then the lock on the target,
// waiting up to kOtherWriterWait in all for other holders, under the
// hourglass cursor once it waits. False with the error (EWOULDBLOCK: still
// held, by a reader where `byReader`), and then neither is held.
bool LockForWriting(const std::string& mark, int target, IdentityLock& lock, int& error, bool& byReader);

}  // namespace core::safewrite
