/*
 * Builds a small dialog that stacks product name, title, build text and an OK button in one
 * column, and adds a keyboard shortcut to it. The constructor keeps the command window pointer
 * that the key handler later shows. OK and the shortcut both close the box through accept.
 */
#include "ui/AboutBox.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/DebugLog.h"
#include "core/DisplayNames.h"
#include "core/Hooks.h"
#include "platform/qt/Cp1252.h"
#include "ui/ColorForm.h"

namespace ui {

TAboutBox::TAboutBox(QWidget* owner, QWidget* commandWindow) : QDialog(owner), commandWindow_(commandWindow) {
  setObjectName(QStringLiteral("AboutBox"));
  setWindowTitle(QString::fromStdString("About " + core::ProductName()));
  auto* layout = new QVBoxLayout(this);
  // The name and sign are joined as Windows-1252 bytes, so they are converted together rather than
  // read as UTF-8.
  auto* product = new QLabel(platform::FromCp1252(core::ProductName() + core::TrademarkSign()), this);
  product->setObjectName(QStringLiteral("ProductName"));
  QFont bold(QStringLiteral("Arial"));
  bold.setPixelSize(20);
  bold.setBold(true);
  product->setFont(bold);
  auto* version = new QLabel(QString::fromStdString(core::ProductTitle()), this);
  version->setObjectName(QStringLiteral("Version"));
  const std::string build = "Build " + core::hooks().GetFileVersionText();
  if (core::DebugEnabled) core::DebugLog(build);
  auto* buildLabel = new QLabel(QString::fromStdString(build), this);
  buildLabel->setObjectName(QStringLiteral("Build"));
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("Button1"));
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  for (QWidget* w : std::initializer_list<QWidget*>{product, version, buildLabel, ok}) layout->addWidget(w);
  ColorForm(this);
}

void TAboutBox::keyPressEvent(QKeyEvent* event) {
  // Without a command window the key goes to QDialog like any other, which also keeps Escape
  // working.
  if (event->key() == Qt::Key_C && (event->modifiers() & Qt::ControlModifier) && commandWindow_ != nullptr) {
    commandWindow_->show();
    commandWindow_->raise();
    accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace ui
