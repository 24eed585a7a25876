#include "core/Utf8.h"

#include "core/Cp1252.h"

namespace core {

namespace {

void AppendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::string Cp1252ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) AppendUtf8(out, Cp1252CodePoint(static_cast<unsigned char>(c)));
  return out;
}

size_t Utf8Length(std::string_view text) {
  size_t count = 0;
  for (char c : text) {
    if (!IsContinuation(c)) ++count;
  }
  return count;
}

std::string FitFileName(std::string_view stem, std::string_view extension, size_t limit) {
  const size_t room = extension.size() < limit ? limit - extension.size() : 0;
  size_t cut = stem.size();
  if (cut > room) {
    cut = room;
    while (cut > 0 && IsContinuation(stem[cut])) --cut;
  }
  return std::string(stem.substr(0, cut)) + std::string(extension);
}

std::string FitCp1252FileName(std::string_view stem, std::string_view extension, size_t limit) {
  const std::string utf8Extension = Cp1252ToUtf8(extension);
  const std::string fitted = FitFileName(Cp1252ToUtf8(stem), utf8Extension, limit);
  const size_t kept = Utf8Length(fitted) - Utf8Length(utf8Extension);
  return std::string(stem.substr(0, kept)) + std::string(extension);
}

}  // namespace core
