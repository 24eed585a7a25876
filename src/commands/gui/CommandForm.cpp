/*
 * Builds and runs the window that echoes commands with their error codes and accepts a typed one.
 * The constructor lays out fixed-position controls inside a scroll area, then registers a listener
 * through which ShowEcho copies the shared command echo into the two lists. A typed line goes to
 * RealDoCommand, and its result comes back to the window through that listener rather than as a
 * return value. The debug check box mirrors the global core::DebugEnabled, which is read again
 * whenever the window is shown or activated and written only on a user's click. The remaining
 * buttons write diagnostics to the log or hide the window.
 */
#include "commands/gui/CommandForm.h"

#include <malloc.h>

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QThread>
#include <QVBoxLayout>
#include <string>

#include "commands/CommandQueue.h"
#include "commands/ResultDump.h"
#include "core/DebugLog.h"
#include "core/DisplayNames.h"
#include "core/Hooks.h"
#include "platform/qt/Cp1252.h"
#include "platform/qt/KeyChords.h"
#include "platform/qt/WindowActivation.h"
#include "ui/controls/FormPosition.h"

namespace commands {

namespace {

constexpr int kClientWidth = 626;
// The check box above starts at 232 and is 20 high, so it ends at 252 and leaves 6 pixels before
// the button row. The client height becomes 258 + 25 + 6 = 289.
constexpr int kCloseTop = 258;
constexpr int kButtonHeight = 25;
// The client height: the Close button's top and height, and a margin of 6.
constexpr int kClientHeight = kCloseTop + kButtonHeight + 6;

QLabel* MakeLabel(QWidget* parent, const char* name, const char* caption, int x, int y) {
  auto* label = new QLabel(QString::fromLatin1(caption), parent);
  label->setObjectName(QString::fromLatin1(name));
  label->move(x, y);
  return label;
}

// Fills the list with kEchoLines empty rows up front, because ShowEcho rewrites rows by index and
// does not check that item(i) exists. Click focus keeps the list out of the Tab order while its
// rows can still be selected with the mouse.
QListWidget* MakeList(QWidget* parent, const char* name, const char* hint, QRect geometry) {
  auto* list = new QListWidget(parent);
  list->setObjectName(QString::fromLatin1(name));
  list->setToolTip(QString::fromLatin1(hint));
  list->setGeometry(geometry);
  list->setFocusPolicy(Qt::ClickFocus);
  for (int i = 0; i < kEchoLines; ++i) list->addItem(QString());
  return list;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption, QRect geometry) {
  auto* button = new QPushButton(QString::fromLatin1(caption), parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setGeometry(geometry);
  return button;
}

void Log(const std::string& text) { core::DebugLog(text); }

std::string Number(long long value) { return std::to_string(value); }

}  // namespace

TCommandForm::TCommandForm(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("CommandForm"));
  setWindowTitle(QStringLiteral("Commands"));
  setProperty("HelpContext", 22001);  // F1: the help's section on the command window
  setFont(QFont(QStringLiteral("Arial")));
  scrollArea_ = new QScrollArea(this);
  scrollArea_->setFrameShape(QFrame::NoFrame);
  // The area only holds the controls: it is no Tab stop of its own.
  scrollArea_->setFocusPolicy(Qt::NoFocus);
  // The client widget is created without a parent; setWidget hands its ownership to the scroll
  // area. Its fixed size is what makes scroll bars appear once the window is smaller.
  scrollArea_->setWidget(BuildClientArea());
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scrollArea_);
  // The window can shrink (scroll bars appear) but never grow beyond its design.
  setMaximumSize(kClientWidth, kClientHeight);
  resize(kClientWidth, kClientHeight);
  ui::CentreOnScreen(*this);
  ClearCommandEcho();
  // Registered only after BuildClientArea, since ShowEcho dereferences the lists and the command
  // line without a null check.
  SetCommandEchoListener([this] { ShowEcho(); });
  platform::InstallCloseKeys(*this, true);
  Log("Command form has been created");
}

// The listener captures this, so it must be removed before the window goes away; otherwise the
// next echoed command would call into a destroyed object.
TCommandForm::~TCommandForm() { SetCommandEchoListener(nullptr); }

QWidget* TCommandForm::BuildClientArea() {
  auto* client = new QWidget;
  client->setFixedSize(kClientWidth, kClientHeight);
  MakeLabel(client, "Label1", "Previous Commands:", 8, 6);
  commandList_ = MakeList(client, "CommandList",
                          "You must have pressed control-C from the About Box to see this!",
                          QRect(8, 24, 480, 154));
  MakeLabel(client, "Label2", "Error Code:", 496, 6);
  commandErrorList_ = MakeList(client, "CommandErrorList", "These are the internal error codes",
                               QRect(496, 24, 122, 154));
  MakeLabel(client, "Label6", "Enter a Command (then press Enter):", 8, 184);
  commandLine_ = new QLineEdit(client);
  commandLine_->setObjectName(QStringLiteral("CommandLine"));
  commandLine_->setToolTip(QStringLiteral("Enter a command here.  This feature IS NOT SUPPORTED!"));
  commandLine_->setGeometry(8, 202, 610, 24);
  platform::TypeNoCommandChords(*commandLine_);
  platform::TakeNoDrops(*commandLine_);
  connect(commandLine_, &QLineEdit::returnPressed, this, [this] { CommandLineEntered(); });

  debugCheckBox_ = new QCheckBox(QStringLiteral("Show Debug Output Window"), client);
  debugCheckBox_->setObjectName(QStringLiteral("DebugCheckBox"));
  debugCheckBox_->setToolTip(QStringLiteral("Toggle debug output on or off."));
  debugCheckBox_->setGeometry(8, 232, 260, 20);
  // Connected to clicked and not toggled: setChecked does not emit clicked, so refreshing the box
  // from core::DebugEnabled never runs the handler or logs the start report again.
  connect(debugCheckBox_, &QCheckBox::clicked, this, [this](bool on) { DebugCheckBoxClick(on); });

  auto* dump = MakeButton(client, "DumpCOCOMOTables", "Dump Tables to Log", QRect(8, kCloseTop, 150, kButtonHeight));
  connect(dump, &QPushButton::clicked, this, [] { DumpResultTables(); });
  auto* heap = MakeButton(client, "Button1", "Dump Heap Status", QRect(166, kCloseTop, 150, kButtonHeight));
  connect(heap, &QPushButton::clicked, this, [this] { Button1Click(); });
  // Model-editor buttons: hidden here, and their clicks do nothing.
  MakeButton(client, "SaveBinary", "Save Model as Binary File", QRect(324, kCloseTop, 10, kButtonHeight))->hide();
  MakeButton(client, "ReadBinary", "Read Model as Binary File", QRect(324, kCloseTop, 10, kButtonHeight))->hide();
  closeButton_ = MakeButton(client, "CloseButton", "Close", QRect(538, kCloseTop, 80, kButtonHeight));
  closeButton_->setToolTip(QStringLiteral("You can close the About Box, and leave this form open"));
  connect(closeButton_, &QPushButton::clicked, this, [this] { hide(); });
  return client;
}

void TCommandForm::SetUpWithoutCommandLanguage() {
  commandLine_->setEnabled(false);
  commandLine_->setText(QString::fromStdString("Not available in " + core::ProgramName()));
  // The buttons are found by object name, so these strings must match the names given in
  // BuildClientArea; a name that is not found is skipped silently.
  for (const char* name : {"DumpCOCOMOTables", "ReadBinary", "SaveBinary"}) {
    if (auto* button = findChild<QPushButton*>(QString::fromLatin1(name))) button->hide();
  }
}

void TCommandForm::ShowEcho() {
  const CommandEcho& echo = LastCommands();
  for (int i = 0; i < kEchoLines; ++i) {
    commandList_->item(i)->setText(platform::TextToQString(echo.commands[static_cast<size_t>(i)]));
    commandErrorList_->item(i)->setText(platform::TextToQString(echo.codes[static_cast<size_t>(i)]));
  }
  // A disabled command line holds the "Not available in" text, which an echo must not wipe out.
  if (commandLine_->isEnabled()) commandLine_->clear();
}

void TCommandForm::CommandLineEntered() {
  RealDoCommand(platform::QStringToText(commandLine_->text()));
}

void TCommandForm::changeEvent(QEvent* event) {
  // Qt sends ActivationChange on losing activation as well as on gaining it; isActiveWindow keeps
  // only the gain. The switch may have been changed elsewhere while another window was active.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
    debugCheckBox_->setChecked(core::DebugEnabled);
  }
  QWidget::changeEvent(event);
}

// The window opens with a control that takes the keyboard: the command line,
// or where the program has no command language the first control after it.
void TCommandForm::showEvent(QShowEvent* event) {
  debugCheckBox_->setChecked(core::DebugEnabled);
  QWidget* focus = focusWidget();
  // isVisibleTo asks whether the control would be visible once this window is, so the test does
  // not depend on the window's own state. A focus control that has since been disabled is replaced
  // too.
  if (focus == nullptr || !focus->isEnabled() || !focus->isVisibleTo(this)) {
    (commandLine_->isEnabled() ? static_cast<QWidget*>(commandLine_) : debugCheckBox_)->setFocus();
  }
  QWidget::showEvent(event);
}

void TCommandForm::DebugCheckBoxClick(bool checked) {
  // Set before the report, so that its lines are logged with the switch already on.
  core::DebugEnabled = checked;
  if (checked) LogStartOfDebugging();
}

void TCommandForm::LogStartOfDebugging() {
  QStyle* s = style();
  // Estimates a menu bar's height from this window's font: a font height of 16 with a margin of 2
  // gives 16 + 2 * 2 = 20.
  int menuHeight = fontMetrics().height() + 2 * s->pixelMetric(QStyle::PM_MenuBarVMargin);
  Log("Turned on debug window from Command Window");
  Log("Version: " + core::ProductTitle());
  Log("Build:   " + core::hooks().GetFileVersionText());
  Log("Main ThreadID  = " + Number(reinterpret_cast<long long>(QThread::currentThreadId())));
  // The labels are Windows system metric names, filled from the nearest Qt style metrics. Qt has a
  // single scroll bar extent, so this line and the next report the same number.
  Log("SM_CXVSCROLL   = " + Number(s->pixelMetric(QStyle::PM_ScrollBarExtent)));
  Log("SM_CYHSCROLL   = " + Number(s->pixelMetric(QStyle::PM_ScrollBarExtent)));
  Log("SM_CYCAPTION   = " + Number(s->pixelMetric(QStyle::PM_TitleBarHeight)));
  Log("SM_CYMENU      = " + Number(menuHeight));
  Log("SM_CYBORDER    = " + Number(s->pixelMetric(QStyle::PM_DefaultFrameWidth)));
  Log("SM_CYDLGFRAME  = " + Number(s->pixelMetric(QStyle::PM_LayoutTopMargin)));
  Log("SM_CYEDGE      = " + Number(2 * s->pixelMetric(QStyle::PM_DefaultFrameWidth)));
  Log("SM_CYSIZEFRAME = " + Number(s->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth)));
  QWidget* mainForm = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->objectName() == QStringLiteral("MainPelmarForm")) mainForm = w;
  }
  // frameGeometry includes the title bar and borders, geometry only the client area. Without a
  // main window both rectangles are null and the four sizes are logged as 0.
  QRect frame = mainForm ? mainForm->frameGeometry() : QRect();
  QRect client = mainForm ? mainForm->geometry() : QRect();
  Log("MainForm.Height = " + Number(frame.height()));
  Log("MainForm.Width  = " + Number(frame.width()));
  Log("MainForm.ClientHeight = " + Number(client.height()));
  Log("MainForm.ClientWidth  = " + Number(client.width()));
  Log("Help file is: " + platform::QStringToText(qApp->property("helpFile").toString()));
}

void TCommandForm::Button1Click() {
  if (!core::DebugEnabled) return;
  struct mallinfo2 info = mallinfo2();
  // The C library counts blocks obtained through mmap separately from those in its arenas, so both
  // are added: 3000000 bytes in arenas and 1000000 mapped are logged as 4000000.
  Log("Total Heap Allocated = " + Number(static_cast<long long>(info.uordblks + info.hblkhd)));
}

}  // namespace commands
