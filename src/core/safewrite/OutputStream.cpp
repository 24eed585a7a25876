#include "core/safewrite/OutputStream.h"

#include <unistd.h>

#include <cerrno>
#include <iostream>

#include "core/safewrite/FileSteps.h"
#include "core/safewrite/OutputErrors.h"
#include "core/safewrite/WriteWay.h"

namespace core::safewrite {

namespace {

constexpr size_t kStreamBuffer = 1 << 16;

struct Cookie {
  std::shared_ptr<OutputStream> stream;
  std::string name;  // of a file written in place by its caller, whose failure is noted at once
  bool afterStandardStreams = false;  // one of the program's own descriptors: stdout and stderr go first
};

// What the program has written to its standard output and error, and holds
// in their buffers, goes out.
void FlushStandardStreams() {
  std::cout.flush();
  std::clog.flush();
  std::fflush(stdout);
  std::fflush(stderr);
}

void StreamFailed(Cookie& cookie, int error) {
  if (cookie.stream->error != 0) return;
  cookie.stream->error = error;
  if (!cookie.name.empty()) NoteFailure(cookie.name, Cause(error));
}

ssize_t CookieWrite(void* cookie, const char* data, size_t n) {
  auto& owned = *static_cast<Cookie*>(cookie);
  int error = 0;
  if (owned.afterStandardStreams) FlushStandardStreams();
  if (WriteAll(owned.stream->fd, data, n, error)) return static_cast<ssize_t>(n);
  StreamFailed(owned, error);
  return 0;
}

int CookieClose(void* cookie) {
  auto* owned = static_cast<Cookie*>(cookie);
  int result = 0;
  if (::close(owned->stream->fd) != 0) {
    StreamFailed(*owned, errno);
    result = -1;
  }
  owned->stream->fd = -1;
  delete owned;
  return result;
}

// A stream over the descriptor, which it owns from now on: buffered, or
// (`afterStandardStreams`) unbuffered and written after the standard streams.
std::FILE* CookieStream(int fd, std::shared_ptr<OutputStream>& stream, int& error, const std::string& name,
                        bool afterStandardStreams) {
  stream = std::make_shared<OutputStream>();
  stream->fd = fd;
  auto* cookie = new Cookie{stream, name, afterStandardStreams};
  std::FILE* file = ::fopencookie(cookie, "wb", cookie_io_functions_t{nullptr, CookieWrite, nullptr, CookieClose});
  if (file == nullptr) {
    error = errno;
    delete cookie;
    ::close(fd);
    stream.reset();
    return nullptr;
  }
  if (afterStandardStreams) std::setvbuf(file, nullptr, _IONBF, 0);
  else std::setvbuf(file, nullptr, _IOFBF, kStreamBuffer);
  return file;
}

}  // namespace

std::FILE* StreamOn(int fd, std::shared_ptr<OutputStream>& stream, int& error, const std::string& name) {
  return CookieStream(fd, stream, error, name, false);
}

std::FILE* StreamAfterStandardStreams(int fd, std::shared_ptr<OutputStream>& stream, int& error) {
  return CookieStream(fd, stream, error, {}, true);
}

std::FILE* OpenStream(int folder, const std::string& name, int flags, std::shared_ptr<OutputStream>& stream,
                      int& error) {
  const int fd = OpenDescriptor(folder, name, flags, error);
  return fd < 0 ? nullptr : StreamOn(fd, stream, error);
}

bool FlushAndClose(std::FILE* file, OutputStream* stream, bool sync, const std::string& name) {
  bool ok = std::fflush(file) == 0 && std::ferror(file) == 0;
  int error = 0;
  // What the writes took off a new file's mode goes back before it is put on the disk.
  if (ok && stream != nullptr && stream->newFileMode != 0 && !GiveBackModeBits(stream->fd, stream->newFileMode)) {
    if (stream->error == 0) stream->error = EPERM;
    ok = false;
  }
  if (ok && sync && stream != nullptr && !SyncFile(stream->fd, name, error)) {
    if (stream->error == 0) stream->error = error;
    ok = false;
  }
  return std::fclose(file) == 0 && ok;
}

}  // namespace core::safewrite
