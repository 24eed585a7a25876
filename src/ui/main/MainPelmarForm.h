#pragma once
// The estimation program's main window: the estimate, component and report
// tool bars, the automatic-estimation panel, the notebook with its titles and
// tabs, the hint bar and the status bar, stacked by the View settings; the
// input fields and combo boxes that turn every edit into a command line; and
// the program's start-up, run by startUp() once the window and the program's
// other windows exist (never by the constructor, so that tests can install
// their seams first).
#include <QMainWindow>
#include <array>
#include <exception>
#include <functional>
#include <string>

#include "ui/controls/MyEdit.h"

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTabBar;

namespace ui {

class TMyComboBox;
class TMySpinButton;
class TMainPelmarForm;
void MigrateRegistry(TMainPelmarForm* form);

// The bars of the View menu, in the order LayoutMainPanels stacks them.
enum class MainBar { EstimateBar, ComponentBar, ReportBar, Autoest, Titles, HintBar, StatusBar };
inline constexpr int kMainBarCount = 7;

// The notebook's pages, in their fixed order.
inline constexpr int kNotebookPageCount = 14;
extern const std::array<const char*, kNotebookPageCount> kNotebookPageNames;

inline constexpr int kDriverSlots = 56;
inline constexpr int kCostPhases = 8;
inline constexpr int kLaborClassRows = 12;
inline constexpr int kSizingCells = 8;

// The Sizing page's grid: its panel, frame and lines, the row labels (a
// second set that the layout keeps hidden), the column headers, the
// distribution markers beside the cells, the selector of the third dimension
// and the size lines under the grid. Arrays are indexed from 1.
struct SizingGridControls {
  QWidget* panel = nullptr;
  QFrame* frame = nullptr;
  QFrame* headerLine = nullptr;
  QFrame* sizeLine = nullptr;
  std::array<QFrame*, 10> separators{};
  std::array<std::array<QLabel*, kSizingCells + 1>, 2> rowLabels{};
  std::array<QLabel*, kSizingCells + 1> columnHeaders{};
  std::array<std::array<QLabel*, kSizingCells + 1>, kSizingCells + 1> markers{};
  QComboBox* selector = nullptr;
  std::array<QLabel*, 4> sizeLines{};  // label, size, label after REVL, size after REVL
};

class TMainPelmarForm : public QMainWindow, public InputEvents {
  Q_OBJECT

 public:
  explicit TMainPelmarForm(QWidget* parent = nullptr);
  ~TMainPelmarForm() override;

  // The start-up of the estimation program (once).
  void startUp();
  void LayoutMainPanels();
  // The application's exception handler: logs and shows the message; the
  // program goes on.
  void AppException(const std::string& message);
  // The hint bar shows the long part of a hint (after "|", else all of it).
  void ShowLongHint(const QString& hint);
  // Commits the field being edited before a menu or tool-bar action, and
  // leaves the window without a focused control.
  void EWExitControl();
  // Commits the field being edited (or the breakage grid's cell); the
  // control keeps its place, to have the keyboard again with the window.
  void CommitControl();
  // While the file named at start runs: the window is filled with what its
  // lines so far did (a file being read fills it only once it ends), for a
  // box, a wait or a long read that stops the file. The window is then shown
  // if it is not. While the file is looked at (and loaded) as the program
  // starts, the window is laid out and shown with no line of it run.
  void ShowStartFileSoFar();
  // Lays the window out for the screen and centres it there.
  void LayOutOnScreen();

  QAction* ViewItem(MainBar bar) const { return viewItems_[static_cast<int>(bar)]; }
  QWidget* Bar(MainBar bar) const;
  QWidget* NotebookPanel() const { return notebookPanel_; }
  QStackedWidget* Notebook() const { return notebook_; }
  QTabBar* TabSet() const { return tabSet_; }
  QString HintText() const;
  TMyEdit* Field(const char* name) const;
  TMyComboBox* ComboBox(const char* name) const;

  // The command window, which the About box opens on Ctrl+C (none in tests).
  QWidget* CommandWindow = nullptr;

  int LaidOutHeight = 0;
  int LaidOutWidth = 0;
  int FrameHeight = 0;
  // The automatic-estimation panel's height (131, or 85 for COSYSMO layouts).
  int AutoestHeight = 131;

  // Dynamic controls (BuildDriverRows).
  std::array<QLabel*, kDriverSlots> DriverRatingLabel{};
  std::array<QPushButton*, kDriverSlots> DriverButton{};
  std::array<TMySpinButton*, kDriverSlots> DriverSpinButton{};
  std::array<TMyEdit*, kCostPhases> CostEdit{};
  std::array<std::array<TMyEdit*, 6>, 7> EffortFilterEdit{};    // [phase][1..5]
  std::array<std::array<TMyEdit*, 6>, 7> ScheduleFilterEdit{};  // [phase][1..5]
  TMyEdit* MaintenanceFilterEdit = nullptr;
  std::array<std::array<TMyEdit*, kSizingCells>, kSizingCells> SizingEdit{};  // [row - 1][column - 1]
  SizingGridControls Sizing;
  std::array<TMyEdit*, kLaborClassRows> LaborNameEdit{};
  std::array<TMyEdit*, kLaborClassRows> LaborRateEdit{};

  // Seams for what later windows and preferences provide. Each starts
  // harmless.
  std::function<int()> ScreenHeight;                 // the screen's height in pixels
  std::function<void()> MigrateRegistry = [this] { ui::MigrateRegistry(this); };
  std::function<void()> ShowStartupWizard;           // none: the Create Estimate Wizard at start
  std::function<void()> UpdateNewEstimateButtons = [] {};
  std::function<bool()> NewEstimateIsCOCOMO = [] { return true; };

  // InputEvents: the window's fields go through the protocol; the phasing
  // delay field keeps the focus after Enter and Escape; a key that comes
  // before the window has run what getting the keyboard back set off (its
  // field entered anew) has that run first, so that it is typed into the
  // field entered.
  void KeyDown(TMyEdit* field, int& key) override;
  void KeyPress(TMyEdit* field, char& key) override;

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void BuildMenus();
  void BuildBars();
  void BuildEstimateBar(QWidget* bar);
  void BuildComponentBar(QWidget* bar);
  void BuildReportBar(QWidget* bar);
  void BuildNotebook();
  void BuildDesignedFields();
  void BuildComboBoxes();
  void BuildDriverRows();
  void BuildCostRows();
  void BuildFilterGrid();
  void BuildSizingGrid();
  void BuildSizingCells();
  void BuildRateRows();
  TMyEdit* NewField(QWidget* parent, const char* name, const std::string& command, const char* picture,
                    int maxLength, const QString& hint, int helpContext);
  TMyEdit* NewDynamicField(QWidget* parent, const std::string& command, const char* picture, int maxLength);
  void ComboBoxCloseUp(TMyComboBox* box, bool rating);
  void ChooseStartupEstimate(bool& wizardAtStart);
  void LoadStartupEstimateFile(const std::string& name);
  void ChooseStartupModels();
  void RunStartupFile();
  void DeleteUntouchedPlaceholder();
  void WMSysColorChange();

  std::array<QAction*, kMainBarCount> viewItems_{};
  std::array<QWidget*, kMainBarCount> bars_{};
  QWidget* client_ = nullptr;
  QWidget* notebookPanel_ = nullptr;
  QWidget* titlesPanel_ = nullptr;
  QStackedWidget* notebook_ = nullptr;
  QTabBar* tabSet_ = nullptr;
  QLabel* hintLabel_ = nullptr;
  QWidget* driverPanel_ = nullptr;
  std::string startupFile_;
  bool started_ = false;
};

// The rating of a scale-factor box item: item 0 is 6 (extra high) ... item 5
// is 1 (very low).
int RatingFromScaleIndex(int index);
// The text of item 0..5 of a scale factor's drop-down box on the Model page
// (driver 0..4: PREC, FLEX, RESL, TEAM, PMAT).
std::string ScaleFactorItemText(int driver, int item);

// The program's registry key and one value of its "Preferences" subkey (the
// default when missing or empty).
std::string ProgramKey();
std::string ReadPreference(const std::string& name, const std::string& defaultValue);

// The main window once it exists; none before and after.
extern TMainPelmarForm* MainPelmarForm;

// The window caption: product, " - ", estimate name and, when the estimate has
// a current component, " (" component name ")".
std::string MainCaption();

}  // namespace ui
