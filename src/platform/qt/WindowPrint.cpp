/*
 * Takes a picture of a window and sends it, scaled to fit one page, to the print destination, a
 * PDF file or an installed sink. The shortcut calls PrintWindow, which grabs the picture and title
 * first and then picks the route; printer and PDF output both draw through PrintImageScaled.
 */
#include "platform/qt/WindowPrint.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QShortcut>
#include <QWidget>
#include <utility>

#include "platform/qt/PrintDestination.h"

namespace platform {

namespace {

WindowPrintSink& Sink() {
  static WindowPrintSink sink;
  return sink;
}

}  // namespace

QImage WindowImage(QWidget& window) { return window.grab().toImage(); }

bool PrintImageScaled(QPagedPaintDevice& device, const QImage& image) {
  if (image.isNull()) return false;
  QPainter painter;
  if (!painter.begin(&device)) return false;
  // The tighter side decides: an 800 by 600 picture on a device of 1000 by 2000 becomes 1000 by
  // 750.
  const QSize fitted = image.size().scaled(device.width(), device.height(), Qt::KeepAspectRatio);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(QRect(QPoint(0, 0), fitted), image);
  return painter.end();
}

bool PrintImageToPdf(const QImage& image, const QString& title, const QString& fileName) {
  return WritePdfFile(fileName, title, DefaultPageLayout(),
                      [&image](QPagedPaintDevice& device) { return PrintImageScaled(device, image); });
}

void SetWindowPrintSink(WindowPrintSink sink) { Sink() = std::move(sink); }

bool PrintWindow(QWidget& window) {
  const QImage image = WindowImage(window);
  const QString title = window.windowTitle();
  // An installed sink replaces the destination entirely; setting an empty one brings the
  // destination back.
  if (Sink()) return Sink()(title, image);
  return PrintToDestination(title, [&image](QPagedPaintDevice& device) { return PrintImageScaled(device, image); });
}

void InstallPrintShortcut(QWidget& window) {
  auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_P), &window);
  shortcut->setObjectName(QStringLiteral("PrintShortcut"));
  QWidget* target = &window;
  QObject::connect(shortcut, &QShortcut::activated, target, [target] { PrintWindow(*target); });
}

}  // namespace platform
