#pragma once
// One writer in place per target: a write in place holds the lock of its
// target's identity (a lock file in the private folder) from before its kept
// copy is made until its journal is gone, and a put-back holds it while it
// looks; so no two of them ever copy over one file at once. The lock file
// goes when its holder lets go.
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

// Takes the lock of the identity, waiting up to `wait` for another holder;
// false with the error (EWOULDBLOCK: still held) when it could not.
bool LockIdentity(const std::string& mark, std::chrono::milliseconds wait, IdentityLock& lock, int& error);
// Lets go of the lock (if held) and removes its file.
void UnlockIdentity(IdentityLock& lock);

}  // namespace core::safewrite
