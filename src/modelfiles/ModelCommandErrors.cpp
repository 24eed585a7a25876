/*
 * Maps the error numbers of model commands to their texts and shows them. ShowModelCommandError
 * looks the number up through ModelCommandErrorText and falls back on the core's own error display
 * when there is no text.
 */
#include "modelfiles/ModelCommandErrors.h"

#include <map>
#include <utility>

#include "core/DebugLog.h"
#include "core/Messages.h"

namespace modelfiles {

namespace {

// The map is built at the first call and kept. The second string of an entry is empty when the
// text has one line.
const std::map<int, std::pair<const char*, const char*>>& Texts() {
  static const std::map<int, std::pair<const char*, const char*>> texts = {
      {2, {"Not a valid command.", ""}},
      {3, {"HSM must be an integer between 1 and 999.", ""}},
      {4, {"Process Model must be \"S\" or \"8\".", ""}},
      {5, {"Model name already defined.", ""}},
      {7, {"Sizes must be in increasing order.", ""}},
      {9, {"Illegal argument.  Model not changed.", ""}},
      {13, {"That CD name is already in use.", ""}},
      {14, {"Mode must be \"O\", \"S\", or \"E\".", ""}},
      {15, {"Conversion Planning Increment must be", "an integer between 0 and 5."}},
      {16, {"Percentage must be an integer between 0 and 999", ""}},
      {17, {"Illegal argument.  History not changed.", ""}},
      {18, {"Effort Adjustment Factor must be", "between 0.01 and 999.99."}},
      {28, {"Acceleration must be between 1 and 999.", ""}},
      {37, {"Out of memory -- command aborted.", ""}},
      {55, {"APM must be between 0.00 and 0.30", ""}},
      {68, {"Calc Model must be \"I\" or \"D\".", ""}},
      {69, {"Internal error -- can not compute Power().", ""}},
  };
  return texts;
}

}  // namespace

std::string ModelCommandErrorText(int code) {
  auto it = Texts().find(code);
  if (it == Texts().end()) return {};
  const std::string second = it->second.second;
  // The first line ends in a line feed even when no second line follows.
  std::string text = std::string(" ").append(it->second.first).append("\n");
  if (!second.empty()) text.append(" ").append(second);
  return text;
}

void ShowModelCommandError(int code) {
  std::string text = ModelCommandErrorText(code);
  if (text.empty()) {
    // An empty text means the number is not in the table, so the core reports it by number.
    core::Error(code);
    return;
  }
  if (core::DebugEnabled) core::DebugLog("Error():" + text);
  core::MsgDlg(text, platform::DialogType::Error, platform::mbOK);
  // The number is recorded after the box has closed.
  core::SetLastErrorCode(code);
}

}  // namespace modelfiles
