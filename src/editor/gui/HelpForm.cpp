#include "editor/gui/HelpForm.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCursor>
#include <QTextEdit>

#include "core/DisplayNames.h"
#include "core/Messages.h"
#include "editor/EditorHooks.h"
#include "editor/gui/TormetHelp.h"
#include "modelfiles/EditorServices.h"
#include "modelfiles/TextHelpers.h"
#include "platform/qt/Cp1252.h"
#include "platform/qt/KeyChords.h"
#include "platform/qt/ModalRunner.h"
#include "platform/qt/RtfText.h"
#include "platform/qt/WindowPrint.h"
#include "ui/controls/ColorForm.h"
#include "ui/controls/FormPosition.h"

namespace editor::gui {

namespace {

constexpr int kWidth = 824;
constexpr int kHeight = 451;
constexpr int kTop = 150;
constexpr int kLeft = 190;
constexpr int kBottom = 40;

struct Control {
  const char* kind;  // "label", "heading" or "button"
  const char* name;
  const char* text;
  QRect geometry;
};

constexpr Control kControls[] = {
    {"heading", "Heading", "Edit a Help Message", {8, 6, 400, 20}},
    {"label", "Step1", "1) Use the radiobuttons to select a message to edit.", {8, 30, 700, 18}},
    {"label", "Step2", "2) You can edit the message in place -- or paste in prose from MS Word (for example).",
     {8, 48, 700, 18}},
    {"label", "Step3", "3) Click 'Save Help Message' to record your message in the current model.", {8, 66, 700, 18}},
    {"button", "SaveHelp", "Save Help Message", {kWidth - 264, kHeight - kBottom + 8, 140, 25}},
    {"button", "CloseButton", "Close", {kWidth - 112, kHeight - kBottom + 8, 100, 25}},
};

using List = std::optional<std::vector<std::string>>;

// A message into the document, which then counts as unedited and has nothing
// to undo; false (and the document empty) when it cannot be read.
bool LoadList(const List& list, QTextDocument& document) {
  const bool read = list.has_value() && platform::ReadRtf(platform::JoinRtfLines(*list), document);
  if (!read) document.clear();
  document.setModified(false);
  document.clearUndoRedoStacks();
  return read;
}

// The document as the lines of a message; none when the reader would refuse
// them.
List Written(const QTextDocument& document) {
  std::vector<std::string> lines = platform::WriteRtfLines(document);
  if (!platform::WrittenRtfReadable(lines)) return std::nullopt;
  return lines;
}

// The message after two passes through the rich-text form, where it has
// settled; none when it cannot be read or a pass could not be read back.
List Settled(const List& stored, QTextDocument& dummy) {
  List once = LoadList(stored, dummy) ? Written(dummy) : std::nullopt;
  return once.has_value() && LoadList(once, dummy) ? Written(dummy) : std::nullopt;
}

std::string CellName(int row, int column) {
  return "row " + std::to_string(row) + ", column " + std::to_string(column);
}

// A model file carries messages in double-quoted values.
void ReplaceDoubleQuotes(QTextDocument& document) {
  for (QTextCursor found = document.find(QStringLiteral("\"")); !found.isNull();
       found = document.find(QStringLiteral("\""), found)) {
    found.insertText(QStringLiteral("'"));
  }
}

template <std::size_t N>
QString Heading(const std::array<char, N>& field) {
  return platform::FromCp1252(modelfiles::Trimmed(field));
}

}  // namespace

TRTFHelpForm::TRTFHelpForm(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("RTFHelpForm"));
  setWindowTitle(QString::fromStdString(core::ProductTitle() + " Help Editor"));
  setProperty("HelpContext", kHelpMessagesHelpContext);
  resize(kWidth, kHeight);
  ResetWorkingCopies();
  MakeControls();
  ui::ColorForm(this);
  platform::InstallPrintShortcut(*this);
  ui::CentreWhenFirstShown(*this);
}

void TRTFHelpForm::MakeControls() {
  for (const Control& c : kControls) {
    QWidget* w = std::string_view(c.kind) == "button" ? static_cast<QWidget*>(new QPushButton(c.text, this))
                                                      : new QLabel(QString::fromLatin1(c.text), this);
    w->setObjectName(QString::fromLatin1(c.name));
    w->setGeometry(c.geometry);
    if (std::string_view(c.kind) == "heading") w->setStyleSheet(QStringLiteral("color: blue; font-weight: bold"));
  }
  MakeRadioButtons();
  HelpRichEdit = new QTextEdit(this);
  platform::TypeNoCommandChords(*HelpRichEdit);
  platform::TakeNoDrops(*HelpRichEdit);
  HelpRichEdit->setObjectName(QStringLiteral("HelpRichEdit"));
  HelpRichEdit->setGeometry(kLeft, kTop, kWidth - kLeft, kHeight - kTop - kBottom);
  HelpRichEdit->setAcceptRichText(true);
  HelpRichEdit->setTabChangesFocus(false);
  QPalette tip = HelpRichEdit->palette();
  tip.setColor(QPalette::Base, tip.color(QPalette::ToolTipBase));
  HelpRichEdit->setPalette(tip);
  HelpRichEdit->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(HelpRichEdit, &QWidget::customContextMenuRequested, this, &TRTFHelpForm::ShowPopupMenu);
  connect(findChild<QPushButton*>(QStringLiteral("SaveHelp")), &QPushButton::clicked, this, [this] { SaveHelpClick(); });
  connect(findChild<QPushButton*>(QStringLiteral("CloseButton")), &QPushButton::clicked, this, [this] { close(); });
}

// The five column buttons above the message and the eight row buttons left
// of it; all of them show the message they select.
void TRTFHelpForm::MakeRadioButtons() {
  auto* columnPanel = new QFrame(this);
  columnPanel->setGeometry(kLeft, 96, kWidth - kLeft, kTop - 96);
  auto* rowPanel = new QFrame(this);
  rowPanel->setGeometry(0, kTop, kLeft, kHeight - kTop - kBottom);
  for (int c = 1; c <= models::kComplexityMax; ++c) {
    columns_[c] = new QRadioButton(columnPanel);
    columns_[c]->setObjectName(QStringLiteral("Col%1RB").arg(c));
    columns_[c]->setGeometry(4 + (c - 1) * 124, 24, 120, 24);
  }
  for (int r = 1; r <= models::kProxyMax; ++r) {
    rows_[r] = new QRadioButton(rowPanel);
    rows_[r]->setObjectName(QStringLiteral("Row%1RB").arg(r));
    rows_[r]->setGeometry(4, 4 + (r - 1) * 32, kLeft - 8, 28);
  }
  for (QRadioButton* b : findChildren<QRadioButton*>()) connect(b, &QRadioButton::clicked, this, [this] { RBClick(); });
}

void TRTFHelpForm::ShowPopupMenu(const QPoint& at) {
  QMenu menu(this);
  menu.setObjectName(QStringLiteral("PopupMenu1"));
  menu.addAction(QStringLiteral("Cut"), HelpRichEdit, &QTextEdit::cut);
  menu.addAction(QStringLiteral("Copy"), HelpRichEdit, &QTextEdit::copy);
  menu.addAction(QStringLiteral("Paste"), HelpRichEdit, &QTextEdit::paste);
  menu.exec(HelpRichEdit->viewport()->mapToGlobal(at));
}

int TRTFHelpForm::SelectedHelpRow() const {
  for (int r = 1; r < models::kProxyMax; ++r) {
    if (rows_[r]->isChecked()) return r;
  }
  return models::kProxyMax;
}

int TRTFHelpForm::SelectedHelpColumn() const {
  for (int c = 1; c < models::kComplexityMax; ++c) {
    if (columns_[c]->isChecked()) return c;
  }
  return models::kComplexityMax;
}

void TRTFHelpForm::ResetWorkingCopies() {
  for (auto& row : working_) row.fill(std::vector<std::string>{});
  for (auto& row : kept_) row.fill(false);
}

// Every message passes twice through the rich-text form, so that the model's
// list and the working copy hold the same text while nothing is edited. A
// message that cannot be read, or whose rewritten form the reader would
// refuse, is kept as the model holds it; those that cannot be shown are named.
void TRTFHelpForm::NormaliseMessages(models::ModelRecord& model) {
  std::string unshown;
  for (int r = 1; r <= models::kProxyMax; ++r) {
    for (int c = 1; c <= models::kComplexityMax; ++c) {
      List& stored = model.HelpTextLists[r][c];
      const List settled = Settled(stored, dummy_);
      kept_[r][c] = !settled.has_value();
      if (settled.has_value()) stored = settled;
      else if (stored.has_value() && !LoadList(stored, dummy_)) unshown += "\n   " + CellName(r, c);
      working_[r][c] = stored;
    }
  }
  if (!unshown.empty()) core::Message("These help messages cannot be shown and are kept as they are:" + unshown);
}

void TRTFHelpForm::showEvent(QShowEvent* event) {
  ResetWorkingCopies();
  if (models::ModelRecord* model = modelfiles::CurrentModel()) NormaliseMessages(*model);
  row_ = 1;
  column_ = 1;
  for (QRadioButton* first : {rows_[1], columns_[1]}) {
    const QSignalBlocker quiet(first);
    first->setChecked(true);
  }
  ShowHelpMessageChoice();
  QDialog::showEvent(event);
}

void TRTFHelpForm::ShowHelpMessageChoice() {
  const models::ModelRecord* model = modelfiles::CurrentModel();
  const int rowCount = model != nullptr ? model->ProxyCount : 1;
  const int columnCount = model != nullptr ? model->ComplexityCount : 1;
  for (int c = 1; c <= models::kComplexityMax; ++c) {
    columns_[c]->setEnabled(c == 1 || columnCount >= c);
    if (model != nullptr) columns_[c]->setText(Heading(model->ComplexityNames[c]));
  }
  for (int r = 1; r <= models::kProxyMax; ++r) {
    rows_[r]->setEnabled(r == 1 || rowCount >= r);
    if (model != nullptr) rows_[r]->setText(Heading(model->ProxyNames[r]));
  }
  LoadList(working_[SelectedHelpRow()][SelectedHelpColumn()], *HelpRichEdit->document());
}

// The box as the lines of the message (row, column); none, and the user
// told, when they would be too long for the reader.
std::optional<std::vector<std::string>> TRTFHelpForm::BoxLines(int row, int column) const {
  List lines = Written(*HelpRichEdit->document());
  if (!lines.has_value()) {
    core::Message("The help message of " + CellName(row, column) + " is not kept: as rich text it would be longer than " +
                  std::to_string(platform::kRtfMaxBytes) + " bytes, more than the help window can read.");
  }
  return lines;
}

// What the user typed into the box goes into the working copy of the
// remembered selection; false when it is too long to keep.
bool TRTFHelpForm::TakeBox() {
  if (!HelpRichEdit->document()->isModified()) return true;
  List lines = BoxLines(row_, column_);
  if (!lines.has_value()) return false;
  working_[row_][column_] = std::move(lines);
  return true;
}

void TRTFHelpForm::RBClick() {
  if (!TakeBox()) {  // the selection stays, so the user can shorten the text
    for (QRadioButton* b : {rows_[row_], columns_[column_]}) {
      const QSignalBlocker quiet(b);
      b->setChecked(true);
    }
    return;
  }
  ShowHelpMessageChoice();
  row_ = static_cast<int16_t>(SelectedHelpRow());
  column_ = static_cast<int16_t>(SelectedHelpColumn());
}

void TRTFHelpForm::SaveHelpClick() {
  models::ModelRecord* model = modelfiles::CurrentModel();
  if (model == nullptr) return;
  const int r = SelectedHelpRow();
  const int c = SelectedHelpColumn();
  if (kept_[r][c] && !HelpRichEdit->document()->isModified()) return;  // nothing typed over it
  ReplaceDoubleQuotes(*HelpRichEdit->document());
  List lines = BoxLines(r, c);
  if (!lines.has_value()) return;
  model->HelpTextLists[r][c] = working_[r][c] = std::move(lines);
  kept_[r][c] = false;
  HelpRichEdit->document()->setModified(false);
  model->Modified = 1;
}

bool TRTFHelpForm::AllSaved(const models::ModelRecord* model) const {
  if (model == nullptr) return true;
  for (int r = 1; r <= models::kProxyMax; ++r) {
    for (int c = 1; c <= models::kComplexityMax; ++c) {
      const List& stored = model->HelpTextLists[r][c];
      if (!stored.has_value() || !working_[r][c].has_value() || *stored != *working_[r][c]) return false;
    }
  }
  return true;
}

void TRTFHelpForm::SaveAll(models::ModelRecord& model) {
  for (int r = 1; r <= models::kProxyMax; ++r) {
    for (int c = 1; c <= models::kComplexityMax; ++c) {
      if (working_[r][c].has_value()) model.HelpTextLists[r][c] = working_[r][c];
    }
  }
  model.Modified = 1;
}

bool TRTFHelpForm::CanClose() {
  if (!TakeBox()) return false;
  models::ModelRecord* model = modelfiles::CurrentModel();
  if (AllSaved(model)) return true;
  const int16_t answer = core::CustomDlg("Some of your help messages are unsaved.\n\n\n",
                                         platform::DialogType::Information, "Save All", "Discard All", "Cancel");
  if (answer == 3) return false;
  if (answer == 1) SaveAll(*model);
  return true;
}

void TRTFHelpForm::closeEvent(QCloseEvent* event) {
  if (!CanClose()) {
    event->ignore();
    return;
  }
  if (QWidget* active = focusWidget()) active->clearFocus();
  row_ = 1;
  column_ = 1;
  event->accept();
  QDialog::done(QDialog::Accepted);
}

// Escape closes the editor as its Close button does.
void TRTFHelpForm::reject() { close(); }

void InstallHelpMessageEditor(QWidget* owner) {
  QPointer<TRTFHelpForm> editor = new TRTFHelpForm(owner);
  editorHooks().EditHelpMessages = [editor] {
    if (editor) platform::RunModal(*editor);
  };
}

}  // namespace editor::gui
