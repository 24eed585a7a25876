#include "platform/qt/PrintDestination.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "core/ReplacingOutput.h"
#include "platform/MessageBoxes.h"
#include "platform/qt/Cp1252.h"
#include "platform/qt/ModalRunner.h"
#include "platform/qt/QtFileDialogs.h"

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

// The name of the n-th try: "<base>.pdf", then "<base> 2.pdf", "<base> 3.pdf", ...
QString NumberedPdfName(const QString& base, int n) {
  if (n == 1) return base + QStringLiteral(".pdf");
  return base + QLatin1Char(' ') + QString::number(n) + QStringLiteral(".pdf");
}

std::string_view Bytes(const QByteArray& bytes) {
  return std::string_view(bytes.constData(), static_cast<size_t>(bytes.size()));
}

// Writes the bytes into a new file of the print's own under the first free
// name in the folder, and says which name it took (the last one tried when
// none could be made). A name that anything holds -- a file, a folder, a
// link, dangling or not, someone else's or ours -- is not free, and the next
// number is tried; the folder is reached as every writer reaches a file.
bool WriteNewPdfFile(const QString& folder, const QString& base, const QByteArray& bytes, QString& path) {
  const QDir dir(folder);
  core::ReplacingOutput output;
  const bool opened = core::OpenNewOutput(
      [&](int n) { return QFile::encodeName(dir.filePath(NumberedPdfName(base, n))).toStdString(); },
      kLastFileNumber, output);
  path = QFile::decodeName(QByteArray::fromStdString(output.name));
  return opened && core::WriteWholeAndClose(output, Bytes(bytes));
}

bool WriteWhole(const QString& path, const QByteArray& bytes) {
  core::ReplacingOutput output;
  return core::OpenReplacingOutput(QFile::encodeName(path).toStdString(), output) &&
         core::WriteWholeAndClose(output, Bytes(bytes));
}

void Tell(const QString& text, const QString& path, DialogType type) {
  MessageRequest box;
  box.text = QStringToText(text + QLatin1Char('\r') + QDir::toNativeSeparators(path));
  box.type = type;
  Messages().Show(box);
}

// The PDF file of a print: the chosen PDF file for the first print after
// Print Setup, replaced as a save replaces a file; a new file under a free
// numbered name beside it for the later ones; without a chosen file, a new
// file after the title in the spare folder.
QString SpareFolder() {
  const DestinationState& s = State();
  return s.spareFolder.isEmpty() ? QDir::tempPath() : s.spareFolder;
}

bool WritePrintFile(const QString& title, const QByteArray& bytes, QString& path) {
  DestinationState& s = State();
  if (s.settings.pdfFile.isEmpty()) return WriteNewPdfFile(SpareFolder(), SafeFileTitle(title), bytes, path);
  if (!std::exchange(s.pdfFileUsed, true)) {
    path = s.settings.pdfFile;
    return WriteWhole(path, bytes);
  }
  const QFileInfo chosen(s.settings.pdfFile);
  return WriteNewPdfFile(chosen.absolutePath(), chosen.completeBaseName(), bytes, path);
}

bool PrintToPdfFile(const QString& title, const PaintRun& paint) {
  QByteArray bytes;
  // Where the print was to go, should it not even be painted.
  QString path = State().settings.pdfFile.isEmpty() ? SpareFolder() : State().settings.pdfFile;
  if (!PaintPdf(title, State().settings.layout, paint, bytes) || !WritePrintFile(title, bytes, path)) {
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

// The output file as the printer dialog takes it (a relative path is in the
// home folder) and as Print Setup keeps it for the print: made whole, its
// "." and ".." taken away by the name alone. What the dialog checks is the
// very name the print writes.
QString OutputPath(const QString& typed) {
  return QFileInfo(QDir::isRelativePath(typed) ? QDir::home().filePath(typed) : typed).absoluteFilePath();
}

void Remember(const QPrinter& printer) {
  DestinationState& s = State();
  const bool pdf = printer.outputFormat() == QPrinter::PdfFormat;
  s.settings.printerName = pdf ? QString() : printer.printerName();
  s.settings.pdfFile = pdf ? OutputPath(printer.outputFileName()) : QString();
  s.settings.layout = printer.pageLayout();
  s.layoutChosen = true;
  s.pdfFileUsed = false;
}

bool Say(const QString& text, DialogType type, uint16_t buttons = mbOK, int16_t defaultResult = mrNone) {
  MessageRequest box;
  box.text = QStringToText(text);
  box.type = type;
  box.buttons = buttons;
  box.defaultResult = defaultResult;
  return Messages().Show(box) == mrYes;
}

// What the printer dialog checks of the output file before it takes it,
// told without waiting on the file (an open that waits would wait for
// whoever holds a lease on it; the writer's check opens a file it would
// write in place as that write does, never waiting): a folder is refused,
// and so is a file, or the folder of a new one, the user may not write; a
// file that is there is replaced only when the user says so.
bool OutputFileTaken(const QString& typed) {
  const QString path = OutputPath(typed);
  const QFileInfo info(path);
  if (info.isDir()) {
    Say(QStringLiteral("%1 is a directory.\nPlease choose a different file name.").arg(typed), DialogType::Warning);
    return false;
  }
  const bool exists = info.exists() || info.isSymLink();
  const QByteArray written = QFile::encodeName(info.exists() ? path : info.absolutePath());
  if (::faccessat(AT_FDCWD, written.constData(), W_OK, AT_EACCESS) != 0) {
    Say(QStringLiteral("File %1 is not writable.\nPlease choose a different file name.").arg(typed),
        DialogType::Warning);
    return false;
  }
  // A file the print's writer would refuse is never asked about, and a new
  // one it would refuse is not taken: the reason is told.
  const std::string refused = core::WriteRefusal(QFile::encodeName(path).toStdString());
  if (!refused.empty()) {
    Say(QStringLiteral("File %1 cannot be written: %2.\nPlease choose a different file name.")
            .arg(typed, QString::fromStdString(refused)),
        DialogType::Warning);
    return false;
  }
  // Through one of the program's own descriptors nothing is replaced.
  if (!exists || core::WritesThroughDescriptor(QFile::encodeName(path).toStdString())) return true;
  return Say(QStringLiteral("%1 already exists.\nDo you want to overwrite it?").arg(typed), DialogType::Confirmation,
             mbYes | mbNo, mrNo);
}

// The printer dialog's "Output file" field lists the files of the folder
// typed into it, its "..." button opens a save dialog, and OK checks the
// file chosen; as Qt made them, each opens the files it lists or checks.
// Here the field's list types each file by its name alone, "..." opens the
// program's own save dialog (which leaves the question to OK), and OK checks
// the file without opening it.
void ListAndCheckFilesByName(QPrintDialog& printers) {
  for (QFileSystemModel* model : printers.findChildren<QFileSystemModel*>()) TypeFilesByName(*model);
  auto* file = printers.findChild<QLineEdit*>(QStringLiteral("filename"));
  auto* browse = printers.findChild<QAbstractButton*>(QStringLiteral("fileBrowser"));
  auto* list = printers.findChild<QComboBox*>(QStringLiteral("printers"));
  auto* buttons = printers.findChild<QDialogButtonBox*>();
  if (file == nullptr || browse == nullptr || list == nullptr || buttons == nullptr) return;
  QObject::disconnect(browse, &QAbstractButton::clicked, nullptr, nullptr);
  QObject::connect(browse, &QAbstractButton::clicked, &printers, [&printers, file, list] {
    const QString chosen =
        ChooseSaveFileName(&printers, QStringLiteral("Print To File ..."), OutputPath(file->text()), QString(), true);
    if (chosen.isEmpty()) return;
    file->setText(chosen);
    list->setCurrentIndex(list->count() - 1);  // the PDF file, last of the list
  });
  QObject::disconnect(buttons, &QDialogButtonBox::accepted, nullptr, nullptr);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &printers, [&printers, file] {
    // A printer: Qt's own check of its options, which opens no file.
    if (!file->isEnabled() && QMetaObject::invokeMethod(&printers, "_q_checkFields")) return;
    if (!file->isEnabled() || OutputFileTaken(file->text())) printers.accept();
  });
}

}  // namespace

QPageLayout DefaultPageLayout() {
  return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                     QPageLayout::Millimeter);
}

const PrintSettings& ChosenPrintSettings() { return State().settings; }

bool PaintPdf(const QString& title, const QPageLayout& layout, const PaintRun& paint, QByteArray& bytes) {
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QPdfWriter writer(&buffer);
  writer.setTitle(title);
  writer.setResolution(kPdfResolution);
  writer.setPageLayout(layout);
  return paint(writer);
}

bool WritePdfFile(const QString& path, const QString& title, const QPageLayout& layout, const PaintRun& paint) {
  QByteArray bytes;
  return PaintPdf(title, layout, paint, bytes) && WriteWhole(path, bytes);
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
  ListAndCheckFilesByName(printers);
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
