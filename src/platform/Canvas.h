#pragma once
// The drawing surface of the page reports and graphs: text, lines and filled
// rectangles in integer pixels, with the current font, pen and brush. The
// computing code draws through this interface only; a recording canvas keeps
// what was drawn as data (PageRecord.h) and the window code paints that data
// on a screen image, a printer page or a PDF page.
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

struct Color {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Color&) const = default;
};
inline constexpr Color kBlack{0, 0, 0};
inline constexpr Color kWhite{255, 255, 255};

// The two kinds of report font: a report sets the body or the title font, and
// the metrics know which one they measure.
enum class FontRole : uint8_t { Body, Title };

struct FontSpec {
  std::string family = "Arial";
  int pointSize = 10;
  bool bold = false;
  Color color = kBlack;
  FontRole role = FontRole::Body;
  bool operator==(const FontSpec&) const = default;
};

// Left, top, right, bottom in pixels; right and bottom are the edges.
struct PageRect {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// Widths and heights of texts in a font, in the pixels of the surface.
class TextMetrics {
 public:
  virtual ~TextMetrics() = default;
  virtual int TextWidth(const FontSpec& font, std::string_view text) const = 0;
  virtual int TextHeight(const FontSpec& font, std::string_view text) const = 0;
};

class Canvas {
 public:
  virtual ~Canvas() = default;
  virtual void SetFont(const FontSpec& font) = 0;
  virtual const FontSpec& Font() const = 0;
  virtual void SetPenColor(Color color) = 0;
  virtual void SetBrushColor(Color color) = 0;
  virtual Color BrushColor() const = 0;
  // Texts are Windows-1252; (x, y) is the text's top-left corner.
  virtual int TextWidth(std::string_view text) = 0;
  virtual int TextHeight(std::string_view text) = 0;
  virtual void TextOut(int x, int y, std::string_view text) = 0;
  // A one-pixel line in the pen colour, both ends drawn.
  virtual void Line(int x1, int y1, int x2, int y2) = 0;
  // Fills left <= x < right, top <= y < bottom with the brush colour.
  virtual void FillRect(const PageRect& rect) = 0;
};

}  // namespace platform
