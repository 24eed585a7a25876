#pragma once
// The stream handed to the writers (a FILE over a descriptor of our own,
// whose writes keep their first error), and what the replacing output holds
// open while it writes.
#include <sys/types.h>

#include <cstdio>
#include <memory>
#include <string>

#include "core/safewrite/Locks.h"

namespace core {

// The descriptor a replacing output writes through, and the first error a
// write or the close gave.
struct OutputStream {
  int fd = -1;
  int lock = -1;      // a second descriptor that holds the lock of the new file
  int keptLock = -1;  // written in place: the descriptor that holds the lock of the kept copy
  int target = -1;    // written in place: the target, opened once
  safewrite::IdentityLock identityLock;  // written in place: held until the journal is gone
  // The identity of the file replaced: the mark of what writes of it in
  // place set aside (empty for a new file or a device).
  std::string mark;
  unsigned long long device = 0, inode = 0;
  mode_t mode = 0;  // written in place: the target's mode before the write
  // A new file beside the target: the mode (st_mode) it was given, which it
  // must have when it takes the target's place; 0 for none.
  mode_t newFileMode = 0;
  std::string born;  // written in place: the target's birth time, where known
  int error = 0;
  // A new file made at its own name, in a folder that keeps its names
  // (safewrite::FolderKeepsItsNames): nothing is renamed at the close.
  bool atItsName = false;
};

namespace safewrite {

// A stream over the descriptor, which it owns from now on; null (and the
// descriptor closed) when none could be made. A write error on a stream with
// a name (a file written in place by its caller) is noted at once.
std::FILE* StreamOn(int fd, std::shared_ptr<OutputStream>& stream, int& error, const std::string& name = {});

// A stream over one of the program's own descriptors (a duplicate, which it
// owns from now on), for its writes to go in the order they are made among
// the program's other writes to the same file: unbuffered, and each of its
// writes made only once the program's own buffered standard output and
// error are flushed.
std::FILE* StreamAfterStandardStreams(int fd, std::shared_ptr<OutputStream>& stream, int& error);

// OpenDescriptor and a stream over it.
std::FILE* OpenStream(int folder, const std::string& name, int flags, std::shared_ptr<OutputStream>& stream,
                      int& error);

// Flushes and closes the stream; with `sync`, its file is put on the disk
// before it is closed (`name` names it). A new file beside a target gets
// back the mode bits its writes took off (newFileMode), before the sync;
// where they cannot all go back, the close fails (EPERM). True when every
// write, the mode, the sync and the close succeeded; the first error is the
// stream's.
bool FlushAndClose(std::FILE* file, OutputStream* stream, bool sync, const std::string& name);

}  // namespace safewrite
}  // namespace core
