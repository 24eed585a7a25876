#pragma once
// The Create Estimate Wizard: seven pages (the scale drivers on inner pages
// without tabs) that gather a name, a size in SLOC, one of two COCOMO II.2000
// models, the five scale drivers, the cost drivers through the Cost Driver
// Wizard and up to three reports. Nothing changes while it is open; Finish
// replays the choices through the command executor. Opened at start (it then
// renames the start-up estimate) or from the Tools menu (it then creates one).
#include <QDialog>
#include <string>

#include "ui/wizards/EstimateWizardControls.h"
#include "ui/wizards/EstimateWizardLines.h"

class QStackedWidget;
class QTabWidget;

namespace ui {

class TMyTabSheet;

class TWizardForm final : public wizard::WizardDialog {
  Q_OBJECT

 public:
  TWizardForm(QWidget* owner, const std::string& name, bool startupMode);
  ~TWizardForm() override;

  bool StartupWizardMode = false;
  wizard::DriverRatings WizardDriverRatings = wizard::NominalRatings();

  // The choices as the controls show them.
  wizard::WizardChoices Choices() const;

 protected:
  void FormActivate() override;
  void HelpClick() override;

 private:
  void FormCreate();
  void LinkPages();
  void Connect();
  void UpdateWizardButtons();
  void GoTo(TMyTabSheet* page);
  void PrepareInnerPage();
  void NextClick();
  void PrevClick();
  void Step(bool forward);
  int ScaleRating(size_t driver) const;
  void RunWizardCommands();
  void LaunchCDWizardClick();
  void ShowWizardClick(bool checked);
  TMyTabSheet* Outer() const;
  TMyTabSheet* Inner() const;
  TMyTabSheet* Sheet(const char* name) const;

  QTabWidget* outer_ = nullptr;
  QStackedWidget* inner_ = nullptr;
};

// The wizard open now (its size field is reformatted, not sent); none else.
TWizardForm* OpenEstimateWizard();
// Shows the wizard modally with the name in its name field.
void ShowEstimateWizard(QWidget* owner, const std::string& name, bool startupMode);
// The Tools menu's item opens it (where nothing else was installed), and the
// input-field protocol learns whether it is open.
void InstallEstimateWizard();

}  // namespace ui
