/*
 * Small text routines for names, file names, captions and fixed-width fields. Names are trimmed at
 * the end by WithoutTrailing and folded by FoldAscii, which SameName and SameNameKey share so that
 * they agree on which names are equal. Folding touches only A to Z and does not depend on the
 * locale.
 */
#include "core/TextHelpers.h"

#include "core/Utf8.h"

#include "core/Messages.h"

namespace core {

namespace {

// The cast keeps bytes above 127 from turning negative where char is signed, which would count
// them as blank.
bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= 32; }

char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Returns a view into the caller's text, so that text must outlive the result; a text of blanks
// alone gives an empty view.
std::string_view WithoutTrailing(std::string_view text) {
  size_t end = text.size();
  while (end > 0 && IsBlankOrControl(text[end - 1])) --end;
  return text.substr(0, end);
}

// The field holds `width` bytes: the characters that fit, whole.
std::string FixedChars(std::string_view text, size_t width) {
  std::string out(TextBytePrefix(text, width));
  // Fills up a short prefix: "ab" at width 4 becomes "ab" and two blanks.
  out.resize(width, ' ');
  return out;
}

}  // namespace

// The text must not be a view of quoted itself, which is cleared before the text is copied.
bool QuoteText(std::string_view text, std::string& quoted) {
  quoted.clear();
  if (text.size() > kMaxQuotedText) {
    Error(23);
    return false;
  }
  quoted.reserve(text.size() + 2);
  quoted += '"';
  quoted += text;
  quoted += '"';
  return true;
}

std::string ToLowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = FoldAscii(c);
  return out;
}

bool IsKeywordPrefix(std::string_view token, std::string_view keyword) {
  // This check also keeps keyword[i] below within range.
  if (token.size() > keyword.size()) return false;
  for (size_t i = 0; i < token.size(); ++i) {
    if (FoldAscii(token[i]) != FoldAscii(keyword[i])) return false;
  }
  return true;
}

bool SameName(std::string_view a, std::string_view b) {
  a = WithoutTrailing(a);
  b = WithoutTrailing(b);
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  }
  return true;
}

std::string SameNameKey(std::string_view name) {
  std::string key(WithoutTrailing(name));
  for (char& c : key) c = FoldAscii(c);
  return key;
}

bool IsValidName(std::string_view name) {
  if (name.empty()) return false;
  const char first = name[0];
  if (!((first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z'))) return false;
  for (char ch : name.substr(1)) {
    // As unsigned, bytes above 127 compare greater than '~' and are refused. Blanks pass, even at
    // the end of the name.
    const auto c = static_cast<unsigned char>(ch);
    if (c < ' ' || c > '~' || c == '"' || c == '\'' || c == '`' || c == '{' || c == '}') return false;
  }
  return true;
}

std::string TrimTrailing(std::string_view text) { return std::string(WithoutTrailing(text)); }

std::string TrimLeading(std::string_view text) {
  size_t start = 0;
  while (start < text.size() && IsBlankOrControl(text[start])) ++start;
  return std::string(text.substr(start));
}

// Signs and decimal points are dropped as well: "-1.5" gives "15".
std::string KeepDigits(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c >= '0' && c <= '9') out += c;
  }
  return out;
}

// Only trailing blanks are removed, so "?a:b*" becomes a blank followed by "a b", and a text of
// forbidden characters alone becomes empty.
std::string SanitizeFileName(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (std::string_view("\"*/:<>?\\|").find(c) != std::string_view::npos) c = ' ';
  }
  return TrimTrailing(out);
}

std::string DoubleAmpersands(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    out += c;
    if (c == '&') out += '&';
  }
  return out;
}

// Only the text reports use it: their widths count characters.
std::string PadTo12(std::string_view text) { return TextPadded(text, 12); }

std::string Concat(std::initializer_list<std::string_view> parts) {
  size_t size = 0;
  for (std::string_view part : parts) size += part.size();
  std::string text;
  text.reserve(size);
  for (std::string_view part : parts) text.append(part);
  return text;
}

std::string FixedChars4(std::string_view text) { return FixedChars(text, 4); }
std::string FixedChars3(std::string_view text) { return FixedChars(text, 3); }

// Removes quotes inside the text too, not just an enclosing pair.
std::string StripQuotes(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c != '"') out += c;
  }
  return out;
}

int16_t RatingIndexToCode(int phase) {
  if (phase == 6) return 100;
  if (phase == 7) return 200;
  return static_cast<int16_t>(phase);
}

}  // namespace core
