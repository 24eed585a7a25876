#include "export/SharedTexts.h"

namespace exports {

namespace {

// What a longer text's sharing costs besides its characters: the shared
// string with its counts.
constexpr unsigned long long kSharing = 64;

}  // namespace

unsigned long long SharedTexts::Add(std::string text, bool cut) {
  const size_t poolBefore = pool_.capacity(), longBefore = long_.capacity();
  unsigned long long held = sizeof(uint64_t);
  if (cut) cut_.insert(entries_.size());
  if (text.size() <= kShort) {
    entries_.push_back(static_cast<uint64_t>(pool_.size()) << 4 | text.size());
    pool_ += text;
  } else {
    text.shrink_to_fit();
    held += kSharing + text.capacity() + 1;
    entries_.push_back(kLong | long_.size());
    long_.push_back(std::make_shared<const std::string>(std::move(text)));
  }
  return held + (pool_.capacity() - poolBefore) +
         (long_.capacity() - longBefore) * sizeof(std::shared_ptr<const std::string>);
}

CellText SharedTexts::At(size_t index) const {
  const uint64_t entry = entries_.at(index);
  if ((entry & kLong) != 0) return CellText::Shared(long_[static_cast<size_t>(entry & ~kLong)]);
  return CellText(pool_.substr(static_cast<size_t>(entry >> 4), static_cast<size_t>(entry & 0xF)));
}

}  // namespace exports
