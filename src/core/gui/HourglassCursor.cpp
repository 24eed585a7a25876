#include "core/gui/HourglassCursor.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "core/Hooks.h"
#include "platform/qt/WindowActivation.h"

namespace core {

namespace {

// The widget a window event is for: a top-level widget, or the widget that a
// window of the window system shows; none for anything else.
QWidget* WindowWidget(QObject* object) {
  if (object->isWidgetType()) {
    auto* widget = static_cast<QWidget*>(object);
    return widget->isWindow() ? widget : nullptr;
  }
  if (!object->isWindowType()) return nullptr;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->windowHandle() == object) return widget;
  }
  return nullptr;
}

// What the user does with keys, the mouse or a drop.
bool IsInput(const QEvent& event) {
  switch (event.type()) {
    case QEvent::Shortcut:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::DragLeave:
    case QEvent::Drop: return true;
    default: return event.isInputEvent();
  }
}

// The windows during the core's waits (nested ones counted): input dropped,
// closes kept until no wait and no box is in the way.
class WaitGuard final : public QObject {
 public:
  using QObject::QObject;

  void Restart(QWidget& mainWindow, std::function<void()> showForWait) {
    main_ = &mainWindow;
    showForWait_ = std::move(showForWait);
    waits_ = 0;
    closes_.clear();
  }
  void Begin() {
    ++waits_;
    if (showForWait_) showForWait_();
    else if (main_ != nullptr && !main_->isVisible()) platform::ShowWithTheKeyboard(*main_);
  }
  // Input dropped and closes kept as during a wait, the windows left as
  // they are.
  void BeginPaint() { ++waits_; }
  void End() {
    if (waits_ > 0 && --waits_ == 0 && !closes_.empty()) CloseLater();
  }

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (waits_ == 0) {
      // A box closed: the windows closed during the wait before it follow.
      if (!closes_.empty() && event->type() == QEvent::Hide && object->isWidgetType() &&
          static_cast<QWidget*>(object)->isModal()) {
        CloseLater();
      }
      return false;
    }
    if (event->type() == QEvent::Close) return KeepClose(object, *event);
    return IsInput(*event);
  }

 private:
  bool KeepClose(QObject* object, QEvent& event) {
    QWidget* window = WindowWidget(object);
    if (window == nullptr) return false;
    if (std::find(closes_.begin(), closes_.end(), window) == closes_.end()) closes_.emplace_back(window);
    event.ignore();
    return true;
  }
  void CloseLater() {
    QMetaObject::invokeMethod(this, [this] { CloseKept(); }, Qt::QueuedConnection);
  }
  // Each window kept is closed now, unless a box (or another modal window)
  // still stands in front of it; the end of the next wait or of the box
  // comes back here.
  void CloseKept() {
    if (waits_ > 0) return;
    QWidget* modal = QApplication::activeModalWidget();
    for (const QPointer<QWidget>& window : std::exchange(closes_, {})) {
      if (window == nullptr || !window->isVisible()) continue;
      if (modal != nullptr && modal != window) closes_.push_back(window);
      else window->close();
    }
  }

  QPointer<QWidget> main_;
  std::function<void()> showForWait_;
  int waits_ = 0;
  std::vector<QPointer<QWidget>> closes_;
};

WaitGuard& Guard() {
  static QPointer<WaitGuard> guard;
  if (guard == nullptr) {
    guard = new WaitGuard(qApp);
    qApp->installEventFilter(guard);
  }
  return *guard;
}

}  // namespace

void InstallHourglassCursor(QWidget& mainWindow, std::function<void()> showForWait) {
  Guard().Restart(mainWindow, std::move(showForWait));
  hooks().ShowHourglass = [](bool shown) {
    if (shown) {
      QApplication::setOverrideCursor(Qt::WaitCursor);
      Guard().Begin();
    } else {
      QApplication::restoreOverrideCursor();
      Guard().End();
    }
  };
  hooks().PaintWhileWaiting = [] { QCoreApplication::processEvents(); };
  hooks().HasWindows = true;
}

void PaintWindowsNow() {
  Guard().BeginPaint();
  QCoreApplication::processEvents();
  Guard().End();
}

}  // namespace core
