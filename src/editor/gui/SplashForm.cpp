/*
 * Makes the start-up window and the texts of the About box, which share the marked program name
 * and the notice. The window is built whole in its constructor, with three labels at fixed places;
 * ShowNow then puts it on the screen without waiting for the event loop.
 */
#include "editor/gui/SplashForm.h"

#include <QApplication>
#include <QLabel>

#include "core/DisplayNames.h"
#include "core/Hooks.h"
#include "platform/qt/Cp1252.h"
#include "ui/controls/FormPosition.h"

namespace editor::gui {

namespace {

constexpr int kWidth = 411;
constexpr int kHeight = 134;
constexpr const char* kNotice = "Copyright Marvolin.  All rights reserved.";

QLabel* AddLabel(QWidget* parent, const char* name, const QString& text, int top, int pixelSize, bool bold) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  label->setFont(font);
  label->setGeometry(16, top, kWidth - 32, pixelSize + 10);
  return label;
}

}  // namespace

// The byte 0x99 is not valid UTF-8 by itself, so the name needs FromCp1252; fromStdString would
// lose the sign.
QString ProgramNameWithMark() { return platform::FromCp1252(core::ApplicationTitle() + "\x99"); }

ui::AboutTexts AboutTexts() {
  return {QString::fromStdString("About " + core::ApplicationTitle()), ProgramNameWithMark(),
          QString::fromStdString("Build: " + core::hooks().GetFileVersionText()), QString::fromLatin1(kNotice), false};
}

TSplashForm::TSplashForm() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("SplashForm"));
  setFixedSize(kWidth, kHeight);
  AddLabel(this, "ProductName", ProgramNameWithMark(), 16, 28, true);
  AddLabel(this, "Version", QString::fromStdString(core::ProductTitle()), 62, 14, false);
  AddLabel(this, "Copyright", QString::fromLatin1(kNotice), 96, 12, false);
  for (QLabel* label : findChildren<QLabel*>()) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, palette().color(QPalette::WindowText));
    label->setPalette(p);
  }
  ui::CentreOnScreen(*this);
}

// show only asks for painting; repaint draws the window at once, and processEvents handles the
// events already waiting while start-up still holds the thread.
void TSplashForm::ShowNow() {
  show();
  repaint();
  QCoreApplication::processEvents();
}

}  // namespace editor::gui
