#pragma once
// The bytes of a user's file read whole, held once in memory of their own,
// taken from the system as the read asks for it (not from the heap): a
// read that finds no memory left fails where it asks, with std::bad_alloc,
// whatever the heap's allocator would do (one built to check every access
// stops the program instead), and the memory goes back to the system as
// soon as the bytes are dropped. Room grows without a copy of what is
// held, so a read holds the file's bytes once, never twice.
#include <cstddef>
#include <string>
#include <string_view>

namespace core {

class FileBytes {
 public:
  FileBytes() = default;
  explicit FileBytes(std::string_view bytes);
  FileBytes(FileBytes&& other) noexcept;
  FileBytes& operator=(FileBytes&& other) noexcept;
  FileBytes(const FileBytes&) = delete;
  FileBytes& operator=(const FileBytes&) = delete;
  ~FileBytes();

  // Room for `capacity` bytes in all, what is held kept; std::bad_alloc
  // when the system has no more to give.
  void Reserve(size_t capacity);
  // Holds `count` bytes, at most the room there is: those past what was
  // held are what was written into the room.
  void Resize(size_t count);
  // Holds nothing, and gives the memory back.
  void clear();
  // The first `count` bytes go; the memory they leave goes back.
  void DropFront(size_t count);
  // The memory of the bytes before `offset`, which are not to be read
  // again, goes back (their whole pages); they read as zeros after that.
  void LetGoBefore(size_t offset);

  char* data() { return data_ != nullptr ? data_ : empty_; }
  const char* data() const { return data_ != nullptr ? data_ : empty_; }
  size_t size() const { return size_; }
  size_t capacity() const { return capacity_; }
  bool empty() const { return size_ == 0; }
  std::string_view view() const { return {data(), size_}; }
  operator std::string_view() const { return view(); }
  std::string str() const { return std::string(view()); }

 private:
  char* data_ = nullptr;
  size_t size_ = 0;
  size_t capacity_ = 0;  // the bytes mapped, a whole number of pages
  static char empty_[1];
};

inline bool operator==(const FileBytes& a, std::string_view b) { return a.view() == b; }

}  // namespace core
