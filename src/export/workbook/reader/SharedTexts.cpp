#include "export/workbook/reader/SharedTexts.h"

#include <stdexcept>

namespace exports {

namespace {

// What a longer text's sharing costs besides its characters: the one block
// that holds the shared string with its counts.
constexpr unsigned long long kSharing = AllocatedBytes(sizeof(std::string) + 2 * sizeof(int) + sizeof(void*));

}  // namespace

SharedTexts::SharedTexts(ReadMemory& memory)
    : memory_(memory), pool_(memory), chunks_(memory), long_(memory), cut_(memory) {}

// The longer texts may outlive the table in the cells that show them; the
// table's memory counts them no longer.
SharedTexts::~SharedTexts() { memory_.Release(longHeld_); }

void SharedTexts::Add(std::string_view text, bool cut) {
  constexpr size_t kPerChunk = size_t{1} << kChunkBits, kPerLongChunk = size_t{1} << kLongChunkBits;
  if ((size_ & (kPerChunk - 1)) == 0) chunks_.emplace_back().reserve(kPerChunk);
  if (cut) cut_.insert(size_);
  if (text.size() <= kShort) {
    chunks_.back().push_back(static_cast<uint64_t>(pool_.size()) << 4 | text.size());
    pool_ += text;
  } else {
    if ((longCount_ & (kPerLongChunk - 1)) == 0) long_.emplace_back().reserve(kPerLongChunk);
    const unsigned long long held = kSharing + AllocatedBytes(text.size() + 1);
    memory_.Hold(held);
    longHeld_ += held;
    long_.back().push_back(std::make_shared<const std::string>(text));
    chunks_.back().push_back(kLong | longCount_++);
  }
  ++size_;
}

CellText SharedTexts::At(size_t index) const {
  if (index >= size_) throw std::out_of_range("no shared text of that number");
  const uint64_t entry = Entry(index);
  if ((entry & kLong) != 0) {
    const auto at = static_cast<size_t>(entry & ~kLong);
    return CellText::Shared(long_[at >> kLongChunkBits][at & ((size_t{1} << kLongChunkBits) - 1)]);
  }
  return CellText(std::string(std::string_view(pool_).substr(static_cast<size_t>(entry >> 4), entry & 0xF)));
}

}  // namespace exports
