/*
 * Keeps one failure, the latest, in variables shared by the whole program, and builds the user's
 * error messages from it. NoteFailure overwrites it; the output functions use it only where the
 * file name matches exactly. Showing a message then forgets it, so a later error cannot repeat an
 * old cause.
 */
#include "core/safewrite/OutputErrors.h"

#include "core/DebugLog.h"
#include "core/Messages.h"
#include "core/ReplacingOutput.h"
#include "core/TextHelpers.h"
#include "core/safewrite/FileSteps.h"

namespace core {

namespace {

// The last failed open or write: why, the name it was given, and where the
// old content of a file written in place stayed when it could not be put back.
std::string lastFailure;
std::string lastFailureName;
std::string lastKept;

void ShowOutputError(int code, const std::string& message) {
  if (DebugEnabled) DebugLog("Error():" + message);
  MsgDlg(message, platform::DialogType::Error, platform::mbOK);
  SetLastErrorCode(code);
  safewrite::NoteFailure({}, {});
}

void ShowCantOpen(const std::string& fileName, const std::string& cause) {
  CantOpenFileError(fileName, cause);
  safewrite::NoteFailure({}, {});
}

}  // namespace

void safewrite::NoteFailure(const std::string& name, const std::string& failure, const std::string& kept) {
  lastFailure = failure;
  lastFailureName = name;
  lastKept = kept;
}

void OutputError(int code, const std::string& fileName, const std::string& otherCause) {
  // After a message the noted name is empty, so an empty file name would match it without the
  // second test.
  const bool known = lastFailureName == fileName && !fileName.empty();
  const std::string cause = known && !lastFailure.empty() ? lastFailure : otherCause;
  if (code == 24) {
    ShowCantOpen(fileName, cause);
    return;
  }
  const std::string text = ErrorMessageText(code);
  std::string message = text.substr(0, text.find('\n'));
  // With cause "Disk full" and file "a.txt" the first line is followed by " Disk full:" and then
  // "a.txt"; without a cause the name comes directly below.
  message += cause.empty() ? "\n" : "\n " + cause + ":\n";
  message += TrimTrailing(fileName);
  if (known && !lastKept.empty()) message += "\n Its old content is kept in:\n" + lastKept;
  ShowOutputError(code, message);
}

void OutputFileError(const std::string& fileName) {
  ShowCantOpen(fileName, lastFailureName == fileName ? lastFailure : std::string());
}

// The caller's error number gives the cause here; a noted failure is not consulted, but is still
// forgotten.
void OutputFileError(const std::string& fileName, int error) { ShowCantOpen(fileName, safewrite::Cause(error)); }

}  // namespace core
