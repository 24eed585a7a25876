// Runs one calibration without a window: reads a file of history command
// lines (codes 1000 to 1033) into the history list of the named model, tags
// the histories as "Tag all Histories" does (under COCOMO 81 and Ada models as
// "Tag all <mode> Histories", Organic unless a mode is given), runs the method
// and prints the texts of the results window. A refused line is reported on
// stderr with its error number, and so is the error or warning the method
// showed last (20: histories skipped, 21: none tagged); other message boxes go
// to stderr. The program's numbered errors are reported by number only: the
// model editor's message table is not installed here. A calibration that
// used no history ends with status 1, saying why after its results: the file
// gave no history, none was tagged, or every one tagged was skipped.
//
//   tormet_calibrate MODEL HISTORY-COMMANDS METHOD [organic|semidetached|embedded]
//
// Methods: 1 effort constant and exponent, 2 effort constant (real space),
// 3 effort constant (log space), 4 schedule constant and exponent, 5 schedule
// constant (real space), 6 schedule constant (log space).
#include <iostream>
#include <new>
#include <string>

#include "calibration/Calibration.h"
#include "calibration/CalibrationCommands.h"
#include "calibration/History.h"
#include "calibration/HistoryFile.h"
#include "calibration/HistoryTags.h"
#include "calibration/HistoryValues.h"
#include "core/Messages.h"
#include "core/Startup.h"
#include "core/UserFileStream.h"
#include "core/TextHelpers.h"
#include "core/Utilities.h"
#include "models/Catalogue.h"
#include "modelfiles/EditorServices.h"
#include "modelfiles/ModelCommandProcessor.h"
#include "platform/MessageBoxes.h"

namespace {

// Boxes of numbered errors are left to the numbers reported on stderr.
class ToolMessageBoxes final : public platform::MessageBoxes {
 public:
  int16_t Show(const platform::MessageRequest& request) override {
    bool numbered = request.type == platform::DialogType::Error && request.text.rfind("Bad data", 0) != 0;
    if (!numbered) return stderrBoxes_.Show(request);
    return platform::DefaultButtonResult(request.buttons);
  }

 private:
  platform::StderrMessageBoxes stderrBoxes_;
};

int Usage() {
  std::cerr << "usage: tormet_calibrate model history-commands method(1-6) [organic|semidetached|embedded]\n";
  return 2;
}

int ModeOf(const std::string& word) {
  for (uint8_t mode = 0; mode < 3; ++mode)
    if (core::SameName(calibration::ModeName(mode), word)) return mode;
  return -1;
}

// Runs every line; false, saying why, when the file cannot be opened or
// memory runs out for it.
bool ReadHistoryCommands(const std::string& path) {
  try {
    core::UserFileStream in(path);
    if (!in) {
      std::cerr << "tormet_calibrate: cannot open " << path << ": " << in.failure() << "\n";
      return false;
    }
    calibration::ReadHistoryLines(in, [](const std::string& line) {
      std::cerr << "error " << core::LastErrorCode() << ": " << line << "\n";
    });
  } catch (const std::bad_alloc&) {
    std::cerr << "tormet_calibrate: cannot read " << path << ": " << core::kNotEnoughMemory << "\n";
    return false;
  }
  return true;
}

// Why a calibration used no history: what the histories read lacked.
std::string WhyNoneUsed(bool modes, int mode) {
  size_t read = 0, tagged = 0;
  for (const calibration::HistoryRecord* h : calibration::Histories()) {
    if (h->Modified != 0) ++read;
    if (h->Tagged != 0) ++tagged;
  }
  if (read == 0) return "the file gives no history";
  if (tagged == 0) {
    return modes ? "no history read is " + calibration::ModeName(static_cast<uint8_t>(mode))
                 : std::string("no history read is tagged");
  }
  return "no tagged history qualified (" + std::to_string(tagged) + " tagged, error 20)";
}

void Print(const calibration::ResultsTexts& t) {
  std::cout << t.equation << "\n"
            << "Exponent: " << t.exponentLabel << "\n"
            << "Histories Used: " << t.used << "\n";
  if (t.modeVisible) std::cout << "Mode: " << t.calibrationMode << "\n";
  std::cout << "Constant from: " << t.constantSource << "\n"
            << "Exponent from: " << t.exponentSource << "\n"
            << "r-squared: " << t.rSquared << "\n"
            << "Standard Error: " << t.standardError << "\n"
            << "Sum( (actual - estimate)**2 ): " << t.sse << "\n"
            << "Sum( (ln(act) - ln(est))**2 ): " << t.logSse << "\n"
            << "Mean Random Error: " << t.meanRelativeError << "\n";
  const char* names[] = {"PRED(.10)", "PRED(.15)", "PRED(.20)", "PRED(.25)", "PRED(.30)"};
  for (int k = 0; k < 5; ++k) std::cout << names[k] << ": " << t.pred[k] << "%\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4 || argc > 5) return Usage();
  std::string methodWord = argv[3];
  int method = methodWord.size() == 1 ? methodWord[0] - '0' : 0;
  int mode = argc == 5 ? ModeOf(argv[4]) : 0;
  if (method < 1 || method > 6 || mode < 0) return Usage();
  core::SetProgramArguments({});
  core::InitializeProgram();
  ToolMessageBoxes boxes;
  platform::InstallMessageBoxes(&boxes);
  models::ModelRecord* model = models::FindModelByName(argv[1]);
  if (model == nullptr) {
    std::cerr << "tormet_calibrate: no model named " << argv[1] << "\n";
    return 2;
  }
  modelfiles::SetCurrentModel(model);
  calibration::ResetHistories();
  calibration::SetCalibrationMode(1);
  calibration::EnsureHistoryList(model->ModelKind);
  if (!ReadHistoryCommands(argv[2])) return 2;
  const bool modes = !calibration::UsesScaleFactors(model->ModelKind);
  if (!modes) calibration::TagAllHistories();
  else calibration::TagModeHistories(static_cast<uint8_t>(mode));
  core::ClearLastErrorCode();
  if (!calibration::CalibrateCommand(method)) return 1;
  if (core::LastErrorCode() != -1) std::cerr << "error " << core::LastErrorCode() << "\n";
  const int equation = calibration::EquationOfMethod(method);
  Print(calibration::CalibrationResultsTexts(equation));
  platform::InstallMessageBoxes(nullptr);
  if (calibration::CalibrationResultAt(calibration::CalibrationMode(), equation).HistoriesUsed > 0) return 0;
  std::cerr << "tormet_calibrate: no history was used: " << WhyNoneUsed(modes, mode) << "\n";
  return 1;
}
