#pragma once
// Painting a recorded page: one routine puts a page's texts, lines and fills
// on any QPainter (the report window's image, a printer page, a PDF page);
// text metrics of real fonts on a paint device; and the output helpers for
// images, PDF files and printers.
#include <QByteArray>
#include <QFont>
#include <QImage>
#include <QString>
#include <functional>
#include <vector>

#include "platform/PageRecord.h"

class QPaintDevice;
class QPainter;
class QPagedPaintDevice;

namespace platform {

QFont QtFontOf(const FontSpec& font);

// The metrics of the fonts as drawn on the device (its resolution counts).
class QtTextMetrics : public TextMetrics {
 public:
  explicit QtTextMetrics(QPaintDevice* device) : device_(device) {}
  int TextWidth(const FontSpec& font, std::string_view text) const override;
  int TextHeight(const FontSpec& font, std::string_view text) const override;

 private:
  QPaintDevice* device_;
};

void PaintPage(const PageRecord& page, QPainter& painter);
// The page on a white image of the given size.
QImage PageImage(const PageRecord& page, int width, int height);

// Draws the pages of a print run on a paged device: draw(metrics, page
// number, out page) answers the page count; a new device page goes between
// pages. The page rectangle is the device's page in its own pixels.
using DrawPageFunction = std::function<int(const TextMetrics& metrics, const PageRect& rect, int page,
                                           PageRecord& out)>;
// Pages first..last (last 0: up to the page count that the drawing reports).
bool PrintPages(QPagedPaintDevice& device, const DrawPageFunction& draw, int first, int last);

// The print sink: where the report window's print runs go. The default
// prints on the destination chosen with Print Setup (PrintDestination.h);
// tests install their own.
struct PrintJob {
  QString title;
  DrawPageFunction draw;
  int first = 1;
  int last = 0;
};
using PrintSink = std::function<bool(const PrintJob& job)>;
void SetPrintSink(PrintSink sink);
bool Print(const PrintJob& job);
// The job as the bytes of a PDF file (A4 portrait, 300 dpi), for its
// caller to write through the program's writer.
bool PdfOfJob(const PrintJob& job, QByteArray& bytes);

}  // namespace platform
