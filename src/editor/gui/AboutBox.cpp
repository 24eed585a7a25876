/*
 * Builds a dialog as one column of labels with an OK button below them, and handles one key of its
 * own. The texts are read once, in the constructor, so an open box does not follow later changes.
 * keyPressEvent acts on Ctrl+C when a command window was given and hands other keys to QDialog.
 */
#include "editor/gui/AboutBox.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/DisplayNames.h"
#include "core/Hooks.h"
#include "editor/gui/SplashForm.h"
#include "platform/qt/WindowPrint.h"
#include "ui/ColorForm.h"

namespace editor::gui {

namespace {

constexpr const char* kNotice = "Copyright Marvolin.  All rights reserved.";

// The box becomes the label's Qt parent and deletes it, so a caller needs the returned pointer
// just for styling or hiding.
QLabel* AddLabel(QVBoxLayout* layout, QWidget* box, const char* name, const QString& text) {
  auto* label = new QLabel(text, box);
  label->setObjectName(QString::fromLatin1(name));
  layout->addWidget(label);
  return label;
}

}  // namespace

TAboutBox::TAboutBox(QWidget* owner, QWidget* commandWindow) : QDialog(owner), commandWindow_(commandWindow) {
  setObjectName(QStringLiteral("AboutBox"));
  setWindowTitle(QString::fromStdString("About " + core::ApplicationTitle()));
  auto* layout = new QVBoxLayout(this);
  QLabel* product = AddLabel(layout, this, "ProductName", ProgramNameWithMark());
  QFont bold(QStringLiteral("Arial"));
  bold.setPixelSize(20);
  bold.setBold(true);
  product->setFont(bold);
  AddLabel(layout, this, "Version", QString::fromStdString(core::ProductTitle()));
  AddLabel(layout, this, "Build", QString::fromStdString("Build: " + core::hooks().GetFileVersionText()));
  AddLabel(layout, this, "Copyright", QString::fromLatin1(kNotice));
  AddLabel(layout, this, "Assertions", QStringLiteral("ASSERTIONS ARE ON!"))->hide();
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("OKButton"));
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  layout->addWidget(ok);
  ui::ColorForm(this);
  platform::InstallPrintShortcut(*this);
}

void TAboutBox::keyPressEvent(QKeyEvent* event) {
  const bool control = (event->modifiers() & Qt::ControlModifier) != 0;
  // Tests the Control bit alone, so Ctrl+Shift+C counts too. Without a command window the key
  // falls through to QDialog.
  if (control && event->key() == Qt::Key_C && commandWindow_ != nullptr) {
    commandWindow_->show();
    commandWindow_->raise();
    if (!commandWindow_->isVisible()) commandWindow_->close();
    return;
  }
  // Keeps Escape closing the box and Enter pressing the default button.
  QDialog::keyPressEvent(event);
}

}  // namespace editor::gui
