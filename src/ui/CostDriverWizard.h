#pragma once
// The Cost Driver Wizard: one page per cost driver that the chosen model
// enables, each with a question, a hint and what every rating means, and a
// column of stars that fills as the user goes on. It never touches an
// estimate: Done hands its 56 ratings back to the Create Estimate Wizard.
#include <QDialog>
#include <array>

#include "ui/CostDriverWizardPages.h"
#include "ui/EstimateWizardControls.h"
#include "ui/EstimateWizardLines.h"

class QButtonGroup;
class QLabel;
class QStackedWidget;

namespace models {
struct ModelRecord;
}

namespace ui {

class TWizardCDForm final : public QDialog {
  Q_OBJECT

 public:
  // The pages are those of the model the estimate is going to use.
  TWizardCDForm(QWidget* owner, const models::ModelRecord& model);

  wizard::DriverRatings DriverWizardRatings = wizard::NominalRatings();
  std::array<QLabel*, wizard::kStarCount + 1> StarImages{};  // 1..17; none where a page has no star

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  template <class T = QWidget>
  T* C(const std::string& name) const {
    return controls_.C<T>(name);
  }
  void FormCreate();
  void Connect();
  void AddDriverPage(int slot);
  void FormActivate();
  void ShowDriverPage();
  void ShowStars(int page);
  void ShowRatings(int slot);
  void Step(int delta);
  void CD_RadioButtonClick();
  void HelpClick();
  int ActiveSlot() const;

  const models::ModelRecord& model_;
  wizard::ControlSet controls_;
  QStackedWidget* pages_ = nullptr;
  QButtonGroup* ratings_ = nullptr;
  bool activated_ = false;
};

}  // namespace ui
