#include "ui/controls/FormPosition.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QMargins>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <optional>

namespace ui {

namespace {

QRect AvailableArea(const QWidget& form, const QWidget* owner) {
  QScreen* screen = owner != nullptr ? owner->screen() : form.screen();
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->availableGeometry() : QRect();
}

bool Framed(const QWidget& window) {
  const QWindow* handle = window.windowHandle();
  return handle != nullptr && !handle->frameMargins().isNull();
}

// The frame the window system puts around the form: its own once it has been
// framed, before that the frame of the owner's or another framed window of the
// program, nothing around a frameless form; unknown while no window has been
// framed yet.
std::optional<QMargins> FrameOf(const QWidget& form, const QWidget* owner) {
  if (form.windowFlags().testFlag(Qt::FramelessWindowHint)) return QMargins();
  if (Framed(form)) return form.windowHandle()->frameMargins();
  if (owner != nullptr && Framed(*owner->window())) return owner->window()->windowHandle()->frameMargins();
  for (const QWidget* other : QApplication::topLevelWidgets()) {
    if (other->isVisible() && Framed(*other)) return other->windowHandle()->frameMargins();
  }
  return std::nullopt;
}

// The start of a form on one axis: where centring puts it, but never past
// `last`, and never before `first`, which wins when the form is larger.
int Clamp(int start, int first, int last) { return std::max(first, std::min(start, last)); }

// The window's own area (without the frame) is what is centred; then the
// frame is kept inside the area.
void CentreOn(QWidget& form, const QPoint& centre, const QRect& area, const QWidget* owner) {
  const QSize size = form.size();
  QPoint at(centre.x() - size.width() / 2, centre.y() - size.height() / 2);
  if (!area.isValid()) {
    form.setGeometry(QRect(at, size));
    return;
  }
  const std::optional<QMargins> frame = FrameOf(form, owner);
  const QMargins m = frame.value_or(QMargins());
  at.setX(Clamp(at.x(), area.left() + m.left(), area.right() + 1 - m.right() - size.width()));
  at.setY(Clamp(at.y(), area.top() + m.top(), area.bottom() + 1 - m.bottom() - size.height()));
  const QSize whole = size.grownBy(m);
  if (!frame && (whole.width() > area.width() || whole.height() > area.height())) {
    // A window not framed yet: the window system puts its frame, title bar
    // included, at the point asked for.
    form.resize(size);
    form.move(at);
    return;
  }
  form.setGeometry(QRect(at, size));
}

// The form made no larger than the area with its frame, and no smaller than
// its minimum size or the least its layout shows its controls whole in.
void FitInto(QWidget& form, const QRect& area, const QWidget* owner) {
  if (!area.isValid()) return;
  const QMargins m = FrameOf(form, owner).value_or(QMargins());
  const QSize room = area.size().shrunkBy(m);
  const QSize least = form.minimumSize().expandedTo(form.minimumSizeHint());
  const QSize fitted = form.size().boundedTo(room).expandedTo(least);
  if (fitted != form.size()) form.resize(fitted);
}

// Centres its form once, when the form is first shown.
class CentreOnFirstShow final : public QObject {
 public:
  CentreOnFirstShow(QWidget& form, const QWidget* owner, Fit fit) : QObject(&form), owner_(owner), fit_(fit) {
    form.installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == parent() && event->type() == QEvent::Show) {
      auto* form = static_cast<QWidget*>(parent());
      form->removeEventFilter(this);
      if (fit_ == Fit::IntoScreen) {
        const QWidget* window = owner_ != nullptr ? owner_->window() : nullptr;
        FitInto(*form, AvailableArea(*form, window), window);
      }
      CentreOnOwner(*form, owner_);
      deleteLater();
    }
    return false;
  }

 private:
  QPointer<const QWidget> owner_;
  Fit fit_;
};

// The contents of the dialog's box layout, all but its row of buttons, moved
// into a scroll area that takes their place; false for a dialog laid out
// otherwise, which is left as it is.
bool ScrollContents(QDialog& dialog) {
  auto* layout = qobject_cast<QBoxLayout*>(dialog.layout());
  if (layout == nullptr) return false;
  auto* contents = new QWidget;
  auto* column = new QVBoxLayout(contents);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(layout->spacing());
  for (int k = 0; k < layout->count();) {
    QWidget* part = layout->itemAt(k)->widget();
    if (part == nullptr || qobject_cast<QDialogButtonBox*>(part) != nullptr) {
      ++k;
      continue;
    }
    delete layout->takeAt(k);
    column->addWidget(part);
  }
  auto* scroll = new QScrollArea;
  scroll->setObjectName(QStringLiteral("ScrolledContents"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setWidget(contents);
  layout->insertWidget(0, scroll, 1);
  layout->activate();
  return true;
}

// The form's frame moved inside the area where it stands out of it.
void KeepInside(QWidget& form, const QRect& area, const QWidget* owner) {
  if (!area.isValid()) return;
  const QMargins m = FrameOf(form, owner).value_or(QMargins());
  const QRect own = form.geometry();
  const QPoint at(Clamp(own.x(), area.left() + m.left(), area.right() + 1 - m.right() - own.width()),
                  Clamp(own.y(), area.top() + m.top(), area.bottom() + 1 - m.bottom() - own.height()));
  if (at != own.topLeft()) form.setGeometry(QRect(at, own.size()));
}

// Keeps its dialog on the screen: placed when first shown, and again after
// each change of its size.
class OnScreenKeeper final : public QObject {
 public:
  OnScreenKeeper(QDialog& dialog, const QWidget* owner) : QObject(&dialog), dialog_(dialog), owner_(owner) {
    dialog.installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != &dialog_ || busy_) return false;
    if (event->type() == QEvent::Show) {
      Fit();
      CentreOnOwner(dialog_, owner_);
    } else if (event->type() == QEvent::Resize && dialog_.isVisible()) {
      QTimer::singleShot(0, this, [this] { Place(); });
    }
    return false;
  }

 private:
  const QWidget* Window() const { return owner_ != nullptr ? owner_->window() : nullptr; }
  // Larger than the area: the contents scroll, and the dialog is made as
  // large as the area.
  void Fit() {
    busy_ = true;
    const QRect area = AvailableArea(dialog_, Window());
    const QSize room = area.size().shrunkBy(FrameOf(dialog_, Window()).value_or(QMargins()));
    const QSize wanted = dialog_.size().expandedTo(dialog_.minimumSizeHint());
    if (area.isValid() && !scrolled_ && (wanted.height() > room.height() || wanted.width() > room.width())) {
      dialog_.setMinimumSize(0, 0);
      scrolled_ = ScrollContents(dialog_);
    }
    if (scrolled_) FitInto(dialog_, area, Window());
    busy_ = false;
  }
  void Place() {
    Fit();
    busy_ = true;
    KeepInside(dialog_, AvailableArea(dialog_, Window()), Window());
    busy_ = false;
  }

  QDialog& dialog_;
  QPointer<const QWidget> owner_;
  bool scrolled_ = false;
  bool busy_ = false;
};

}  // namespace

void KeepOnScreen(QDialog& dialog, const QWidget* owner) { new OnScreenKeeper(dialog, owner); }

void CentreOnScreen(QWidget& form) {
  const QRect area = AvailableArea(form, nullptr);
  CentreOn(form, area.center(), area, nullptr);
}

void CentreOnOwner(QWidget& form, const QWidget* owner) {
  if (owner == nullptr) {
    CentreOnScreen(form);
    return;
  }
  const QWidget* window = owner->window();
  CentreOn(form, window->geometry().center(), AvailableArea(form, window), window);
}

void CentreWhenFirstShown(QWidget& form, const QWidget* owner, Fit fit) { new CentreOnFirstShow(form, owner, fit); }

}  // namespace ui
