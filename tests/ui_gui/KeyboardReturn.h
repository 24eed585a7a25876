#pragma once
// Where the keyboard goes once a window of the program's own has closed, as
// a user without a window manager meets it: the keyboard is put on a control
// of the window the user works in, a gesture opens windows and boxes, each
// is closed at the keyboard as soon as it has the keyboard (Escape, else
// Return in a box, else Ctrl+W), and then the control has the keyboard
// again: a printable key typed goes into it where it is a text field, and
// changes no field's text where it is not. Used by the window suites of both
// programs, over the windows each opens from its menus and its pages.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <optional>
#include <string>
#include <vector>

#include "platform/MessageBoxes.h"
#include "platform/qt/QtMessageBoxes.h"
#include "ui_gui/WindowReturn.h"

namespace keyboard_return_test {

using window_return_test::KeyboardWindow;
using window_return_test::LetItSettle;
using window_return_test::PressKey;

// A window that the window system shows as a window of its own and that may
// take the keyboard (not a menu, a drop-down list or a tool tip).
inline bool IsOwnWindow(const QWidget* w) {
  return w != nullptr && w->isWindow() && w->isVisible() && w->windowType() != Qt::Popup &&
         w->windowType() != Qt::ToolTip && w->windowType() != Qt::Desktop;
}

// How a user names the window in a report: its kind, its title, and a box's text.
inline std::string Described(const QWidget* w) {
  if (w == nullptr) return "no window";
  std::string text = w->metaObject()->className() + std::string(" \"") + w->windowTitle().toStdString() + "\"";
  if (auto* box = qobject_cast<const QMessageBox*>(w)) text += " (" + box->text().left(60).toStdString() + ")";
  return text;
}

inline std::string DescribedControl(const QWidget* w) {
  if (w == nullptr) return "no control";
  return w->metaObject()->className() + std::string(" ") + w->objectName().toStdString();
}

// Every window that opens while it lives (beside those shown when it began)
// is closed at the keyboard once it has the keyboard: the keys are pressed
// where the window system sends them, from a call of their own, so that a
// window a key opens (a box asking whether to cancel) is closed in turn. The
// message boxes are the real ones.
class ClosedAtTheKeyboard {
 public:
  ClosedAtTheKeyboard() : scope_(boxes_) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (IsOwnWindow(w)) before_.push_back(w);
    }
    poll_.setInterval(5);
    QObject::connect(&poll_, &QTimer::timeout, &poll_, [this] { Next(); });
    poll_.start();
  }

  // Waits until every window opened has closed and `window` has the
  // keyboard again; false (what stayed open told) when that does not come.
  bool AllClosedAndBackIn(QWidget* window) {
    const bool back = QTest::qWaitFor([&] {
      return !pressing_ && OpenedStillShown() == nullptr && KeyboardWindow() == window &&
             QApplication::activeWindow() == window;
    });
    LetItSettle();
    if (!back) {
      ADD_FAILURE() << "still open: " << Described(OpenedStillShown()) << "; the keyboard in "
                    << Described(KeyboardWindow());
    }
    return back;
  }
  // The windows that opened, in order.
  const std::vector<std::string>& Opened() const { return opened_; }

 private:
  QWidget* OpenedStillShown() const {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (IsOwnWindow(w) && std::find(before_.begin(), before_.end(), w) == before_.end()) return w;
    }
    return nullptr;
  }
  static std::vector<QKeyCombination> CloseKeys(const QWidget& w) {
    if (qobject_cast<const QMessageBox*>(&w) != nullptr) return {Qt::Key_Escape, Qt::Key_Return};
    return {Qt::Key_Escape, Qt::CTRL | Qt::Key_W};
  }
  // The next key for the opened window that has the keyboard.
  void Next() {
    QWidget* w = KeyboardWindow();
    if (pressing_ || !IsOwnWindow(w) || std::find(before_.begin(), before_.end(), w) != before_.end()) return;
    if (QApplication::activeWindow() != w) return;
    int& pressed = pressed_[w];
    if (seen_.insert(w).second) opened_.push_back(Described(w));
    const std::vector<QKeyCombination> keys = CloseKeys(*w);
    if (pressed >= int(keys.size())) {
      if (pressed++ == int(keys.size())) ADD_FAILURE() << "no key closes " << Described(w);
      return;
    }
    const QKeyCombination key = keys[pressed++];
    pressing_ = true;
    QTimer::singleShot(0, &poll_, [this, key, window = QPointer<QWidget>(w)] {
      LetItSettle();
      pressing_ = false;
      // The window system may have moved the keyboard meanwhile (a busy
      // machine): the key is pressed once the window has it again.
      if (window == nullptr || !window->isVisible()) return;
      if (KeyboardWindow() != window || QApplication::activeWindow() != window) {
        --pressed_[window];
        return;
      }
      PressKey(key.key(), key.keyboardModifiers());
    });
  }

  platform::QtMessageBoxes boxes_{platform::QtMessageBoxes::Offscreen::ShowBox};
  platform::ScopedMessageBoxes scope_;
  std::vector<QPointer<QWidget>> before_;
  std::map<QWidget*, int> pressed_;
  std::set<QWidget*> seen_;
  std::vector<std::string> opened_;
  bool pressing_ = false;
  QTimer poll_;
};

// The name of a field in a report: its kind and object name.
inline std::string FieldName(const QObject* field) {
  return field->metaObject()->className() + std::string(" ") + field->objectName().toStdString();
}

// The texts of the fields of the window but `except`: every line edit (a
// table's cell editor too), text box and table cell.
inline std::map<std::string, QString> FieldTexts(const QWidget& window, const QWidget* except = nullptr) {
  std::map<std::string, QString> texts;
  int n = 0;
  for (const QLineEdit* field : window.findChildren<QLineEdit*>()) {
    if (field != except) texts[FieldName(field) + " #" + std::to_string(n++)] = field->text();
  }
  for (const QPlainTextEdit* box : window.findChildren<QPlainTextEdit*>()) {
    if (box != except) texts[FieldName(box) + " #" + std::to_string(n++)] = box->toPlainText();
  }
  for (const QTableWidget* table : window.findChildren<QTableWidget*>()) {
    for (int r = 0; r < table->rowCount(); ++r) {
      for (int c = 0; c < table->columnCount(); ++c) {
        const QTableWidgetItem* item = table->item(r, c);
        texts[FieldName(table) + " " + std::to_string(r) + "," + std::to_string(c)] =
            item != nullptr ? item->text() : QString();
      }
    }
  }
  return texts;
}

// Whether the control takes typed text.
inline bool IsTextField(const QWidget* control) {
  return qobject_cast<const QLineEdit*>(control) != nullptr || qobject_cast<const QPlainTextEdit*>(control) != nullptr;
}

inline QString TextOf(const QWidget* control) {
  if (auto* edit = qobject_cast<const QLineEdit*>(control)) return edit->text();
  if (auto* box = qobject_cast<const QPlainTextEdit*>(control)) return box->toPlainText();
  return {};
}

// The control has the keyboard in its window, and the printable key typed
// at the keyboard goes into it where it is a text field, and changes no
// other field's text of the window (none where the control is not a text
// field; a table that starts to edit a cell shows a field more).
inline void ExpectTheKeyboardIn(QWidget* control, Qt::Key printable = Qt::Key_7) {
  ASSERT_NE(control, nullptr);
  QWidget* window = control->window();
  EXPECT_EQ(Described(KeyboardWindow()), Described(window));
  ASSERT_EQ(DescribedControl(QApplication::focusWidget()), DescribedControl(control));
  const bool textField = IsTextField(control);
  const std::map<std::string, QString> before = FieldTexts(*window, textField ? control : nullptr);
  const QString own = TextOf(control);
  EXPECT_TRUE(PressKey(printable));
  if (textField) {
    EXPECT_TRUE(TextOf(control).contains(QChar(printable), Qt::CaseInsensitive))
        << "the key did not reach " << DescribedControl(control) << ": \"" << own.toStdString() << "\" became \""
        << TextOf(control).toStdString() << "\"";
  }
  const std::map<std::string, QString> after = FieldTexts(*window, textField ? control : nullptr);
  for (const auto& [field, text] : after) {
    const auto was = before.find(field);
    EXPECT_TRUE(was != before.end() && was->second == text)
        << "the key changed " << field << " to \"" << text.toStdString() << "\"";
  }
}

// The control has the keyboard in the window, as ExpectTheKeyboardIn; for
// none (or the window itself), the window has the keyboard with no control,
// and a printable key typed changes no field's text there.
inline void ExpectTheKeyboardAt(QWidget* control, QWidget& window, Qt::Key printable = Qt::Key_7) {
  if (control != nullptr && control != &window) {
    ExpectTheKeyboardIn(control, printable);
    return;
  }
  EXPECT_EQ(Described(KeyboardWindow()), Described(&window));
  QWidget* focused = QApplication::focusWidget();
  EXPECT_TRUE(focused == nullptr || focused == &window) << DescribedControl(focused) << " has the keyboard";
  const std::map<std::string, QString> before = FieldTexts(window);
  EXPECT_TRUE(PressKey(printable));
  EXPECT_EQ(FieldTexts(window), before);
}

// The access key of the text ("&File": F), upper case; none for none.
inline std::optional<QChar> AccessKey(const QString& text) {
  for (qsizetype i = 0; i + 1 < text.size(); ++i) {
    if (text.at(i) != QLatin1Char('&')) continue;
    if (text.at(i + 1) == QLatin1Char('&')) {
      ++i;
      continue;
    }
    return text.at(i + 1).toUpper();
  }
  return std::nullopt;
}

// Whether the action is the only one of the actions with its access key.
inline std::optional<QChar> OnlyAccessKey(const QAction* action, const QList<QAction*>& actions) {
  const std::optional<QChar> key = AccessKey(action->text());
  if (!key) return std::nullopt;
  for (const QAction* other : actions) {
    if (other != action && other->isVisible() && AccessKey(other->text()) == key) return std::nullopt;
  }
  return key;
}

// The item of the menu bar chosen at the keyboard: Alt and its menu's access
// key, then the item's. False (nothing pressed) where either has no access
// key of its own.
inline bool ChooseByKeys(QMenuBar* bar, QAction* item) {
  auto* menu = qobject_cast<QMenu*>(item->parent());
  if (menu == nullptr || bar == nullptr) return false;
  const std::optional<QChar> menuKey = OnlyAccessKey(menu->menuAction(), bar->actions());
  const std::optional<QChar> itemKey = OnlyAccessKey(item, menu->actions());
  if (!menuKey || !itemKey || !menuKey->isLetter() || !itemKey->isLetter()) return false;
  EXPECT_TRUE(PressKey(Qt::Key(Qt::Key_A + (menuKey->unicode() - 'A')), Qt::AltModifier));
  EXPECT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); })) << menu->title().toStdString();
  EXPECT_TRUE(PressKey(Qt::Key(Qt::Key_A + (itemKey->unicode() - 'A'))));
  return true;
}

// The items of a menu a test walks: every one shown and enabled, but for
// submenus, and for the items switched on and off unless `switches`.
inline std::vector<QAction*> CommandItems(QMenu* menu, bool switches = false) {
  std::vector<QAction*> items;
  for (QAction* a : menu->actions()) {
    if (a->isSeparator() || !a->isVisible() || !a->isEnabled() || (a->isCheckable() && !switches)) continue;
    if (a->menu() != nullptr) continue;
    items.push_back(a);
  }
  return items;
}

}  // namespace keyboard_return_test
