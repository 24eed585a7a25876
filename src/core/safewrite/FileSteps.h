#pragma once
// The steps every write of the replacing output is made of: opening a file
// without ever waiting, writing and copying under the tests' write limits,
// reading at an offset, and removing. Shared by the pieces of the writer.
#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <string>

namespace core::safewrite {

// The system's text for an error number.
std::string Cause(int error);

// A step between writes: a test's limit, once reached, ends the process here.
void Checkpoint();

// Writes the n bytes whole; `counted`: they count towards a test's write
// limit. False with the error number when a write failed.
bool WriteAll(int fd, const char* data, size_t n, int& error, bool counted = true);
// Writes the text whole, never counted.
bool WriteText(int fd, const std::string& text, int& error);

// Reads up to n bytes at the offset: fewer only at the end; -1 on an error.
ssize_t ReadAt(int fd, char* data, size_t n, off_t offset);

// Opens the file for writing without ever waiting (a pipe without a reader
// would hold open() forever), and keeps it only when it is a regular file or
// a character device. flags adds O_CREAT, O_EXCL, O_TRUNC or O_APPEND. On
// failure -1 and the system's error number, or 0 for a file of another kind.
// The name is looked up in the open folder `folder` (AT_FDCWD: the working
// folder), and a link as its last part is not followed (ELOOP).
int OpenDescriptor(int folder, const std::string& name, int flags, int& error);

// Writes the whole content of `from` over the open file `to` as it is
// stored, and cuts `to` to that length. Only the stretches of data are
// copied (by the file system itself where it can, which may share their
// blocks); a hole of `from` stays a hole, and what `to` stores there goes
// (or is overwritten with zeros where the file system cannot free it). The
// old bytes are overwritten rather than freed first, so that putting an old
// content back needs no new space; and the stretches are copied from the
// start on, so that a copy cut short leaves, at every offset, a byte of the
// one content or of the other. The windows answer meanwhile (Pace).
bool CopyOver(int from, int to, int& error, bool counted = true);

// The next stretch of stored data of the open file at or after `at` and
// below `size`: [start, end); false where none is left. A hole between the
// stretches reads as zeros and takes no room on the disk. A file system
// that tells no holes gives the rest of the file as one stretch. The
// descriptor's offset moves (every read here says where it reads).
bool NextData(int fd, off_t at, off_t size, off_t& start, off_t& end);
// Where the next stretch of stored data of the open file begins at or after
// `at`; `size` where none does below it.
off_t DataFrom(int fd, off_t at, off_t size);

// While one lives, a long piece of work on files keeps the windows
// answering: after every kPaceBytes of it (a stretch of a file counted as
// kStretchBytes more), the windows process their events, the input that
// comes meanwhile dropped (Hooks::PaintWhileWaiting), and from the first
// such step on the hourglass is shown until the work ends.
class Pace {
 public:
  static constexpr unsigned long long kPaceBytes = 4ull << 20, kStretchBytes = 64ull << 10;
  Pace() = default;
  ~Pace();
  Pace(const Pace&) = delete;
  Pace& operator=(const Pace&) = delete;
  void Done(unsigned long long bytes);

 private:
  unsigned long long since_ = 0;
  bool shown_ = false;
};

// Removes the named file, if any, and forgets its name; `folder` holds it
// where given (the name then is its name there, or a whole name whose last
// part is).
void RemoveQuietly(std::string& name);
void RemoveQuietly(int folder, std::string& name);

bool SameFile(const struct stat& a, const struct stat& b);
// Whether the name is a regular file of the user's own (not followed when a link).
bool OwnRegularFile(const std::string& path, struct stat& st);

// Removes the file when it is a regular file of the user's own that no
// writer holds (by the lock on it); `folder` holds it where given.
void RemoveIfUnheld(const std::string& path);
void RemoveIfUnheld(int folder, const std::string& name);

}  // namespace core::safewrite

namespace core::safewrite {

// Copies the whole open file `from` over the open target (named `name`) and
// puts it on the disk.
bool CopyInto(int from, int target, const std::string& name, int& error);

// The steps that make a write last through a power cut. Each is noted for
// the tests that record them (RecordFileStepsForTests).
// Puts the open file's content on the disk (`name` names it). A file system
// that has nothing to sync it with (EINVAL, ENOTSUP) leaves nothing to do.
bool SyncFile(int fd, const std::string& name, int& error);
// Puts the folder's names (a new file, a rename) on the disk. A folder that
// may not be opened for that, or cannot be synced, leaves nothing to do.
bool SyncFolder(const std::string& folder, int& error);
// The same for the folder open as `fd` (opened for reading, or -1: nothing
// to do), named `name`; it closes the descriptor.
bool SyncFolder(int fd, const std::string& name, int& error);
// Gives the file `from` the name `to` in the open folder, replacing what had
// it (each name the last part of the whole name noted); with `onlyIfFree`,
// refused (EEXIST) where anything has that name.
bool RenameFile(int folder, const std::string& from, const std::string& to, int& error, bool onlyIfFree = false);
// The folder that holds the named file ("." for a bare name).
std::string FolderOf(const std::string& path);
// The name under which the system reaches what the open descriptor is open
// on, whatever has its name meanwhile: for a library call that takes only
// a name.
std::string DescriptorName(int fd);

}  // namespace core::safewrite
