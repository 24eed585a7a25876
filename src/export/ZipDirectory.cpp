#include "export/ZipDirectory.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace exports {

namespace {

constexpr uint32_t kEndSignature = 0x06054b50;
constexpr uint32_t kEnd64Signature = 0x06064b50;
constexpr uint32_t kLocator64Signature = 0x07064b50;
constexpr uint32_t kEntrySignature = 0x02014b50;
constexpr size_t kEndBytes = 22, kLocatorBytes = 20, kEnd64Bytes = 56, kEntryBytes = 46, kLocalBytes = 30;
constexpr size_t kMostComment = 0xFFFF;

struct File {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file{nullptr, std::fclose};
  uint64_t size = 0;

  // `count` bytes from `offset`; false when the file does not hold them.
  template <typename Text>
  bool Read(uint64_t offset, uint64_t count, Text& bytes) const {
    if (offset > size || count > size - offset) return false;
    bytes.assign(static_cast<size_t>(count), '\0');
    return ::fseeko(file.get(), static_cast<off_t>(offset), SEEK_SET) == 0 &&
           std::fread(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
  }
};

uint64_t Little(std::string_view bytes, size_t at, int width) {
  uint64_t value = 0;
  for (int i = width - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
  return value;
}

struct Directory {
  uint64_t entries = 0, size = 0, offset = 0;
};

// The large-file record of the directory; false (and the directory as it
// was) when there is none.
bool ReadDirectory64(const File& file, uint64_t endAt, Directory& directory) {
  std::string locator, end;
  if (endAt < kLocatorBytes || !file.Read(endAt - kLocatorBytes, kLocatorBytes, locator) ||
      Little(locator, 0, 4) != kLocator64Signature) {
    return false;
  }
  const uint64_t at = Little(locator, 8, 8);
  if (!file.Read(at, kEnd64Bytes, end) || Little(end, 0, 4) != kEnd64Signature) return false;
  directory = Directory{Little(end, 32, 8), Little(end, 40, 8), Little(end, 48, 8)};
  return true;
}

// The end record last in the file whose directory lies in the file, as
// readers look for it: from the end back over the longest comment.
bool FindDirectory(const File& file, Directory& directory) {
  const uint64_t tail = std::min<uint64_t>(file.size, kEndBytes + kMostComment);
  std::string bytes;
  if (!file.Read(file.size - tail, tail, bytes)) return false;
  for (size_t at = bytes.size() >= kEndBytes ? bytes.size() - kEndBytes + 1 : 0; at-- > 0;) {
    if (Little(bytes, at, 4) != kEndSignature) continue;
    directory = Directory{Little(bytes, at + 10, 2), Little(bytes, at + 12, 4), Little(bytes, at + 16, 4)};
    // Full fields send a reader to the large-file record, where there is one.
    const bool large = directory.entries == 0xFFFF || directory.size == 0xFFFFFFFF || directory.offset == 0xFFFFFFFF;
    if (large) ReadDirectory64(file, file.size - tail + at, directory);
    if (directory.offset <= file.size && directory.size <= file.size - directory.offset) return true;
  }
  return false;
}

// The large-file sizes and offset of an entry whose plain fields are full.
void ReadExtra64(std::string_view extra, ZipDirectory::Entry& entry, bool wideSize) {
  for (size_t at = 0; at + 4 <= extra.size();) {
    const uint64_t id = Little(extra, at, 2), length = Little(extra, at + 2, 2);
    if (at + 4 + length > extra.size()) return;
    if (id == 1) {
      size_t field = at + 4;
      const auto take = [&](uint64_t& value) {
        if (field + 8 <= at + 4 + length) value = Little(extra, field, 8), field += 8;
      };
      uint64_t unpacked = 0;
      if (wideSize) take(unpacked);
      if (entry.packed == 0xFFFFFFFF) take(entry.packed);
      if (entry.offset == 0xFFFFFFFF) take(entry.offset);
      return;
    }
    at += 4 + static_cast<size_t>(length);
  }
}

// Names are compared as a package compares its parts' names: ASCII case
// ignored.
ReadText NameKey(std::string_view name, ReadMemory& memory) {
  ReadText key(name, memory);
  for (char& c : key) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  return key;
}

std::string Shown(std::string_view name) {
  std::string shown(name);
  std::replace(shown.begin(), shown.end(), '\0', ' ');
  return shown;
}

// Whether libzip's name is the stored one (a NUL byte of it shown as a
// blank).
bool SameName(std::string_view stored, std::string_view libzip) {
  if (stored.size() != libzip.size()) return false;
  for (size_t i = 0; i < stored.size(); ++i) {
    if (stored[i] != libzip[i] && !(stored[i] == '\0' && libzip[i] == ' ')) return false;
  }
  return true;
}

}  // namespace

// The directory's entries are read whole into the read's memory; false when
// it does not hold as many as it says.
bool ZipDirectory::Read(const std::string& path) {
  File file;
  file.file.reset(std::fopen(path.c_str(), "rb"));
  Directory directory;
  if (file.file == nullptr || ::fseeko(file.file.get(), 0, SEEK_END) != 0) return false;
  file.size = static_cast<uint64_t>(::ftello(file.file.get()));
  if (!FindDirectory(file, directory) || !file.Read(directory.offset, directory.size, bytes_)) return false;
  offset_ = directory.offset;
  const std::string_view bytes(bytes_);
  size_t at = 0;
  for (uint64_t i = 0; i < directory.entries; ++i) {
    if (at + kEntryBytes > bytes.size() || Little(bytes, at, 4) != kEntrySignature) return false;
    const size_t nameLength = Little(bytes, at + 28, 2), extraLength = Little(bytes, at + 30, 2);
    const size_t next = at + kEntryBytes + nameLength + extraLength + Little(bytes, at + 32, 2);
    if (next > bytes.size()) return false;
    Entry entry{bytes.substr(at + kEntryBytes, nameLength), Little(bytes, at + 42, 4), Little(bytes, at + 20, 4)};
    const bool wideSize = Little(bytes, at + 24, 4) == 0xFFFFFFFF;
    ReadExtra64(bytes.substr(at + kEntryBytes + nameLength, extraLength), entry, wideSize);
    entries_.push_back(entry);
    at = next;
  }
  return true;
}

std::string ZipDirectory::Fault(size_t count, const std::function<std::string_view(size_t)>& libzipName) const {
  if (count != entries_.size()) return "its directory cannot be read";
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (!SameName(entries_[i].name, libzipName(i)) && entries_[i].name != libzipName(i)) {
      return "its directory cannot be read";
    }
  }
  std::string fault = NameFault();
  return fault.empty() ? OverlapFault() : fault;
}

std::string ZipDirectory::NameFault() const {
  ReadSet<ReadText> seen(memory_);
  for (const Entry& entry : entries_) {
    if (entry.name.find('\0') != std::string_view::npos) {
      return "the name of the entry " + Shown(entry.name) + " holds a NUL byte";
    }
    if (!seen.insert(NameKey(entry.name, memory_)).second) return "two entries are named " + std::string(entry.name);
  }
  return {};
}

// Each entry's local header, name and packed bytes end before the next
// entry begins, and the last before the directory.
std::string ZipDirectory::OverlapFault() const {
  ReadList<Entry> entries(entries_);
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.offset < b.offset; });
  for (size_t i = 0; i < entries.size(); ++i) {
    const Entry& entry = entries[i];
    const uint64_t end = entry.offset + kLocalBytes + entry.name.size() + entry.packed;
    const uint64_t next = i + 1 < entries.size() ? entries[i + 1].offset : offset_;
    if (end < entry.offset || end > next) {
      return "the bytes of the entry " + std::string(entry.name) + " lie over another's";
    }
  }
  return {};
}

}  // namespace exports
