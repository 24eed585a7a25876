/*
 * Turns Windows-1252 bytes into UTF-8 one by one, and counts the characters of UTF-8 text.
 */
#include "export/TextEncoding.h"

#include "core/Cp1252.h"

namespace exports {

namespace {

void AppendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    // Three bytes are enough, as Windows-1252 has nothing above U+FFFF: the euro sign, U+20AC,
    // gives E2 82 AC.
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

}  // namespace

std::string Cp1252ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // Where char is signed, bytes from 0x80 up would otherwise be negative.
    const auto byte = static_cast<unsigned char>(c);
    AppendUtf8(out, core::Cp1252CodePoint(byte));
  }
  return out;
}

size_t Utf8Length(std::string_view text) {
  size_t count = 0;
  for (char c : text) {
    // Continuation bytes (10xxxxxx) are passed over, so E2 82 AC counts once.
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  }
  return count;
}

}  // namespace exports
