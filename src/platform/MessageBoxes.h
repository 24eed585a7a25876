#pragma once
// Message and question boxes. The computing code asks for a box through this
// interface; the window code installs a Qt implementation at start-up. Until
// then (computing-only programs, tests) the message goes to stderr and the
// box's default button is taken.
#include <cstdint>
#include <string>

namespace platform {

enum class DialogType : uint8_t { Warning = 0, Error = 1, Information = 2, Confirmation = 3, Custom = 4 };

// Buttons of a box, combined as a set of bits.
enum Button : uint16_t {
  mbYes = 1u << 0,
  mbNo = 1u << 1,
  mbOK = 1u << 2,
  mbCancel = 1u << 3,
  mbAbort = 1u << 4,
  mbRetry = 1u << 5,
  mbIgnore = 1u << 6,
  mbAll = 1u << 7,
  mbNoToAll = 1u << 8,
  mbYesToAll = 1u << 9,
  mbHelp = 1u << 10,
};

// What a box answers: the modal result of the button pressed.
enum ModalResult : int16_t {
  mrNone = 0,
  mrOk = 1,
  mrCancel = 2,
  mrAbort = 3,
  mrRetry = 4,
  mrIgnore = 5,
  mrYes = 6,
  mrNo = 7,
  mrAll = 8,
  mrNoToAll = 9,
  mrYesToAll = 10,
};

struct MessageRequest {
  std::string text;  // Windows-1252; "\n" or "\r" separate lines
  DialogType type = DialogType::Information;
  uint16_t buttons = mbOK;
  // Captions that replace the standard ones (empty: standard caption).
  std::string okCaption;
  std::string cancelCaption;
  std::string ignoreCaption;
  // The modal result of the button the box takes when nobody answers, or
  // when Return is pressed (one of its buttons); mrNone: the usual one.
  int16_t defaultResult = mrNone;
};

class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;
  // Shows the box modally; the modal result of the button pressed, mrNone when
  // the box was closed in another way.
  virtual int16_t Show(const MessageRequest& request) = 0;
};

// The modal result of the button a box takes when nobody answers: OK when the
// box has one, else Yes, else Retry, else its first button; mrNone for no button.
int16_t DefaultButtonResult(uint16_t buttons);
// The default of this box: its own when it has that button, else the usual.
int16_t DefaultButtonResult(const MessageRequest& request);
// The result of pressing Escape or closing the box: Cancel, else No, else OK.
int16_t CancelButtonResult(uint16_t buttons);
// The modal result of one button.
int16_t ResultOfButton(Button button);

// Title of a box of that type ("Warning", "Error", "Information", "Confirm";
// the custom type has none).
std::string DialogTitle(DialogType type);

// Writes the box to stderr and answers with the default button.
class StderrMessageBoxes final : public MessageBoxes {
 public:
  int16_t Show(const MessageRequest& request) override;
};

// The implementation in use. InstallMessageBoxes(nullptr) goes back to stderr.
// The installed object is not owned and must outlive its installation.
MessageBoxes& Messages();
void InstallMessageBoxes(MessageBoxes* boxes);

// One line for stderr: "[Error] first line | second line".
std::string DescribeForLog(const MessageRequest& request);

}  // namespace platform
