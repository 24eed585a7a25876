#include "ui/controls/InputProtocol.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <algorithm>
#include <cstdlib>
#include <utility>

#include "commands/CommandQueue.h"
#include "core/DebugLog.h"
#include "core/NumberText.h"
#include "core/ProgramProfile.h"
#include "core/TextHelpers.h"
#include "core/Utf8.h"
#include "platform/Beep.h"
#include "platform/qt/Cp1252.h"
#include "platform/qt/PostedCalls.h"
#include "ui/controls/InputPictures.h"
#include "ui/controls/MyEdit.h"

namespace ui {

namespace {

bool numericKeyTyped = false;
std::function<void(const std::string&)> commandSender;
std::function<bool()> wizardPresent;

void Log(const std::string& text) {
  if (core::DebugEnabled) core::DebugLog(text);
}

std::string Name(const QObject* field) { return field->objectName().toStdString(); }

// The field behind the sender; none (with the debug line) for anything else.
TMyEdit* FieldOf(QObject* sender, const char* nilLine, const char* otherLine) {
  if (sender == nullptr) {
    Log(nilLine);
    return nullptr;
  }
  auto* field = qobject_cast<TMyEdit*>(sender);
  if (field == nullptr) Log(otherLine);
  return field;
}

void SendLine(const std::string& line) {
  if (commandSender) commandSender(line);
  else if (core::Profile().commitEdit) core::Profile().commitEdit(line);
  else commands::DoCommand(line);
}

// The owning form's active control becomes none, also while another window
// has the keyboard (a box the commit raised, closed before its window has
// the keyboard back): the window takes it back without a control.
void LeaveField(TMyEdit* field) {
  if (field->window()->focusWidget() == field) field->clearFocus();
}

void SelectAll(TMyEdit* field) {
  field->selectAll();
  Log("   SelText = " + platform::QStringToText(field->selectedText()));
}

void StartEditing(TMyEdit* field) {
  EditState& s = field->State;
  s.EntryText = field->Text();
  s.EditText = IsNumericPicture(field->PelmarFormat) ? DeblankText(s.EntryText) : s.EntryText;
  s.SelectAllPending = true;
  field->SetText(s.EditText);
  SelectAll(field);
  s.UndoText = s.EditText;
  s.UndoSelStart = -1;
  s.UndoSelLength = 0;
  s.KeyDownSeen = false;
  s.CancelPending = false;
  s.Editing = true;
}

bool CommitsUnchanged(const TMyEdit* field) {
  const std::string& word = field->PelmarCommand;
  return numericKeyTyped && (word.compare(0, 3, "DSI") == 0 || word.compare(0, 8, "WSSZDIST") == 0);
}

// Steps 3 to 8 of leaving a field: what the text becomes and what is sent.
void CommitText(TMyEdit* field) {
  EditState& s = field->State;
  std::string text = field->Text();
  if (field->PelmarFormat == "N" && (text.empty() || !core::IsValidName(text))) {
    field->SetText(s.EntryText);
    return;
  }
  if (field->PelmarFormat != "T" && text.empty()) field->SetText(text = std::string("0"));
  if (text == s.EditText && !CommitsUnchanged(field)) {
    field->SetText(s.EntryText);
    return;
  }
  const std::string& word = field->PelmarCommand;
  if (word == "wizard_DSI") {
    if (wizardPresent && wizardPresent()) field->SetText(core::FormatInt(std::atoll(text.c_str()), 8));
  } else if (word == "wizard_ESTNAME") {
  } else if (word.empty()) {
    Log("   GetInputExit() -- OK to have null command here??");
  } else {
    SendLine(CommittedLine(word, text));
  }
}

QWidget* NeighbourFor(const TMyEdit* field, int key) {
  switch (key) {
    case kVkLeft: return field->PelmarPrev;
    case kVkUp: return field->PelmarAbove;
    case kVkRight: return field->PelmarNext;
    case kVkDown: return field->PelmarBelow;
    default: return nullptr;
  }
}

bool CanMoveTo(const QWidget* neighbour) {
  return neighbour->isEnabled() && neighbour->isVisible() &&
         (neighbour->parentWidget() == nullptr || neighbour->parentWidget()->isVisible());
}

void CommitInPlace(TMyEdit* field) {
  GetInputExit(field);
  GetInputEnter(field);
}

// How many more bytes the stored text takes than it has characters: none for
// a text of the code page, more for one stored as UTF-8.
long long WiderThanItsCharacters(const std::string& text) {
  return static_cast<long long>(text.size()) - platform::TextToQString(text).toUcs4().size();
}

// Whether the edit makes a single-byte field's text wider than a byte a
// character (a Japanese character pasted, which no key types), beyond what
// the text was before the edit or when the field was entered (an undo).
bool WidensPastSingleBytes(const TMyEdit& field, const std::string& text) {
  if (!field.SingleByteText) return false;
  return WiderThanItsCharacters(text) >
         std::max(WiderThanItsCharacters(field.State.UndoText), WiderThanItsCharacters(field.State.EntryText));
}

}  // namespace

// A field's text is cut to what a quoted argument holds, counted in
// characters as the command's reader counts them: a comment of four-byte
// characters is sent as whole as one of letters.
std::string CommittedLine(const std::string& command, const std::string& text) {
  return core::Concat({command, " \"", core::TextPrefix(text, core::kMaxQuotedText), "\""});
}

bool NumericKeyTyped() { return numericKeyTyped; }

void SetInputCommandSender(std::function<void(const std::string&)> sender) { commandSender = std::move(sender); }

void SetWizardPresentQuery(std::function<bool()> query) { wizardPresent = std::move(query); }

void GetInputEnter(QObject* sender) {
  Log("GetInputEnter()...");
  if (TMyEdit* field = FieldOf(sender, "   Enter with nil Sender", "   Enter with other then TMyEdit")) {
    Log("   Enter " + Name(field) + " " + field->PelmarCommand + " " + field->Text());
    if (field->State.Editing) {
      Log("   Enter while already editing " + Name(field) + "!  Will SelectAll.");
      SelectAll(field);
    } else {
      if (IsNumericPicture(field->PelmarFormat)) Log("   Entered " + Name(field) + " Text about to be deblanked ");
      StartEditing(field);
    }
  }
  numericKeyTyped = false;
  Log("   Leaving GetInputEnter()");
}

void GetInputClick(QObject* sender) {
  Log("GetInputClick(CLICK)...");
  if (TMyEdit* field = FieldOf(sender, "   Click with nil Sender", "   Click with other then TMyEdit")) {
    Log("   Click " + Name(field) + " " + field->PelmarCommand + " " + field->Text());
    if (field->State.Editing) {
      if (field->State.SelectAllPending) SelectAll(field);
      field->State.SelectAllPending = false;
    } else {
      LeaveField(field);
      Log("   CLICK is posting a message...");
      QPointer<TMyEdit> target(field);
      platform::PostMessageCall(field->window(), UM_REFOCUS, [target] {
        if (target) target->setFocus(Qt::OtherFocusReason);
      });
    }
  }
  Log("   Leaving GetInputClick()");
}

void GetInputKeyDown(QObject* sender, int& key) {
  TMyEdit* field = FieldOf(sender, "KeyDown with nil Sender", "KeyDown with other then TMyEdit");
  if (field == nullptr) return;
  EditState& s = field->State;
  if (!s.KeyDownSeen) {
    s.UndoText = field->Text();
    s.UndoSelStart = field->hasSelectedText() ? field->selectionStart() : field->cursorPosition();
    s.UndoSelLength = static_cast<int>(field->selectedText().size());
    s.KeyDownSeen = true;
  }
  if (s.Editing && (key == kVkLeft || key == kVkRight)) return;
  if (key < kVkLeft || key > kVkDown) return;
  QWidget* neighbour = NeighbourFor(field, key);
  if (neighbour == nullptr) {
    key = 0;
    CommitInPlace(field);
  } else if (CanMoveTo(neighbour)) {
    if (neighbour->focusPolicy() != Qt::NoFocus) neighbour->setFocus(Qt::OtherFocusReason);
  } else {
    CommitInPlace(field);
  }
}

void GetInputKeyPress(QObject* sender, char& key) {
  TMyEdit* field = FieldOf(sender, "KeyPress with nil Sender", "KeyPress with other then TMyEdit");
  if (field != nullptr) {
    if (key == 13) {
      key = 0;
      GetInputExit(field);
      LeaveField(field);
    } else if (key == 27) {
      field->State.CancelPending = true;
      GetInputExit(field);
      LeaveField(field);
    } else if (!PictureAcceptsKey(field->PelmarFormat, key)) {
      key = 0;
      platform::Beep();
    }
  }
  if (key == kBackspace || key == '.' || (key >= '0' && key <= '9')) numericKeyTyped = true;
}

void GetInputKeyUp(QObject* sender, int& key) {
  TMyEdit* field = FieldOf(sender, "KeyUp with nil Sender", "KeyUp with other then TMyEdit");
  if (field == nullptr) return;
  EditState& s = field->State;
  // The release of the Enter or Escape that ended the edit: the field shows
  // its display form now, which is no keystroke to check.
  if (!s.Editing) {
    s.KeyDownSeen = false;
    return;
  }
  const std::string& picture = field->PelmarFormat;
  std::string text = field->Text();
  if (!text.empty()) {
    if (!IsKnownPicture(picture)) {
      Log("KeyUp() BAD FORMAT for " + Name(field) + " !!!!!!!!! ");
    } else if (!PictureAcceptsText(picture, text) || WidensPastSingleBytes(*field, text)) {
      field->SetText(s.UndoText);
      field->SetSelection(s.UndoSelStart, s.UndoSelLength);
      platform::Beep();
    }
  } else if (picture != "T" && picture != "N") {
    field->SetText("0");
    field->selectAll();
  }
  s.KeyDownSeen = false;
  // A later paste, which has no key-down of its own, goes back to this text.
  s.UndoText = field->Text();
  s.UndoSelStart = field->cursorPosition();
  s.UndoSelLength = 0;
}

void GetInputExit(QObject* sender) {
  Log("GetInputExit()...");
  TMyEdit* field = FieldOf(sender, "   Exit with nil Sender", "   Exit with other then TMyEdit");
  if (field != nullptr && !field->State.Editing) {
    Log("   Exit while NOT editing! " + Name(field));
  } else if (field != nullptr) {
    Log("   Exit from " + Name(field) + " " + field->PelmarCommand + " " + field->Text());
    EditState& s = field->State;
    // Editing ends first: a command that moves the focus must not commit again.
    s.Editing = false;
    if (s.CancelPending) field->SetText(s.EntryText);
    else CommitText(field);
    s.CancelPending = false;
    field->deselect();
    field->setCursorPosition(0);
  }
  Log("   Leaving GetInputExit()");
}

void GetInputAbandon(QWidget* form) {
  Log("GetInputAbandon()...");
  if (form == nullptr) return;
  for (TMyEdit* field : form->findChildren<TMyEdit*>()) field->State.Editing = false;
}

}  // namespace ui
