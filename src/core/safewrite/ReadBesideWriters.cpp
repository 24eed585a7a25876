// The programs' own readers of the files they write, beside the writers:
// a read under the writers' lock taken shared.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>
#include <utility>

#include "core/ReplacingOutput.h"
#include "core/Utilities.h"
#include "core/safewrite/FileSteps.h"
#include "core/safewrite/Locks.h"

namespace core {

using namespace safewrite;

namespace {

enum class Outcome { kFailed, kWhole, kHeld, kWaited };

// Opens the file and reads it under the writers' lock, for as long as one
// wait lasts. kHeld: read without the lock, which `holder` still held;
// kWaited: the lock came after a wait, and (unless `readAfterWait`) nothing
// was read yet; kFailed: not opened (EWOULDBLOCK: a lease held) or not read.
Outcome ReadOnce(const std::string& path, FileRead& read, bool readAfterWait, Holder& holder) {
  HolderWait wait;
  holder = Holder::kLease;
  const int fd = OpenPastLeases(path, O_RDONLY, wait, read.error);
  if (fd < 0) return Outcome::kFailed;
  read.opened = true;
  // A file system that keeps no locks, or refuses them, keeps none for the writers either.
  const bool locked =
      wait.Until(read.error, [&] { return LockTarget(fd, read.error, &holder); }) || read.error != EWOULDBLOCK;
  Outcome outcome = !locked ? Outcome::kHeld : wait.Waited() && !readAfterWait ? Outcome::kWaited : Outcome::kWhole;
  read.bytes.clear();
  read.error = 0;
  if (outcome != Outcome::kWaited && !ReadToEnd(fd, read.bytes, read.error)) outcome = Outcome::kFailed;
  ::close(fd);
  return outcome;
}

}  // namespace

bool ReadBesideWriters(const std::string& path, FileRead& read,
                       const std::function<bool(const std::string& bytes)>& whole) {
  read = FileRead{};
  bool waited = false, held = false;
  for (;;) {
    Holder holder = Holder::kNone;
    const Outcome outcome = ReadOnce(path, read, waited, holder);
    if (outcome == Outcome::kWhole) return true;
    if (outcome == Outcome::kWaited) {
      // The lock is let go, so that a put-back may take it.
      waited = true;
      RecoverInterruptedWrite(path);
      continue;
    }
    if (outcome == Outcome::kHeld && whole && whole(read.bytes)) return true;
    if (outcome == Outcome::kHeld && !std::exchange(held, true)) continue;
    const bool byHolder = outcome == Outcome::kHeld || read.error == EWOULDBLOCK;
    read.error = byHolder ? -1 : read.error;
    read.failure = byHolder ? HolderText(holder) : Cause(read.error);
    read.bytes.clear();
    return false;
  }
}

}  // namespace core
