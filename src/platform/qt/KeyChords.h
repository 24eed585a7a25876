#pragma once
// Keys held with Alt, Ctrl or Meta are commands (a menu's letter, a
// shortcut, an edit's own keys), never text: a field of either program types
// nothing for them, whatever text the platform gives the key.
#include <QKeyEvent>

class QWidget;

namespace platform {

// Whether Alt, Ctrl or Meta is held. AltGr types: the platform reports it as
// no modifier, as the group switch, or as Ctrl and Alt held together.
bool IsCommandChord(const QKeyEvent& event);

// The same key with no text, for an edit to take as a command only.
QKeyEvent WithoutText(const QKeyEvent& event);

// A text edit of Qt's own (a line, a memo) that types nothing for a key held
// with Alt, Ctrl or Meta; its own keys (select all, copy, paste, undo, the
// word moves) work as ever, and a key it does not take goes on to its window.
void TypeNoCommandChords(QWidget& edit);

}  // namespace platform
