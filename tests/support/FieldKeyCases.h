#pragma once
// Cases the window tests of both programs' input fields share: keys held
// with Alt, Ctrl or Meta, which type nothing; AltGr, which types; pastes
// over the selected text of a cost field that takes a limited number of
// digits; and drops, which no field takes.
#include <gtest/gtest.h>

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <QWindow>
#include <functional>
#include <string>

namespace test_support {

struct Chord {
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
  const char* name;
};

// Keys that no menu, button or field of either main window takes: each one
// leaves a field's text as it was, in every picture, limited or not, with the
// caret before the text, after it, or the text selected. Among them Ctrl+Alt
// with a character (the X server reports AltGr otherwise), and the keys that
// delete with Alt or Ctrl held, Qt's own under X11 included (Ctrl+U deletes
// the line, Ctrl+K its end, Ctrl+D a character).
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
    {Qt::Key_1, Qt::ControlModifier | Qt::AltModifier, "Ctrl+Alt+1"},
    {Qt::Key_Period, Qt::ControlModifier | Qt::AltModifier, "Ctrl+Alt+."},
    {Qt::Key_Minus, Qt::ControlModifier | Qt::AltModifier, "Ctrl+Alt+-"},
    {Qt::Key_At, Qt::ControlModifier | Qt::AltModifier, "Ctrl+Alt+@"},
    {Qt::Key_U, Qt::ControlModifier, "Ctrl+U"},
    {Qt::Key_K, Qt::ControlModifier, "Ctrl+K"},
    {Qt::Key_Backspace, Qt::AltModifier, "Alt+Backspace"},
    {Qt::Key_Backspace, Qt::ControlModifier, "Ctrl+Backspace"},
    {Qt::Key_Backspace, Qt::MetaModifier, "Meta+Backspace"},
    {Qt::Key_Delete, Qt::ControlModifier, "Ctrl+Delete"},
    {Qt::Key_Delete, Qt::AltModifier, "Alt+Delete"},
};

// A character that AltGr makes, as the X server reports it: with the group
// switch.
inline const Chord kAltGrChords[] = {
    {Qt::Key_At, Qt::GroupSwitchModifier, "AltGr+@"},
};

inline void Press(QWidget* widget, const Chord& chord) { QTest::keyClick(widget, chord.key, chord.modifiers); }

// A text edit of Qt's own that has the keyboard (a command line, a memo): no
// key held with Alt, Ctrl or Meta changes its text, and AltGr types its
// character. `text` reads the edit's whole text.
inline void ExpectOnlyAltGrTypes(QWidget* edit, const std::function<QString()>& text) {
  for (const Chord& chord : kCommandChords) {
    SCOPED_TRACE(chord.name);
    const QString before = text();
    for (const Qt::Key caret : {Qt::Key_Home, Qt::Key_End}) {
      QTest::keyClick(edit, caret);
      Press(edit, chord);
      EXPECT_EQ(text().toStdString(), before.toStdString());
    }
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

// A drag of the file from a file manager (its address as a URL and as text)
// over the widget, then its drop, as the window system gives them to the
// widget's window: whether the window took the drop.
inline bool DropFileOn(QWidget* widget, const std::string& path) {
  const QUrl url = QUrl::fromLocalFile(QString::fromStdString(path));
  QMimeData data;
  data.setUrls({url});
  data.setText(url.toString());
  QWidget* window = widget->window();
  const QPoint at = widget->mapTo(window, widget->rect().center());
  const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
  QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(window->windowHandle(), &enter);
  QDragMoveEvent move(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
  move.setDropAction(enter.dropAction());
  move.setAccepted(enter.isAccepted());
  QCoreApplication::sendEvent(window->windowHandle(), &move);
  if (!enter.isAccepted() || !move.isAccepted()) {
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(window->windowHandle(), &leave);
    return false;
  }
  QDropEvent drop(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
  drop.setDropAction(move.dropAction());
  QCoreApplication::sendEvent(window->windowHandle(), &drop);
  return drop.isAccepted();
}

// A file dropped on the edit of a window that opens no dropped file: the
// window refuses it, and the edit keeps its text.
inline void ExpectTheDropRefused(QWidget* edit, const std::function<QString()>& text) {
  const QString before = text();
  EXPECT_FALSE(DropFileOn(edit, "/tmp/dropped.pmt"));
  EXPECT_EQ(text().toStdString(), before.toStdString());
}

}  // namespace test_support
