#include <sys/stat.h>

#include <zlib.h>

#include <array>
#include <mutex>
#include <new>
#include <utility>
#include <zip.h>

#include "export/XmlParts.h"
#include "export/ZipDirectory.h"

namespace exports {

namespace {

constexpr size_t kPiece = 1 << 16;  // what is unpacked at once

// The steps of the work that a zip's reading does besides parsing (a step
// is some tenths of a microsecond of work; see WorkbookLimits):
// - a part opened: the entry found, its inflater made and its first bytes
//   read, and the parser made that reads them;
constexpr unsigned long long kOpenSteps = 160;
// - the bytes unpacked: the inflater's work follows the bytes it is given
//   (a few nanoseconds each) more than those it makes (a fraction of one);
constexpr unsigned long long kPackedBytesOfAStep = 24;
constexpr unsigned long long kUnpackedBytesOfAStep = 256;
// - each entry of the zip's directory, as libzip reads it and as it is
//   checked and looked at.
constexpr unsigned long long kEntrySteps = 96;

// What libzip holds for each entry of an open zip besides the entry's record
// in the directory (its name, extra fields and comment), as measured on
// libzip 1.7.
constexpr unsigned long long kLibzipEntryBytes = 384;

std::string FileIdentity(const struct stat& info) {
  return std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino) + ":" + std::to_string(info.st_size) + ":" +
         std::to_string(info.st_mtim.tv_sec) + "." + std::to_string(info.st_mtim.tv_nsec);
}

}  // namespace

// The open file, with what its directory costs the read that opened it.
// libzip reads an archive from one thread at a time: the readers of a read
// take turns.
struct ZipReader::Archive {
  explicit Archive(std::shared_ptr<ReadAllowance> allowance) : allowance(std::move(allowance)) {}
  ~Archive() {
    if (zip != nullptr) zip_discard(zip);
    allowance->memory.Release(held);
  }
  Archive(const Archive&) = delete;
  Archive& operator=(const Archive&) = delete;

  std::unique_lock<std::mutex> Turn() { return std::unique_lock<std::mutex>(turn); }

  std::shared_ptr<ReadAllowance> allowance;
  ::zip* zip = nullptr;
  std::mutex turn;
  unsigned long long fileSize = 0;
  unsigned long long held = 0;  // charged for libzip's directory
};

namespace {

// Closes an entry in its archive's turn.
struct EntryCloser {
  ZipReader::Archive* archive;
  void operator()(zip_file_t* file) const {
    const auto turn = archive->Turn();
    zip_fclose(file);
  }
};

}  // namespace

ZipReader::ZipReader(const std::string& path, unsigned long long budget, unsigned long long steps)
    : allowance_(std::make_shared<ReadAllowance>(budget, std::numeric_limits<unsigned long long>::max(), steps, 0)) {
  Open(path);
}

ZipReader::ZipReader(const std::string& path, std::shared_ptr<ReadAllowance> allowance)
    : allowance_(std::move(allowance)) {
  allowance_->clock.Sample();
  Open(path);
}

ZipReader::ZipReader(const ZipReader& opened, ForAnotherThread)
    : allowance_(opened.allowance_), archive_(opened.archive_), fault_(opened.fault_) {
  allowance_->clock.Sample();
}

ZipReader::~ZipReader() = default;

// Only a regular file is read: opening a pipe would wait for a writer. The
// readers that share an allowance read one file: should it have changed when
// another opens it (saved anew meanwhile), that one reads nothing. The
// directory is read and charged before libzip reads it.
void ZipReader::Open(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return;
  const std::string file = FileIdentity(info);
  if (allowance_->file.empty()) allowance_->file = file;
  if (allowance_->file != file) {
    fault_ = "the file changed while it was read";
    return;
  }
  auto archive = std::make_shared<Archive>(allowance_);
  archive->fileSize = static_cast<unsigned long long>(info.st_size);
  ZipDirectory directory(allowance_->memory);
  const bool listed = directory.Read(path);
  if (listed) {
    const unsigned long long entries = directory.Entries();
    if (!allowance_->TakeSteps(entries * kEntrySteps)) throw PastBudget();
    allowance_->memory.Hold(entries * kLibzipEntryBytes + directory.Bytes());
    archive->held = entries * kLibzipEntryBytes + directory.Bytes();
  }
  int error = 0;
  archive->zip = zip_open(path.c_str(), ZIP_RDONLY, &error);
  if (archive->zip == nullptr) return;
  if (!listed) {
    fault_ = "its directory cannot be read";
    return;
  }
  const auto count = static_cast<size_t>(zip_get_num_entries(archive->zip, 0));
  fault_ = directory.Fault(count, [&](size_t i) {
    const char* name = zip_get_name(archive->zip, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
    return std::string_view(name != nullptr ? name : "");
  });
  if (fault_.empty()) archive_ = std::move(archive);
}

bool ZipReader::IsOpen() const { return archive_ != nullptr; }

std::vector<std::string> ZipReader::EntryNames() const {
  std::vector<std::string> names;
  for (size_t i = 0; i < EntryCount(); ++i) names.emplace_back(EntryName(i));
  return names;
}

size_t ZipReader::EntryCount() const {
  if (archive_ == nullptr) return 0;
  const auto turn = archive_->Turn();
  return static_cast<size_t>(zip_get_num_entries(archive_->zip, 0));
}

// libzip keeps the name it gives, converted once, as long as the file is
// open.
std::string_view ZipReader::EntryName(size_t index) const {
  const auto turn = archive_->Turn();
  const char* name = zip_get_name(archive_->zip, static_cast<zip_uint64_t>(index), 0);
  return name != nullptr ? std::string_view(name) : std::string_view();
}

bool ZipReader::Has(std::string_view name) const {
  if (archive_ == nullptr || name.empty()) return false;
  const std::string entry(name);
  const auto turn = archive_->Turn();
  return zip_name_locate(archive_->zip, entry.c_str(), 0) >= 0;
}

unsigned long long ZipReader::UnpackedSize(std::string_view name) const {
  if (!Has(name)) return 0;
  const std::string entry(name);
  zip_stat_t stat;
  zip_stat_init(&stat);
  const auto turn = archive_->Turn();
  if (zip_stat(archive_->zip, entry.c_str(), 0, &stat) != 0 || (stat.valid & ZIP_STAT_SIZE) == 0) return 0;
  return stat.size;
}

namespace {

voidpf InflaterAllocate(voidpf memory, uInt items, uInt size) {
  return LibraryAllocate(*static_cast<std::pmr::memory_resource*>(memory), size_t{items} * size);
}
void InflaterFree(voidpf, voidpf block) { LibraryFree(block); }

// An entry's bytes as they are unpacked: inflated (or taken as they are
// stored) outside the archive's turn, so that the threads of a read unpack
// at once, each checked against the size and CRC that the directory gives.
class EntryBytes {
 public:
  EntryBytes(const zip_stat_t& stat, std::pmr::memory_resource& memory) : stat_(stat) {
    crc_ = crc32(0L, Z_NULL, 0);
    z_.zalloc = InflaterAllocate;
    z_.zfree = InflaterFree;
    z_.opaque = &memory;
    inflating_ = stat.comp_method == ZIP_CM_DEFLATE;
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
      if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR) return false;
      ended_ = result == Z_STREAM_END;
      if (!Made(std::string_view(out_.data(), out_.size() - z_.avail_out), give)) return false;
    } while (!ended_ && (z_.avail_in > 0 || z_.avail_out == 0));
    return !ended_ || z_.avail_in == 0;
  }
  // Whether every byte came, and the bytes are those the directory says.
  bool Whole() const {
    return (!inflating_ || ended_) && packed_ == stat_.comp_size && unpacked_ == stat_.size && crc_ == stat_.crc;
  }

 private:
  bool Made(std::string_view bytes, const std::function<bool(std::string_view)>& give) {
    if (bytes.empty()) return true;
    unpacked_ += bytes.size();
    if (unpacked_ > stat_.size) return false;
    crc_ = crc32(crc_, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size()));
    return give(bytes);
  }

  const zip_stat_t& stat_;
  z_stream z_{};
  bool inflating_ = false, ended_ = false;
  uint64_t packed_ = 0, unpacked_ = 0;
  uLong crc_ = 0;
  std::array<char, kPiece> out_;
};

}  // namespace

// Only entries stored or deflated are read, as a workbook's are; their
// packed bytes are read in the archive's turn.
bool ZipReader::Unpack(std::string_view name, const std::function<bool(std::string_view)>& take) const {
  if (archive_ == nullptr || name.empty() || OverBudget() || !allowance_->TakeSteps(kOpenSteps)) return false;
  const std::string entry(name);
  zip_stat_t stat;
  zip_stat_init(&stat);
  std::unique_ptr<zip_file_t, EntryCloser> file(nullptr, EntryCloser{archive_.get()});
  constexpr zip_uint64_t kNeeded = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_CRC | ZIP_STAT_COMP_METHOD;
  {
    const auto turn = archive_->Turn();
    if (zip_stat(archive_->zip, entry.c_str(), 0, &stat) != 0 || (stat.valid & kNeeded) != kNeeded ||
        (stat.comp_method != ZIP_CM_STORE && stat.comp_method != ZIP_CM_DEFLATE) ||
        ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0 && stat.encryption_method != ZIP_EM_NONE)) {
      return false;
    }
    file.reset(zip_fopen(archive_->zip, entry.c_str(), ZIP_FL_COMPRESSED));
  }
  if (file == nullptr) return false;
  EntryBytes bytes(stat, allowance_->memory);
  std::unique_ptr<char[]> piece(new char[kPiece]);
  // The bytes read and unpacked are charged as they come.
  unsigned long long unpacked = 0, packed = 0;
  const auto give = [&](std::string_view made) {
    const unsigned long long before = unpacked;
    unpacked += made.size();
    return Charge(made.size()) &&
           allowance_->TakeSteps(unpacked / kUnpackedBytesOfAStep - before / kUnpackedBytesOfAStep) && take(made);
  };
  for (;;) {
    zip_int64_t read = 0;
    {
      const auto turn = archive_->Turn();
      read = zip_fread(file.get(), piece.get(), kPiece);
    }
    if (read < 0) return false;
    const unsigned long long before = packed;
    packed += static_cast<unsigned long long>(read);
    if (!allowance_->TakeSteps(packed / kPackedBytesOfAStep - before / kPackedBytesOfAStep) ||
        !bytes.Add(std::string_view(piece.get(), static_cast<size_t>(read)), give)) {
      return false;
    }
    if (read == 0) return bytes.Whole();
  }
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

std::optional<ZipReader::StoredEntry> ZipReader::ReadStored(std::string_view name) const {
  if (archive_ == nullptr || name.empty()) return std::nullopt;
  const std::string entryName(name);
  const auto turn = archive_->Turn();
  zip_stat_t stat;
  zip_stat_init(&stat);
  constexpr zip_uint64_t kNeeded = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_CRC | ZIP_STAT_COMP_METHOD;
  if (zip_stat(archive_->zip, entryName.c_str(), 0, &stat) != 0 || (stat.valid & kNeeded) != kNeeded) {
    return std::nullopt;
  }
  // Compressed bytes are never more than the file holds, whatever the
  // directory says.
  if ((stat.comp_method != ZIP_CM_STORE && stat.comp_method != ZIP_CM_DEFLATE) || stat.comp_size > 0xFFFFFFFFull ||
      stat.size > 0xFFFFFFFFull || stat.comp_size > archive_->fileSize) {
    return std::nullopt;
  }
  zip_file_t* file = zip_fopen(archive_->zip, entryName.c_str(), ZIP_FL_COMPRESSED);
  if (file == nullptr) return std::nullopt;
  StoredEntry entry;
  entry.bytes.assign(static_cast<size_t>(stat.comp_size), '\0');
  const zip_int64_t read = zip_fread(file, entry.bytes.data(), stat.comp_size);
  zip_fclose(file);
  if (read < 0 || static_cast<zip_uint64_t>(read) != stat.comp_size) return std::nullopt;
  entry.crc = stat.crc;
  entry.size = stat.size;
  entry.method = stat.comp_method == ZIP_CM_DEFLATE ? 8 : 0;
  return entry;
}

}  // namespace exports
