#pragma once
// The model editor's main window: the identity panel with the model's name
// and ID, the heading of the active page, the notebook of the 31 pages over
// which the page frame runs, the 12 x 20 grid of shared input cells and the
// 12 row labels, the menus and the history grid's pop-up menu. The start-up
// runs in startUp(), never in the constructor, so that tests can install
// their seams first.
#include <QMainWindow>
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "editor/PageTable.h"
#include "ui/controls/MyEdit.h"

class QAction;
class QLabel;
class QMenu;
class QStackedWidget;
class QTabBar;

namespace ui {
class TRTFHelpForm;
}

namespace editor::gui {

class EquationsPageView;

// Window messages the main window posts to itself.
inline constexpr int um_EWActivate = 1126;
inline constexpr int um_EWDeActivate = 1127;
inline constexpr int DisplayMessageSoon = 1128;
inline constexpr int DisplayMessageSoon2 = 1129;
inline constexpr int um_FocusHistoryGrid = 1130;

// The design client size; the window never grows beyond the size it starts with.
inline constexpr int kClientWidth = 691;
inline constexpr int kClientHeight = 442;
// Where the pages begin in the client area (below the identity panel, the
// heading and the tabs); the cells are placed in client coordinates.
inline constexpr int kPageTop = 88;
// Pages the window puts controls of its own on.
inline constexpr int kHoursPerMonthPage = 1;
inline constexpr int kScaleFactorsPage = 2;
inline constexpr int kCalibrationPage = 3;
inline constexpr int kCostDriversPage = 4;
inline constexpr int kEffortMultipliersPage = 5;
inline constexpr int kDefaultCostDriversPage = 6;
inline constexpr int kEffortDistributionPage = 8;
inline constexpr int kScheduleDistributionPage = 9;
inline constexpr int kActivityDistributionPage = 10;
inline constexpr int kMiscellaneousPage = 21;
inline constexpr int kPhasesPage = 23;

class TMainPelmarForm : public QMainWindow {
  Q_OBJECT

 public:
  explicit TMainPelmarForm(QWidget* parent = nullptr);
  ~TMainPelmarForm() override;

  // The program's start-up (once): the initialisation of the model editor,
  // then the first page, the model's identity and the page's layout.
  void startUp();

  // Cell (row 1..12, column 1..20); std::out_of_range outside the grid.
  ui::TMyEdit* Cell(int row, int column) const;
  QLabel* RowLabel(int n) const;
  QTabBar* TabBar() const { return tabBar_; }
  QWidget* Page(int index) const;
  QLabel* Heading() const { return tabLabel_; }
  // The menu item with this object name; none when there is none.
  QAction* MenuItem(const char* name) const;

  // A page's layout and fill routines (the layout routine fills the page
  // too); a page without them shows no cells.
  void SetPageRoutines(int page, std::function<void()> layout, std::function<void()> fill);
  // What runs when the user leaves a page with that check.
  void SetLeaveCheck(LeaveCheck check, std::function<void()> routine);

  // Ends the editing of the active cell, which commits its value, and leaves
  // the window without an active control.
  void ReleaseActiveControl();
  // Ends the editing of the active cell, which commits its value; the cell
  // keeps its place, to have the keyboard again with the window.
  void CommitActiveControl();
  void ShowModelIdentity();
  void SetMenusForModelKind();
  // The application's exception handler.
  void AppException(const std::string& message);
  // "E&xit" and closing the window.
  void Exit1Click();
  void About1Click();
  // Posts one of the two distribution messages (DisplayMessageSoon or
  // DisplayMessageSoon2); its box shows once the current event is over.
  void PostDistributionMessage(int message);

  // The command window, which Ctrl+C in the About box shows (none in tests).
  QWidget* CommandWindow = nullptr;
  // The help window over the program's own help pages (made by the start-up).
  ui::TRTFHelpForm* HelpWindow() const { return help_.get(); }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildClientArea();
  void BuildIdentityPanel(QWidget* client);
  void BuildHeading(QWidget* client);
  void BuildNotebook(QWidget* client);
  void BuildDistributionPages();
  void BuildEffortMultiplierPage();
  void BuildHoursPerMonthPage();
  void BuildMiscellaneousControls();
  void BuildCalibrationHost();
  void BuildCells(QWidget* client);
  void BuildMenus();
  void BuildPageMenus();
  void BuildFileMenu();
  void BuildPreferencesMenu(QMenu* customize);
  void BuildHelpMenu();
  void InstallCalibration();
  void InstallHelp();
  QAction* AddItem(QMenu* menu, const char* name, const char* caption, int helpContext,
                   std::function<void()> handler);
  void PreferenceItemClick(QAction* item);
  void InstallHooks();
  void InstallPageFrameHooks();
  void InstallModelCommands();
  void HideAllCells();
  void HideRowLabels();
  void ShowHeading(const std::string& text);
  bool FocusFirstCell();
  // The first of kFirstFocusCells shown and enabled on the page; none.
  ui::TMyEdit* FirstCell() const;
  // The control the page shown gives the keyboard to first: its first cell,
  // the history grid on Equation Calibration.
  QWidget* FirstControlOfPage() const;
  void ShowNotebookPage(int page);
  void RunLeaveCheck(LeaveCheck check);
  void Activated(bool active);
  void SystemColoursChanged();
  void ApplyShowHints(bool on);

  QWidget* client_ = nullptr;
  ui::TMyEdit* calDBName_ = nullptr;
  ui::TMyEdit* calDBID_ = nullptr;
  ui::TMyEdit* calDBShortName_ = nullptr;
  ui::TMyEdit* calDBComment_ = nullptr;
  QLabel* calDBType_ = nullptr;
  QWidget* tabLabelPanel_ = nullptr;
  QLabel* tabLabel_ = nullptr;
  QTabBar* tabBar_ = nullptr;
  QStackedWidget* pages_ = nullptr;
  std::array<std::array<ui::TMyEdit*, kCellColumns>, kCellRows> cells_{};
  std::array<QLabel*, kCellRows> rowLabels_{};
  std::array<std::function<void()>, kPageCount> layoutRoutines_{};
  std::array<std::function<void()>, kPageCount> fillRoutines_{};
  std::array<std::function<void()>, 7> leaveChecks_{};
  EquationsPageView* equations_ = nullptr;
  QAction* showHintsItem_ = nullptr;
  std::unique_ptr<ui::TRTFHelpForm> help_;
  bool started_ = false;
};

// The main window once it exists; none before and after.
extern TMainPelmarForm* MainForm;

}  // namespace editor::gui
