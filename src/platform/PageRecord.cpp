/*
 * Turns drawing calls into a list of page items, measures text with fixed character sizes, and
 * prints a page as text lines. Each item copies the font or colour in force when it is drawn, so
 * later changes to the canvas leave recorded items as they were.
 */
#include "platform/PageRecord.h"

#include <cstdio>

namespace platform {

void RecordingCanvas::TextOut(int x, int y, std::string_view text) {
  PageItem item;
  item.kind = PageItem::Text;
  item.x1 = x;
  item.y1 = y;
  item.text = std::string(text);
  item.font = font_;
  item.color = font_.color;
  page_.items.push_back(std::move(item));
}

void RecordingCanvas::Line(int x1, int y1, int x2, int y2) {
  PageItem item;
  item.kind = PageItem::Line;
  item.x1 = x1;
  item.y1 = y1;
  item.x2 = x2;
  item.y2 = y2;
  item.color = pen_;
  page_.items.push_back(std::move(item));
}

void RecordingCanvas::FillRect(const PageRect& rect) {
  PageItem item;
  item.kind = PageItem::Fill;
  item.x1 = rect.left;
  item.y1 = rect.top;
  item.x2 = rect.right;
  item.y2 = rect.bottom;
  item.color = brush_;
  page_.items.push_back(std::move(item));
}

PageRecord RecordingCanvas::TakePage() {
  PageRecord page = std::move(page_);
  // Moving empties the items but leaves the width and height numbers behind, so a fresh record
  // resets them. Font, pen and brush carry over to the next page.
  page_ = PageRecord();
  return page;
}

int SyntheticMetrics::TextWidth(const FontSpec& font, std::string_view text) const {
  bool title = font.role == FontRole::Title;
  int perChar = title ? kTitleCharWidth : kBodyCharWidth;
  int usual = title ? 15 : 10;
  // Dividing last means rounding down only once: three body characters at 12 points give 3 * 7 *
  // 12 / 10 = 25.
  return static_cast<int>(text.size()) * perChar * font.pointSize / usual;
}

int SyntheticMetrics::TextHeight(const FontSpec& font, std::string_view) const {
  // Unlike the width, the height depends on the role alone, not on point size or line breaks.
  return font.role == FontRole::Title ? kTitleLineHeight : kBodyLineHeight;
}

namespace {
std::string ColorText(Color c) {
  char buffer[16];
  // Two digits per part keep the length fixed: 10, 0, 255 gives "#0a00ff".
  std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", c.r, c.g, c.b);
  return buffer;
}
}  // namespace

std::string DumpPage(const PageRecord& page) {
  std::string out;
  char buffer[96];
  for (const PageItem& item : page.items) {
    if (item.kind == PageItem::Text) {
      std::snprintf(buffer, sizeof buffer, "T %d %d [%s %d%s] ", item.x1, item.y1, item.font.family.c_str(),
                    item.font.pointSize, item.font.bold ? " bold" : "");
      // The text is appended outside the buffer, so its length is not bound by the buffer's size.
      out += buffer + item.text + "\n";
    } else {
      std::snprintf(buffer, sizeof buffer, "%c %d %d %d %d ", item.kind == PageItem::Line ? 'L' : 'F', item.x1,
                    item.y1, item.x2, item.y2);
      out += buffer + ColorText(item.color) + "\n";
    }
  }
  return out;
}

}  // namespace platform
