#include "platform/qt/WindowActivation.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QShortcut>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <utility>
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

// The control that last had the keyboard in a window.
struct Kept {
  QPointer<QWidget> window;
  QPointer<QWidget> control;
};

// The routine that gives a window's page's first control.
struct FirstOfPage {
  QPointer<QWidget> window;
  std::function<QWidget*()> control;
};

struct Watch {
  std::vector<Opened> opened;
  std::vector<Kept> kept;
  std::vector<FirstOfPage> firsts;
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
  std::erase_if(w.kept, [](const Kept& k) { return k.window == nullptr; });
  std::erase_if(w.firsts, [](const FirstOfPage& f) { return f.window == nullptr; });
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

// A control of the window the user can give the keyboard to.
bool CanTakeKeyboard(const QWidget* control, const QWidget& window) {
  return control != nullptr && control != &window && control->window() == &window && control->isVisible() &&
         control->isEnabled() && control->focusPolicy() != Qt::NoFocus;
}

const Kept* KeptOf(const QWidget& window) {
  for (const Kept& k : watch().kept) {
    if (k.window == &window) return &k;
  }
  return nullptr;
}

QWidget* FirstControlOf(const QWidget& window) {
  for (const FirstOfPage& f : watch().firsts) {
    if (f.window == &window && f.control) return f.control();
  }
  return nullptr;
}

// A control took the keyboard: it is the one its window gives it back to.
// The window itself taking it (no control) leaves the kept one as it was.
void NoteFocus(QWidget* now) {
  if (now == nullptr || now->isWindow()) return;
  QWidget* window = now->window();
  Watch& w = watch();
  for (Kept& k : w.kept) {
    if (k.window == window) {
      k.control = now;
      return;
    }
  }
  Prune();
  w.kept.push_back({window, now});
}

// The focus moved from a control that was disabled or hidden to another of
// its window: the window system moves it on by itself, to the next control,
// round to the window's first (the model's name, the estimate's). A window
// whose page names its first control gives the keyboard to that one
// instead.
void FocusChanged(QWidget* old, QWidget* now) {
  const bool movedOn = old != nullptr && now != nullptr && old != now && !now->isWindow() &&
                       old->window() == now->window() && (!old->isEnabled() || !old->isVisible());
  if (movedOn) {
    QWidget* first = FirstControlOf(*now->window());
    if (first != now && CanTakeKeyboard(first, *now->window())) {
      first->setFocus(Qt::OtherFocusReason);
      return;
    }
  }
  NoteFocus(now);
}

// Where the window has the keyboard as it is given back: the kept control,
// or the one focused there since while the kept one can still take it (the
// user clicked into the window, or the program moved the focus, while
// another window had the keyboard). Where the kept control has gone, is
// hidden or disabled, the window system moved the focus on by itself, to the
// next control or round to the first: the control its page gives first
// takes it instead, else the window itself, which takes no key.
void PlaceKeyboard(QWidget& window) {
  QWidget* focused = window.focusWidget();
  QWidget* control = nullptr;
  if (const Kept* kept = KeptOf(window); kept == nullptr) {
    control = focused;
  } else if (CanTakeKeyboard(kept->control, window)) {
    control = CanTakeKeyboard(focused, window) ? focused : kept->control.data();
  } else {
    control = FirstControlOf(window);
  }
  if (!CanTakeKeyboard(control, window)) control = &window;
  control->setFocus(Qt::OtherFocusReason);
}

// The window that had the keyboard has gone: the window it belongs to
// takes it over, at the control kept there. A pop-up menu's closing is the
// window system's: the command chosen in it goes on from there.
void GiveBack(QWidget* gone) {
  Watch& w = watch();
  Prune();
  w.returning = Successor(gone);
  if (w.returning == nullptr) return;
  if (gone->windowType() != Qt::Popup) PlaceKeyboard(*w.returning);
  w.returning->activateWindow();
}

// A window made active again without a focused control (not one just
// shown, which takes the keyboard where its own controls give it): the
// window system would give the keyboard to its first control. The program
// let go of its control after the keyboard was given back (a command goes
// on after its dialog or its menu, and fills the page anew), so the window
// itself takes the keyboard, which takes no key.
void NoteReturned(QWidget* window) {
  const bool justShown = std::find(watch().awaited.begin(), watch().awaited.end(), window) != watch().awaited.end();
  if (!justShown && window->windowType() != Qt::Popup && window->focusWidget() == nullptr) {
    window->setFocus(Qt::ActiveWindowFocusReason);
  }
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
    if (type == QEvent::WindowActivate && !Shown(window)) ActivatedLate(window);
    if (type == QEvent::WindowActivate && Shown(window)) {
      NoteReturned(window);
      NoteActivated(window);
    }
    return false;
  }
};

}  // namespace

void InstallActivationReturn() {
  static QPointer<ActivationWatch> installed;
  if (installed != nullptr || QCoreApplication::instance() == nullptr) return;
  installed = new ActivationWatch(QCoreApplication::instance());
  QCoreApplication::instance()->installEventFilter(installed);
  if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
    QObject::connect(app, &QApplication::focusChanged, installed, FocusChanged);
  }
}

QWidget* KeptControl(const QWidget& window) {
  const Kept* kept = KeptOf(window);
  return kept != nullptr ? kept->control : nullptr;
}

void SetFirstControl(QWidget& window, std::function<QWidget*()> first) {
  Prune();
  for (FirstOfPage& f : watch().firsts) {
    if (f.window == &window) {
      f.control = std::move(first);
      return;
    }
  }
  watch().firsts.push_back({&window, std::move(first)});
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
