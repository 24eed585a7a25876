#pragma once
// The shared-text table of a workbook being read, each text held once: short
// texts packed one after another, each longer one in a string that the cells
// showing it share. An entry takes 8 bytes besides its text, so that a table
// of millions of empty texts costs little more than the bytes it came in.
// Everything the table holds is charged to the read's budget, in the blocks
// it really takes, before it is taken.
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "export/ReadCost.h"
#include "export/Workbook.h"

namespace exports {

class SharedTexts {
 public:
  explicit SharedTexts(HeldBytes& held) : held_(held) {}

  // Adds the next text (`cut` when it was cut to what a cell holds); what
  // the table holds more is charged first (PastBudget once it passes).
  void Add(std::string text, bool cut);
  size_t size() const { return size_; }
  // The bytes the table holds.
  unsigned long long Holds() const { return holds_; }
  // The text of an entry below size(), as a cell shows it.
  CellText At(size_t index) const;
  bool Cut(size_t index) const { return cut_.count(index) != 0; }

 private:
  static constexpr size_t kShort = 15;
  static constexpr uint64_t kLong = uint64_t{1} << 63;
  static constexpr int kChunkBits = 12;      // entries are held 4,096 to a block
  static constexpr int kLongChunkBits = 10;  // longer texts' strings 1,024 to a block

  uint64_t& Entry(size_t index) const { return chunks_[index >> kChunkBits][index & ((size_t{1} << kChunkBits) - 1)]; }
  void Charge(unsigned long long bytes) {
    held_.Hold(bytes);
    holds_ += bytes;
  }
  void Uncharge(unsigned long long bytes) {
    held_.Release(bytes);
    holds_ -= bytes;
  }
  void ReservePool(size_t more);
  template <typename Block>
  void AddBlock(std::vector<Block>& blocks, Block block, size_t bytes);

  HeldBytes& held_;
  unsigned long long holds_ = 0;
  std::string pool_;  // the short texts
  // Each entry: a short text's place << 4 | its length; kLong | a longer one's index.
  std::vector<std::unique_ptr<uint64_t[]>> chunks_;
  size_t size_ = 0;
  std::vector<std::unique_ptr<std::shared_ptr<const std::string>[]>> long_;
  size_t longCount_ = 0;
  std::set<size_t> cut_;
};

}  // namespace exports
