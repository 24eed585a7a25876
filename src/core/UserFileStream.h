#pragma once
// A user's file read as a stream: opened by the programs' one open of a
// user's file (OpenUserFile, core/ReplacingOutput.h), so that it never waits
// in the kernel, waits once for a lease holder or a writer in place, and
// says what held the file when it gives up. The readers that parse a file
// as a stream (older binary estimates and models, imported files, command
// files) read it through this in place of std::ifstream.
//
// What the stream reads is read when it is made, within the bound of what a
// reader takes (core/ReadBound.h): for the content, the whole file as
// ReadBesideWriters reads it (a file past the bound, or one that grows past
// it while it is read, is not opened and says so); for a look, its first
// kLookBytes. So a reader holds no more than that, and a file that cannot
// be read whole fails as the open fails, never halfway through the parse.
// The bytes are held once: the stream reads them where they lie. Where the
// system has no memory left for them, the making of the stream throws
// std::bad_alloc (the file let go), for its reader to say so.
#include <istream>
#include <streambuf>
#include <string>
#include <string_view>

#include "core/FileBytes.h"
#include "core/ReplacingOutput.h"

namespace core {

// A stream buffer that reads bytes held elsewhere, where they lie; it may
// be sought anywhere within them.
class BytesBuffer : public std::streambuf {
 public:
  void Point(std::string_view bytes);

 protected:
  pos_type seekoff(off_type offset, std::ios_base::seekdir from, std::ios_base::openmode which) override;
  pos_type seekpos(pos_type position, std::ios_base::openmode which) override;
};

// A stream over bytes held elsewhere (a file's bytes read once), which
// must outlive it.
class BytesStream : public std::istream {
 public:
  explicit BytesStream(std::string_view bytes);

 private:
  BytesBuffer buffer_;
};

class UserFileStream : public std::istream {
 public:
  explicit UserFileStream(const std::string& path, OpenFor use = OpenFor::kReading);
  UserFileStream(const UserFileStream&) = delete;
  UserFileStream& operator=(const UserFileStream&) = delete;

  bool is_open() const { return open_; }
  void close();
  // Why it could not be opened, as OpenUserFile tells it: the system's error
  // number, or -1 where another process held the file past the wait or no
  // file that a read ends in stands at the name, or the file is past the
  // bound (held() then: the failure is to be told as it is); the system's
  // cause, what held the file, kNotARegularFile, or the size past the bound.
  int error() const { return error_; }
  bool held() const { return error_ == -1; }
  const std::string& failure() const { return failure_; }
  // The cause that "Can't open file.  " tells of it (CantOpenFileError):
  // none where nothing is at the name (then "File not found"), else failure().
  std::string CantOpenCause() const;

 private:
  FileBytes bytes_;
  BytesBuffer buffer_;
  bool open_ = false;
  int error_ = 0;
  std::string failure_;
};

}  // namespace core
