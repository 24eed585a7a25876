#include "export/workbook/zip/ZipWriter.h"

#include <zlib.h>

#include <algorithm>
#include <new>
#include <utility>

namespace exports {

namespace {

constexpr uint64_t kZipLimit = 0xFFFFFFFFull;  // sizes and offsets without the large-file extensions
constexpr uint64_t kCountLimit = 0xFFFF;       // entries counted without them
// The entries a zip holds with its large-file end records (whose counts are
// 64-bit); the reader's budgets stop a file long before.
constexpr uint64_t kMostEntries = 0xFFFFFFFFull;
constexpr uint16_t kUtf8Names = 0x0800;
// Of a copied entry's flags, those that tell how its name and bytes are
// stored are kept; the others do not hold of the copy (no data descriptor
// follows it, and it is not encrypted).
constexpr uint16_t kKeptFlags = 0x0806;
// Every part carries the same time (1 January 1980), so that a workbook
// written twice from the same sheets is the same file.
constexpr uint16_t kTime = 0;
constexpr uint16_t kDate = (1 << 5) | 1;

template <typename Text>
void Put16(Text& out, uint32_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

void Put32(std::string& out, uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

void Put64(std::string& out, uint64_t value) {
  Put32(out, static_cast<uint32_t>(value & 0xFFFFFFFF));
  Put32(out, static_cast<uint32_t>(value >> 32));
}

// The fields that the local header and the directory entry share, from
// "version needed" to the name's length.
std::string CommonFields(const std::string& name, uint16_t flags, int method, unsigned long crc, uint64_t packed,
                         uint64_t size) {
  std::string out;
  Put16(out, 20);
  Put16(out, flags);
  Put16(out, static_cast<uint32_t>(method));
  Put16(out, kTime);
  Put16(out, kDate);
  Put32(out, static_cast<uint32_t>(crc));
  Put32(out, static_cast<uint32_t>(packed));
  Put32(out, static_cast<uint32_t>(size));
  Put16(out, static_cast<uint32_t>(name.size()));
  Put16(out, 0);  // extra field
  return out;
}

// The directory's record of an entry whose local header begins at `at`, from
// the fields it shares with that header: one at or past 4 GiB gives its
// place in a large-file extra field, and its plain field full.
std::string DirectoryRecord(std::string common, const std::string& name, uint64_t at) {
  const bool large = at >= kZipLimit;
  std::string extra;
  if (large) {
    Put16(extra, 1);  // the large-file extra field
    Put16(extra, 8);
    Put64(extra, at);
    common[0] = 45;  // version needed: the large-file extensions
    common[common.size() - 2] = static_cast<char>(extra.size());
  }
  std::string central;
  Put32(central, 0x02014b50);
  Put16(central, large ? 45 : 20);  // made by
  central += common;
  Put16(central, 0);  // comment
  Put16(central, 0);  // disk
  Put16(central, 0);  // internal attributes
  Put32(central, 0);  // external attributes
  Put32(central, static_cast<uint32_t>(std::min(at, kZipLimit)));
  return central + name + extra;
}

}  // namespace

struct DeflatedBytes::Stream {
  z_stream z{};
};

namespace {

voidpf Allocate(voidpf memory, uInt items, uInt size) {
  return LibraryAllocate(*static_cast<std::pmr::memory_resource*>(memory), size_t{items} * size);
}
void Free(voidpf, voidpf block) { LibraryFree(block); }

}  // namespace

DeflatedBytes::DeflatedBytes(std::pmr::memory_resource* memory) : out_(memory) { crc_ = crc32(0L, Z_NULL, 0); }

DeflatedBytes::~DeflatedBytes() {
  if (stream_) deflateEnd(&stream_->z);
}

// The compressor is made once a stream has more than a few kilobytes: its
// state (some 300 KB, made and cleared anew) would cost more than the bytes.
void DeflatedBytes::Start() {
  stream_ = std::make_unique<Stream>();
  stream_->z.zalloc = Allocate;
  stream_->z.zfree = Free;
  stream_->z.opaque = out_.get_allocator().resource();
  if (deflateInit2(&stream_->z, Z_BEST_SPEED, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    stream_.reset();
    throw std::bad_alloc();
  }
  Deflate(std::exchange(pending_, std::string()), Z_NO_FLUSH);
}

void DeflatedBytes::Deflate(std::string_view bytes, int flush) {
  z_stream& z = stream_->z;
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  z.avail_in = static_cast<uInt>(bytes.size());
  char buffer[1 << 16];
  do {
    z.next_out = reinterpret_cast<Bytef*>(buffer);
    z.avail_out = sizeof buffer;
    if (deflate(&z, flush) == Z_STREAM_ERROR) throw std::bad_alloc();
    Append({buffer, sizeof buffer - z.avail_out});
  } while (z.avail_out == 0 || z.avail_in > 0);
}

// The first piece grows as the stream does (most streams are small); each
// after it takes its whole size at once, so that no byte is copied again.
void DeflatedBytes::Append(std::string_view bytes) {
  packed_ += bytes.size();
  while (!bytes.empty()) {
    if (out_.empty() || out_.back().size() == kPieceBytes) {
      out_.emplace_back();
      if (out_.size() > 1) out_.back().reserve(kPieceBytes);
    }
    std::pmr::string& piece = out_.back();
    const std::string_view part = bytes.substr(0, kPieceBytes - piece.size());
    piece.append(part);
    bytes.remove_prefix(part.size());
  }
}

void DeflatedBytes::Add(std::string_view bytes) {
  while (!bytes.empty()) {
    const std::string_view piece = bytes.substr(0, 1u << 30);
    crc_ = crc32(crc_, reinterpret_cast<const Bytef*>(piece.data()), static_cast<uInt>(piece.size()));
    size_ += piece.size();
    if (!stream_ && pending_.size() + piece.size() <= kStoredBytes) {
      pending_.append(piece);
    } else {
      if (!stream_) Start();
      Deflate(piece, Z_NO_FLUSH);
    }
    bytes.remove_prefix(piece.size());
  }
}

// A small stream is one stored block, which ends on a byte boundary as a
// flushed stream does: its header (the last block or not, stored), then its
// length and the length's complement, then the bytes. The compressor's state
// goes once the stream is finished, so that the many finished streams a
// workbook holds until it is written cost only their bytes.
void DeflatedBytes::Finish(bool last) {
  if (!stream_) {
    const auto length = static_cast<uint32_t>(pending_.size());
    std::string head(1, static_cast<char>(last ? 1 : 0));
    Put16(head, length);
    Put16(head, ~length & 0xFFFF);
    Append(head);
    Append(std::exchange(pending_, std::string()));
    return;
  }
  Deflate({}, last ? Z_FINISH : Z_SYNC_FLUSH);
  deflateEnd(&stream_->z);
  stream_.reset();
}

bool ZipOut::Put(std::string_view bytes) {
  if (ok_ && !bytes.empty()) ok_ = std::fwrite(bytes.data(), 1, bytes.size(), out_) == bytes.size();
  offset_ += bytes.size();
  return ok_;
}

bool ZipOut::Entry(const std::string& name, uint16_t flags, int method, unsigned long crc, uint64_t packed, uint64_t size,
                   const std::function<bool(const PackedBytes&)>& bytes) {
  if (packed > kZipLimit || size > kZipLimit || ++entries_ > kMostEntries) ok_ = false;
  if (!ok_) return false;
  const std::string common = CommonFields(name, flags, method, crc, packed, size);
  std::string local;
  Put32(local, 0x04034b50);
  const uint64_t at = offset_;
  Put(local + common + name);
  directory_ += DirectoryRecord(common, name, at);
  const uint64_t start = offset_;
  const bool given = bytes([this](std::string_view chunk) { return Put(chunk); });
  // Exactly the bytes the headers announce, or the entry is not whole.
  if (!given || offset_ - start != packed) ok_ = false;
  return ok_;
}

bool ZipOut::Add(const std::string& name, const std::vector<const DeflatedBytes*>& streams) {
  unsigned long crc = crc32(0L, Z_NULL, 0);
  uint64_t packed = 0, size = 0;
  std::vector<std::string_view> chunks;
  for (const DeflatedBytes* stream : streams) {
    crc = crc32_combine(crc, stream->Crc(), static_cast<z_off_t>(stream->Size()));
    packed += stream->CompressedSize();
    size += stream->Size();
    chunks.insert(chunks.end(), stream->Pieces().begin(), stream->Pieces().end());
  }
  return Entry(name, kUtf8Names, 8, crc, packed, size, [&](const PackedBytes& put) {
    for (std::string_view chunk : chunks) {
      if (!put(chunk)) return false;
    }
    return true;
  });
}

bool ZipOut::Add(const std::string& name, std::string_view bytes) {
  DeflatedBytes stream;
  stream.Add(bytes);
  stream.Finish(true);
  return Add(name, {&stream});
}

bool ZipOut::Replace(const std::string& name, const ZipReader::Stored& stored, std::string_view bytes) {
  DeflatedBytes stream;
  stream.Add(bytes);
  stream.Finish(true);
  return Entry(name, static_cast<uint16_t>(stored.flags & kUtf8Names), 8, stream.Crc(), stream.CompressedSize(),
               stream.Size(), [&](const PackedBytes& put) {
                 for (std::string_view chunk : stream.Pieces()) {
                   if (!put(chunk)) return false;
                 }
                 return true;
               });
}

bool ZipOut::AddStored(const std::string& name, const ZipReader::Stored& stored,
                       const std::function<bool(const PackedBytes&)>& source) {
  return Entry(name, static_cast<uint16_t>(stored.flags & kKeptFlags), stored.method, stored.crc, stored.packed, stored.size, source);
}

// The directory, then its end record; where a count, the directory's size
// or its place does not fit the end record's field, the large-file end
// record and its locator go before it, and the field is full.
bool ZipOut::Finish() {
  const uint64_t start = offset_, size = directory_.size();
  Put(directory_);
  if (!ok_) return false;
  std::string end;
  if (entries_ >= kCountLimit || size >= kZipLimit || start >= kZipLimit) {
    const uint64_t at = offset_;
    Put32(end, 0x06064b50);
    Put64(end, 44);  // the record's size past this field
    Put16(end, 45);  // made by
    Put16(end, 45);  // version needed
    Put32(end, 0);   // disk
    Put32(end, 0);   // disk of the directory
    Put64(end, entries_);
    Put64(end, entries_);
    Put64(end, size);
    Put64(end, start);
    Put32(end, 0x07064b50);
    Put32(end, 0);  // disk of the large-file end record
    Put64(end, at);
    Put32(end, 1);  // disks
  }
  Put32(end, 0x06054b50);
  Put16(end, 0);
  Put16(end, 0);
  Put16(end, static_cast<uint32_t>(std::min(entries_, kCountLimit)));
  Put16(end, static_cast<uint32_t>(std::min(entries_, kCountLimit)));
  Put32(end, static_cast<uint32_t>(std::min(size, kZipLimit)));
  Put32(end, static_cast<uint32_t>(std::min(start, kZipLimit)));
  Put16(end, 0);
  return Put(end);
}

}  // namespace exports
