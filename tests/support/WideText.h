#pragma once
// Texts of characters that take 1 to 4 bytes in UTF-8, for the tests of the
// limits that count characters: three different characters of each width in
// turn, so that a text cut inside a character, or at the wrong character,
// shows. None of them has a Windows-1252 byte, so the window keeps them as
// UTF-8 too.
#include <array>
#include <cstddef>
#include <string>

namespace test_support {

// The first `count` characters of the series of characters that each take
// `bytes` bytes (1 to 4).
inline std::string WideText(int bytes, std::size_t count) {
  static const std::array<std::array<const char*, 3>, 4> kCharacters{{
      {"a", "b", "c"},
      {"\xCE\xB1", "\xCE\xB2", "\xCE\xB3"},                       // alpha, beta, gamma
      {"\xE3\x83\x97", "\xE3\x83\xAD", "\xE3\x82\xB0"},           // katakana pu, ro, gu
      {"\xF0\x9F\x98\x80", "\xF0\x9D\x84\x9E", "\xF0\x9F\x9A\x80"}  // grinning face, G clef, rocket
  }};
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text += kCharacters[static_cast<std::size_t>(bytes - 1)][i % 3];
  return text;
}

// The text `count` times over.
inline std::string Repeated(const std::string& text, std::size_t count) {
  std::string out;
  out.reserve(text.size() * count);
  for (std::size_t i = 0; i < count; ++i) out += text;
  return out;
}

}  // namespace test_support
