/*
 * Builds the list that ties action codes to the routines setting an estimate's inputs. Commands
 * with a routine of their own are listed directly; the cost drivers, phase costs and CM/DM/IM
 * share one command function per family, which needs to be told which member was typed. For these,
 * templates generate one argument-free routine per code, and the code arrays above them drive that
 * expansion.
 */
#include "commands/InputCommandHandlers.h"

#include <array>
#include <utility>

#include "commands/DriverCommands.h"
#include "commands/KeywordTable.h"
#include "commands/ParameterCommands.h"
#include "commands/SettingCommands.h"
#include "commands/SizeCommands.h"
#include "core/Enumerations.h"

namespace commands {

namespace {

// The 55 cost-driver codes of DriverRatingCommand (SCED has its own handler;
// TEAM counts in its cost-driver form).
constexpr std::array<int, 55> kDriverRatingCodes = {
    acACAP, acAEXP, acRELY, acCD00, acCD01, acCD02, acCD03, acCD04, acCD05, acCD06, acCD07,
    acCD08, acCD09, acCD90, acCD91, acCD92, acCD93, acCD94, acCD95, acCD99, acCPLX, acDATA,
    acDOCU, acINST, acLEXP, acLSCV, acMIGR, acMODP, acPCAP, acPEXP, acPROC, acRECU, acRQMT,
    acRUSE, acSECU, acSITE, acSTOR, acTEAMDRIVER, acTIME, acTOOL, acTRSK, acTURN, acUSR1, acUSR2,
    acUSR3, acUSR4, acUSR5, acUSR6, acUSR7, acUSR8, acVEXP, acVIRT, acVMVH, acVMVT, acARCH};

// The phase-cost codes by phase 0..7.
constexpr std::array<int, core::kPhaseCount> kPhaseCostCodes = {acRQCOST, acPDCOST, acDDCOST, acCTCOST,
                                                                 acITCOST, acP5COST, acTXCOST, acMNCOST};

// The position is what CmDmImCommand receives: 0 for CM, 1 for DM, 2 for IM. Reordering the array
// would send a command to the wrong factor.
constexpr std::array<int, 3> kAdaptationCodes = {acCM, acDM, acIM};

// The code is a template argument because the handler takes no parameters; each code thus gets a
// function with its own address.
template <int Code>
void DriverRatingHandler() {
  DriverRatingCommand(Code);
}

// Phase is the position in kPhaseCostCodes, not the action code.
template <int Phase>
void PhaseCostHandler() {
  PhaseCostCommand(Phase);
}

template <int Which>
void AdaptationHandler() {
  CmDmImCommand(Which);
}

// The fold over the comma operator pushes one entry per index, in array order. The indices come as
// a pack because a template argument must be a compile-time constant, which a loop variable is
// not.
template <size_t... I>
void AddDriverRatingEntries(std::vector<HandlerEntry>& entries, std::index_sequence<I...>) {
  (entries.push_back({kDriverRatingCodes[I], &DriverRatingHandler<kDriverRatingCodes[I]>}), ...);
}

// Code and phase come from the same index: I = 3 pairs acCTCOST with PhaseCostHandler<3>.
template <size_t... I>
void AddPhaseCostEntries(std::vector<HandlerEntry>& entries, std::index_sequence<I...>) {
  (entries.push_back({kPhaseCostCodes[I], &PhaseCostHandler<static_cast<int>(I)>}), ...);
}

template <size_t... I>
void AddAdaptationEntries(std::vector<HandlerEntry>& entries, std::index_sequence<I...>) {
  (entries.push_back({kAdaptationCodes[I], &AdaptationHandler<static_cast<int>(I)>}), ...);
}

}  // namespace

std::vector<HandlerEntry> InputCommandHandlers() {
  std::vector<HandlerEntry> entries = {
      {acSCED, ScedCommand},
      {acMODE, ModeCommand},
      {acCALCMODEL, CalcModelCommand},
      {acPREC, PrecCommand},
      {acFLEX, FlexCommand},
      {acRESL, ReslCommand},
      {acTEAM, TeamCommand},
      {acPMAT, PmatCommand},
      {acEFILTER, EFilterCommand},
      {acSFILTER, SFilterCommand},
      {acDSI, DsiCommand},
      {acNDSI, NdsiCommand},
      {acADSI, AdsiCommand},
      {acINCREMENT, IncrementCommand},
      {acPACT, PactCommand},
      {acAMCF, AmcfCommand},
      {acBRAK, BrakCommand},
      {acCPI, CpiCommand},
      {acASSESSMENT, AssessmentCommand},
      {acSWUNDERSTAND, SwUnderstandCommand},
      {acUNFAMILIAR, UnfamiliarCommand},
      {acMNUNDERSTAND, MnUnderstandCommand},
      {acMNUNFAMILIAR, MnUnfamiliarCommand},
      {acCSTPH, CstPhCommand},
  };
  // TEAM has two entries in the result: acTEAM runs TeamCommand from the list above, acTEAMDRIVER
  // the driver routine added here. The code held in the keyword table decides which one a typed
  // TEAM reaches.
  AddDriverRatingEntries(entries, std::make_index_sequence<kDriverRatingCodes.size()>());
  AddPhaseCostEntries(entries, std::make_index_sequence<kPhaseCostCodes.size()>());
  AddAdaptationEntries(entries, std::make_index_sequence<kAdaptationCodes.size()>());
  return entries;
}

}  // namespace commands
