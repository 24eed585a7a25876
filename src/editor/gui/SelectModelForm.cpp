/*
 * Runs the dialog that picks the model to edit and then refreshes the editor around it. The
 * constructor notes the current model in opening_ and fills the list; moving through the rows
 * updates chosen_, and done hands both to ApplyModelChoice unless cancelled_ is set.
 * SelectCOCOMOModel1Click shows the form modally and, once it has gone, refreshes the page, the
 * history form and the calibration results, cancelled or not.
 */
#include "editor/gui/SelectModelForm.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "calibration/HistoryTags.h"
#include "core/TextHelpers.h"
#include "editor/EditorHooks.h"
#include "editor/MenuHooks.h"
#include "editor/ModelSelection.h"
#include "editor/PageFrame.h"
#include "modelfiles/EditorServices.h"
#include "models/Catalogue.h"
#include "platform/HelpRequests.h"
#include "platform/qt/Cp1252.h"
#include "platform/qt/ModalRunner.h"
#include "platform/qt/WindowActivation.h"
#include "platform/qt/WindowPrint.h"
#include "ui/controls/ColorForm.h"
#include "ui/controls/FormPosition.h"

namespace editor::gui {

namespace {

constexpr int kSelectModelHelp = 21001;
constexpr int kEquationsPage = 0;

// Columns that fit their header rather than their contents.
bool FitsHeader(int column) { return column == 1 || column == 4; }

}  // namespace

TModelForm::TModelForm(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("ModelForm"));
  // Filling the list can make a row current, which emits currentItemChanged; filling_ keeps the
  // handler quiet until the rows are in.
  filling_ = true;
  opening_ = modelfiles::CurrentModel();
  setMinimumSize(300, 175);
  setWindowTitle(QStringLiteral("Select Model"));
  setProperty("HelpContext", kSelectModelHelp);
  resize(640, 360);
  BuildControls();
  ui::ColorForm(this);
  platform::InstallPrintShortcut(*this);
  FillModelList();
  filling_ = false;
  ui::CentreWhenFirstShown(*this, owner, ui::Fit::IntoScreen);
}

void TModelForm::BuildControls() {
  auto* layout = new QVBoxLayout(this);
  list_ = new QTreeWidget(this);
  list_->setObjectName(QStringLiteral("ModelListView"));
  list_->setToolTip(QStringLiteral("Select a model, then press OK"));
  list_->setRootIsDecorated(false);
  list_->setAllColumnsShowFocus(true);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  QStringList headers;
  for (const char* h : ModelListHeaders()) headers << QString::fromLatin1(h);
  list_->setHeaderLabels(headers);
  layout->addWidget(list_, 1);
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  QPushButton* cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
  QPushButton* help = buttons->addButton(QStringLiteral("Help"), QDialogButtonBox::HelpRole);
  ok->setObjectName(QStringLiteral("OK"));
  cancel->setObjectName(QStringLiteral("Cancel"));
  help->setObjectName(QStringLiteral("HelpButton"));
  ok->setDefault(true);
  layout->addWidget(buttons);
  connect(ok, &QPushButton::clicked, this, [this] { accept(); });
  connect(cancel, &QPushButton::clicked, this, [this] { CancelClick(); });
  connect(help, &QPushButton::clicked, this, [] { platform::ShowHelpContext(kSelectModelHelp); });
  // A row keeps the model it shows: a name typed back from the caption may
  // not come back as the bytes the model holds.
  connect(list_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    if (filling_ || item == nullptr) return;
    if (auto* m = static_cast<models::ModelRecord*>(item->data(0, Qt::UserRole).value<void*>())) chosen_ = m;
  });
  // The first press of a double click has already made the row current, so chosen_ is up to date
  // when accept runs.
  connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] { accept(); });
}

void TModelForm::FillModelList() {
  for (const ModelListRow& row : ModelListRows()) {
    QStringList texts;
    for (const std::string& t : row.texts) texts << platform::TextToQString(t);
    auto* item = new QTreeWidgetItem(list_, texts);
    // The item carries the record's address as void*, and the selection handler casts it back to
    // ModelRecord. The list does not own the record, which must outlive the dialog.
    item->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(row.model)));
    if (row.model == opening_) {
      list_->setCurrentItem(item);
      chosen_ = opening_;
    }
  }
  for (int c = 0; c < kModelListColumns; ++c) {
    if (FitsHeader(c)) list_->header()->resizeSection(c, list_->header()->sectionSizeHint(c));
    else list_->resizeColumnToContents(c);
  }
  list_->setFocus();
}

// cancelled_ has to be set before reject, which calls done at once; done reads it to tell Cancel
// from other ways of closing.
void TModelForm::CancelClick() {
  cancelled_ = true;
  reject();
}

// Any way of closing but Cancel applies the highlighted model.
void TModelForm::done(int result) {
  // The result code plays no part: closing the window by its frame arrives here as a reject with
  // cancelled_ false and applies the choice too. The page changes only when ApplyModelChoice
  // returns true.
  if (!cancelled_ && ApplyModelChoice(chosen_, opening_)) {
    editorHooks().ShowModelIdentity();
    ChangePage(kEquationsPage);
  }
  QDialog::done(result);
}

void TModelForm::keyPressEvent(QKeyEvent* event) {
  // Taken before QDialog sees it: its own Escape handling calls reject without setting cancelled_,
  // and done would then apply the model.
  if (event->key() == Qt::Key_Escape) {
    CancelClick();
    return;
  }
  if (event->key() == Qt::Key_F1) {
    platform::ShowHelpContext(kSelectModelHelp);
    return;
  }
  QDialog::keyPressEvent(event);
}

void SelectCOCOMOModel1Click(QWidget* owner) {
  // QPointer turns null if the control is destroyed while the dialog runs or the pages refresh.
  const QPointer<QWidget> kept = owner != nullptr ? platform::KeptControl(*owner) : nullptr;
  bool cancelled = false;
  {
    TModelForm form(owner);
    platform::RunModal(form);
    cancelled = form.Cancelled();
  }
  calibration::UntagOtherModes();
  RefreshTopPage();
  editorHooks().FillHistoryEditForm();
  menuHooks().ShowCalibrationResults();
  // Comes last, since the refresh may move the focus, or hide or disable the control.
  if (cancelled && kept != nullptr && kept->isVisible() && kept->isEnabled()) kept->setFocus(Qt::OtherFocusReason);
}

}  // namespace editor::gui
