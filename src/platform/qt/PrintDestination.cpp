#include "platform/qt/PrintDestination.h"

#include <QBuffer>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QPageSetupDialog>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <cstdio>
#include <utility>

#include "core/ReplacingOutput.h"
#include "platform/MessageBoxes.h"
#include "platform/qt/Cp1252.h"
#include "platform/qt/ModalRunner.h"

namespace platform {

namespace {

constexpr int kPdfResolution = 300;
constexpr int kLastFileNumber = 9999;

struct DestinationState {
  PrintSettings settings{QString(), QString(), DefaultPageLayout()};
  bool layoutChosen = false;  // Print Setup chose the page
  bool pdfFileUsed = false;   // the chosen PDF file holds a print already
  std::function<bool()> printerInstalled;
  QString spareFolder;
};

DestinationState& State() {
  static DestinationState state;
  return state;
}

bool PrinterInstalled() {
  const DestinationState& s = State();
  return s.printerInstalled ? s.printerInstalled() : !QPrinterInfo::availablePrinters().isEmpty();
}

// A title that names a file in a folder and nothing else.
QString SafeFileTitle(const QString& title) {
  QString name;
  for (QChar c : title) name += c.isLetterOrNumber() || c == QLatin1Char(' ') ? c : QLatin1Char('_');
  return name.trimmed().isEmpty() ? QStringLiteral("print") : name.trimmed();
}

// "<base>.pdf" in the folder, else "<base> 2.pdf", "<base> 3.pdf", ...: the
// first name not taken.
QString FreePdfName(const QString& folder, const QString& base) {
  const QDir dir(folder);
  QString name = dir.filePath(base + QStringLiteral(".pdf"));
  for (int n = 2; QFileInfo::exists(name) && n <= kLastFileNumber; ++n) {
    name = dir.filePath(base + QLatin1Char(' ') + QString::number(n) + QStringLiteral(".pdf"));
  }
  return name;
}

// The file of this print: the chosen PDF file for the first print after
// Print Setup, a free numbered name beside it for the later ones; without a
// chosen file, a free name after the title in the spare folder.
QString PdfTarget(const QString& title) {
  DestinationState& s = State();
  if (s.settings.pdfFile.isEmpty()) {
    const QString folder = s.spareFolder.isEmpty() ? QDir::tempPath() : s.spareFolder;
    return FreePdfName(folder, SafeFileTitle(title));
  }
  if (!std::exchange(s.pdfFileUsed, true)) return s.settings.pdfFile;
  const QFileInfo chosen(s.settings.pdfFile);
  return FreePdfName(chosen.absolutePath(), chosen.completeBaseName());
}

bool WriteWhole(const QString& path, const QByteArray& bytes) {
  core::ReplacingOutput output;
  if (!core::OpenReplacingOutput(QFile::encodeName(path).toStdString(), output)) return false;
  const size_t size = static_cast<size_t>(bytes.size());
  const bool ok = std::fwrite(bytes.constData(), 1, size, output.file) == size;
  return core::CloseReplacingOutput(output, ok);
}

void Tell(const QString& text, const QString& path, DialogType type) {
  MessageRequest box;
  box.text = QStringToText(text + QLatin1Char('\r') + QDir::toNativeSeparators(path));
  box.type = type;
  Messages().Show(box);
}

bool PrintToPdfFile(const QString& title, const PaintRun& paint) {
  const QString path = PdfTarget(title);
  if (!WritePdfFile(path, title, State().settings.layout, paint)) {
    Tell(QStringLiteral("The print could not be written to the file"), path, DialogType::Error);
    return false;
  }
  Tell(QStringLiteral("The print went into the file"), path, DialogType::Information);
  return true;
}

bool PrintOnPrinter(const QString& title, const PaintRun& paint) {
  const DestinationState& s = State();
  QPrinter printer(QPrinter::HighResolution);
  if (!s.settings.printerName.isEmpty()) printer.setPrinterName(s.settings.printerName);
  if (s.layoutChosen) printer.setPageLayout(s.settings.layout);
  printer.setDocName(title);
  return paint(printer);
}

// The printer as Print Setup last left it, for its dialogs to start from.
void PrepareForSetup(QPrinter& printer) {
  const DestinationState& s = State();
  if (!s.settings.printerName.isEmpty()) printer.setPrinterName(s.settings.printerName);
  if (!s.settings.pdfFile.isEmpty()) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(s.settings.pdfFile);
  }
  if (s.layoutChosen) printer.setPageLayout(s.settings.layout);
}

void Remember(const QPrinter& printer) {
  DestinationState& s = State();
  const bool pdf = printer.outputFormat() == QPrinter::PdfFormat;
  s.settings.printerName = pdf ? QString() : printer.printerName();
  s.settings.pdfFile = pdf ? QFileInfo(printer.outputFileName()).absoluteFilePath() : QString();
  s.settings.layout = printer.pageLayout();
  s.layoutChosen = true;
  s.pdfFileUsed = false;
}

}  // namespace

QPageLayout DefaultPageLayout() {
  return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                     QPageLayout::Millimeter);
}

const PrintSettings& ChosenPrintSettings() { return State().settings; }

bool WritePdfFile(const QString& path, const QString& title, const QPageLayout& layout, const PaintRun& paint) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  bool painted = false;
  {
    QPdfWriter writer(&buffer);
    writer.setTitle(title);
    writer.setResolution(kPdfResolution);
    writer.setPageLayout(layout);
    painted = paint(writer);
  }
  return painted && WriteWhole(path, bytes);
}

bool RunPrintSetup(QWidget* parent, const std::function<void(QDialog&)>& arrange) {
  QPrinter printer(QPrinter::HighResolution);
  PrepareForSetup(printer);
  QPrintDialog printers(&printer, parent);
  printers.setWindowTitle(QStringLiteral("Print Setup"));
  printers.setOptions(QAbstractPrintDialog::PrintToFile);
  if (auto* buttons = printers.findChild<QDialogButtonBox*>()) {
    if (QPushButton* accept = buttons->button(QDialogButtonBox::Ok)) accept->setText(QStringLiteral("OK"));
  }
  if (arrange) arrange(printers);
  if (RunModal(printers) != QDialog::Accepted) return false;
  QPageSetupDialog page(&printer, parent);
  if (arrange) arrange(page);
  if (RunModal(page) != QDialog::Accepted) return false;
  Remember(printer);
  return true;
}

bool PrintToDestination(const QString& title, const PaintRun& paint) {
  if (!State().settings.pdfFile.isEmpty() || !PrinterInstalled()) return PrintToPdfFile(title, paint);
  return PrintOnPrinter(title, paint);
}

void SetPrinterCheck(std::function<bool()> installed) { State().printerInstalled = std::move(installed); }

void SetSpareFolder(const QString& folder) { State().spareFolder = folder; }

void ResetPrintDestination() { State() = DestinationState{}; }

}  // namespace platform
