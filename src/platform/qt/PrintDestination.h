#pragma once
// Where every print goes: the printer and page chosen with File > Print
// Setup... (the system's default printer until then), or a PDF file. A PDF
// file is taken when Print Setup chose one, or when no printer is installed;
// then each print gets its own file (the print's title, then a number when
// that name is taken) and the user is told where it went. PDF files are
// written whole through the program's safe writer.
#include <QByteArray>
#include <QPageLayout>
#include <QString>
#include <functional>

class QDialog;
class QPagedPaintDevice;
class QWidget;

namespace platform {

// What Print Setup chose.
struct PrintSettings {
  QString printerName;  // empty: the system's default printer
  QString pdfFile;      // a PDF file chosen in place of a printer
  QPageLayout layout;   // paper, orientation and margins
};
// A4 portrait with margins of 10 mm: the page until Print Setup chose one.
QPageLayout DefaultPageLayout();
const PrintSettings& ChosenPrintSettings();

// File > Print Setup...: the printer dialog, then the page set-up dialog of
// the printer chosen in it, both run through RunModal. The printer dialog
// only sets up: its accept button says "OK". `arrange`, when given, is called
// with each dialog before it is shown (to keep it on a small screen). Cancel
// in either keeps what was chosen before; false then.
bool RunPrintSetup(QWidget* parent, const std::function<void(QDialog&)>& arrange = {});

// Paints one print run on a device; false when painting failed.
using PaintRun = std::function<bool(QPagedPaintDevice& device)>;
// Paints the run into the bytes of a PDF file (300 dpi, the given page).
bool PaintPdf(const QString& title, const QPageLayout& layout, const PaintRun& paint, QByteArray& bytes);
// Paints the run into a PDF file (300 dpi, the given page), written whole.
bool WritePdfFile(const QString& path, const QString& title, const QPageLayout& layout, const PaintRun& paint);
// Runs the print on the chosen destination; false when the printer or the
// file failed.
bool PrintToDestination(const QString& title, const PaintRun& paint);

// Whether a printer is installed (the system's list by default), and the
// folder for the PDF files of prints without a printer (the temporary
// folder by default); tests replace both.
void SetPrinterCheck(std::function<bool()> installed);
void SetSpareFolder(const QString& folder);
// Back to the start: nothing chosen, the default check and folder.
void ResetPrintDestination();

}  // namespace platform
