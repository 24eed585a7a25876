#include "export/SharedTexts.h"

#include <stdexcept>

namespace exports {

namespace {

// What a longer text's sharing costs besides its characters: the shared
// string with its counts.
constexpr unsigned long long kSharing = 64;

}  // namespace

unsigned long long SharedTexts::Add(std::string text, bool cut) {
  const size_t poolBefore = pool_.capacity(), longBefore = long_.capacity();
  unsigned long long held = 0;
  if ((size_ >> kChunkBits) == chunks_.size()) {
    chunks_.push_back(std::make_unique<uint64_t[]>(size_t{1} << kChunkBits));
    held += sizeof(uint64_t) << kChunkBits;
  }
  if (cut) cut_.insert(size_);
  uint64_t& entry = Entry(size_++);
  if (text.size() <= kShort) {
    entry = static_cast<uint64_t>(pool_.size()) << 4 | text.size();
    pool_ += text;
  } else {
    text.shrink_to_fit();
    held += kSharing + text.capacity() + 1;
    entry = kLong | long_.size();
    long_.push_back(std::make_shared<const std::string>(std::move(text)));
  }
  return held + (pool_.capacity() - poolBefore) +
         (long_.capacity() - longBefore) * sizeof(std::shared_ptr<const std::string>);
}

CellText SharedTexts::At(size_t index) const {
  if (index >= size_) throw std::out_of_range("no shared text of that number");
  const uint64_t entry = Entry(index);
  if ((entry & kLong) != 0) return CellText::Shared(long_[static_cast<size_t>(entry & ~kLong)]);
  return CellText(pool_.substr(static_cast<size_t>(entry >> 4), static_cast<size_t>(entry & 0xF)));
}

}  // namespace exports
