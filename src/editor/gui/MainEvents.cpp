// The main window's start-up, the hooks through which the model editor's
// computing code reaches it, and its window-level events.
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>

#include "commands/CommandQueue.h"
#include "core/DebugLog.h"
#include "core/DisplayNames.h"
#include "core/gui/HourglassCursor.h"
#include "core/Hooks.h"
#include "core/Messages.h"
#include "calibration/gui/CalResultsForm.h"
#include "calibration/gui/CalibrationWindows.h"
#include "editor/EditorHooks.h"
#include "editor/MenuHooks.h"
#include "editor/PageFrame.h"
#include "editor/Preferences.h"
#include "editor/TormetStartup.h"
#include "editor/gui/HelpForm.h"
#include "editor/gui/MainForm.h"
#include "editor/gui/SelectModelForm.h"
#include "editor/gui/SplashForm.h"
#include "editor/gui/TormetHelp.h"
#include "editor/ModelFileCommands.h"
#include "modelfiles/DriverHelpTexts.h"
#include "platform/MessageBoxes.h"
#include "platform/qt/ModalRunner.h"
#include "platform/qt/PostedCalls.h"
#include "platform/qt/WindowActivation.h"
#include "platform/qt/WindowPrint.h"
#include "ui/controls/ColorForm.h"
#include "ui/controls/FormPosition.h"
#include "ui/controls/InputProtocol.h"
#include "ui/help/HelpWindow.h"
#include "ui/main/PelmarApplication.h"

namespace editor::gui {

namespace {

void Log(const std::string& text) {
  if (core::DebugEnabled) core::DebugLog(text);
}

ui::TMyEdit* EditingField(QWidget* form) {
  for (ui::TMyEdit* field : form->findChildren<ui::TMyEdit*>()) {
    if (field->State.Editing) return field;
  }
  return nullptr;
}

}  // namespace

void TMainPelmarForm::startUp() {
  if (started_) return;
  started_ = true;
  MainForm = this;
  ui::SetApplicationExceptionHandler([this](const std::string& message) { AppException(message); });
  // The name, not the display name: Qt would add a display name to every window's title.
  QCoreApplication::setApplicationName(QString::fromStdString(core::ApplicationTitle()));
  ui::SetHintColour();
  InstallHooks();
  InstallHelp();
  qApp->installEventFilter(this);
  // Where a window closing gives the keyboard back when the control that had
  // it has gone: the page's first control, never the model's name.
  platform::SetFirstControl(*this, [this] { return FirstControlOfPage(); });
  // A failed initialisation or a fatal stop ends the program inside; nothing
  // below runs after it.
  StartProgram();
  InstallCalibration();
  InstallHelpMessageEditor(this);
  MenuItem("DisplayEffortinPersonHours1")->setChecked(EffortInPersonHours());
  MenuItem("DisplayEffortinPersonMonths1")->setChecked(!EffortInPersonHours());
  MenuItem("DisplayCostinPersonHours1")->setChecked(CostInPersonHours());
  MenuItem("DisplayCostinPersonMonths1")->setChecked(!CostInPersonHours());
  ApplyShowHints(ShowHints());
  ui::ColorForm(this);
  ShowModelIdentity();
  RefreshTopPage();
  qApp->setProperty("helpFile", QDir(QCoreApplication::applicationDirPath())
                                    .filePath(QString::fromStdString(core::HelpFileBaseName() + ".chm")));
}

// Every help request goes to the help window, over the program's own pages.
void TMainPelmarForm::InstallHelp() {
  help_ = std::make_unique<ui::TRTFHelpForm>(TormetHelpBook());
  ui::InstallHelpPages(*help_);
}

// The Equation Calibration page, the results window and the history editor,
// and the File menu's history items.
void TMainPelmarForm::InstallCalibration() {
  namespace cal = calibration::gui;
  cal::InstallCalibrationWindows(Page(kCalibrationPage)->findChild<QWidget*>(QStringLiteral("CalibrationPageHost")),
                                 this);
  // The page's layout routine is its fill routine: entering the page fills it.
  SetPageRoutines(kCalibrationPage, [] { cal::ShowCalibrationPage(); }, [] { cal::ShowCalibrationPage(); });
  MenuHooks& m = menuHooks();
  m.OpenHistory1Click = cal::OpenHistory1Click;
  m.SaveHistoryAs1Click = cal::SaveHistoryAs1Click;
  m.SaveAllHistotiesAs1Click = cal::SaveAllHistoriesAs1Click;
  m.ImportPelmarEstimate1Click = cal::ImportPelmarEstimate1Click;
  m.ShowCalibrationResults = [] {
    if (cal::TCalResultsForm* results = cal::CalResultsForm(); results != nullptr && results->isVisible()) {
      results->ShowCalibrationResults();
    }
  };
}

void TMainPelmarForm::InstallHooks() {
  EditorHooks& h = editorHooks();
  h.ReleaseActiveControl = [this] { ReleaseActiveControl(); };
  h.ShowModelIdentity = [this] { ShowModelIdentity(); };
  h.SetMainCaption = [this](const std::string& caption) { setWindowTitle(QString::fromStdString(caption)); };
  core::hooks().GetFileVersionText = [] { return QCoreApplication::applicationVersion().toStdString(); };
  core::InstallHourglassCursor(*this);
  core::hooks().BuildDriverHelpTexts = modelfiles::BuildDriverHelpTexts;
  core::hooks().EchoModelCommand = [](const std::string& line, int16_t code) {
    commands::EchoCommandLine(line, code);
  };
  ui::SetInputCommandSender(nullptr);
  InstallPageFrameHooks();
  InstallModelCommands();
}

// The File menu's model items.
void TMainPelmarForm::InstallModelCommands() {
  MenuHooks& m = menuHooks();
  m.SelectCOCOMOModel1Click = [this] { SelectCOCOMOModel1Click(this); };
  m.OpenModel1Click = OpenModel1Click;
  m.SaveModel1Click = SaveModel1Click;
  m.SaveModelAs1Click = SaveModelAs1Click;
  m.CopyModel1Click = CopyModel1Click;
  m.ImportCommands1Click = ImportCommands1Click;
  m.SaveCommandsAs1Click = SaveCommandsAs1Click;
}

void TMainPelmarForm::InstallPageFrameHooks() {
  PageFrameHooks& h = pageFrameHooks();
  h.LayoutPage = [this](int page) {
    if (layoutRoutines_.at(page)) layoutRoutines_[page]();
  };
  h.FillPage = [this](int page) {
    if (fillRoutines_.at(page)) fillRoutines_[page]();
  };
  h.RunLeaveCheck = [this](LeaveCheck check) { RunLeaveCheck(check); };
  h.HideAllCells = [this] { HideAllCells(); };
  h.HideRowLabels = [this] { HideRowLabels(); };
  h.ShowHeading = [this](const std::string& text) { ShowHeading(text); };
  h.SetHelpContext = [this](int32_t context) {
    setProperty("HelpContext", context);
    tabBar_->setProperty("HelpContext", context);
  };
  h.FocusFirstCell = [this] { return FocusFirstCell(); };
  h.FocusHistoryGridSoon = [this] {
    platform::PostMessageCall(this, um_FocusHistoryGrid, [this] {
      if (auto* grid = findChild<QWidget*>(QStringLiteral("CGrid"))) grid->setFocus(Qt::OtherFocusReason);
    });
  };
  h.ShowNotebookPage = [this](int page) { ShowNotebookPage(page); };
}

void TMainPelmarForm::RunLeaveCheck(LeaveCheck check) {
  const std::function<void()>& routine = leaveChecks_.at(static_cast<size_t>(check));
  if (routine) routine();
}

void TMainPelmarForm::HideAllCells() {
  for (auto& row : cells_) {
    for (ui::TMyEdit* cell : row) {
      cell->setVisible(false);
      cell->setEnabled(true);
    }
  }
}

void TMainPelmarForm::HideRowLabels() {
  for (QLabel* label : rowLabels_) label->setVisible(false);
}

// A caption's "&&" stands for one ampersand on the screen.
void TMainPelmarForm::ShowHeading(const std::string& text) {
  tabLabel_->setText(QString::fromStdString(text).replace(QStringLiteral("&&"), QStringLiteral("&")));
  tabLabel_->adjustSize();
  tabLabel_->move((tabLabelPanel_->width() - tabLabel_->width()) / 2, tabLabel_->y());
}

ui::TMyEdit* TMainPelmarForm::FirstCell() const {
  for (const auto& [row, column] : kFirstFocusCells) {
    ui::TMyEdit* cell = Cell(row, column);
    if (cell->isVisibleTo(this) && cell->isEnabled()) return cell;
  }
  return nullptr;
}

bool TMainPelmarForm::FocusFirstCell() {
  ui::TMyEdit* cell = isVisible() ? FirstCell() : nullptr;
  if (cell == nullptr) return false;
  if (cell->focusPolicy() != Qt::NoFocus) cell->setFocus(Qt::OtherFocusReason);
  return true;
}

QWidget* TMainPelmarForm::FirstControlOfPage() const {
  if (ActivePage() == kCalibrationPage) return findChild<QWidget*>(QStringLiteral("CGrid"));
  return FirstCell();
}

void TMainPelmarForm::ShowNotebookPage(int page) {
  const bool blocked = tabBar_->blockSignals(true);
  tabBar_->setCurrentIndex(page);
  tabBar_->blockSignals(blocked);
  pages_->setCurrentIndex(page);
}

// The edit in progress commits at once, whether or not the window has the
// focus, and the window is left without an active control.
void TMainPelmarForm::ReleaseActiveControl() {
  CommitActiveControl();
  if (QWidget* focused = focusWidget()) focused->clearFocus();
}

void TMainPelmarForm::CommitActiveControl() {
  if (ui::TMyEdit* field = EditingField(this)) ui::GetInputExit(field);
}

void TMainPelmarForm::AppException(const std::string& message) {
  ui::ShowApplicationException(*this, message);
}

void TMainPelmarForm::Exit1Click() { ExitRequested(); }

void TMainPelmarForm::About1Click() {
  ReleaseActiveControl();
  ui::TAboutBox box(this, CommandWindow, AboutTexts());
  ui::CentreWhenFirstShown(box);
  platform::RunModal(box);
}

void TMainPelmarForm::PostDistributionMessage(int message) {
  const char* text = message == DisplayMessageSoon
                         ? "The Activity Distribution has been modified to maintain all of the totals at 100%."
                         : "The Effort && Schedule Distributions have been modified to maintain all of the "
                           "totals at 100%.";
  const std::string shown = text;
  // The control that had the focus (the first activity's cell, when a lower
  // count disabled the one the user was in) has it again after OK, as after
  // every box.
  platform::PostMessageCall(this, message, [shown] {
    core::MsgDlg(shown, platform::DialogType::Warning, platform::mbOK);
  });
}

// The window is never closed here: the program ends only through the
// confirmed exit.
void TMainPelmarForm::closeEvent(QCloseEvent* event) {
  event->ignore();
  ExitRequested();
}

void TMainPelmarForm::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange && started_) Activated(isActiveWindow());
  if (event->type() == QEvent::ApplicationPaletteChange && started_) SystemColoursChanged();
  QMainWindow::changeEvent(event);
}

void TMainPelmarForm::Activated(bool active) {
  Log(active ? "EW ACTIVATE" : "Main Form DE-Activate...PostMess,ew,deact");
  QPointer<TMainPelmarForm> self(this);
  if (active) {
    platform::PostMessageCall(this, um_EWActivate, [self] {
      if (!self) return;
      auto* field = qobject_cast<ui::TMyEdit*>(self->focusWidget());
      if (field == nullptr) Log("   ActiveControl is nil in Main Form activate");
      else if (!field->State.Editing) ui::GetInputEnter(field);
    });
  } else {
    // A window that is active again when the message comes (a pop-up menu
    // of its own closed, or the user came straight back) keeps its focus.
    // Else the edit in progress commits, and the cell keeps its place: the
    // keyboard comes back to it with the window (a window given the
    // keyboard back without a focused control would hand it to its first,
    // the model's name).
    platform::PostMessageCall(this, um_EWDeActivate, [self] {
      if (self && !self->isActiveWindow()) self->CommitActiveControl();
    });
  }
}

void TMainPelmarForm::SystemColoursChanged() {
  ui::SetHintColour();
  for (QWidget* form : QApplication::topLevelWidgets()) ui::ColorForm(form);
}

// Hints show only while "Show &Hints" is checked.
bool TMainPelmarForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ToolTip && !ShowHints()) return true;
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace editor::gui
