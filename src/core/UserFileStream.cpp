#include "core/UserFileStream.h"

#include <unistd.h>

#include <cerrno>
#include <ios>

#include "core/FileSearch.h"
#include "core/ReadBound.h"

namespace core {

namespace {

// The file's first bytes, kLookBytes at most; false with the error when
// it could not be opened or read.
bool FirstBytes(const std::string& path, std::string& bytes, int& error, std::string& failure) {
  const int fd = OpenUserFile(path, error, failure, OpenFor::kFirstBytes);
  if (fd < 0) return false;
  bytes.resize(static_cast<size_t>(kLookBytes));
  size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n == 0) break;
    if (n > 0) got += static_cast<size_t>(n);
    else if (errno != EINTR) error = errno;
    if (error != 0) break;
  }
  ::close(fd);
  bytes.resize(got);
  if (error != 0) failure = CauseOf(error);
  return error == 0;
}

}  // namespace

UserFileStream::UserFileStream(const std::string& path, OpenFor use) : std::istream(nullptr) {
  std::string bytes;
  if (use == OpenFor::kFirstBytes) {
    open_ = FirstBytes(path, bytes, error_, failure_);
  } else {
    FileRead read;
    open_ = ReadBesideWriters(path, read);
    error_ = read.error;
    failure_ = std::move(read.failure);
    bytes = std::move(read.bytes);
  }
  buffer_.str(std::move(bytes));
  rdbuf(&buffer_);
  if (!open_) setstate(std::ios_base::failbit);
}

void UserFileStream::close() {
  open_ = false;
  buffer_.str(std::string());
}

std::string UserFileStream::CantOpenCause() const { return NothingThere(error_) ? std::string() : failure_; }

}  // namespace core
