/*
 * Holds one process-wide profile and answers the shared code's questions from it. The profile
 * starts as the estimation program's, and installing or resetting replaces it whole, so the
 * lookups below follow whichever profile is in place at the time of the call.
 */
#include "core/ProgramProfile.h"

#include <utility>

#include "commands/CommandQueue.h"
#include "core/Equations.h"
#include "core/Estimate.h"

namespace core {

namespace {

// Reads curest at each call, so a profile that stores this function follows a change of estimate.
const models::ModelRecord* CurrentEstimateModel() { return curest != nullptr ? curest->model : nullptr; }

ProgramProfile& Installed() {
  // Built on first use, so it is ready even for callers that run before any install.
  static ProgramProfile profile = PelmarProfile();
  return profile;
}

}  // namespace

ProgramProfile PelmarProfile() {
  ProgramProfile p;
  p.applicationTitle = "Halvermont";
  p.programName = "Halvermont";
  p.productTitle = "Halvermont 3.0";
  p.helpFileBaseName = "Halvermont";
  p.registryProductName = "Halvermont";
  p.versionText = "3.0";
  p.messageTable = PelmarMessageTable;
  // States not set here keep 0 and so report nothing.
  p.calculationErrors[kCalcUndefinedRating] = 40;
  p.calculationErrors[kCalcPowerFailed] = 33;
  p.calculationErrors[kCalcMaintenanceTooLarge] = 50;
  p.calculationErrors[kCalcDurationTooLong] = 46;
  p.calculationErrors[kCalcEffortTooLarge] = 45;
  p.calculationErrors[kCalcEafTooSmall] = 74;
  p.displayModel = CurrentEstimateModel;
  p.commitEdit = [](const std::string& line) { commands::DoCommand(line); };
  return p;
}

const ProgramProfile& Profile() { return Installed(); }

void InstallProgramProfile(ProgramProfile profile) { Installed() = std::move(profile); }

void ResetProgramProfile() { Installed() = PelmarProfile(); }

int CalculationErrorCode(uint8_t state) {
  const auto& codes = Installed().calculationErrors;
  // A state of 10 or more is past the table and reports nothing.
  return state < codes.size() ? codes[state] : 0;
}

const models::ModelRecord* DisplayModel() {
  return Installed().displayModel != nullptr ? Installed().displayModel() : nullptr;
}

std::string SettingsKey() {
  return "\\Software\\Marvolin\\" + Installed().registryProductName + "\\" + Installed().versionText;
}

}  // namespace core
