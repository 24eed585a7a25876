#include "core/UserFileStream.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ios>

#include "core/FileSearch.h"

namespace core {

DescriptorBuffer::~DescriptorBuffer() { Close(); }

void DescriptorBuffer::Take(int fd) {
  Close();
  fd_ = fd;
}

void DescriptorBuffer::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  start_ = 0;
  setg(piece_.data(), piece_.data(), piece_.data());
}

DescriptorBuffer::int_type DescriptorBuffer::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  if (fd_ < 0) return traits_type::eof();
  start_ += egptr() - eback();
  ssize_t got = 0;
  do {
    got = ::pread(fd_, piece_.data(), kPiece, static_cast<off_t>(start_));
  } while (got < 0 && errno == EINTR);
  setg(piece_.data(), piece_.data(), piece_.data() + (got > 0 ? got : 0));
  if (got < 0) throw std::ios_base::failure("the file could not be read");
  return got == 0 ? traits_type::eof() : traits_type::to_int_type(piece_.front());
}

DescriptorBuffer::pos_type DescriptorBuffer::seekoff(off_type offset, std::ios_base::seekdir from,
                                                     std::ios_base::openmode which) {
  if (fd_ < 0 || (which & std::ios_base::in) == 0) return pos_type(off_type(-1));
  long long base = start_ + (gptr() - eback());
  if (from == std::ios_base::beg) base = 0;
  struct stat st {};
  if (from == std::ios_base::end) {
    if (::fstat(fd_, &st) != 0) return pos_type(off_type(-1));
    base = st.st_size;
  }
  const long long target = base + offset;
  if (target < 0) return pos_type(off_type(-1));
  if (target >= start_ && target <= start_ + (egptr() - eback())) {
    setg(eback(), eback() + (target - start_), egptr());
  } else {
    start_ = target;
    setg(piece_.data(), piece_.data(), piece_.data());
  }
  return pos_type(off_type(target));
}

DescriptorBuffer::pos_type DescriptorBuffer::seekpos(pos_type position, std::ios_base::openmode which) {
  return seekoff(off_type(position), std::ios_base::beg, which);
}

UserFileStream::UserFileStream(const std::string& path, OpenFor use) : std::istream(nullptr) {
  buffer_.Take(OpenUserFile(path, error_, failure_, use));
  rdbuf(&buffer_);
  if (!buffer_.IsOpen()) setstate(std::ios_base::failbit);
}

std::string UserFileStream::CantOpenCause() const { return NothingThere(error_) ? std::string() : failure_; }

}  // namespace core
