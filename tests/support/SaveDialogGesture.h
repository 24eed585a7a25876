#pragma once
// The program's save dialog as a user answers it: the proposed name selected
// and typed over, then Save clicked when it can be.
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "support/Typing.h"

namespace test_support {

// Whether Save could be clicked; a dialog still open afterwards is cancelled.
inline bool TypeNameAndSave(QDialog& dialog, const QString& name) {
  auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
  bool clickable = false;
  if (field != nullptr && buttons != nullptr) {
    field->setFocus();
    field->selectAll();
    TypeCharacters(field, name);
    QPushButton* save = buttons->button(QDialogButtonBox::Save);
    clickable = save != nullptr && save->isEnabled();
    if (clickable) QTest::mouseClick(save, Qt::LeftButton);
  }
  if (dialog.isVisible()) dialog.reject();
  return clickable;
}

}  // namespace test_support
