// Speed of showing a model's rich-text help message in the estimation
// program's help window (F1 on a size driver): read, laid out whole and
// drawn. A message up to the reader's 1 MiB limit must show in under a
// second, in time proportional to its size, whether its formatting changes
// within one long paragraph or it is many short paragraphs.
#include <benchmark/benchmark.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QTextBrowser>
#include <string>

#include "core/Estimate.h"
#include "platform/qt/RtfText.h"
#include "ui/help/HelpWindow.h"
#include "BenchTree.h"

namespace {

constexpr int kContext = 32611;  // size driver 1, column 1

// A message of about `bytes` bytes: one paragraph whose words alternate
// between bold, italic, underlined and plain, or short paragraphs of one
// line each.
std::string Message(std::size_t bytes, bool oneParagraph) {
  std::string text = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}}"
                     "{\\colortbl;\\red0\\green0\\blue255;}\\pard\\li100 ";
  const char* const kPieces[] = {"\\b bold \\b0 ", "\\i slanted \\i0 ", "\\ul under \\ulnone ", "\\cf1 blue \\cf0 "};
  for (std::size_t k = 0; text.size() + 32 < bytes; ++k) {
    text += oneParagraph ? kPieces[k % 4] : "A short line of help text.\\par ";
  }
  return text + "\\par}";
}

void ShowHelpMessage(benchmark::State& state, bool oneParagraph) {
  static ui::TRTFHelpForm* form = [] {
    bench::StartWithEstimate();
    return new ui::TRTFHelpForm;
  }();
  const std::string text = Message(static_cast<std::size_t>(state.range(0)) * 1024, oneParagraph);
  core::curest->model->HelpTextLists[1][1] = std::vector<std::string>{text};
  for (auto _ : state) {
    form->ShowModelHelp(kContext);
    // The whole document laid out, its first screen drawn.
    benchmark::DoNotOptimize(form->HelpRichEdit->document()->documentLayout()->documentSize());
    benchmark::DoNotOptimize(form->grab());
  }
  if (form->HelpRichEdit->document()->characterCount() < 1000) state.SkipWithError("the message was not shown");
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void BM_HelpMessageOneParagraph(benchmark::State& state) { ShowHelpMessage(state, true); }
void BM_HelpMessageShortParagraphs(benchmark::State& state) { ShowHelpMessage(state, false); }

// Sizes in KiB.
BENCHMARK(BM_HelpMessageOneParagraph)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_HelpMessageShortParagraphs)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
