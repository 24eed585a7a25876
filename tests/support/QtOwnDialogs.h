#pragma once
// What Qt shows by itself, past the program's seams: a box that Qt's own file
// or printer dialog opens (a QMessageBox run by its own exec()), and Qt's own
// file dialog (one the program did not make: it has not asked for the widget
// dialog). Each is recorded as it comes up and answered from the loop it runs
// in, so that a test sees it rather than hangs on it.
#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStringList>

namespace test_support {

class QtOwnDialogs final : public QObject {
 public:
  // Each box is answered with `answer` (closed when it has no such button).
  explicit QtOwnDialogs(QMessageBox::StandardButton answer = QMessageBox::Yes) : answer_(answer) {
    qApp->installEventFilter(this);
  }
  ~QtOwnDialogs() override { qApp->removeEventFilter(this); }
  QtOwnDialogs(const QtOwnDialogs&) = delete;
  QtOwnDialogs& operator=(const QtOwnDialogs&) = delete;

  // The boxes' texts and the file dialogs' titles, as they came.
  const QStringList& Shown() const { return shown_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Show) return false;
    if (auto* box = qobject_cast<QMessageBox*>(watched)) {
      shown_ << box->text();
      QPointer<QMessageBox> guard(box);
      const QMessageBox::StandardButton answer = answer_;
      QMetaObject::invokeMethod(
          box,
          [guard, answer] {
            if (guard == nullptr) return;
            if (QAbstractButton* button = guard->button(answer)) button->click();
            else guard->reject();
          },
          Qt::QueuedConnection);
    } else if (auto* dialog = qobject_cast<QFileDialog*>(watched);
               dialog != nullptr && !dialog->testOption(QFileDialog::DontUseNativeDialog)) {
      shown_ << QStringLiteral("Qt's own file dialog: ") + dialog->windowTitle();
      QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
    }
    return false;
  }

 private:
  QMessageBox::StandardButton answer_;
  QStringList shown_;
};

}  // namespace test_support
