#include "export/workbook/zip/ZipDirectory.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <functional>

#include "core/Utf8.h"

namespace exports {

namespace {

constexpr uint32_t kEndSignature = 0x06054b50;
constexpr uint32_t kEnd64Signature = 0x06064b50;
constexpr uint32_t kLocator64Signature = 0x07064b50;
constexpr uint32_t kEntrySignature = 0x02014b50;
constexpr uint32_t kLocalSignature = 0x04034b50;
constexpr size_t kEndBytes = 22, kLocatorBytes = 20, kEnd64Bytes = 56, kEntryBytes = 46, kLocalBytes = 30;
constexpr size_t kMostComment = 0xFFFF;
constexpr size_t kLocalHeadersAhead = 1 << 14;  // what a read of the local headers takes at least
const char* const kFewerEntries = "its directory holds fewer entries than it counts";

// The steps of the directory's reading (a step is some tenths of a
// microsecond of work; see WorkbookLimits):
// - each entry: its record read and checked, its local header read (a call
//   into the system) and checked, its place among the others;
constexpr unsigned long long kEntrySteps = 96;
// - every byte of the directory (names, extra fields, comments), as it is
//   read and looked through;
constexpr unsigned long long kDirectoryBytesOfAStep = 24;
// - the names compared as they are sorted: each name's bytes at most once
//   for each level of the sort, twice as many levels as it has at best;
constexpr unsigned long long kComparedBytesOfAStep = 32;
// - an end record met on the way back from the end whose fields send the
//   reader to the large-file record (two reads).
constexpr unsigned long long kLargeRecordSteps = 16;

struct File {
  int descriptor = -1;
  uint64_t size = 0;

  // `count` bytes from `offset`; false when the file does not hold them.
  template <typename Text>
  bool Read(uint64_t offset, uint64_t count, Text& bytes) const {
    if (offset > size || count > size - offset) return false;
    bytes.assign(static_cast<size_t>(count), '\0');
    size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t read = ::pread(descriptor, bytes.data() + done, bytes.size() - done,
                                   static_cast<off_t>(offset + done));
      if (read <= 0) return false;
      done += static_cast<size_t>(read);
    }
    return true;
  }
};

uint64_t Little(std::string_view bytes, size_t at, int width) {
  uint64_t value = 0;
  for (int i = width - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
  return value;
}

struct Directory {
  uint64_t entries = 0, size = 0, offset = 0;
  uint64_t end = 0;  // where the record that names it begins: the directory ends before it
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
  if (at > endAt - kLocatorBytes || !file.Read(at, kEnd64Bytes, end) || Little(end, 0, 4) != kEnd64Signature) {
    return false;
  }
  directory = Directory{Little(end, 32, 8), Little(end, 40, 8), Little(end, 48, 8), at};
  return true;
}

// The size a name takes sorted among `count` names: its bytes once for each
// level of the sort.
unsigned long long SortLevels(uint64_t count) {
  unsigned long long levels = 1;
  while (count > 1) count >>= 1, ++levels;
  return 2 * levels;
}

// Names are compared as a package compares its parts' names: ASCII case
// ignored.
constexpr std::array<unsigned char, 256> kFolded = [] {
  std::array<unsigned char, 256> folded{};
  for (int c = 0; c < 256; ++c) folded[c] = static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return folded;
}();

int FoldedCompare(std::string_view a, std::string_view b) {
  const size_t common = std::min(a.size(), b.size());
  for (size_t i = 0; i < common; ++i) {
    const unsigned char x = kFolded[static_cast<unsigned char>(a[i])], y = kFolded[static_cast<unsigned char>(b[i])];
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

}  // namespace

std::string ShownName(std::string_view name) {
  const std::string_view kept = core::TextPrefix(name, kShownNameCharacters);
  std::string shown;
  shown.reserve(kept.size());
  for (size_t i = 0; i < kept.size(); ++i) {
    const auto c = static_cast<unsigned char>(kept[i]);
    // The controls of the second block come as two bytes in UTF-8.
    const auto next = static_cast<unsigned char>(i + 1 < kept.size() ? kept[i + 1] : 0);
    const bool second = c == 0xC2 && next >= 0x80 && next <= 0x9F;
    if (c < 0x20 || c == 0x7F || second) {
      shown += ' ';
      i += second ? 1 : 0;
    } else {
      shown += kept[i];
    }
  }
  return shown;
}

bool FileWindow::Read(uint64_t offset, size_t count, std::string_view& bytes) {
  if (offset > size_ || count > size_ - offset) return false;
  if (offset < at_ || offset + count > at_ + window_.size()) {
    const size_t length = static_cast<size_t>(std::min<uint64_t>(std::max(count, ahead_), size_ - offset));
    window_.resize(length);
    for (size_t done = 0; done < length;) {
      const ssize_t read =
          ::pread(descriptor_, window_.data() + done, length - done, static_cast<off_t>(offset + done));
      if (read <= 0) return window_.clear(), false;
      done += static_cast<size_t>(read);
    }
    at_ = offset;
  }
  bytes = std::string_view(window_).substr(static_cast<size_t>(offset - at_), count);
  return true;
}

void ZipDirectory::Take(unsigned long long steps) {
  if (!allowance_.TakeSteps(steps)) throw PastBudget();
}

namespace {

// What the search for the directory came to.
enum class Found { Directory, Nothing, Damaged };

// The end record last in the file whose directory lies in the file before
// it, as readers look for it: from the end back over the longest comment.
// One whose directory does not fit before it is passed by (its signature
// may stand in the comment of a later one); where none fits, the file is
// damaged as the last in the file tells.
Found FindDirectory(const File& file, Directory& directory, std::string& fault,
                    const std::function<void(unsigned long long)>& take) {
  const uint64_t tail = std::min<uint64_t>(file.size, kEndBytes + kMostComment);
  std::string bytes;
  if (!file.Read(file.size - tail, tail, bytes)) return Found::Nothing;
  for (size_t at = bytes.size() >= kEndBytes ? bytes.size() - kEndBytes + 1 : 0; at-- > 0;) {
    if (Little(bytes, at, 4) != kEndSignature) continue;
    const uint64_t endAt = file.size - tail + at;
    directory = Directory{Little(bytes, at + 10, 2), Little(bytes, at + 12, 4), Little(bytes, at + 16, 4), endAt};
    // Full fields send a reader to the large-file record, where there is one.
    bool large = false;
    if (directory.entries == 0xFFFF || directory.size == 0xFFFFFFFF || directory.offset == 0xFFFFFFFF) {
      take(kLargeRecordSteps);
      large = ReadDirectory64(file, endAt, directory);
      if (!large && fault.empty()) fault = "its large-file records are damaged";
    }
    if (directory.offset <= directory.end && directory.size <= directory.end - directory.offset) return Found::Directory;
    if (fault.empty()) fault = "its directory is said to lie past the end of the file";
  }
  return fault.empty() ? Found::Nothing : Found::Damaged;
}

// The large-file sizes and offset of an entry whose plain fields are full.
void ReadExtra64(std::string_view extra, ZipDirectory::Entry& entry) {
  for (size_t at = 0; at + 4 <= extra.size();) {
    const uint64_t id = Little(extra, at, 2), length = Little(extra, at + 2, 2);
    if (at + 4 + length > extra.size()) return;
    if (id == 1) {
      size_t field = at + 4;
      const auto take = [&](uint64_t& value) {
        if (value == 0xFFFFFFFF && field + 8 <= at + 4 + length) value = Little(extra, field, 8), field += 8;
      };
      take(entry.unpacked);
      take(entry.packed);
      take(entry.offset);
      return;
    }
    at += 4 + static_cast<size_t>(length);
  }
}

}  // namespace

// The directory's bytes and its records are held in the read's memory,
// and its work charged, before it is read.
bool ZipDirectory::Read(int descriptor, uint64_t size) {
  const File file{descriptor, size};
  Directory directory;
  std::string fault;
  switch (FindDirectory(file, directory, fault, [this](unsigned long long steps) { Take(steps); })) {
    case Found::Nothing: return false;
    case Found::Damaged: fault_ = Damaged(fault); return true;
    case Found::Directory: break;
  }
  offset_ = directory.offset;
  const uint64_t most = std::min(directory.entries, directory.size / kEntryBytes);
  Take(directory.size / kDirectoryBytesOfAStep + most * kEntrySteps);
  entries_.reserve(static_cast<size_t>(most));
  fault = directory.entries > most                               ? kFewerEntries
          : !file.Read(directory.offset, directory.size, bytes_) ? "its directory cannot be read"
                                                                 : EntriesFault(directory.entries);
  if (fault.empty()) fault = NameFault();
  if (fault.empty()) fault = LocalFault(descriptor, size);
  fault_ = fault.empty() ? MethodFault() : Damaged(fault);
  return true;
}

// The entries the end record counts, read from the directory's bytes: a
// fault where it holds fewer, or more (another reader would take those
// too, as many as the directory holds).
std::string ZipDirectory::EntriesFault(uint64_t count) {
  const std::string_view bytes(bytes_);
  size_t at = 0;
  for (uint64_t i = 0; i < count; ++i) {
    if (at + kEntryBytes > bytes.size() || Little(bytes, at, 4) != kEntrySignature) return kFewerEntries;
    const size_t nameLength = Little(bytes, at + 28, 2), extraLength = Little(bytes, at + 30, 2);
    const size_t next = at + kEntryBytes + nameLength + extraLength + Little(bytes, at + 32, 2);
    if (next > bytes.size()) return kFewerEntries;
    Entry entry;
    entry.name = bytes.substr(at + kEntryBytes, nameLength);
    entry.flags = static_cast<uint16_t>(Little(bytes, at + 8, 2));
    entry.method = static_cast<uint16_t>(Little(bytes, at + 10, 2));
    entry.crc = static_cast<uint32_t>(Little(bytes, at + 16, 4));
    entry.packed = Little(bytes, at + 20, 4);
    entry.unpacked = Little(bytes, at + 24, 4);
    entry.offset = Little(bytes, at + 42, 4);
    ReadExtra64(bytes.substr(at + kEntryBytes + nameLength, extraLength), entry);
    entries_.push_back(entry);
    at = next;
  }
  return at == bytes.size() ? std::string() : "its directory holds more entries than it counts";
}

// Only entries stored or deflated, and not encrypted, are unpacked, as a
// workbook's are.
std::string ZipDirectory::MethodFault() const {
  for (const Entry& entry : entries_) {
    if ((entry.flags & 1) != 0) return "the entry " + ShownName(entry.name) + " is encrypted";
    if (entry.method != 0 && entry.method != 8) {
      return "the entry " + ShownName(entry.name) + " is compressed by a method this program does not support " +
             "(method " + std::to_string(entry.method) + ")";
    }
  }
  return {};
}

// The entries sorted by their names, case aside: two that compare equal
// are two of one name.
std::string ZipDirectory::NameFault() {
  unsigned long long nameBytes = 0;
  for (const Entry& entry : entries_) {
    if (entry.name.find('\0') != std::string_view::npos) {
      return "the name of the entry " + ShownName(entry.name) + " holds a NUL byte";
    }
    nameBytes += entry.name.size();
  }
  Take(nameBytes * SortLevels(entries_.size()) / kComparedBytesOfAStep);
  byName_.resize(entries_.size());
  for (size_t i = 0; i < byName_.size(); ++i) byName_[i] = static_cast<uint32_t>(i);
  std::sort(byName_.begin(), byName_.end(),
            [this](uint32_t a, uint32_t b) { return FoldedCompare(entries_[a].name, entries_[b].name) < 0; });
  for (size_t i = 1; i < byName_.size(); ++i) {
    if (FoldedCompare(entries_[byName_[i - 1]].name, entries_[byName_[i]].name) == 0) {
      return "two entries are named " + ShownName(entries_[byName_[i]].name);
    }
  }
  return {};
}

// Each entry's local header is where the directory says and names the
// entry as the directory does, with the same method: a reader that walks
// the local headers takes what ours takes. Its extra field (which may
// differ from the directory's) tells where the entry's bytes begin.
std::string ZipDirectory::LocalFault(int descriptor, uint64_t size) {
  // The headers of entries that follow each other are read some together.
  FileWindow file(descriptor, size, allowance_.memory, kLocalHeadersAhead);
  std::string_view header;
  std::string otherwise;
  for (Entry& entry : entries_) {
    if (!file.Read(entry.offset, kLocalBytes + entry.name.size(), header) || Little(header, 0, 4) != kLocalSignature) {
      return "the entry " + ShownName(entry.name) + " is not where the directory says";
    }
    const bool named = Little(header, 26, 2) == entry.name.size() && header.substr(kLocalBytes) == entry.name;
    if (otherwise.empty() && (!named || Little(header, 8, 2) != entry.method)) {
      otherwise = "the entry " + ShownName(entry.name) + " is stored otherwise than the directory says";
    }
    entry.data = entry.offset + kLocalBytes + entry.name.size() + Little(header, 28, 2);
  }
  const std::string overlap = OverlapFault();
  return overlap.empty() ? otherwise : overlap;
}

// Each entry's local header, name, extra field and packed bytes end before
// the next entry begins, and the last before the directory.
std::string ZipDirectory::OverlapFault() const {
  ReadList<uint32_t> byPlace(byName_);
  std::sort(byPlace.begin(), byPlace.end(),
            [this](uint32_t a, uint32_t b) { return entries_[a].offset < entries_[b].offset; });
  for (size_t i = 0; i < byPlace.size(); ++i) {
    const Entry& entry = entries_[byPlace[i]];
    const uint64_t end = entry.data + entry.packed;
    const uint64_t next = i + 1 < byPlace.size() ? entries_[byPlace[i + 1]].offset : offset_;
    if (end < entry.data || end > next) {
      return "the bytes of the entry " + ShownName(entry.name) + " lie over another's";
    }
  }
  return {};
}

const ZipDirectory::Entry* ZipDirectory::Find(std::string_view name) const {
  const auto it = std::lower_bound(byName_.begin(), byName_.end(), name, [this](uint32_t entry, std::string_view n) {
    return FoldedCompare(entries_[entry].name, n) < 0;
  });
  if (it == byName_.end() || entries_[*it].name != name) return nullptr;
  return &entries_[*it];
}

}  // namespace exports
