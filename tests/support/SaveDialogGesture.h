#pragma once
// The program's save dialog as a user answers it: the proposed name selected
// and typed over, then Save clicked when it can be.
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "support/Typing.h"

namespace test_support {

// The dialog's name box with the keyboard, its name selected, as the user
// finds it before typing; none where the dialog has no name box. A user types
// into the dialog once it has the keyboard: until then Qt's dialog takes a
// file it lists whose name starts the typed one as chosen too ("1" and "12"
// for "12").
inline QLineEdit* NameBoxWithTheKeyboard(QDialog& dialog) {
  auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  if (field == nullptr) return nullptr;
  QApplication::setActiveWindow(&dialog);
  field->setFocus();
  field->selectAll();
  return field;
}

// Whether Save could be clicked; a dialog still open afterwards is cancelled.
inline bool TypeNameAndSave(QDialog& dialog, const QString& name) {
  auto* field = NameBoxWithTheKeyboard(dialog);
  auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
  bool clickable = false;
  if (field != nullptr && buttons != nullptr) {
    TypeCharacters(field, name);
    QPushButton* save = buttons->button(QDialogButtonBox::Save);
    clickable = save != nullptr && save->isEnabled();
    if (clickable) QTest::mouseClick(save, Qt::LeftButton);
  }
  if (dialog.isVisible()) dialog.reject();
  return clickable;
}

}  // namespace test_support
