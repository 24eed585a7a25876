/*
 * Builds a fixed-size box from child widgets at hard-coded pixel positions, with no layout.
 * PelmarAboutTexts gathers one program's wording into an AboutTexts; the constructor hands it to
 * AddPanel, adds the same contact lines for either program, and keeps just the ctrlCCloses flag.
 * That flag decides two things together: whether Ctrl+C closes the box, and whether the box blocks
 * its own window alone.
 */
#include "ui/help/AboutBox.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "core/DebugLog.h"
#include "core/DisplayNames.h"
#include "core/Hooks.h"
#include "platform/qt/WindowPrint.h"
#include "ui/controls/ColorForm.h"
#include "ui/help/HelpWindow.h"
#include "ui/help/SplashForm.h"
#include "ui/controls/FormFrame.h"
#include "platform/qt/WindowActivation.h"

namespace ui {

namespace {

// The box's client width in pixels; the panel and separator take 8 off each side, leaving 364.
constexpr int kWidth = 380;

// The labels are children of the panel, so their rectangles count from its corner, not the box's:
// the notice ends at 88 + 64 = 152, inside the panel's 160.
void AddPanel(QDialog& box, const AboutTexts& texts) {
  auto* panel = new QFrame(&box);
  panel->setObjectName(QStringLiteral("Panel1"));
  panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  panel->setGeometry(8, 8, kWidth - 16, 160);
  AddProgramIcon(panel, QPoint(8, 8));
  const ProductLabel labels[] = {
      {"ProductName", QRect(120, 8, 232, 28), texts.product, 20, true, false},
      {"Version", QRect(120, 42, 232, 18), QString::fromStdString(core::ProductTitle()), 12, false, false},
      {"Build", QRect(120, 62, 232, 18), texts.build, 12, false, false},
      {"Notice", QRect(120, 88, 232, 64), texts.notice, 12, false, true},
  };
  for (const ProductLabel& row : labels) AddProductLabel(panel, row);
}

void AddContacts(QDialog& box) {
  auto* separator = new QFrame(&box);
  separator->setObjectName(QStringLiteral("Bevel2"));
  separator->setFrameStyle(QFrame::HLine | QFrame::Sunken);
  separator->setGeometry(8, 176, kWidth - 16, 2);
  const ProductLabel labels[] = {
      {"Contact1", QRect(16, 186, kWidth - 32, 18), QStringLiteral("Marvolin"), 12, true, false},
      {"Contact2", QRect(16, 206, kWidth - 32, 18), QStringLiteral("Questions and suggestions: support@marvolin.example"),
       12, false, false},
  };
  for (const ProductLabel& row : labels) AddProductLabel(&box, row);
}

}  // namespace

// The build text comes through a hook, so InstallProgramHelpTexts must have set it first. As the
// constructor's default argument, this runs again for each box made without texts.
AboutTexts PelmarAboutTexts() {
  const std::string build = "Build " + core::hooks().GetFileVersionText();
  if (core::DebugEnabled) core::DebugLog(build);
  return {QString::fromStdString("About " + core::ProductName()), ProductNameWithSign(), QString::fromStdString(build),
          NoticeText(), true};
}

TAboutBox::TAboutBox(QWidget* owner, QWidget* commandWindow, const AboutTexts& texts)
    : QDialog(owner), commandWindow_(commandWindow), ctrlCCloses_(texts.ctrlCCloses) {
  setObjectName(QStringLiteral("AboutBox"));
  SetFrameButtons(*this, FrameButtons::SystemMenuOnly);
  // HelpContextAt climbs from the focused control to the window, so this one property answers F1
  // for the OK button too.
  setProperty("HelpContext", kHelpMenuHelpContext);
  setWindowTitle(texts.caption);
  AddPanel(*this, texts);
  AddContacts(*this);
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("Button1"));
  ok->setDefault(true);
  ok->setGeometry((kWidth - 75) / 2, 236, 75, 25);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  // QRect::bottom() is y + height - 1, here 260, hence the + 1; with a margin of 8 the box is 269
  // high.
  setFixedSize(kWidth, ok->geometry().bottom() + 1 + 8);
  // A box that stays open beside the command window blocks only the window
  // it belongs to: the command window Ctrl+C opens can be used at once.
  if (!ctrlCCloses_) setWindowModality(Qt::WindowModal);
  ColorForm(this);
  platform::InstallPrintShortcut(*this);
}

void TAboutBox::keyPressEvent(QKeyEvent* event) {
  // The modifier is tested as a bit, so Ctrl+Shift+C counts as well. Without a command window the
  // key goes on to QDialog.
  if (event->key() == Qt::Key_C && (event->modifiers() & Qt::ControlModifier) && commandWindow_ != nullptr) {
    // A box that closes does so first: the keyboard it gives back to its
    // owner as it goes then passes on to the command window.
    if (ctrlCCloses_) accept();
    platform::ShowWithTheKeyboard(*commandWindow_);
    if (!commandWindow_->isVisible()) commandWindow_->close();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace ui
