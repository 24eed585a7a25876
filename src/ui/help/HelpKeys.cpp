#include "ui/help/HelpKeys.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>
#include <vector>

#include "core/DebugLog.h"
#include "core/Messages.h"
#include "platform/HelpRequests.h"
#include "platform/qt/WindowActivation.h"

namespace ui {

namespace {

// "Sorry, no help available for this topic."
constexpr int kNoHelpForTopic = 11;

// The control the user last clicked in each window; forgotten by a key or a
// focus moved by the keyboard in that window. A dialog's clicks leave the
// window behind it as it was, for when the user is back there.
struct LastClicked {
  QPointer<QWidget> window;
  QPointer<QWidget> control;
};
std::vector<LastClicked> lastClicked;
// Between a press and its release: a focus the click moves on (a page
// shown, a field hidden) is the program's, not the keyboard's.
bool buttonDown = false;

QPointer<QWidget>& LastClickedIn(QWidget* window) {
  std::erase_if(lastClicked, [](const LastClicked& c) { return c.window == nullptr; });
  for (LastClicked& c : lastClicked) {
    if (c.window == window) return c.control;
  }
  lastClicked.push_back({window, nullptr});
  return lastClicked.back().control;
}

void NoteClicked(QObject* receiver, QWidget* control) {
  if (auto* w = qobject_cast<QWidget*>(receiver)) LastClickedIn(w->window()) = control;
}

int ContextOf(const QObject* object) { return object != nullptr ? object->property("HelpContext").toInt() : 0; }

// What the user looks at in the window: the control last clicked there, else
// its focused control, else the window.
int LookedAtContext(QWidget* window) {
  return HelpContextAt(LookedAt(window->focusWidget() != nullptr ? window->focusWidget() : window));
}

// A pop-up menu without a context of its own belongs to the control it was
// opened from: the control it was made for, else what the user looks at in
// the window it belongs to (a right click focuses the field it opens the
// menu for), else in the active window.
int OpenedFromContext(const QMenu& menu) {
  QWidget* owner = menu.parentWidget();
  while (owner != nullptr && owner->windowType() == Qt::Popup) owner = owner->parentWidget();
  if (owner == nullptr) owner = QApplication::activeWindow();
  if (owner == nullptr) return 0;
  if (!owner->isWindow()) {
    if (const int context = HelpContextAt(owner); context != 0) return context;
  }
  return LookedAtContext(owner->window());
}

// F1 in a window without a context of its own (a file dialog, a message
// box) is F1 in the window it belongs to, which shows what it shows there: a
// dialog's own section, what the user looks at in a window, or the same
// again in that window's owner. The key goes to the owner's focused control,
// as if pressed there. False when the window belongs to none.
bool HelpKeyToOwner(const QWidget& window) {
  static int depth = 0;
  QWidget* owner = platform::OwnerOf(window);
  if (owner == nullptr || depth >= 8) return false;
  QWidget* control = owner->focusWidget() != nullptr ? owner->focusWidget() : owner;
  QKeyEvent key(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
  ++depth;
  QApplication::sendEvent(control, &key);
  --depth;
  return true;
}

// A file dialog's lists take every key, F1 too, and do nothing with it.
bool SwallowsHelpKey(const QWidget& control) { return qobject_cast<const QFileDialog*>(control.window()) != nullptr; }

void ClosePopups() {
  // The open pop-ups close, the innermost first (menus nest a few levels deep).
  for (int level = 0; level < 8 && QApplication::activePopupWidget() != nullptr; ++level) {
    QApplication::activePopupWidget()->close();
  }
}

// A control a click is meant for: one that takes the focus on a click, a
// button or a tab. A click elsewhere (a label, a picture the program draws)
// leaves the eyes where the program puts the focus.
bool TakesClicks(const QWidget& w) {
  return (w.focusPolicy() & Qt::ClickFocus) != 0 || qobject_cast<const QAbstractButton*>(&w) != nullptr ||
         qobject_cast<const QTabBar*>(&w) != nullptr;
}

bool IsModifierKey(int key) {
  return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
         key == Qt::Key_AltGr;
}

}  // namespace

// A drop-down list's pop-up belongs to the box it drops from.
int HelpContextAt(const QWidget* control) {
  for (const QWidget* w = control; w != nullptr; w = w->parentWidget()) {
    if (const int context = ContextOf(w); context != 0) return context;
    if (w->isWindow() && w->windowType() != Qt::Popup) break;
  }
  return 0;
}

int MenuHelpContext(const QMenu& menu) {
  if (const int context = ContextOf(menu.activeAction()); context != 0) return context;
  if (const int context = ContextOf(menu.menuAction()); context != 0) return context;
  for (const QAction* item : menu.actions()) {
    if (const int context = ContextOf(item); context != 0 && item->isVisible()) return context;
  }
  return 0;
}

void AskForHelp(int context) {
  if (core::DebugEnabled) core::DebugLog("Mainform Onhelp(): HELP_CONTEXT  " + std::to_string(context));
  if (context != 0) platform::ShowHelpContext(context);
  else core::Error(kNoHelpForTopic);
}

bool IsHelpKey(const QEvent* event) {
  return event->type() == QEvent::KeyPress && static_cast<const QKeyEvent*>(event)->key() == Qt::Key_F1;
}

bool DeliverHelpKey(QObject* receiver, QEvent* event, const std::function<bool()>& deliver) {
  if (auto* menu = qobject_cast<QMenu*>(receiver)) {
    int context = MenuHelpContext(*menu);
    if (context == 0) context = OpenedFromContext(*menu);
    ClosePopups();
    AskForHelp(context);
    return true;
  }
  const QPointer<QWidget> control = qobject_cast<QWidget*>(receiver);
  const bool skipped = control != nullptr && SwallowsHelpKey(*control);
  const bool delivered = !skipped && deliver();
  if (control == nullptr || (!skipped && event->isAccepted())) return delivered;
  event->accept();
  const int context = HelpContextAt(LookedAt(control));
  const QPointer<QWidget> window = control->window();
  if (window->windowType() == Qt::Popup) ClosePopups();
  if (context != 0 || window == nullptr || !HelpKeyToOwner(*window)) AskForHelp(context);
  return true;
}

void NoteUserGesture(QObject* receiver, const QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
      auto* w = qobject_cast<QWidget*>(receiver);
      NoteClicked(receiver, w != nullptr && TakesClicks(*w) ? w : nullptr);
      buttonDown = true;
      break;
    }
    case QEvent::MouseButtonRelease: buttonDown = false; break;
    case QEvent::KeyPress: {
      const int key = static_cast<const QKeyEvent*>(event)->key();
      if (key != Qt::Key_F1 && !IsModifierKey(key)) NoteClicked(receiver, nullptr);
      break;
    }
    case QEvent::FocusIn: {
      const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
      const bool keyboard =
          reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
      if (keyboard && !buttonDown) {
        NoteClicked(receiver, nullptr);
      }
      break;
    }
    default: break;
  }
}

QWidget* LookedAt(QWidget* control) {
  if (control == nullptr) return nullptr;
  QWidget* clicked = LastClickedIn(control->window()).data();
  // A control moved to another window since, or hidden, is out of sight.
  if (clicked == nullptr || !clicked->isVisible() || clicked->window() != control->window()) return control;
  // A tab of a notebook stands for the page it shows.
  if (auto* notebook = qobject_cast<QTabWidget*>(clicked->parentWidget()); notebook != nullptr &&
      qobject_cast<QTabBar*>(clicked) != nullptr && notebook->currentWidget() != nullptr) {
    return notebook->currentWidget();
  }
  return clicked;
}

void ResetHelpKeys() {
  lastClicked.clear();
  buttonDown = false;
}

}  // namespace ui
