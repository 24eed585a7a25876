/*
 * Maps whole pages from the system as a growable buffer and hands them back when bytes are
 * dropped. Reserve makes the room, a caller may write into it through data(), and Resize then sets
 * how many bytes count as held. capacity_ must stay the exact length mapped, because mremap and
 * munmap are given it.
 */
#include "core/FileBytes.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

namespace core {

char FileBytes::empty_[1] = {};

namespace {

size_t PageSize() {
  static const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
  return page;
}

// Rounds up: with pages of 4096 bytes, 5000 becomes 8192 and 0 stays 0.
size_t WholePages(size_t bytes) { return (bytes + PageSize() - 1) / PageSize() * PageSize(); }

constexpr size_t kLargeRoom = size_t{8} << 20;

}  // namespace

FileBytes::FileBytes(std::string_view bytes) {
  Reserve(bytes.size());
  if (!bytes.empty()) std::memcpy(data_, bytes.data(), bytes.size());
  size_ = bytes.size();
}

FileBytes::FileBytes(FileBytes&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)) {}

FileBytes& FileBytes::operator=(FileBytes&& other) noexcept {
  if (this != &other) {
    clear();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
  }
  return *this;
}

FileBytes::~FileBytes() { clear(); }

void FileBytes::Reserve(size_t capacity) {
  if (capacity <= capacity_) return;
  const size_t pages = WholePages(capacity);
  void* room = data_ == nullptr
                   ? ::mmap(nullptr, pages, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)
                   : ::mremap(data_, capacity_, pages, MREMAP_MAYMOVE);
  // The members change only after this check, so a failed growth leaves the held bytes and their
  // mapping as they were.
  if (room == MAP_FAILED) throw std::bad_alloc();
  // Room of many megabytes in large pages, where the system has them: the
  // read of a large file then fills a few hundred of them, not a page at a
  // time.
  if (pages >= kLargeRoom) ::madvise(room, pages, MADV_HUGEPAGE);
  data_ = static_cast<char*>(room);
  capacity_ = pages;
}

void FileBytes::Resize(size_t count) { size_ = count <= capacity_ ? count : capacity_; }

void FileBytes::DropFront(size_t count) {
  if (count == 0) return;
  if (count >= size_) {
    clear();
    return;
  }
  size_ -= count;
  std::memmove(data_, data_ + count, size_);
  const size_t pages = WholePages(size_);
  // When munmap fails, capacity_ keeps the old length and clear() still unmaps the whole range.
  if (pages < capacity_ && ::munmap(data_ + pages, capacity_ - pages) == 0) capacity_ = pages;
}

void FileBytes::LetGoBefore(size_t offset) {
  // Rounds down, to spare a page that also holds later bytes: of 20000 bytes, offset 10000
  // releases 8192 with 4096-byte pages. size_ and all offsets stay as they are.
  const size_t before = std::min(offset, size_) / PageSize() * PageSize();
  if (before > 0) ::madvise(data_, before, MADV_DONTNEED);
}

void FileBytes::clear() {
  if (data_ != nullptr) ::munmap(data_, capacity_);
  data_ = nullptr;
  size_ = 0;
  capacity_ = 0;
}

}  // namespace core
