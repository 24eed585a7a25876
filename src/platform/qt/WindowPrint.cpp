#include "platform/qt/WindowPrint.h"

#include <QDir>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QShortcut>
#include <QWidget>
#include <utility>

namespace platform {

namespace {

WindowPrintSink& Sink() {
  static WindowPrintSink sink;
  return sink;
}

// A title that names a file in the temporary folder and nothing else.
QString SafeFileTitle(const QString& title) {
  QString name;
  for (QChar c : title) name += c.isLetterOrNumber() || c == QLatin1Char(' ') ? c : QLatin1Char('_');
  return name.trimmed().isEmpty() ? QStringLiteral("window") : name.trimmed();
}

}  // namespace

QImage WindowImage(QWidget& window) { return window.grab().toImage(); }

bool PrintImageScaled(QPagedPaintDevice& device, const QImage& image) {
  if (image.isNull()) return false;
  QPainter painter;
  if (!painter.begin(&device)) return false;
  const QSize fitted = image.size().scaled(device.width(), device.height(), Qt::KeepAspectRatio);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(QRect(QPoint(0, 0), fitted), image);
  return painter.end();
}

bool PrintImageToPdf(const QImage& image, const QString& title, const QString& fileName) {
  QPdfWriter writer(fileName);
  writer.setTitle(title);
  writer.setResolution(300);
  writer.setPageSize(QPageSize(QPageSize::A4));
  writer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
  return PrintImageScaled(writer, image);
}

void SetWindowPrintSink(WindowPrintSink sink) { Sink() = std::move(sink); }

bool PrintWindow(QWidget& window) {
  const QImage image = WindowImage(window);
  const QString title = window.windowTitle();
  if (Sink()) return Sink()(title, image);
  if (QPrinterInfo::availablePrinters().isEmpty()) {
    return PrintImageToPdf(image, title, QDir::temp().filePath(SafeFileTitle(title) + QStringLiteral(".pdf")));
  }
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(title);
  return PrintImageScaled(printer, image);
}

void InstallPrintShortcut(QWidget& window) {
  auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_P), &window);
  shortcut->setObjectName(QStringLiteral("PrintShortcut"));
  QWidget* target = &window;
  QObject::connect(shortcut, &QShortcut::activated, target, [target] { PrintWindow(*target); });
}

}  // namespace platform
