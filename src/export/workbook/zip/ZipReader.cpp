#include <sys/stat.h>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <array>
#include <new>
#include <utility>

#include "core/ReplacingOutput.h"
#include "export/workbook/xml/XmlParts.h"
#include "export/workbook/zip/ZipDirectory.h"

namespace exports {

namespace {

constexpr size_t kPiece = 1 << 16;  // what is read and unpacked at once

// The steps of the work that a zip's reading does besides parsing and
// reading its directory (a step is some tenths of a microsecond of work;
// see WorkbookLimits):
// - a part opened: the entry found, its inflater made and its first bytes
//   read, and the parser made that reads them;
constexpr unsigned long long kOpenSteps = 160;
// - the bytes unpacked: the inflater's work follows the bytes it is given
//   (a few nanoseconds each) more than those it makes (a fraction of one).
constexpr unsigned long long kPackedBytesOfAStep = 24;
constexpr unsigned long long kUnpackedBytesOfAStep = 256;

constexpr uint16_t kStored = 0, kDeflated = 8;

std::string FileIdentity(const struct stat& info) {
  return std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino) + ":" + std::to_string(info.st_size) + ":" +
         std::to_string(info.st_mtim.tv_sec) + "." + std::to_string(info.st_mtim.tv_nsec);
}

// `count` bytes of the file from `offset`, whole; false when it ends before.
bool ReadAt(int file, uint64_t offset, char* into, size_t count) {
  for (size_t done = 0; done < count;) {
    const ssize_t read = ::pread(file, into + done, count - done, static_cast<off_t>(offset + done));
    if (read <= 0) return false;
    done += static_cast<size_t>(read);
  }
  return true;
}

// Only entries stored or deflated, and not encrypted, are read, as a
// workbook's are.
bool Readable(const ZipDirectory::Entry& entry) {
  return (entry.method == kStored || entry.method == kDeflated) && (entry.flags & 1) == 0;
}

// An open file that is closed when it is let go.
struct Descriptor {
  explicit Descriptor(int file) : file(file) {}
  ~Descriptor() {
    if (file >= 0) ::close(file);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int file;
};

}  // namespace

// The open file and its directory, shared by the readers of a read: each
// reads the bytes at the places it wants (no position of the file is
// shared), so that the threads of a read unpack at once.
struct ZipReader::Archive {
  Archive(std::shared_ptr<ReadAllowance> given, int file)
      : allowance(std::move(given)), descriptor(file), directory(*allowance) {}

  std::shared_ptr<ReadAllowance> allowance;  // first made, last let go: the directory is held in its memory
  Descriptor descriptor;
  uint64_t size = 0;
  ZipDirectory directory;
};

ZipReader::ZipReader(const std::string& path, unsigned long long budget, unsigned long long steps)
    : allowance_(std::make_shared<ReadAllowance>(budget, std::numeric_limits<unsigned long long>::max(), steps, 0)) {
  Open(path);
}

ZipReader::ZipReader(const std::string& path, std::shared_ptr<ReadAllowance> allowance)
    : allowance_(std::move(allowance)) {
  allowance_->clock.Sample();
  Open(path);
}

ZipReader::ZipReader(const std::string& path, std::shared_ptr<ReadAllowance> allowance, OwnNewFile)
    : allowance_(std::move(allowance)) {
  allowance_->clock.Sample();
  Open(path, true);
}

ZipReader::ZipReader(const ZipReader& opened, ForAnotherThread)
    : allowance_(opened.allowance_), archive_(opened.archive_), fault_(opened.fault_) {
  allowance_->clock.Sample();
}

ZipReader::~ZipReader() = default;

// Only a regular file is read: opening a pipe would wait for a writer, a
// device may do more than give bytes. It is opened as every user's file is
// (core::OpenUserFile: one wait for a lease holder or a writer in place, and
// held under the writers' lock while it is read). The readers that share an
// allowance read one file: should it have changed when another opens it
// (saved anew meanwhile), that one reads nothing. Every entry is found
// through the program's own reading of the directory, charged as it is read;
// the clock is looked at once it is read.
void ZipReader::Open(const std::string& path, bool ownNewFile) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return;
  int error = 0;
  auto archive = std::make_shared<Archive>(
      allowance_, ownNewFile ? ::open(path.c_str(), O_RDONLY | O_CLOEXEC) : core::OpenUserFile(path, error, openCause_));
  const int file = archive->descriptor.file;
  if (file < 0 || ::fstat(file, &info) != 0 || !S_ISREG(info.st_mode)) return;
  const std::string identity = FileIdentity(info);
  if (allowance_->file.empty()) allowance_->file = identity;
  if (allowance_->file != identity) {
    fault_ = ZipDirectory::Damaged("the file changed while it was read");
    return;
  }
  archive->size = static_cast<uint64_t>(info.st_size);
  const bool listed = archive->directory.Read(file, archive->size);
  allowance_->clock.Sample();
  if (!listed) return;
  fault_ = archive->directory.Fault();
  if (fault_.empty()) archive_ = std::move(archive);
}

bool ZipReader::IsOpen() const { return archive_ != nullptr; }

std::vector<std::string> ZipReader::EntryNames() const {
  std::vector<std::string> names;
  for (size_t i = 0; i < EntryCount(); ++i) names.emplace_back(EntryName(i));
  return names;
}

size_t ZipReader::EntryCount() const { return archive_ == nullptr ? 0 : archive_->directory.Entries(); }

std::string_view ZipReader::EntryName(size_t index) const { return archive_->directory.At(index).name; }

bool ZipReader::Has(std::string_view name) const {
  return archive_ != nullptr && !name.empty() && archive_->directory.Find(name) != nullptr;
}

unsigned long long ZipReader::UnpackedSize(std::string_view name) const {
  const ZipDirectory::Entry* entry = archive_ != nullptr ? archive_->directory.Find(name) : nullptr;
  return entry != nullptr ? entry->unpacked : 0;
}

namespace {

voidpf InflaterAllocate(voidpf memory, uInt items, uInt size) {
  return LibraryAllocate(*static_cast<std::pmr::memory_resource*>(memory), size_t{items} * size);
}
void InflaterFree(voidpf, voidpf block) { LibraryFree(block); }

// An entry's bytes as they are unpacked (inflated, or taken as they are
// stored), checked against the size and CRC that the directory gives. The
// clock is looked at after each piece inflated.
class EntryBytes {
 public:
  EntryBytes(const ZipDirectory::Entry& entry, ReadAllowance& allowance) : entry_(entry), clock_(allowance.clock) {
    crc_ = crc32(0L, Z_NULL, 0);
    z_.zalloc = InflaterAllocate;
    z_.zfree = InflaterFree;
    z_.opaque = static_cast<std::pmr::memory_resource*>(&allowance.memory);
    inflating_ = entry.method == kDeflated;
    if (inflating_ && inflateInit2(&z_, -MAX_WBITS) != Z_OK) throw std::bad_alloc();
  }
  ~EntryBytes() {
    if (inflating_) inflateEnd(&z_);
  }
  EntryBytes(const EntryBytes&) = delete;
  EntryBytes& operator=(const EntryBytes&) = delete;

  // Gives what the packed bytes unpack to, in pieces; false when they are
  // not what the directory says.
  bool Add(std::string_view packed, const std::function<bool(std::string_view)>& give) {
    packed_ += packed.size();
    if (!inflating_) return Made(packed, give);
    if (ended_) return packed.empty();
    z_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    z_.avail_in = static_cast<uInt>(packed.size());
    do {
      z_.next_out = reinterpret_cast<Bytef*>(out_.data());
      z_.avail_out = static_cast<uInt>(out_.size());
      const int result = inflate(&z_, Z_NO_FLUSH);
      clock_.Sample();
      if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR) return false;
      ended_ = result == Z_STREAM_END;
      if (!Made(std::string_view(out_.data(), out_.size() - z_.avail_out), give)) return false;
    } while (!ended_ && (z_.avail_in > 0 || z_.avail_out == 0));
    return !ended_ || z_.avail_in == 0;
  }
  // Whether every byte came, and the bytes are those the directory says.
  bool Whole() const {
    return (!inflating_ || ended_) && packed_ == entry_.packed && unpacked_ == entry_.unpacked && crc_ == entry_.crc;
  }

 private:
  bool Made(std::string_view bytes, const std::function<bool(std::string_view)>& give) {
    if (bytes.empty()) return true;
    unpacked_ += bytes.size();
    if (unpacked_ > entry_.unpacked) return false;
    crc_ = crc32(crc_, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size()));
    return give(bytes);
  }

  const ZipDirectory::Entry& entry_;
  ReadClock& clock_;
  z_stream z_{};
  bool inflating_ = false, ended_ = false;
  uint64_t packed_ = 0, unpacked_ = 0;
  uLong crc_ = 0;
  std::array<char, kPiece> out_;
};

}  // namespace

// The packed bytes are read where the directory says, a piece at a time,
// each charged as it is read and unpacked; the clock is looked at after
// each piece.
bool ZipReader::Unpack(std::string_view name, const std::function<bool(std::string_view)>& take) const {
  if (archive_ == nullptr || name.empty() || OverBudget() || !allowance_->TakeSteps(kOpenSteps)) return false;
  const ZipDirectory::Entry* entry = archive_->directory.Find(name);
  if (entry == nullptr || !Readable(*entry)) return false;
  EntryBytes bytes(*entry, *allowance_);
  std::unique_ptr<char[]> piece(new char[kPiece]);
  unsigned long long unpacked = 0;
  const auto give = [&](std::string_view made) {
    const unsigned long long before = unpacked;
    unpacked += made.size();
    return Charge(made.size()) &&
           allowance_->TakeSteps(unpacked / kUnpackedBytesOfAStep - before / kUnpackedBytesOfAStep) && take(made);
  };
  for (uint64_t read = 0; read < entry->packed;) {
    const size_t count = static_cast<size_t>(std::min<uint64_t>(kPiece, entry->packed - read));
    if (!ReadAt(archive_->descriptor.file, entry->data + read, piece.get(), count)) return false;
    const uint64_t before = read;
    read += count;
    if (!allowance_->TakeSteps(read / kPackedBytesOfAStep - before / kPackedBytesOfAStep) ||
        !bytes.Add(std::string_view(piece.get(), count), give)) {
      return false;
    }
    allowance_->clock.Sample();
  }
  return bytes.Add({}, give) && bytes.Whole();
}

bool ZipReader::Charge(unsigned long long bytes) const {
  allowance_->clock.Tick();
  if (OverBudget() || !ReadAllowance::Take(allowance_->bytes, bytes)) {
    allowance_->overBudget = true;
    return false;
  }
  return true;
}

std::optional<std::string> ZipReader::Read(std::string_view name) const {
  std::string bytes;
  const bool read = Unpack(name, [&](std::string_view piece) {
    bytes.append(piece);
    return true;
  });
  if (!read) return std::nullopt;
  return bytes;
}

bool ZipReader::Parse(std::string_view name, const XmlEvents& events) const {
  XmlParse parse(events, allowance_.get(), &allowance_->memory);
  const bool unpacked = Unpack(name, [&](std::string_view piece) { return parse.Feed(piece); });
  const bool parsed = unpacked && parse.Finish();
  if (parse.OutOfSteps()) allowance_->overBudget = true;
  return parsed;
}

std::optional<ZipReader::Stored> ZipReader::StoredAs(std::string_view name) const {
  const ZipDirectory::Entry* entry = archive_ != nullptr && !name.empty() ? archive_->directory.Find(name) : nullptr;
  if (entry == nullptr || !Readable(*entry)) return std::nullopt;
  return Stored{entry->crc, entry->packed, entry->unpacked, entry->method == kDeflated ? 8 : 0, entry->flags};
}

// A copy's work is the bytes moved: far less than unpacking them.
bool ZipReader::CopyStored(std::string_view name, const std::function<bool(std::string_view)>& take) const {
  constexpr unsigned long long kCopiedBytesOfAStep = 256;
  const ZipDirectory::Entry* entry = archive_ != nullptr && !name.empty() ? archive_->directory.Find(name) : nullptr;
  if (entry == nullptr || !Readable(*entry) || OverBudget() || !allowance_->TakeSteps(kOpenSteps)) return false;
  std::unique_ptr<char[]> piece(new char[kPiece]);
  for (uint64_t read = 0; read < entry->packed;) {
    const size_t count = static_cast<size_t>(std::min<uint64_t>(kPiece, entry->packed - read));
    if (!ReadAt(archive_->descriptor.file, entry->data + read, piece.get(), count)) return false;
    const uint64_t before = read;
    read += count;
    if (!Charge(count) || !allowance_->TakeSteps(read / kCopiedBytesOfAStep - before / kCopiedBytesOfAStep) ||
        !take(std::string_view(piece.get(), count))) {
      return false;
    }
    allowance_->clock.Sample();
  }
  return true;
}

}  // namespace exports
