// Renders a report page of an estimate file without the report window: the
// page as a text dump, as a PNG image of the window's page, and the whole
// report as a PDF printed with headers.
//
//   pelmar_render FILE CODE PAGE OUT-PREFIX
//
// FILE is an estimate file or a command file (".cmd"), run as the program
// runs the file named on its command line; CODE a report code; PAGE the page
// (from 1: a lower number shows the first page); the outputs are
// OUT-PREFIX.txt (in UTF-8), OUT-PREFIX.png and OUT-PREFIX.pdf. The comparison
// report (37) compares the first three estimates in memory.
//
// The three are written as the program writes every file: all three are
// opened first, and where one of them is refused (another user's link in a
// folder others may write) the tool says why and ends with status 1 before
// anything is written or made. So does a file that holds no estimate (a
// plain text, a command file that makes none), rather than draw the
// start-up estimate in its place.
#include <QApplication>
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <utility>

#include "commands/CommandQueue.h"
#include "commands/EstimateFileReader.h"
#include "core/Calculate.h"
#include "core/Estimate.h"
#include "core/ReplacingOutput.h"
#include "core/Startup.h"
#include "core/UserFileStream.h"
#include "core/Utf8.h"
#include "platform/MessageBoxes.h"
#include "platform/qt/FontSubstitutes.h"
#include "platform/qt/PagePainter.h"
#include "reports/ReportToCanvas.h"
#include "ui/help/HelpWindow.h"

namespace {

// The program's boxes, on stderr; the program's refusal of the file named
// at start ("Can't open file." naming it: past the bound of a file, grown
// past it while read, a line past the bound of a line; "Out of memory"
// naming it) is noted, so that the tool fails rather than drawing the
// start-up estimate in its place.
class StartBoxes final : public platform::MessageBoxes {
 public:
  explicit StartBoxes(std::string path) : path_(std::move(path)) {}
  int16_t Show(const platform::MessageRequest& request) override {
    const bool refusal = request.text.starts_with("Can't open file.") || request.text.starts_with("Out of memory");
    if (refusal && request.text.ends_with("\r" + path_)) refused_ = true;
    return stderr_.Show(request);
  }
  bool Refused() const { return refused_; }

 private:
  std::string path_;
  bool refused_ = false;
  platform::StderrMessageBoxes stderr_;
};

// Whether the file run made an estimate: the list holds one other than the
// start-up placeholder left untouched. A text the program does not run (it
// is neither an estimate file nor a command file) leaves the placeholder
// alone, and so does a command file that makes no estimate.
bool AnEstimateMade() {
  for (const core::EstimateRecord* e = core::EstimateList; e != nullptr; e = e->next) {
    if (e != core::ournonameestimate) return true;
  }
  return false;
}

// Starts as the program does with the file named on its command line: the
// version text it writes and its models' help texts, the start-up estimate,
// then the file run as the program runs it (an estimate file or a command
// file, each file read with the rules of a file), then every estimate
// calculated. False when nothing could be read or calculated; a file that
// could not be opened is named, and why, as is a file that holds no
// estimate.
bool StartWithFile(const std::string& path) {
  if (core::UserFileStream file(path, core::OpenFor::kFirstBytes); !file) {
    std::cerr << "pelmar_render: cannot open " << path << ": " << file.failure() << "\n";
    return false;
  }
  StartBoxes boxes(path);
  platform::InstallMessageBoxes(&boxes);
  core::SetProgramArguments({path});
  ui::InstallProgramHelpTexts();
  core::InitializeProgram();
  commands::RealDoCommand("goto .c");
  core::RunCommandLineFile();
  platform::InstallMessageBoxes(nullptr);
  if (boxes.Refused()) return false;
  if (!AnEstimateMade()) {
    std::cerr << "pelmar_render: " << path << " holds no estimate\n";
    return false;
  }
  for (core::EstimateRecord* e = core::EstimateList; e != nullptr; e = e->next) {
    core::EstimateRecord* previous = core::curest;
    core::curest = e;
    bool failed = false;
    core::CalculateEstimate(failed);
    core::curest = previous;
    if (failed) return false;
  }
  return core::curest != nullptr;
}

// The page as text, each of its texts in UTF-8 as the page shows it (a
// stored text may be Windows-1252, as model names with the registered sign).
std::string Utf8Dump(platform::PageRecord page) {
  for (platform::PageItem& item : page.items) {
    if (item.kind == platform::PageItem::Text) item.text = core::TextToUtf8(item.text);
  }
  return platform::DumpPage(page);
}

reports::PageRequest Request(int page) {
  reports::PageRequest request;
  request.page = static_cast<int16_t>(page);
  int n = 0;
  for (core::EstimateRecord* e = core::EstimateList; e != nullptr && n < 3; e = e->next) request.compared[n++] = e;
  return request;
}

// The outputs, in the order of their names' endings.
constexpr const char* kEndings[] = {".txt", ".png", ".pdf"};
using Outputs = std::array<core::ReplacingOutput, std::size(kEndings)>;
using Contents = std::array<QByteArray, std::size(kEndings)>;

void TellNotWritten(const core::ReplacingOutput& output) {
  const std::string why = output.failure.empty() ? "the write failed" : output.failure;
  std::cerr << "pelmar_render: cannot write " << output.name << ": " << why << "\n";
}

// Drops the outputs from..to (not included): nothing of them is written or made.
void DropOutputs(Outputs& outputs, size_t from, size_t to) {
  for (size_t k = from; k < to; ++k) core::CloseReplacingOutput(outputs[k], false);
}

// Opens every output; where one is refused, says why and drops those opened.
bool OpenOutputs(const std::string& prefix, Outputs& outputs) {
  for (size_t k = 0; k < outputs.size(); ++k) {
    if (core::OpenReplacingOutput(prefix + kEndings[k], outputs[k])) continue;
    TellNotWritten(outputs[k]);
    DropOutputs(outputs, 0, k);
    return false;
  }
  return true;
}

// Writes each output's content and lets it take its file's place; where
// one fails, says why and drops those after it.
bool WriteOutputs(Outputs& outputs, const Contents& contents) {
  for (size_t k = 0; k < outputs.size(); ++k) {
    const std::string_view content(contents[k].constData(), static_cast<size_t>(contents[k].size()));
    if (core::WriteWholeAndClose(outputs[k], content)) continue;
    TellNotWritten(outputs[k]);
    DropOutputs(outputs, k + 1, outputs.size());
    return false;
  }
  return true;
}

QByteArray Png(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG")) bytes.clear();
  return bytes;
}

// The report printed with headers, every page.
platform::PrintJob PrintedReport(core::EstimateRecord* estimate, int code) {
  platform::PrintJob job;
  job.title = "report";
  job.draw = [estimate, code](const platform::TextMetrics& metrics, const platform::PageRect& rect, int page,
                              platform::PageRecord& out) {
    reports::PageRequest request = Request(page);
    request.printing = true;
    request.rect = rect;
    reports::RecordedPage printed = reports::RecordPage(estimate, code, request, metrics);
    out = std::move(printed.page);
    return static_cast<int>(printed.result.pageCount);
  };
  return job;
}

// The page shown as text and as an image, and the report printed; false
// when the image or the print could not be made.
bool Render(int code, int page, Contents& contents, reports::RecordedPage& shown) {
  reports::StampReportDateTime();
  core::EstimateRecord* estimate = core::curest;
  QImage probe(reports::kScreenPageWidth, reports::kScreenPageHeight, QImage::Format_RGB32);
  platform::QtTextMetrics screen(&probe);
  shown = reports::RecordPage(estimate, code, Request(page), screen);
  contents[0] = QByteArray::fromStdString(Utf8Dump(shown.page));
  contents[1] = Png(platform::PageImage(shown.page, reports::kScreenPageWidth, shown.result.height));
  return !contents[1].isEmpty() && platform::PdfOfJob(PrintedReport(estimate, code), contents[2]);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::cerr << "usage: pelmar_render FILE CODE PAGE OUT-PREFIX\n";
    return 2;
  }
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  platform::InstallFontSubstitutes();
  Outputs outputs;
  if (!OpenOutputs(argv[4], outputs)) return 1;
  if (!StartWithFile(argv[1])) {
    std::cerr << "pelmar_render: cannot read or calculate " << argv[1] << "\n";
    DropOutputs(outputs, 0, outputs.size());
    return 1;
  }
  Contents contents;
  reports::RecordedPage shown;
  if (!Render(std::atoi(argv[2]), std::atoi(argv[3]), contents, shown)) {
    std::cerr << "pelmar_render: the page could not be drawn\n";
    DropOutputs(outputs, 0, outputs.size());
    return 1;
  }
  if (!WriteOutputs(outputs, contents)) return 1;
  std::cout << "pages " << shown.result.pageCount << " height " << shown.result.height << "\n";
  return 0;
}
