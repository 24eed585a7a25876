/*
 * Builds worksheet dialogs from tables of controls and carries what the user does in them to the
 * command queue. A derived dialog hands its table to BuildForm, which makes the controls in table
 * order on a scrolled surface and files them by name; later lookups, the closing buttons and the
 * Escape key all go through that map. On showing, FirstShown runs before Shown, so a setting can
 * be saved before the controls are filled. Command lines leave through SendLine, and Send commits
 * the focused field first. FollowDropDown keeps its state in the tag of the box between the
 * signals of one opening.
 */
#include "ui/worksheets/WorksheetDialog.h"

#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "commands/CommandQueue.h"
#include "core/DebugLog.h"
#include "platform/HelpRequests.h"
#include "ui/controls/ColorForm.h"
#include "ui/controls/InputProtocol.h"
#include "ui/main/MainMenus.h"
#include "ui/main/MainPageControls.h"
#include "ui/controls/MyComboBox.h"
#include "ui/controls/MyEdit.h"
#include "ui/controls/MySpinButton.h"
#include "ui/controls/Tags.h"
#include "ui/controls/FormFrame.h"

namespace ui {

using pages::Q;

namespace {

// The caller has built the text before the test is made, so a log switched off saves the writing
// but not the string work.
void Log(const std::string& text) {
  if (core::DebugEnabled) core::DebugLog(text);
}

QWidget* MakeBevel(QWidget* parent) {
  auto* bevel = new QFrame(parent);
  bevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
  return bevel;
}

// A length of 0 means the table sets no limit; passing it on would leave a field that takes no
// characters.
QWidget* MakeEdit(const ControlDesign& d, QWidget* parent) {
  auto* field = new TMyEdit(parent);
  field->PelmarCommand = d.command;
  field->PelmarFormat = d.picture;
  if (d.length > 0) field->setMaxLength(d.length);
  return field;
}

QWidget* MakeCombo(const ControlDesign& d, QWidget* parent) {
  auto* box = new TMyComboBox(parent);
  box->PelmarCommand = d.command;
  box->SetCB_Items(d.items);
  box->SetCB_DropDownCount(static_cast<int>(d.items.size()));
  box->SetCB_ItemIndex(0);
  return box;
}

// In a QDialog a push button is an auto-default button unless told otherwise, and Enter in a field
// could then press it. Without a focus policy a click also leaves the focus in the field being
// edited, where ExitControl can still find it.
QWidget* MakeButton(const ControlDesign& d, QWidget* parent) {
  auto* button = new QPushButton(Q(d.caption), parent);
  button->setAutoDefault(false);
  button->setFocusPolicy(Qt::NoFocus);
  return button;
}

QWidget* MakeWidget(const ControlDesign& d, QWidget* parent) {
  switch (d.kind) {
    case ControlKind::Label: {
      // A form's "&&" is one ampersand on a label too.
      auto* label = new QLabel(Q(d.caption).replace(QStringLiteral("&&"), QStringLiteral("&")), parent);
      // Only labels more than 20 pixels high wrap. The SU level texts, 16 high, and notes of one
      // line, 15 high, stay on one line; a note of two lines, 30 high, wraps.
      label->setWordWrap(d.place.height() > 20);
      return label;
    }
    case ControlKind::Group: return new QGroupBox(Q(d.caption), parent);
    case ControlKind::Radio: return new QRadioButton(Q(d.caption), parent);
    case ControlKind::Edit: return MakeEdit(d, parent);
    case ControlKind::Combo: return MakeCombo(d, parent);
    case ControlKind::Spin: return new TMySpinButton(parent);
    case ControlKind::Button: return MakeButton(d, parent);
    case ControlKind::List: return new QListWidget(parent);
    case ControlKind::Bevel: return MakeBevel(parent);
  }
  // Reached only by a value outside the enumeration, as each kind has its case. Make uses the
  // result without a test, so a new kind needs a case here.
  return nullptr;
}

}  // namespace

// The buttons are 83 pixels apart and end 16 from the right edge: at width 459 they start at 202,
// 285 and 368. Their names matter, since BuildForm and keyPressEvent find them by name to give
// them their work.
void AddClosingButtons(FormDesign& d, int width, int top, const char* cancelHint) {
  d.push_back({ControlKind::Button, "OKButton", "OK", {width - 257, top, 75, 25}});
  d.push_back({ControlKind::Button, "CancelButton", "Cancel", {width - 174, top, 75, 25}, "", "", "", 0, cancelHint});
  d.push_back({ControlKind::Button, "HelpButton", "Help", {width - 91, top, 75, 25}});
}

void SendLine(const std::string& line) {
  if (!line.empty()) commands::DoCommand(line);
}

// The surface is made without a parent; setWidget hands it to the scroll area, which the dialog
// owns, so no destructor has to delete it. Its width is fixed here, its height only in BuildForm,
// when the closing button is known.
TWorksheetDialog::TWorksheetDialog(QWidget* owner, const char* formName, const char* caption, int clientWidth,
                                   int helpContext)
    : QDialog(owner), helpContext_(helpContext), scroll_(new QScrollArea(this)), surface_(new QWidget) {
  setObjectName(QString::fromLatin1(formName));
  setWindowTitle(QString::fromLatin1(caption));
  SetFrameButtons(*this, FrameButtons::SystemMenuOnly);
  QFont font(QStringLiteral("Arial"));
  // Set in pixels because the places in the tables are pixels too; a size in points would change
  // with the screen's resolution and outgrow them.
  font.setPixelSize(11);
  setFont(font);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scroll_);
  scroll_->setFrameShape(QFrame::NoFrame);
  // The scroll area is only the dialog's surface: it keeps the scheme's
  // colours, which the controls on it inherit.
  SetTag(scroll_, kKeepDesignedColours);
  scroll_->setWidget(surface_);
  surface_->setFixedWidth(clientWidth);
}

QWidget* TWorksheetDialog::Make(const ControlDesign& d, QWidget* parent) {
  QWidget* w = MakeWidget(d, parent);
  w->setObjectName(Q(d.name));
  w->setGeometry(d.place);
  if (!d.hint.empty()) pages::SetHint(w, d.hint);
  // A second control of the same name replaces the first in the map; the first stays on the form
  // but can no longer be found by name.
  controls_[d.name] = w;
  return w;
}

void TWorksheetDialog::BuildForm(const FormDesign& design, const std::string& closingButton) {
  for (const ControlDesign& d : design) {
    // A parent that is not in the map yet, because it is misspelt or comes later in the table,
    // gives nullptr, and the control then lands on the surface with its place counted from there.
    QWidget* parent = d.parent.empty() ? surface_ : Control(d.parent);
    Make(d, parent != nullptr ? parent : surface_);
  }
  // The client ends 6 pixels below the closing button: that is also the
  // largest the dialog may be made; smaller, it scrolls.
  QWidget* closing = Control(closingButton);
  // QRect::bottom() is the last row inside the rectangle, hence the extra 1: a button at 333 that
  // is 25 high has its bottom at 357, and the client is 364 high. Without a closing button the
  // height is 300.
  const int clientHeight = closing != nullptr ? closing->geometry().bottom() + 1 + 6 : 300;
  surface_->setFixedHeight(clientHeight);
  setMaximumSize(surface_->width(), clientHeight);
  resize(surface_->width(), clientHeight);
  ColorForm(this);
  // OK and Close keep what the commands did; Help shows the dialog's topic.
  for (const char* name : {"OKButton", "CloseButton"}) {
    if (auto* button = Control<QPushButton>(name)) connect(button, &QPushButton::clicked, this, &QDialog::accept);
  }
  if (auto* help = Control<QPushButton>("HelpButton")) {
    // HelpContext is virtual and asked at the click, so a derived dialog can answer for the part
    // in use at that moment.
    connect(help, &QPushButton::clicked, this, [this] { platform::ShowHelpContext(HelpContext()); });
  }
}

void TWorksheetDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A spontaneous show event comes from the window system, for instance when a minimized window is
  // restored; the controls are not refilled for it.
  if (event->spontaneous()) return;
  // The setting Cancel puts back is the one from before the dialog: taken
  // once, not again when the dialog is activated after a message box.
  if (!shownOnce_) {
    // Set before the call, so a show event arriving while FirstShown runs cannot take the setting
    // a second time.
    shownOnce_ = true;
    FirstShown();
  }
  Shown();
}

void TWorksheetDialog::keyPressEvent(QKeyEvent* event) {
  if (DialogHelpOrPrintKey(*this, event, [this] { platform::ShowHelpContext(HelpContext()); })) return;
  if (event->key() == Qt::Key_Escape) {
    if (auto* cancel = Control<QPushButton>("CancelButton")) {
      // Escape goes through the Cancel button so that its handler puts the setting back. The
      // Escape of QDialog would only close the dialog and leave the commands already sent in
      // force; it is used when the form has no Cancel.
      cancel->click();
      return;
    }
  }
  QDialog::keyPressEvent(event);
}

void TWorksheetDialog::ExitControl() {
  if (auto* field = qobject_cast<TMyEdit*>(focusWidget())) GetInputExit(field);
  // Asks for the focus again instead of reusing the field, so a focus moved by the commit is
  // cleared as well.
  if (QWidget* w = focusWidget()) w->clearFocus();
}

// The order matters: the command of the field being edited goes out before this line.
void TWorksheetDialog::Send(const std::string& line) {
  ExitControl();
  SendLine(line);
}

// The tag of the box tells the handlers how far an opening has come: -1 while the list is open, 1
// once it is cancelled, 0 at rest. With original item 2 and item 4 chosen, close-up finds -1 and
// sends the command word with suffix(4); choosing 2 again sends nothing. After a cancel it finds 1
// and puts the original item back.
void TWorksheetDialog::FollowDropDown(TMyComboBox* box, const std::string& prefix,
                                      std::function<std::string(int)> suffix) {
  const std::string head = "In " + prefix + "CB_On";
  connect(box, &TMyComboBox::CB_OnDropDown, this, [head](TMyComboBox* b) {
    Log(head + "DropDown().  Item = " + std::to_string(b->CB_ItemIndex()));
    SetTag(b, -1);
  });
  connect(box, &TMyComboBox::CB_OnSelCancel, this, [head](TMyComboBox* b) {
    Log(head + "SelCancel().  Tag      = " + std::to_string(Tag(b)));
    Log(head + "SelCancel().  Original = " + std::to_string(b->CB_OriginalIndex));
    Log(head + "SelCancel().  Item     = " + std::to_string(b->CB_ItemIndex()));
    // Only an open list can be cancelled; a cancel signal at any other time leaves the tag alone.
    if (Tag(b) == -1) SetTag(b, 1);
  });
  connect(box, &TMyComboBox::CB_OnCloseUp, this, [this, head, suffix](TMyComboBox* b) {
    const int item = b->CB_ItemIndex();
    Log(head + "CloseUp().  Tag      = " + std::to_string(Tag(b)));
    Log(head + "CloseUp().  Original = " + std::to_string(b->CB_OriginalIndex));
    Log(head + "CloseUp().  Item     = " + std::to_string(item));
    if (Tag(b) == -1 && item >= 0 && item != b->CB_OriginalIndex) {
      // Cleared before the command goes out, so a close-up that arrives while it runs finds 0 and
      // does not send it again.
      SetTag(b, 0);
      SendLine(b->PelmarCommand + suffix(item));
    } else if (Tag(b) == 1) {
      b->SetCB_ItemIndex(b->CB_OriginalIndex);
    }
    SetTag(b, 0);
    if (QWidget* focus = focusWidget()) focus->clearFocus();
  });
}

}  // namespace ui
