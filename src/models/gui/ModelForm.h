#pragma once
// The model selection dialog: the models of the catalogue, filtered by family
// and by favourites, and the choice of short or long model names. A choice
// is made by sending DBSELECT with the model's name; a choice from the other
// family converts the estimate after a warning.
#include <QDialog>

#include "models/ModelRecord.h"

class QCheckBox;
class QRadioButton;
class QTreeWidget;

namespace models {

// A model from a file always; a built-in one only when it is one of the
// standard four.
bool IsFavoriteModel(const ModelRecord* model);
// Exactly one of the two (both present) is a COSYSMO model.
bool IsFamilyChange(const ModelRecord* oldModel, const ModelRecord* newModel);
// Asks before converting; true when the user declined.
bool ConfirmFamilyChange(const ModelRecord* oldModel, const ModelRecord* newModel);
void ResetComponentsForCOCOMO();
void ResetComponentsForCOSYSMO();
void DeleteAutoLoadedModels();

class TModelForm final : public QDialog {
  Q_OBJECT

 public:
  explicit TModelForm(QWidget* owner = nullptr);

  void FillModelList();
  // The model of the selected row; none when no row is selected.
  ModelRecord* SelectedModel() const { return selected_; }
  QTreeWidget* ModelListView() const { return list_; }

  void ApplyClick();

 protected:
  void done(int result) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void BuildControls();
  QWidget* BuildTopPanel();
  QWidget* BuildBottomPanel();
  void ChangeListRbClick();
  // Applies the choice; false when a family change was declined.
  bool ApplyChoice(bool rememberState);

  ModelRecord* openingModel_ = nullptr;
  bool openingShortInWindow_ = false;
  bool openingShortInReport_ = false;
  bool cancelled_ = false;
  bool filling_ = false;
  ModelRecord* selected_ = nullptr;
  QTreeWidget* list_ = nullptr;
  QCheckBox* inReports_ = nullptr;
  QCheckBox* inMainForm_ = nullptr;
  QRadioButton* cocomoOnly_ = nullptr;
  QRadioButton* cosysmoOnly_ = nullptr;
  QRadioButton* both_ = nullptr;
  QRadioButton* favorites_ = nullptr;
  QRadioButton* all_ = nullptr;
};

// Shows the dialog modally for the current estimate.
void ShowModelForm(QWidget* owner);

}  // namespace models
