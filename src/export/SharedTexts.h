#pragma once
// The shared-text table of a workbook being read, each text held once: short
// texts packed one after another, each longer one in a string that the cells
// showing it share. An entry takes 8 bytes besides its text, so that a table
// of millions of empty texts costs little more than the bytes it came in.
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "export/Workbook.h"

namespace exports {

class SharedTexts {
 public:
  // Adds the next text (`cut` when it was cut to what a cell holds); answers
  // the bytes the table holds more than before.
  unsigned long long Add(std::string text, bool cut);
  size_t size() const { return size_; }
  // The text of an entry below size(), as a cell shows it.
  CellText At(size_t index) const;
  bool Cut(size_t index) const { return cut_.count(index) != 0; }

 private:
  static constexpr size_t kShort = 15;
  static constexpr uint64_t kLong = uint64_t{1} << 63;
  static constexpr int kChunkBits = 16;  // entries are held 65,536 to a block

  uint64_t& Entry(size_t index) const { return chunks_[index >> kChunkBits][index & ((size_t{1} << kChunkBits) - 1)]; }

  std::string pool_;  // the short texts
  // Each entry: a short text's place << 4 | its length; kLong | a longer one's index.
  std::vector<std::unique_ptr<uint64_t[]>> chunks_;
  size_t size_ = 0;
  std::vector<std::shared_ptr<const std::string>> long_;
  std::set<size_t> cut_;
};

}  // namespace exports
