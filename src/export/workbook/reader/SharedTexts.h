#pragma once
// The shared-text table of a workbook being read, each text held once: short
// texts packed one after another, each longer one in a string that the cells
// showing it share. An entry takes 8 bytes besides its text, so that a table
// of millions of empty texts costs little more than the bytes it came in.
// The table is held in its own share of the read's memory; the longer
// texts, which the cells of the model read share and keep after the read,
// are charged to it as the heap takes them.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "export/workbook/reader/ReadCost.h"
#include "export/workbook/Workbook.h"

namespace exports {

class SharedTexts {
 public:
  explicit SharedTexts(ReadMemory& memory);
  ~SharedTexts();
  SharedTexts(const SharedTexts&) = delete;
  SharedTexts& operator=(const SharedTexts&) = delete;

  // Adds the next text (`cut` when it was cut to what a cell holds); what
  // the table holds more is charged first (PastBudget once it passes).
  void Add(std::string_view text, bool cut);
  size_t size() const { return size_; }
  // The text of an entry below size(), as a cell shows it.
  CellText At(size_t index) const;
  bool Cut(size_t index) const { return cut_.count(index) != 0; }

 private:
  static constexpr size_t kShort = 15;
  static constexpr uint64_t kLong = uint64_t{1} << 63;
  static constexpr int kChunkBits = 12;      // entries are held 4,096 to a block
  static constexpr int kLongChunkBits = 10;  // longer texts' strings 1,024 to a block
  using LongText = std::shared_ptr<const std::string>;

  uint64_t Entry(size_t index) const { return chunks_[index >> kChunkBits][index & ((size_t{1} << kChunkBits) - 1)]; }

  ReadMemory& memory_;
  ReadText pool_;  // the short texts
  // Each entry: a short text's place << 4 | its length; kLong | a longer one's index.
  ReadList<ReadList<uint64_t>> chunks_;
  size_t size_ = 0;
  ReadList<ReadList<LongText>> long_;
  size_t longCount_ = 0;
  unsigned long long longHeld_ = 0;  // what the longer texts take of the heap
  ReadSet<size_t> cut_;
};

}  // namespace exports
