#pragma once
// The lines of a file being read that have not run yet. The file's bytes
// are held once, as they were read, with a cursor at the next line; no line
// becomes a string of its own until it runs, so that the lines of a file
// take no more than the file itself, however many and however short they
// are, and the memory of the lines that ran goes back as they run (a
// megabyte at a time). Ahead of the cursor stand the few lines that the checks of an
// estimate file looked at closely or rewrote (its estimate's name, its
// model line).
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "core/FileBytes.h"
#include "core/TextLines.h"

namespace commands {

class LineQueue {
 public:
  // Every pending line in order, as std::string_view.
  class iterator : public core::LineIteratorTypes {
   public:
    iterator() = default;
    iterator(const std::deque<std::string>* ahead, size_t index, core::TextLines::iterator rest)
        : ahead_(ahead), index_(index), rest_(rest) {}
    std::string_view operator*() const { return index_ < ahead_->size() ? (*ahead_)[index_] : *rest_; }
    iterator& operator++() {
      if (index_ < ahead_->size()) ++index_;
      else ++rest_;
      return *this;
    }
    iterator operator++(int) {
      iterator before = *this;
      ++*this;
      return before;
    }
    bool operator==(const iterator& other) const { return index_ == other.index_ && rest_ == other.rest_; }

   private:
    const std::deque<std::string>* ahead_ = nullptr;
    size_t index_ = 0;
    core::TextLines::iterator rest_;
  };

  LineQueue() = default;
  LineQueue(LineQueue&& other) noexcept;
  LineQueue& operator=(LineQueue&& other) noexcept;

  // The file's lines, after a byte-order mark, are pending; the lines that
  // were are not.
  void Take(core::FileBytes bytes);
  void clear();

  bool empty() const { return ahead_.empty() && next_ >= bytes_.size(); }
  // Whether more than `count` lines are pending.
  bool HasMoreThan(size_t count);
  // The line `index` lines on (0: the next one), which may be changed; only
  // the first few lines are reached so. std::out_of_range where there is
  // none (HasMoreThan tells).
  std::string& operator[](size_t index);
  std::string front();
  void pop_front();
  // The first `count` lines go.
  void DropFront(size_t count);
  // The lines that ran give their memory back: the pending ones are all
  // that is held.
  void Compact();

  iterator begin() const;
  iterator end() const;
  // The bytes of the pending lines past those ahead.
  size_t PendingBytes() const { return bytes_.size() - next_; }
  // A copy of every pending line (the test suites look at them).
  std::vector<std::string> Lines() const;

 private:
  // Takes the next line at the cursor into the lines ahead; false at the end.
  bool TakeAhead();

  std::deque<std::string> ahead_;
  core::FileBytes bytes_;
  size_t next_ = 0;    // where the first line not ahead starts in bytes_
  size_t letGo_ = 0;   // the memory of bytes_ before this went back as the lines ran
};

}  // namespace commands
