#pragma once
// The model editor's "Select Model" dialog: the catalogue's models in eight
// columns; closing it any way but Cancel makes the highlighted model the one
// the editor edits.
#include <QDialog>

#include "models/ModelRecord.h"

class QTreeWidget;

namespace editor::gui {

class TModelForm final : public QDialog {
  Q_OBJECT

 public:
  explicit TModelForm(QWidget* owner = nullptr);
  QTreeWidget* ModelListView() const { return list_; }
  // The model chosen so far.
  models::ModelRecord* Chosen() const { return chosen_; }
  // Whether it was left by Cancel (or Escape): no model was chosen.
  bool Cancelled() const { return cancelled_; }

 protected:
  void done(int result) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void BuildControls();
  void FillModelList();
  void CancelClick();

  models::ModelRecord* opening_ = nullptr;
  models::ModelRecord* chosen_ = nullptr;
  bool cancelled_ = false;
  bool filling_ = false;
  QTreeWidget* list_ = nullptr;
};

// "Select Model...": the dialog, shown modally, then the refresh of the pages,
// the history editor and the calibration results. Cancelled, it chose no
// model: the keyboard is back on the control that had it before the dialog,
// not on the first cell the refresh gives it to.
void SelectCOCOMOModel1Click(QWidget* owner);

}  // namespace editor::gui
