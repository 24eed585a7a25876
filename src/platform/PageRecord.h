#pragma once
// A page as data: the texts, lines and filled rectangles that a page routine
// drew, in drawing order, with their positions, fonts and colours. The
// recording canvas builds one; the window code paints it (one routine for the
// screen image, the printer and PDF), and the tests read it.
#include <memory>
#include <string>
#include <vector>

#include "platform/Canvas.h"

namespace platform {

struct PageItem {
  enum Kind : uint8_t { Text, Line, Fill };
  Kind kind = Text;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // text: x1, y1 its corner; fill: the rectangle
  std::string text;                    // Windows-1252
  FontSpec font;                       // texts
  Color color;                         // text, pen or brush colour
};

struct PageRecord {
  std::vector<PageItem> items;
  int width = 0;   // the page rectangle the routine was given
  int height = 0;  // the height the routine reported
};

// A canvas that records what is drawn and measures texts by the metrics it
// is given.
class RecordingCanvas : public Canvas {
 public:
  explicit RecordingCanvas(const TextMetrics& metrics) : metrics_(metrics) {}
  void SetFont(const FontSpec& font) override { font_ = font; }
  const FontSpec& Font() const override { return font_; }
  void SetPenColor(Color color) override { pen_ = color; }
  void SetBrushColor(Color color) override { brush_ = color; }
  Color BrushColor() const override { return brush_; }
  int TextWidth(std::string_view text) override { return metrics_.TextWidth(font_, text); }
  int TextHeight(std::string_view text) override { return metrics_.TextHeight(font_, text); }
  void TextOut(int x, int y, std::string_view text) override;
  void Line(int x1, int y1, int x2, int y2) override;
  void FillRect(const PageRect& rect) override;

  PageRecord& Page() { return page_; }
  // The page so far, leaving the canvas empty.
  PageRecord TakePage();

 private:
  const TextMetrics& metrics_;
  FontSpec font_;
  Color pen_ = kBlack;
  Color brush_ = kWhite;
  PageRecord page_;
};

// Metrics that make geometry easy to work by hand: in the body font every
// character is 7 pixels wide and a line 16 pixels high; in the title font
// every character is 16 pixels wide and a line 24 pixels high. A font of
// another point size than the role's usual one (10 body, 15 title) scales the
// width in proportion.
class SyntheticMetrics : public TextMetrics {
 public:
  static constexpr int kBodyCharWidth = 7;
  static constexpr int kBodyLineHeight = 16;
  static constexpr int kTitleCharWidth = 16;
  static constexpr int kTitleLineHeight = 24;
  int TextWidth(const FontSpec& font, std::string_view text) const override;
  int TextHeight(const FontSpec& font, std::string_view text) const override;
};

// One line per item: "T x y [font] text", "L x1 y1 x2 y2 #rrggbb",
// "F x1 y1 x2 y2 #rrggbb".
std::string DumpPage(const PageRecord& page);

}  // namespace platform
