#pragma once
// Shared fixture of the model file tests: a temporary folder, recorded message
// boxes, a fixed clock, and every piece of shared state back at its start.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "calibration/History.h"
#include "core/Clock.h"
#include "core/Hooks.h"
#include "core/Messages.h"
#include "core/PadCopy.h"
#include "core/TextHelpers.h"
#include "models/BuiltinCocomo85.h"
#include "models/BuiltinModels.h"
#include "models/Catalogue.h"
#include "models/ModelRecord.h"
#include "modelfiles/CountedWriter.h"
#include "modelfiles/EditorServices.h"
#include "modelfiles/ModelCommandProcessor.h"
#include "modelfiles/ModelFileReader.h"
#include "modelfiles/ModelFileWriter.h"
#include "platform/ScriptedMessageBoxes.h"

namespace modelfile_test {

namespace fs = std::filesystem;
using models::ModelRecord;

class TempDir {
 public:
  TempDir() {
    static std::mt19937 generator(std::random_device{}());
    path_ = fs::temp_directory_path() / ("modelfiles-test-" + std::to_string(generator()));
    fs::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  fs::path path_;
};

template <std::size_t N>
std::string Trimmed(const std::array<char, N>& field) {
  return core::TrimTrailing(core::FieldText(field));
}

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// The lines of a file written with CR LF.
inline std::vector<std::string> SplitLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    std::size_t end = bytes.find("\r\n", pos);
    if (end == std::string::npos) end = bytes.size();
    lines.push_back(bytes.substr(pos, end - pos));
    pos = end + 2;
  }
  return lines;
}

inline std::string JoinLines(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const auto& line : lines) bytes += line + "\r\n";
  return bytes;
}

inline std::unique_ptr<ModelRecord> FreshCocomo85() {
  auto model = std::make_unique<ModelRecord>();
  models::BuildCOCOMO85Model(*model);
  modelfiles::SetNoHelpTexts(*model);
  return model;
}

class ModelFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::ResetMessages();
    core::ResetHooks();
    models::ResetModelCatalogue();
    calibration::ResetHistories();
    modelfiles::ResetModelCommandProcessor();
    modelfiles::SetCurrentModel(nullptr);
    modelfiles::SetEffortInPersonHours(false);
    modelfiles::ClearEstimateFileMode();
    core::SetClock([] { return core::LocalTime{2024, 3, 5, 14, 7, 9, 0}; });
  }
  void TearDown() override {
    modelfiles::SetCurrentModel(nullptr);
    models::ResetModelCatalogue();
    calibration::ResetHistories();
    core::SetClock({});
  }

  // Writes the model as a model file (or a command file) to `path`.
  bool Write(ModelRecord& model, const std::string& path, bool withTrailer = true) {
    modelfiles::SetCurrentModel(&model);
    if (withTrailer) modelfiles::SetEstimateFileMode();
    else modelfiles::ClearEstimateFileMode();
    if (!modelfiles::OpenCountedOutput(path)) return false;
    modelfiles::WriteModelFile();
    bool ok = modelfiles::CloseCountedOutput();
    modelfiles::SetCurrentModel(nullptr);
    return ok;
  }

  // Executes a line on the model; the last error code (-1 when accepted).
  int Run(ModelRecord& model, const std::string& line) {
    modelfiles::SetCurrentModel(&model);
    modelfiles::TormetCommand(line);
    int code = core::LastErrorCode();
    modelfiles::SetCurrentModel(nullptr);
    return code;
  }

  int CatalogueSize() const {
    int n = 0;
    for (ModelRecord* m = models::ModelList; m != nullptr; m = m->Next) ++n;
    return n;
  }

  platform::ScriptedMessageBoxes boxes_;
  platform::ScopedMessageBoxes scoped_{boxes_};
  TempDir dir_;
};

}  // namespace modelfile_test
