#pragma once
// The SLOC Distribution and Size Distribution dialogs: twin modal dialogs in
// which the user describes an uncertain size -- the current component's
// source lines, or one cell of its size-driver table -- as a point estimate
// or a uniform, triangular, trapezoidal or normal distribution. Every value
// typed and every shape picked goes through a dialog-only command that
// changes the working copy; Apply or OK writes it into the component.
#include <QDialog>
#include <array>
#include <map>
#include <string>

#include "core/DistributionRecord.h"
#include "core/Component.h"

class QButtonGroup;

namespace ui {

class TMyEdit;
class TMainPelmarForm;

// The component's size settings the dialogs restore when they close without
// OK.
struct SavedSizing {
  uint8_t fpsizing = 0;
  core::FunctionPointTable fpcount{};
  double dsi = 0;
  core::DistributionRecord slocdist;
  uint8_t adapted = 0;
  double adsi = 0, ndsi = 0;
  uint8_t sizedriversizing = 0;
};

class TDistributionForm final : public QDialog {
  Q_OBJECT

 public:
  // sizeCell: false for the SLOC dialog; else the size-driver cell
  // [proxy][sizeClass][reuse] the Size dialog edits.
  TDistributionForm(QWidget* owner, bool sizeCell, int proxy = 0, int sizeClass = 0, int reuse = 0);
  ~TDistributionForm() override;

  bool SizeDialog() const { return sizeCell_; }
  // Checks the shape's button without sending anything (none for -1).
  void CheckShape(int shape);
  // The working copy in the twelve fields, and its shape's fields enabled.
  void ShowValues();
  // The component's own record in the fields (after a worksheet command
  // changed it while the dialog is open).
  void ShowComponentValues();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void done(int result) override;

 private:
  void BuildControls();
  void ShowRecord(const core::DistributionRecord& d);
  // The SLOC dialog's point field: the delivered size where the component is
  // not sized by its own lines.
  void ShowDeliveredPoint();
  void SetCommandWords();
  void ExitControl();
  void EnableShapeFields(int shape, bool disableOthers);
  void ShapeClick(int shape);
  // Apply and OK: false when the dialog must stay open.
  bool ApplyWorking(bool ok);
  bool WriteToComponent();
  void TakeSnapshot();
  void RestoreSnapshot();
  void SwitchToThousandTrials();

  bool sizeCell_;
  int proxy_, sizeClass_, reuse_;
  std::string cellText_;
  std::map<std::string, QWidget*> controls_;
  std::array<TMyEdit*, 12> fields_{};
  QButtonGroup* shapes_ = nullptr;
  core::DistributionRecord committed_;
  SavedSizing saved_;
  bool rejected_ = false, accepted_ = false, appliedNonPoint_ = false;
};

// While a dialog is open, the worksheet commands' refresh of it shows the
// component's values (nothing while a file is replayed).
void FillInSLOCDistributionForm();
void FillInSizeDistributionForm();

// The right click on the size field or a Sizing grid cell: "Select
// Distribution..." opens the dialog for that field.
void InstallDistributionMenu(TMainPelmarForm& form);
// Opens the dialog the field's command word names ("DSI", or a Sizing cell's
// "WSSZDIST y i j k 0 1"); anything else does nothing.
void DistributionClick(TMainPelmarForm& form, const std::string& commandWord);

}  // namespace ui
