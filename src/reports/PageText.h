#pragma once
// Placing and fitting texts on a canvas: left, right and centred text, cutting
// a text to a pixel width and shortening a file name. The page reports use
// these, and so does the main window where it fits a text to a field.
//
// Positions are 16-bit pixel values: a position outside -32,768..32,767
// raises RangeError.
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/Canvas.h"

namespace reports {

// A page coordinate or a sum of coordinates outside the 16-bit range.
struct RangeError : std::range_error {
  RangeError() : std::range_error("16-bit coordinate out of range") {}
};
// The value when it lies in the 16-bit range; RangeError otherwise.
int16_t Check16(long long value);

void TextOutAt(platform::Canvas& canvas, int x, int y, std::string_view text);
// The text ends at x.
void TextOutRight(platform::Canvas& canvas, int x, int y, std::string_view text);
// Span x2 - x1 > 0: at x1 + (span - width) / 2, truncated toward zero (a text
// wider than the span starts left of x1); otherwise at x1.
void TextOutCentred(platform::Canvas& canvas, int x1, int x2, int y, std::string_view text);

using TextWidthFunction = std::function<int(std::string_view)>;
// The text itself when its width is at most `width`; otherwise its longest
// prefix whose width is strictly less than `width`, trying from the full
// length downward, but never shorter than one character. "" stays "".
std::string FitTextToWidth(const TextWidthFunction& textWidth, int width, std::string_view text);
std::string FitTextToWidth(platform::Canvas& canvas, int width, std::string_view text);
// A path shortened to the width by replacing leading folders with "...",
// then cut by FitTextToWidth.
std::string ShortenFileName(platform::Canvas& canvas, int width, std::string_view fileName);

}  // namespace reports
