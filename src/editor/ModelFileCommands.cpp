#include "editor/ModelFileCommands.h"

#include <algorithm>
#include <filesystem>
#include <new>
#include <system_error>
#include <stdexcept>

#include "calibration/HistoryTags.h"
#include "core/Hooks.h"
#include "core/Messages.h"
#include "core/NumberText.h"
#include "core/PadCopy.h"
#include "core/TextHelpers.h"
#include "core/UiState.h"
#include "core/UserFileStream.h"
#include "core/Utf8.h"
#include "editor/EditorHooks.h"
#include "editor/PageFrame.h"
#include "editor/Preferences.h"
#include "modelfiles/DistributionTotals.h"
#include "modelfiles/EditorServices.h"
#include "modelfiles/ModelCommandProcessor.h"
#include "modelfiles/ModelFileReader.h"
#include "modelfiles/ModelFileWriter.h"
#include "models/Catalogue.h"
#include "platform/FileDialogs.h"

namespace editor {

namespace {

using models::ModelRecord;

// The first integer word of the file's first line decides how it is read.
enum class CommandFileKind { Model, History, Edits };

std::string TrimmedName(const ModelRecord& model) { return core::TrimTrailing(core::FieldText(model.ShortName)); }

// The histories that lost their tags to another model are shown again: the
// grid and the history editor were filled before the untagging, which runs
// last as the history editor's fill may set the calibration mode.
void UntagOtherModesAndShow() {
  if (!calibration::UntagOtherModes()) return;
  core::hooks().ShowCalibrationPage();
  editorHooks().FillHistoryEditForm();
}

void RefreshWholeModel() {
  ForceDistributionTotals();
  FillInTopPage(true);
  editorHooks().FillHistoryEditForm();
  editorHooks().ShowModelIdentity();
  UntagOtherModesAndShow();
}

CommandFileKind KindOfFirstLine(const std::string& line) {
  const std::string text = core::TrimLeading(line);
  const std::string word = text.substr(0, text.find_first_of(" \t"));
  bool numeric = !word.empty() && word.size() <= 4;
  for (char c : word) numeric = numeric && c >= '0' && c <= '9';
  if (!numeric) return CommandFileKind::Edits;
  const int code = std::stoi(word);
  if (word.size() == 3 && code >= 990) return CommandFileKind::Model;
  if (code >= 1000 && code <= 1033) return CommandFileKind::History;
  return CommandFileKind::Edits;
}

// Every line of the open file through the model command processor until the
// end or the first refused line; the lines read, the last one counted.
int32_t ApplyLines(std::istream& in, std::string& line, bool& accepted) {
  int32_t count = 0;
  accepted = true;
  while (accepted && modelfiles::ReadModelLine(in, line)) {
    ++count;
    accepted = modelfiles::TormetCommand(line);
  }
  if (in.bad()) throw std::runtime_error("read error");
  return count;
}

bool HasNoHelpLists(const ModelRecord& model) {
  for (int i = 1; i <= models::kProxyMax; ++i)
    for (int j = 1; j <= models::kComplexityMax; ++j)
      if (model.HelpTextLists[i][j].has_value()) return false;
  return true;
}

// Error 24 for a file that could not be opened, naming it and why: the
// system's cause, or what held it where another process did past the wait.
void TellCantOpen(const std::string& path, const core::UserFileStream& in) {
  core::CantOpenFileError(path, in.CantOpenCause());
}

// Reads the file into the fresh record made current for the duration; the
// error code (999: a bad line, whose number and text are returned; 24: the
// file could not be opened, `cause` then says why: the system's cause, or
// what held it where another process did).
int16_t ReadIntoNewModel(const std::string& path, ModelRecord* record, int32_t& count, std::string& line,
                         std::string& cause) {
  ModelRecord* previous = modelfiles::CurrentModel();
  modelfiles::SetCurrentModel(record);
  modelfiles::AllowDuplicateModelNames();
  bool accepted = false;
  bool opened = false;
  try {
    core::UserFileStream in(path);
    opened = in.is_open();
    if (!in) cause = in.CantOpenCause();
    count = in ? ApplyLines(in, line, accepted) : 0;
  } catch (...) {
    models::FreeModelRecord(record);
    modelfiles::SetCurrentModel(previous);
    throw;
  }
  const int16_t error = !opened ? 24 : accepted ? 0 : 999;
  if (error != 0) {
    models::FreeModelRecord(record);
    modelfiles::SetCurrentModel(previous);
  }
  return error;
}

std::string LinesReadText(int32_t count) { return core::FormatInt(count, 5) + " lines read, 0 errors."; }

std::string FolderOf(const std::string& path) { return std::filesystem::path(path).parent_path().string(); }

std::string Extension(const std::string& path) {
  return core::ToLowerAscii(std::filesystem::path(path).extension().string());
}

// The dialog as the preferences set it up, starting at the proposed name in
// its folder; the chosen file's folder becomes the start of its partner too.
std::string Choose(FileDialogSetup& setup, FileDialogSetup* partner, bool save, const char* title,
                   const std::string& proposed = {}) {
  platform::FileDialogRequest request;
  request.save = save;
  request.title = title;
  request.filter = setup.filter;
  request.defaultExtension = setup.defaultExtension;
  request.initialDirectory = setup.folder;
  if (!proposed.empty()) request.initialDirectory = (std::filesystem::path(setup.folder) / proposed).string();
  request.namesFile = !proposed.empty();
  std::string path = platform::ChooseFile(request);
  if (path.empty()) return path;
  setup.folder = FolderOf(path);
  if (partner != nullptr) partner->folder = setup.folder;
  return path;
}

std::string CommandFilter() {
  const std::string& ext = core::CommandFileExtension;
  return "Command files (*" + ext + ")|*" + ext + "|All files (*.*)|*.*";
}

// History lines often come in ".hcmd" files: the import offers them beside
// the command files.
std::string ImportFilter() {
  const std::string& ext = core::CommandFileExtension;
  return "Command and history files (*" + ext + ";*.hcmd)|*" + ext + ";*.hcmd|" + CommandFilter();
}

FileDialogSetup& CommandDialog() {
  FileDialogSetup& setup = Dialogs().commands;
  setup.filter = CommandFilter();
  setup.defaultExtension = core::CommandFileExtension.substr(core::CommandFileExtension.empty() ? 0 : 1);
  return setup;
}

// The model's name in UTF-8, as the file system and the dialogs take it, cut
// on a whole character where the name with its extension would be too long.
std::string FileNameFor(const ModelRecord& model, const std::string& extension,
                        size_t limit = core::kFileNameLimit) {
  return core::FitFileName(core::TextToUtf8(core::SanitizeFileName(TrimmedName(model))),
                           core::TextToUtf8(extension), limit);
}

// The bytes a model file's name may take in the folder the save dialog opens:
// a model keeps its file's whole path in 255 bytes.
size_t ModelFileNameRoom() {
  std::error_code error;
  const std::string& folder = Dialogs().saveModel.folder;
  std::filesystem::path base = folder.empty() ? std::filesystem::current_path(error)
                                              : std::filesystem::absolute(folder, error);
  if (error) base = folder;
  const size_t prefix = (base / "x").string().size() - 1;
  if (prefix >= modelfiles::kModelPathLimit) return 0;
  return std::min(core::kFileNameLimit, modelfiles::kModelPathLimit - prefix);
}

// Whether the labour distribution's phase of the fault now holds 0 %, as its
// page's check leaves a phase that does not total.
bool LaborPhaseCleared(const ModelRecord& model, const modelfiles::DistributionFault& fault) {
  if (fault.table != modelfiles::DistributionTable::Labor || fault.phase < 0 || fault.phase >= models::kPhaseCount)
    return false;
  int total = 0;
  for (int k = 1; k < models::kLaborMixRows; ++k) total += model.LaborMix[k][fault.phase];
  return total == 0;
}

// The tables of the model that do not total, one after the other.
std::string FaultsText(const ModelRecord& model, const std::vector<modelfiles::DistributionFault>& faults) {
  std::string text;
  for (const modelfiles::DistributionFault& fault : faults) {
    if (!text.empty()) text.append("; ");
    text.append(modelfiles::DistributionFaultText(model, fault));
    if (LaborPhaseCleared(model, fault)) text.append(" (now set to 0)");
  }
  return text;
}

void Warn(const std::string& text) { core::MsgDlg(text, platform::DialogType::Warning, platform::mbOK); }

// A model read from a file keeps tables that do not total, for the user to
// correct; the user is told which they are (faults: as the file held them).
void TellFaultsRead(const ModelRecord& model, const std::vector<modelfiles::DistributionFault>& faults,
                    const std::string& path) {
  if (faults.empty()) return;
  std::string text = core::Concat({"In the model file ", path, ", ", FaultsText(model, faults), "."});
  if (!modelfiles::DistributionFaults(model).empty()) text.append("  The model is not saved until its tables total.");
  Warn(text);
}

// A model is never saved while a table does not total.
bool TablesTotalForSaving() {
  const ModelRecord* model = modelfiles::CurrentModel();
  if (model == nullptr) return false;
  const std::vector<modelfiles::DistributionFault> faults = modelfiles::DistributionFaults(*model);
  if (faults.empty()) return true;
  Warn(core::Concat({"The model was not saved: ", FaultsText(*model, faults), ".  Correct it first."}));
  return false;
}

}  // namespace

void OpenModelFile(const std::string& path) {
  // A path longer than a model keeps is refused with the rule, never cut to
  // name some other file.
  const models::LoadResult loaded = modelfiles::DBLoad(core::TrimTrailing(path), modelfiles::DistributionCheck::Keep);
  if (loaded.told) {
    // Told already (the path's rule, what holds the file, or a refused name in one box).
  } else if (loaded.error == 24) {
    modelfiles::TellCantOpenModelFile(core::TrimTrailing(path));
  } else if (loaded.error != 0) {
    core::Error(loaded.error);
  } else {
    const std::vector<modelfiles::DistributionFault> faults = modelfiles::DistributionFaults(*loaded.model);
    modelfiles::SetCurrentModel(loaded.model);
    loaded.model->Modified = 0;
    ForceDistributionTotals();
    editorHooks().ReleaseActiveControl();
    FillInTopPage(true);
    editorHooks().FillHistoryEditForm();
    editorHooks().ShowModelIdentity();
    core::Message("Loaded: " + path);
    TellFaultsRead(*loaded.model, faults, path);
  }
  UntagOtherModesAndShow();
}

// A model saved under a path longer than a model keeps could not be opened
// again: the path is refused here, with the rule.
bool SaveModelAs(const std::string& path, const std::string& debugLabel) {
  return TablesTotalForSaving() && modelfiles::ModelPathFits(path) && modelfiles::SaveModelFile(path, true, debugLabel);
}

bool SaveCommandsAs(const std::string& path) { return modelfiles::SaveModelFile(path, false); }

void ImportModelFile(const std::string& path) {
  ModelRecord* record = models::NewCOCOMO85Model();
  int16_t error = 37;
  int32_t count = 0;
  std::string line, cause;
  std::vector<modelfiles::DistributionFault> faults;
  if (record != nullptr) error = ReadIntoNewModel(path, record, count, line, cause);
  if (error == 0) {
    faults = modelfiles::DistributionFaults(*record);
    record->FileName = core::PadText255(path);
    modelfiles::AddModelUnique(record);
    if (HasNoHelpLists(*record)) modelfiles::SetNoHelpTexts(*record);
    record->Modified = 1;
  }
  RefreshWholeModel();
  if (error == 999) modelfiles::ShowBadLine(count, line);
  else if (error == 24) core::CantOpenFileError(path, cause);
  else if (error != 0) core::Error(error);
  else core::Message(LinesReadText(count));
  if (error == 0) TellFaultsRead(*record, faults, path);
}

void ImportModelCommands(const std::string& path, bool ask) {
  if (ask && !core::GetPermission(3)) return;
  core::UserFileStream in(path);
  if (!in) {
    TellCantOpen(path, in);
    return;
  }
  modelfiles::ForbidDuplicateModelNames();
  std::string line;
  bool accepted = false;
  const int32_t count = ApplyLines(in, line, accepted);
  RefreshWholeModel();
  if (accepted) core::Message(LinesReadText(count));
  else core::Message("Error reading model command file.  Line " + core::FormatInt(count, 5) + " is bad.");
}

void ImportCommandsFile(const std::string& path) {
  const core::PipeLooksKept looks;
  try {
    core::UserFileStream in(path, core::OpenFor::kFirstBytes);
    std::string first;
    if (!in) {
      TellCantOpen(path, in);
    } else {
      modelfiles::ReadModelLine(in, first);
      in.close();
      switch (KindOfFirstLine(first)) {
        case CommandFileKind::Model: ImportModelFile(path); break;
        case CommandFileKind::History: ImportModelCommands(path, false); break;
        case CommandFileKind::Edits: ImportModelCommands(path, true); break;
      }
    }
  } catch (const std::bad_alloc&) {
    RefreshWholeModel();
    core::OutOfMemoryError(path);
  } catch (const std::exception&) {
    RefreshWholeModel();
    core::Message("Error reading file " + path);
  }
  modelfiles::ForbidDuplicateModelNames();
}

bool CopyModel() {
  const ModelRecord* current = modelfiles::CurrentModel();
  ModelRecord* copy = current != nullptr ? models::AllocModelRecord() : nullptr;
  if (copy == nullptr) {
    core::Error(37);
    return false;
  }
  const std::string name = modelfiles::FirstFreeModelName();
  *copy = *current;
  core::PadCopy(name, copy->ShortName);
  for (int i = 1; i <= models::kProxyMax; ++i)
    for (int j = 1; j <= models::kComplexityMax; ++j)
      copy->HelpTextLists[i][j] = current->HelpTextLists[i][j].value_or(std::vector<std::string>{});
  models::PushModel(copy);
  copy->Modified = 1;
  modelfiles::SetCurrentModel(copy);
  editorHooks().ShowModelIdentity();
  FillInTopPage(true);
  editorHooks().FillHistoryEditForm();
  return true;
}

std::string ProposedModelFileName(const ModelRecord& model) {
  return FileNameFor(model, ".mdl", ModelFileNameRoom());
}

std::string ProposedSaveModelName(const ModelRecord& model) {
  const std::string file = core::TrimTrailing(core::FieldText(model.FileName));
  if (Extension(file) == core::ToLowerAscii(core::CommandFileExtension)) return ProposedModelFileName(model);
  return std::filesystem::path(file).filename().string();
}

std::string ProposedCommandFileName(const ModelRecord& model) {
  return FileNameFor(model, core::CommandFileExtension);
}

void OpenModel1Click() {
  const std::string path = Choose(Dialogs().openModel, &Dialogs().saveModel, false, "Open Model");
  if (!path.empty()) {
    OpenModelFile(path);
  } else {
    UntagOtherModesAndShow();
  }
}

void SaveModelAs1Click() {
  const ModelRecord* model = modelfiles::CurrentModel();
  if (model == nullptr || !TablesTotalForSaving()) return;
  const std::string path =
      Choose(Dialogs().saveModel, &Dialogs().openModel, true, "Save Model As", ProposedModelFileName(*model));
  if (!path.empty()) SaveModelAs(path);
}

void SaveModel1Click() {
  const ModelRecord* model = modelfiles::CurrentModel();
  if (model == nullptr || !TablesTotalForSaving()) return;
  const char first = model->FileName[0];
  if (first == ' ' || first == ':' || first == '\0') {
    SaveModelAs1Click();
    return;
  }
  const std::string path =
      Choose(Dialogs().saveModel, &Dialogs().openModel, true, "Save Model", ProposedSaveModelName(*model));
  if (!path.empty()) SaveModelAs(path, "SaveModel");
}

void SaveCommandsAs1Click() {
  const ModelRecord* model = modelfiles::CurrentModel();
  if (model == nullptr) return;
  const std::string path = Choose(CommandDialog(), nullptr, true, "Save Commands As", ProposedCommandFileName(*model));
  if (!path.empty()) SaveCommandsAs(path);
}

void ImportCommands1Click() {
  FileDialogSetup& setup = CommandDialog();
  setup.filter = ImportFilter();
  const std::string path = Choose(setup, nullptr, false, "Import Commands");
  if (!path.empty()) ImportCommandsFile(path);
  modelfiles::ForbidDuplicateModelNames();
}

void CopyModel1Click() { CopyModel(); }

}  // namespace editor
