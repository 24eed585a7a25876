#pragma once
// The tool windows that move around an estimate and the program: the
// Component List (sorted), the Component Tree, the Estimate List, the modal
// Window List and the modal "Pick Estimate Names" window of the comparison
// report. Selecting an entry issues GOTO or ESTSELECT, so that moving around
// is recorded like any other action.
#include <QDialog>
#include <vector>

class QListWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace ui {

class TMainPelmarForm;

enum class ListWindow { Components, Estimates, Tree };

// Creates the three list windows (hidden) and installs their refresh hooks.
void InstallListWindows(TMainPelmarForm& form);
// Shows one of them in front with the keyboard (nothing before they exist).
void ShowListWindow(ListWindow which);
QWidget* ListWindowOf(ListWindow which);
// Refreshes, each only while its window is visible.
void RefreshComponentList();
void RefreshEstimateList();
void RefreshComponentTree();

// The modal windows.
void RunWindowList(TMainPelmarForm& form);
void RunEstimatePick(TMainPelmarForm& form);

// "Pick Estimate Names": up to three estimates for the comparison report.
class TEstimatePickForm final : public QDialog {
  Q_OBJECT

 public:
  explicit TEstimatePickForm(QWidget* owner);
  QListWidget* CheckList() const { return list_; }
  // The ESTCOMPARE line of the checked entries; empty when none is checked.
  std::string ComparisonLine() const;

 private:
  void ClickCheck();

  QListWidget* list_ = nullptr;
  std::vector<int> remembered_;
  bool filling_ = false;
};

// "Window List": the showing windows by caption.
class TWindowListForm final : public QDialog {
  Q_OBJECT

 public:
  explicit TWindowListForm(QWidget* owner);
  QListWidget* List() const { return list_; }
  // Brings the selected window to the front.
  void ActivateSelection();

 private:
  QListWidget* list_ = nullptr;
  std::vector<QWidget*> windows_;
};

}  // namespace ui
