/*
 * Works out what a box answers when nobody chooses a button, turns a request into one log line,
 * and holds the implementation in use. While none is installed, Messages() gives a shared stderr
 * box, whose Show logs the request and returns its default at once without waiting.
 */
#include "platform/MessageBoxes.h"

#include <atomic>
#include <cstdio>

namespace platform {

namespace {

StderrMessageBoxes& StderrBoxes() {
  static StderrMessageBoxes boxes;
  return boxes;
}

std::atomic<MessageBoxes*> installed{nullptr};

// Decides which button counts as a box's first: No with Cancel gives mrNo.
constexpr Button kButtonOrder[] = {mbYes, mbNo,  mbOK,      mbCancel,   mbAbort, mbRetry,
                                   mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp};

}  // namespace

int16_t ResultOfButton(Button button) {
  switch (button) {
    case mbYes: return mrYes;
    case mbNo: return mrNo;
    case mbOK: return mrOk;
    case mbCancel: return mrCancel;
    case mbAbort: return mrAbort;
    case mbRetry: return mrRetry;
    case mbIgnore: return mrIgnore;
    case mbAll: return mrAll;
    case mbNoToAll: return mrNoToAll;
    case mbYesToAll: return mrYesToAll;
    // Help has no modal result, which is why both default searches pass over it.
    case mbHelp: return mrNone;
  }
  return mrNone;
}

int16_t DefaultButtonResult(uint16_t buttons) {
  if (buttons & mbOK) return mrOk;
  if (buttons & mbYes) return mrYes;
  if (buttons & mbRetry) return mrRetry;
  for (Button b : kButtonOrder) {
    if ((buttons & b) && b != mbHelp) return ResultOfButton(b);
  }
  return mrNone;
}

int16_t DefaultButtonResult(const MessageRequest& request) {
  // The wish counts only if the box has that button: with Yes and No, mrNo is returned as asked,
  // but mrCancel falls through to the usual mrYes. mrNone matches no button and falls through too.
  for (Button b : kButtonOrder) {
    if ((request.buttons & b) && b != mbHelp && ResultOfButton(b) == request.defaultResult) return request.defaultResult;
  }
  return DefaultButtonResult(request.buttons);
}

int16_t CancelButtonResult(uint16_t buttons) {
  if (buttons & mbCancel) return mrCancel;
  if (buttons & mbNo) return mrNo;
  if (buttons & mbOK) return mrOk;
  // Reached by a box such as Abort with Retry, which has none of the three.
  return mrNone;
}

std::string DialogTitle(DialogType type) {
  switch (type) {
    case DialogType::Warning: return "Warning";
    case DialogType::Error: return "Error";
    case DialogType::Information: return "Information";
    case DialogType::Confirmation: return "Confirm";
    case DialogType::Custom: return {};
  }
  return {};
}

std::string DescribeForLog(const MessageRequest& request) {
  std::string title = DialogTitle(request.type);
  std::string out = std::string("[").append(title.empty() ? std::string("Message") : title).append("] ");
  for (size_t i = 0; i < request.text.size(); ++i) {
    char c = request.text[i];
    // Dropping the first half of a "\r\n" pair makes it one separator, so "a\r\nb" becomes "a |
    // b"; a lone "\r" or "\n" also gives one.
    if (c == '\r' && i + 1 < request.text.size() && request.text[i + 1] == '\n') continue;
    // "&&" shows as "&", as it does on a real box.
    if (c == '&' && i + 1 < request.text.size() && request.text[i + 1] == '&') ++i;
    out += (c == '\n' || c == '\r') ? std::string(" | ") : std::string(1, c);
  }
  return out;
}

int16_t StderrMessageBoxes::Show(const MessageRequest& request) {
  std::string line = DescribeForLog(request) + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
  return DefaultButtonResult(request);
}

MessageBoxes& Messages() {
  MessageBoxes* boxes = installed.load();
  return boxes ? *boxes : StderrBoxes();
}

void InstallMessageBoxes(MessageBoxes* boxes) { installed.store(boxes); }

}  // namespace platform
