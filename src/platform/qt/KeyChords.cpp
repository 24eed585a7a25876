#include "platform/qt/KeyChords.h"

#include <QCoreApplication>
#include <QObject>
#include <QWidget>

namespace platform {

namespace {

// Hands a key held with Alt, Ctrl or Meta to the edit without its text; what
// the edit does not take goes on to its parents so, without its text too.
class CommandChordFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->text().isEmpty() || !IsCommandChord(*key)) return false;
    QKeyEvent bare = WithoutText(*key);
    QCoreApplication::sendEvent(watched, &bare);
    key->accept();
    return true;
  }
};

}  // namespace

bool IsCommandChord(const QKeyEvent& event) {
  const Qt::KeyboardModifiers held = event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  return held != Qt::NoModifier && held != (Qt::ControlModifier | Qt::AltModifier);
}

QKeyEvent WithoutText(const QKeyEvent& event) {
  return QKeyEvent(event.type(), event.key(), event.modifiers(), event.nativeScanCode(), event.nativeVirtualKey(),
                   event.nativeModifiers(), QString(), event.isAutoRepeat(), event.count(), event.device());
}

void TypeNoCommandChords(QWidget& edit) { edit.installEventFilter(new CommandChordFilter(&edit)); }

}  // namespace platform
