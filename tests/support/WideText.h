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

// A file name of UTF-8 ("name.ext") cut to the whole characters of its stem
// that fit with its extension in `room` bytes.
inline std::string FittingFileName(const std::string& name, std::size_t room) {
  const std::size_t dot = name.rfind('.');
  const std::string stem = name.substr(0, dot);
  const std::string extension = dot == std::string::npos ? std::string() : name.substr(dot);
  std::size_t kept = 0;
  for (std::size_t next = 0; next < stem.size(); kept = next) {
    const auto lead = static_cast<unsigned char>(stem[next]);
    next += lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (next + extension.size() > room) break;
  }
  return stem.substr(0, kept) + extension;
}

}  // namespace test_support
