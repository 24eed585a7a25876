#pragma once
// A user's file read as a stream: opened by the programs' one open of a
// user's file (OpenUserFile, core/ReplacingOutput.h), so that it never waits
// in the kernel, waits once for a lease holder or a writer in place, and
// says what held the file when it gives up. The readers that parse a file
// as a stream (older binary estimates and models, imported files, command
// files) read it through this in place of std::ifstream.
#include <istream>
#include <streambuf>
#include <string>
#include <vector>

#include "core/ReplacingOutput.h"

namespace core {

// The bytes of an open file, read in pieces at the stream's own offset; a
// failed read sets the stream's badbit, as a file stream's does.
class DescriptorBuffer : public std::streambuf {
 public:
  DescriptorBuffer() = default;
  ~DescriptorBuffer() override;
  DescriptorBuffer(const DescriptorBuffer&) = delete;
  DescriptorBuffer& operator=(const DescriptorBuffer&) = delete;

  // Takes the open file (closed with the buffer); -1 for none.
  void Take(int fd);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }

 protected:
  int_type underflow() override;
  pos_type seekoff(off_type offset, std::ios_base::seekdir from, std::ios_base::openmode which) override;
  pos_type seekpos(pos_type position, std::ios_base::openmode which) override;

 private:
  static constexpr size_t kPiece = 1 << 16;
  int fd_ = -1;
  long long start_ = 0;  // the file's offset of the first byte in the piece
  std::vector<char> piece_ = std::vector<char>(kPiece);
};

class UserFileStream : public std::istream {
 public:
  explicit UserFileStream(const std::string& path, OpenFor use = OpenFor::kReading);
  UserFileStream(const UserFileStream&) = delete;
  UserFileStream& operator=(const UserFileStream&) = delete;

  bool is_open() const { return buffer_.IsOpen(); }
  void close() { buffer_.Close(); }
  // Why it could not be opened, as OpenUserFile tells it: the system's error
  // number, or -1 where another process held the file past the wait or no
  // file that a read ends in stands at the name (held() then: the failure
  // is to be told as it is); the system's cause, what held the file, or
  // kNotARegularFile.
  int error() const { return error_; }
  bool held() const { return error_ == -1; }
  const std::string& failure() const { return failure_; }
  // The cause that "Can't open file.  " tells of it (CantOpenFileError):
  // none where nothing is at the name (then "File not found"), else failure().
  std::string CantOpenCause() const;

 private:
  DescriptorBuffer buffer_;
  int error_ = 0;
  std::string failure_;
};

}  // namespace core
