#pragma once
// The central directory of a zip file, read as it is stored, to find what
// makes a file ambiguous before anything of it is read: entries that other
// readers take differently from ours (two of the same name, a name that holds
// a NUL byte, which a reader may cut or change) and entries whose bytes lie
// over another's (a few stored bytes unpacked over and over). It is read
// into the memory of the read, before libzip reads it, so that what libzip
// will hold for it is known and charged first.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "export/ReadCost.h"

namespace exports {

class ZipDirectory {
 public:
  explicit ZipDirectory(ReadMemory& memory) : bytes_(memory), entries_(memory), memory_(memory) {}

  // Reads the directory of the file; false when there is none, or it does
  // not hold as many entries as it says.
  bool Read(const std::string& path);
  size_t Entries() const { return entries_.size(); }
  // The directory's bytes.
  unsigned long long Bytes() const { return bytes_.size(); }
  // Why the directory cannot be taken as it is: a description of the first
  // fault, or empty when there is none. libzip's directory (`count` entries,
  // `libzipName` giving each name unconverted, a NUL byte shown as a blank)
  // must be the one read here.
  std::string Fault(size_t count, const std::function<std::string_view(size_t)>& libzipName) const;

  struct Entry {
    std::string_view name;  // in the directory's bytes
    uint64_t offset = 0, packed = 0;
  };

 private:
  std::string NameFault() const;
  std::string OverlapFault() const;

  ReadText bytes_;
  ReadList<Entry> entries_;
  uint64_t offset_ = 0;  // where the directory begins
  ReadMemory& memory_;
};

}  // namespace exports
