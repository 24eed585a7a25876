// The estimation program's start-up in the main window: preferences and the
// debug switch, program initialisation, the layout of the bars, the start-up
// estimate, the default models, the first refresh, the file named at start
// and the optional wizard.
#include <QApplication>
#include <QDir>
#include <QMenuBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QThread>
#include <sstream>
#include <utility>

#include "commands/CommandQueue.h"
#include "commands/EstimateFileReader.h"
#include "commands/FileState.h"
#include "commands/Tokenizer.h"
#include "core/DebugLog.h"
#include "core/DisplayNames.h"
#include "core/Estimate.h"
#include "core/gui/HourglassCursor.h"
#include "core/Hooks.h"
#include "core/Messages.h"
#include "core/PadCopy.h"
#include "core/ProgramProfile.h"
#include "core/ReplacingOutput.h"
#include "core/Startup.h"
#include "core/UserFileStream.h"
#include "core/UiState.h"
#include "core/Utilities.h"
#include "export/gui/ReportExport.h"
#include "modelfiles/CountedWriter.h"
#include "models/Catalogue.h"
#include "platform/BoxOpening.h"
#include "platform/MessageBoxes.h"
#include "platform/qt/WindowActivation.h"
#include "platform/Registry.h"
#include "reports/gui/ReportWindows.h"
#include "ui/controls/ColorForm.h"
#include "ui/dialogs/ConstrainProject.h"
#include "ui/dialogs/CostDriverEditor.h"
#include "ui/dialogs/DistributionDialogs.h"
#include "ui/help/HelpWindow.h"
#include "ui/wizards/EstimateWizard.h"
#include "ui/main/MainFillIns.h"
#include "ui/main/MainMenus.h"
#include "ui/main/MainPages.h"
#include "ui/main/MainPelmarForm.h"
#include "ui/main/MainTabs.h"
#include "ui/main/MainTotals.h"
#include "ui/main/PelmarApplication.h"
#include "ui/controls/FormPosition.h"

namespace ui {

namespace {

void Log(const std::string& text) {
  if (core::DebugEnabled) core::DebugLog(text);
}

// A box of the file named at start has the main window behind it, showing
// what the file's lines so far did and painted, as a wait has.
void ShowBeforeTheStartFilesBoxes() {
  static const bool listening = (platform::AddBoxOpeningListener([] {
                                   if (MainPelmarForm == nullptr ||
                                       QThread::currentThread() != MainPelmarForm->thread()) {
                                     return;
                                   }
                                   const bool lookedAt =
                                       core::StartFileLookedAt() && !MainPelmarForm->isVisible();
                                   if (!lookedAt && !core::StartupFileRunning()) return;
                                   MainPelmarForm->ShowStartFileSoFar();
                                   core::PaintWindowsNow();
                                 }),
                                 true);
  (void)listening;
}

void LogCurrentEstimate() {
  Log(core::curest ? "curest is \"" + core::curest->name.str() + "\"" : std::string("curest is nil"));
}

}  // namespace

std::string ProgramKey() { return core::SettingsKey(); }

std::string ReadPreference(const std::string& name, const std::string& defaultValue) {
  return platform::ReadRegistryString(ProgramKey() + "\\Preferences", name, defaultValue);
}

void TMainPelmarForm::startUp() {
  if (started_) return;
  started_ = true;
  LaidOutWidth = 0;
  SetApplicationExceptionHandler([this](const std::string& message) { AppException(message); });
  // The name, not the display name: Qt would add a display name to every window's title.
  QCoreApplication::setApplicationName(QString::fromStdString(core::ApplicationTitle()));
  SetHintColour();
  MigrateRegistry();
  core::DebugEnabled = false;
  if (ReadPreference("StartWithDebugEnabled", "Off") == "On") core::DebugEnabled = true;
  FrameHeight = menuBar()->sizeHint().height();
  LaidOutWidth = width();
  for (int i = 0; i < kNotebookPageCount; ++i) {
    QString name = i == 5 ? QStringLiteral("Sizing") : QString::fromLatin1(kNotebookPageNames[i]);
    if (tabSet_->count() <= i) tabSet_->addTab(name);
    else tabSet_->setTabText(i, name);
  }
  notebook_->setCurrentIndex(tabSet_->currentIndex());
  MainPelmarForm = this;
  if (core::DebugEnabled) {
    std::ostringstream id;
    id << QThread::currentThreadId();
    core::DebugLog("Main ThreadID  = " + id.str());
  }
  InstallMainWindowHooks(*this);
  InstallPageFillIns(*this);
  InstallMainHandlers(*this);
  InstallCostDriverEditor();
  InstallConstrainProject();
  InstallEstimateWizard();
  InstallDistributionMenu(*this);
  EnableSeamControls(*this);
  reports::gui::InstallReportWindowHooks();
  exports::gui::InstallReportExport();
  InstallRefreshHooks();
  InstallProgramHelpTexts();
  exports::gui::ReadExportFolders(ProgramKey());
  bool wizardAtStart = false;
  try {
    commands::PendingLines.clear();
    ShowBeforeTheStartFilesBoxes();
    core::InitializeProgram();
    LayOutOnScreen();
    ChooseStartupEstimate(wizardAtStart);
    commands::RealDoCommand("goto .c");
    core::hooks().LoadRememberedModels(ProgramKey());
    if (core::curest) core::curest->modified = 0;
    ChooseStartupModels();
    commands::RealDoCommand("goto .c");
    core::hooks().FillInEstimate();
  } catch (const std::exception& e) {
    Log(std::string("Main FormCreate() failed: ") + e.what());
    core::MsgDlg("Out of Windows Resources.  Close some programs, then run " + core::ProductName() + " again.",
                 platform::DialogType::Error, platform::mbOK);
    core::SaveAndTerminate(1);
  }
  ColorForm(this);
  qApp->setProperty("helpFile", QDir(QCoreApplication::applicationDirPath())
                                    .filePath(QString::fromStdString(core::HelpFileBaseName() + ".chm")));
  RunStartupFile();
  DeleteUntouchedPlaceholder();
  setAcceptDrops(true);
  if (core::curest == nullptr || (core::curest->model && core::curest->model->ModelKind == models::kModelKindCOSYSMO)) {
    wizardAtStart = false;
  }
  if (wizardAtStart) {
    Log("Main FormCreate() about to launch wizard");
    if (ShowStartupWizard) ShowStartupWizard();
    else ShowEstimateWizard(this, "Estimate1", true);
  }
  Log("Main FormCreate() about to click on tab 0.");
  tabSet_->setCurrentIndex(0);
  notebook_->setCurrentIndex(std::max(0, NotebookPageOfTab(*this, 0)));
  UpdateNewEstimateButtons();
  Log("Main FormCreate() complete");
}

void TMainPelmarForm::ChooseStartupEstimate(bool& wizardAtStart) {
  LogCurrentEstimate();
  if (core::CommandLineFileGiven()) {
    startupFile_ = commands::Argv[1];
  } else {
    std::string load = ReadPreference("LoadEstimate", "*");
    Log("Registry estimate-to-load = \"" + load + "\"");
    if (load == "*") wizardAtStart = true;
    else if (load != "/") LoadStartupEstimateFile(load);
  }
  LogCurrentEstimate();
}

// A text estimate is loaded now and run once the window is filled; an older
// binary estimate (or anything else) goes to LOAD at once.
void TMainPelmarForm::LoadStartupEstimateFile(const std::string& name) {
  commands::SetFileNameArgument(name);
  bool loaded = false;
  core::RecoverInterruptedWrite(name);
  const core::PipeLooksKept looks;
  core::UserFileStream file(name, core::OpenFor::kFirstBytes);
  if (file.held()) {
    // Told once, after the one wait; LOAD would wait again.
    core::CantOpenFileError(name, file.failure());
    return;
  }
  if (file) {
    std::string first = core::ReadFileChars(file, 3);
    file.close();
    Log("First 3 characters of file are: \"" + first + "\"");
    if (first == "998" || first == "997") {
      Log("Registry estimate-to-load is ASCII 99N file");
      modelfiles::SetEstimateFileMode();
      loaded = commands::LoadEstimateIntoMemo(name);
      if (loaded) startupFile_ = name;
    }
  }
  if (!loaded) {
    Log("Registry estimate-to-load is binary");
    commands::LoadCommand();
  }
}

void TMainPelmarForm::ChooseStartupModels() {
  models::ModelRecord* model = nullptr;
  std::string preferred = ReadPreference("DefaultModel", "");
  if (!preferred.empty()) {
    model = models::FindOrLoadModelByName(preferred);
    if (model == nullptr) {
      platform::UserRegistry().Write(ProgramKey() + "\\Preferences", "DefaultModel", "");
    } else if (model->ModelKind == models::kModelKindCOSYSMO) {
      models::SetDefaultCOSYSMODatabase(model);
    } else {
      models::SetDefaultCOCOMODatabase(model);
    }
  }
  if (model == nullptr) {
    model = NewEstimateIsCOCOMO() ? models::EnsureDefaultCOCOMODatabase() : models::EnsureDefaultCOSYSMODatabase();
  }
  core::EstimateRecord* placeholder = core::ournonameestimate;
  if (placeholder != nullptr && model != nullptr) {
    placeholder->model = model;
    placeholder->modelfilename = core::FieldText(model->FileName);
    placeholder->startpoint = model->DefaultStartPoint;
    placeholder->modified = 0;
  }
}

// The file named at start: a command file or a text estimate from the command
// line, or the text estimate of the LoadEstimate preference.
void TMainPelmarForm::RunStartupFile() {
  if (core::CommandLineFileGiven()) {
    core::RunCommandLineFile();
  } else if (!startupFile_.empty() && !commands::PendingLines.empty()) {
    core::RunStartupEstimate(startupFile_);
  }
}

void TMainPelmarForm::LayOutOnScreen() {
  LayoutMainPanels();
  if (ScreenHeight() - 20 < height()) {
    for (MainBar bar : {MainBar::ReportBar, MainBar::Titles, MainBar::HintBar}) ViewItem(bar)->setChecked(false);
    LayoutMainPanels();
  }
  CentreOnScreen(*this);
}

void TMainPelmarForm::ShowStartFileSoFar() {
  if (core::StartFileLookedAt() && !isVisible()) {
    // The file looked at (refused, or read at length) as the program
    // starts, before the window was laid out: the window, laid out, with no
    // line of it run.
    LayOutOnScreen();
    platform::ShowWithTheKeyboard(*this);
    return;
  }
  if (core::StartupFileRunning() && core::curest != nullptr) {
    // The fillers pass over a file being read; they fill the window here as
    // at the end of the read, and the read goes on as it was.
    struct ReadingAgain {
      bool reading = std::exchange(commands::ReadingEstimateFile, false);
      bool importing = std::exchange(commands::ImportingUSCFile, false);
      ~ReadingAgain() {
        commands::ReadingEstimateFile = reading;
        commands::ImportingUSCFile = importing;
      }
    } const pause;
    core::hooks().FillInComponent();
    core::hooks().FillInEstimate();
    if (core::AutomaticEstimation) core::hooks().AutoEstimate();
  }
  if (!isVisible()) platform::ShowWithTheKeyboard(*this);
}

void TMainPelmarForm::DeleteUntouchedPlaceholder() {
  core::EstimateRecord* first = core::FindEstimate("Estimate1");
  if (first == nullptr || first == core::curest || first != core::ournonameestimate || first->modified) return;
  Log("Deleting ournonameestimate (Estimate1)");
  core::DeleteEstimate(first);
  core::hooks().FillInEstimate();
}

}  // namespace ui
