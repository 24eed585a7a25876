#pragma once
// Ctrl+P on a window: the window's picture printed on one page, scaled
// proportionally to fit it. The default prints on the destination chosen
// with Print Setup (PrintDestination.h); tests install their own sink.
#include <QImage>
#include <QString>
#include <functional>

class QPagedPaintDevice;
class QWidget;

namespace platform {

// The picture of the window as it stands on the screen.
QImage WindowImage(QWidget& window);
// Draws the picture on one page of the device, as large as fits, keeping its
// proportions, at the top left of the page.
bool PrintImageScaled(QPagedPaintDevice& device, const QImage& image);
// Writes the picture into a one-page PDF file.
bool PrintImageToPdf(const QImage& image, const QString& title, const QString& fileName);

using WindowPrintSink = std::function<bool(const QString& title, const QImage& image)>;
void SetWindowPrintSink(WindowPrintSink sink);
// Prints the window; false when the printer or the file failed.
bool PrintWindow(QWidget& window);
// Ctrl+P anywhere in the window prints it.
void InstallPrintShortcut(QWidget& window);

}  // namespace platform
