#pragma once
// The central directory of a zip file, read as it is stored: the reader's
// one map of the file. Every entry is found through it and its bytes are
// taken where it says, once the entry's local header agrees with it; no zip
// library reads the file besides. It tells what makes a file ambiguous
// before anything of it is read: entries that other readers take otherwise
// (two of the same name, ASCII case aside; a name that holds a NUL byte,
// which a reader may cut or change; a local header that names another entry
// or another method, as a reader that walks the local headers would take
// them) and entries whose bytes lie over another's (a few stored bytes
// unpacked over and over). Its reading is charged to the read as it goes:
// its bytes and records to the read's memory, each entry and every byte of
// it to the read's steps, before the work is done. An entry packed in a way
// the reader cannot unpack (a method other than stored and deflated, or
// encrypted) is told before anything is read too.
#include <cstdint>
#include <string>
#include <string_view>

#include "export/workbook/reader/ReadCost.h"

namespace exports {

// The characters of a name from the file that a message shows: what a
// screen holds of it.
inline constexpr size_t kShownNameCharacters = 600;
// A name from the file as a message shows it: its first characters, each
// control character a blank (a line end or a tab would lay the message out
// anew).
std::string ShownName(std::string_view name);

// Bytes of an open file read through a window of the read's memory: a read
// of the system takes `ahead` bytes at least (the file's end aside), so that
// records and small entries that follow each other come with one read
// between them.
class FileWindow {
 public:
  FileWindow(int descriptor, uint64_t size, ReadMemory& memory, size_t ahead)
      : descriptor_(descriptor), size_(size), ahead_(ahead), window_(memory) {}
  // `count` bytes from `offset`, valid until the next call; false when the
  // file does not hold them.
  bool Read(uint64_t offset, size_t count, std::string_view& bytes);

 private:
  int descriptor_;
  uint64_t size_;
  size_t ahead_;
  ReadText window_;
  uint64_t at_ = 0;  // where the window begins in the file
};

class ZipDirectory {
 public:
  explicit ZipDirectory(ReadAllowance& allowance)
      : allowance_(allowance), bytes_(allowance.memory), entries_(allowance.memory), byName_(allowance.memory) {}
  ZipDirectory(const ZipDirectory&) = delete;
  ZipDirectory& operator=(const ZipDirectory&) = delete;

  struct Entry {
    std::string_view name;  // in the directory's bytes
    uint64_t offset = 0;    // of its local header
    uint64_t data = 0;      // of its stored bytes, past the local header
    uint64_t packed = 0, unpacked = 0;
    uint32_t crc = 0;
    uint16_t method = 0;  // 0 stored, 8 deflated
    uint16_t flags = 0;   // bit 0: encrypted
  };

  // Reads the directory of the open file (`size` bytes) and checks it; false
  // when the file has none (it is not a zip). A directory that is there but
  // cannot be taken as it is (or its end record, where the file has one but
  // none that leads to a directory within the file) has a Fault().
  bool Read(int file, uint64_t size);
  // Why the directory cannot be taken as it is, as the user is told: the
  // first fault, or empty when there is none.
  const std::string& Fault() const { return fault_; }
  // A fault of a damaged file told as the user is told it.
  static std::string Damaged(const std::string& what) { return "a part of the file is damaged (" + what + ")"; }
  size_t Entries() const { return entries_.size(); }
  const Entry& At(size_t index) const { return entries_[index]; }
  // The entry of exactly that name; null when there is none.
  const Entry* Find(std::string_view name) const;

 private:
  std::string EntriesFault(uint64_t count);
  std::string MethodFault() const;
  void Take(unsigned long long steps);
  std::string NameFault();
  std::string LocalFault(int file, uint64_t size);
  std::string OverlapFault() const;

  ReadAllowance& allowance_;
  ReadText bytes_;
  ReadList<Entry> entries_;
  ReadList<uint32_t> byName_;  // the entries in the order of their names, case aside
  uint64_t offset_ = 0;        // where the directory begins
  std::string fault_;
};

}  // namespace exports
