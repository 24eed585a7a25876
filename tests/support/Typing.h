#pragma once
// Typing into a widget as a keyboard does.
#include <QString>
#include <QTest>
#include <QWidget>

namespace test_support {

// One key event per character, a character outside the Basic Multilingual
// Plane (an emoji) included; one outside ASCII as the text of its key press.
inline void TypeCharacters(QWidget* widget, const QString& text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    if (n == 1 && text[i].unicode() < 127) {
      QTest::keyClick(widget, text[i].toLatin1());
    } else {
      QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, text.mid(i, n), Qt::NoModifier);
    }
    i += n - 1;
  }
}

}  // namespace test_support
