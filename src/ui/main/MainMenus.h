#pragma once
// The main window's menus, tool-bar buttons, messages, dropped files and page
// controls: each action commits the field being edited and then issues its
// command line. The windows and dialogs that other parts of the program
// provide are reached through replaceable seams.
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "ui/main/MainPelmarForm.h"

class QAction;
class QKeyEvent;
class QTableWidget;


namespace ui {

// The main window's own message numbers (posted as queued calls).
inline constexpr int um_EWActivate = 1126;
inline constexpr int um_EWDeActivate = 1127;
inline constexpr int um_DoDrop = 1130;
inline constexpr int um_AfterShow = 1131;
inline constexpr int um_EWActivateNone = 1136;

// A window that another part of the program opens: empty until that part
// installs it. Calling an empty one does nothing, and the controls that would
// open it are disabled meanwhile, so that none of them looks alive but is not.
template <class Signature>
class OptionalWindow;
template <class... Args>
class OptionalWindow<void(Args...)> : public std::function<void(Args...)> {
 public:
  using std::function<void(Args...)>::function;
  using std::function<void(Args...)>::operator=;
  void operator()(Args... args) const {
    if (*this) std::function<void(Args...)>::operator()(std::forward<Args>(args)...);
  }
};

// Dialogs and windows of other parts of the program.
struct MainMenuSeams {
  // Constrain Project dialog, modal (SCED editing allowed).
  OptionalWindow<void()> ConstrainProject;
  // The Create Estimate Wizard, modal, its name field set to the given name.
  OptionalWindow<void(const std::string& name)> EstimateWizard;
  // A worksheet or dialog named by its opening control (e.g. "AAButton").
  OptionalWindow<void(const std::string& control)> OpenWorksheet;
  // The Cost Driver Editor for a driver slot; its help on a context request.
  OptionalWindow<void(int slot)> CostDriverEditor;
  OptionalWindow<void(int slot)> CostDriverHelp;
};
MainMenuSeams& menuSeams();
// Enables the controls that open the windows of the seams by whether each
// window is installed (the model-dependent ones also by the model).
void EnableSeamControls(TMainPelmarForm& form);
// The worksheet buttons that open a window through OpenWorksheet.
inline constexpr std::array<const char*, 9> kWorksheetButtons{
    "AAButton", "SUButton", "UNFMButton", "SUMNButton", "MNUNFMButton", "FPAdjust", "DSIperFPButton", "APMButton",
    "UseWorksheet"};

// Builds the menu bar with every menu and its handlers; the seven bar items
// of the View menu are handed back.
void BuildMainMenus(TMainPelmarForm& form, std::array<QAction*, kMainBarCount>& viewItems);
// At start-up: the main window's steps, the tool-bar and page-control
// handlers, the list windows and their refresh hooks.
void InstallMainHandlers(TMainPelmarForm& form);
QAction* MenuItem(const TMainPelmarForm& form, const char* name);

// Commits the field being edited and issues the line.
void SendAfterCommit(TMainPelmarForm& form, const std::string& line);

// Report tool bar and menus by model kind.
void LayoutReportToolBar(TMainPelmarForm& form);
void AdaptMenus(TMainPelmarForm& form);
// The menus' check marks from the display settings.
void ShowPreferenceChecks(TMainPelmarForm& form);
void ConnectReportButtons(TMainPelmarForm& form);

// File menu.
void NewEstimateClick(TMainPelmarForm& form, int modelKind);
void OpenEstimateClick(TMainPelmarForm& form);
void SaveEstimateClick(TMainPelmarForm& form);
void SaveEstimateAsClick(TMainPelmarForm& form);
void SaveCommandsAsClick(TMainPelmarForm& form);
void CopyEstimateClick(TMainPelmarForm& form);
void CloseEstimateClick(TMainPelmarForm& form);
void LoadModelClick(TMainPelmarForm& form);
void ImportUSCEstimateClick(TMainPelmarForm& form);
void ImportClick(TMainPelmarForm& form);
// The model selection dialog, modal.
void SelectModel(TMainPelmarForm& form);
// The model file asked for while an estimate file names a missing model.
std::string ChooseModelFile();

// Reports.
void EstimateComparisonReportClick(TMainPelmarForm& form);
void GraphMilestonesClick(TMainPelmarForm& form);

// Opening a file by its first characters: a text estimate is replayed, an
// older binary estimate goes to LOAD, a USC estimate is imported, anything
// else is left alone.
void LoadFileByType(const std::string& firstChars, uint64_t fileSize, const std::string& fileName);
// Dropped files, one after another (an unreadable one is reported and
// skipped); posted after the field being edited was committed.
void DropFiles(TMainPelmarForm& form, const QStringList& paths);
// A drop on the window: commits the field being edited, then posts the files.
void QueueDroppedFiles(TMainPelmarForm& form, const QStringList& paths);
// Activation messages.
void EWActivate(TMainPelmarForm& form);
void EWDeActivate(TMainPelmarForm& form);
void EWActivateNone(TMainPelmarForm& form);
void AfterShow(TMainPelmarForm& form);
// Ctrl+P: the window printed, scaled to the page.
void PrintForm(QWidget& window);
// A dialog's own keys: F1 runs its help, Ctrl+P prints it. True when the key
// was one of them.
bool DialogHelpOrPrintKey(QWidget& window, const QKeyEvent* event, const std::function<void()>& help);

// Notebook.
void EWNotebookPageChanged(TMainPelmarForm& form);
// The control the page shown gives the keyboard to as it is entered; none.
QWidget* PageFirstControl(TMainPelmarForm& form);

// Component controls.
void ComponentNavigate(TMainPelmarForm& form, char where);  // 'u', 'd', 'p', 'n'
void NewComponentClick(TMainPelmarForm& form, bool subcomponent);
void DeleteComponentClick(TMainPelmarForm& form);
void IncrementStep(TMainPelmarForm& form, int delta, bool commit);
void InheritClick(TMainPelmarForm& form, const std::string& word);
// The page controls' handlers (start-up).
void ConnectPageControls(TMainPelmarForm& form);
// The breakage grid commits its current cell (its exit).
void CommitBreakageGrid(TMainPelmarForm& form);
// The Breakage page's grid (made once with the page controls).
QTableWidget* BreakageGrid(TMainPelmarForm& form);

}  // namespace ui
