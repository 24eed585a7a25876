#pragma once
// Writing a zip file for a workbook: parts deflated as their bytes come, and
// parts copied from another zip as they are stored there. The file is
// written in one pass to an open output (the replacing writer's), without a
// scratch file; every part is held compressed until it is written.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <memory_resource>
#include <string>
#include <string_view>
#include <vector>

#include "export/workbook/xml/XmlParts.h"

namespace exports {

// A part's bytes deflated as they are added (a stream of at most a few
// kilobytes is stored as it is). A stream that is not the last of its part
// ends on a byte boundary, so that another stream can follow it in the same
// part (a part's head written after its body was made).
class DeflatedBytes {
 public:
  // The compressed bytes and the compressor's state are held in `memory`.
  explicit DeflatedBytes(std::pmr::memory_resource* memory = std::pmr::new_delete_resource());
  ~DeflatedBytes();
  DeflatedBytes(const DeflatedBytes&) = delete;
  DeflatedBytes& operator=(const DeflatedBytes&) = delete;

  void Add(std::string_view bytes);
  // Ends the stream; nothing is added after it.
  void Finish(bool last);
  // The compressed bytes, in the pieces they are held in (a stream of
  // hundreds of megabytes is never copied whole to grow).
  const std::pmr::vector<std::pmr::string>& Pieces() const { return out_; }
  uint64_t CompressedSize() const { return packed_; }
  unsigned long Crc() const { return crc_; }
  uint64_t Size() const { return size_; }

 private:
  static constexpr size_t kStoredBytes = 4096;  // a stream this small is stored, not deflated
  static constexpr size_t kPieceBytes = 1 << 20;  // the compressed bytes are held in pieces of this size

  void Start();
  void Deflate(std::string_view bytes, int flush);
  void Append(std::string_view bytes);
  struct Stream;
  std::unique_ptr<Stream> stream_;  // none until the stream is more than a few kilobytes
  std::string pending_;             // the bytes before that
  std::pmr::vector<std::pmr::string> out_;
  uint64_t packed_ = 0;
  unsigned long crc_ = 0;
  uint64_t size_ = 0;
};

class ZipOut {
 public:
  explicit ZipOut(std::FILE* out) : out_(out) {}

  // A part made of one or more deflated streams, in order (each but the last
  // finished with last = false).
  bool Add(const std::string& name, const std::vector<const DeflatedBytes*>& streams);
  bool Add(const std::string& name, std::string_view bytes);
  // New bytes for an entry of another zip, its name stored as it was there.
  bool Replace(const std::string& name, const ZipReader::Stored& stored, std::string_view bytes);
  // An entry of another zip as it is stored there: its packed bytes as
  // `source` gives them to the function it is handed (which answers false
  // once a write failed), exactly as many as `stored` says.
  using PackedBytes = std::function<bool(std::string_view)>;
  bool AddStored(const std::string& name, const ZipReader::Stored& stored,
                 const std::function<bool(const PackedBytes&)>& source);
  // Writes the directory, with the large-file end records where the count
  // of entries, the directory's size or its place needs them; false when any
  // write failed. (A part of more than 4 GiB is refused when it is added.)
  bool Finish();

 private:
  bool Entry(const std::string& name, uint16_t flags, int method, unsigned long crc, uint64_t packed, uint64_t size,
             const std::function<bool(const PackedBytes&)>& bytes);
  bool Put(std::string_view bytes);

  std::FILE* out_;
  uint64_t offset_ = 0;
  std::string directory_;
  uint64_t entries_ = 0;
  bool ok_ = true;
};

}  // namespace exports
