/*
 * Turns recorded page items into QPainter calls and uses that one routine for images, printers and
 * PDF pages. Measuring and drawing both take their font from FontOn, so measured widths match the
 * drawn text only when both use the same device. In a paged run the draw callback first records a
 * page, measuring against the target device, and the record is then painted. Print jobs go to the
 * installed sink, else to the print destination.
 */
#include "platform/qt/PagePainter.h"

#include <QFontMetrics>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPaintDevice>
#include <QPainter>

#include "core/Utf8.h"
#include "platform/qt/PrintDestination.h"

namespace platform {

namespace {
constexpr int kSmallestPixels = 11;
QColor QtColor(Color c) { return QColor(c.r, c.g, c.b); }
// A page text as it is shown: UTF-8 when it is, else Windows-1252.
QString Shown(std::string_view text) { return QString::fromStdString(core::TextToUtf8(text)); }
PrintSink& Sink() {
  static PrintSink sink;
  return sink;
}
}  // namespace

QFont QtFontOf(const FontSpec& font) {
  QFont f(QString::fromStdString(font.family));
  f.setPointSize(font.pointSize > 0 ? font.pointSize : 1);
  f.setBold(font.bold);
  f.setStyleStrategy(QFont::NoAntialias);
  return f;
}

namespace {

// The font as drawn on the device: never under 11 pixels, the smallest size
// at which the unsmoothed sans-serif font keeps its decimal point apart from
// the digits (7 points on the screen would draw "1.2806" as "12806"). The
// screen's smallest report font thus matches its body font; a printer's
// fonts are far above it.
QFont FontOn(const FontSpec& wanted, const QPaintDevice* device) {
  QFont font = QtFontOf(wanted);
  // Pixels are points times dpi over 72: 7 points at 96 dpi give 9.33 and become 11, while at 300
  // dpi they give 29.2 and stay in points.
  if (device != nullptr && font.pointSizeF() * device->logicalDpiY() / 72.0 < kSmallestPixels) {
    font.setPixelSize(kSmallestPixels);
  }
  return font;
}

}  // namespace

int QtTextMetrics::TextWidth(const FontSpec& font, std::string_view text) const {
  QFontMetrics metrics(FontOn(font, device_), device_);
  return metrics.horizontalAdvance(Shown(text));
}

int QtTextMetrics::TextHeight(const FontSpec& font, std::string_view) const {
  return QFontMetrics(FontOn(font, device_), device_).height();
}

void PaintPage(const PageRecord& page, QPainter& painter) {
  painter.save();
  for (const PageItem& item : page.items) {
    switch (item.kind) {
      case PageItem::Fill:
        // QRect includes its second corner, so x2 and y2 are exclusive here: x1 10 and x2 20 fill
        // columns 10 to 19.
        painter.fillRect(QRect(QPoint(item.x1, item.y1), QPoint(item.x2 - 1, item.y2 - 1)), QtColor(item.color));
        break;
      case PageItem::Line:
        painter.setPen(QPen(QtColor(item.color), 0));
        painter.drawLine(item.x1, item.y1, item.x2, item.y2);
        break;
      case PageItem::Text: {
        QFont font = FontOn(item.font, painter.device());
        painter.setFont(font);
        painter.setPen(QtColor(item.color));
        QFontMetrics metrics(font, painter.device());
        // drawText places the baseline, while y1 is the top of the text, hence the added ascent.
        painter.drawText(item.x1, item.y1 + metrics.ascent(), Shown(item.text));
        break;
      }
    }
  }
  painter.restore();
}

QImage PageImage(const PageRecord& page, int width, int height) {
  QImage image(width > 0 ? width : 1, height > 0 ? height : 1, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  PaintPage(page, painter);
  return image;
}

bool PrintPages(QPagedPaintDevice& device, const DrawPageFunction& draw, int first, int last) {
  QPainter painter;
  if (!painter.begin(&device)) return false;
  QtTextMetrics metrics(&device);
  PageRect rect{0, 0, device.width(), device.height()};
  int count = last;
  for (int page = first; count == 0 || page <= count; ++page) {
    PageRecord record;
    int reported = draw(metrics, rect, page, record);
    // With last 0 the drawing supplies the count: first 1 and a report of 3 paint pages 1, 2 and
    // 3. A report below 1 counts as 1, which ends the run after its first page.
    if (last == 0) count = reported < 1 ? 1 : reported;
    // begin() has already opened the first page, so only later ones ask for a new page.
    if (page > first) device.newPage();
    PaintPage(record, painter);
    if (page >= count) break;
  }
  return painter.end();
}

bool PdfOfJob(const PrintJob& job, QByteArray& bytes) {
  const QPageLayout page(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
  return PaintPdf(job.title, page, [&job](QPagedPaintDevice& device) {
    return PrintPages(device, job.draw, job.first, job.last);
  }, bytes);
}

void SetPrintSink(PrintSink sink) { Sink() = std::move(sink); }

bool Print(const PrintJob& job) {
  if (Sink()) return Sink()(job);
  return PrintToDestination(job.title, [&job](QPagedPaintDevice& device) {
    return PrintPages(device, job.draw, job.first, job.last);
  });
}

}  // namespace platform
