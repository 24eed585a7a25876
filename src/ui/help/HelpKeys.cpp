#include "ui/help/HelpKeys.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QWidget>

#include "core/DebugLog.h"
#include "core/Messages.h"
#include "platform/HelpRequests.h"

namespace ui {

namespace {

// "Sorry, no help available for this topic."
constexpr int kNoHelpForTopic = 11;

int ContextOf(const QObject* object) { return object != nullptr ? object->property("HelpContext").toInt() : 0; }

// A pop-up menu without a context of its own belongs to the control it was
// opened from, which keeps the focus of the window behind the menu.
int OpenedFromContext() {
  const QWidget* window = QApplication::activeWindow();
  return window != nullptr ? HelpContextAt(window->focusWidget() != nullptr ? window->focusWidget() : window) : 0;
}

void CloseMenus() {
  // The open menus close, the innermost first (menus nest a few levels deep).
  for (int level = 0; level < 8 && QApplication::activePopupWidget() != nullptr; ++level) {
    QApplication::activePopupWidget()->close();
  }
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
    CloseMenus();
    AskForHelp(context != 0 ? context : OpenedFromContext());
    return true;
  }
  const QPointer<QWidget> control = qobject_cast<QWidget*>(receiver);
  const bool delivered = deliver();
  if (control == nullptr || event->isAccepted()) return delivered;
  event->accept();
  AskForHelp(HelpContextAt(control));
  return true;
}

}  // namespace ui
