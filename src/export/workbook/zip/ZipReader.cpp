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
// - a small entry read to its end with others (its bytes are read with the
//   entries beside it, and the inflater made once for them all);
constexpr unsigned long long kSmallEntrySteps = 8;
// - the bytes unpacked: the inflater's work follows the bytes it is given
//   (a few nanoseconds each) more than those it makes (a fraction of one).
constexpr unsigned long long kPackedBytesOfAStep = 24;
constexpr unsigned long long kUnpackedBytesOfAStep = 256;

constexpr uint16_t kStored = 0, kDeflated = 8;

std::string FileIdentity(const struct stat& info) {
  return std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino) + ":" + std::to_string(info.st_size) + ":" +
         std::to_string(info.st_mtim.tv_sec) + "." + std::to_string(info.st_mtim.tv_nsec);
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
      allowance_, ownNewFile ? ::open(path.c_str(), O_RDONLY | O_CLOEXEC) : core::OpenUserFile(path, error, openCause_, core::OpenFor::kInParts));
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

// An inflater and the piece it unpacks into, in the read's memory, made
// once for the entries one reading unpacks and made ready anew for each.
class Inflater {
 public:
  explicit Inflater(ReadAllowance& allowance) : out_(allowance.memory) {
    z_.zalloc = InflaterAllocate;
    z_.zfree = InflaterFree;
    z_.opaque = static_cast<std::pmr::memory_resource*>(&allowance.memory);
  }
  ~Inflater() {
    if (made_) inflateEnd(&z_);
  }
  Inflater(const Inflater&) = delete;
  Inflater& operator=(const Inflater&) = delete;

  // Ready for a new stream.
  z_stream& Start() {
    if (made_) {
      inflateReset(&z_);
    } else {
      if (inflateInit2(&z_, -MAX_WBITS) != Z_OK) throw std::bad_alloc();
      made_ = true;
      out_.resize(kPiece);
    }
    return z_;
  }
  char* Out() { return out_.data(); }
  size_t OutSize() const { return out_.size(); }

 private:
  z_stream z_{};
  bool made_ = false;
  ReadText out_;
};

// An entry's bytes as they are unpacked (inflated, or taken as they are
// stored), checked against the size and CRC that the directory gives. The
// clock is looked at after each piece inflated that took long (a piece
// whole, in or out), and ticks after the others.
class EntryBytes {
 public:
  EntryBytes(const ZipDirectory::Entry& entry, ReadAllowance& allowance, Inflater& inflater)
      : entry_(entry), clock_(allowance.clock), inflater_(inflater), inflating_(entry.method == kDeflated) {
    crc_ = crc32(0L, Z_NULL, 0);
    if (inflating_) z_ = &inflater_.Start();
  }
  EntryBytes(const EntryBytes&) = delete;
  EntryBytes& operator=(const EntryBytes&) = delete;

  // Gives what the packed bytes unpack to, in pieces; false when they are
  // not what the directory says.
  bool Add(std::string_view packed, const std::function<bool(std::string_view)>& give) {
    packed_ += packed.size();
    if (!inflating_) return Made(packed, give);
    if (ended_) return packed.empty();
    z_stream& z = *z_;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    z.avail_in = static_cast<uInt>(packed.size());
    do {
      z.next_out = reinterpret_cast<Bytef*>(inflater_.Out());
      z.avail_out = static_cast<uInt>(inflater_.OutSize());
      const int result = inflate(&z, Z_NO_FLUSH);
      if (packed.size() == kPiece || z.avail_out == 0) clock_.Sample();
      else clock_.Tick();
      if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR) return false;
      ended_ = result == Z_STREAM_END;
      if (!Made(std::string_view(inflater_.Out(), inflater_.OutSize() - z.avail_out), give)) return false;
    } while (!ended_ && (z.avail_in > 0 || z.avail_out == 0));
    return !ended_ || z.avail_in == 0;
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
  Inflater& inflater_;
  z_stream* z_ = nullptr;
  bool inflating_ = false, ended_ = false;
  uint64_t packed_ = 0, unpacked_ = 0;
  uLong crc_ = 0;
};

// The packed bytes of an entry of the zip's archive are read where the
// directory says, a piece at a time through the window, each charged to
// the zip's read as it is read and unpacked; the clock is looked at after
// each whole piece.
bool UnpackEntry(const ZipReader& zip, const ZipDirectory::Entry& entry, FileWindow& file, Inflater& inflater,
                 const std::function<bool(std::string_view)>& take) {
  ReadAllowance& allowance = *zip.Allowance();
  if (!Readable(entry)) return false;
  EntryBytes bytes(entry, allowance, inflater);
  unsigned long long unpacked = 0;
  const auto give = [&](std::string_view made) {
    const unsigned long long before = unpacked;
    unpacked += made.size();
    return zip.Charge(made.size()) &&
           allowance.TakeSteps(unpacked / kUnpackedBytesOfAStep - before / kUnpackedBytesOfAStep) && take(made);
  };
  std::string_view piece;
  for (uint64_t read = 0; read < entry.packed;) {
    const size_t count = static_cast<size_t>(std::min<uint64_t>(kPiece, entry.packed - read));
    if (!file.Read(entry.data + read, count, piece)) return false;
    const uint64_t before = read;
    read += count;
    if (!allowance.TakeSteps(read / kPackedBytesOfAStep - before / kPackedBytesOfAStep) || !bytes.Add(piece, give)) {
      return false;
    }
    if (count == kPiece) allowance.clock.Sample();
  }
  return bytes.Add({}, give) && bytes.Whole();
}

}  // namespace

// One part is read a piece at a time, no more.
bool ZipReader::Unpack(std::string_view name, const std::function<bool(std::string_view)>& take) const {
  if (archive_ == nullptr || name.empty() || OverBudget() || !allowance_->TakeSteps(kOpenSteps)) return false;
  const ZipDirectory::Entry* entry = archive_->directory.Find(name);
  if (entry == nullptr) return false;
  FileWindow file(archive_->descriptor.file, archive_->size, allowance_->memory, 0);
  Inflater inflater(*allowance_);
  const bool unpacked = UnpackEntry(*this, *entry, file, inflater, take);
  allowance_->clock.Sample();
  return unpacked;
}

// The entries are read in the directory's order (most often the file's),
// small ones that follow each other with one read of the system, and one
// inflater serves them all: an entry costs the steps of its opening only
// where it is large. An empty one is told by the directory alone.
bool ZipReader::CheckEntries(const std::function<bool(size_t)>& skip, const std::function<void(size_t)>& broken) const {
  if (archive_ == nullptr) return true;
  FileWindow file(archive_->descriptor.file, archive_->size, allowance_->memory, kPiece);
  Inflater inflater(*allowance_);
  for (size_t i = 0; i < EntryCount(); ++i) {
    const ZipDirectory::Entry& entry = archive_->directory.At(i);
    if (skip(i)) continue;
    const bool small = entry.packed < kPiece / 16;
    if (!allowance_->TakeSteps(small ? kSmallEntrySteps : kOpenSteps)) return false;
    const auto nobody = [](std::string_view) { return true; };
    const bool intact = entry.packed == 0 ? entry.method == kStored && entry.unpacked == 0 && entry.crc == 0
                                          : UnpackEntry(*this, entry, file, inflater, nobody);
    if (OverBudget()) return false;
    if (!intact) broken(i);
  }
  allowance_->clock.Sample();
  return true;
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

namespace {

std::optional<ZipReader::Stored> StoredOf(const ZipDirectory::Entry* entry) {
  if (entry == nullptr || !Readable(*entry)) return std::nullopt;
  const int method = entry->method == kDeflated ? 8 : 0;
  return ZipReader::Stored{entry->crc, entry->packed, entry->unpacked, method, entry->flags};
}

}  // namespace

std::optional<ZipReader::Stored> ZipReader::StoredAs(std::string_view name) const {
  return StoredOf(archive_ != nullptr && !name.empty() ? archive_->directory.Find(name) : nullptr);
}

std::optional<ZipReader::Stored> ZipReader::StoredAt(size_t index) const {
  return StoredOf(index < EntryCount() ? &archive_->directory.At(index) : nullptr);
}

// A copy's work is the bytes moved: far less than unpacking them.
bool ZipReader::CopyStored(std::string_view name, const std::function<bool(std::string_view)>& take) const {
  constexpr unsigned long long kCopiedBytesOfAStep = 256;
  const ZipDirectory::Entry* entry = archive_ != nullptr && !name.empty() ? archive_->directory.Find(name) : nullptr;
  if (entry == nullptr || !Readable(*entry) || OverBudget() || !allowance_->TakeSteps(kOpenSteps)) return false;
  // The entries copied one after the other are read some together.
  if (!copied_) {
    copied_ = std::make_unique<FileWindow>(archive_->descriptor.file, archive_->size, allowance_->memory, kPiece);
  }
  std::string_view piece;
  for (uint64_t read = 0; read < entry->packed;) {
    const size_t count = static_cast<size_t>(std::min<uint64_t>(kPiece, entry->packed - read));
    if (!copied_->Read(entry->data + read, count, piece)) return false;
    const uint64_t before = read;
    read += count;
    if (!Charge(count) || !allowance_->TakeSteps(read / kCopiedBytesOfAStep - before / kCopiedBytesOfAStep) ||
        !take(piece)) {
      return false;
    }
    if (count == kPiece) allowance_->clock.Sample();
  }
  return true;
}

}  // namespace exports
