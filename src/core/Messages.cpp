/*
 * Holds the numbered error texts and questions of the program and shows them in dialogs. A table
 * is built from a source by MakeMessageTable, which stores each distinct line once and lets every
 * error code point to two line numbers. One installed table serves all look-ups: Error and
 * GetPermission fetch their text from it, and everything shown passes through MsgDlg or CustomDlg,
 * which turn exceptions into a neutral result. LastError is shared state that remembers the latest
 * error until it is cleared or the tables are rebuilt.
 */
#include "core/Messages.h"

#include <algorithm>
#include <stdexcept>

#include "core/DebugLog.h"
#include "core/FileSearch.h"
#include "core/ProgramProfile.h"
#include "core/TextHelpers.h"

namespace core {

// -1 stands for no error; BuildMessageTables and ClearLastErrorCode put it back.
int16_t LastError = -1;

namespace {

// The estimation program's errors: first and second line of each code.
constexpr ErrorEntry kPelmarErrors[] = {
    {1, "Ambiguous command.", ""},
    {2, "Not a valid command.", ""},
    {3, "Invalid ID.", ""},
    {4, "Invalid estimate name.", ""},
    {5, "Estimate name already defined.", ""},
    {6, "Can't find estimate with specified name.", ""},
    {7, "Invalid component name.", ""},
    {8, "Can't find component with specified name.", ""},
    {9, "Can't create a second component at the top", "level."},
    {10, "Ambiguous argument.", ""},
    {11, "Sorry, no help available for this topic.", ""},
    {12, "Too many arguments.", ""},
    {13, "Component name already defined.", ""},
    {14, "Mode must be ORGANIC, SEMIDETACHED, or EMBEDDED", ""},
    {15, "Conversion Planning Increment must be \"*\",", "or an integer between 0 and 5."},
    {16, "Percentage must be \"*\", or an integer between", "0 and 999."},
    {17, "Cost must be \"*\", or an integer between", "0 and 999,999."},
    {18, "Size must be an integer between", "0 and 99,999,999."},
    {19, "Invalid switch.", ""},
    {20, "Switch value must be either \"ON\" or \"OFF\".", ""},
    {21, "Effort Multiplier must be between", "0.0001 and 9.9999."},
    {22, "Effort Multiplier must be between", "0.0001 and 9.9999."},
    {23, "Invalid filename.", ""},
    {24, "Can't open file.", "File not found."},
    {25, "I/O error while reading file.", ""},
    {26, "Checksum error.", ""},
    {27, "Setting for maintenance phase ignored for", "this cost driver."},
    {28, "Rating not defined for this cost driver.", ""},
    {29, "I/O error while writing file.", ""},
    {30, "Invalid report name.", ""},
    {31, "Must specify a filename (or printer port).", ""},
    {32, "Format error in file.", ""},
    {33, "Internal error -- can not compute Power().", ""},
    {34, "Can't move tree containing current component.", ""},
    {36, "The command would make total Size for the", "estimate exceed 99,999,999."},
    {37, "Out of Windows resources -- command aborted.", ""},
    {38, "Specified component doesn't exist.", ""},
    {39, "SCED value must be rating, \"*\", or an effort", "multiplier && acceleration factor."},
    {40, "Estimate uses cost driver rating (e.g. \"xh\")", "that the current model doesn't define."},
    {41, "Can't toggle rating.  Make sure it isn't", "undefined, numeric, at min, or at max."},
    {42, "Out of Windows resources -- command aborted.", ""},
    {43, "Can't toggle maintenance ratings.  Use a", "number, a rating, \"*\", or \"=\" instead."},
    {44, "Please specify a filename (or printer port).", ""},
    {45, "Calculations aborted.  Total effort exceeds", "100,000,000 PM.  Fix settings, then recalculate."},
    {46, "Calculations aborted.  Duration exceeds 32,000", "months.  Fix settings, then recalulate."},
    {47, "The Programmer Unfamiliarity factor must", "be between 0.00 and 1.00."},
    {48, "Total Size exceeds 99,999,999.  Fix settings,", "then use toolbar button to turn on auto-recalc."},
    {50, "Calculations aborted.  Maintenance effort over", "100,000,000 PM.  Fix settings, then recalculate."},
    {51, "A \")\" is required to terminate the list of", "estimate names (up to 3 names are allowed)."},
    {52, "The file is not a model file.", ""},
    {53, "Not enough arguments.", ""},
    {54, "Invalid argument.", ""},
    {55, "APM must be between 0.00 and 0.30", ""},
    {56, "APM doesn't apply to the Standard Process Model", ""},
    {57, "Processing Complexity Adjustment Factor must be", "between 0.00 and 9.99."},
    {58, "DSI per Function point must be between 0 and 999", ""},
    {59, "Each \"Degree of Influence\" factor for the", "Processing Complexity must be between 0 and 5.0"},
    {60, "Printer driver (for graphics reports) must be:", "epson9, epson24, hp75, hp150, hp300, or ps."},
    {61, "That Cost Driver isn't enabled in this model.", ""},
    {63, "Can't delete the model because it is in use", "by an estimate.  Check the \"Names\" report."},
    {64, "Invalid model name.", ""},
    {65, "Can't find model with specified name.", ""},
    {66, "Assigned default model to new estimate.", "It may use different equations && CDs.  Beware!"},
    {67, "Load aborted.", ""},
    {68, "Calc Model must be Detailed or Intermediate.", ""},
    {69, "Increment must be an integer between 1 and 20.", ""},
    {70, "Can't set the Increment because this component", "has subcomponents."},
    {72, "Printing canceled by Control-C.", ""},
    {73, "Printer not ready.", ""},
    {74, "EAF is too small.  Set Cost Drivers to", "reasonable values, then recalculate estimate."},
    {76, "Sorry, that's a COSYSMO file, not a Pelmar file.", ""},
    {77, "Sorry, that's a Pelmar file, not a COSYSMO file.", ""},
    {78, "Format error in file.", ""},
    {79, "Format error in file.", ""},
    {80, "Format error in file.", ""},
    {81, "Format error in file.", ""},
    {82, "Format error in file.", ""},
    {83, "Format error in file.", ""},
    {84, "Format error in file.", ""},
    {85, "Cost must be \"*\", or an integer between", "0 and 999."},
    {86, "The size value you entered won't have any impact", "-- the current model has a Reuse Weight of 0."},
};

// Questions are numbered from 1 in this order, so a new one belongs at the end; inserting one
// earlier would shift the numbers that callers pass.
constexpr const char* kPelmarQuestions[] = {
    "OK to delete current component's comment?",
    "Component has subcomponents -- OK to delete?",
    "OK to delete current estimate's comment?",
    "Estimate modified but not saved -- OK to delete?",
    "OK to delete existing estimate with same name as estimate being read?",
    "Estimate modified but not saved -- OK to exit?",
    "Model name same as model in memory. Modify estimates to use new Model?",
    "Can't load model required by estimate.  OK to continue with LOAD?",
    "OK to overwrite ",
    "Checksum Error.  OK to continue?",
};

constexpr int kPelmarLineCount = 108;
// Must be at least the highest code listed above, as the code table is sized from it and an entry
// beyond it throws.
constexpr int kPelmarLastCode = 86;
// Counted from 1, this is "OK to overwrite ", the row that ends in a name given by the caller.
constexpr int kPelmarOverwriteQuestion = 9;
constexpr size_t kQuestionWidth = 71;

// Also cuts text longer than width, so a row has exactly that many characters.
std::string Padded(const std::string& text, size_t width) {
  std::string out = text;
  out.resize(width, ' ');
  return out;
}

// The line number of the text, added to the table when it is not there yet.
// The reserved line numbers stay empty.
int16_t LineOf(MessageTable& table, const std::string& text, std::span<const int> reserved) {
  if (text.empty()) return 1;
  std::string line = Padded(" " + text, MessageTable::kLineWidth);
  for (size_t i = 2; i < table.lines.size(); ++i) {
    if (table.lines[i] == line) return static_cast<int16_t>(i);
  }
  while (std::find(reserved.begin(), reserved.end(), static_cast<int>(table.lines.size())) != reserved.end()) {
    table.lines.emplace_back();
  }
  table.lines.push_back(line);
  return static_cast<int16_t>(table.lines.size() - 1);
}

MessageTable ProfileTable() {
  return Profile().messageTable != nullptr ? Profile().messageTable() : PelmarMessageTable();
}

MessageTable& Installed() {
  // Built at the first use, so an error can be shown before BuildMessageTables has run. A profile
  // that changes afterwards has no effect until the table is built again.
  static MessageTable table = ProfileTable();
  return table;
}

bool InRange(const std::vector<std::array<int16_t, 2>>& codes, int code) {
  // A first line of 0 marks a gap in the numbering, such as code 35, which has no entry.
  return code >= 0 && code < static_cast<int>(codes.size()) && codes[code][0] != 0;
}

std::string Line(const MessageTable& table, int number) {
  if (number <= 0 || number >= static_cast<int>(table.lines.size())) return {};
  return TrimTrailing(table.lines[number]);
}

}  // namespace

MessageTable MakeMessageTable(const MessageTableSource& source) {
  MessageTable table;
  table.lines = {std::string(), std::string(MessageTable::kLineWidth, ' ')};
  table.codeLines.assign(source.lastCode + 1, {0, 0});
  for (const ErrorEntry& entry : source.errors) {
    // The braces evaluate the first text before the second, which fixes the line numbers. LineOf
    // grows the lines but not codeLines, so the element being assigned stays valid. A code listed
    // twice keeps its last entry.
    table.codeLines.at(entry.code) = {LineOf(table, entry.first, source.emptyLines),
                                      LineOf(table, entry.second, source.emptyLines)};
  }
  if (table.lines.size() > static_cast<size_t>(source.lineCount) + 1) {
    throw std::length_error("message table holds more lines than it has room for");
  }
  // Fills the unused numbers with empty strings, so that the table has the same size however many
  // lines were shared.
  table.lines.resize(source.lineCount + 1);
  table.namedQuestion = source.namedQuestion;
  // Takes place 0, which makes question numbers start at 1.
  table.questions.emplace_back();
  for (const char* question : source.questions) {
    table.questions.push_back(Padded(std::string(" ") + question, kQuestionWidth));
  }
  return table;
}

MessageTable PelmarMessageTable() {
  static constexpr int kEmptyLines[] = {42, 43};
  return MakeMessageTable({kPelmarErrors, kPelmarQuestions, kPelmarLineCount, kPelmarLastCode,
                           kPelmarOverwriteQuestion, kEmptyLines});
}

// Replaces whatever is installed, including a table given to InstallMessageTable, and forgets the
// last error. InstallMessageTable leaves the last error as it is.
void BuildMessageTables() {
  Installed() = ProfileTable();
  LastError = -1;
}

void InstallMessageTable(MessageTable table) { Installed() = std::move(table); }

void ResetMessages() { BuildMessageTables(); }

std::string ErrorMessageText(int code) {
  const MessageTable& table = Installed();
  // Drops the top bit of a 16-bit code, so 0x8018 finds the same entry as 0x18, which is 24.
  int index = code & 0x7FFF;
  // No entry: say which number was raised rather than show two blank lines.
  if (!InRange(table.codeLines, index)) return " Error " + std::to_string(index) + ".\n";
  return Line(table, table.codeLines[index][0]) + "\n" + Line(table, table.codeLines[index][1]);
}

std::string QuestionText(int question, const std::string& name) {
  const MessageTable& table = Installed();
  if (question <= 0 || question >= static_cast<int>(table.questions.size())) return {};
  const std::string& row = table.questions[question];
  // The row is padded, so it is cut at the prefix length before the name is added; otherwise the
  // padding would stand between them. The prefix counts the leading blank of the row.
  if (question == table.namedQuestion) return row.substr(0, table.namedQuestionPrefix) + name + "?";
  return TrimTrailing(row);
}

void Error(int code) {
  // The silent code shows no dialog and leaves LastError unchanged.
  if ((code & 0x7FFF) == Installed().silentCode) return;
  std::string message = ErrorMessageText(code);
  if (DebugEnabled) DebugLog("Error():" + message);
  MsgDlg(message, platform::DialogType::Error, platform::mbOK);
  // Set after the dialog has closed, so code that runs while it is open still sees the previous
  // error. The code is stored with its top bit, whereas SetLastErrorCode masks it.
  LastError = static_cast<int16_t>(code);
}

void ClearLastErrorCode() { LastError = -1; }
void SetLastErrorCode(int code) { LastError = static_cast<int16_t>(code & 0x7FFF); }
int16_t LastErrorCode() { return LastError; }

// Returns true for OK alone: Cancel, a dialog that failed and a question number without text all
// count as refusal. In the last case nothing is asked.
bool GetPermission(int question, const std::string& name, int16_t defaultResult) {
  std::string text = QuestionText(question, name);
  if (text.empty()) return false;
  if (DebugEnabled) DebugLog("GetPermission():" + text);
  bool ok = MsgDlg(TrimTrailing(text), platform::DialogType::Confirmation, platform::mbOK | platform::mbCancel,
                   defaultResult) == platform::mrOk;
  if (DebugEnabled) DebugLog(ok ? "GetPermission(): TRUE" : "GetPermission(): FALSE");
  return ok;
}

void Message(const std::string& text) {
  if (DebugEnabled) DebugLog("Message(): " + text);
  MsgDlg(TrimTrailing(text), platform::DialogType::Confirmation, platform::mbOK);
}

void CantOpenFileError(const std::string& fileName, const std::string& cause) {
  if (DebugEnabled) DebugLog("CantOpenFileError(): " + fileName);
  MsgDlg("Can't open file.  " + (cause.empty() ? std::string("File not found") : cause) + ":\r" +
             TrimTrailing(fileName),
         platform::DialogType::Error, platform::mbOK);
  // The code of "Can't open file." in the standard table, set directly because the text shown here
  // carries the cause and the file name instead of the table's lines.
  LastError = 24;
}

void OutOfMemoryError(const std::string& fileName) {
  if (DebugEnabled) DebugLog("OutOfMemoryError(): " + fileName);
  MsgDlg("Out of memory -- command aborted.  " + std::string(kNotEnoughMemory) + ":\r" + TrimTrailing(fileName),
         platform::DialogType::Error, platform::mbOK);
  // Shares the code of the aborted-command message about resources, although the dialog has its
  // own text.
  LastError = 37;
}

// True means the user has been told and LastError is 24, so the caller need not report again.
// False means no cause was found and nothing was shown.
bool TellWhyUnreadable(const std::string& path) {
  const Unreadable why = WhyUnreadable(path, "");
  if (why.cause.empty()) return false;
  CantOpenFileError(why.path, why.cause);
  return true;
}

// Whatever is thrown while the dialog is shown ends here as mrNone, which GetPermission reads as a
// refusal. Error can therefore go on to record its code.
int16_t MsgDlg(const std::string& text, platform::DialogType type, uint16_t buttons, int16_t defaultResult) {
  try {
    if (DebugEnabled) DebugLog("MsgDlg(" + text + ")");
    platform::MessageRequest request;
    request.text = text;
    request.type = type;
    request.buttons = buttons;
    request.defaultResult = defaultResult;
    return platform::Messages().Show(request);
  } catch (...) {
    if (DebugEnabled) DebugLog("MsgDlg() got an exception");
    return platform::mrNone;
  }
}

// Gives 1 for OK, 2 for Cancel, 3 for Ignore and 0 for another answer or a failure.
int16_t CustomDlg(const std::string& text, platform::DialogType type, const std::string& okCaption,
                  const std::string& cancelCaption, const std::string& ignoreCaption) {
  int16_t result = 0;
  try {
    if (DebugEnabled) DebugLog("CustomDlg(" + text + ")");
    platform::MessageRequest request{text, type, platform::mbOK, okCaption, cancelCaption, ignoreCaption};
    // An Ignore caption brings the Cancel button with it, even when cancelCaption is empty; with
    // neither caption there is just OK.
    if (!ignoreCaption.empty()) {
      request.buttons |= platform::mbCancel | platform::mbIgnore;
    } else if (!cancelCaption.empty()) {
      request.buttons |= platform::mbCancel;
    }
    switch (platform::Messages().Show(request)) {
      case platform::mrOk: result = 1; break;
      case platform::mrCancel: result = 2; break;
      case platform::mrIgnore: result = 3; break;
      default: result = 0; break;
    }
  } catch (...) {
    if (DebugEnabled) DebugLog("CustomDlg() got an exception");
    result = 0;
  }
  if (DebugEnabled) DebugLog("   CustomDlg(" + std::to_string(result) + ")");
  return result;
}

}  // namespace core
