#pragma once
// A user without a window manager (the offscreen platform has none): a key
// goes where the window system sends it, to the window that has the
// keyboard, and nowhere when no window has it; the real message boxes are
// answered once they are on screen. What a window gives back when it closes
// is seen only this way: a key handed to a widget directly would reach it
// whether or not its window has the keyboard.
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/MessageBoxes.h"
#include "platform/qt/QtMessageBoxes.h"
#include "support/SaveDialogGesture.h"

namespace window_return_test {

// The window system's events and the posted calls, run as they have run by
// the time the user's next gesture comes: a key the user presses passes the
// window system after what it sent before (a window given the keyboard), so
// a round trip to it comes first (on an X server its answer may come late on
// a busy machine).
inline void LetItSettle() {
  QGuiApplication::sync();
  for (int pass = 0; pass < 4; ++pass) QCoreApplication::processEvents();
}

// The widget window that has the keyboard; none when no shown window has it.
inline QWidget* KeyboardWindow() {
  QWindow* window = QGuiApplication::focusWindow();
  if (window == nullptr || !window->isVisible()) return nullptr;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->windowHandle() == window) return w;
  }
  return nullptr;
}

// Waits until the window has the keyboard, as the window system gives it
// to a window it shows.
inline bool HasTheKeyboardSoon(QWidget* window) {
  return QTest::qWaitFor([window] { return QApplication::activeWindow() == window && KeyboardWindow() == window; });
}

// Presses the key at the keyboard; false when no window has it.
inline bool PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QWindow* keyboard = QGuiApplication::focusWindow();
  if (keyboard == nullptr || !keyboard->isVisible()) return false;
  QTest::keyClick(keyboard, key, modifiers);
  LetItSettle();
  return true;
}

// Alt+letter at the keyboard: the title of the menu it opened (without the
// access-key mark), which Escape closes again; what went wrong otherwise.
inline std::string MenuOfAltKey(Qt::Key letter) {
  if (!PressKey(letter, Qt::AltModifier)) return "(no window has the keyboard)";
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  if (menu == nullptr) return "(no menu opened)";
  const std::string title = menu->title().remove(QLatin1Char('&')).toStdString();
  PressKey(Qt::Key_Escape);
  if (QApplication::activePopupWidget() != nullptr) return title + " (Escape left it open)";
  return title;
}

// Chooses the item with the mouse: its menu in the menu bar, then the item.
inline void ChooseMenuItem(QMenuBar* bar, QAction* item) {
  auto* menu = qobject_cast<QMenu*>(item->parent());
  ASSERT_NE(menu, nullptr) << item->objectName().toStdString();
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
  ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); })) << item->objectName().toStdString();
  QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
}

// A right click on the control through its window, as the mouse gives it,
// then a click on the item of the pop-up menu of that name it opened; false
// when no such menu opened.
inline bool ChoosePopupItem(QWidget* control, const char* menuName, const char* itemName) {
  QWidget* window = control->window();
  QTest::mouseClick(window->windowHandle(), Qt::RightButton, {},
                    control->mapTo(window, QPoint(4, control->height() / 2)));
  auto* menu = window->findChild<QMenu*>(QString::fromLatin1(menuName));
  if (menu == nullptr || !QTest::qWaitFor([&] { return menu->isVisible(); })) return false;
  QAction* item = menu->findChild<QAction*>(QString::fromLatin1(itemName));
  if (item == nullptr) return false;
  QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
  return true;
}

// The file's name typed into a file dialog's name box, then Return.
inline void TypeFileName(QDialog& d, const std::string& path) {
  auto* name = test_support::NameBoxWithTheKeyboard(d);
  ASSERT_NE(name, nullptr);
  QTest::keyClicks(name, QString::fromStdString(path));
  QTest::keyClick(name, Qt::Key_Return);
}

// F1 at the keyboard in the first box shown, as a gesture of AnsweredBoxes;
// pressed once what the box's showing set off has run (the window behind it
// told that it lost the keyboard), as a user reads the box before pressing.
inline std::function<void(QMessageBox&)> F1InTheFirstBox() {
  return [pressed = std::make_shared<int>(0)](QMessageBox&) {
    if ((*pressed)++ == 0) {
      LetItSettle();
      EXPECT_TRUE(PressKey(Qt::Key_F1));
    }
  };
}

// The real message boxes, as the user sees them; each is answered once it
// is on screen and has the keyboard: the gesture runs on it (F1, say), then
// its first button is clicked. The texts of those shown, in order.
class AnsweredBoxes {
 public:
  explicit AnsweredBoxes(std::function<void(QMessageBox&)> gesture = nullptr)
      : gesture_(std::move(gesture)), scope_(boxes_) {
    poll_.setInterval(5);
    QObject::connect(&poll_, &QTimer::timeout, &poll_, [this] { Answer(); });
    poll_.start();
  }
  const std::vector<std::string>& Texts() const { return texts_; }

 private:
  // Each box is answered from a call of its own, so that a box its gesture
  // raises (a message instead of the help) is answered too.
  void Answer() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible() || answered_.contains(box)) return;
    answered_.push_back(box);
    texts_.push_back(box->text().toStdString());
    QTimer::singleShot(0, box, [this, guard = QPointer<QMessageBox>(box)] {
      EXPECT_TRUE(HasTheKeyboardSoon(guard)) << guard->text().toStdString();
      if (gesture_ && guard != nullptr) gesture_(*guard);
      if (guard != nullptr && guard->isVisible() && !guard->buttons().isEmpty()) {
        QTest::mouseClick(guard->buttons().front(), Qt::LeftButton);
      }
    });
  }

  std::function<void(QMessageBox&)> gesture_;
  platform::QtMessageBoxes boxes_{platform::QtMessageBoxes::Offscreen::ShowBox};
  platform::ScopedMessageBoxes scope_;
  QTimer poll_;
  QList<QPointer<QMessageBox>> answered_;
  std::vector<std::string> texts_;
};

}  // namespace window_return_test
