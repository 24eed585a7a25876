#pragma once
// Keys held with Alt, Ctrl or Meta are commands (a menu's letter, a
// shortcut, an edit's own keys), never text: a field of either program types
// nothing for them, whatever text the platform gives the key.
#include <QKeyEvent>

class QWidget;

namespace platform {

// Whether Alt, Ctrl or Meta is held. AltGr types: the X server reports it as
// the group switch (or as no modifier at all) with the character it makes,
// never as Ctrl and Alt, so Ctrl+Alt with a key is a command like any other.
bool IsCommandChord(const QKeyEvent& event);

// Whether the key is one of the few that a text edit takes with Ctrl held:
// select all, copy, cut, paste and undo (Ctrl+A, C, X, V, Z and Ctrl+Insert)
// and the moves (Ctrl with an arrow, Home or End, Shift selecting). Every
// other key held with Alt, Ctrl or Meta -- Qt's own deleting keys among
// them (Ctrl+U, Ctrl+K, Ctrl+D, Ctrl or Alt with Backspace or Delete) --
// is the window's, not the edit's.
bool IsEditingChord(const QKeyEvent& event);

// The same key with no text, for an edit to take as a command only.
QKeyEvent WithoutText(const QKeyEvent& event);

// A text edit of Qt's own (a line, a memo) that types nothing for a key held
// with Alt, Ctrl or Meta: its own keys (IsEditingChord) work as ever, and
// every other such key, or one of its own that it does not take, goes on to
// its window without its text.
void TypeNoCommandChords(QWidget& edit);

// A text edit that takes no drop: what is dropped on it (a file from a file
// manager, a text) goes to its window, which opens the file or refuses it;
// it is never typed into the edit as the file's address.
void TakeNoDrops(QWidget& edit);

}  // namespace platform
