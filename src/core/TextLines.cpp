#include "core/TextLines.h"

namespace core {

namespace {

// Where the first CR or LF at or after `from` stands, else the text's end:
// each byte looked at once, as a file of a few hundred megabytes needs.
size_t LineEnd(std::string_view text, size_t from) {
  const char* at = text.data() + from;
  const char* const end = text.data() + text.size();
  while (at != end && *at != '\n' && *at != '\r') ++at;
  return static_cast<size_t>(at - text.data());
}

}  // namespace

std::string_view NextLine(std::string_view text, size_t& at) {
  const size_t start = at;
  const size_t end = LineEnd(text, start);
  at = end;
  if (at < text.size()) at += text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1;
  return text.substr(start, end - start);
}

TextLines TextLines::After(size_t count) const {
  size_t at = 0;
  for (; count > 0 && at < text_.size(); --count) NextLine(text_, at);
  return TextLines(text_.substr(at));
}

bool LineLengthWatch::Take(std::string_view piece) {
  if (longLine_ != 0) return false;
  for (size_t at = 0; at < piece.size();) {
    const size_t end = LineEnd(piece, at);
    length_ += end - at;
    if (length_ > longest_) {
      longLine_ = line_;
      return false;
    }
    if (end == piece.size()) break;
    // An LF right after a CR ends the same line, even where the CR ended
    // the piece before.
    const bool sameEnd = piece[end] == '\n' && (end > 0 ? piece[end - 1] == '\r' : afterCr_);
    if (!sameEnd) {
      ++line_;
      length_ = 0;
    }
    at = end + 1;
  }
  if (!piece.empty()) afterCr_ = piece.back() == '\r';
  return true;
}

}  // namespace core
