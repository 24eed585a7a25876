/*
 * Fills in the profile through which the shared code learns this program's names, error numbers
 * and calculation switches, and supplies the two functions it calls back: one for the edited
 * model, one for committing an edit. An edit becomes a line in EditCellCommandLine and takes
 * effect in CommitModelEdit.
 */
#include "editor/TormetProfile.h"

#include "core/Equations.h"
#include "core/TextHelpers.h"
#include "core/Utf8.h"
#include "editor/EditorHooks.h"
#include "editor/PageFrame.h"
#include "modelfiles/EditorServices.h"
#include "modelfiles/ModelCommandProcessor.h"

namespace editor {

namespace {

constexpr size_t kMaxCommandLine = 255;

const models::ModelRecord* EditedModel() { return modelfiles::CurrentModel(); }

}  // namespace

core::ProgramProfile TormetProfile() {
  core::ProgramProfile p;
  p.applicationTitle = "Tormet";
  p.programName = "Tormet";
  p.productTitle = "Tormet for Halvermont 3.03";
  p.helpFileBaseName = "Tormet for Halvermont";
  p.registryProductName = "Tormet for Halvermont";
  p.versionText = "3.0";
  p.messageTable = core::TormetMessageTable;
  // The index is the shared calculation's kind of error, the value this program's number for it.
  p.calculationErrors[core::kCalcUndefinedRating] = 40;
  p.calculationErrors[core::kCalcPowerFailed] = 69;
  p.calculationErrors[core::kCalcMaintenanceTooLarge] = 50;
  p.calculationErrors[core::kCalcDurationTooLong] = 46;
  p.calculationErrors[core::kCalcEffortTooLarge] = 45;
  p.calculationErrors[core::kCalcEafTooSmall] = 73;
  p.monteCarlo = false;
  p.nominalScedSweep = true;
  p.switchesAutoEstimation = false;
  p.commandLanguage = false;
  // The function is stored, not its result, so a later change of the current model is picked up.
  p.displayModel = EditedModel;
  p.commitEdit = CommitModelEdit;
  return p;
}

void InstallTormetProfile() { core::InstallProgramProfile(TormetProfile()); }

bool EditCellCommandLine(const std::string& prefix, const std::string& text, std::string& line) {
  std::string quoted;
  // Cleared before quoting, so that a caller never finds an old command in it after a failure.
  line.clear();
  if (!core::QuoteText(text, quoted)) return false;
  // The limit covers the prefix, the blank and the quotes together, not just the text.
  line = core::TextBytePrefix(prefix + " " + quoted, kMaxCommandLine);
  return true;
}

void CommitModelEdit(const std::string& line) {
  // The command runs first because the views refreshed after it are to show its result.
  modelfiles::TormetCommand(line);
  FillInTopPage(false);
  editorHooks().FillHistoryEditForm();
  editorHooks().ShowModelIdentity();
}

bool ModelPhaseEnabled(int phase) {
  const models::ModelRecord* model = modelfiles::CurrentModel();
  return model != nullptr && modelfiles::ModelPhaseEnabled(*model, phase);
}

std::string ModeName(int mode) {
  static const char* const kModes[] = {"Organic", "Semidetached", "Embedded"};
  return mode >= 0 && mode <= 2 ? kModes[mode] : std::string();
}

}  // namespace editor
