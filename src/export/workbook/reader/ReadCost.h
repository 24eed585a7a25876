#pragma once
// What the reading of one workbook may hold and do, for the whole read and
// shared by every thread that reads for it:
// - its memory: one memory resource over a count of the bytes it holds.
//   The reader's own records (texts, names, lists, maps, tables, what is
//   lost, the converted sheets) take their memory from it and from nothing
//   else: their allocator cannot be made without it, so that nothing they
//   hold escapes the count. What the read puts into the program's model
//   (cells read whole, pictures, the long shared texts that cells share)
//   and what a library holds for it (the zip's directory) are charged to
//   the same count before they are taken;
// - its work: steps that follow what the work costs, each taken where the
//   work is done (ReadAllowance);
// - its processor time: what all its threads spent, the last guard, should
//   a piece of work cost more than its steps say.
// Each refuses the read at its limit with PastBudget.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <memory_resource>
#include <set>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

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

// Where the clocks of reads take the time from: the calling thread's
// processor time in nanoseconds, asked for once in so many ticks. Tests put
// a clock of their own in its place.
struct ClockSource {
  long long (*threadNanoseconds)() = nullptr;  // the system's when null
  int ticksBetweenSamples = 2048;
};
ClockSource& ReadClockSource();

// The processor time of a read: what each thread spent while it worked for
// the read, added up as the threads go. Each thread adds its own time every
// so many ticks (a tick is cheap; asking the system for a thread's time is
// not), and whenever a call that may take long returns.
class ReadClock {
 public:
  // No limit when it is 0.
  explicit ReadClock(long long limitNanoseconds);
  // Counts a piece of work of the calling thread; past the limit, the read
  // stops (PastBudget).
  void Tick() {
    if (limit_ != 0 && --Local().countdown <= 0) Sample();
  }
  // Adds the calling thread's time since it last did (from now on, for a
  // thread new to the read) and answers the time spent; past the limit, the
  // read stops (PastBudget), and stays stopped.
  long long Sample();
  // The same, answering the time spent and never stopping the read.
  long long SpentNow();
  long long LimitNanoseconds() const { return limit_; }
  // Whether the read was stopped past its limit (wherever that was: a
  // library that met the stop in its own frames tells only that it failed).
  bool Stopped() const { return stopped_; }

 private:
  struct ThreadState {
    unsigned long long read = 0;  // the read it last worked for
    long long last = 0;           // its processor time then
    int countdown = 0;
  };
  static ThreadState& Local();

  const unsigned long long id_;
  const long long limit_;
  std::atomic<long long> spent_{0};
  std::atomic<bool> stopped_{false};
};

// The memory of one read: blocks from the program's heap, each charged what
// the heap takes for it before it is taken. A share of it (a part of the
// read that may take only a part of its memory) charges its own count and
// the whole read's.
class ReadMemory final : public std::pmr::memory_resource {
 public:
  ReadMemory(unsigned long long budget, ReadClock& clock, ReadMemory* whole = nullptr)
      : budget_(budget), clock_(clock), whole_(whole) {}
  ReadMemory(const ReadMemory&) = delete;
  ReadMemory& operator=(const ReadMemory&) = delete;

  // Counts bytes that the read holds outside the resource before they are
  // taken; past the budget, the read stops (PastBudget) and nothing is
  // counted.
  void Hold(unsigned long long bytes);
  void Release(unsigned long long bytes);
  unsigned long long Held() const { return held_; }
  unsigned long long Peak() const { return peak_; }
  unsigned long long Budget() const { return budget_; }
  // Whether a hold was refused: the read is past its budget.
  bool Refused() const { return refused_ || (whole_ != nullptr && whole_->Refused()); }
  ReadClock& Clock() const { return clock_; }

 private:
  void* do_allocate(size_t bytes, size_t alignment) override;
  void do_deallocate(void* block, size_t bytes, size_t alignment) override;
  bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }

  const unsigned long long budget_;
  ReadClock& clock_;
  ReadMemory* const whole_;
  std::atomic<unsigned long long> held_{0}, peak_{0};
  std::atomic<bool> refused_{false};
};

// The allocator of the reader's records: the memory of the read they belong
// to, and no other. It has no default: a container of the reader cannot be
// made without the read's memory. Containers and records inside a container
// get the same memory (uses-allocator construction), and a copy keeps it.
template <typename T>
class ReadAllocator {
 public:
  using value_type = T;

  ReadAllocator(ReadMemory& memory) noexcept : memory_(&memory) {}  // NOLINT: a container is given the read's memory
  template <typename U>
  ReadAllocator(const ReadAllocator<U>& other) noexcept : memory_(&other.Memory()) {}

  T* allocate(size_t count) {
    if (count > std::numeric_limits<size_t>::max() / sizeof(T)) throw PastBudget();
    return static_cast<T*>(memory_->allocate(count * sizeof(T), alignof(T)));
  }
  void deallocate(T* block, size_t count) noexcept { memory_->deallocate(block, count * sizeof(T), alignof(T)); }
  template <typename U, typename... Args>
  void construct(U* at, Args&&... args) {
    std::uninitialized_construct_using_allocator(at, *this, std::forward<Args>(args)...);
  }
  ReadMemory& Memory() const { return *memory_; }

  template <typename U>
  friend bool operator==(const ReadAllocator& a, const ReadAllocator<U>& b) noexcept {
    return &a.Memory() == &b.Memory();
  }

 private:
  ReadMemory* memory_;
};

using ReadText = std::basic_string<char, std::char_traits<char>, ReadAllocator<char>>;
template <typename T>
using ReadList = std::vector<T, ReadAllocator<T>>;
template <typename Key, typename Value>
using ReadMap = std::map<Key, Value, std::less<>, ReadAllocator<std::pair<const Key, Value>>>;
template <typename Key>
using ReadSet = std::set<Key, std::less<>, ReadAllocator<Key>>;

// Whether a container of a record takes its memory from the read's.
template <typename Container>
constexpr bool kHeldByTheRead =
    std::is_same_v<typename std::allocator_traits<typename Container::allocator_type>::template rebind_alloc<char>,
                   ReadAllocator<char>>;
static_assert(!std::is_default_constructible_v<ReadAllocator<char>>, "the read's memory must be given");

// The text cut to `most` bytes, in the read's memory.
inline ReadText HeldText(std::string_view text, ReadMemory& memory, size_t most = std::string_view::npos) {
  return ReadText(text.substr(0, most), memory);
}

// Memory for a library written in C (the compressor, the XML parser), taken
// from a resource: each block carries its size and its resource before it,
// as the library frees a block without them. Null, never an exception, when
// it cannot be had.
void* LibraryAllocate(std::pmr::memory_resource& memory, size_t bytes) noexcept;
void* LibraryReallocate(void* block, size_t bytes) noexcept;
void LibraryFree(void* block) noexcept;

// What is left of a count shared by threads.
using Allowance = std::atomic<unsigned long long>;

// What the reading of one file may still do and hold, shared by the readers
// of its parts (one for each thread that reads some of them). Its steps are
// the work of the read in one measure: parsing (elements, attributes,
// characters), unpacking, deflating the cells converted, each part opened,
// each entry of the zip's directory.
struct ReadAllowance {
  // The relationships of all the parts of a read: as many as the entries of
  // four zips at their fullest, far more than any workbook has (a workbook
  // has a few for each sheet, and a sheet one for each link it holds).
  static constexpr unsigned long long kMostRelationships = 1 << 18;

  // No bound on the steps or the time when they are 0.
  ReadAllowance(unsigned long long unpackedBytes, unsigned long long heldBytes, unsigned long long steps,
                long long cpuNanoseconds);

  ReadClock clock;
  ReadMemory memory;
  Allowance bytes;          // unpacked, charged as they come
  Allowance steps;
  Allowance relationships;  // of all the parts read
  const unsigned long long stepsGiven;
  const unsigned long long bytesGiven;
  const bool stepsBounded;
  std::atomic<bool> overBudget{false};
  std::string file;  // the file the first reader opened: its device, node, size and time
  // What the parsers of the read salt the hash of names with: drawn once for
  // the read (drawing it for each part opened costs more than the opening).
  const unsigned long salt;

  // Takes `count` of what is left; false, taking nothing, when less is left.
  static bool Take(Allowance& left, unsigned long long count);
  // Takes steps, marking the read over its budget (false) where too few are
  // left.
  bool TakeSteps(unsigned long long count);
  // Whether the read passed a budget: its steps, its bytes, its memory or
  // its processor time.
  bool Over() const { return overBudget || memory.Refused() || clock.Stopped(); }
};

}  // namespace exports
