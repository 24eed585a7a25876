#include "ui/controls/MyEdit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QValidator>
#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "platform/qt/Cp1252.h"
#include "platform/qt/KeyChords.h"
#include "ui/controls/InputProtocol.h"

namespace ui {

void InputEvents::Enter(TMyEdit* field) { GetInputEnter(field); }
void InputEvents::Click(TMyEdit* field) { GetInputClick(field); }
void InputEvents::KeyDown(TMyEdit* field, int& key) { GetInputKeyDown(field, key); }
void InputEvents::KeyPress(TMyEdit* field, char& key) { GetInputKeyPress(field, key); }
void InputEvents::KeyUp(TMyEdit* field, int& key) { GetInputKeyUp(field, key); }
void InputEvents::Exit(TMyEdit* field) { GetInputExit(field); }

namespace {

InputEvents& ProtocolEvents() {
  static InputEvents protocol;
  return protocol;
}

// A focus change that the window system makes (a context menu opening, another
// window becoming active) is no leaving of the field.
bool IsFieldChange(Qt::FocusReason reason) {
  return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}

// The platform's code of a navigation or editing key; 0 for any other key.
int NavigationKeyOf(int key) {
  switch (key) {
    case Qt::Key_Left: return kVkLeft;
    case Qt::Key_Up: return kVkUp;
    case Qt::Key_Right: return kVkRight;
    case Qt::Key_Down: return kVkDown;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    default: return 0;
  }
}

// The code of the key that types a printable character on a standard
// keyboard: letters and digits are their own upper-case codes, the shifted
// digits those of their digits, the punctuation keys their own codes (above
// every navigation code, so that no character can act as one).
int CharacterKeyOf(char c) {
  static constexpr const char* kShiftedDigits = ")!@#$%^&*(";
  static constexpr std::array<std::pair<const char*, int>, 11> kPunctuation{{{";:", 0xBA}, {"=+", 0xBB},
                                                                              {",<", 0xBC}, {"-_", 0xBD},
                                                                              {".>", 0xBE}, {"/?", 0xBF},
                                                                              {"`~", 0xC0}, {"[{", 0xDB},
                                                                              {"\\|", 0xDC}, {"]}", 0xDD},
                                                                              {"'\"", 0xDE}}};
  if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
  if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ') return c;
  if (const char* digit = std::strchr(kShiftedDigits, c); digit != nullptr && c != '\0') {
    return '0' + static_cast<int>(digit - kShiftedDigits);
  }
  for (const auto& [keys, code] : kPunctuation) {
    if (c == keys[0] || c == keys[1]) return code;
  }
  return 0;
}

int CharacterCount(const QString& text) { return static_cast<int>(text.toUcs4().size()); }

// The units of the character that ends at `end`: two for a surrogate pair.
int UnitsBefore(const QString& text, int end) {
  return end >= 2 && text[end - 1].isLowSurrogate() && text[end - 2].isHighSurrogate() ? 2 : 1;
}

// Where the characters an edit put into `before` to make `after` begin, and
// how many units they take. A key or a paste leaves the caret at the
// end of what it put in, so only the text after the caret can be old: the
// text both share at their end is taken as old no further than that (6579
// pasted over a selected 999 ends in the 9 the old text ended in, and puts
// in all four digits). Before the insertion lies the text both share at the
// start. No character is split.
struct Insertion {
  int start;
  int units;
};

Insertion InsertionOf(const QString& before, const QString& after, int caret) {
  const int shorter = static_cast<int>(std::min(before.size(), after.size()));
  const int oldAfterCaret = std::clamp(static_cast<int>(after.size()) - caret, 0, shorter);
  const auto back = [](const QString& text, int k) { return text[text.size() - 1 - k]; };
  int tail = 0;
  while (tail < oldAfterCaret && back(before, tail) == back(after, tail)) ++tail;
  if (tail > 0 && back(after, tail - 1).isLowSurrogate()) --tail;
  int head = 0;
  while (head < shorter - tail && before[head] == after[head]) ++head;
  if (head > 0 && after[head - 1].isHighSurrogate()) --head;
  return {head, static_cast<int>(after.size()) - head - tail};
}

// Keeps what the user types within the field's characters. An insertion
// that would pass the limit keeps the part of its beginning that fits; when
// none of it fits (the field is full, or holds more: the program's own text
// is shown whole), the edit is refused whole, the text it replaced included,
// and the field keeps its text as it was.
class CharacterLimit : public QValidator {
 public:
  CharacterLimit(int count, QLineEdit* field) : QValidator(field), count_(count), before_(field->text()) {
    connect(field, &QLineEdit::textChanged, this, [this](const QString& text) { before_ = text; });
  }

  State validate(QString& input, int& pos) const override {
    const int excess = CharacterCount(input) - count_;
    if (excess <= 0) return Acceptable;
    const Insertion inserted = InsertionOf(before_, input, pos);
    if (inserted.units <= 0) return Acceptable;  // only removed: shorter than before
    if (CharacterCount(input.mid(inserted.start, inserted.units)) <= excess) {
      // The text before the edit is given back rather than the edit refused:
      // QLineEdit keeps an edit it was refused outside a keystroke (an undo)
      // and then lets later edits pass unchecked.
      input = before_;
      pos = inserted.start;
      return Acceptable;
    }
    int end = inserted.start + inserted.units;
    for (int k = 0; k < excess; ++k) {
      const int units = UnitsBefore(input, end);
      input.remove(end - units, units);
      if (pos > end - units) pos = std::max(end - units, pos - units);
      end -= units;
    }
    return Acceptable;
  }

 private:
  int count_;
  QString before_;  // the field's text before the edit under check
};

}  // namespace

int VirtualKeyOf(const QKeyEvent& event) {
  if (const int navigation = NavigationKeyOf(event.key())) return navigation;
  const QString text = event.text();
  if (text.size() == 1 && text[0].unicode() > 32 && text[0].unicode() < 127) {
    return CharacterKeyOf(static_cast<char>(text[0].unicode()));
  }
  if (event.key() == Qt::Key_Space) return 32;
  const int key = event.key();
  return (key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9) ? key : 0;
}

char CharacterOf(const QKeyEvent& event) {
  int key = event.key();
  if (key == Qt::Key_Return || key == Qt::Key_Enter) return 13;
  if (key == Qt::Key_Escape) return 27;
  if (platform::IsCommandChord(event)) {
    if (!platform::IsEditingChord(event)) return 0;
    if (key == Qt::Key_C) return 3;
    if (key == Qt::Key_V) return 22;
    if (key == Qt::Key_X) return 24;
    return 0;
  }
  if (key == Qt::Key_Backspace) return 8;
  QString text = event.text();
  if (text.isEmpty() || text[0].unicode() < 32 || text[0].unicode() == 127) return 0;
  std::string bytes = platform::QStringToText(text);
  return bytes.size() == 1 ? bytes[0] : kUnheldCharacter;
}

// A file dropped on a field goes to its window, which opens it: the field
// never takes the file's address, nor any other drop, as typed text.
TMyEdit::TMyEdit(QWidget* parent) : QLineEdit(parent) {
  platform::TakeNoDrops(*this);
  connect(this, &QLineEdit::textEdited, this, [this] { TextEditedOutsideKeystroke(); });
}

std::string TMyEdit::Text() const { return platform::QStringToText(text()); }

// The program's own text is shown whole: a limit of characters is what the
// user may type (a rate of four digits shown in a field that takes three
// typed ones), never a cut of what the field shows.
void TMyEdit::SetText(const std::string& text) {
  const QString shown = platform::TextToQString(text);
  if (maxCharacters_ <= 0) return setText(shown);
  QPointer<const QValidator> limit = validator();
  setValidator(nullptr);
  setMaxLength(std::max<int>(2 * maxCharacters_, static_cast<int>(shown.size())));
  setText(shown);
  setValidator(limit);
}

// What QLineEdit keeps clear on each side of its text, inside its frame.
constexpr int kLineEditTextMargin = 2;

void TMyEdit::ResizeToShowText(int width) {
  QStyleOptionFrame option;
  initStyleOption(&option);
  const QMargins margins = textMargins();
  const int cursor = style()->pixelMetric(QStyle::PM_TextCursorWidth, &option, this);
  const int inner = fontMetrics().horizontalAdvance(text()) + 2 * kLineEditTextMargin + margins.left() +
                    margins.right() + cursor;
  const int needed = style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(inner, height()), this).width();
  resize(std::max(width, needed), height());
}

void TMyEdit::SetSelection(int start, int length) {
  if (length > 0) setSelection(start, length);
  else setCursorPosition(start < 0 ? 0 : start);
}

void TMyEdit::SetMaxCharacters(int count) {
  maxCharacters_ = count;
  delete validator();
  setValidator(new CharacterLimit(count, this));
  setMaxLength(2 * count);
}

int TMyEdit::MaxCharacters() const { return maxCharacters_ > 0 ? maxCharacters_ : maxLength(); }

InputEvents& TMyEdit::Events() { return events_ ? *events_ : ProtocolEvents(); }

void TMyEdit::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  if (IsFieldChange(event->reason())) Events().Enter(this);
}

void TMyEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  if (IsFieldChange(event->reason())) Events().Exit(this);
}

void TMyEdit::mouseReleaseEvent(QMouseEvent* event) {
  QLineEdit::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton) Events().Click(this);
}

void TMyEdit::keyPressEvent(QKeyEvent* event) {
  int key = VirtualKeyOf(*event);
  bool arrow = key >= kVkLeft && key <= kVkDown;
  QWidget* focusBefore = QApplication::focusWidget();
  if (key != 0) Events().KeyDown(this, key);
  if ((arrow && key == 0) || QApplication::focusWidget() != focusBefore) {
    event->accept();
    return;
  }
  char c = CharacterOf(*event);
  if (c != 0) {
    Events().KeyPress(this, c);
    if (c == 0) {
      event->accept();
      return;
    }
  }
  if (platform::IsCommandChord(*event)) return EditWithoutTyping(event);
  QLineEdit::keyPressEvent(event);
}

// A key held with Alt, Ctrl or Meta is one of the field's own or the
// window's: the field's own keys (select all, copy, cut, paste, undo, the
// moves) reach the edit without their text, and nothing is typed; any other
// (Qt's deleting keys Ctrl+U, Ctrl+K, Ctrl+D, Alt+Backspace among them)
// leaves the text as it was and goes on to the window, as does a key of its
// own that the edit does not take.
bool TMyEdit::event(QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (platform::IsCommandChord(*key) && !platform::IsEditingChord(*key)) {
      event->ignore();
      return true;
    }
  }
  return QLineEdit::event(event);
}

void TMyEdit::EditWithoutTyping(QKeyEvent* event) {
  if (!platform::IsEditingChord(*event)) {
    event->ignore();
    return;
  }
  QKeyEvent bare = platform::WithoutText(*event);
  QLineEdit::keyPressEvent(&bare);
  event->setAccepted(bare.isAccepted());
}

void TMyEdit::keyReleaseEvent(QKeyEvent* event) {
  QLineEdit::keyReleaseEvent(event);
  if (event->isAutoRepeat()) return;
  int key = VirtualKeyOf(*event);
  Events().KeyUp(this, key);
}

// A paste from the context menu (or the X selection's, with the middle
// button) changes the text without a key: it is checked against the picture
// as a keystroke is.
void TMyEdit::TextEditedOutsideKeystroke() {
  if (State.KeyDownSeen || !State.Editing) return;
  int key = 0;
  Events().KeyUp(this, key);
}

}  // namespace ui
