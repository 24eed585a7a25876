/*
 * Keeps the calibration page, the results window and the history editor behind three guarded
 * pointers and runs the menu commands that act on them. Installation creates the widgets and
 * points the core and editor hooks at them; removal deletes them and empties the hooks. A command
 * releases the active control first, so that an edit in progress counts, then calls the
 * calibration code, and last refills the windows that show the changed histories.
 */
#include "calibration/gui/CalibrationWindows.h"

#include <QLayout>
#include <QPointer>
#include <QTableWidget>
#include <QVBoxLayout>
#include <filesystem>

#include "calibration/Calibration.h"
#include "calibration/CalibrationCommands.h"
#include "calibration/EstimateImport.h"
#include "calibration/History.h"
#include "calibration/HistoryFile.h"
#include "calibration/HistoryTags.h"
#include "calibration/gui/CalResultsForm.h"
#include "calibration/gui/CalibrationPageWidget.h"
#include "calibration/gui/HistoryEditForm.h"
#include "core/Hooks.h"
#include "core/ProgramProfile.h"
#include "editor/EditorHooks.h"
#include "editor/PageFrame.h"
#include "editor/Preferences.h"
#include "modelfiles/EditorServices.h"
#include "platform/FileDialogs.h"
#include "ui/controls/InputProtocol.h"
#include "platform/qt/WindowActivation.h"

namespace calibration::gui {

namespace {

// Each pointer turns null when its widget is deleted, also when a Qt parent deletes it, so the
// functions below test them before use.
QPointer<TCalibrationPage> page;
QPointer<TCalResultsForm> results;
QPointer<THistoryEditForm> historyEditor;

// Gives 0 when no model is current.
uint8_t ModelKind() {
  const models::ModelRecord* model = modelfiles::CurrentModel();
  return model != nullptr ? model->ModelKind : 0;
}

void Release() { editor::editorHooks().ReleaseActiveControl(); }

void ReleaseForFile() {
  Release();
  editor::ForceDistributionTotals();
}

void AfterTagging() {
  FillHistoryEditForm();
  ShowCalibrationPage();
}

void RememberFolder(std::string& folder, const std::string& path) {
  folder = std::filesystem::path(path).parent_path().string();
}

// The history dialog as the preferences set it up; the chosen file's folder
// becomes its start folder. Empty when cancelled.
std::string ChooseHistoryFile(bool save, const std::string& proposed) {
  // A reference, so that RememberFolder changes the shared setup and the next dialog starts in the
  // new folder.
  editor::FileDialogSetup& setup = editor::Dialogs().histories;
  platform::FileDialogRequest request;
  request.save = save;
  request.title = save ? "Save History" : "Open History";
  request.filter = setup.filter;
  request.defaultExtension = setup.defaultExtension;
  request.initialDirectory = setup.folder;
  request.namesFile = !proposed.empty();
  if (request.namesFile) request.initialDirectory = (std::filesystem::path(setup.folder) / proposed).string();
  std::string path = platform::ChooseFile(request);
  if (!path.empty()) RememberFolder(setup.folder, path);
  return path;
}

void SaveThrough(bool (*save)(const std::string&), const std::string& proposed) {
  ReleaseForFile();
  std::string path = ChooseHistoryFile(true, proposed);
  if (!path.empty()) save(path);
}

}  // namespace

void InstallCalibrationWindows(QWidget* pageHost, QWidget* mainWindow) {
  RemoveCalibrationWindows();
  page = new TCalibrationPage(pageHost);
  // A host that already has a layout keeps it, since a widget can hold only one.
  if (pageHost->layout() == nullptr) {
    auto* layout = new QVBoxLayout(pageHost);
    layout->setContentsMargins(0, 0, 0, 0);
  }
  pageHost->layout()->addWidget(page);
  results = new TCalResultsForm(mainWindow);
  historyEditor = new THistoryEditForm(mainWindow);
  // Null once the page is gone; the editor then stays with the current history.
  historyEditor->rowHistory = [] { return page ? page->SelectedHistory() : nullptr; };
  core::hooks().ShowCalibrationPage = ShowCalibrationPage;
  core::hooks().SelectCurrentHistoryRow = [] {
    if (page) page->SelectCurrentRow();
  };
  editor::editorHooks().FillHistoryEditForm = FillHistoryEditForm;
  editor::pageFrameHooks().FocusHistoryGridSoon = [] {
    // Queued, so the focus moves only after the events now being handled. The page is tested again
    // inside because it may be deleted in between.
    if (page) QMetaObject::invokeMethod(page, [] { if (page) page->Grid()->setFocus(); }, Qt::QueuedConnection);
  };
  ui::SetInputCommandSender([](const std::string& line) {
    // Looked up at each commit, so a profile installed later is used too.
    const auto& commit = core::Profile().commitEdit;
    if (commit) commit(line);
  });
}

void RemoveCalibrationWindows() {
  delete page;
  delete results;
  delete historyEditor;
  // Empty functions rather than null ones, so a caller can still call the hooks after removal.
  core::hooks().ShowCalibrationPage = [] {};
  core::hooks().SelectCurrentHistoryRow = [] {};
  editor::editorHooks().FillHistoryEditForm = [] {};
  editor::pageFrameHooks().FocusHistoryGridSoon = [] {};
  ui::SetInputCommandSender(nullptr);
}

TCalibrationPage* CalibrationPage() { return page; }
TCalResultsForm* CalResultsForm() { return results; }
THistoryEditForm* HistoryEditForm() { return historyEditor; }

void ShowCalibrationPage() {
  if (page) page->ShowCalibrationPage();
}

void FillHistoryEditForm() {
  if (historyEditor) historyEditor->FillHistoryEditForm();
}

void ShowHistoryEditor() {
  if (!historyEditor) return;
  platform::ShowWithTheKeyboard(*historyEditor);
}

void CreateHistory1Click() {
  Release();
  CreateHistory(ModelKind());
  FillHistoryEditForm();
}

void DeleteHistory1Click() {
  Release();
  DeleteCurrentHistory();
  ShowCalibrationPage();
  FillHistoryEditForm();
}

void DeleteAllUntaggedHistories1Click() {
  Release();
  DeleteAllUntaggedHistories();
  if (page) page->SelectRow(1);
  FillHistoryEditForm();
}

void TagHistory1Click() {
  Release();
  TagHistoryCommand();
  AfterTagging();
}

void TagAllClick() {
  Release();
  TagAllHistories();
  AfterTagging();
}

void UnTagallClick() {
  Release();
  UnTagAllHistories();
  AfterTagging();
}

// The numbers 0, 1 and 2 passed by this and the next two commands match the mode button ids in the
// history editor.
void TagOrganicClick() {
  Release();
  TagModeHistories(0);
  AfterTagging();
}

void TagSemidetachedClick() {
  Release();
  TagModeHistories(1);
  AfterTagging();
}

void TagEmbeddedClick() {
  Release();
  TagModeHistories(2);
  AfterTagging();
}

void CalibrateClick(int method) {
  Release();
  // A failed calibration leaves the results window as it was, hidden or still on its earlier
  // equation.
  if (!CalibrateCommand(method) || !results) return;
  results->SelectEquation(EquationOfMethod(method));
  platform::ShowWithTheKeyboard(*results);
}

void ImportPelmarEstimate1Click() {
  ReleaseForFile();
  editor::FileDialogSetup& setup = editor::Dialogs().openEstimate;
  platform::FileDialogRequest request;
  request.title = "Import Pelmar Estimate";
  request.filter = "Estimate files (*.pmt;*.pms)|*.pmt;*.pms|All files (*.*)|*.*";
  request.initialDirectory = setup.folder;
  std::string path = platform::ChooseFile(request);
  // Cancelling ends here, before the folder, the histories or the pages are touched.
  if (path.empty()) return;
  RememberFolder(setup.folder, path);
  ImportEstimateFile(path);
  editor::editorHooks().ShowModelIdentity();
  editor::FillInTopPage(true);
  FillHistoryEditForm();
}

void OpenHistory1Click() {
  ReleaseForFile();
  std::string path = ChooseHistoryFile(false, {});
  if (!path.empty()) ReadHistoryFile(path);
  // Runs after a cancelled dialog as well, unlike the import above.
  editor::FillInTopPage(true);
  FillHistoryEditForm();
}

void SaveHistoryAs1Click() { SaveThrough(SaveHistoryAs, ProposedHistoryFileName()); }

void SaveAllHistoriesAs1Click() { SaveThrough(SaveAllHistoriesAs, "*.hst"); }

}  // namespace calibration::gui
