#pragma once
// The help-message editor: the 8 x 5 rich-text help messages of the current
// model's sizing worksheet, picked by row and column, edited in place and
// stored in the model with "Save Help Message". What is typed but not saved
// stays in the editor's working copies; closing offers to save them. Made
// once at start-up and hidden, not freed, when closed.
#include <QDialog>
#include <QTextDocument>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "models/ModelRecord.h"

class QRadioButton;
class QTextEdit;

namespace editor::gui {

class TRTFHelpForm final : public QDialog {
  Q_OBJECT

 public:
  explicit TRTFHelpForm(QWidget* owner);

  int SelectedHelpRow() const;
  int SelectedHelpColumn() const;

  QTextEdit* HelpRichEdit = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  using List = std::optional<std::vector<std::string>>;
  void MakeControls();
  void MakeRadioButtons();
  void ResetWorkingCopies();
  void NormaliseMessages(models::ModelRecord& model);
  List BoxLines(int row, int column) const;
  bool TakeBox();
  void ShowHelpMessageChoice();
  void RBClick();
  void SaveHelpClick();
  bool CanClose();
  bool AllSaved(const models::ModelRecord* model) const;
  void SaveAll(models::ModelRecord& model);
  void ShowPopupMenu(const QPoint& at);

  std::array<QRadioButton*, models::kProxyMax + 1> rows_{};
  std::array<QRadioButton*, models::kComplexityMax + 1> columns_{};
  std::array<std::array<List, models::kComplexityMax + 1>, models::kProxyMax + 1> working_{};
  // Messages kept as the model holds them: unreadable, or too long once
  // rewritten. They change only when the user types over them.
  std::array<std::array<bool, models::kComplexityMax + 1>, models::kProxyMax + 1> kept_{};
  QTextDocument dummy_;
  int16_t row_ = 1;
  int16_t column_ = 1;
};

// Makes the editor once and lets the Sizing page's button open it.
void InstallHelpMessageEditor(QWidget* owner);

}  // namespace editor::gui
