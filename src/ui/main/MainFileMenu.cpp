// The File menu and the estimate tool bar: new, open, save, copy and close
// estimates, models, command files and USC imports. Each action issues its
// command line; the command handlers do the work and report failures.
#include <QApplication>
#include <QCursor>
#include <QFileInfo>
#include <cerrno>

#include "commands/CommandQueue.h"
#include "commands/EstimateFileReader.h"
#include "commands/UscImport.h"
#include "core/DisplayNames.h"
#include "core/Estimate.h"
#include "core/Hooks.h"
#include "core/Messages.h"
#include "core/ReplacingOutput.h"
#include "core/TextHelpers.h"
#include "core/Utf8.h"
#include "core/UserFileStream.h"
#include "core/Utilities.h"
#include "core/WindowRules.h"
#include "models/gui/ModelForm.h"
#include "modelfiles/CountedWriter.h"
#include "modelfiles/ModelFileReader.h"
#include "platform/FileDialogs.h"
#include "platform/qt/PostedCalls.h"
#include "ui/controls/InputProtocol.h"
#include "ui/main/MainMenus.h"
#include "ui/main/MainPreferences.h"

namespace ui {

namespace {

std::string FolderOf(const std::string& path) {
  return QFileInfo(QString::fromStdString(path)).absolutePath().toStdString();
}

// The dialog opens in the folder of its kind of file, with the proposed file
// name (if any) selected; the answer is the chosen path, empty when
// cancelled. The chosen file's folder becomes the folder's new value.
std::string Choose(const platform::FileDialogRequest& dialog, std::string& folder, const std::string& proposed = {}) {
  platform::FileDialogRequest request = dialog;
  request.filter = core::CaseBlindFilter(dialog.filter);
  request.initialDirectory = folder;
  if (!proposed.empty()) request.initialDirectory = folder.empty() ? proposed : folder + "/" + proposed;
  request.namesFile = !proposed.empty();
  std::string chosen = platform::ChooseFile(request);
  if (!chosen.empty()) folder = FolderOf(chosen);
  return chosen;
}

bool Quoted(const std::string& text, std::string& quoted) { return core::QuoteText(text, quoted); }

void SendQuoted(const std::string& word, const std::string& text) {
  std::string quoted;
  if (Quoted(text, quoted)) commands::DoCommand(word + " " + quoted);
}

bool IsKind(const core::EstimateRecord* e, int kind) {
  return e != nullptr && e->model != nullptr && e->model->ModelKind == kind;
}

// The estimate just made, of the other family's model, made one of this
// family's; false when it could not be.
bool MakeOfKind(TMainPelmarForm& form, core::EstimateRecord* e, int modelKind) {
  if (!core::ResetEstimate(e, modelKind)) return false;
  // Its one component was made for the other family's model: it is sized
  // as a new component of this model is.
  if (e->topcomponent != nullptr) e->topcomponent->sizedriversizing = e->model->ProxiesEnabled;
  core::hooks().FillInDatabase(true);
  GetInputAbandon(&form);
  core::hooks().FillInComponent();
  core::hooks().FillInEstimate();
  e->needscalc = 1;
  e->modified = 1;
  commands::DoCommand("GOTO .c");
  return true;
}

}  // namespace

void NewEstimateClick(TMainPelmarForm& form, int modelKind) {
  form.EWExitControl();
  const std::string name = core::FirstFreeEstimateName();
  commands::DoCommand("ESTCREATE " + name);
  // Only the estimate just made is reset, never the one current before a
  // refused ESTCREATE.
  core::EstimateRecord* e = core::curest;
  if (e == nullptr || !core::SameName(e->name.str(), name)) return;
  if (!IsKind(e, modelKind) && !MakeOfKind(form, e, modelKind)) return;
  // Its name field, the new estimate's first, takes the keyboard with the
  // name selected: a name typed at once replaces it.
  TMyEdit* field = form.Field("EName");
  if (field != nullptr && field->isVisible() && field->isEnabled()) field->setFocus(Qt::TabFocusReason);
}

void OpenEstimateClick(TMainPelmarForm& form) {
  form.EWExitControl();
  commands::WaitForQueueToEmpty();
  std::string name = Choose(MainDialogs().openEstimate, MainDialogs().estimatesFolder);
  if (name.empty()) return;
  core::RecoverInterruptedWrite(name);
  if (core::TellWhyUnreadable(name)) return;
  core::UserFileStream file(name, core::OpenFor::kFirstBytes);
  if (!file) {
    core::CantOpenFileError(name, file.CantOpenCause());
    return;
  }
  std::string first = core::ReadFileChars(file, 3);
  file.close();
  if (first == "998" || first == "997") {
    commands::ReadTextEstimateFile(name);
    return;
  }
  std::string quoted;
  if (Quoted(name, quoted)) commands::RealDoCommand("LOAD " + quoted);
}

void SaveEstimateClick(TMainPelmarForm& form) {
  form.EWExitControl();
  core::EstimateRecord* e = core::curest;
  if (e == nullptr) return;
  if (e->filename.str().empty()) {
    SaveEstimateAsClick(form);
    return;
  }
  modelfiles::SetEstimateFileMode();
  SendQuoted("WRITE", e->filename.str());
}

void SaveEstimateAsClick(TMainPelmarForm& form) {
  core::EstimateRecord* e = core::curest;
  if (e == nullptr) return;
  std::string proposed = e->filename.str();
  if (proposed.empty()) {
    proposed = core::FitCp1252FileName(core::SanitizeFileName(e->name.str()), core::EstimateFileExtension());
  }
  MainFileDialogs& dialogs = MainDialogs();
  std::string name = Choose(dialogs.saveEstimate, dialogs.estimatesFolder,
                            QFileInfo(QString::fromStdString(proposed)).fileName().toStdString());
  if (name.empty()) return;
  // A name too long for the WRITE command cannot be written: the user is told
  // so (the cause is its length), and the estimate keeps the name it had.
  if (name.size() > core::kMaxQuotedText) {
    core::OutputFileError(name, ENAMETOOLONG);
    return;
  }
  e->filename = name;
  SaveEstimateClick(form);
}

void SaveCommandsAsClick(TMainPelmarForm&) {
  if (core::curest == nullptr) return;
  const std::string proposed = core::FitCp1252FileName(core::SanitizeFileName(core::curest->name.str()), ".cmd");
  std::string name = Choose(MainDialogs().saveCommands, MainDialogs().commandsFolder, proposed);
  if (name.empty()) return;
  modelfiles::ClearEstimateFileMode();
  SendQuoted("WRITE", core::TrimTrailing(name));
}

// Reads a command file, as the READ command does.
void ImportClick(TMainPelmarForm& form) {
  form.EWExitControl();
  std::string name = Choose(MainDialogs().openImport, MainDialogs().commandsFolder);
  if (!name.empty()) SendQuoted("READ", core::TrimTrailing(name));
}

void CopyEstimateClick(TMainPelmarForm&) { commands::DoCommand("ESTCOPY " + core::FirstFreeEstimateName()); }

void CloseEstimateClick(TMainPelmarForm&) {
  if (core::curest != nullptr) SendQuoted("ESTDELETE", core::curest->name.str());
}

void LoadModelClick(TMainPelmarForm& form) {
  std::string name = Choose(MainDialogs().openModel, MainDialogs().modelsFolder);
  if (name.empty()) return;
  // The model keeps its file's whole path: a longer one is refused here, with
  // the rule; any that fits goes whole into the command.
  const std::string path = core::TrimTrailing(name);
  if (modelfiles::ModelPathFits(path)) commands::DoCommand("DBLOAD \"" + path + "\"");
  platform::PostMessageCall(&form, um_EWActivateNone, [&form] { EWActivateNone(form); });
}

void ImportUSCEstimateClick(TMainPelmarForm&) {
  std::string name = Choose(MainDialogs().openUSC, MainDialogs().uscFolder);
  if (name.empty()) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  try {
    commands::ImportUSCFile(name);
  } catch (...) {
    QApplication::restoreOverrideCursor();
    throw;
  }
  QApplication::restoreOverrideCursor();
}

void SelectModel(TMainPelmarForm& form) {
  form.EWExitControl();
  models::ShowModelForm(&form);
}

// The model file asked for while an estimate file names a missing model.
std::string ChooseModelFile() { return Choose(MainDialogs().openModel, MainDialogs().modelsFolder); }

}  // namespace ui
