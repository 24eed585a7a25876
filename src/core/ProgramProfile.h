#pragma once
// What sets the two programs apart in the code they share. Both programs are
// linked from one build of the shared code; each main routine installs its
// program's profile once, before start-up, and the shared routines ask the
// installed profile where the programs differ. The estimation program's
// profile is in place until another one is installed.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "core/Messages.h"

namespace models {
struct ModelRecord;
}

namespace core {

struct ProgramProfile {
  // Names: the application title, the program named by the fatal stops, the
  // main window's caption, the help file's base name, the product and version
  // keys of the settings.
  std::string applicationTitle;
  std::string programName;
  std::string productTitle;
  std::string helpFileBaseName;
  std::string registryProductName;
  std::string versionText;

  // The program's message table (built by BuildMessageTables).
  MessageTable (*messageTable)() = nullptr;
  // The error that reports each calculation state 0..9; 0 reports nothing.
  std::array<int16_t, 10> calculationErrors{};

  // The calculation: whether the estimate's Monte Carlo trials are drawn (else
  // one trial at the point values); whether a pass runs the sweep with the
  // multipliers as rated but SCED at its Nominal value, which fills nosced;
  // whether a pass switches automatic estimation on or off by its outcome.
  bool monteCarlo = true;
  bool nominalScedSweep = false;
  bool switchesAutoEstimation = true;

  // The model that decides how sizes are formatted and which phases the
  // windows show: the current estimate's, or the model the editor edits.
  const models::ModelRecord* (*displayModel)() = nullptr;

  // Where an edit cell sends the line it commits, with the refresh after it.
  std::function<void(const std::string& line)> commitEdit;

  // Whether the program has a command language: without one, a line that
  // reaches the command queue is only logged as ignored.
  bool commandLanguage = true;
};

// The estimation program's profile.
ProgramProfile PelmarProfile();

// The installed profile.
const ProgramProfile& Profile();
// Installs a program's profile; its message table is built by the next
// BuildMessageTables.
void InstallProgramProfile(ProgramProfile profile);
// Back to the estimation program's profile (tests).
void ResetProgramProfile();

// The error code of a calculation state under the installed profile; 0 for a
// state that reports nothing.
int CalculationErrorCode(uint8_t state);
// The model the installed profile formats sizes and enables phases by (none
// when there is none).
const models::ModelRecord* DisplayModel();
// The program's settings key: "\Software\Marvolin\" + its registry product
// name + "\" + its version text.
std::string SettingsKey();

}  // namespace core
