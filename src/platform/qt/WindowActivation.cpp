#include "platform/qt/WindowActivation.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QShortcut>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <vector>

namespace platform {

namespace {

// Owners of owners are followed this far (a box over a dialog over a dialog
// over the main window is four).
constexpr int kDeepestOwner = 8;

// The windows the watch follows: all but tool tips, which never take the
// keyboard. A pop-up (a menu, a drop-down list) is never the active window,
// but a window system without a manager may give it the keyboard, and then
// keeps it there once the pop-up has closed.
bool Follows(const QWidget* w) {
  if (w == nullptr || !w->isWindow()) return false;
  return w->windowType() != Qt::ToolTip && w->windowType() != Qt::Desktop;
}

bool Shown(const QWidget* w) { return w != nullptr && w->isVisible() && !w->isMinimized(); }

struct Opened {
  QPointer<QWidget> window;
  QPointer<QWidget> from;  // the window the user worked in when it was shown
};

struct Watch {
  std::vector<Opened> opened;
  // The windows in the order they were last active, the latest last.
  std::vector<QPointer<QWidget>> recent;
  // The window asked to become active again, until a window becomes active.
  QPointer<QWidget> returning;
  // The windows shown that the window system has not yet made active.
  std::vector<QPointer<QWidget>> awaited;
  // The window the user last clicked or typed in (a pop-up's owner for a
  // pop-up): without a window manager a click does not make its window
  // active, yet what it asks for belongs there.
  QPointer<QWidget> touched;
};

Watch& watch() {
  static Watch w;
  return w;
}

void Prune() {
  Watch& w = watch();
  std::erase_if(w.opened, [](const Opened& o) { return o.window == nullptr; });
  std::erase_if(w.recent, [](const QPointer<QWidget>& p) { return p == nullptr; });
  std::erase_if(w.awaited, [](const QPointer<QWidget>& p) { return !Shown(p); });
}

QWidget* OpenedFrom(const QWidget* window) {
  for (const Opened& o : watch().opened) {
    if (o.window == window) return o.from;
  }
  return nullptr;
}

// The window the window belongs to, shown or not.
QWidget* NextOwner(const QWidget* window) {
  if (QWidget* parent = window->parentWidget()) return parent->window();
  return OpenedFrom(window);
}

// Whether the window belongs to the other, through the owners.
bool BelongsTo(const QWidget* window, const QWidget* other) {
  for (int level = 0; level < kDeepestOwner && window != nullptr; ++level) {
    if (window == other) return true;
    window = NextOwner(window);
  }
  return false;
}

void NoteShown(QWidget* window) {
  Prune();
  QWidget* from = WorkingWindow();
  if (from == window) from = nullptr;
  Watch& w = watch();
  // A pop-up is never made the active window.
  if (window->windowType() != Qt::Popup) w.awaited.emplace_back(window);
  for (Opened& o : w.opened) {
    if (o.window == window) {
      o.from = from;
      return;
    }
  }
  w.opened.push_back({window, from});
}

void NoteActivated(QWidget* window) {
  Prune();
  Watch& w = watch();
  std::erase(w.awaited, QPointer<QWidget>(window));
  std::erase(w.recent, QPointer<QWidget>(window));
  w.recent.emplace_back(window);
  w.returning = nullptr;
}

// The shown window the window came from: its owner, else the window it was
// opened from, through theirs while one is hidden.
QWidget* CameFrom(const QWidget& window) {
  const QWidget* w = &window;
  for (int level = 0; level < kDeepestOwner; ++level) {
    w = NextOwner(w);
    if (w == nullptr || w == &window) return nullptr;
    if (Shown(w)) return const_cast<QWidget*>(w);
  }
  return nullptr;
}

// Where the activation goes when the window hides: its owner, else the
// window it was opened from, else the window active most recently; a modal
// dialog still open takes it unless it goes to a window of that dialog's.
QWidget* Successor(const QWidget* hidden) {
  QWidget* next = CameFrom(*hidden);
  for (auto it = watch().recent.rbegin(); next == nullptr && it != watch().recent.rend(); ++it) {
    if (*it != hidden && Shown(*it) && Follows(*it)) next = *it;
  }
  QWidget* modal = QApplication::activeModalWidget();
  if (modal != nullptr && modal != hidden && Shown(modal) && !BelongsTo(next, modal)) next = modal;
  return next;
}

// Whether the window has the keyboard, or is to get it: the active window,
// the one the window system has given it to, the one it is being given
// back to, or the window active last while none is.
bool HasTheKeyboard(const QWidget* window) {
  Watch& w = watch();
  QWidget* active = QApplication::activeWindow();
  if (active == window || w.returning == window) return true;
  if (window->windowHandle() != nullptr && QGuiApplication::focusWindow() == window->windowHandle()) return true;
  return !Shown(active) && !w.recent.empty() && w.recent.back() == window;
}

// The window that had the keyboard has gone: the window it belongs to
// takes it over.
void GiveBack(QWidget* gone) {
  Watch& w = watch();
  Prune();
  w.returning = Successor(gone);
  if (w.returning != nullptr) w.returning->activateWindow();
}

// The window system has made a window active only once it had gone again
// (it was shown and hidden at once). A window shown since is made active
// next, as it asked; else the one it belongs to takes the activation over.
void ActivatedLate(QWidget* gone) {
  Watch& w = watch();
  std::erase(w.awaited, QPointer<QWidget>(gone));
  Prune();
  if (w.awaited.empty()) GiveBack(gone);
}

void NoteTouched(QWidget* window) {
  QWidget* owner = window;
  for (int level = 0; level < kDeepestOwner && owner != nullptr && owner->windowType() == Qt::Popup; ++level) {
    owner = NextOwner(owner);
  }
  watch().touched = owner;
}

class ActivationWatch final : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    const QEvent::Type type = event->type();
    if ((type == QEvent::MouseButtonPress || type == QEvent::KeyPress) && event->spontaneous() &&
        object->isWidgetType()) {
      NoteTouched(static_cast<QWidget*>(object)->window());
      return false;
    }
    if (type != QEvent::Show && type != QEvent::Hide && type != QEvent::WindowActivate) return false;
    if (!object->isWidgetType()) return false;
    auto* window = static_cast<QWidget*>(object);
    if (!Follows(window)) return false;
    if (type == QEvent::Show && !event->spontaneous()) NoteShown(window);
    if (type == QEvent::Hide && HasTheKeyboard(window)) GiveBack(window);
    if (type == QEvent::WindowActivate) Shown(window) ? NoteActivated(window) : ActivatedLate(window);
    return false;
  }
};

}  // namespace

void InstallActivationReturn() {
  static QPointer<ActivationWatch> installed;
  if (installed != nullptr || QCoreApplication::instance() == nullptr) return;
  installed = new ActivationWatch(QCoreApplication::instance());
  QCoreApplication::instance()->installEventFilter(installed);
}

QWidget* WorkingWindow() {
  QWidget* active = QApplication::activeWindow();
  if (Shown(active) && Follows(active)) return active;
  QWidget* returning = watch().returning;
  return Shown(returning) ? returning : nullptr;
}

QWidget* TouchedWindow() {
  QWidget* touched = watch().touched;
  return Shown(touched) && Follows(touched) ? touched : WorkingWindow();
}

QWidget* OwnerOf(const QWidget& window) {
  QWidget* w = window.parentWidget();
  for (int level = 0; level < kDeepestOwner && w != nullptr; ++level) {
    w = w->window();
    if (Shown(w)) return w;
    w = w->parentWidget();
  }
  return nullptr;
}

void ShowWithTheKeyboard(QWidget& window) {
  window.show();
  window.raise();
  window.activateWindow();
}

void InstallCloseKeys(QWidget& window, bool escapeToo) {
  std::vector<QKeyCombination> keys = {Qt::CTRL | Qt::Key_W, Qt::CTRL | Qt::Key_F4};
  if (escapeToo) keys.push_back(QKeyCombination(Qt::Key_Escape));
  for (const QKeyCombination key : keys) {
    auto* shortcut = new QShortcut(QKeySequence(key), &window);
    QObject::connect(shortcut, &QShortcut::activated, &window, &QWidget::close);
  }
}

}  // namespace platform
