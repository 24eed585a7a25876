/*
 * Keeps the program's preferences in step with its registry key: extensions, folders, display and
 * start choices, View items and the list of models to load. The values live in shared state (the
 * core globals, the main window's View items, the dialog settings and the export folders); reading
 * fills that state from a key and writing stores it back, so migration is a read from the old key
 * followed by a write to the new one. InstallPreferences hands these functions to the program
 * through hooks and adds two Preferences menu items. An empty key stands for the program's own key
 * throughout reading and writing.
 */
#include "ui/main/MainPreferences.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <array>

#include "core/DebugLog.h"
#include "core/DisplayNames.h"
#include "core/Estimate.h"
#include "core/Hooks.h"
#include "core/Messages.h"
#include "core/PadCopy.h"
#include "core/Registry.h"
#include "core/TextHelpers.h"
#include "core/UiState.h"
#include "export/WorkbookExport.h"
#include "export/gui/ReportExport.h"
#include "models/Catalogue.h"
#include "platform/MessageBoxes.h"
#include "platform/Registry.h"
#include "ui/main/MainTotals.h"
#include "ui/main/MainPelmarForm.h"
#include "ui/main/MainSteps.h"

namespace ui {

namespace {

// Subkeys below the key in use. ModelsToLoad differs from the others: it has one value per model,
// whose name is the model's file name.
constexpr const char* kExtensions = "Extensions";
constexpr const char* kDirectories = "Directories";
constexpr const char* kPreferences = "Preferences";
constexpr const char* kModelsToLoad = "ModelsToLoad";
// Room for a dot and three characters; longer extensions are cut when read.
constexpr size_t kExtensionWidth = 4;

// The View items in the order of their preference names.
constexpr std::array<std::pair<MainBar, const char*>, kMainBarCount> kViewPreferences{{
    {MainBar::EstimateBar, "ShowEstimateToolbar"},
    {MainBar::ComponentBar, "ShowComponentToolbar"},
    {MainBar::ReportBar, "ShowReportToolbar"},
    {MainBar::Autoest, "ShowAutomaticEstimationResults"},
    {MainBar::Titles, "ShowTitlesOnNotebook"},
    {MainBar::HintBar, "ShowHintBar"},
    {MainBar::StatusBar, "ShowStatusBar"},
}};

// Indexed by the numeric value of core::SizingGridLayout when writing, and cast back from the
// index when reading. The order must therefore stay that of the enum, and the texts must stay as
// they are for stored values to be recognised.
constexpr std::array<const char*, 6> kReuseNames = {"Flavor_RQ",       "Hardness_RQ",     "RQ_Flavor",
                                                    "Hardness_Flavor", "Flavor_Hardness", "RQ_Hardness"};
// Indexed by the numeric value of core::MonteCarloTrials, under the same rule: the text "1000"
// stands at index 2 and so becomes the choice with value 2.
constexpr std::array<const char*, 6> kTrialNames = {"0", "500", "1000", "5000", "10000", "50000"};

// The window whose View items carry preferences; none in headless runs.
TMainPelmarForm* preferencesForm = nullptr;
// A window handed in through UseForm wins over the global one. The result can still be null, so
// callers test it before touching View items.
TMainPelmarForm* Form() { return preferencesForm != nullptr ? preferencesForm : MainPelmarForm; }

// Remembers the window until it is destroyed. A null or already remembered window returns early,
// which avoids a second connection for it.
void UseForm(TMainPelmarForm* form) {
  if (form == nullptr || form == preferencesForm) return;
  preferencesForm = form;
  // The captured pointer is only compared, not followed, because the window is already being torn
  // down. If another window has been remembered since, its pointer stays.
  QObject::connect(form, &QObject::destroyed, [form] {
    if (preferencesForm == form) preferencesForm = nullptr;
  });
}

void Log(const std::string& text) {
  if (core::DebugEnabled) core::DebugLog(text);
}

std::string KeyOrProgramKey(const std::string& key) { return key.empty() ? ProgramKey() : key; }
std::string OnOff(bool on) { return on ? "On" : "Off"; }
std::string WithoutDot(const std::string& extension) {
  // The dialogs take the extension bare while the program keeps it with its dot: ".est" gives
  // "est", and "est" or an empty text comes back unchanged.
  return !extension.empty() && extension[0] == '.' ? extension.substr(1) : extension;
}
// Only the exact text "On" counts as on; any other stored text, such as "on" or "1", reads as off.
// The default applies when there is no stored value.
bool IsOn(const std::string& key, const char* name, const char* defaultValue) {
  return core::ReadRegistry(key, kPreferences, name, defaultValue) == "On";
}

// ---- Writing ----------------------------------------------------------------

void WriteDirectories(const std::string& key) {
  // The folders have two owners: the main window's dialogs hold those for models, estimates,
  // commands and USC files, the export code those for CSVs, reports and BMPs. ReadDirectories must
  // fill the same two.
  const MainFileDialogs& d = MainDialogs();
  const exports::ExportFolders& folders = exports::Folders();
  core::WriteRegistry(key, kDirectories, "Models", d.modelsFolder);
  core::WriteRegistry(key, kDirectories, "Estimates", d.estimatesFolder);
  core::WriteRegistry(key, kDirectories, "CSVs", folders.csvs);
  core::WriteRegistry(key, kDirectories, "Commands", d.commandsFolder);
  core::WriteRegistry(key, kDirectories, "USC_EST", d.uscFolder);
  core::WriteRegistry(key, kDirectories, "Reports", folders.reports);
  core::WriteRegistry(key, kDirectories, "BMPs", folders.bmps);
}

void WriteDisplayPreferences(const std::string& key) {
  core::WriteRegistry(key, kPreferences, "DisplayEffortInPersonHours", OnOff(core::EffortInPersonHoursChecked));
  core::WriteRegistry(key, kPreferences, "DisplayCostInPersonHours", OnOff(core::CostPerPersonHourChecked));
  // Without a window there are no check marks to store, so the View values in the registry are
  // left as they were.
  if (Form() != nullptr) {
    for (const auto& [bar, name] : kViewPreferences) {
      core::WriteRegistry(key, kPreferences, name, OnOff(Form()->ViewItem(bar)->isChecked()));
    }
  }
  core::WriteRegistry(key, kPreferences, "DisplayExtraEffortDigit", OnOff(core::EffortExtraPrecisionChecked));
  const bool perHour = core::ProductivityPerHourChecked;
  const bool developed = core::ProductivityOnDevelopedSizeChecked;
  // Two flags are packed in one text: the part before the slash is the size basis, the part after
  // it the time unit. Developed size per hour gives "Dev/PH", the other size per month "Del/PM".
  core::WriteRegistry(key, kPreferences, "DisplayProductivityIn",
                      std::string(developed ? "Dev/" : "Del/") + (perHour ? "PH" : "PM"));
  core::WriteRegistry(key, kPreferences, "DisplayOfReuse", kReuseNames[static_cast<int>(core::SizingGridLayout)]);
  core::WriteRegistry(key, kPreferences, "MCTrials", kTrialNames[static_cast<int>(core::MonteCarloTrials)]);
}

// Builds the one text that encodes the start choice: "*" for the wizard, "/" for an empty start,
// otherwise the current estimate's file name. With no current estimate, or one whose file name is
// blank, a RecentEstimate choice is also stored as "/".
std::string LoadEstimateText() {
  if (core::StartWith == core::StartChoice::Wizard) return "*";
  if (core::curest != nullptr && core::StartWith != core::StartChoice::Empty) {
    std::string name = core::TrimTrailing(core::curest->filename.str());
    if (!name.empty()) return name;
  }
  return "/";
}

void WriteStartPreferences(const std::string& key) {
  core::WriteRegistry(key, kPreferences, "StandardHints", OnOff(core::ShowHints));
  core::WriteRegistry(key, kPreferences, "ShortNameInReport", OnOff(core::ShortNameInReport));
  core::WriteRegistry(key, kPreferences, "ShortNameInWindow", OnOff(core::ShortNameInWindow));
  core::WriteRegistry(key, kPreferences, "LoadEstimate", LoadEstimateText());
  // "undefined" serves as a marker for a value that is not there. Off is written only then, so a
  // setting somebody has turned on survives later writes.
  if (core::ReadRegistry(key, kPreferences, "StartWithDebugEnabled", "undefined") == "undefined") {
    core::WriteRegistry(key, kPreferences, "StartWithDebugEnabled", "Off");
  }
  const char kind = core::ModelsDisplayedKind;
  core::WriteRegistry(key, kPreferences, "ModelsDisplayed", kind == 'b' ? "Both" : kind == 'c' ? "COCOMO" : "COSYSMO");
  core::WriteRegistry(key, kPreferences, "ModelFavorites", core::FavoritesOnly ? "Favorites" : "All");
}

// ---- Reading ----------------------------------------------------------------

void ReadExtensions(const std::string& key) {
  auto read = [&key](const char* name, std::string& extension) {
    // The present extension is passed as the default, so a key without the value leaves it alone.
    // A stored ".text" would be cut to ".tex".
    extension = core::ReadRegistry(key, kExtensions, name, extension).substr(0, kExtensionWidth);
  };
  read("Report", core::ReportFileExtension);
  read("Command", core::CommandFileExtension);
  read("History", core::HistoryFileExtension);
}

// Sets extensions and filters but leaves the folders alone, so it can run again whenever the
// extensions change. A filter is a list of description and pattern pairs separated by "|".
void SetUpDialogs(MainFileDialogs& d) {
  d.openModel.defaultExtension = WithoutDot(core::ModelFileExtension());
  d.openModel.filter = "Model files (*.mdl;*.mse)|*.mdl;*.mse|All files (*.*)|*.*";
  d.openEstimate.defaultExtension = WithoutDot(core::EstimateFileExtension());
  d.openEstimate.filter = "Estimate files (*.pmt;*.pms)|*.pmt;*.pms|All files (*.*)|*.*";
  // Both saves write with WRITE, which asks before it replaces a file.
  d.saveEstimate.save = true;
  d.saveEstimate.callerAsksToReplace = true;
  d.saveEstimate.defaultExtension = d.openEstimate.defaultExtension;
  d.saveEstimate.filter = "Estimate files (*.pmt)|*.pmt|All files (*.*)|*.*";
  // The command extension can be set in the registry, so its filter is built here: ".abc" gives
  // "Command files (*.abc)|*.abc" and the default extension "abc".
  const std::string ext = core::CommandFileExtension;
  d.openImport.defaultExtension = WithoutDot(ext);
  d.openImport.filter = "Command files (*" + ext + ")|*" + ext + "|All files (*.*)|*.*";
  // Copied after openImport is complete, so that saving offers the same extension and filter as
  // opening.
  d.saveCommands = d.openImport;
  d.saveCommands.save = true;
  d.saveCommands.callerAsksToReplace = true;
  d.openUSC.defaultExtension = "est";
  d.openUSC.filter = "USC Estimate Files (*.est)|*.est|All files (*.*)|*.*";
}

void ReadDirectories(const std::string& key) {
  MainFileDialogs& d = MainDialogs();
  d.modelsFolder = core::ReadRegistry(key, kDirectories, "Models", "");
  d.estimatesFolder = core::ReadRegistry(key, kDirectories, "Estimates", "");
  d.commandsFolder = core::ReadRegistry(key, kDirectories, "Commands", "");
  d.uscFolder = core::ReadRegistry(key, kDirectories, "USC_EST", "");
  // The filters are built from the command extension, so ReadExtensions has to run before this for
  // the dialogs to show the extension just read.
  SetUpDialogs(d);
  exports::ExportFolders& folders = exports::Folders();
  folders.csvs = core::ReadRegistry(key, kDirectories, "CSVs", "");
  folders.reports = core::ReadRegistry(key, kDirectories, "Reports", "");
  folders.bmps = core::ReadRegistry(key, kDirectories, "BMPs", "");
}

// Finds the position of a stored text by exact comparison and returns the caller's fallback when
// nothing matches, so the cast to an enum at the call gets either a table index or that fallback.
template <size_t N>
int IndexOf(const std::array<const char*, N>& names, const std::string& text, int otherwise) {
  for (size_t i = 0; i < N; ++i) {
    if (text == names[i]) return static_cast<int>(i);
  }
  return otherwise;
}

void ReadDisplayPreferences(const std::string& key) {
  core::ShowHints = IsOn(key, "StandardHints", "On");
  core::EffortInPersonHoursChecked = IsOn(key, "DisplayEffortInPersonHours", "Off");
  core::CostPerPersonHourChecked = IsOn(key, "DisplayCostInPersonHours", "Off");
  core::EffortExtraPrecisionChecked = IsOn(key, "DisplayExtraEffortDigit", "Off");
  const std::string productivity = core::ReadRegistry(key, kPreferences, "DisplayProductivityIn", "Dev/PM");
  // The two flags are tested differently so that unknown text acts like the default "Dev/PM".
  // "Del/PH" gives per hour and not developed; "xyz" gives per month and developed.
  core::ProductivityPerHourChecked = productivity == "Dev/PH" || productivity == "Del/PH";
  core::ProductivityOnDevelopedSizeChecked = productivity != "Del/PH" && productivity != "Del/PM";
  if (Form() != nullptr) {
    for (const auto& [bar, name] : kViewPreferences) Form()->ViewItem(bar)->setChecked(IsOn(key, name, "On"));
  }
  const std::string reuse = core::ReadRegistry(key, kPreferences, "DisplayOfReuse", "Flavor_RQ");
  // A missing value reads as "Flavor_RQ", index 0, whereas a text that is not in the table takes
  // index 5, the last layout.
  core::SizingGridLayout = static_cast<core::SizingLayout>(IndexOf(kReuseNames, reuse, 5));
  const std::string trials = core::ReadRegistry(key, kPreferences, "MCTrials", "0");
  core::MonteCarloTrials = static_cast<core::TrialChoice>(IndexOf(kTrialNames, trials, 0));
}

void ReadStartPreferences(const std::string& key) {
  core::ShortNameInReport = IsOn(key, "ShortNameInReport", "On");
  core::ShortNameInWindow = IsOn(key, "ShortNameInWindow", "On");
  const std::string load = core::ReadRegistry(key, kPreferences, "LoadEstimate", "*");
  // The reverse of LoadEstimateText. A missing value means the wizard; a file name only sets the
  // choice here, and the name itself stays in the registry.
  core::StartWith = load == "*"   ? core::StartChoice::Wizard
                    : load == "/" ? core::StartChoice::Empty
                                  : core::StartChoice::RecentEstimate;
  const std::string kind = core::ReadRegistry(key, kPreferences, "ModelsDisplayed", "Both");
  // Text other than "Both" and "COCOMO" selects 's', matching the writer, which stores "COSYSMO"
  // for kinds other than 'b' and 'c'.
  core::ModelsDisplayedKind = kind == "Both" ? 'b' : kind == "COCOMO" ? 'c' : 's';
  core::FavoritesOnly = core::ReadRegistry(key, kPreferences, "ModelFavorites", "All") != "All";
}

// ---- Questions --------------------------------------------------------------

bool AskYes(const std::string& text, uint16_t buttons) {
  // Any answer but Yes, Cancel included, counts as a refusal.
  return core::MsgDlg(text, platform::DialogType::Confirmation, buttons) == platform::mrYes;
}

std::string ModelFile(const models::ModelRecord& model) { return core::TrimTrailing(core::FieldText(model.FileName)); }
std::string ModelName(const models::ModelRecord& model) { return core::TrimTrailing(core::FieldText(model.ShortName)); }
// A built-in model is known by a colon as the first character of its file name. Searching
// backwards from position 0 looks at that character alone, so a path such as "C:\a.mdl", with its
// colon at position 1, is not built-in.
bool IsBuiltIn(const models::ModelRecord& model) { return ModelFile(model).rfind(':', 0) == 0; }

// Copies the remembered models and the default model, which the written
// preferences do not carry, from an older key.
void CopyRememberedModels(const std::string& oldKey, const std::string& newKey) {
  for (const std::string& name : core::RegistryValueNames(oldKey, kModelsToLoad)) {
    core::WriteRegistry(newKey, kModelsToLoad, name, core::ReadRegistry(oldKey, kModelsToLoad, name, "OK"));
  }
  const std::string model = core::ReadRegistry(oldKey, kPreferences, "DefaultModel", "");
  if (!model.empty()) core::WriteRegistry(newKey, kPreferences, "DefaultModel", model);
  const std::string load = core::ReadRegistry(oldKey, kPreferences, "LoadEstimate", "");
  // WritePreferences derives LoadEstimate from the estimate open now, which may be none and would
  // then give "/". Putting the old text back keeps the remembered file name, so this must come
  // after that write.
  if (core::StartWith == core::StartChoice::RecentEstimate && !load.empty()) {
    core::WriteRegistry(newKey, kPreferences, "LoadEstimate", load);
  }
}

}  // namespace

MainFileDialogs& MainDialogs() {
  // Built on the first call, so callers find usable filters even before any preferences are read.
  // Later calls return the same object, and changes made through the reference last for the whole
  // run.
  static MainFileDialogs dialogs = [] {
    MainFileDialogs d;
    SetUpDialogs(d);
    return d;
  }();
  return dialogs;
}

void WritePreferences(const std::string& givenKey) {
  const std::string key = KeyOrProgramKey(givenKey);
  // Lives to the end of the function, so that it spans all the writes below.
  platform::RegistryBatch whole;
  core::WriteRegistry(key, kExtensions, "Report", core::ReportFileExtension);
  core::WriteRegistry(key, kExtensions, "Command", core::CommandFileExtension);
  core::WriteRegistry(key, kExtensions, "History", core::HistoryFileExtension);
  WriteDirectories(key);
  WriteDisplayPreferences(key);
  WriteStartPreferences(key);
}

void ReadPreferences(const std::string& givenKey) {
  const std::string key = KeyOrProgramKey(givenKey);
  // Extensions come first because the dialog filters set up with the directories use them. The
  // check marks are refreshed last, once all the values they may show are in place.
  ReadExtensions(key);
  ReadDirectories(key);
  ReadDisplayPreferences(key);
  ReadStartPreferences(key);
  mainSteps().ShowPreferenceChecks();
}

void LoadRememberedModels(const std::string& givenKey) {
  const std::string key = KeyOrProgramKey(givenKey);
  // An exception is logged and goes no further, so a failing model does not stop the caller; the
  // names after it are then not tried.
  try {
    for (const std::string& name : core::RegistryValueNames(key, kModelsToLoad)) {
      Log("Auto-loading " + name);
      models::LoadResult loaded = models::FindOrLoadModelByFile(name);
      Log("DBLoad() returned: " + std::to_string(loaded.error));
      // Marking the model keeps AskRememberModels from asking about it again. A name that yields
      // no model is removed from the list, so the next start does not try it.
      if (loaded.model != nullptr) loaded.model->AutoLoaded = 1;
      else core::DeleteValue(key, kModelsToLoad, name);
    }
  } catch (...) {
    Log("LoadRememberedModels() failed");
  }
}

void AskRememberModels() {
  for (models::ModelRecord* m = models::ModelList; m != nullptr; m = m->Next) {
    // Built-in models and those loaded from the list already need no question.
    if (IsBuiltIn(*m) || m->AutoLoaded) continue;
    const std::string question = "Do you want this model to be loaded automatically when " + core::ProductName() +
                                 " starts?\n        " + ModelFile(*m);
    if (AskYes(question, platform::mbYes | platform::mbNo)) {
      // The file name is the value's name, which is what LoadRememberedModels goes through; it
      // does not look at the text "OK".
      core::WriteRegistry(ProgramKey(), kModelsToLoad, ModelFile(*m), "OK");
    }
  }
}

void ForgetRememberedModels() { core::DeleteValues(ProgramKey(), kModelsToLoad); }

// Empties the stored subkeys and then sets the running program to defaults as well. Without the
// second half, the next WritePreferences would store the old choices again.
void ResetPreferences() {
  for (const char* subkey : {kDirectories, kExtensions, kModelsToLoad, kPreferences}) {
    core::DeleteValues(ProgramKey(), subkey);
  }
  if (Form() != nullptr) {
    for (const auto& [bar, name] : kViewPreferences) Form()->ViewItem(bar)->setChecked(true);
  }
  core::EffortExtraPrecisionChecked = false;
  core::EffortInPersonHoursChecked = false;
  core::CostPerPersonHourChecked = false;
  core::ProductivityPerHourChecked = false;
  core::ProductivityOnDevelopedSizeChecked = true;
  core::StartWith = core::StartChoice::Wizard;
  core::ShowHints = true;
  core::SizingGridLayout = core::SizingLayout::Flavor_RQ;
  core::ShortNameInReport = true;
  core::ShortNameInWindow = true;
  MainFileDialogs& d = MainDialogs();
  d.modelsFolder.clear();
  d.estimatesFolder.clear();
  d.commandsFolder.clear();
  exports::ExportFolders& folders = exports::Folders();
  folders.reports.clear();
  folders.csvs.clear();
  folders.bmps.clear();
  core::FavoritesOnly = false;
  core::ModelsDisplayedKind = 'b';
  mainSteps().ShowPreferenceChecks();
  // The display choices have just changed, so the window's contents are filled in anew and the
  // estimate is calculated again; the flag is raised before AutoEstimate runs.
  core::hooks().FillInDatabase(false);
  core::RecalcNeeded = true;
  AutoEstimate();
}

void MigratePreferences(const std::string& oldKey, const std::string& newKey) {
  // The values pass through the program's shared state, so the running program takes on the old
  // key's preferences as well. The copy comes last because it replaces a value that the write has
  // just stored.
  ReadPreferences(oldKey);
  WritePreferences(newKey);
  CopyRememberedModels(oldKey, newKey);
}

void MigrateRegistry(TMainPelmarForm* form) {
  // Done before the early return, so the window is remembered even when there is nothing to
  // migrate.
  UseForm(form);
  // An existing program key ends the matter, so preferences already stored under it are not
  // overwritten by older ones.
  if (core::RegistryExists(ProgramKey())) return;
  for (const std::string& oldKey : core::OlderSettingsKeys()) {
    // The first older key that exists is the one taken, so the order of the list decides which
    // settings win; the rest are not merged in.
    if (!core::RegistryExists(oldKey)) continue;
    Log("Migrating the preferences of " + oldKey);
    MigratePreferences(oldKey, ProgramKey());
    return;
  }
}

void SetDefaultModelClick() {
  // Commits the field being edited first, so that the current estimate and model are looked at
  // only after that edit has taken effect.
  if (Form() != nullptr) Form()->EWExitControl();
  if (core::curest == nullptr || core::curest->model == nullptr) return;
  const models::ModelRecord& model = *core::curest->model;
  const std::string question =
      "The default model is used when creating new estimates.\r\rDo you want the current model, " + ModelName(model) +
      ", \rto be loaded automatically and made the default model when " + core::ProductName() + " starts?";
  if (!AskYes(question, platform::mbYes | platform::mbCancel)) return;
  // A built-in model is stored by its short name and any other by its file name, so a reader of
  // DefaultModel has to expect both forms.
  core::WriteRegistry(ProgramKey(), kPreferences, "DefaultModel", IsBuiltIn(model) ? ModelName(model) : ModelFile(model));
}

void ResetPreferencesClick() {
  if (Form() != nullptr) Form()->EWExitControl();
  const std::string product = core::ProductName();
  const std::string question = product + " stores your preferences, and your list of models \rto load when starting, "
                               "in the Windows registry.\r\rDo you want to erase all of " + product +
                               "'s registry entries?";
  if (!AskYes(question, platform::mbYes | platform::mbCancel)) return;
  ResetPreferences();
  // The reset checks every View item, so the bars are stacked again to match.
  if (Form() != nullptr) Form()->LayoutMainPanels();
}

}  // namespace ui

namespace ui {

namespace {

// The menu item of that name in the Preferences menu, made when the menu
// does not have it yet.
QAction* PreferencesItem(TMainPelmarForm& form, const char* name, const char* caption) {
  // Looks the item up by object name first, so that an item the window already has is used and not
  // added twice.
  if (auto* item = form.findChild<QAction*>(QString::fromLatin1(name))) return item;
  for (QMenu* menu : form.menuBar()->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly)) {
    // The title is compared with its ampersand, so renaming the menu or moving its shortcut letter
    // would leave the item unmade and the result null.
    if (menu->title() != QLatin1String("&Preferences")) continue;
    QAction* item = menu->addAction(QString::fromLatin1(caption));
    item->setObjectName(QString::fromLatin1(name));
    return item;
  }
  return nullptr;
}

}  // namespace

// The hooks capture nothing and reach the window through Form(), which is why it is remembered
// first. The menu connections have the window as their context and so end with it.
void InstallPreferences(TMainPelmarForm& form) {
  UseForm(&form);
  core::Hooks& h = core::hooks();
  h.ReadPreferences = [](const std::string& key) { ReadPreferences(key); };
  h.WritePreferences = [](const std::string& key) {
    // Opened out here so that it covers the export folders too, not just what WritePreferences
    // stores.
    platform::RegistryBatch whole;
    WritePreferences(key);
    // WritePreferences resolves an empty key for itself, but this call is given the resolved one,
    // so both write under the same key.
    exports::gui::WriteExportFolders(KeyOrProgramKey(key));
  };
  h.LoadRememberedModels = [](const std::string& key) { LoadRememberedModels(key); };
  h.AskRememberModels = [] { AskRememberModels(); };
  h.ForgetRememberedModels = [] { ForgetRememberedModels(); };
  // The body is empty, so calling this hook does nothing.
  h.ProfileCommand = [] {};
  if (QAction* item = PreferencesItem(form, "SetDefaultModel", "&Set Default Model")) {
    QObject::connect(item, &QAction::triggered, &form, [] { SetDefaultModelClick(); });
  }
  if (QAction* item = PreferencesItem(form, "ResetPreferences", "Rese&t Preferences")) {
    QObject::connect(item, &QAction::triggered, &form, [] { ResetPreferencesClick(); });
  }
}

}  // namespace ui
