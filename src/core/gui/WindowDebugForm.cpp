#include "core/gui/WindowDebugForm.h"

#include <QCloseEvent>
#include <QFont>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "platform/qt/Cp1252.h"

namespace core {

TWindowDebugForm::TWindowDebugForm(QWidget* parent) : QWidget(parent, Qt::Window), debugMemo_(new QPlainTextEdit(this)) {
  setWindowTitle(QStringLiteral("Debug Log"));
  setProperty("HelpContext", 22001);  // F1: the help's section on the command window and the log
  resize(838, 273);
  QFont font(QStringLiteral("Courier New"));
  font.setStyleHint(QFont::Monospace);
  setFont(font);
  debugMemo_->setObjectName(QStringLiteral("DebugMemo"));
  debugMemo_->setReadOnly(true);
  debugMemo_->setLineWrapMode(QPlainTextEdit::NoWrap);
  debugMemo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  debugMemo_->setTabChangesFocus(false);
  debugMemo_->setFont(font);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(debugMemo_);
  AttachDebugLogWindow(this);
}

TWindowDebugForm::~TWindowDebugForm() { DetachDebugLogWindow(this); }

void TWindowDebugForm::Receive(DebugLogDelivery delivery) {
  QMetaObject::invokeMethod(
      this, [this, delivery = std::move(delivery)] { Apply(delivery); }, Qt::QueuedConnection);
}

void TWindowDebugForm::Apply(const DebugLogDelivery& delivery) {
  if (delivery.replace) debugMemo_->clear();
  for (const std::string& line : delivery.lines) debugMemo_->appendPlainText(platform::TextToQString(line));
  // Lines arrive a little later than they were logged: a line logged just
  // before the user closed the window must not bring it back.
  if (delivery.show && DebugEnabled && !isVisible()) show();
}

QStringList TWindowDebugForm::Lines() const {
  QString text = debugMemo_->toPlainText();
  return text.isEmpty() ? QStringList() : text.split(QChar(u'\n'));
}

void TWindowDebugForm::closeEvent(QCloseEvent* event) {
  DebugWindowClosedByUser();
  event->accept();
}

}  // namespace core
