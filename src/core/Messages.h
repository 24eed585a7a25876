#pragma once
// Numbered errors, numbered confirmation questions and plain messages.
// Every failure of a command is reported through Error(code); the code stays in
// LastError (-1 = none) for the caller of the command to read.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/MessageBoxes.h"

namespace core {

extern int16_t LastError;

void Error(int code);
void ClearLastErrorCode();
void SetLastErrorCode(int code);
int16_t LastErrorCode();

// Asks a question of the installed table with OK and Cancel (the table's named
// question asks about `name`); true for OK. An empty or unknown question is
// not asked and answers false. The box's default (Return, or nobody to
// answer) is OK unless `defaultResult` names Cancel.
bool GetPermission(int question, const std::string& name = {}, int16_t defaultResult = platform::mrNone);
void Message(const std::string& text);
// Error 24: "Can't open file.  File not found:" and the name, or with the
// system's cause in place of "File not found" ("Permission denied").
void CantOpenFileError(const std::string& fileName, const std::string& cause = {});
// Error 37 of a read that found no memory left for the named file or for
// what it makes: "Out of memory -- command aborted.  " kNotEnoughMemory, a
// colon and the name, in both programs.
inline constexpr const char* kNotEnoughMemory = "There is not enough memory to read the file";
void OutOfMemoryError(const std::string& fileName);
// Error 24 with the system's cause where something that cannot be read stands
// at the path (a folder, a file the user may not read, one in a folder the
// user may not enter); true when it was told. A missing file is not told here.
bool TellWhyUnreadable(const std::string& path);

// Every message box of the program goes through these two. MsgDlg answers the
// modal result of the button pressed (0 when the box failed). CustomDlg shows
// OK, OK and Cancel, or OK, Cancel and Ignore (by which captions are given) and
// answers 1 for OK, 2 for Cancel, 3 for Ignore and 0 otherwise. A box's
// default button is the usual one unless `defaultResult` names another of its
// buttons.
int16_t MsgDlg(const std::string& text, platform::DialogType type, uint16_t buttons,
               int16_t defaultResult = platform::mrNone);
int16_t CustomDlg(const std::string& text, platform::DialogType type, const std::string& okCaption,
                  const std::string& cancelCaption = {}, const std::string& ignoreCaption = {});

// A program's message table: lines of 49 characters (line 1 blank, every other
// line with one leading blank), the pair of line numbers of each error code
// ({0, 0} = no entry) and the question rows (each with one leading blank).
// The named question asks the first namedQuestionPrefix characters of its row,
// the name and "?". Error shows nothing for the silent code (the small-size
// warning of the calculation) and leaves LastError as it was.
struct MessageTable {
  static constexpr size_t kLineWidth = 49;
  std::vector<std::string> lines;                   // [0] unused
  std::vector<std::array<int16_t, 2>> codeLines;    // [code]
  std::vector<std::string> questions;               // [0] unused
  int namedQuestion = 0;
  size_t namedQuestionPrefix = 17;                  // " OK to overwrite "
  int silentCode = 62;
};

// One error of a table: its first and second line ("" = none).
struct ErrorEntry {
  int code;
  const char* first;
  const char* second;
};

// What a program's table is made of: its errors, its questions 1..n (an empty
// text is an empty question), the number of lines it holds, its highest code,
// its named question and the line numbers that stay empty.
struct MessageTableSource {
  std::span<const ErrorEntry> errors;
  std::span<const char* const> questions;
  int lineCount = 0;
  int lastCode = 0;
  int namedQuestion = 0;
  std::span<const int> emptyLines;
};
// Lays the texts out as a table; each distinct line is stored once.
MessageTable MakeMessageTable(const MessageTableSource& source);

// The estimation program's table (108 lines, codes 1..86, 10 questions).
MessageTable PelmarMessageTable();
// The model editor's table (70 lines, codes 1..73, 13 questions; question 12
// names the file to overwrite).
MessageTable TormetMessageTable();
// Installs the table of the program's profile and clears LastError.
void BuildMessageTables();
// Installs another program's table (the model editor has its own).
void InstallMessageTable(MessageTable table);

// The text Error shows for a code: its two lines without trailing blanks,
// joined by a line feed.
std::string ErrorMessageText(int code);
// The text GetPermission asks (trailing blanks removed); empty outside the table.
std::string QuestionText(int question, const std::string& name = {});

// Back to the state at program start: the table of the program's profile, no error.
void ResetMessages();

}  // namespace core
