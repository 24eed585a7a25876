#pragma once
// A large file of lines that costs the disk little: its first bytes, then
// a line feed at the end of every 64 KiB and holes between them (read as
// zero bytes), so that no line is longer than a reader of lines takes
// (core::kLineBytes). Only the blocks of the line feeds are stored.
#include <fcntl.h>
#include <unistd.h>

#include <string>

namespace test_support {

// Writes the file of `size` bytes at the path; false where it could not.
inline bool WriteSparseLines(const std::string& path, const std::string& start, long long size) {
  constexpr long long kStep = 64 << 10;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = ::ftruncate(fd, size) == 0 &&
            ::pwrite(fd, start.data(), start.size(), 0) == static_cast<ssize_t>(start.size());
  for (long long end = kStep - 1; ok && end < size; end += kStep) ok = ::pwrite(fd, "\n", 1, end) == 1;
  return ::close(fd) == 0 && ok;
}

}  // namespace test_support
