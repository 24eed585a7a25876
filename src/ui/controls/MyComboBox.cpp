#include "ui/controls/MyComboBox.h"

#include <QKeyEvent>
#include <QPointer>
#include <QResizeEvent>
#include <QTimer>
#include <QWheelEvent>

#include "platform/qt/Cp1252.h"

namespace ui {

TInnerComboBox::TInnerComboBox(TMyComboBox* panel) : QComboBox(panel), panel_(panel) {}

void TInnerComboBox::showPopup() {
  if (panel_) panel_->InnerDropDown();
  QComboBox::showPopup();
}

void TInnerComboBox::hidePopup() {
  QComboBox::hidePopup();
  if (panel_) panel_->InnerClosed();
}

// A closed list does not change its item by keys or the wheel: the keys that
// would open it do, so that every change goes through the close-up.
void TInnerComboBox::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_F4:
    case Qt::Key_Space:
      showPopup();
      event->accept();
      return;
    default:
      event->ignore();
  }
}

void TInnerComboBox::wheelEvent(QWheelEvent* event) { event->ignore(); }

TMyComboBox::TMyComboBox(QWidget* parent) : QWidget(parent), box_(new TInnerComboBox(this)) {
  box_->move(0, 0);
  box_->setEditable(false);
  resize(147, 23);
  connect(box_, &QComboBox::activated, this, [this] { InnerChosen(); });
}

// The inner box goes first, told that its panel is going.
TMyComboBox::~TMyComboBox() {
  box_->DetachPanel();
  delete box_;
}

std::string TMyComboBox::CB_Text() const { return platform::QStringToText(box_->currentText()); }

void TMyComboBox::SetCB_Items(const std::vector<std::string>& items) {
  int index = box_->currentIndex();
  box_->clear();
  for (const std::string& item : items) box_->addItem(platform::TextToQString(item));
  box_->setCurrentIndex(index < box_->count() ? index : -1);
}

void TMyComboBox::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  box_->resize(width(), box_->sizeHint().height());
}

void TMyComboBox::InnerDropDown() {
  CB_OriginalIndex = box_->currentIndex();
  open_ = true;
  chosen_ = false;
  update();
  emit CB_OnDropDown(this);
}

void TMyComboBox::InnerChosen() {
  emit CB_OnClick(this);
  chosen_ = true;
  emit CB_OnSelOK(this);
}

// The list reports its choice after it has closed: the close-up runs from the
// event loop, once the choice (if any) is known.
void TMyComboBox::InnerClosed() {
  if (!open_) return;
  open_ = false;
  QPointer<TMyComboBox> self(this);
  QTimer::singleShot(0, this, [self] {
    if (!self) return;
    if (!self->chosen_) emit self->CB_OnSelCancel(self);
    self->chosen_ = false;
    emit self->CB_OnCloseUp(self);
  });
}

}  // namespace ui
