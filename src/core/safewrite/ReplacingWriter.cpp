// The replacing output itself: which way a target is written (a new file
// beside it, in place, or a device written itself), and the close that makes
// the new content the target's.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <system_error>
#include <utility>

#include "core/ReplacingOutput.h"
#include "core/TextHelpers.h"
#include "core/safewrite/FileSteps.h"
#include "core/safewrite/InPlaceWrite.h"
#include "core/safewrite/KeptAttributes.h"
#include "core/safewrite/Locks.h"
#include "core/safewrite/NewFileBeside.h"
#include "core/safewrite/OutputErrors.h"
#include "core/safewrite/OutputStream.h"
#include "core/safewrite/OwnDescriptors.h"
#include "core/safewrite/PathWalk.h"
#include "core/safewrite/PrivateFolder.h"
#include "core/safewrite/Sweep.h"
#include "core/safewrite/WriteWay.h"

namespace core {

using namespace safewrite;

namespace {

constexpr const char* kNoFileOrDevice = "Not a regular file or a device";

// Tests: called once the file to be replaced is checked and opened, before
// the new file beside it is made or the target is opened to be written in
// place.
std::function<void()> beforeAttributes;
// Tests: called once the target's kind is looked at, before it is opened.
std::function<void()> afterLook;

// How often the target is looked at again where what was opened is no
// longer what was looked at (another process swapping files at its name).
constexpr int kLooks = 3;

void ReleaseLock(ReplacingOutput& output) {
  if (!output.stream) return;
  for (int* lock : {&output.stream->lock, &output.stream->keptLock, &output.stream->target}) {
    if (*lock >= 0) ::close(*lock);
    *lock = -1;
  }
  UnlockIdentity(output.stream->identityLock);
}

// Whether the user may write the file that a new one is to replace, and
// that file opened, once: its identity, and later its attributes, come from
// that descriptor, so that they are the file's that was checked, whatever
// takes its name meanwhile. It is opened in the folder that the walk
// checked, for reading, never following a link (the target is the name
// with its links followed, as far as they may be), and without opening it
// for writing, which would break a lease that a file server holds on it for
// its clients. The open for reading tells a holder of a write lease to give
// it back (and never waits in the kernel); it is waited for once, as a
// writer in place waits, so that no client of the server goes on writing
// into a file no longer in the folder. A read lease, which keeps only
// writers out, stays. A file the user may write but not read is opened
// without read access.
bool OpenReplaced(const Place& place, int& old, struct stat& replaced, int& error, std::string& where) {
  if (::faccessat(place.folder, place.leaf.c_str(), W_OK, AT_EACCESS) != 0) {
    error = errno;
    return false;
  }
  HolderWait wait;
  old = OpenPastLeases(place.folder, place.leaf, O_RDONLY | O_NOFOLLOW, wait, error);
  if (old < 0 && error == EWOULDBLOCK) {
    error = -1;
    where = HolderText(Holder::kLease);
    return false;
  }
  if (old < 0 && error == EACCES) old = ::openat(place.folder, place.leaf.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
  if (old < 0 || ::fstat(old, &replaced) != 0) {
    error = old < 0 && error != EACCES ? error : errno;
    if (old >= 0) ::close(old);
    old = -1;
    return false;
  }
  return true;
}

// The new file beside the target goes again, unwritten.
void DropNewFile(ReplacingOutput& output) {
  FlushAndClose(output.file, output.stream.get(), false, output.temporary);
  output.file = nullptr;
  ReleaseLock(output);
  RemoveQuietly(output.place->folder, output.temporary);
  output.stream.reset();
}

// Makes the new file beside the target and gives it what the file it
// replaces (open as `old`, if any; its identity `replaced`) has; false, with
// no new file, where it cannot be so replaced.
bool NewFileBesideTarget(ReplacingOutput& output, int old, const struct stat& replaced, int& error) {
  if (old >= 0 && !MayReplaceByRenaming(replaced)) return false;
  output.file = CreateTemporaryBeside(output, error);
  if (output.file == nullptr || old < 0) return output.file != nullptr;
  if (!GiveAttributesOf(old, replaced, output.stream->fd)) {
    DropNewFile(output);
    return false;
  }
  // What killed writes of the file replaced set aside goes once it is.
  output.stream->mark = IdentityMark(replaced);
  output.stream->newFileMode = replaced.st_mode;
  return true;
}

// A device is written itself: opened, and kept only where it is still the
// device looked at (`looked`), so that a file swapped in for it meanwhile is
// never written without a new file beside it; a device takes no cut to a
// length, so none is asked of the open. False with `again` where something
// else had taken its place.
bool OpenDevice(ReplacingOutput& output, const struct stat& looked, int& error, bool& again) {
  output.file = OpenStream(output.place->folder, output.place->leaf, 0, output.stream, error);
  struct stat opened {};
  if (output.file == nullptr || (::fstat(output.stream->fd, &opened) == 0 && S_ISCHR(opened.st_mode) &&
                                 opened.st_rdev == looked.st_rdev)) {
    return output.file != nullptr;
  }
  std::fclose(output.file);
  output.file = nullptr;
  output.stream.reset();
  again = true;
  return false;
}

// Opens the output the way the one decision (Decide) says the target is
// written. A new file beside the target that cannot be made or given what
// the target has after all (the folder or the file changed since they were
// looked at) leaves the write in place, where that was allowed too.
bool OpenTarget(ReplacingOutput& output, int& error, std::string& where, int looks = 1) {
  const Place& place = *output.place;
  struct stat st {};
  const int looked = LookAt(place, st);
  if (afterLook) afterLook();
  const Decision decided = place.descriptor >= 0 ? DecideThroughDescriptor(place) : Decide(place, looked, st);
  switch (decided.way) {
    case WriteWay::kRefused:
      error = decided.error;
      where = decided.where;
      return false;
    case WriteWay::kDevice: {
      bool again = false;
      if (OpenDevice(output, st, error, again) || !again) return output.file != nullptr;
      error = 0;
      return looks < kLooks && OpenTarget(output, error, where, looks + 1);
    }
    case WriteWay::kNewFile:
      output.file = CreateNewFile(output, error);
      return output.file != nullptr;
    case WriteWay::kDescriptor: return OpenThroughDescriptor(output, error, where);
    case WriteWay::kBeside:
    case WriteWay::kInPlace: break;
  }
  struct stat replaced {};
  int old = -1;
  if (!OpenReplaced(place, old, replaced, error, where)) return false;
  if (beforeAttributes) beforeAttributes();
  int besideError = 0;
  const bool beside = decided.way == WriteWay::kBeside && NewFileBesideTarget(output, old, replaced, besideError);
  if (old >= 0) ::close(old);
  if (beside) return true;
  if (decided.way == WriteWay::kInPlace || decided.inPlaceToo) return WriteInPlace(output, error, where);
  error = besideError != 0 ? besideError : -1;
  if (besideError == 0) where = kWriteOnlyNotKept;
  return false;
}

// The failure's text: the system's cause and where it happened, what held
// the file or the link not followed (-1), or a file of another kind (0).
std::string FailureText(int error, const std::string& where) {
  return error < 0 ? where : error != 0 ? Cause(error) + where : kNoFileOrDevice;
}

// Walks the name to its place; false with the error (-1: `where` names the
// link not followed).
bool Walked(const std::string& path, Place& place, int& error, std::string& where, bool followLast = true) {
  if (WalkTo(path, place, error, where, followLast)) return true;
  if (!where.empty()) error = -1;
  return false;
}

// Starts the output for the named file: what it was given, and no failure yet.
void StartOutput(const std::string& path, ReplacingOutput& output, bool newFile) {
  output = ReplacingOutput{};
  output.name = path;
  output.newFile = newFile;
  NoteFailure({}, {});
}

bool Failed(ReplacingOutput& output, int error, const std::string& where) {
  output.place.reset();
  output.failure = FailureText(error, where);
  NoteFailure(output.name, output.failure);
  return false;
}

// Opens a new file under the name where nothing has it (a link as its last
// part is not followed: it holds the name); `taken` where something does.
bool OpenIfFree(const std::string& path, ReplacingOutput& output, bool& taken) {
  StartOutput(path, output, true);
  int error = ENOENT;
  std::string where;
  auto place = std::make_shared<Place>();
  struct stat st {};
  if (!Walked(path, *place, error, where, false)) return Failed(output, error, where);
  taken = LookAt(*place, st) != ENOENT;
  if (taken) return Failed(output, EEXIST, where);
  output.target = place->name;
  output.place = std::move(place);
  output.file = CreateNewFile(output, error);
  return output.file != nullptr || Failed(output, error, where);
}

}  // namespace

WriteDecision DecideWrite(const std::string& path) {
  Place place;
  int error = ENOENT;
  std::string where;
  struct stat st {};
  Decision decided;
  if (Walked(path, place, error, where)) {
    decided = place.descriptor >= 0 ? DecideThroughDescriptor(place) : Decide(place, LookAt(place, st), st);
  } else {
    decided.error = error;
    decided.where = where;
  }
  WriteDecision decision;
  decision.way = decided.way;
  if (decided.way == WriteWay::kRefused) decision.refusal = FailureText(decided.error, decided.where);
  return decision;
}

std::string WriteRefusal(const std::string& path) {
  const std::string failure = DecideWrite(path).refusal;
  NoteFailure(failure.empty() ? std::string() : path, failure);
  return failure;
}

std::string PinnedTarget(const ReplacingOutput& output) {
  return output.place ? PinnedName(*output.place) : output.target;
}

std::string NewContentName(const ReplacingOutput& output) {
  const std::string& named = !output.temporary.empty() ? output.temporary : output.scratch;
  if (output.stream && output.stream->atItsName) return DescriptorName(output.stream->fd);
  if (named.empty() || !output.stream) return named;
  return DescriptorName(output.stream->fd);
}

bool OpenReplacingOutput(const std::string& path, ReplacingOutput& output) {
  RecoverInterruptedWrite(path);
  StartOutput(path, output, false);
  int error = ENOENT;
  std::string where;
  auto place = std::make_shared<Place>();
  if (!Walked(path, *place, error, where)) return Failed(output, error, where);
  output.target = place->name;
  output.place = std::move(place);
  return OpenTarget(output, error, where) || Failed(output, error, where);
}

bool OpenNewOutput(const std::function<std::string(int n)>& nameOf, int last, ReplacingOutput& output) {
  bool taken = true;
  for (int n = 1; n <= last && taken; ++n) {
    if (OpenIfFree(nameOf(n), output, taken)) return true;
  }
  return false;
}

bool CloseReplacingOutput(ReplacingOutput& output, bool writesOk) {
  if (output.file == nullptr) return false;
  // A new file beside the target is put on the disk before it takes the target's place.
  const bool atItsName = output.stream && output.stream->atItsName;
  const bool closed = FlushAndClose(output.file, output.stream.get(),
                                    writesOk && (!output.temporary.empty() || atItsName),
                                    atItsName ? output.target : output.temporary);
  output.file = nullptr;
  int error = output.stream ? output.stream->error : 0;
  if (!closed && error == 0) error = EIO;
  // Written in place, the new content went to the private folder.
  std::string where = !output.scratch.empty() && error != 0 ? InPrivateFolder() : std::string();
  bool ok = closed && writesOk;
  const bool device = output.scratch.empty() && output.temporary.empty() && !atItsName;
  if (!output.scratch.empty()) ok = FinishInPlace(output, ok, error, where);
  else if (atItsName) ok = FinishAtItsName(output, ok, error);
  else if (!device) ok = ReplaceTarget(output, ok, error);
  if (ok && !device) {
    RemoveLeftNewFiles(*output.place);
    RemoveLeftInPlaceFiles(*output.stream, *output.place);
  }
  ReleaseLock(output);
  output.place.reset();
  output.failure = ok || error == 0 ? std::string() : Cause(error) + where;
  NoteFailure(ok ? std::string() : output.name, output.failure, output.kept);
  return ok;
}

bool WriteWholeAndClose(ReplacingOutput& output, std::string_view bytes) {
  return CloseReplacingOutput(output, std::fwrite(bytes.data(), 1, bytes.size(), output.file) == bytes.size());
}

void BeforeAttributesAreGivenForTests(std::function<void()> step) { beforeAttributes = std::move(step); }

void AfterTheTargetIsLookedAtForTests(std::function<void()> step) { afterLook = std::move(step); }

void IgnoreFileSizeSignal() {
#ifdef SIGXFSZ
  std::signal(SIGXFSZ, SIG_IGN);
#endif
}

}  // namespace core
