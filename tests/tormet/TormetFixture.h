#pragma once
// The model editor's world for its tests: its program profile installed, the
// message boxes answered from a script, the settings kept in memory, the
// debug output recorded, and the end of the program turned into an exception
// so that a test can see that nothing went on after it. Every module goes back
// to its start state (and the estimation program's profile) afterwards.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "calibration/History.h"
#include "support/TempDir.h"
#include "platform/FileDialogs.h"
#include "modelfiles/ModelFileReader.h"
#include "core/Component.h"
#include "core/DebugLog.h"
#include "core/Estimate.h"
#include "core/Globals.h"
#include "core/Hooks.h"
#include "core/Messages.h"
#include "core/ProgramProfile.h"
#include "core/Startup.h"
#include "core/UiState.h"
#include "editor/ActivityDistributionPage.h"
#include "editor/CostDriverPages.h"
#include "editor/DistributionPages.h"
#include "editor/EditorHooks.h"
#include "editor/EffortMultiplierPage.h"
#include "editor/EquationsPage.h"
#include "editor/MenuHooks.h"
#include "editor/PageFrame.h"
#include "editor/Preferences.h"
#include "editor/TormetProfile.h"
#include "editor/TormetStartup.h"
#include "modelfiles/EditorServices.h"
#include "modelfiles/ModelCommandProcessor.h"
#include "models/BuiltinModels.h"
#include "models/Catalogue.h"
#include "platform/DebugOutput.h"
#include "platform/ScriptedMessageBoxes.h"
#include "platform/Registry.h"

namespace tormettest {

// The user's registry as a flat map of (key, name) -> value; writes can be
// made to fail as a store that cannot be written does.
class RecordingRegistry final : public platform::Registry {
 public:
  using Values_t = std::map<std::pair<std::string, std::string>, std::string>;
  std::optional<std::string> Read(const std::string& key, const std::string& name) const override {
    auto v = values_.find({key, name});
    if (v == values_.end()) return std::nullopt;
    return v->second;
  }
  void Write(const std::string& key, const std::string& name, const std::string& value) override {
    if (failWrites_) throw std::runtime_error("the settings store refused the write");
    values_[{key, name}] = value;
  }
  std::vector<std::string> ValueNames(const std::string& key) const override {
    std::vector<std::string> names;
    for (const auto& [where, value] : values_) {
      if (where.first == key) names.push_back(where.second);
    }
    return names;
  }
  void Delete(const std::string& key, const std::string& name) override { values_.erase({key, name}); }
  const Values_t& Values() const { return values_; }
  void SetFailWrites(bool fail) { failWrites_ = fail; }
  void Clear() {
    values_.clear();
    failWrites_ = false;
  }

 private:
  Values_t values_;
  bool failWrites_ = false;
};

// Thrown where the program would have ended, with its exit status.
struct ProgramEnded {
  int status;
};

class TormetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAll();
    boxes.Clear();
    settings.Clear();
    debugOutput.Clear();
    editor::InstallTormetProfile();
    core::BuildMessageTables();
    platform::InstallMessageBoxes(&boxes);
    platform::InstallDebugOutput(&debugOutput);
    platform::InstallRegistry(&settings);
    core::SetProgramTerminator([](int status) { throw ProgramEnded{status}; });
  }
  void TearDown() override {
    platform::InstallMessageBoxes(nullptr);
    platform::InstallDebugOutput(nullptr);
    platform::InstallRegistry(nullptr);
    core::ResetProgramProfile();
    ResetAll();
  }
  static void ResetAll() {
    core::ResetMessages();
    core::ResetDebugLog();
    core::ResetUiState();
    core::ResetHooks();
    core::ResetStartup();
    core::ResetEstimateModule();
    core::ResetComponentModule();
    core::InstallFatalStop(nullptr);
    core::Exiting = false;
    models::ResetModelCatalogue();
    calibration::ResetHistories();
    modelfiles::SetCurrentModel(nullptr);
    modelfiles::ResetModelCommandProcessor();
    editor::ResetEditorHooks();
    editor::ResetPageFrame();
    editor::ResetPreferences();
    editor::ResetTormetStartup();
    editor::ResetEquationsPage();
    editor::ResetDistributionPages();
    editor::ResetActivityDistributionPage();
    editor::ResetCostDriverPages();
    editor::ResetEffortMultiplierPage();
    editor::ResetMenuHooks();
  }

  // Runs the start-up as the main window does; the exit status when the
  // program ended, -1 when it goes on.
  int Start() {
    try {
      editor::StartProgram();
    } catch (const ProgramEnded& end) {
      return end.status;
    }
    return -1;
  }
  // Runs the confirmed exit; true when the program ended (with status 0).
  bool Quit() {
    try {
      editor::QuitProgram();
    } catch (const ProgramEnded& end) {
      EXPECT_EQ(end.status, 0);
      return true;
    }
    return false;
  }

  // The texts of the boxes shown since the last Clear.
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> texts;
    for (const auto& box : boxes.Shown()) texts.push_back(box.text);
    return texts;
  }

  platform::ScriptedMessageBoxes boxes;
  platform::RecordingDebugOutput debugOutput;
  RecordingRegistry settings;
};

// The same world with the built-in models in the catalogue and the two
// standard defaults at hand.
class TormetModelsTest : public TormetTest {
 protected:
  void SetUp() override {
    TormetTest::SetUp();
    ASSERT_TRUE(models::BuildBuiltInModels());
    cocomo = models::FindModelByName("COCOMO_II.2000_Waterfall");
    cosysmo = models::FindModelByName("COSYSMO 2.0");
    ASSERT_NE(cocomo, nullptr);
    ASSERT_NE(cosysmo, nullptr);
  }
  // Makes the named model the one being edited.
  models::ModelRecord& Edit(const char* name) {
    models::ModelRecord* model = models::FindModelByName(name);
    EXPECT_NE(model, nullptr) << name;
    modelfiles::SetCurrentModel(model);
    return *model;
  }
  // The model being edited.
  static models::ModelRecord& Current() { return *modelfiles::CurrentModel(); }
  models::ModelRecord* cocomo = nullptr;
  models::ModelRecord* cosysmo = nullptr;
};

// The same with the model files' loader and the file dialogs installed, a
// folder of the test's own and COCOMO II being edited: for tests that save
// and read models and histories.
class TormetFilesTest : public TormetModelsTest {
 protected:
  void SetUp() override {
    TormetModelsTest::SetUp();
    modelfiles::InstallModelFileLoader();
    ASSERT_TRUE(calibration::EnsureHistoryList(2));
    Edit("COCOMO_II.2000_Waterfall");
    platform::InstallFileDialogs(&dialogs);
  }
  void TearDown() override {
    platform::InstallFileDialogs(nullptr);
    TormetModelsTest::TearDown();
  }
  std::string File(const std::string& name) const { return dir.File(name); }

  platform::ScriptedFileDialogs dialogs;
  test_support::TempDir dir{"tormet_files_"};
};

}  // namespace tormettest
