#pragma once
// The window "Edit History": the current history's name, ID and tag, its
// actual effort, duration and size with their normalisation factors (one page
// for the COCOMO family, one for COSYSMO), its COCOMO 81 mode or COCOMO II
// scale-factor ratings, and its description. The edit fields are the shared
// TMyEdit fields: a committed value goes out as the field's history command.
#include <QDialog>
#include <array>
#include <functional>
#include <map>
#include <string>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QTabWidget;

namespace ui {
class TMyEdit;
}
namespace calibration {
struct HistoryRecord;
struct HistoryEditorView;
}

namespace calibration::gui {

class THistoryEditForm : public QDialog {
  Q_OBJECT

 public:
  explicit THistoryEditForm(QWidget* parent = nullptr);

  // The pages by the current model's kind, the values, the mode and
  // scale-factor buttons.
  void FillHistoryEditForm();
  // The values and the description of the current history.
  void ShowHistoryValues();
  // Writes the memo into the current history's description.
  void SaveHistoryDescription();

  // The history of the grid's selected row, which the window makes current
  // before it shows or saves anything; none keeps the current history.
  std::function<HistoryRecord*()> rowHistory = [] { return nullptr; };

  ui::TMyEdit* Field(const char* name) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  QWidget* BuildTop();
  QWidget* BuildEffortPage();
  QWidget* BuildModePage();
  QWidget* BuildDescriptionPage();
  QWidget* BuildCosysmoPage();
  QWidget* BuildScaleFactorBox(int factor);
  QWidget* BuildEquationBox(int equation);
  ui::TMyEdit* NewField(QWidget* parent, const char* name, const char* command, const char* picture, int length);
  QLabel* NewValue(QWidget* parent, const char* name);
  void ArrangePages(bool cosysmo);
  void ShowTexts(const HistoryEditorView& v);
  void ShowCosysmoLayout(bool personHours);
  void ShowButtons(const HistoryEditorView& v);
  void SetField(const char* name, const std::string& text);
  void SetValue(const char* name, const std::string& text);
  bool MakeRowHistoryCurrent();
  void TagClicked(bool on);
  void ModeClicked(int mode);
  void ScaleFactorClicked(int factor, int rating);
  void PageChanged(int index);
  void CreateHistoryClicked();
  void CloseClicked();

  QTabWidget* pages_ = nullptr;
  std::array<QWidget*, 4> sheets_{};
  QWidget* shownSheet_ = nullptr;
  QCheckBox* tag_ = nullptr;
  QPlainTextEdit* memo_ = nullptr;
  QButtonGroup* modes_ = nullptr;
  std::array<QButtonGroup*, 5> factors_{};
  std::map<std::string, QWidget*> named_;
};

}  // namespace calibration::gui
