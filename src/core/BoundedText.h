#pragma once
// A text of at most N characters kept in a fixed buffer with a length, as the
// estimate and component records hold their names, IDs and comments. The
// record stays flat and trivially copyable. A character of UTF-8 takes up to
// four bytes, so the buffer has room for N of them, as many as a command's
// argument carries; a longer text is cut when it is stored, on a whole
// character.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/Utf8.h"

namespace core {

template <std::size_t N>
struct BoundedText {
  static_assert(N > 0 && N <= 255, "a text of up to 255 characters");
  static constexpr std::size_t kBytes = N * 4;

  uint16_t length = 0;
  std::array<char, kBytes> chars{};

  BoundedText() = default;
  BoundedText(std::string_view text) { assign(text); }  // NOLINT: implicit on purpose
  BoundedText& operator=(std::string_view text) {
    assign(text);
    return *this;
  }

  // Stores the first N characters of the text, as many as the buffer holds.
  void assign(std::string_view text) {
    const std::size_t n = TextFit(text, N, kBytes).size();
    for (std::size_t i = 0; i < n; ++i) chars[i] = text[i];
    for (std::size_t i = n; i < kBytes; ++i) chars[i] = 0;
    length = static_cast<uint16_t>(n);
  }
  void clear() { assign(std::string_view{}); }

  static constexpr std::size_t capacity() { return N; }  // in characters
  std::size_t size() const { return length; }
  bool empty() const { return length == 0; }
  std::string_view view() const { return std::string_view(chars.data(), length); }
  std::string str() const { return std::string(view()); }

  friend bool operator==(const BoundedText& a, const BoundedText& b) { return a.view() == b.view(); }
  friend bool operator==(const BoundedText& a, std::string_view b) { return a.view() == b; }
};

}  // namespace core
