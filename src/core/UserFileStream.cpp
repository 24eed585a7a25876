/*
 * Turns a user's file into an input stream over bytes held in memory. The constructor reads either
 * the first bytes or the whole content, then points the buffer at them, so parsing and seeking do
 * no further file access. A failed read shows as failbit together with the stored error and cause.
 */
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
bool FirstBytes(const std::string& path, FileBytes& bytes, int& error, std::string& failure) {
  const size_t most = static_cast<size_t>(kLookBytes);
  bytes.Reserve(most);
  const int fd = OpenUserFile(path, error, failure, OpenFor::kFirstBytes);
  if (fd < 0) return false;
  size_t got = 0;
  // One read may return fewer bytes than asked for, so the loop goes on until the limit or the end
  // of the file. An interrupted read (EINTR) leaves error at 0 and is tried again.
  while (got < most) {
    const ssize_t n = ::read(fd, bytes.data() + got, most - got);
    if (n == 0) break;
    if (n > 0) got += static_cast<size_t>(n);
    else if (errno != EINTR) error = errno;
    if (error != 0) break;
  }
  ::close(fd);
  bytes.Resize(got);
  if (error != 0) failure = CauseOf(error);
  return error == 0;
}

}  // namespace

void BytesBuffer::Point(std::string_view bytes) {
  // setg takes non-const pointers; the cast is only for that, as the class sets up no put area.
  char* start = const_cast<char*>(bytes.data());
  setg(start, start, start + bytes.size());
}

BytesBuffer::pos_type BytesBuffer::seekoff(off_type offset, std::ios_base::seekdir from,
                                           std::ios_base::openmode which) {
  if ((which & std::ios_base::in) == 0) return pos_type(off_type(-1));
  const off_type base = from == std::ios_base::beg ? 0 : from == std::ios_base::cur ? gptr() - eback() : egptr() - eback();
  const off_type to = base + offset;
  // The end itself is a valid target: with 100 bytes, seeking to 100 succeeds, while 101 or -1
  // fails and leaves the position unchanged.
  if (to < 0 || to > egptr() - eback()) return pos_type(off_type(-1));
  setg(eback(), eback() + to, egptr());
  return pos_type(to);
}

BytesBuffer::pos_type BytesBuffer::seekpos(pos_type position, std::ios_base::openmode which) {
  return seekoff(off_type(position), std::ios_base::beg, which);
}

// The base is constructed before buffer_, so it starts with no buffer; the later rdbuf call
// attaches it and clears the badbit that the null buffer set.
BytesStream::BytesStream(std::string_view bytes) : std::istream(nullptr) {
  buffer_.Point(bytes);
  rdbuf(&buffer_);
}

UserFileStream::UserFileStream(const std::string& path, OpenFor use) : std::istream(nullptr) {
  if (use == OpenFor::kFirstBytes) {
    open_ = FirstBytes(path, bytes_, error_, failure_);
  } else {
    FileRead read;
    open_ = ReadBesideWriters(path, read);
    error_ = read.error;
    failure_ = std::move(read.failure);
    bytes_ = std::move(read.bytes);
  }
  buffer_.Point(bytes_);
  rdbuf(&buffer_);
  // Must come after rdbuf, which resets the stream state and would wipe the failbit.
  if (!open_) setstate(std::ios_base::failbit);
}

void UserFileStream::close() {
  open_ = false;
  bytes_.clear();
  buffer_.Point({});
}

std::string UserFileStream::CantOpenCause() const { return NothingThere(error_) ? std::string() : failure_; }

}  // namespace core
