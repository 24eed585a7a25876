// The preferences in the settings store: every value written at exit with its
// default and read back at the next start, the file dialogs' folders, Reset
// keeping the keys, remembered models, the migration from older keys, the
// store's own key handling, a damaged settings file and something other than
// a file in its place.
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QSettings>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <stdexcept>
#include <utility>

#include "MainWindowFixture.h"
#include "core/Clock.h"
#include "core/Hooks.h"
#include "core/Messages.h"
#include "core/PadCopy.h"
#include "core/ProgramProfile.h"
#include "core/Registry.h"
#include "core/ReplacingOutput.h"
#include "core/Startup.h"
#include "core/UiState.h"
#include "modelfiles/EditorServices.h"
#include "modelfiles/ModelFileWriter.h"
#include "models/BuiltinCocomo85.h"
#include "models/Catalogue.h"
#include "platform/FileDialogs.h"
#include "platform/qt/QtRegistry.h"
#include "support/ConfigHome.h"
#include "support/FileBytes.h"
#include "support/TempDir.h"
#include "ui/main/MainPreferences.h"

namespace {

using ui_test::MainWindowTest;

struct Value {
  const char* subkey;
  const char* name;
  const char* value;
};

// Every value that the exit writes into an empty store, with its default.
const Value kDefaults[] = {
    {"Extensions", "Report", ".rep"},
    {"Extensions", "Command", ".cmd"},
    {"Extensions", "History", ".hst"},
    {"Directories", "Models", ""},
    {"Directories", "Estimates", ""},
    {"Directories", "CSVs", ""},
    {"Directories", "Commands", ""},
    {"Directories", "USC_EST", ""},
    {"Directories", "Reports", ""},
    {"Directories", "BMPs", ""},
    {"Preferences", "StandardHints", "On"},
    {"Preferences", "DisplayEffortInPersonHours", "Off"},
    {"Preferences", "DisplayCostInPersonHours", "Off"},
    {"Preferences", "DisplayExtraEffortDigit", "Off"},
    {"Preferences", "DisplayProductivityIn", "Dev/PM"},
    {"Preferences", "ShowEstimateToolbar", "On"},
    {"Preferences", "ShowComponentToolbar", "On"},
    {"Preferences", "ShowReportToolbar", "On"},
    {"Preferences", "ShowAutomaticEstimationResults", "On"},
    {"Preferences", "ShowTitlesOnNotebook", "On"},
    {"Preferences", "ShowHintBar", "On"},
    {"Preferences", "ShowStatusBar", "On"},
    {"Preferences", "DisplayOfReuse", "Flavor_RQ"},
    {"Preferences", "MCTrials", "0"},
    {"Preferences", "ShortNameInReport", "On"},
    {"Preferences", "ShortNameInWindow", "On"},
    {"Preferences", "LoadEstimate", "*"},
    {"Preferences", "StartWithDebugEnabled", "Off"},
    {"Preferences", "ModelsDisplayed", "Both"},
    {"Preferences", "ModelFavorites", "All"},
};

std::string Key(const char* subkey) { return ui::ProgramKey() + "\\" + subkey; }

class PreferencesTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    ASSERT_TRUE(folder_.isValid());
    configHome_.emplace(folder_.path().toStdString());
    store_ = std::make_unique<platform::QtRegistry>("Marvolin");
    platform::InstallRegistry(store_.get());
    core::SetProgramTerminator([](int) { throw std::runtime_error("ended"); });
  }
  void Exit() {
    EXPECT_THROW(commands::RealDoCommand("QUIT"), std::runtime_error);
    form_.reset();
    test_support::ResetProgramState();
    platform::InstallRegistry(store_.get());
    core::SetProgramTerminator([](int) { throw std::runtime_error("ended"); });
  }
  // A model file beside the test, of a model no built-in carries.
  std::string WriteModelFile(const std::string& path) {
    auto model = std::make_unique<models::ModelRecord>();
    models::BuildCOCOMO85Model(*model);
    modelfiles::SetNoHelpTexts(*model);
    model->ShortName = core::PadName255("Remembered Model");
    modelfiles::SetCurrentModel(model.get());
    EXPECT_TRUE(modelfiles::SaveModelFile(path, true));
    modelfiles::SetCurrentModel(nullptr);
    return path;
  }

  QTemporaryDir folder_;
  std::optional<test_support::ScopedConfigHome> configHome_;
  std::unique_ptr<platform::QtRegistry> store_;
};

TEST_F(PreferencesTest, AFirstExitWritesEveryDefaultAndTheNextStartReadsThemBack) {
  Start();
  EXPECT_EQ(wizards_, 1);  // nothing stored: the wizard, which the user cancels
  test_support::TempDir dir("pelmar prefs");
  std::filesystem::create_directories(dir.Path() / "sub");
  const std::string model = WriteModelFile(dir.File("sub/dir\\odd name.mdl"));
  commands::RealDoCommand("DBLOAD \"" + model + "\"");
  ASSERT_EQ(core::LastError, -1);
  core::curest->modified = 0;
  boxes_.Answer(platform::mrYes);
  Exit();
  for (const Value& v : kDefaults) {
    EXPECT_EQ(store_->Read(Key(v.subkey), v.name), std::optional<std::string>(v.value)) << v.subkey << " " << v.name;
  }
  EXPECT_EQ(store_->ValueNames(Key("ModelsToLoad")), std::vector<std::string>{model});

  // Changed by hand between runs; other texts than the known ones.
  store_->Write(Key("Preferences"), "MCTrials", "5000");
  store_->Write(Key("Preferences"), "DisplayOfReuse", "Sideways");
  store_->Write(Key("Preferences"), "DisplayProductivityIn", "Del/PH");
  store_->Write(Key("Preferences"), "ShowHintBar", "on");
  store_->Write(Key("Extensions"), "Report", ".longer");
  store_->Write(Key("Preferences"), "StartWithDebugEnabled", "On");
  Start();
  EXPECT_EQ(core::MonteCarloTrials, core::TrialChoice::Trials5000);
  // A model without a reuse dimension puts the check mark on the first Sizing
  // item whenever it is shown; read again to see what the text selects.
  EXPECT_EQ(core::SizingGridLayout, core::SizingLayout::Flavor_RQ);
  core::hooks().ReadPreferences("");
  EXPECT_EQ(core::SizingGridLayout, core::SizingLayout::RQ_Hardness);
  EXPECT_TRUE(core::ProductivityPerHourChecked);
  EXPECT_FALSE(core::ProductivityOnDevelopedSizeChecked);
  EXPECT_FALSE(form().ViewItem(ui::MainBar::HintBar)->isChecked());
  EXPECT_EQ(core::ReportFileExtension, ".lon");
  models::ModelRecord* remembered = models::FindModelByFile(model);
  ASSERT_NE(remembered, nullptr);
  EXPECT_EQ(remembered->AutoLoaded, 1);
  boxes_.Clear();
  Exit();
  EXPECT_TRUE(boxes_.Shown().empty());  // a remembered model is not asked about again
  EXPECT_EQ(store_->Read(Key("Preferences"), "StartWithDebugEnabled"), "On");
  EXPECT_EQ(store_->Read(Key("Preferences"), "DisplayOfReuse"), "RQ_Hardness");
  EXPECT_EQ(store_->Read(Key("Preferences"), "ShowHintBar"), "Off");
}

TEST_F(PreferencesTest, ResetKeepsTheKeysDeletesTheValuesAndKeepsTheTrialChoice) {
  store_->Write(Key("Preferences"), "LoadEstimate", "/");
  store_->Write(Key("Preferences"), "ShowStatusBar", "Off");
  store_->Write(Key("Preferences"), "MCTrials", "1000");
  store_->Write(Key("ModelsToLoad"), "/models/a.mdl", "OK");
  store_->Write(Key("Directories"), "Models", "/models");
  store_->Write(Key("Extensions"), "Report", ".txt");
  Start();
  EXPECT_FALSE(form().ViewItem(ui::MainBar::StatusBar)->isChecked());
  boxes_.Answer(platform::mrYes);
  ui::ResetPreferencesClick();
  ASSERT_EQ(boxes_.Shown().size(), 1u);
  EXPECT_EQ(boxes_.Shown()[0].text,
            "Halvermont stores your preferences, and your list of models \rto load when starting, in the Windows "
            "registry.\r\rDo you want to erase all of Halvermont's registry entries?");
  for (const char* subkey : {"Preferences", "Directories", "Extensions", "ModelsToLoad"}) {
    EXPECT_TRUE(core::RegistryExists(Key(subkey))) << subkey;
    EXPECT_TRUE(store_->ValueNames(Key(subkey)).empty()) << subkey;
  }
  EXPECT_TRUE(form().ViewItem(ui::MainBar::StatusBar)->isChecked());
  EXPECT_EQ(core::MonteCarloTrials, core::TrialChoice::Trials1000);
  EXPECT_EQ(core::StartWith, core::StartChoice::Wizard);
}

TEST_F(PreferencesTest, SetDefaultModelWritesAtOnceOnlyOnYes) {
  Start();
  boxes_.Answer(platform::mrCancel);
  ui::SetDefaultModelClick();
  EXPECT_EQ(store_->Read(Key("Preferences"), "DefaultModel"), std::nullopt);
  boxes_.Answer(platform::mrYes);
  ui::SetDefaultModelClick();
  EXPECT_EQ(store_->Read(Key("Preferences"), "DefaultModel"), "COCOMO_II.2000_Waterfall");
  EXPECT_EQ(boxes_.Shown().back().text,
            "The default model is used when creating new estimates.\r\rDo you want the current model, "
            "COCOMO_II.2000_Waterfall, \rto be loaded automatically and made the default model when Halvermont "
            "starts?");
}

// LoadEstimate by the start-up choice and the current estimate's file.
TEST_F(PreferencesTest, TheStartUpEstimateIsWrittenByTheChoiceAndTheSavedFile) {
  store_->Write(Key("Preferences"), "LoadEstimate", "/");
  Start();
  struct Case {
    core::StartChoice choice;
    const char* fileName;
    const char* written;
  } cases[] = {
      {core::StartChoice::Wizard, "/e/a.pmt", "*"},
      {core::StartChoice::Empty, "/e/a.pmt", "/"},
      {core::StartChoice::RecentEstimate, "/e/a.pmt  ", "/e/a.pmt"},
      {core::StartChoice::RecentEstimate, "", "/"},
  };
  for (const Case& c : cases) {
    core::StartWith = c.choice;
    core::curest->filename = c.fileName;
    ui::WritePreferences("");
    EXPECT_EQ(store_->Read(Key("Preferences"), "LoadEstimate"), c.written) << c.fileName;
  }
}

// An older key is copied once, with its remembered and default models.
TEST_F(PreferencesTest, TheFirstStartMigratesTheNewestOlderKeyWithItsModels) {
  test_support::TempDir dir("pelmar_migrate");
  const std::string model = WriteModelFile(dir.File("old.mdl"));
  const std::string old7 = "\\Software\\Marvolin\\Pelmar\\7.0";
  store_->Write(old7 + "\\Preferences", "ShowHintBar", "Off");
  store_->Write(old7 + "\\Preferences", "LoadEstimate", "/");
  store_->Write(old7 + "\\Preferences", "DefaultModel", "COCOMO_87");
  store_->Write(old7 + "\\ModelsToLoad", model, "OK");
  store_->Write(old7 + "\\ModelsToLoad", dir.File("gone.mdl"), "OK");
  store_->Write("Software\\Marvolin\\Pelmar\\6.0\\Preferences", "ShowStatusBar", "Off");
  Start();
  EXPECT_EQ(store_->Read(Key("Preferences"), "ShowHintBar"), "Off");
  EXPECT_EQ(store_->Read(Key("Preferences"), "ShowStatusBar"), "On");
  EXPECT_EQ(store_->Read(Key("Preferences"), "DefaultModel"), "COCOMO_87");
  EXPECT_EQ(store_->ValueNames(Key("ModelsToLoad")), std::vector<std::string>{model});
  EXPECT_NE(models::FindModelByFile(model), nullptr);
  EXPECT_FALSE(form().ViewItem(ui::MainBar::HintBar)->isChecked());

  Exit();
  store_->Write(old7 + "\\Preferences", "ShowHintBar", "On");
  Start();
  EXPECT_FALSE(form().ViewItem(ui::MainBar::HintBar)->isChecked());
}

// The store: both spellings of a key are one key, value names may hold path
// separators, and a key stays when its values go.
TEST_F(PreferencesTest, TheStoreTreatsKeysAndValueNamesAsTheRegistryDoes) {
  const std::string key = "Software\\Marvolin\\Test\\1.0";
  store_->Write("\\" + key + "\\Models", "C:\\models/a%2F.mdl", "OK");
  EXPECT_EQ(store_->Read(key + "\\Models", "C:\\models/a%2F.mdl"), "OK");
  EXPECT_EQ(store_->ValueNames("\\" + key + "\\Models"), std::vector<std::string>{"C:\\models/a%2F.mdl"});
  EXPECT_TRUE(store_->KeyExists(key));
  EXPECT_FALSE(store_->KeyExists(key + "\\Other"));
  core::DeleteValues(key, "Models");
  EXPECT_TRUE(store_->ValueNames(key + "\\Models").empty());
  EXPECT_TRUE(core::RegistryExists("\\" + key + "\\Models"));
  platform::QtRegistry again("Marvolin");
  EXPECT_TRUE(again.KeyExists(key + "\\Models"));
  again.Delete(key, "");
  EXPECT_FALSE(again.KeyExists(key));
  EXPECT_EQ(core::ReadRegistry(key, "Models", "x", "default"), "default");
}

// Every folder the main window's file dialogs keep, through the menus with
// scripted dialogs: the folder in the preferences is where the dialog starts;
// the folder of a file chosen in a run is written at exit and is where that
// dialog, and the other dialog of the same kind, starts in the next run.
TEST_F(PreferencesTest, EachDialogStartsInItsFolderOfThePreferencesAndTheChosenOneIsKeptForTheNextRun) {
  platform::ScriptedFileDialogs dialogs;
  struct Case {
    const char* item;
    const char* partner;  // the other dialog of the same folder
    const char* value;  // its name under Directories
    const char* filter;
  } cases[] = {
      {"OpenEstimate", "SaveEstimateAs", "Estimates",
       "Estimate files (*.pmt *.PMT *.pms *.PMS)|*.pmt;*.PMT;*.pms;*.PMS|All files (*.*)|*.*"},
      {"SaveEstimateAs", "OpenEstimate", "Estimates",
       "Estimate files (*.pmt *.PMT)|*.pmt;*.PMT|All files (*.*)|*.*"},
      {"LoadModel", "LoadModel", "Models",
       "Model files (*.mdl *.MDL *.mse *.MSE)|*.mdl;*.MDL;*.mse;*.MSE|All files (*.*)|*.*"},
      {"Import", "SaveCommandsAs", "Commands",
       "Command files (*.cmd *.CMD)|*.cmd;*.CMD|All files (*.*)|*.*"},
      {"SaveCommandsAs", "Import", "Commands",
       "Command files (*.cmd *.CMD)|*.cmd;*.CMD|All files (*.*)|*.*"},
      {"ImportUSCEstimate", "ImportUSCEstimate", "USC_EST",
       "USC Estimate Files (*.est *.EST)|*.est;*.EST|All files (*.*)|*.*"},
  };
  // The file name a save dialog proposes beside its folder.
  const std::map<std::string, const char*> proposedBy = {
      {"SaveEstimateAs", "Estimate1.pmt"}, {"SaveCommandsAs", "Estimate1.cmd"}};
  auto start = [&] {
    Start();
    platform::InstallFileDialogs(&dialogs);
  };
  // The dialog the item opens, cancelled.
  auto shown = [&](const char* item) {
    dialogs.Answer("");
    ui::MenuItem(form(), item)->trigger();
    QCoreApplication::processEvents();
    EXPECT_FALSE(dialogs.Shown().empty()) << item;
    return dialogs.Shown().empty() ? platform::FileDialogRequest{} : dialogs.Shown().back();
  };
  auto in = [&](const std::filesystem::path& folder, const char* item) {
    auto proposed = proposedBy.find(item);
    return proposed == proposedBy.end() ? folder.string() : (folder / proposed->second).string();
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    test_support::TempDir dir("pelmar_folders");
    const std::filesystem::path given = dir.Path() / "given";
    const std::filesystem::path chosen = dir.Path() / "chosen folder";
    std::filesystem::create_directories(given);
    std::filesystem::create_directories(chosen);
    store_->Write(Key("Directories"), c.value, given.string());
    start();
    platform::FileDialogRequest request = shown(c.item);
    EXPECT_EQ(request.initialDirectory, in(given, c.item));
    EXPECT_EQ(request.filter, c.filter);

    dialogs.Answer((chosen / "chosen.file").string());
    ui::MenuItem(form(), c.item)->trigger();
    QCoreApplication::processEvents();
    if (core::curest != nullptr) core::curest->modified = 0;
    Exit();
    EXPECT_EQ(store_->Read(Key("Directories"), c.value), chosen.string());

    start();
    EXPECT_EQ(shown(c.item).initialDirectory, in(chosen, c.item));
    EXPECT_EQ(shown(c.partner).initialDirectory, in(chosen, c.partner));
    Exit();
    platform::InstallFileDialogs(nullptr);
  }
}

// A preferences file that is damaged: the user is told which file and why,
// and the file is either left whole as it was or written whole anew, never
// in part. The model editor's store is kept the same way.
TEST_F(PreferencesTest, ADamagedPreferencesFileIsNamedWithItsCauseAndWrittenWholeOrNotAtAll) {
  namespace fs = std::filesystem;
  const fs::path file = fs::path(folder_.path().toStdString()) / "Marvolin.conf";
  ASSERT_EQ(store_->FileName(), file.string());
  auto bytes = [&file] {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  auto notSaved = [&file](const std::string& cause) {
    return std::string(platform::kPreferencesNotSaved) + "\n" + cause + ":\n" + file.string();
  };
  // A first run writes the whole set.
  Start();
  Exit();
  const std::string whole = bytes();
  ASSERT_NE(whole.find("StartWithDebugEnabled=Off"), std::string::npos);

  struct Case {
    const char* what;
    std::function<void()> damage;  // done while the program runs
    std::function<void()> undo;
    std::string told;
    bool oldKept;  // else written anew
  } cases[] = {
      {"a folder in the file's place",
       [&] {
         fs::remove(file);
         fs::create_directory(file);
       },
       [&] {
         EXPECT_TRUE(fs::is_directory(file));
         fs::remove(file);
         std::ofstream(file, std::ios::binary) << whole;
       },
       notSaved("Is a directory"), true},
      {"no room left on the disk", [] { core::LimitWritesForTests(40, ENOSPC); },
       [] { core::LimitWritesForTests(-1); }, notSaved("No space left on device"), true},
      {"text that cannot be understood",
       [&] {
         std::ofstream(file, std::ios::binary | std::ios::app) << "\x01\x02 damaged\n[Software\n";
         core::SetClock([] { return core::LocalTime{2024, 3, 5, 14, 7, 9, 0}; });
       },
       [] { core::ResetClock(); },
       std::string(platform::kPreferencesWrittenAnew) + "\nFormat error in file:\n" + file.string() + "\n" +
           platform::kDamagedFileKept + "\n" + file.string() + ".damaged-20240305-140709",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string before = bytes();
    store_ = std::make_unique<platform::QtRegistry>("Marvolin");  // as a new run of the program
    platform::InstallRegistry(store_.get());
    Start();
    boxes_.Clear();
    ui::MenuItem(form(), "ShowHintBar")->trigger();  // a preference that changes in this run
    c.damage();
    Exit();
    ASSERT_EQ(boxes_.Shown().size(), 1u);
    EXPECT_EQ(boxes_.Shown()[0].text, c.told);
    c.undo();
    if (c.oldKept) {
      EXPECT_EQ(bytes(), before);
      continue;
    }
    // Written anew: the whole set, the hint bar as this run left it, and
    // nothing of the damage.
    platform::QtRegistry again("Marvolin");
    for (const Value& v : kDefaults) {
      EXPECT_TRUE(again.Read(Key(v.subkey), v.name).has_value()) << v.subkey << " " << v.name;
    }
    EXPECT_EQ(again.Read(Key("Preferences"), "ShowHintBar"), "Off");
    EXPECT_EQ(bytes().find("damaged"), std::string::npos);
  }

  const fs::path tormetStore = fs::path(folder_.path().toStdString()) / "Marvolin" / "Tormet for Halvermont.conf";
  fs::create_directories(tormetStore);
  boxes_.Clear();
  platform::QtRegistry tormet("Marvolin", "Tormet for Halvermont");
  tormet.Write("Software\\Marvolin\\Tormet\\Preferences", "Units", "Hours");
  tormet.Delete("Software\\Marvolin\\Tormet\\Preferences", "Units");
  ASSERT_EQ(boxes_.Shown().size(), 2u);  // at start, and once of the saves
  EXPECT_EQ(boxes_.Shown()[0].text, std::string(platform::kPreferencesNotRead) + "\nIs a directory:\n" +
                                        tormetStore.string());
  EXPECT_EQ(boxes_.Shown()[1].text, std::string(platform::kPreferencesNotSaved) + "\nIs a directory:\n" +
                                        tormetStore.string());
}

// Something other than a regular file in the preferences file's place is
// neither opened nor written: the user is told at start what stands there,
// the program runs on its defaults, and the exit says that nothing was saved.
// (Named pipes: preferences_programs_test.cpp, with each program started as
// itself, so that a start that waits on one fails there and hangs nothing.)
TEST_F(PreferencesTest, WhatIsNoFileInThePreferencesPlaceIsToldAtStartAndAtExitAndNeverWritten) {
  namespace fs = std::filesystem;
  const fs::path file = fs::path(folder_.path().toStdString()) / "Marvolin.conf";
  struct Case {
    const char* what;
    std::function<bool()> plant;  // false where this system allows none
    std::string cause;
  } cases[] = {
      {"a link to /dev/null", [&] { return ::symlink("/dev/null", file.c_str()) == 0; },
       "Is a link to /dev/null, a character device"},
      {"a null device of its own", [&] { return ::mknod(file.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0; },
       "Is a character device"},
      {"a folder", [&] { return ::mkdir(file.c_str(), 0700) == 0; }, "Is a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    struct stat planted {};
    if (!c.plant() || ::lstat(file.c_str(), &planted) != 0) {
      std::fprintf(stderr, "%s: cannot be made here (%s)\n", c.what, std::strerror(errno));
      continue;
    }
    const std::string target = fs::is_symlink(file) ? fs::read_symlink(file).string() : std::string();
    boxes_.Clear();
    store_ = std::make_unique<platform::QtRegistry>("Marvolin");  // a new run of the program
    platform::InstallRegistry(store_.get());
    Start();
    EXPECT_TRUE(form().ViewItem(ui::MainBar::HintBar)->isChecked()) << "the default";
    ui::MenuItem(form(), "ShowHintBar")->trigger();
    Exit();
    std::vector<std::string> told;
    for (const platform::MessageRequest& box : boxes_.Shown()) told.push_back(box.text);
    EXPECT_EQ(told, (std::vector<std::string>{
                        std::string(platform::kPreferencesNotRead) + "\n" + c.cause + ":\n" + file.string(),
                        std::string(platform::kPreferencesNotSaved) + "\n" + c.cause + ":\n" + file.string()}));
    struct stat after {};
    ASSERT_EQ(::lstat(file.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode, planted.st_mode);
    EXPECT_EQ(after.st_ino, planted.st_ino);
    if (!target.empty()) {
      EXPECT_EQ(fs::read_symlink(file).string(), target);
    }
    if (S_ISDIR(after.st_mode)) {
      EXPECT_TRUE(fs::is_empty(file));
    }
    fs::remove(file);
  }
}

// A preferences file larger than the preferences may be (1 MiB), or with a
// line longer than a line may be (64 KiB), is refused as it is read: the
// user is told at start why, naming the size or the line, the program runs
// on its defaults and the file is never written over. One of exactly 1 MiB
// of lines is read.
TEST_F(PreferencesTest, APreferencesFileTooLargeOrWithATooLongLineIsToldAndNeverWritten) {
  namespace fs = std::filesystem;
  const fs::path file = fs::path(folder_.path().toStdString()) / "Marvolin.conf";
  const std::string head = "[General]\n";
  const struct {
    const char* what;
    std::string bytes;
    std::string cause;  // empty: read
  } cases[] = {
      {"one byte more than 1 MiB", head + std::string((1 << 20) + 1 - head.size(), '\n'),
       "The file holds 1,048,577 bytes, more than the preferences may hold (1 MiB)"},
      {"a line of 64 KiB and one byte", head + std::string(65537, 'x') + "\n",
       "Line 2 holds more than a line may hold (65,536 bytes)"},
      {"1 MiB of lines", head + std::string((1 << 20) - head.size(), '\n'), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test_support::WriteBytes(file.string(), c.bytes);
    boxes_.Clear();
    store_ = std::make_unique<platform::QtRegistry>("Marvolin");  // a new run of the program
    platform::InstallRegistry(store_.get());
    Start();
    ui::MenuItem(form(), "ShowHintBar")->trigger();
    Exit();
    std::vector<std::string> told;
    for (const platform::MessageRequest& box : boxes_.Shown()) told.push_back(box.text);
    if (c.cause.empty()) {
      EXPECT_TRUE(told.empty()) << told.front();
      EXPECT_NE(test_support::ReadBytes(file.string()), c.bytes) << "the preferences were saved";
    } else {
      EXPECT_EQ(told, (std::vector<std::string>{
                          std::string(platform::kPreferencesNotRead) + "\n" + c.cause + ":\n" + file.string(),
                          std::string(platform::kPreferencesNotSaved) + "\n" + c.cause + ":\n" + file.string()}));
      EXPECT_EQ(test_support::ReadBytes(file.string()), c.bytes);
    }
    fs::remove(file);
  }
}

// A damaged file written anew: its bytes are first set aside whole beside it,
// never over an earlier set-aside, and the file then holds every value either
// program keeps (the values of their preference tables, the remembered
// models, the keys of earlier releases) and nothing else the damage left.
TEST_F(PreferencesTest, ADamagedFileIsSetAsideWholeAndWrittenAnewWithTheProgramsValuesAlone) {
  namespace fs = std::filesystem;
  const fs::path file = fs::path(folder_.path().toStdString()) / "Marvolin.conf";
  const std::string pelmar = "Software\\Marvolin\\Halvermont\\3.0\\";
  const std::string tormet = "Software\\Marvolin\\Tormet for Halvermont\\3.0\\";
  const std::map<std::pair<std::string, std::string>, std::string> kept = {
      {{pelmar + "Extensions", "Report"}, ".txt"},
      {{pelmar + "Directories", "USC_EST"}, "/usc"},
      {{pelmar + "Preferences", "DefaultModel"}, "COCOMO_87"},
      {{pelmar + "Preferences", "MCTrials"}, "5000"},
      {{pelmar + "ModelsToLoad", "/models/a b%2F.mdl"}, "OK"},
      {{"Software\\Marvolin\\Pelmar\\6.0\\Preferences", "ShowStatusBar"}, "Off"},
      {{tormet + "Directories", "Histories"}, "/histories"},
      {{tormet + "Preferences", "StandardHints"}, "Off"},
  };
  for (const auto& [where, value] : kept) store_->Write(where.first, where.second, value);
  std::string damaged = test_support::ReadBytes(file.string());
  damaged += "[Software]\nMarvolin\\Halvermont\\3.0\\Preferences\\Garbage=1\nMarvolin\\Other\\1.0\\Junk=2\n";
  damaged += "\x01\x02 damaged\n[Software\nfoo=bar\n\xff\xfe=3\n";
  test_support::WriteBytes(file.string(), damaged);
  const std::string earlier = file.string() + ".damaged-20240305-140709";
  test_support::WriteBytes(earlier, "an earlier one");

  boxes_.Clear();
  store_ = std::make_unique<platform::QtRegistry>("Marvolin");  // a new run
  EXPECT_EQ(store_->Read(pelmar + "Preferences", "Garbage"), std::nullopt);
  ASSERT_EQ(boxes_.Shown().size(), 1u);
  EXPECT_EQ(boxes_.Shown()[0].text, std::string(platform::kPreferencesDamaged) + "\nFormat error in file:\n" +
                                        file.string());
  boxes_.Clear();
  core::SetClock([] { return core::LocalTime{2024, 3, 5, 14, 7, 9, 0}; });
  // In a folder that takes no new file, nothing is set aside, so nothing is
  // written.
  core::RefuseFilesBesideForTests(EACCES);
  store_->Write(pelmar + "Preferences", "ShowHintBar", "Off");
  core::RefuseFilesBesideForTests(0);
  ASSERT_EQ(boxes_.Shown().size(), 1u);
  EXPECT_EQ(boxes_.Shown()[0].text, std::string(platform::kPreferencesNotSaved) +
                                        "\nThe damaged file could not be kept as " + earlier +
                                        "-2 (Permission denied):\n" + file.string());
  EXPECT_EQ(test_support::ReadBytes(file.string()), damaged);
  boxes_.Clear();
  store_->Write(pelmar + "Preferences", "ShowHintBar", "Off");
  core::ResetClock();

  ASSERT_EQ(boxes_.Shown().size(), 1u);
  EXPECT_EQ(boxes_.Shown()[0].text, std::string(platform::kPreferencesWrittenAnew) + "\nFormat error in file:\n" +
                                        file.string() + "\n" + platform::kDamagedFileKept + "\n" + earlier + "-2");
  EXPECT_EQ(test_support::ReadBytes(earlier), "an earlier one");
  EXPECT_EQ(test_support::ReadBytes(earlier + "-2"), damaged);
  // What the file holds, by QSettings' own reading of it.
  QSettings written(QString::fromStdString(file.string()), QSettings::IniFormat);
  EXPECT_EQ(written.status(), QSettings::NoError);
  std::map<std::string, std::string> values;
  for (const QString& key : written.allKeys()) {
    if (!key.endsWith(QStringLiteral("%key"))) values[key.toStdString()] = written.value(key).toString().toStdString();
  }
  std::map<std::string, std::string> expected = {
      {"Software/Marvolin/Halvermont/3.0/Preferences/ShowHintBar", "Off"}};
  for (const auto& [where, value] : kept) {
    std::string key = where.first;
    std::replace(key.begin(), key.end(), '\\', '/');
    expected[key + "/" + platform::EncodeValueName(where.second).toStdString()] = value;
  }
  EXPECT_EQ(values, expected);
  // Each key marker is of a key above a value kept.
  for (const QString& key : written.allKeys()) {
    if (!key.endsWith(QStringLiteral("/%key"))) continue;
    const std::string group = key.chopped(4).toStdString();
    const bool above = std::any_of(expected.begin(), expected.end(),
                                   [&group](const auto& value) { return value.first.rfind(group, 0) == 0; });
    EXPECT_TRUE(above) << key.toStdString();
  }
}

// A damaged file is told at start, not only when it is written anew. Of the
// copies set aside beside it only the newest three stay (the one just made
// among them), whatever the clock said when they were made; a name of the
// user's own beside them stays. A save that fails (a file the user may not
// write) leaves no copy of its own, so that every start on such a file does
// not set aside one more.
TEST_F(PreferencesTest, ADamagedFileIsToldAtStartAndOnlyTheNewestCopiesStay) {
  namespace fs = std::filesystem;
  const fs::path file = fs::path(folder_.path().toStdString()) / "Marvolin.conf";
  const std::string key = "Software\\Marvolin\\Halvermont\\3.0\\Preferences";
  store_->Write(key, "MCTrials", "5000");
  const std::string damaged = test_support::ReadBytes(file.string()) + "\x01\x02 damaged\n[Software\n";
  const auto copies = [&file] {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(file.parent_path())) {
      if (entry.path().filename().string().rfind("Marvolin.conf.", 0) == 0) names.push_back(entry.path().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  };
  const std::string told = std::string(platform::kPreferencesDamaged) + "\nFormat error in file:\n" + file.string();
  test_support::WriteBytes(file.string(), damaged);
  // Three starts on a damaged file whose save fails.
  for (int start = 0; start < 3; ++start) {
    SCOPED_TRACE(start);
    boxes_.Clear();
    store_ = std::make_unique<platform::QtRegistry>("Marvolin");
    core::LimitWritesForTests(static_cast<long long>(damaged.size()), EACCES, 1000);
    store_->Write(key, "ShowHintBar", "Off");
    core::LimitWritesForTests(-1);
    ASSERT_EQ(boxes_.Shown().size(), 2u);
    EXPECT_EQ(boxes_.Shown()[0].text, told);
    EXPECT_EQ(boxes_.Shown()[1].text, std::string(platform::kPreferencesNotSaved) + "\nPermission denied:\n" +
                                          file.string());
    EXPECT_EQ(copies(), std::vector<std::string>{});
    EXPECT_EQ(test_support::ReadBytes(file.string()), damaged);
  }
  // Copies of earlier saves, one of them of a later date than the clock now
  // says, and a file of the user's own.
  const std::string base = file.string() + ".damaged-";
  const std::vector<std::string> earlier = {base + "20240301-100000", base + "20240302-100000",
                                            base + "20240302-100000-2", base + "20240302-100000-10",
                                            base + "20250101-000000"};
  for (const std::string& name : earlier) test_support::WriteBytes(name, "an earlier one");
  test_support::WriteBytes(base + "mine", "the user's own");
  boxes_.Clear();
  store_ = std::make_unique<platform::QtRegistry>("Marvolin");
  core::SetClock([] { return core::LocalTime{2024, 3, 5, 14, 7, 9, 0}; });
  store_->Write(key, "ShowHintBar", "Off");
  core::ResetClock();
  ASSERT_EQ(boxes_.Shown().size(), 2u);
  EXPECT_EQ(boxes_.Shown()[0].text, told);
  EXPECT_EQ(boxes_.Shown()[1].text, std::string(platform::kPreferencesWrittenAnew) + "\nFormat error in file:\n" +
                                        file.string() + "\n" + platform::kDamagedFileKept + "\n" + base +
                                        "20240305-140709");
  EXPECT_EQ(copies(), (std::vector<std::string>{base + "20240302-100000-10", base + "20240305-140709",
                                                base + "20250101-000000", base + "mine"}));
  EXPECT_EQ(test_support::ReadBytes(base + "20240305-140709"), damaged);
}

}  // namespace
