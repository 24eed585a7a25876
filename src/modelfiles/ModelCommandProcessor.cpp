/*
 * Turns one line of text into one change of the current model or history. TormetCommand clears the
 * last error, splits the line and puts the words and the current records into a CommandContext.
 * ExecuteModelCommand checks names, lengths and word counts, lets the handler for the code do the
 * change and marks the record as modified. Handlers report special errors through the context,
 * which remembers that one was shown, so a general error follows only when none was. The switches
 * and the trailer texts are shared state that lasts from line to line.
 */
#include "modelfiles/ModelCommandProcessor.h"

#include <algorithm>

#include "calibration/History.h"
#include "core/DebugLog.h"
#include "core/Hooks.h"
#include "core/Messages.h"
#include "modelfiles/CommandContext.h"
#include "modelfiles/ModelCommandErrors.h"
#include "modelfiles/EditorServices.h"
#include "modelfiles/TextHelpers.h"
#include "models/Catalogue.h"

namespace modelfiles {

namespace {

bool duplicateNamesAllowed = false;
bool logSingleCommands = true;
bool nameRefusalsHeld = false;
// Belongs to the last line only: TormetCommand clears it before each command.
bool nameRefused = false;
bool endOfCountedPart = false;
// Elements 0 to 3 hold the texts of codes 910, 911, 913 and 914, in that order.
std::array<std::string, 4> trailerTexts;

bool InList(int code, std::initializer_list<int> codes) {
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// Among these, codes 2, 3, 24 and 44 read text by column, and blanks in that text can split it
// into any number of words. FileVersion checks its own count.
bool AnyWordCount(int code) {
  return InList(code, {0, 2, 3, 24, 44, 60, 105}) || (code >= 900 && code <= 920) || (code >= 996 && code <= 999);
}

// The number of words (code included) that a code takes; 0 for any number,
// -1 for a code that is not a command.
int RequiredWordCount(int code) {
  // The free codes must be tested first, since 0 and -1 mean opposite things to the caller. A new
  // code needs an entry here as well as a handler, or its lines are refused with error 2.
  if (AnyWordCount(code)) return 0;
  if ((code >= 1000 && code <= 1033) || (code >= 4 && code <= 14) ||
      InList(code, {1, 28, 29, 40, 41, 48, 51, 52, 53, 54, 78, 104, 110, 111, 114}) ||
      (code >= 65 && code <= 76) || (code >= 83 && code <= 90) || (code >= 92 && code <= 95))
    return 2;
  if (InList(code, {19, 26, 27, 33, 34, 36, 37, 39, 45, 47, 49, 50, 59, 62, 63, 77, 80, 81, 82, 91, 96, 97, 98,
                    101, 107, 112, 113}))
    return 3;
  if (InList(code, {15, 16, 23, 25, 35, 38, 42, 43, 46, 61, 64, 99, 100, 102, 103, 108})) return 4;
  if (InList(code, {17, 20, 31, 55, 56, 58, 106, 109, 115})) return 5;
  if (InList(code, {57, 79})) return 6;
  return -1;
}

bool ModelCommandWordCountOk(int code, int count) {
  int required = RequiredWordCount(code);
  return required == 0 || (required > 0 && count == required);
}

bool IsFileLineCode(int code) { return code == 0 || (code >= 900 && code <= 999); }

CodeHandler HandlerOf(int code) {
  if (code >= 1 && code <= 57) return ModelFieldCodeHandler(code);
  if (code >= 58 && code <= 115) return ModelLayoutCodeHandler(code);
  if (IsFileLineCode(code)) return FileLineCodeHandler(code);
  if (code >= 1000 && code <= 1033) return HistoryCodeHandler(code);
  return nullptr;
}

void MarkModified(const CommandContext& ctx) {
  // For code 1033 the context already holds the newly made history, so that one is marked.
  if (ctx.code > 999) {
    if (ctx.history != nullptr) ctx.history->Modified = 1;
  } else if (ctx.model != nullptr) {
    ctx.model->Modified = 1;
  }
}

bool IsBlankOrTab(char c) { return c == ' ' || c == '\t'; }

// The text after a line's first word, as the line holds it: blanks and tabs
// around it cut, and the double quotes that enclose it.
std::string TextAfterCode(const std::string& line) {
  // Skips leading blanks, the code and the blanks behind it, so that `1 "My Model"` gives `My
  // Model`.
  std::size_t from = 0;
  while (from < line.size() && IsBlankOrTab(line[from])) ++from;
  while (from < line.size() && !IsBlankOrTab(line[from])) ++from;
  while (from < line.size() && IsBlankOrTab(line[from])) ++from;
  std::size_t to = line.size();
  while (to > from && IsBlankOrTab(line[to - 1])) --to;
  // Quotes go only as a pair; a single one stays in the text and counts as part of the name.
  if (to - from >= 2 && line[from] == '"' && line[to - 1] == '"') {
    ++from;
    --to;
  }
  return line.substr(from, to - from);
}

// A name line (codes 1 and 92) whose name holds a double quote or a control
// character, which the words of the line would split or turn into a blank,
// or is too long for a word (`tooLong`) and for a name.
bool NameBreaksTheRule(const std::string& line, int code, bool tooLong) {
  if (code != 1 && code != 92) return false;
  const std::string name = TextAfterCode(line);
  const bool quoteOrControl = std::any_of(name.begin(), name.end(), [](char ch) {
    // Without the unsigned type, bytes above 127 of a UTF-8 name could be negative and pass for
    // control characters.
    const auto c = static_cast<unsigned char>(ch);
    return c < ' ' || c == 127 || c == '"';
  });
  // Other names are let through here; for code 1, SetModelShortName applies the rule to them.
  return (quoteOrControl || tooLong) && !models::IsUsableModelName(name);
}

bool ExecuteModelCommand(CommandContext& ctx) {
  int16_t code = 0;
  // This test comes before those of word length and word count, so that a name split by a quote is
  // refused with the name rule and not as an invalid command.
  if (ParseShortInt(ctx.words[1], code) && NameBreaksTheRule(ctx.line, code, ctx.words.tooLong)) {
    ctx.NameRefused();
    return false;
  }
  // Codes that take their text by column read it from the line itself.
  const bool readsWords = !ParseShortInt(ctx.words[1], code) || RequiredWordCount(code) != 0;
  // A line of code 3 passes here even with an overlong word, because its required count is 0 and
  // its handler measures the text itself. A line whose code cannot be read counts as one that
  // reads words.
  if (ctx.words.tooLong && readsWords) {
    ctx.TextTooLong();
    return false;
  }
  if (ctx.words.count < 1 || !ParseShortInt(ctx.words[1], code) || !ModelCommandWordCountOk(code, ctx.words.count)) {
    ctx.Fail(2);
    return false;
  }
  ctx.code = code;
  bool needsModel = code >= 1 && code <= 115;
  // Code 1033 creates a history, so it must work when there is none.
  bool needsHistory = code >= 1000 && code != 1033;
  bool accepted = false;
  CodeHandler handler = HandlerOf(code);
  if (handler == nullptr) {
    ctx.Fail(2);
  } else if ((!needsModel || ctx.model != nullptr) && (!needsHistory || ctx.history != nullptr)) {
    accepted = handler(ctx);
  }
  // Must come before the next step, which accepts file lines whose handlers returned false because
  // they changed no model; otherwise each header line would mark the model as modified.
  if (accepted) MarkModified(ctx);
  if (IsFileLineCode(code)) accepted = true;
  // Reached without a shown error when a handler just returns false or the record it needs is
  // absent.
  if (!accepted && !ctx.errorShown) ctx.Fail(code > 999 ? 17 : 9);
  return accepted;
}

}  // namespace

void CommandContext::Fail(int error) {
  ShowModelCommandError(error);
  errorShown = true;
}

void ShowTextTooLong(int error) {
  if (core::DebugEnabled) core::DebugLog(std::string("Error():") + kTextTooLongMessage);
  core::MsgDlg(kTextTooLongMessage, platform::DialogType::Error, platform::mbOK);
  core::SetLastErrorCode(error);
}

void CommandContext::TextTooLong() {
  ShowTextTooLong(9);
  errorShown = true;
}

void CommandContext::NameRefused() {
  // While refusals are held only the error number is left; the reader learns the cause from
  // LineRefusedAName.
  if (nameRefusalsHeld) {
    core::SetLastErrorCode(9);
  } else {
    ShowModelNameRule();
  }
  nameRefused = true;
  errorShown = true;
}

void ShowModelNameRule(int error) {
  if (core::DebugEnabled) core::DebugLog(std::string("Error():") + models::kModelNameRule);
  core::MsgDlg(models::kModelNameRule, platform::DialogType::Error, platform::mbOK);
  core::SetLastErrorCode(error);
}

bool CommandContext::Short(int k, int16_t& value) const { return ParseShortInt(words[k], value); }
bool CommandContext::Long(int k, int32_t& value) const { return ParseLongInt(words[k], value); }
bool CommandContext::Single(int k, float& value) const { return ParseSingleExact(words[k], value); }
bool CommandContext::Double(int k, double& value) const { return ParseDouble(words[k], value); }

bool CommandContext::Index(int k, int lo, int hi, int& value) const {
  int16_t v = 0;
  // The caller's variable is written only when the value is accepted.
  if (!Short(k, v) || v < lo || v > hi) return false;
  value = v;
  return true;
}

bool CommandContext::RealIn(int k, double lo, double hi, float& value) const {
  float v = 0;
  // The limits are narrowed to single like the value, so a value typed exactly at a limit is
  // accepted. The negated test also refuses a value that is not a number.
  if (!Single(k, v) || !(v >= static_cast<float>(lo) && v <= static_cast<float>(hi))) return false;
  value = v;
  return true;
}

bool CommandContext::Phase(int k, int& phase) const {
  int16_t v = 0;
  // The code must be checked first, because PhaseIndexOfCode returns 7 for unknown values: 150
  // would otherwise pass as maintenance.
  if (!Short(k, v) || !IsPhaseCode(v)) return false;
  phase = PhaseIndexOfCode(v);
  return true;
}

bool CommandContext::PhaseNoMaint(int k, int& phase) const {
  int16_t v = 0;
  if (!Short(k, v) || !IsPhaseCodeNoMaint(v)) return false;
  phase = PhaseIndexOfCode(v);
  return true;
}

std::string CommandContext::Column(int n, std::size_t limit) const {
  // Columns count from 1, so n must be at least 1. The prefix of n - 1 characters gives the byte
  // offset, which differs from n - 1 when the text has multi-byte characters. A line that ends
  // before the column gives an empty text.
  const std::size_t from = core::TextPrefix(line, static_cast<std::size_t>(n - 1)).size();
  return std::string(core::TextPrefix(std::string_view(line).substr(from), limit));
}

bool FitsQuotedField(std::string_view text) { return core::TextLength(TrimTrailing(text)) <= kMaxQuotedText; }

void SetEndOfCountedPart(bool on) { endOfCountedPart = on; }
void SetTrailerText(int index, const std::string& text) { trailerTexts[index] = text; }
void ClearTrailerTexts() { trailerTexts.fill(std::string()); }

bool TormetCommand(const std::string& givenLine) {
  // Cleared first, so that the last error after the call belongs to this line.
  core::ClearLastErrorCode();
  nameRefused = false;
  std::string line(core::TextBytePrefix(givenLine, kMaxModelLine));
  if (core::DebugEnabled && logSingleCommands) core::DebugLog("TormetCommand(" + line + ")");
  CommandWords words = SplitCommandWords(line);
  CommandContext ctx{line, words};
  // The current records are looked up for each line, so a change of the current model takes effect
  // with the next command.
  ctx.model = CurrentModel();
  ctx.history = calibration::CurrentHistory();
  bool accepted = ExecuteModelCommand(ctx);
  // The echo follows execution because it carries the resulting error number.
  if (core::DebugEnabled) core::hooks().EchoModelCommand(line, core::LastErrorCode());
  return accepted;
}

void AllowDuplicateModelNames() { duplicateNamesAllowed = true; }
void ForbidDuplicateModelNames() { duplicateNamesAllowed = false; }
bool DuplicateModelNamesAllowed() { return duplicateNamesAllowed; }
void SetLogSingleModelCommands(bool on) { logSingleCommands = on; }
bool LogSingleModelCommands() { return logSingleCommands; }
void HoldNameRefusals(bool on) { nameRefusalsHeld = on; }
bool LineRefusedAName() { return nameRefused; }
bool EndOfCountedPart() { return endOfCountedPart; }
const std::array<std::string, 4>& TrailerTexts() { return trailerTexts; }

// Repeats the start values given at the definitions above; a new switch has to be added in both
// places.
void ResetModelCommandProcessor() {
  duplicateNamesAllowed = false;
  logSingleCommands = true;
  nameRefusalsHeld = false;
  nameRefused = false;
  endOfCountedPart = false;
  ClearTrailerTexts();
}

}  // namespace modelfiles
