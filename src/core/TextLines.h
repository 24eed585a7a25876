#pragma once
// The lines of a text file's bytes, taken one after another where they lie,
// never copied: CR LF, LF and a lone CR each end a line and belong to none,
// a last line without an end is a line, and no bytes are no line. A reader
// holds the bytes once and walks them with these.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

namespace core {

// The line that starts at `at` in the text (at < text.size()); `at` moves
// past it and its end.
std::string_view NextLine(std::string_view text, size_t& at);

// What an iterator over lines is to the standard library: each line a
// std::string_view, walked from the first on.
struct LineIteratorTypes {
  using iterator_category = std::forward_iterator_tag;
  using value_type = std::string_view;
  using difference_type = std::ptrdiff_t;
  using pointer = const std::string_view*;
  using reference = std::string_view;
};

// The lines of a text, as a range of std::string_view.
class TextLines {
 public:
  class iterator : public LineIteratorTypes {
   public:
    iterator() = default;
    iterator(std::string_view text, size_t at) : text_(text), next_(at) { Take(); }
    std::string_view operator*() const { return line_; }
    const std::string_view* operator->() const { return &line_; }
    iterator& operator++() {
      Take();
      return *this;
    }
    iterator operator++(int) {
      iterator before = *this;
      Take();
      return before;
    }
    // The offset of the line's start, past the text's end at the end.
    size_t Offset() const { return at_; }
    bool operator==(const iterator& other) const { return at_ == other.at_; }

   private:
    void Take() {
      at_ = next_;
      if (next_ < text_.size()) line_ = NextLine(text_, next_);
      else at_ = text_.size() + 1;
    }
    std::string_view text_;
    std::string_view line_;
    size_t at_ = 0;    // where the present line starts
    size_t next_ = 0;  // where the line after it starts
  };

  TextLines() = default;
  explicit TextLines(std::string_view text) : text_(text) {}
  iterator begin() const { return iterator(text_, 0); }
  iterator end() const { return iterator(text_, text_.size()); }
  // The lines after the first `count`.
  TextLines After(size_t count) const;

 private:
  std::string_view text_;
};

// Follows the lines of a text given in pieces (as a file is read) and
// stops at the first line longer than the bound: which line that is,
// counted from 1.
class LineLengthWatch {
 public:
  explicit LineLengthWatch(size_t longest) : longest_(longest) {}
  // False once a line (of this piece or the ones before) is longer.
  bool Take(std::string_view piece);
  int64_t LongLine() const { return longLine_; }

 private:
  size_t longest_;
  size_t length_ = 0;      // of the line so far
  int64_t line_ = 1;       // its number
  bool afterCr_ = false;   // the piece before ended with a CR
  int64_t longLine_ = 0;
};

}  // namespace core
