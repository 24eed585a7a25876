#pragma once
// The page "Equation Calibration": the histories grid CGrid (one row per
// history under a two-line header), its two hint labels and the pop-up menu
// HistoryPopupMenu of the history and calibration commands. The grid and the
// menu's state are computed by FillCalibrationPage; the commands are the
// plain functions of CalibrationWindows.h.
#include <QWidget>

class QAction;
class QMenu;
class QTableWidget;

namespace calibration {
struct CalibrationPageData;
struct HistoryRecord;
}

namespace calibration::gui {

class TCalibrationPage : public QWidget {
  Q_OBJECT

 public:
  explicit TCalibrationPage(QWidget* parent = nullptr);

  // Fills the page (translating histories of another model kind first) and
  // selects the current history's row.
  void ShowCalibrationPage();
  // Selects a grid row (1 for the first history); out of range: none.
  void SelectRow(int row);
  // The row of the current history.
  void SelectCurrentRow();
  // The history of the selected row when its name cell still names it.
  HistoryRecord* SelectedHistory() const;

  QTableWidget* Grid() const { return grid_; }
  QMenu* PopupMenu() const { return menu_; }

 private:
  void BuildMenu();
  void RunMenuCommand(void (*run)());
  void ApplyMenuState(const CalibrationPageData& page);
  void GridClick();
  void GridDblClick();

  QTableWidget* grid_ = nullptr;
  QMenu* menu_ = nullptr;
};

// The menu's item of that object name (the handler's name without "Click");
// none when there is no such item.
QAction* FindMenuAction(QMenu* menu, const char* name);

}  // namespace calibration::gui
