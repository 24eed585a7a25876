/*
 * Keeps the running counts that stop a read at its limits: processor time, memory held, and steps.
 * Memory requests and steps tick the clock, which now and then adds the calling thread's time to a
 * shared total. Memory is charged before the heap is asked and given back after the block is
 * freed. The counts are atomics, as several threads may work for one read. Passing a limit throws
 * PastBudget, but the functions for C libraries answer null and taking steps answers false.
 */
#include "export/workbook/reader/ReadCost.h"

#include <time.h>

#include <cstring>
#include <random>

namespace exports {

namespace {

// Each read's clock is told from those before it.
std::atomic<unsigned long long> nextRead{1};

long long SystemThreadNanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec;
}

long long ThreadNanoseconds() {
  const ClockSource& source = ReadClockSource();
  return source.threadNanoseconds != nullptr ? source.threadNanoseconds() : SystemThreadNanoseconds();
}

// What a library's block carries before it.
struct alignas(std::max_align_t) LibraryBlock {
  std::pmr::memory_resource* memory;
  size_t bytes;
};

}  // namespace

// A thread asks for its processor time (a call into the system, about a
// microsecond) once in 2,048 ticks: a tick is a callback of the parser, a
// piece unpacked or a block of memory, a fraction of a microsecond of work
// or more, so that the clock is read every millisecond or so.
ClockSource& ReadClockSource() {
  static ClockSource source;
  return source;
}

// Ids start at 1, so a fresh thread state, whose read is 0, matches no clock.
ReadClock::ReadClock(long long limitNanoseconds) : id_(nextRead++), limit_(limitNanoseconds) {}

ReadClock::ThreadState& ReadClock::Local() {
  thread_local ThreadState state;
  return state;
}

long long ReadClock::SpentNow() {
  if (limit_ == 0) return 0;
  ThreadState& local = Local();
  const long long now = ThreadNanoseconds();
  // A thread new to this read, or back from another, starts from now: time it spent elsewhere is
  // not added.
  if (local.read != id_) {
    local.read = id_;
    local.last = now;
  }
  // The sum is the total after this thread's share, other threads' time included.
  const long long spent = spent_ += now - local.last;
  local.last = now;
  local.countdown = ReadClockSource().ticksBetweenSamples;
  return spent;
}

long long ReadClock::Sample() {
  const long long spent = SpentNow();
  if (limit_ == 0 || (spent <= limit_ && !stopped_)) return spent;
  stopped_ = true;
  throw PastBudget();
}

void ReadMemory::Hold(unsigned long long bytes) {
  // Added first and checked after, so two threads cannot both fit into the same remaining room.
  const unsigned long long now = held_ += bytes;
  if (now > budget_) {
    held_ -= bytes;
    refused_ = true;
    throw PastBudget();
  }
  if (whole_ != nullptr) {
    try {
      whole_->Hold(bytes);
    } catch (...) {
      // The whole refused, so the share takes back its own count too.
      held_ -= bytes;
      throw;
    }
  }
  unsigned long long peak = peak_.load(std::memory_order_relaxed);
  // A failed exchange reloads the peak; the loop ends once another thread has recorded a higher
  // one.
  while (now > peak && !peak_.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
  }
}

void ReadMemory::Release(unsigned long long bytes) {
  held_ -= bytes;
  if (whole_ != nullptr) whole_->Release(bytes);
}

void* ReadMemory::do_allocate(size_t bytes, size_t alignment) {
  clock_.Tick();
  // For 100 bytes the charge is 112: 123 / 16 gives 7, times 16.
  const unsigned long long charged = AllocatedBytes(bytes);
  Hold(charged);
  try {
    return std::pmr::new_delete_resource()->allocate(bytes, alignment);
  } catch (...) {
    Release(charged);
    throw;
  }
}

void ReadMemory::do_deallocate(void* block, size_t bytes, size_t alignment) {
  std::pmr::new_delete_resource()->deallocate(block, bytes, alignment);
  Release(AllocatedBytes(bytes));
}

void* LibraryAllocate(std::pmr::memory_resource& memory, size_t bytes) noexcept {
  try {
    auto* head = static_cast<LibraryBlock*>(memory.allocate(sizeof(LibraryBlock) + bytes, alignof(LibraryBlock)));
    head->memory = &memory;
    head->bytes = bytes;
    return head + 1;
  } catch (...) {
    return nullptr;
  }
}

void LibraryFree(void* block) noexcept {
  if (block == nullptr) return;
  LibraryBlock* head = static_cast<LibraryBlock*>(block) - 1;
  head->memory->deallocate(head, sizeof(LibraryBlock) + head->bytes, alignof(LibraryBlock));
}

// The block must not be null, as its header is read. On failure the old block stays valid; until
// the copy is done both are charged.
void* LibraryReallocate(void* block, size_t bytes) noexcept {
  const LibraryBlock* head = static_cast<LibraryBlock*>(block) - 1;
  void* moved = LibraryAllocate(*head->memory, bytes);
  if (moved == nullptr) return nullptr;
  std::memcpy(moved, block, std::min(bytes, head->bytes));
  LibraryFree(block);
  return moved;
}

ReadAllowance::ReadAllowance(unsigned long long unpackedBytes, unsigned long long heldBytes, unsigned long long steps,
                             long long cpuNanoseconds)
    : clock(cpuNanoseconds),
      memory(heldBytes, clock),
      bytes(unpackedBytes),
      steps(steps),
      relationships(kMostRelationships),
      stepsGiven(steps),
      bytesGiven(unpackedBytes),
      stepsBounded(steps > 0),
      salt(std::random_device()()) {}

// With 10 left, taking 4 leaves 6; taking 7 then fails and leaves 6.
bool ReadAllowance::Take(Allowance& left, unsigned long long count) {
  unsigned long long now = left.load();
  do {
    if (count > now) return false;
  } while (!left.compare_exchange_weak(now, now - count));
  return true;
}

bool ReadAllowance::TakeSteps(unsigned long long count) {
  clock.Tick();
  if (!stepsBounded || Take(steps, count)) return true;
  overBudget = true;
  return false;
}

}  // namespace exports
