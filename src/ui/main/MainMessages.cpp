// The main window's own messages as queued calls: activation and
// deactivation, dropped files, the raising of report windows after the window
// is shown; opening a file by its first characters; printing the window on
// Ctrl+P; and the wiring of the menus, bars and page controls at start-up.
#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QPixmap>
#include <QStackedWidget>
#include <QStringList>
#include <QToolButton>

#include "commands/CommandQueue.h"
#include "commands/EstimateFileReader.h"
#include "commands/UscImport.h"
#include "core/DebugLog.h"
#include "core/gui/HourglassCursor.h"
#include "core/Hooks.h"
#include "core/Messages.h"
#include "core/ReplacingOutput.h"
#include "core/TextHelpers.h"
#include "core/UiState.h"
#include "core/UserFileStream.h"
#include "core/Utilities.h"
#include "core/WindowRules.h"
#include "platform/qt/PostedCalls.h"
#include "platform/qt/WindowActivation.h"
#include "platform/qt/WindowPrint.h"
#include "reports/gui/ReportWindows.h"
#include "ui/controls/InputProtocol.h"
#include "ui/main/ListWindows.h"
#include "ui/main/MainMenus.h"
#include "ui/main/MainSteps.h"

namespace ui {

namespace {

void Log(const std::string& text) {
  if (core::DebugEnabled) core::DebugLog(text);
}

// Pop-up hints show only while "Show Hints" is checked.
class HintSwitch final : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::ToolTip && !core::ShowHints) return true;
    return QObject::eventFilter(watched, event);
  }
};

// Dropped files waiting for their message, in drop order.
QStringList& PendingDrops() {
  static QStringList drops;
  return drops;
}

void LoadDroppedFile(const QString& path) {
  const std::string name = path.toStdString();
  core::RecoverInterruptedWrite(name);
  if (core::TellWhyUnreadable(name)) return;
  core::UserFileStream file(name, core::OpenFor::kFirstBytes);
  if (!file) {
    core::CantOpenFileError(name, file.CantOpenCause());
    return;
  }
  const uint64_t size = static_cast<uint64_t>(QFileInfo(path).size());
  const std::string first = core::ReadFileChars(file, 12);
  file.close();
  Log("DoDrop() reading file \"" + name + "\"");
  Log("DoDrop() found \"" + first + "\", FileSize() = " + std::to_string(size));
  commands::WaitForQueueToEmpty();
  LoadFileByType(first, size, name);
}

void ConnectButton(TMainPelmarForm& form, QWidget* bar, const char* name, std::function<void()> action) {
  if (auto* button = bar->findChild<QToolButton*>(QString::fromLatin1(name))) {
    QObject::connect(button, &QToolButton::clicked, &form, action);
  }
}

void ConnectEstimateBar(TMainPelmarForm& form) {
  QWidget* bar = form.Bar(MainBar::EstimateBar);
  TMainPelmarForm* f = &form;
  ConnectButton(form, bar, "NewCOCOMOSpeedButton", [f] { NewEstimateClick(*f, 2); });
  ConnectButton(form, bar, "NewCOSYSMOSpeedButton", [f] { NewEstimateClick(*f, 3); });
  ConnectButton(form, bar, "OpenSpeedButton", [f] { OpenEstimateClick(*f); });
  ConnectButton(form, bar, "SaveSpeedButton", [f] { SaveEstimateClick(*f); });
  ConnectButton(form, bar, "SpeedButton6", [f] { SendAfterCommit(*f, "DETAIL"); });
  ConnectButton(form, bar, "SpeedButton7", [f] { GraphMilestonesClick(*f); });
  ConnectButton(form, bar, "SpeedButton8", [f] { SendAfterCommit(*f, "GSTAFF"); });
  ConnectButton(form, bar, "EstimateListSpeedButton", [f] {
    f->EWExitControl();
    ShowListWindow(ListWindow::Estimates);
  });
}

void ConnectComponentBar(TMainPelmarForm& form) {
  QWidget* bar = form.Bar(MainBar::ComponentBar);
  TMainPelmarForm* f = &form;
  ConnectButton(form, bar, "SpeedButtonUp", [f] { ComponentNavigate(*f, 'u'); });
  ConnectButton(form, bar, "SpeedButtonDown", [f] { ComponentNavigate(*f, 'd'); });
  ConnectButton(form, bar, "SpeedButtonPrev", [f] { ComponentNavigate(*f, 'p'); });
  ConnectButton(form, bar, "SpeedButtonNext", [f] { ComponentNavigate(*f, 'n'); });
  ConnectButton(form, bar, "SpeedButtonMakeComp", [f] { NewComponentClick(*f, false); });
  ConnectButton(form, bar, "SpeedButtonMakeSubComp", [f] { NewComponentClick(*f, true); });
  ConnectButton(form, bar, "SpeedButtonDeleteComp", [f] { DeleteComponentClick(*f); });
  ConnectButton(form, bar, "ComponentListSpeedButton", [f] {
    f->EWExitControl();
    ShowListWindow(ListWindow::Components);
  });
  ConnectButton(form, bar, "ComponentTreeViewSpeedButton", [f] {
    f->EWExitControl();
    ShowListWindow(ListWindow::Tree);
  });
}

}  // namespace

void LoadFileByType(const std::string& firstChars, uint64_t fileSize, const std::string& fileName) {
  switch (core::FileKindOf(firstChars, fileSize)) {
    case core::FileKind::TextEstimate:
      commands::ReadTextEstimateFile(fileName);
      break;
    case core::FileKind::OldEstimate: {
      std::string quoted;
      if (core::QuoteText(fileName, quoted)) commands::DoCommand("LOAD " + quoted);
      break;
    }
    case core::FileKind::UscEstimate:
      commands::ImportUSCFile(fileName);
      break;
    case core::FileKind::Other:
      break;
  }
}

void QueueDroppedFiles(TMainPelmarForm& form, const QStringList& paths) {
  Log("WMDropFiles trying to kick GetInputExit()");
  form.EWExitControl();
  Log("WMDropFiles is doing PostMessage(um_DoDrop)");
  PendingDrops() += paths;
  platform::PostMessageCall(&form, um_DoDrop, [&form] {
    QStringList drops = PendingDrops();
    PendingDrops().clear();
    DropFiles(form, drops);
  });
}

void DropFiles(TMainPelmarForm&, const QStringList& paths) {
  Log("DoDrop() is starting...");
  QApplication::setOverrideCursor(Qt::WaitCursor);
  try {
    for (const QString& path : paths) LoadDroppedFile(path);
  } catch (const std::exception& e) {
    Log(std::string("DoDrop() stopped: ") + e.what());
  }
  QApplication::restoreOverrideCursor();
}

void EWActivate(TMainPelmarForm& form) {
  Log("EWActivate() invoked by um_EWActivate");
  if (auto* field = qobject_cast<TMyEdit*>(form.focusWidget())) {
    Log("   Will now GetInputEnter() on Main Form active control");
    GetInputEnter(field);
  } else if (form.focusWidget() == nullptr) {
    Log("   ActiveControl is nil in Main Form activate");
  }
}

// The edit in progress commits as the window loses the keyboard; the
// control keeps its place, so that the keyboard comes back to it with the
// window.
void EWDeActivate(TMainPelmarForm& form) {
  Log("EWDeActivate() invoked by um_EWDeActivate");
  form.CommitControl();
}

// A dialog or a model loaded may have changed what the field being edited
// shows: the edit begun before is dropped, never committed. The field keeps
// the keyboard, and is entered anew with what it shows now (at once where
// the window has the keyboard, else as the window gets it back).
void EWActivateNone(TMainPelmarForm& form) {
  Log("EWActivateNone() invoked by um_EWActivateNone");
  auto* field = qobject_cast<TMyEdit*>(form.focusWidget());
  if (field == nullptr) return;
  GetInputAbandon(&form);
  if (form.isActiveWindow() && field->hasFocus()) GetInputEnter(field);
}

void AfterShow(TMainPelmarForm&) {
  Log("AfterShow() invoked by um_AfterShow");
  for (reports::gui::ReportForm* window : reports::gui::OpenReportWindows()) window->raise();
}

void PrintForm(QWidget& window) { platform::PrintWindow(window); }

bool DialogHelpOrPrintKey(QWidget& window, const QKeyEvent* event, const std::function<void()>& help) {
  if (event->key() == Qt::Key_F1) {
    help();
    return true;
  }
  if (event->key() == Qt::Key_P && (event->modifiers() & Qt::ControlModifier)) {
    PrintForm(window);
    return true;
  }
  return false;
}

void InstallMainHandlers(TMainPelmarForm& form) {
  MainSteps& steps = mainSteps();
  steps.LayoutReportToolBar = [&form] { LayoutReportToolBar(form); };
  steps.AdaptMenus = [&form] { AdaptMenus(form); };
  steps.ShowPreferenceChecks = [&form] { ShowPreferenceChecks(form); };
  core::hooks().OpenModelDialog = ChooseModelFile;
  core::InstallHourglassCursor(form, [&form] { form.ShowStartFileSoFar(); });
  qApp->installEventFilter(new HintSwitch(&form));
  ConnectReportButtons(form);
  ConnectEstimateBar(form);
  ConnectComponentBar(form);
  ConnectPageControls(form);
  QObject::connect(form.Notebook(), &QStackedWidget::currentChanged, &form, [&form] { EWNotebookPageChanged(form); });
  // A window closing gives the keyboard back there when the control that had
  // it has gone.
  platform::SetFirstControl(form, [&form] { return PageFirstControl(form); });
  InstallListWindows(form);
  LayoutReportToolBar(form);
  AdaptMenus(form);
  ShowPreferenceChecks(form);
}

}  // namespace ui
