#pragma once
// Cases the window tests of both programs' input fields share: keys held
// with Alt, Ctrl or Meta, which type nothing; AltGr, which types; and pastes
// over the selected text of a cost field that takes a limited number of
// digits.
#include <gtest/gtest.h>

#include <QTest>
#include <functional>
#include <string>

namespace test_support {

struct Chord {
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
  const char* name;
};

// Keys that no menu, button or field of either main window takes: each one
// leaves a field's text as it was, in every picture, limited or not.
inline const Chord kCommandChords[] = {
    {Qt::Key_D, Qt::AltModifier, "Alt+D"},
    {Qt::Key_E, Qt::AltModifier, "Alt+E"},
    {Qt::Key_Z, Qt::AltModifier, "Alt+Z"},
    {Qt::Key_Z, Qt::AltModifier | Qt::ShiftModifier, "Alt+Shift+Z"},
    {Qt::Key_5, Qt::AltModifier, "Alt+5"},
    {Qt::Key_Period, Qt::AltModifier, "Alt+."},
    {Qt::Key_Minus, Qt::AltModifier, "Alt+-"},
    {Qt::Key_Space, Qt::AltModifier, "Alt+Space"},
    {Qt::Key_D, Qt::ControlModifier, "Ctrl+D"},
    {Qt::Key_5, Qt::ControlModifier, "Ctrl+5"},
    {Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier, "Ctrl+Shift+D"},
    {Qt::Key_D, Qt::MetaModifier, "Meta+D"},
    {Qt::Key_5, Qt::MetaModifier, "Meta+5"},
    {Qt::Key_D, Qt::MetaModifier | Qt::ControlModifier, "Meta+Ctrl+D"},
    {Qt::Key_D, Qt::MetaModifier | Qt::AltModifier, "Meta+Alt+D"},
};

// A character that AltGr makes, as the platforms report it: as the group
// switch, or as Ctrl and Alt held together.
inline const Chord kAltGrChords[] = {
    {Qt::Key_At, Qt::GroupSwitchModifier, "AltGr+@ (group switch)"},
    {Qt::Key_At, Qt::ControlModifier | Qt::AltModifier, "AltGr+@ (Ctrl+Alt)"},
};

inline void Press(QWidget* widget, const Chord& chord) { QTest::keyClick(widget, chord.key, chord.modifiers); }

// A text edit of Qt's own that has the keyboard (a command line, a memo): no
// key held with Alt, Ctrl or Meta changes its text, and AltGr types its
// character. `text` reads the edit's whole text.
inline void ExpectOnlyAltGrTypes(QWidget* edit, const std::function<QString()>& text) {
  for (const Chord& chord : kCommandChords) {
    SCOPED_TRACE(chord.name);
    const QString before = text();
    Press(edit, chord);
    EXPECT_EQ(text().toStdString(), before.toStdString());
  }
  for (const Chord& chord : kAltGrChords) {
    SCOPED_TRACE(chord.name);
    const QString before = text();
    Press(edit, chord);
    EXPECT_EQ(text().size(), before.size() + 1) << text().toStdString();
  }
}

// A paste over the whole text of a cost field: what fits of the clipboard's
// text is kept from its beginning.
struct CostPaste {
  const char* shown;   // the field's text, all of it selected
  const char* pasted;  // the clipboard's text
  int limit;           // the digits the field takes: 3 by the hour, 6 by the month
  const char* text;    // after the paste
};

inline const CostPaste kCostPastes[] = {
    {"999", "6579", 3, "657"},
    {"1000", "1234560", 6, "123456"},
    {"19", "7129", 3, "712"},
    {"999", "1299", 3, "129"},
};

}  // namespace test_support
