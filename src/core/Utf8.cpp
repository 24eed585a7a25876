/*
 * Decides how a stored text is to be read, then measures, cuts and pads it by that reading.
 * IsValidUtf8 walks the text with SequenceLength, and its answer makes either the code point or
 * the single byte the unit of counting. Nothing is remembered between calls, so the whole text is
 * checked afresh each time. The functions that return a string_view hand back a part of the
 * caller's own bytes, which must outlive the result.
 */
#include "core/Utf8.h"

#include "core/Cp1252.h"

namespace core {

namespace {

// Three bytes are the longest form written, so code must stay below 0x10000. U+20AC, the euro
// sign, comes out as E2 82 AC.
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

// The length of the well-formed UTF-8 sequence at the start of the text; 0
// when there is none.
size_t SequenceLength(std::string_view text) {
  const auto byte = [&text](size_t i) { return static_cast<unsigned char>(text[i]); };
  // The text must not be empty, as its first byte is read before any size test; both callers see
  // to that.
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    // E0 9F BF would spell U+07FF, which two bytes already hold, so after E0 the second byte
    // starts at A0.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // The size test has to come first: it keeps byte(1) from reading past the end.
  if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
  for (size_t i = 2; i < length; ++i) {
    if (!IsContinuation(text[i])) return 0;
  }
  return length;
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
  while (!text.empty()) {
    const size_t length = SequenceLength(text);
    if (length == 0) return false;
    text.remove_prefix(length);
  }
  return true;
}

std::string TextToUtf8(std::string_view text) {
  return IsValidUtf8(text) ? std::string(text) : Cp1252ToUtf8(text);
}

size_t TextLength(std::string_view text) { return IsValidUtf8(text) ? Utf8Length(text) : text.size(); }

std::string_view TextPrefix(std::string_view text, size_t count) {
  if (!IsValidUtf8(text)) return text.substr(0, count);
  size_t end = 0;
  for (size_t n = 0; n < count && end < text.size(); ++n) end += SequenceLength(text.substr(end));
  return text.substr(0, end);
}

std::string_view TextBytePrefix(std::string_view text, size_t limit) {
  if (text.size() <= limit) return text;
  // The text is longer than the limit here, so text[end] is a readable byte: the first one
  // dropped.
  size_t end = limit;
  if (IsValidUtf8(text)) {
    while (end > 0 && IsContinuation(text[end])) --end;
  }
  return text.substr(0, end);
}

std::string_view TextFit(std::string_view text, size_t count, size_t limit) {
  return TextBytePrefix(TextPrefix(text, count), limit);
}

std::string TextFilled(std::string_view text, size_t width) {
  const size_t length = TextLength(text);
  return std::string(text) + std::string(length < width ? width - length : 0, ' ');
}

std::string TextPadded(std::string_view text, size_t width) {
  const std::string_view kept = TextPrefix(text, width);
  // The kept part never counts more than width characters, so the subtraction cannot wrap below
  // zero.
  return std::string(kept) + std::string(width - TextLength(kept), ' ');
}

std::string Cp1252ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) AppendUtf8(out, Cp1252CodePoint(static_cast<unsigned char>(c)));
  return out;
}

std::string_view WithoutByteOrderMark(std::string_view bytes) {
  return bytes.starts_with(kByteOrderMark) ? bytes.substr(kByteOrderMark.size()) : bytes;
}

size_t Utf8Length(std::string_view text) {
  size_t count = 0;
  for (char c : text) {
    if (!IsContinuation(c)) ++count;
  }
  return count;
}

std::string FitFileName(std::string_view stem, std::string_view extension, size_t limit) {
  // An extension as long as the limit leaves no room: the stem vanishes and the extension still
  // stands whole.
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
  // One Windows-1252 byte is one character, so the characters left of the stem are also its bytes
  // to keep. Four é (8 bytes in UTF-8) with ".txt" and limit 10 leave room for 6 bytes: 7
  // characters less 4 keeps 3.
  const size_t kept = Utf8Length(fitted) - Utf8Length(utf8Extension);
  return std::string(stem.substr(0, kept)) + std::string(extension);
}

}  // namespace core
