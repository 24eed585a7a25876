#pragma once
// The user's gestures on a dialog's controls, found by their names: a click
// (a radio button on its round mark), and typing over a field's text.
#include <QApplication>
#include <QDialog>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include "ui/controls/MyEdit.h"

namespace dialog_test {

template <class T = QWidget>
T* In(QDialog& d, const char* name) {
  T* w = d.findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(w, nullptr) << name;
  return w;
}

inline void Click(QDialog& d, const char* name) {
  QWidget* w = In(d, name);
  const QPoint at = qobject_cast<QRadioButton*>(w) ? QPoint(6, w->height() / 2) : w->rect().center();
  QTest::mouseClick(w, Qt::LeftButton, {}, at);
  QCoreApplication::processEvents();
}

// Clicks into the field, selects its text and types over it; Return commits
// it when asked.
inline void Type(QDialog& d, const char* name, const char* text, bool commit) {
  auto* field = In<ui::TMyEdit>(d, name);
  QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(4, field->height() / 2));
  QCoreApplication::processEvents();
  field->selectAll();
  QTest::keyClicks(field, QString::fromLatin1(text));
  EXPECT_EQ(field->Text(), text);
  if (!commit) return;
  EXPECT_TRUE(field->State.Editing);
  QTest::keyClick(field, Qt::Key_Return);
  QCoreApplication::processEvents();
}

}  // namespace dialog_test
