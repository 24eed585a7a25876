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
// tools) that lock what they read, file servers that take leases on behalf
// of their clients (oplocks, delegations), and other writers (these programs
// run by another user or with another private folder, an earlier release of
// them). The read locks of readers (POSIX and open-file-description
// byte-range locks, which need only read permission) must never stop a
// save, so the writers' lock is not one of those: it is the whole-file
// flock() lock, which on Linux is apart from byte-range locks. A writer
// takes it exclusive; the programs' own readers, and a put-back that may
// only read, take it shared, so that no read of theirs overlaps a write in
// place. A flock() lock needs no write permission either, so a save stopped
// by one cannot tell a reader from a writer: it says that the file is
// locked, or, for a shared lock, locked by a reader. Only a lock that a
// reader cannot hold, a byte-range write lock (which needs a descriptor open
// for writing, and which a writer in place holds besides its flock() lock),
// or the lock of the identity, makes a save say that another process writes
// the file. While the copy goes over the target, the writer holds that
// open-file-description write lock over the whole file where no reader holds
// a byte-range lock, so that a viewer that locks what it reads waits for the
// whole new content; where one is held, the save goes on without it. (On
// NFS, flock() is a byte-range lock of the whole file, and a reader's lock
// there stops a save as any lock does.)
//
// A lease (a file server's, for its clients' oplocks and delegations) is
// broken by an open for writing, which fails at once (the open never waits)
// until its holder gives the lease back. A save by a new file beside the
// target opens it only for reading, which breaks a write lease alone; a write in place, and a reader where a
// holder keeps others from reading, try the open again as they wait for
// another writer, and never for the whole time the system lets a holder
// take (lease-break-time). What a refusal names is only what the program
// knows: that another process holds the file open.
#include <chrono>
#include <functional>
#include <string>

namespace core::safewrite {

// How long a writer waits for another that holds the file.
inline constexpr auto kOtherWriterWait = std::chrono::seconds(3);
inline constexpr const char* kBeingWritten = "The file is being written by another process";
inline constexpr const char* kBeingRead = "The file is locked by another process that reads it";
inline constexpr const char* kLockedByAnother = "The file is locked by another process";
inline constexpr const char* kHeldOpen = "The file is held open by another process that did not let it go";
// A named pipe: its writer, where the program has windows, within the wait;
// and what any pipe may give, more than any file the programs write or read.
inline constexpr const char* kNoPipeWriter = "Nothing writes into the named pipe";
inline constexpr const char* kPipeNotClosed = "The process that writes into the named pipe did not close it";
inline constexpr const char* kPipeTooLong = "The named pipe gives more than a file may hold (512 MiB)";
inline constexpr long long kPipeBytes = 512ll << 20;  // the bound of a file (core/ReadBound.h)

// What keeps a file from a writer or a reader, as far as the program can
// tell: a lock only a writer holds, a shared flock() lock, an exclusive
// flock() lock (which a mere reader may hold), or a lease; for a named pipe,
// no writer within the wait, a writer that did not close it within the
// wait, or one that gave more than a file may hold.
enum class Holder { kNone, kWriter, kReader, kLocker, kLease, kNoPipeWriter, kPipeNotClosed, kPipeTooLong };
// What a refusal says of the holder.
const char* HolderText(Holder holder);

// One wait for the holders of a file: it lasts kOtherWriterWait from its
// start, under the hourglass cursor from the first pause on.
class HolderWait {
 public:
  HolderWait();
  ~HolderWait();
  HolderWait(const HolderWait&) = delete;
  HolderWait& operator=(const HolderWait&) = delete;
  // Runs the attempt until it succeeds, or its error (which it sets) is not
  // EWOULDBLOCK, or the time is up, pausing between tries.
  bool Until(int& error, const std::function<bool()>& attempt);
  // One pause of a wait for the descriptor to have something to read (or
  // its writers to have gone), under the hourglass as any pause; false,
  // without a pause, once the time is up.
  bool PauseFor(int fd);
  // Whether it paused at all.
  bool Waited() const { return shown_; }

 private:
  std::chrono::steady_clock::time_point deadline_;
  bool shown_ = false;
};

// Opens the file (flags: O_RDONLY or O_RDWR, and more) without ever
// waiting in open(), trying again for as long as the wait lasts while a
// lease holder does not let go; -1 with the error (EWOULDBLOCK: a lease is
// still held) when it could not. With `folder`, the name is looked up in
// that open folder.
int OpenPastLeases(const std::string& name, int flags, HolderWait& wait, int& error);
int OpenPastLeases(int folder, const std::string& name, int flags, HolderWait& wait, int& error);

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
// shared on one open for reading only (which keeps writers out). Either
// stays out while another holds a byte-range write lock. False with the
// error (EWOULDBLOCK: another holds it; `holder` then tells what is known of
// it). Where the file system keeps no locks (ENOLCK), none is taken.
bool LockTarget(int fd, int& error, Holder* holder = nullptr);

// Takes the lock of the target's identity and then the lock on the target,
// waiting for other holders as long as the wait lasts; the target is then
// locked against readers that lock what they read, where none holds a lock
// yet. False with the error (EWOULDBLOCK: still held, by `holder`), and
// then neither is held.
bool LockForWriting(const std::string& mark, int target, HolderWait& wait, IdentityLock& lock, int& error,
                    Holder& holder);

}  // namespace core::safewrite
