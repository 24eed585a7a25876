#include "platform/qt/KeyChords.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QObject>
#include <QWidget>

namespace platform {

namespace {

// Hands a key held with Alt, Ctrl or Meta to the edit without its text when
// it is one of the edit's own, and past the edit to its parents otherwise,
// without its text too, as what the edit does not take goes on. The window's
// shortcuts get every such key but the edit's own.
class CommandChordFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (!IsCommandChord(*key)) return false;
    const bool own = IsEditingChord(*key);
    if (event->type() == QEvent::ShortcutOverride) {
      if (own) return false;
      key->ignore();
      return true;
    }
    if (own && key->text().isEmpty()) return false;
    QKeyEvent bare = WithoutText(*key);
    if (own) QCoreApplication::sendEvent(watched, &bare);
    else if (QWidget* next = HandedOnTo(qobject_cast<QWidget*>(watched))) QCoreApplication::sendEvent(next, &bare);
    key->accept();
    return true;
  }

 private:
  // The edit's parent; for a cell's editor, the parent of its grid: the grid
  // would take the key as one of its own (Alt+Space selecting the cell,
  // Alt+Down moving on), and leave the cell.
  static QWidget* HandedOnTo(QWidget* edit) {
    if (edit == nullptr || edit->isWindow()) return nullptr;
    QWidget* next = edit->parentWidget();
    for (QWidget* w = next; w != nullptr && !w->isWindow(); w = w->parentWidget()) {
      if (qobject_cast<QAbstractItemView*>(w) != nullptr) next = w->parentWidget();
    }
    return next;
  }
};

bool IsMove(int key) {
  switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End: return true;
    default: return false;
  }
}

}  // namespace

bool IsCommandChord(const QKeyEvent& event) {
  return (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != Qt::NoModifier;
}

bool IsEditingChord(const QKeyEvent& event) {
  const Qt::KeyboardModifiers held =
      event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  const int key = event.key();
  if (held == Qt::ControlModifier) {
    switch (key) {
      case Qt::Key_A:
      case Qt::Key_C:
      case Qt::Key_V:
      case Qt::Key_X:
      case Qt::Key_Z:
      case Qt::Key_Insert: return true;
      default: return IsMove(key);
    }
  }
  return held == (Qt::ControlModifier | Qt::ShiftModifier) && IsMove(key);
}

QKeyEvent WithoutText(const QKeyEvent& event) {
  return QKeyEvent(event.type(), event.key(), event.modifiers(), event.nativeScanCode(), event.nativeVirtualKey(),
                   event.nativeModifiers(), QString(), event.isAutoRepeat(), event.count(), event.device());
}

void TypeNoCommandChords(QWidget& edit) { edit.installEventFilter(new CommandChordFilter(&edit)); }

void TakeNoDrops(QWidget& edit) {
  edit.setAcceptDrops(false);
  if (auto* area = qobject_cast<QAbstractScrollArea*>(&edit)) area->viewport()->setAcceptDrops(false);
}

}  // namespace platform
