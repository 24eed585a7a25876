#pragma once
// The edit field of both programs: a single-line edit that carries the command
// word its committed value is sent with, its input picture and the fields the
// four arrow keys move to, and routes its six events (enter, click, key down,
// key press, key up, exit) to the input-field protocol -- or to the events
// object its form installs.
#include <QLineEdit>
#include <QPointer>
#include <string>

namespace ui {

class TMyEdit;

// What a form does with the events of its fields; the default runs the
// protocol routines of InputProtocol.h.
class InputEvents {
 public:
  virtual ~InputEvents() = default;
  virtual void Enter(TMyEdit* field);
  virtual void Click(TMyEdit* field);
  virtual void KeyDown(TMyEdit* field, int& key);
  virtual void KeyPress(TMyEdit* field, char& key);
  virtual void KeyUp(TMyEdit* field, int& key);
  virtual void Exit(TMyEdit* field);
};

// The editing state the protocol keeps per field.
struct EditState {
  bool SelectAllPending = false;
  std::string EntryText;
  std::string EditText;
  std::string UndoText;
  int UndoSelStart = 1;
  int UndoSelLength = 0;
  bool KeyDownSeen = false;
  bool CancelPending = false;
  bool Editing = false;
};

// Virtual-key codes the protocol tests.
inline constexpr int kVkLeft = 37;
inline constexpr int kVkUp = 38;
inline constexpr int kVkRight = 39;
inline constexpr int kVkDown = 40;

class TMyEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit TMyEdit(QWidget* parent = nullptr);

  std::string PelmarCommand;  // at most 255 characters
  std::string PelmarFormat;   // at most 10 characters
  QPointer<QWidget> PelmarAbove;
  QPointer<QWidget> PelmarBelow;
  QPointer<QWidget> PelmarPrev;
  QPointer<QWidget> PelmarNext;
  EditState State;
  // Whether the field's text is stored a byte a character (the model
  // editor's: a model's texts go into its files in Windows-1252): what is
  // pasted into it must be too, as every key typed into it is; the
  // program's own text is shown and kept whatever it holds.
  bool SingleByteText = false;

  // The events object of the field's form (not owned); none: the protocol.
  void SetInputEvents(InputEvents* events) { events_ = events; }
  // The text as stored (platform::QStringToText), and back.
  std::string Text() const;
  void SetText(const std::string& text);
  // Caret and selection as the protocol sets them.
  void SetSelection(int start, int length);
  // The most characters the field holds, counted as the user sees them: a
  // character beyond the 16-bit range (an emoji) is one, not the two units
  // that QLineEdit's own maximum counts. What is typed or pasted past the
  // limit keeps its first characters, and no character is ever split; a key
  // or paste of which nothing fits leaves the text as it was, and a text the
  // program shows (SetText) is shown whole, however long.
  void SetMaxCharacters(int count);
  int MaxCharacters() const;
  // Gives the field the width, or more where its whole text, frame included,
  // needs more: a field sized for the characters typed into it may need more
  // for a text the program shows.
  void ResizeToShowText(int width);

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  bool event(QEvent* event) override;

 private:
  InputEvents& Events();
  void TextEditedOutsideKeystroke();
  void EditWithoutTyping(QKeyEvent* event);

  InputEvents* events_ = nullptr;
  int maxCharacters_ = 0;
};

// The virtual-key code of a key event (0 for keys without one; a printable
// character never gets the code of a navigation key) and
// the character it types (0 for none): Enter 13, Escape 27, backspace 8,
// Ctrl-C 3, Ctrl-V 22, Ctrl-X 24, none for any other key held with Alt, Ctrl
// or Meta (Ctrl+Alt included; AltGr types), else the printable character's
// byte, or kUnheldCharacter for a character that no single byte holds (Japanese, an
// emoji), which the key filter of every picture refuses.
inline constexpr char kUnheldCharacter = 127;
int VirtualKeyOf(const QKeyEvent& event);
char CharacterOf(const QKeyEvent& event);

}  // namespace ui
