#include "export/SharedTexts.h"

#include <stdexcept>

namespace exports {

namespace {

// What a longer text's sharing costs besides its characters: the one block
// that holds the shared string with its counts.
constexpr unsigned long long kSharing = AllocatedBytes(sizeof(std::string) + 2 * sizeof(int) + sizeof(void*));
// A node of the set of texts that were cut.
constexpr unsigned long long kCutNode = AllocatedBytes(4 * sizeof(void*) + sizeof(size_t));

}  // namespace

// A block of entries, charged before it is made, with the list of blocks
// when that grows.
template <typename Block>
void SharedTexts::AddBlock(std::vector<Block>& blocks, Block block, size_t bytes) {
  const size_t capacity = blocks.capacity();
  const bool grows = blocks.size() == capacity;
  const size_t grown = grows ? std::max<size_t>(1, 2 * capacity) : capacity;
  Charge(AllocatedBytes(bytes) + (grows ? AllocatedBytes(grown * sizeof(Block)) : 0));
  if (grows) blocks.reserve(grown);
  blocks.push_back(std::move(block));
  if (grows) Uncharge(AllocatedBytes(capacity * sizeof(Block)));
}

// The pool grows to twice its size at least; while it is copied, the old
// block and the new are both held.
void SharedTexts::ReservePool(size_t more) {
  const size_t needed = pool_.size() + more;
  if (needed <= pool_.capacity()) return;
  const unsigned long long before = HeapBytes(pool_);
  const size_t capacity = std::max(needed, 2 * pool_.capacity());
  Charge(AllocatedBytes(capacity + 1));
  pool_.reserve(capacity);
  Uncharge(before);
}

void SharedTexts::Add(std::string text, bool cut) {
  constexpr size_t kPerChunk = size_t{1} << kChunkBits, kPerLongChunk = size_t{1} << kLongChunkBits;
  if ((size_ & (kPerChunk - 1)) == 0) {
    AddBlock(chunks_, std::unique_ptr<uint64_t[]>(), kPerChunk * sizeof(uint64_t));
    chunks_.back() = std::make_unique<uint64_t[]>(kPerChunk);
  }
  if (cut) {
    Charge(kCutNode);
    cut_.insert(size_);
  }
  uint64_t& entry = Entry(size_);
  if (text.size() <= kShort) {
    ReservePool(text.size());
    entry = static_cast<uint64_t>(pool_.size()) << 4 | text.size();
    pool_ += text;
  } else {
    if ((longCount_ & (kPerLongChunk - 1)) == 0) {
      using Strings = std::unique_ptr<std::shared_ptr<const std::string>[]>;
      AddBlock(long_, Strings(), kPerLongChunk * sizeof(std::shared_ptr<const std::string>));
      long_.back() = std::make_unique<std::shared_ptr<const std::string>[]>(kPerLongChunk);
    }
    text.shrink_to_fit();
    Charge(kSharing + HeapBytes(text));
    entry = kLong | longCount_;
    long_[longCount_ >> kLongChunkBits][longCount_ & (kPerLongChunk - 1)] =
        std::make_shared<const std::string>(std::move(text));
    ++longCount_;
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
  return CellText(pool_.substr(static_cast<size_t>(entry >> 4), static_cast<size_t>(entry & 0xF)));
}

}  // namespace exports
