#pragma once
// Shared fixture of the calibration tests: a COCOMO 85 model as the current
// model, an empty history list, recorded message boxes and a temporary folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "calibration/Calibration.h"
#include "calibration/History.h"
#include "calibration/HistoryValues.h"
#include "core/Hooks.h"
#include "core/Messages.h"
#include "core/PadCopy.h"
#include "core/TextHelpers.h"
#include "models/BuiltinCocomo85.h"
#include "models/BuiltinModels.h"
#include "models/Catalogue.h"
#include "models/ModelRecord.h"
#include "modelfiles/EditorServices.h"
#include "modelfiles/ModelCommandProcessor.h"
#include "modelfiles/TextHelpers.h"
#include "platform/ScriptedMessageBoxes.h"
#include "support/TempDir.h"
#include "support/FileBytes.h"

namespace calibration_test {

namespace fs = std::filesystem;
using calibration::HistoryRecord;

using test_support::ReadBytes;
using test_support::WriteBytes;

// A folder of the suite's own, removed with its files.
class TempDir : public test_support::TempDir {
 public:
  TempDir() : test_support::TempDir("calibration-test-") {}
};

template <std::size_t N>
std::string Trimmed(const std::array<char, N>& field) {
  return core::TrimTrailing(core::FieldText(field));
}

// One completed project of a fixture table.
struct Project {
  std::string name;
  double size;
  float effort;
  float duration;
  float product = 1.0f;
  float sced = 1.0f;
  uint8_t mode = 0;
  bool tagged = true;
};

class CalibrationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::ResetMessages();
    core::ResetHooks();
    models::ResetModelCatalogue();
    calibration::ResetHistories();
    calibration::ResetCalibrationResults();
    modelfiles::ResetModelCommandProcessor();
    modelfiles::SetEffortInPersonHours(false);
    model_ = std::make_unique<models::ModelRecord>();
    models::BuildCOCOMO85Model(*model_);
    modelfiles::SetCurrentModel(model_.get());
  }
  void TearDown() override {
    modelfiles::SetCurrentModel(nullptr);
    modelfiles::SetEffortInPersonHours(false);
    models::ResetModelCatalogue();
    calibration::ResetHistories();
    calibration::ResetCalibrationResults();
  }

  // A model of another kind built from the COCOMO 85 base by its builder.
  void UseModel(void (*build)(models::ModelRecord&), std::initializer_list<void (*)(models::ModelRecord&)> more = {}) {
    models::BuildCOCOMO85Model(*model_);
    build(*model_);
    for (auto step : more) step(*model_);
  }

  HistoryRecord& Add(const Project& p) {
    EXPECT_TRUE(calibration::AppendNewHistory(model_->ModelKind));
    HistoryRecord& h = *calibration::CurrentHistory();
    modelfiles::PadInto(h.Name, p.name);
    h.ActualSize = p.size;
    h.ActualEffort = p.effort;
    h.ActualDuration = p.duration;
    h.EffortMultiplierProduct = p.product;
    h.Sced = p.sced;
    h.Mode = p.mode;
    h.Tagged = p.tagged ? 1 : 0;
    return h;
  }
  void AddAll(const std::vector<Project>& projects) {
    for (const Project& p : projects) Add(p);
  }

  // The error numbers shown since the last Clear, in order.
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const auto& box : boxes_.Shown()) texts.push_back(box.text);
    return texts;
  }

  std::unique_ptr<models::ModelRecord> model_;
  platform::ScriptedMessageBoxes boxes_;
  platform::ScopedMessageBoxes scoped_{boxes_};
  TempDir dir_;
};

// The four projects of the reference fixture (COCOMO 85, organic).
inline std::vector<Project> ReferenceProjects() {
  return {{"H1", 10000, 40, 10, 1.0f, 1.0f},
          {"H2", 50000, 200, 16, 1.2f, 1.0f},
          {"H3", 120000, 480, 22, 0.9f, 1.1f},
          {"H4", 0, 30, 9, 1.0f, 1.0f}};
}

}  // namespace calibration_test
