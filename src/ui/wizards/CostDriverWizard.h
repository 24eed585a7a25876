#pragma once
// The Cost Driver Wizard: one page per cost driver that the chosen model
// enables, each with a question, a hint and what every rating means, and a
// column of stars that fills as the user goes on. It never touches an
// estimate: Done hands its 56 ratings back to the Create Estimate Wizard.
#include <QDialog>
#include <array>

#include "ui/wizards/CostDriverWizardPages.h"
#include "ui/wizards/EstimateWizardControls.h"
#include "ui/wizards/EstimateWizardLines.h"

class QButtonGroup;
class QLabel;
class QStackedWidget;

namespace models {
struct ModelRecord;
}

namespace ui {

class TWizardCDForm final : public wizard::WizardDialog {
  Q_OBJECT

 public:
  // The pages are those of the model the estimate is going to use.
  TWizardCDForm(QWidget* owner, const models::ModelRecord& model);

  wizard::DriverRatings DriverWizardRatings = wizard::NominalRatings();
  std::array<QLabel*, wizard::kStarCount + 1> StarImages{};  // 1..17; none where a page has no star

 protected:
  void FormActivate() override;
  void HelpClick() override;

 private:
  void FormCreate();
  void Connect();
  void AddDriverPage(int slot);
  void ShowDriverPage();
  void ShowStars(int page);
  void ShowRatings(int slot);
  void Step(int delta);
  void CD_RadioButtonClick();
  int ActiveSlot() const;

  const models::ModelRecord& model_;
  QStackedWidget* pages_ = nullptr;
  QButtonGroup* ratings_ = nullptr;
};

}  // namespace ui
