#pragma once
// One writer in place per target, whoever writes it: a write in place holds
// two locks from before its kept copy is made until its journal is gone, and
// a put-back holds them while it looks, so no two of them ever copy over one
// file at once. The lock of the target's identity (a lock file in the
// private folder, which goes when its holder lets go) keeps apart the writes
// that share a private folder; the lock on the target itself keeps apart
// every process of every user that opens the file, whatever its private
// folder.
#include <chrono>
#include <string>

namespace core::safewrite {

// How long a writer waits for another that holds the file.
inline constexpr auto kOtherWriterWait = std::chrono::seconds(3);
inline constexpr const char* kBeingWritten = "The file is being written by another process";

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

// Takes the lock on the open target: an open-file-description lock over the
// whole file, held until the last descriptor of this open goes. A descriptor
// open for writing takes the write lock; one open for reading only, the read
// lock (which keeps writers out). False with the error (EWOULDBLOCK: another
// holds it). Where the file system keeps no locks (ENOLCK), none is taken.
bool LockTarget(int fd, int& error);

// Takes the lock of the target's identity and then the lock on the target,
// waiting up to kOtherWriterWait in all for other holders, under the
// hourglass cursor once it waits. False with the error (EWOULDBLOCK: still
// held), and then neither is held.
bool LockForWriting(const std::string& mark, int target, IdentityLock& lock, int& error);

}  // namespace core::safewrite
