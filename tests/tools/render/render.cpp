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
#include <QApplication>
#include <QImage>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "commands/CommandQueue.h"
#include "commands/EstimateFileReader.h"
#include "core/Calculate.h"
#include "core/Estimate.h"
#include "core/Startup.h"
#include "core/UserFileStream.h"
#include "core/Utf8.h"
#include "platform/qt/FontSubstitutes.h"
#include "platform/qt/PagePainter.h"
#include "reports/ReportToCanvas.h"
#include "ui/help/HelpWindow.h"

namespace {

// Starts as the program does with the file named on its command line: the
// version text it writes and its models' help texts, the start-up estimate,
// then the file run as the program runs it (an estimate file or a command
// file, each file read with the rules of a file), then every estimate
// calculated. False when nothing could be read or calculated.
bool StartWithFile(const std::string& path) {
  if (!core::UserFileStream(path, core::OpenFor::kFirstBytes)) return false;
  core::SetProgramArguments({path});
  ui::InstallProgramHelpTexts();
  core::InitializeProgram();
  commands::RealDoCommand("goto .c");
  core::RunCommandLineFile();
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

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::cerr << "usage: pelmar_render FILE CODE PAGE OUT-PREFIX\n";
    return 2;
  }
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  platform::InstallFontSubstitutes();
  std::string prefix = argv[4];
  int code = std::atoi(argv[2]);
  if (!StartWithFile(argv[1])) {
    std::cerr << "pelmar_render: cannot read or calculate " << argv[1] << "\n";
    return 1;
  }
  reports::StampReportDateTime();
  core::EstimateRecord* estimate = core::curest;
  QImage probe(reports::kScreenPageWidth, reports::kScreenPageHeight, QImage::Format_RGB32);
  platform::QtTextMetrics screen(&probe);
  reports::RecordedPage shown = reports::RecordPage(estimate, code, Request(std::atoi(argv[3])), screen);
  std::ofstream(prefix + ".txt", std::ios::binary) << Utf8Dump(shown.page);
  QImage image = platform::PageImage(shown.page, reports::kScreenPageWidth, shown.result.height);
  if (!image.save(QString::fromStdString(prefix + ".png"))) return 1;
  platform::PrintJob job;
  job.title = "report";
  job.draw = [&](const platform::TextMetrics& metrics, const platform::PageRect& rect, int page,
                 platform::PageRecord& out) {
    reports::PageRequest request = Request(page);
    request.printing = true;
    request.rect = rect;
    reports::RecordedPage printed = reports::RecordPage(estimate, code, request, metrics);
    out = std::move(printed.page);
    return static_cast<int>(printed.result.pageCount);
  };
  if (!platform::PrintToPdf(job, QString::fromStdString(prefix + ".pdf"))) return 1;
  std::cout << "pages " << shown.result.pageCount << " height " << shown.result.height << "\n";
  return 0;
}
