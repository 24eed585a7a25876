/*
 * Draws text at checked 16-bit positions and shortens text to a pixel width. The right-aligned and
 * centred forms work out a left edge from the measured width and pass it to TextOutAt, which does
 * the drawing. File names are shortened by whole folders first, and FitTextToWidth then cuts
 * whatever is still too wide. Widths come from the canvas or from a caller's function, so one
 * cutting rule serves both.
 */
#include "reports/PageText.h"

#include <vector>

#include "core/Utf8.h"

namespace reports {

int16_t Check16(long long value) {
  if (value < -32768 || value > 32767) throw RangeError();
  return static_cast<int16_t>(value);
}

void TextOutAt(platform::Canvas& canvas, int x, int y, std::string_view text) {
  canvas.TextOut(Check16(x), Check16(y), text);
}

void TextOutRight(platform::Canvas& canvas, int x, int y, std::string_view text) {
  TextOutAt(canvas, Check16(static_cast<long long>(x) - canvas.TextWidth(text)), y, text);
}

void TextOutCentred(platform::Canvas& canvas, int x1, int x2, int y, std::string_view text) {
  long long span = static_cast<long long>(x2) - x1;
  if (span <= 0) {
    TextOutAt(canvas, x1, y, text);
    return;
  }
  // With x1 = 10, x2 = 20 and a text 15 wide, (10 - 15) / 2 truncates to -2 and the text starts at
  // 8.
  TextOutAt(canvas, Check16(x1 + (span - canvas.TextWidth(text)) / 2), y, text);
}

std::string FitTextToWidth(const TextWidthFunction& textWidth, int width, std::string_view text) {
  if (text.empty() || textWidth(text) <= width) return std::string(text);
  for (size_t n = core::TextLength(text); n > 1; --n) {
    const std::string_view kept = core::TextPrefix(text, n);
    if (textWidth(kept) < width) return std::string(kept);
  }
  return std::string(core::TextPrefix(text, 1));
}

std::string FitTextToWidth(platform::Canvas& canvas, int width, std::string_view text) {
  return FitTextToWidth([&canvas](std::string_view t) { return canvas.TextWidth(t); }, width, text);
}

namespace {
bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// The path split after each folder separator: "a/b/c.txt" -> "a/", "b/", "c.txt".
std::vector<std::string> PathParts(std::string_view path) {
  // The list starts with one empty part so that back() is valid at once; a path ending in a
  // separator therefore ends with an empty part.
  std::vector<std::string> parts(1);
  for (char c : path) {
    parts.back() += c;
    if (IsSeparator(c)) parts.emplace_back();
  }
  return parts;
}
}  // namespace

std::string ShortenFileName(platform::Canvas& canvas, int width, std::string_view fileName) {
  std::string name(fileName);
  std::vector<std::string> parts = PathParts(fileName);
  // Keep the first part (drive or root) and the file; drop folders after the
  // first, one by one, until the rest fits.
  for (size_t drop = 1; canvas.TextWidth(name) > width && drop + 1 < parts.size(); ++drop) {
    // For "C:/a/b/f.txt" the first pass gives "C:/.../b/f.txt" and the second "C:/.../f.txt". The
    // loop needs three parts or more, so the first part ends in the path's own separator, which is
    // reused after the dots.
    char separator = parts[0].empty() ? '/' : parts[0].back();
    name = parts[0] + "..." + separator;
    for (size_t i = drop + 1; i < parts.size(); ++i) name += parts[i];
  }
  if (canvas.TextWidth(name) > width && parts.size() > 1) name = "..." + parts.back();
  return FitTextToWidth(canvas, width, name);
}

}  // namespace reports
