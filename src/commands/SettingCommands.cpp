/*
 * Handles the commands that set the development mode, the calculation model, the scale factors and
 * the filters of the current estimate. A handler checks its argument count and values, stores into
 * core::curest, refreshes the page concerned through core::hooks() and calls MarkInputChanged.
 * Argc counts the command word, so the first argument is Argv[2]. The handlers use curest without
 * testing it, so an estimate must be current before they run.
 */
#include "commands/SettingCommands.h"

#include <cstdint>
#include <functional>
#include <string>

#include "commands/CommandSupport.h"
#include "commands/KeywordTable.h"
#include "commands/Tokenizer.h"
#include "core/Enumerations.h"
#include "core/Estimate.h"
#include "core/Hooks.h"
#include "core/Messages.h"
#include "core/NumberText.h"
#include "core/Params.h"

namespace commands {

namespace {

constexpr int kErrMode = 14;
constexpr int kErrInvalidArgument = 54;
constexpr int kErrCalcModel = 68;
constexpr int kHighestScaleRating = 7;
constexpr int kHighestFilterPercent = 999;

// For these models MODE and the calculation model are forced to fixed values, whatever the
// argument says.
bool HasNoDevelopmentModes() {
  const int kind = core::ModelKind();
  return kind == core::mkCOCOMOII || kind == core::mkCOSYSMO;
}

int ModeOfCode(int code) {
  switch (code) {
    case acORGANIC: return core::dmOrganic;
    case acSEMIDETACHED: return core::dmSemidetached;
    default: return core::dmEmbedded;
  }
}

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// PREC, FLEX, RESL, TEAM and PMAT: a rating 0..7 into one field of the estimate.
void ScaleFactorCommand(uint8_t core::EstimateRecord::*field,
                        const std::function<void(core::RatingLevel)>& fillIn) {
  if (!HasExactArguments(1)) return;
  int16_t value = 0;
  // The range is tested before the value is narrowed to uint8_t: 8 or -1 gives error 54 and leaves
  // the field as it was.
  if (!core::ParseShortInt(Argv[2], value) || value < 0 || value > kHighestScaleRating) {
    core::Error(kErrInvalidArgument);
    return;
  }
  core::curest->*field = static_cast<uint8_t>(value);
  fillIn(static_cast<core::RatingLevel>(value));
  MarkInputChanged();
}

// The one-word forms of EFILTER; false for any other word.
bool ApplyFilterSwitch(const std::string& word) {
  core::EstimateRecord* e = core::curest;
  if (word.size() != 1) return false;
  switch (LowerAscii(word[0])) {
    case '+': e->filterson = 1; break;
    case '-': e->filterson = 0; break;
    case 'm': e->modelfilters = 1; break;
    case 'e': e->modelfilters = 0; break;
    case 'r':
      // Both tables are reset in all their rows, annual maintenance included, but column 0 is not
      // touched because increments count from 1.
      for (auto* table : {&e->efilter, &e->sfilter}) {
        for (auto& row : *table) {
          for (int i = 1; i <= core::kIncrementMax; ++i) row[static_cast<size_t>(i)] = 100;
        }
      }
      break;
    case 'c':
      // Increment 1's filters to increments 2..20; annual maintenance (phase 7)
      // has one filter only and is left alone.
      for (int p = 0; p <= core::phTX; ++p) {
        for (int i = 2; i <= core::kIncrementMax; ++i) {
          e->efilter[static_cast<size_t>(p)][static_cast<size_t>(i)] = e->efilter[static_cast<size_t>(p)][1];
          e->sfilter[static_cast<size_t>(p)][static_cast<size_t>(i)] = e->sfilter[static_cast<size_t>(p)][1];
        }
      }
      break;
    default: return false;
  }
  return true;
}

// FILTER phase increment percent: sets one entry of `target`; a percent of 0
// also sets the same entry of `other` to 0. False after error 54.
bool SetOneFilter(core::FilterTable& target, core::FilterTable& other) {
  int16_t number = 0;
  int16_t increment = 0;
  int16_t percent = 0;
  const bool read = core::ParseShortInt(Argv[2], number) && core::ParseShortInt(Argv[3], increment) &&
                    core::ParseShortInt(Argv[4], percent);
  // A failed parse becomes phase -1, so the one test below rejects unreadable numbers and unknown
  // phases alike, before anything is stored.
  const int phase = read ? FilterPhaseOfNumber(number) : -1;
  if (phase < 0 || increment < 1 || increment > core::kIncrementMax || percent < 0 ||
      percent > kHighestFilterPercent) {
    core::Error(kErrInvalidArgument);
    return false;
  }
  target[static_cast<size_t>(phase)][static_cast<size_t>(increment)] = percent;
  if (percent == 0) other[static_cast<size_t>(phase)][static_cast<size_t>(increment)] = 0;
  MarkInputChanged();
  return true;
}

// The four-word form of EFILTER and SFILTER, with the count errors of both.
void FilterEntryCommand(core::FilterTable& target, core::FilterTable& other) {
  if (Argc == 4) {
    if (!SetOneFilter(target, other)) return;
  } else {
    // Called for its error report; the result is not needed. The page is still refilled after a
    // wrong count, whereas an invalid value returns before that.
    HasExactArguments(3);
  }
  core::hooks().FillInFilterPage();
}

}  // namespace

// Turns the phase number typed by the user into a row of the filter tables, or -1. Numbers from
// 100 name the row directly, so 103 gives row 3. Small numbers are the row itself up to phIT, then
// 5 stands for phTX and 6 for phMN; hence 6 and 106 do not mean the same row.
int FilterPhaseOfNumber(int number) {
  if (number >= 100 && number <= 100 + core::phMN) return number - 100;
  if (number >= 0 && number <= core::phIT) return number;
  if (number == 5) return core::phTX;
  if (number == 6) return core::phMN;
  return -1;
}

void ModeCommand() {
  if (!HasExactArguments(1)) return;
  if (HasNoDevelopmentModes()) {
    // The argument is ignored here, and the handler ends without an error, a refresh or a change
    // mark.
    core::curest->mode = core::dmSemidetached;
    return;
  }
  int index = 2;
  // An empty word is not looked up but counts as no match, which ends in error 14 like an unknown
  // word.
  const int slot = Argv[2].empty() ? 0 : MatchKeyword(index, kContextMode);
  if (slot <= 0) {
    core::Error(kErrMode);
    return;
  }
  core::curest->mode = static_cast<uint8_t>(ModeOfCode(KeywordTable[static_cast<size_t>(slot)].actionCode));
  core::hooks().FillInMode();
  MarkInputChanged();
}

void CalcModelCommand() {
  if (!HasExactArguments(1)) return;
  core::EstimateRecord* e = core::curest;
  const uint8_t old = e->calcmodel;
  if (HasNoDevelopmentModes()) {
    e->calcmodel = core::cmIntermediate;
  } else {
    // Only the first letter decides, in either case: "D" and "detailed" both choose the detailed
    // model. An empty argument matches neither letter and gives error 68.
    const char first = Argv[2].empty() ? '\0' : LowerAscii(Argv[2][0]);
    if (first == 'i') {
      e->calcmodel = core::cmIntermediate;
    } else if (first == 'd') {
      e->calcmodel = core::cmDetailed;
    } else {
      core::Error(kErrCalcModel);
      return;
    }
  }
  // Choosing the model already set neither refreshes the pages nor marks the input as changed.
  if (e->calcmodel == old) return;
  core::hooks().FillInCalcMode();
  core::hooks().FillInComponent();
  MarkInputChanged();
}

void PrecCommand() { ScaleFactorCommand(&core::EstimateRecord::prec, core::hooks().FillInPREC); }
void FlexCommand() { ScaleFactorCommand(&core::EstimateRecord::flex, core::hooks().FillInFLEX); }
void ReslCommand() { ScaleFactorCommand(&core::EstimateRecord::resl, core::hooks().FillInRESL); }
void TeamCommand() { ScaleFactorCommand(&core::EstimateRecord::team, core::hooks().FillInTEAM); }
void PmatCommand() { ScaleFactorCommand(&core::EstimateRecord::pmat, core::hooks().FillInPMAT); }

void EFilterCommand() {
  // A single word that is no switch falls through to the entry form, which reports the wrong
  // argument count.
  if (Argc == 2 && ApplyFilterSwitch(Argv[2])) {
    MarkInputChanged();
    core::hooks().FillInFilterPage();
    return;
  }
  FilterEntryCommand(core::curest->efilter, core::curest->sfilter);
}

// The tables are passed in the opposite order to EFILTER, so a percent of 0 here clears the
// matching efilter entry. The one-word switches are not accepted.
void SFilterCommand() { FilterEntryCommand(core::curest->sfilter, core::curest->efilter); }

}  // namespace commands
