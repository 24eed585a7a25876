/*
 * Shows the modal dialog in which the user picks the current estimate's model, and converts the
 * estimate when the choice crosses between the COCOMO and COSYSMO families. FillModelList builds
 * the rows from the catalogue under the two filter groups, and the current row's model is kept in
 * selected_. OK, a double click and Apply all lead to ApplyChoice, which confirms and resets for a
 * family change, stores the short-name options and then sends DBSELECT. What counts as a change is
 * measured against the opening values, which Apply moves forward. The filling_ flag keeps the
 * handlers quiet while the list is rebuilt.
 */
#include "models/gui/ModelForm.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "commands/AutoEstimate.h"
#include "commands/CommandQueue.h"
#include "core/DebugLog.h"
#include "core/DisplayNames.h"
#include "core/Estimate.h"
#include "core/Hooks.h"
#include "core/Messages.h"
#include "core/PadCopy.h"
#include "core/TextHelpers.h"
#include "core/UiState.h"
#include "models/Catalogue.h"
#include "models/ModelCommands.h"
#include "platform/HelpRequests.h"
#include "platform/qt/Cp1252.h"
#include "platform/qt/ModalRunner.h"
#include "ui/controls/ColorForm.h"
#include "ui/controls/FormPosition.h"
#include "ui/controls/FormFrame.h"

namespace models {

namespace {

constexpr int kModelFormHelp = 21001;

QString Q(std::string_view text) { return platform::TextToQString(std::string(text)); }

std::string Trimmed(std::string_view text) { return core::TrimLeading(core::TrimTrailing(text)); }

bool IsCosysmo(const ModelRecord* m) { return m->ModelKind == kModelKindCOSYSMO; }

// The field has no terminator, so its size is passed explicitly. It does not have to be a year:
// HiddenCosysmo compares it with "1.00".
std::string YearText(const ModelRecord* m) { return std::string(m->Year.data(), m->Year.size()); }

// The caption of a model's row and the name DBSELECT is sent with: its name
// without the padding at the end, the catalogue's key.
std::string CatalogueName(const ModelRecord* m) { return core::TrimTrailing(core::FieldText(m->ShortName)); }

// Models matched here stay out of the list even when "All" is chosen, because FillModelList
// applies this test after the favourites filter. One match is enough, either the year or one of
// the two names.
bool HiddenCocomo(const ModelRecord* m) {
  std::string shortName = Trimmed(core::FieldText(m->ShortName));
  return YearText(m) == "1997" || shortName == "APM_88" || shortName == "ADA_87";
}

// All three conditions must hold. Only the first 12 characters of the name are compared, so any
// text after "COSYSMO 2005" still matches, while a leading blank would not.
bool HiddenCosysmo(const ModelRecord* m) {
  return std::string(core::FieldText(m->ShortName)).compare(0, 12, "COSYSMO 2005") == 0 &&
         Trimmed(core::FieldText(m->ProcessModel)) == "EIA/ANSI 632" && YearText(m) == "1.00";
}

// The record's fixed-width texts without their padding, so that each column
// is as wide as what it shows.
QStringList RowTexts(const ModelRecord* m) {
  std::string file(core::FieldText(m->FileName));
  // The order of these seven texts has to match the header labels set in BuildControls. A file
  // name that starts with a colon marks a built-in model and is shown as such instead of as a
  // path.
  return {Q(CatalogueName(m)),
          Q(Trimmed(core::FieldText(m->LongName))),
          Q(Trimmed(YearText(m))),
          Q(core::ModelTypeShortName(m->ModelKind)),
          Q(Trimmed(core::FieldText(m->ProcessModel))),
          !file.empty() && file[0] == ':' ? QStringLiteral("Built in") : Q(Trimmed(file)),
          Q(Trimmed(core::FieldText(m->Description)))};
}

// Puts every component of the current estimate back to its defaults for the target family and
// marks the estimate for recalculation. It needs a current estimate, since core::curest is
// dereferenced without a test.
void ResetComponents(bool cosysmo) {
  core::hooks().CloseEstimateReports(core::curest);
  int16_t count = core::ListComponentsPreOrder();
  // PreOrderList is used from index 1 up to the returned count.
  for (int i = 1; i <= count; ++i) {
    core::ComponentRecord* c = core::PreOrderList[i];
    if (c == nullptr) break;
    core::ResetComponentDefaults(c);
    // Set after the defaults, so that the reset cannot overwrite the family's own settings.
    c->sizedriversizing = cosysmo ? 1 : 0;
    if (cosysmo) core::SetIncrement(c, 1);
    // Only components without children get their own maintenance driver flags reset.
    if (c->firstchild == nullptr) {
      core::DriverSettings& own = c->drivers.Edit();
      own.mninherit.fill(0);
      own.mnsameasdev.fill(1);
    }
  }
  core::curest->needscalc = 1;
  core::curest->modified = 1;
}

}  // namespace

// Every model whose file name does not start with a colon is a favourite; of the built-in ones
// only the four names below are, compared case-sensitively. No model, or one without a file name,
// is not a favourite.
bool IsFavoriteModel(const ModelRecord* model) {
  if (model == nullptr) return false;
  std::string name = Trimmed(core::FieldText(model->FileName));
  if (name.empty()) return false;
  if (name[0] != ':') return true;
  return name == ":cocomo_87" || name == ":cocomo_II.2000_Waterfall" || name == ":cocomo_II.2000_MBASE" ||
         name == ":COSYSMO 2.0";
}

// Moving between COCOMO kinds, such as COCOMO 81 to COCOMO II, is no family change. A missing
// model on either side gives false, so an estimate without a model is switched without a question.
bool IsFamilyChange(const ModelRecord* oldModel, const ModelRecord* newModel) {
  return oldModel != nullptr && newModel != nullptr && IsCosysmo(oldModel) != IsCosysmo(newModel);
}

// Returns true when the user declines, not when he agrees. The direction is taken from the old
// model alone, so the caller must have established with IsFamilyChange that the families differ.
bool ConfirmFamilyChange(const ModelRecord* oldModel, const ModelRecord* newModel) {
  const bool toCocomo = IsCosysmo(oldModel);
  std::string text = toCocomo ? "You are converting from a COSYSMO model to a COCOMO model.\n"
                              : "You are converting from a COCOMO model to a COSYSMO model.\n";
  text += "The size, cost drivers, etc. will be set to default values.\n";
  text += toCocomo ? "Are you sure you want to convert the estimate to COCOMO?"
                   : "Are you sure you want to convert the estimate to COSYSMO?";
  // Anything but OK counts as declined, including a closed message box.
  bool declined = core::MsgDlg(text, platform::DialogType::Information, platform::mbOK | platform::mbCancel) !=
                  platform::mrOk;
  // The components are reset here, before the caller resets the estimate and selects the new
  // model.
  if (!declined) toCocomo ? ResetComponentsForCOCOMO() : ResetComponentsForCOSYSMO();
  core::Hooks& h = core::hooks();
  if (toCocomo) {
    h.FillInADSI();
    h.FillInNDSI();
    h.FillInSize();
  } else {
    h.FillInSizingGrid();
  }
  return declined;
}

void ResetComponentsForCOCOMO() { ResetComponents(false); }

void ResetComponentsForCOSYSMO() { ResetComponents(true); }

void DeleteAutoLoadedModels() {
  // Names are collected first and deleted afterwards: deleting during the walk would free the
  // record whose Next the loop still needs. The names are copies for the same reason. An
  // auto-loaded model that some estimate uses is kept.
  std::vector<std::string> names;
  for (ModelRecord* m = ModelList; m != nullptr; m = m->Next) {
    if (m->AutoLoaded && !IsModelInUse(m)) names.emplace_back(core::FieldText(m->ShortName));
  }
  for (const std::string& name : names) DeleteModelByName(name);
}

// The opening values are captured before any control exists, since ApplyChoice later compares the
// user's choices with them. FillModelList has to follow BuildControls because it reads the radio
// buttons and fills the list created there.
TModelForm::TModelForm(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("ModelForm"));
  filling_ = true;
  openingModel_ = core::curest ? core::curest->model : nullptr;
  openingShortInWindow_ = core::ShortNameInWindow;
  openingShortInReport_ = core::ShortNameInReport;
  setProperty("HelpContext", kModelFormHelp);
  setWindowTitle(QStringLiteral("Select Model"));
  ui::SetFrameButtons(*this, ui::FrameButtons::Maximise);
  setMinimumSize(300, 175);
  resize(820, 548);
  BuildControls();
  ui::ColorForm(this);
  FillModelList();
  filling_ = false;
  // The list has the keyboard from the start: the arrow keys move from the
  // estimate's model at once.
  list_->setFocus(Qt::OtherFocusReason);
  ui::CentreWhenFirstShown(*this, owner, ui::Fit::IntoScreen);
}

void TModelForm::BuildControls() {
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(BuildTopPanel());
  list_ = new QTreeWidget(this);
  list_->setObjectName(QStringLiteral("ModelListView"));
  list_->setToolTip(QStringLiteral("Select a model, then press OK"));
  list_->setRootIsDecorated(false);
  list_->setAllColumnsShowFocus(true);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setHeaderLabels({QStringLiteral("Model Name"), QStringLiteral("Short Name"), QStringLiteral("ID"),
                          QStringLiteral("Type"), QStringLiteral("Phases"), QStringLiteral("File"),
                          QStringLiteral("Description")});
  layout->addWidget(list_, 1);
  layout->addWidget(BuildBottomPanel());
  // A row keeps the model it shows: a name typed back from the caption may
  // not come back as the bytes the model holds (a name in UTF-8 whose letters
  // Windows-1252 also has).
  connect(list_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    // Clearing and refilling the list also changes the current item, at times to none. Without
    // this test such changes would overwrite the selection that FillModelList is setting up.
    if (filling_ || item == nullptr) return;
    if (auto* m = static_cast<ModelRecord*>(item->data(0, Qt::UserRole).value<void*>())) selected_ = m;
  });
  // Goes through accept and so through done, exactly like the OK button.
  connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] { accept(); });
}

QWidget* TModelForm::BuildTopPanel() {
  auto* panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("Panel2"));
  auto* row = new QHBoxLayout(panel);
  auto* models = new QGroupBox(QStringLiteral("Display Models"), panel);
  models->setObjectName(QStringLiteral("GroupBox1"));
  auto* modelsLayout = new QHBoxLayout(models);
  cocomoOnly_ = new QRadioButton(QStringLiteral("COCOMO Only"), models);
  cosysmoOnly_ = new QRadioButton(QStringLiteral("COSYSMO Only"), models);
  both_ = new QRadioButton(QStringLiteral("Both"), models);
  cocomoOnly_->setObjectName(QStringLiteral("COCOMO_Only_RB"));
  cosysmoOnly_->setObjectName(QStringLiteral("COSYSMO_Only_RB"));
  both_->setObjectName(QStringLiteral("Both_RB"));
  // Radio buttons exclude each other within one parent, so the two group boxes keep the family
  // choice and the favourites choice independent.
  for (QRadioButton* b : {cocomoOnly_, cosysmoOnly_, both_}) modelsLayout->addWidget(b);
  auto* favs = new QGroupBox(QStringLiteral("Display Favorites"), panel);
  favs->setObjectName(QStringLiteral("GroupBox2"));
  auto* favsLayout = new QHBoxLayout(favs);
  favorites_ = new QRadioButton(QStringLiteral("Favorites"), favs);
  all_ = new QRadioButton(QStringLiteral("All"), favs);
  favorites_->setObjectName(QStringLiteral("Favorites_RB"));
  all_->setObjectName(QStringLiteral("All_RB"));
  favsLayout->addWidget(favorites_);
  favsLayout->addWidget(all_);
  (core::FavoritesOnly ? favorites_ : all_)->setChecked(true);
  // Any value other than 'c' and 's' shows both families; ChangeListRbClick stores 'b' for that
  // case.
  char kind = core::ModelsDisplayedKind;
  (kind == 'c' ? cocomoOnly_ : kind == 's' ? cosysmoOnly_ : both_)->setChecked(true);
  for (QRadioButton* b : {cocomoOnly_, cosysmoOnly_, both_, favorites_, all_}) {
    // The clicked signal comes from the user, not from setChecked, so the initial states set above
    // do not start a refill.
    connect(b, &QRadioButton::clicked, this, [this] { ChangeListRbClick(); });
  }
  auto* forget = new QToolButton(panel);
  forget->setObjectName(QStringLiteral("DeleteModelsToLoadButton"));
  forget->setText(QStringLiteral("Delete Auto-loaded Models"));
  forget->setToolTip(
      QStringLiteral("Click here to delete the list of models that are automatically loaded at start-up"));
  connect(forget, &QToolButton::clicked, this, [this] {
    core::hooks().ForgetRememberedModels();
    DeleteAutoLoadedModels();
    // Rows hold plain pointers to their models, so the list must be rebuilt once models are
    // deleted; this also replaces selected_.
    FillModelList();
  });
  // The button stands below the favourites, so that the row leaves the
  // captions their whole width on a narrow screen too.
  auto* column = new QVBoxLayout;
  column->addWidget(favs);
  column->addWidget(forget, 0, Qt::AlignLeft);
  row->addWidget(models, 0, Qt::AlignTop);
  row->addLayout(column);
  row->addStretch(1);
  return panel;
}

QWidget* TModelForm::BuildBottomPanel() {
  auto* panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("Panel1"));
  auto* row = new QHBoxLayout(panel);
  // The two check boxes start from the current settings and have no handlers of their own. Their
  // state takes effect only when ApplyChoice reads it.
  inReports_ = new QCheckBox(QStringLiteral("Show Short Name in Reports"), panel);
  inReports_->setObjectName(QStringLiteral("InReports"));
  inReports_->setToolTip(QStringLiteral("The long name contains more information"));
  inReports_->setChecked(core::ShortNameInReport);
  inMainForm_ = new QCheckBox(QStringLiteral("Show Short Name in Main Window"), panel);
  inMainForm_->setObjectName(QStringLiteral("InMainForm"));
  inMainForm_->setToolTip(QStringLiteral("The short name is easier to read"));
  inMainForm_->setChecked(core::ShortNameInWindow);
  auto* notice = new QLabel(QStringLiteral("COCOMO is a trademark of its owner."), panel);
  notice->setObjectName(QStringLiteral("Label1"));
  auto* ok = new QPushButton(QStringLiteral("OK"), panel);
  ok->setObjectName(QStringLiteral("OK"));
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), panel);
  cancel->setObjectName(QStringLiteral("Cancel"));
  auto* apply = new QPushButton(QStringLiteral("Apply"), panel);
  apply->setObjectName(QStringLiteral("Apply"));
  apply->setToolTip(QStringLiteral("Select the model, and update all the reports"));
  auto* help = new QPushButton(QStringLiteral("Help"), panel);
  help->setObjectName(QStringLiteral("HelpButton"));
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, [this] {
    cancelled_ = true;
    reject();
  });
  connect(apply, &QPushButton::clicked, this, [this] { ApplyClick(); });
  connect(help, &QPushButton::clicked, this, [] { platform::ShowHelpContext(kModelFormHelp); });
  // The two check boxes and the notice stand one above the other, so that
  // the row leaves each caption its whole width.
  auto* names = new QVBoxLayout;
  names->addWidget(inReports_);
  names->addWidget(inMainForm_);
  names->addWidget(notice);
  row->addLayout(names);
  row->addStretch(1);
  for (QPushButton* b : {ok, cancel, apply, help}) row->addWidget(b);
  return panel;
}

// Rebuilds the rows from the catalogue. With both families shown, the COCOMO models come first and
// the COSYSMO models after them, each in catalogue order. Afterwards the selection is back on the
// estimate's model if the filters let it through; otherwise selected_ stays null until a row
// becomes current.
void TModelForm::FillModelList() {
  filling_ = true;
  list_->clear();
  selected_ = nullptr;
  const bool all = all_->isChecked();
  auto pass = [&](bool cosysmo, bool wanted) {
    if (!wanted) return;
    for (ModelRecord* m = ModelList; m != nullptr; m = m->Next) {
      if (IsCosysmo(m) != cosysmo || !(all || IsFavoriteModel(m))) continue;
      if (cosysmo ? HiddenCosysmo(m) : HiddenCocomo(m)) continue;
      auto* item = new QTreeWidgetItem(list_, RowTexts(m));
      // The pointer is not owned by the row and is valid only as long as the model stays in the
      // catalogue.
      item->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(m)));
      if (core::curest && m == core::curest->model) {
        list_->setCurrentItem(item);
        list_->scrollToItem(item);
        // Set by hand because the currentItemChanged handler ignores changes while filling_ is on.
        selected_ = m;
      }
    }
  };
  pass(false, cocomoOnly_->isChecked() || both_->isChecked());
  pass(true, cosysmoOnly_->isChecked() || both_->isChecked());
  for (int c = 0; c < 7; ++c) list_->resizeColumnToContents(c);
  filling_ = false;
}

// Stores the filters in core's settings, from which the next opening of the dialog takes its
// initial buttons. The refill drops a row the user had picked but not yet applied.
void TModelForm::ChangeListRbClick() {
  if (filling_) return;
  core::FavoritesOnly = favorites_->isChecked();
  core::ModelsDisplayedKind = cocomoOnly_->isChecked() ? 'c' : cosysmoOnly_->isChecked() ? 's' : 'b';
  FillModelList();
}

// Returns false only when the user declines a family conversion, and in that case nothing below
// the question has run. Without a chosen model or a current estimate it returns true and leaves
// the check boxes unapplied as well.
bool TModelForm::ApplyChoice(bool rememberState) {
  ModelRecord* chosen = selected_;
  if (chosen == nullptr || core::curest == nullptr) return true;
  bool converted = false;
  if (IsFamilyChange(openingModel_, chosen)) {
    if (ConfirmFamilyChange(openingModel_, chosen)) return false;
    core::ResetEstimate(core::curest, chosen->ModelKind);
    converted = true;
  }
  core::ShortNameInWindow = inMainForm_->isChecked();
  core::ShortNameInReport = inReports_->isChecked();
  // Recalculating is done only when a display option differs from its opening value.
  if (core::ShortNameInWindow != openingShortInWindow_ || core::ShortNameInReport != openingShortInReport_) {
    core::RecalcNeeded = true;
    commands::AutoEstimate();
    core::hooks().FillInDatabase(true);
  }
  // The estimate already has this model, so refreshing the display is enough and no command is
  // sent.
  if (chosen == openingModel_) {
    core::hooks().FillInDatabase(true);
  } else {
    // Every name a model carries fits a quoted argument whole (at most 255
    // characters, no double quote), so the listed model is the one chosen.
    commands::DoCommand("DBSELECT \"" + CatalogueName(chosen) + "\"");
  }
  // Comes after DBSELECT, which switches the estimate to the chosen model whose settings are to be
  // copied.
  if (converted) core::CopyModelSettings(core::curest);
  // Apply leaves the window open, so the baseline moves on. After Apply has converted a COCOMO
  // estimate to COSYSMO, a following OK finds the chosen model equal to openingModel_: it asks
  // nothing, sends no DBSELECT and only refreshes.
  if (rememberState) {
    openingShortInWindow_ = core::ShortNameInWindow;
    openingShortInReport_ = core::ShortNameInReport;
    openingModel_ = chosen;
  }
  return true;
}

void TModelForm::ApplyClick() { ApplyChoice(true); }

// Every way of closing the dialog ends here, so the buttons are updated after a cancel too, while
// the choice is applied only on acceptance. Applying before QDialog::done keeps the window open
// behind the conversion question.
void TModelForm::done(int result) {
  core::hooks().UpdateNewEstimateButtons();
  if (!cancelled_ && result == QDialog::Accepted) ApplyChoice(false);
  QDialog::done(result);
}

void TModelForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
    platform::ShowHelpContext(kModelFormHelp);
    return;
  }
  // Other keys must reach QDialog, which handles Enter and Escape.
  QDialog::keyPressEvent(event);
}

void ShowModelForm(QWidget* owner) {
  // The form lives on the stack, so everything it has to apply is done before it is destroyed
  // here.
  TModelForm form(owner);
  platform::RunModal(form);
}

}  // namespace models
