#pragma once
// What reading a workbook holds, in the bytes it really takes: every object
// charged with the blocks the allocator gives it, against one budget that
// every part and every sheet read at once share.
#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <string>

namespace exports {

// Thrown when what a read holds or does passes its budget: the read stops at
// once.
struct PastBudget : std::runtime_error {
  PastBudget() : std::runtime_error("past the budget") {}
};

// What the allocator takes for a block of `size` bytes: the block with its
// header, rounded up to 16 bytes, and never less than 32.
constexpr unsigned long long AllocatedBytes(unsigned long long size) {
  return size == 0 ? 0 : std::max<unsigned long long>(32, (size + 8 + 15) / 16 * 16);
}

// The block a string keeps besides itself (none for one short enough to be
// kept inside it).
inline unsigned long long HeapBytes(const std::string& text) {
  return text.capacity() > 15 ? AllocatedBytes(text.capacity() + 1) : 0;
}

// What the read holds, against its budget; shared by the parts and the
// sheets read at once (each thread charges it as it goes).
class HeldBytes {
 public:
  explicit HeldBytes(unsigned long long budget) : budget_(budget) {}
  // Counts bytes before the read holds them; past the budget, the read stops
  // (PastBudget) and they are never taken.
  void Hold(unsigned long long bytes) {
    if ((held_ += bytes) > budget_) throw PastBudget();
  }
  void Release(unsigned long long bytes) { held_ -= bytes; }
  unsigned long long Budget() const { return budget_; }
  unsigned long long Held() const { return held_; }

 private:
  std::atomic<unsigned long long> held_{0};
  const unsigned long long budget_;
};

}  // namespace exports
