/*
 * Hands out a file's lines in order from two places: the strings already taken into ahead_, then
 * the unread bytes from next_ on. Lines move only from the bytes to the back of ahead_, and
 * popping empties ahead_ before the cursor moves, so the order holds.
 */
#include "commands/PendingLines.h"

#include <utility>

#include "core/Utf8.h"

namespace commands {

namespace {

// The memory of the lines that ran goes back each time they make this much.
constexpr size_t kLetGoStep = size_t{1} << 20;

}  // namespace

LineQueue::LineQueue(LineQueue&& other) noexcept
    : ahead_(std::move(other.ahead_)),
      bytes_(std::move(other.bytes_)),
      next_(std::exchange(other.next_, 0)),
      letGo_(std::exchange(other.letGo_, 0)) {
  // A moved-from deque need not be empty, so it is cleared to leave no stale lines behind.
  other.ahead_.clear();
}

LineQueue& LineQueue::operator=(LineQueue&& other) noexcept {
  ahead_ = std::move(other.ahead_);
  bytes_ = std::move(other.bytes_);
  next_ = std::exchange(other.next_, 0);
  letGo_ = std::exchange(other.letGo_, 0);
  other.ahead_.clear();
  return *this;
}

void LineQueue::Take(core::FileBytes bytes) {
  ahead_.clear();
  bytes_ = std::move(bytes);
  // The difference in size is the length of the byte-order mark: 3 for a UTF-8 mark, 0 without
  // one.
  next_ = bytes_.size() - core::WithoutByteOrderMark(bytes_.view()).size();
  letGo_ = 0;
}

void LineQueue::clear() {
  ahead_.clear();
  bytes_.clear();
  next_ = 0;
  letGo_ = 0;
}

bool LineQueue::TakeAhead() {
  if (next_ >= bytes_.size()) return false;
  ahead_.emplace_back(core::NextLine(bytes_.view(), next_));
  return true;
}

bool LineQueue::HasMoreThan(size_t count) {
  // For a count of 2 this reads on until three lines stand ahead.
  while (ahead_.size() <= count) {
    if (!TakeAhead()) return false;
  }
  return true;
}

std::string& LineQueue::operator[](size_t index) {
  HasMoreThan(index);
  return ahead_.at(index);
}

std::string LineQueue::front() {
  if (!ahead_.empty() || next_ >= bytes_.size()) return (*this)[0];
  // Only a copy of the cursor advances, so the line stays pending and is not stored in ahead_.
  size_t past = next_;
  return std::string(core::NextLine(bytes_.view(), past));
}

void LineQueue::pop_front() {
  if (!ahead_.empty()) {
    ahead_.pop_front();
    return;
  }
  if (next_ < bytes_.size()) core::NextLine(bytes_.view(), next_);
  if (next_ - letGo_ >= kLetGoStep) {
    bytes_.LetGoBefore(next_);
    letGo_ = next_;
  }
}

void LineQueue::DropFront(size_t count) {
  for (; count > 0 && !empty(); --count) pop_front();
}

void LineQueue::Compact() {
  // The bytes before next_ go, so both offsets restart at 0; ahead_ holds its own strings and
  // keeps them.
  bytes_.DropFront(next_);
  next_ = 0;
  letGo_ = 0;
}

LineQueue::iterator LineQueue::begin() const {
  return iterator(&ahead_, 0, core::TextLines(bytes_.view().substr(next_)).begin());
}

LineQueue::iterator LineQueue::end() const {
  return iterator(&ahead_, ahead_.size(), core::TextLines(bytes_.view().substr(next_)).end());
}

std::vector<std::string> LineQueue::Lines() const {
  std::vector<std::string> lines;
  for (std::string_view line : *this) lines.emplace_back(line);
  return lines;
}

}  // namespace commands
