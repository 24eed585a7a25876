/*
 * Edits one cost driver of the current component and sends the user's changes as a single command
 * line. Showing the dialog loads the driver's multipliers and settings from the current estimate
 * and remembers the texts it put on screen. Clicks change only the widgets; OK compares them with
 * the remembered texts, builds a line from the differences and closes when the command succeeds.
 * Widgets are created from a table and found by name, so the names there and in the code must
 * agree. The SCED driver takes its own path, with an acceleration percentage and a way into the
 * Constrain Project dialog.
 */
#include "ui/dialogs/CostDriverEditor.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <cmath>
#include <vector>

#include "commands/CommandQueue.h"
#include "core/DisplayNames.h"
#include "core/Estimate.h"
#include "core/Messages.h"
#include "core/NumberText.h"
#include "core/PadCopy.h"
#include "core/Params.h"
#include "core/TextHelpers.h"
#include "platform/HelpRequests.h"
#include "platform/qt/ModalRunner.h"
#include "ui/controls/ColorForm.h"
#include "ui/dialogs/ConstrainProject.h"
#include "ui/controls/ControlTable.h"
#include "ui/main/MainMenus.h"
#include "ui/main/MainPageControls.h"
#include "ui/main/MainTotals.h"
#include "ui/controls/MyEdit.h"
#include "ui/controls/MySpinButton.h"
#include "ui/controls/FormFrame.h"

namespace ui {

using pages::Q;
using pages::S;

namespace {

constexpr int kClientWidth = 363;

// The rating buttons by rating 0 (extra low) .. 6 (extra high): name stem,
// caption, what the command adds.
struct RatingButton {
  const char* stem;
  const char* caption;
  const char* word;
};
// The index is the rating itself and also the button's id in its group, so the order of the
// entries must not change.
constexpr RatingButton kRatings[7] = {
    {"XLow", "Extra Low", "xl"}, {"VLow", "Very Low", "vl"},   {"Low", "Low", "l"},
    {"Nominal", "Nominal", "n"}, {"High", "High", "h"},        {"VHigh", "Very High", "vh"},
    {"XHigh", "Extra High", "xh"},
};
// Button ids in the button groups beside the ratings 0..6.
constexpr int kInheritId = 10, kEqualId = 11, kMultiplierId = 12;

enum class Kind { Group, Frame, Radio, Label, Edit, Spin, Push };
struct ControlSpec {
  std::string name;
  Kind kind;
  std::string parent;  // empty: the dialog
  std::string caption;
  int x, y, w, h;
  std::string hint;
};

const char* const kRatingHint =
    "The corresponding Effort Multiplier is next to each rating.  Use F1 or Help for the definitions.";

void AddSettingGroup(std::vector<ControlSpec>& t, const std::string& p, const std::string& group) {
  // Extra High gets the top row at y 84 and Extra Low the bottom one at y 204. The prefix keeps
  // the two groups apart: "HighButton" for development, "MNHighButton" for maintenance.
  for (int r = 6; r >= 0; --r) {
    const int row = 6 - r;
    t.push_back({p + kRatings[r].stem + "Button", Kind::Radio, group, kRatings[r].caption, 8, 84 + 20 * row, 105, 17,
                 kRatingHint});
    t.push_back({p + kRatings[r].stem + "Label", Kind::Label, group, "", 118, 85 + 20 * row, 50, 15,
                 std::string("This is the Effort Multiplier for ") + kRatings[r].caption});
  }
  t.push_back({p + "MultiplierButton", Kind::Radio, group, "Effort Multiplier", 8, 234, 105, 17, kRatingHint});
  t.push_back({p + "Multiplier", Kind::Edit, group, "", 116, 231, 52, 21,
               "Enter an Effort Multiplier if none of the ratings is just right"});
}

// Every control of the dialog, where the form places it.
std::vector<ControlSpec> ControlTable() {
  // MNCDs and ConstraintsBox start at the same place, 182, 58; Arrange decides which of them is
  // seen.
  std::vector<ControlSpec> t{
      {"HeadingFrame", Kind::Frame, "", "", 5, 5, 353, 48, ""},
      {"CDLabel", Kind::Label, "HeadingFrame", "", 0, 4, 353, 20, ""},
      {"CDDescription", Kind::Label, "HeadingFrame", "", 0, 26, 353, 18, ""},
      {"CDs", Kind::Group, "", "Cost Driver Setting", 5, 58, 176, 290, ""},
      {"InheritedButton", Kind::Radio, "CDs", "Inherit from Parent", 8, 24, 160, 17,
       "Cost Driver settings are inherited by subcomponents"},
      {"AccelerationLabel", Kind::Label, "CDs", "Schedule Acceleration", 2, 264, 112, 15, ""},
      {"AccelerationFrame", Kind::Frame, "CDs", "", 114, 259, 34, 24, ""},
      {"Acceleration", Kind::Label, "CDs", "", 116, 264, 30, 15, ""},
      {"Percent", Kind::Label, "CDs", "%", 149, 264, 9, 15, ""},
      {"AccelerateButton", Kind::Spin, "CDs", "", 158, 257, 14, 28, ""},
      {"MNCDs", Kind::Group, "", "Maintenance Setting", 182, 58, 176, 290, ""},
      {"MNInheritedButton", Kind::Radio, "MNCDs", "Inherit from Parent", 8, 24, 160, 17,
       "Cost Driver settings are inherited by subcomponents"},
      {"MNEqualButton", Kind::Radio, "MNCDs", "Same as Development", 8, 49, 160, 17,
       "By default, Maintenance settings are the Same as Development settings"},
      {"ConstraintsBox", Kind::Group, "", "Schedule Constraints", 182, 58, 176, 110, ""},
      {"ConstraintsText", Kind::Label, "ConstraintsBox", "You can constrain effort or schedule (SCED will be set for you).",
       8, 20, 160, 45, ""},
      {"TotalSchedule", Kind::Push, "ConstraintsBox", "Constrain Project", 8, 70, 160, 25, ""},
      {"NotesBox", Kind::Group, "", "Notes", 182, 178, 176, 170, ""},
      {"Note1", Kind::Label, "NotesBox", "SCED is only set for the top component --  it applies to every component.", 8,
       18, 160, 44, ""},
      {"Note2", Kind::Label, "NotesBox", "SCED doesn't apply to the maintenance phase.", 8, 62, 160, 30, ""},
      {"Note3", Kind::Label, "NotesBox",
       "SCED determines the acceleration or stretch out (e.g. setting SCED to Low compresses the schedule and "
       "requires extra effort).",
       8, 92, 160, 72, ""},
      {"OKButton", Kind::Push, "", "OK", 114, 356, 75, 25, ""},
      {"CancelButton", Kind::Push, "", "Cancel", 196, 356, 75, 25, ""},
      {"HelpButton", Kind::Push, "", "Help", 278, 356, 75, 25, ""},
  };
  AddSettingGroup(t, "", "CDs");
  AddSettingGroup(t, "MN", "MNCDs");
  return t;
}

QWidget* MakeControl(const ControlSpec& s, QWidget* parent) {
  switch (s.kind) {
    case Kind::Group: return new QGroupBox(Q(s.caption), parent);
    case Kind::Frame: {
      auto* frame = new QFrame(parent);
      frame->setFrameShape(QFrame::Panel);
      frame->setFrameShadow(QFrame::Sunken);
      return frame;
    }
    case Kind::Radio: return new QRadioButton(Q(s.caption), parent);
    case Kind::Label: {
      auto* label = new QLabel(Q(s.caption), parent);
      // Only labels with room for more than one line wrap; the 15 to 20 pixel ones stay on a
      // single line.
      label->setWordWrap(s.h >= 30);
      return label;
    }
    case Kind::Edit: {
      auto* edit = new TMyEdit(parent);
      edit->PelmarFormat = "X.XXXX";
      // Six characters are just enough for a multiplier as Multiplier4 writes it, such as
      // "1.0000".
      edit->setMaxLength(6);
      return edit;
    }
    case Kind::Spin: return new TMySpinButton(parent);
    case Kind::Push: return new QPushButton(Q(s.caption), parent);
  }
  return nullptr;
}

// Reads any of the three kinds of control that carry text; another widget gives an empty string.
std::string Text(const QWidget* w) {
  if (auto* edit = qobject_cast<const TMyEdit*>(w)) return edit->Text();
  if (auto* label = qobject_cast<const QLabel*>(w)) return S(label->text());
  if (auto* button = qobject_cast<const QAbstractButton*>(w)) return S(button->text());
  return {};
}

std::string Multiplier4(float value) { return core::FormatReal(6, 4, value); }
std::string Percent1(float value) { return core::FormatReal(5, 1, value); }

bool Cosysmo() { return core::ModelKind() == 3; }

// The estimate's calculation type is intermediate while the dialog reads the
// multipliers, and comes back however the reading ends.
class IntermediateCalculationScope {
 public:
  // e_ is declared before saved_, so it is set by the time saved_ reads through it. Keeping the
  // pointer means the type goes back to the same record, even if curest points elsewhere by then.
  IntermediateCalculationScope() : e_(core::curest), saved_(e_ ? e_->calcmodel : 0) {
    if (e_ != nullptr) e_->calcmodel = 0;
  }
  ~IntermediateCalculationScope() {
    if (e_ != nullptr) e_->calcmodel = saved_;
  }
  IntermediateCalculationScope(const IntermediateCalculationScope&) = delete;
  IntermediateCalculationScope& operator=(const IntermediateCalculationScope&) = delete;

 private:
  core::EstimateRecord* e_;
  uint8_t saved_;
};

struct Position {
  int16_t top = 0, left = 0;
};
// One position is shared by all openings of the dialog while the program runs. Zero in a
// coordinate means none is saved.
Position& LastPosition() {
  static Position position;
  return position;
}

}  // namespace

// ---- Creation ---------------------------------------------------------------

template <class T>
T* TCDEditDialog::C(const std::string& name) const {
  // The cast is unchecked, so T must match the kind the table gives that name. An unknown name
  // throws std::out_of_range from at().
  return static_cast<T*>(controls_.at(name));
}

TCDEditDialog::TCDEditDialog(QWidget* owner, int slot, bool constrainEnabled)
    : QDialog(owner), slot_(slot), constrainEnabled_(constrainEnabled) {
  setObjectName(QStringLiteral("CDEditDialog"));
  setWindowTitle(QStringLiteral("Cost Driver Editor"));
  SetFrameButtons(*this, FrameButtons::Maximise);
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(11);
  setFont(font);
  BuildControls();
  Connect();
  const QWidget* ok = C("OKButton");
  // The height follows the OK button: y 356 and height 25 in the table give 387.
  setFixedSize(kClientWidth, ok->y() + ok->height() + 6);
  ColorForm(this);
  const Position p = LastPosition();
  const QPoint at = owner != nullptr ? owner->frameGeometry().topLeft() : QPoint(0, 0);
  // Each coordinate falls back to the owner's corner on its own when its saved value is 0, and to
  // the screen origin when there is no owner.
  move(p.left != 0 ? p.left : at.x(), p.top != 0 ? p.top : at.y());
}

void TCDEditDialog::BuildControls() {
  MakeControlTable(ControlTable(), this, controls_, MakeControl);
  for (const char* name : {"CDLabel", "CDDescription"}) C<QLabel>(name)->setAlignment(Qt::AlignCenter);
  QFont heading = C("CDLabel")->font();
  heading.setBold(true);
  C("CDLabel")->setFont(heading);
  C<QLabel>("Acceleration")->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // The "%" gets the room its text needs, and its spin button follows it.
  QLabel* percent = C<QLabel>("Percent");
  percent->resize(std::max(percent->width(), percent->sizeHint().width()), percent->height());
  QWidget* spin = C("AccelerateButton");
  // right() is the last pixel inside the label, so adding 2 leaves one free pixel before the spin
  // button.
  spin->move(percent->geometry().right() + 2, spin->y());
  C<QPushButton>("OKButton")->setDefault(true);
  dev_ = new QButtonGroup(this);
  mn_ = new QButtonGroup(this);
  // With the rating as id, a clicked button's id can be used directly as an index into kRatings
  // and the model's schedule factors.
  for (int r = 0; r <= 6; ++r) {
    dev_->addButton(C<QRadioButton>(std::string(kRatings[r].stem) + "Button"), r);
    mn_->addButton(C<QRadioButton>(std::string("MN") + kRatings[r].stem + "Button"), r);
  }
  dev_->addButton(C<QRadioButton>("InheritedButton"), kInheritId);
  dev_->addButton(C<QRadioButton>("MultiplierButton"), kMultiplierId);
  mn_->addButton(C<QRadioButton>("MNInheritedButton"), kInheritId);
  mn_->addButton(C<QRadioButton>("MNEqualButton"), kEqualId);
  mn_->addButton(C<QRadioButton>("MNMultiplierButton"), kMultiplierId);
  // Stays hidden until Arrange knows whether the driver and the model have a maintenance setting.
  C("MNCDs")->hide();
}

void TCDEditDialog::Connect() {
  // idClicked comes from the user's clicks and not from setChecked, so checking buttons while the
  // dialog is being filled does not run these handlers and reset the fields.
  connect(dev_, &QButtonGroup::idClicked, this, [this](int id) {
    if (id == kMultiplierId) MultiplierButtonClick();
    else RadioButtonClick(id);
  });
  connect(mn_, &QButtonGroup::idClicked, this, [this](int id) {
    if (id == kMultiplierId) MNMultiplierButtonClick();
    else MNRadioButtonClick();
  });
  auto* spin = C<TMySpinButton>("AccelerateButton");
  connect(spin, &TMySpinButton::OnUpClick, this, [this] { Accelerate(+1); });
  connect(spin, &TMySpinButton::OnDownClick, this, [this] { Accelerate(-1); });
  connect(C<QPushButton>("OKButton"), &QPushButton::clicked, this, [this] { OKButtonClick(); });
  connect(C<QPushButton>("CancelButton"), &QPushButton::clicked, this, &QDialog::reject);
  connect(C<QPushButton>("HelpButton"), &QPushButton::clicked, this, [this] { ShowCostDriverHelp(slot_); });
  connect(C<QPushButton>("TotalSchedule"), &QPushButton::clicked, this, [this] { TotalScheduleClick(); });
}

void TCDEditDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A spontaneous show comes from the window system, for example on restoring a minimised window.
  // Loading again then would throw away choices the user has not yet confirmed.
  if (!event->spontaneous()) LoadCostDriverDialog();
}

void TCDEditDialog::keyPressEvent(QKeyEvent* event) {
  if (!DialogHelpOrPrintKey(*this, event, [this] { ShowCostDriverHelp(slot_); })) QDialog::keyPressEvent(event);
}

void TCDEditDialog::done(int result) {
  // accept and reject both end here, so the position is kept after OK and Cancel alike. It is read
  // before QDialog::done hides the window.
  LastPosition() = {static_cast<int16_t>(frameGeometry().top()), static_cast<int16_t>(frameGeometry().left())};
  QDialog::done(result);
}

// ---- Filling ----------------------------------------------------------------

void TCDEditDialog::LoadCostDriverDialog() {
  core::EstimateRecord* e = core::curest;
  // Without an estimate, model or component the dialog stays unfilled: no button is checked, and
  // OK then finds nothing to send.
  if (e == nullptr || e->model == nullptr || e->curcomponent == nullptr) return;
  // Must live until the end of this function, since the Show methods below read multipliers
  // through the current estimate.
  const IntermediateCalculationScope intermediate;
  const models::ModelRecord& m = *e->model;
  const auto& abbrev = m.DriverAbbrev[slot_];
  // The abbreviation carries its own length; the smaller of that and the array size keeps the read
  // inside the array.
  C<QLabel>("CDLabel")->setText(Q(core::TrimTrailing(
      std::string(abbrev.Chars.data(), std::min<size_t>(abbrev.Length, abbrev.Chars.size())))));
  C<QLabel>("CDDescription")->setText(Q(core::TrimTrailing(core::FieldText(m.DriverLongName[slot_]))));
  // This method runs again after Constrain Project, and the Show methods set the multiplier texts
  // only in some branches. A text left from the earlier load could hide a real change from OK.
  initialDevChoice_.clear();
  initialMaintChoice_.clear();
  initialMultiplier_.clear();
  initialMaintMultiplier_.clear();
  initialAcceleration_.clear();
  // The top component has no parent, so its development setting falls back to the model default,
  // and inheriting is not offered for maintenance.
  const bool child = e->curcomponent->parent != nullptr;
  const QString inherit = child ? QStringLiteral("Inherit from Parent") : QStringLiteral("Inherit Model Default");
  C<QRadioButton>("InheritedButton")->setText(inherit);
  C<QRadioButton>("MNInheritedButton")->setText(inherit);
  C("MNInheritedButton")->setEnabled(child);
  // The order matters: the ratings step clears the groups and disables the fields, the setting
  // steps then check a button and may enable a field, and ShowAcceleration looks at whether the
  // development field is enabled.
  ShowRatingMultipliers(false);
  ShowRatingMultipliers(true);
  ShowDevelopmentSetting();
  ShowMaintenanceSetting();
  ShowAcceleration();
  Arrange();
  PlaceForModel(Cosysmo());
}

QAbstractButton* TCDEditDialog::Checked(const QButtonGroup* group) const { return group->checkedButton(); }

void TCDEditDialog::ClearGroup(QButtonGroup* group) {
  // An exclusive group does not let its checked button be unchecked, so exclusivity is lifted
  // while the buttons are cleared.
  group->setExclusive(false);
  for (QAbstractButton* b : group->buttons()) b->setChecked(false);
  group->setExclusive(true);
}

void TCDEditDialog::ShowRatingMultipliers(bool maintenance) {
  const std::string p = maintenance ? "MN" : "";
  ClearGroup(maintenance ? mn_ : dev_);
  auto* field = C<TMyEdit>(p + "Multiplier");
  // Back to the neutral state; the setting methods enable the field and write the component's own
  // value when it has one.
  field->SetText("1.0000");
  field->setEnabled(false);
  for (int r = 6; r >= 0; --r) {
    const float v = maintenance ? core::MaintDriverValueAtRating(slot_, r) : core::DriverValueAtRating(slot_, 1, r);
    auto* label = C<QLabel>(p + kRatings[r].stem + "Label");
    // A rating the model does not define has a value below the limit. Its button cannot be chosen
    // and its label is hidden.
    C(p + kRatings[r].stem + "Button")->setEnabled(v >= models::kUndefinedMultiplier);
    label->setVisible(v >= models::kUndefinedMultiplier);
    if (v >= models::kUndefinedMultiplier) label->setText(Q(Multiplier4(v)));
  }
}

void TCDEditDialog::ShowDevelopmentSetting() {
  core::ComponentRecord* c = core::curest->curcomponent;
  bool sameasdev = false, rated = false;
  uint8_t rating = 0;
  float value = 0;
  core::EffectiveDriverRating(c, slot_, true, sameasdev, rated, rating, value);
  QAbstractButton* button = nullptr;
  // Inheritance is tested first because the effective rating may come from elsewhere: an inherited
  // High must show as inherited, not as High.
  if (c->drivers->devinherit[slot_] != 0) {
    button = dev_->button(kInheritId);
  } else if (rated) {
    // A rating above 6 has no button, so nothing is checked and the remembered choice is empty.
    button = rating <= 6 ? dev_->button(rating) : nullptr;
  } else {
    button = dev_->button(kMultiplierId);
    C("Multiplier")->setEnabled(true);
    if (value > models::kUndefinedMultiplier) {
      C<TMyEdit>("Multiplier")->SetText(initialMultiplier_ = Multiplier4(value));
    }
  }
  if (button != nullptr) button->setChecked(true);
  // The choice is remembered by its caption, which is unique within the group. DevelopmentPart
  // compares the checked button's caption with it.
  initialDevChoice_ = button != nullptr ? S(button->text()) : std::string();
  if (button == dev_->button(kMultiplierId)) C("Multiplier")->setFocus();
}

void TCDEditDialog::ShowMaintenanceSetting() {
  core::ComponentRecord* c = core::curest->curcomponent;
  bool sameasdev = false, rated = false;
  uint8_t rating = 0;
  float value = 0;
  core::EffectiveDriverRating(c, slot_, false, sameasdev, rated, rating, value);
  QAbstractButton* button = nullptr;
  // The first match wins: inherited, then same as development, then a rating, and otherwise an own
  // multiplier.
  if (c->drivers->mninherit[slot_] != 0) {
    button = mn_->button(kInheritId);
  } else if (sameasdev) {
    button = mn_->button(kEqualId);
  } else if (rated) {
    button = rating <= 6 ? mn_->button(rating) : nullptr;
  } else {
    button = mn_->button(kMultiplierId);
    C("MNMultiplier")->setEnabled(true);
    if (value > models::kUndefinedMultiplier) {
      C<TMyEdit>("MNMultiplier")->SetText(initialMaintMultiplier_ = Multiplier4(value));
    }
  }
  if (button != nullptr) button->setChecked(true);
  initialMaintChoice_ = button != nullptr ? S(button->text()) : std::string();
  // The development field has already taken the focus if its multiplier is in use, and it keeps
  // it.
  if (button == mn_->button(kMultiplierId) && Checked(dev_) != dev_->button(kMultiplierId)) {
    C("MNMultiplier")->setFocus();
  }
  // These drivers take no separate maintenance setting: slots 7 and 8, SCED, and slot 5 for model
  // kind 1. The controls are greyed, but the checked button stays checked, so the current setting
  // can still be seen.
  const bool noMaintenance =
      slot_ == 7 || slot_ == 8 || slot_ == core::cdSCED || (slot_ == 5 && core::ModelKind() == 1);
  if (noMaintenance) {
    for (QAbstractButton* b : mn_->buttons()) b->setEnabled(false);
    C("MNMultiplier")->setEnabled(false);
  }
}

// Covers the caption and the spin button only. The number and its "%" are coloured separately,
// because SCED shows a live percentage for a rating too, while the spin button works only with an
// own multiplier.
void TCDEditDialog::SetAccelerationLabels(bool enabled) {
  const QColor colour = enabled ? palette().color(QPalette::WindowText) : DisabledTextColor();
  pages::SetTextColour(C("AccelerationLabel"), colour);
  C<TMySpinButton>("AccelerateButton")->setEnabled(enabled);
}

void TCDEditDialog::ShowAcceleration() {
  SetAccelerationLabels(false);
  for (const char* name : {"Acceleration", "Percent"}) pages::SetTextColour(C(name), DisabledTextColor());
  auto* acceleration = C<QLabel>("Acceleration");
  if (slot_ == core::cdSCED) {
    // The factor is a fraction of the nominal schedule: 0.85 is shown as 85.0.
    acceleration->setText(Q(Percent1(core::ScheduleConstraintFactor() * 100.0f)));
    pages::SetTextColour(acceleration, Qt::blue);
    pages::SetTextColour(C("Percent"), palette().color(QPalette::WindowText));
    // An enabled field means ShowDevelopmentSetting found an own multiplier, the one case in which
    // the percentage can be changed by hand.
    if (C("Multiplier")->isEnabled()) SetAccelerationLabels(true);
  } else {
    acceleration->setText(QStringLiteral("---"));
  }
  // DevelopmentPart compares this text later, so a percentage changed alone still counts as a
  // change.
  initialAcceleration_ = S(acceleration->text());
}

void TCDEditDialog::Arrange() {
  QWidget* mn = C("MNCDs");
  QWidget* constraints = C("ConstraintsBox");
  QWidget* notes = C("NotesBox");
  if (slot_ == core::cdSCED) {
    mn->hide();
    // The two boxes share the column of the maintenance group. With the table's sizes the upper
    // box gets 290 - 170 - 10 = 110 pixels and the notes start at y 178, level with the bottom of
    // the group.
    constraints->setGeometry(mn->x(), mn->y(), mn->width(), mn->height() - notes->height() - 10);
    notes->setGeometry(mn->x(), mn->geometry().bottom() + 1 - notes->height(), mn->width(), notes->height());
    constraints->show();
    notes->show();
    // Needs both the caller's permission and an installed handler. The Constrain Project dialog
    // can open this editor in turn, and the flag lets a caller rule out such nesting.
    C("TotalSchedule")->setEnabled(constrainEnabled_ && static_cast<bool>(menuSeams().ConstrainProject));
    return;
  }
  constraints->hide();
  notes->hide();
  // Model kind 3 shows no maintenance group; PlaceForModel widens the development group into the
  // free space.
  mn->setVisible(!Cosysmo());
}

// Sets the places for both layouts in full, so it can run on each load whatever the layout was
// before. Nominal, for example, lands at 84 + 60 = 144, or at 89 + 60 = 149 in the wide layout.
void TCDEditDialog::PlaceForModel(bool cosysmo) {
  const int buttonLeft = cosysmo ? 80 : 8, labelLeft = cosysmo ? 218 : 118, fieldLeft = cosysmo ? 216 : 116;
  const int inheritTop = cosysmo ? 49 : 24, firstTop = cosysmo ? 89 : 84;
  QWidget* group = C("CDs");
  group->resize(cosysmo ? 353 : 176, group->height());
  C("InheritedButton")->move(buttonLeft, inheritTop);
  for (int r = 6; r >= 0; --r) {
    C(std::string(kRatings[r].stem) + "Button")->move(buttonLeft, firstTop + 20 * (6 - r));
    C(std::string(kRatings[r].stem) + "Label")->move(labelLeft, firstTop + 1 + 20 * (6 - r));
  }
  C("MultiplierButton")->move(buttonLeft, cosysmo ? 249 : 234);
  C("Multiplier")->move(fieldLeft, cosysmo ? 246 : 231);
  for (const char* name : {"AccelerationLabel", "AccelerationFrame", "Acceleration", "Percent", "AccelerateButton"}) {
    C(name)->setVisible(!cosysmo);
  }
}

// ---- The user's choices ------------------------------------------------------

void TCDEditDialog::RadioButtonClick(int rating) {
  auto* field = C<TMyEdit>("Multiplier");
  field->setEnabled(false);
  // Drops a multiplier typed earlier, so that choosing "Effort Multiplier" again starts from
  // 1.0000.
  field->SetText("1.0000");
  SetAccelerationLabels(false);
  for (const char* name : {"Acceleration", "Percent"}) pages::SetTextColour(C(name), DisabledTextColor());
  if (slot_ != core::cdSCED) return;
  // The id is 10 for the inherit button, which has no entry in the factor table; the test keeps
  // the index within 0 to 6 and shows 0.0 for it.
  const float factor = rating <= 6 ? core::curest->model->ScedScheduleFactor[rating] : 0.0f;
  C<QLabel>("Acceleration")->setText(Q(Percent1(factor * 100.0f)));
  pages::SetTextColour(C("Acceleration"), Qt::blue);
  pages::SetTextColour(C("Percent"), palette().color(QPalette::WindowText));
}

void TCDEditDialog::MultiplierButtonClick() {
  C("Multiplier")->setEnabled(true);
  C("Multiplier")->setFocus();
  if (slot_ != core::cdSCED) return;
  // The percentage itself is left as it was, so after a rating with factor 0.85 the spin button
  // starts from 85.0.
  SetAccelerationLabels(true);
  pages::SetTextColour(C("Percent"), palette().color(QPalette::WindowText));
  pages::SetTextColour(C("Acceleration"), Qt::blue);
}

void TCDEditDialog::MNRadioButtonClick() {
  // No acceleration is touched here, because SCED has no maintenance setting.
  C("MNMultiplier")->setEnabled(false);
  C<TMyEdit>("MNMultiplier")->SetText("1.0000");
}

void TCDEditDialog::MNMultiplierButtonClick() {
  C("MNMultiplier")->setEnabled(true);
  C("MNMultiplier")->setFocus();
}

void TCDEditDialog::Accelerate(int step) {
  auto* label = C<QLabel>("Acceleration");
  float value = 0;
  int number = 100;
  // A text that is no number, such as "---", leaves 100 as the start. The size is checked before
  // the cast, since converting a value outside the 16-bit range is not defined.
  if (core::ParseSingle(core::TrimLeading(S(label->text())), value) && std::fabs(value) < 32768.0f) {
    number = static_cast<int16_t>(value);
  }
  // Fractions are cut before stepping: 84.7 goes up to 85.0 and down to 83.0. Stepping stops at
  // 999 and at 10.
  if ((step > 0 && number < 999) || (step < 0 && number > 10)) {
    label->setText(Q(Percent1(static_cast<float>(number + step))));
  }
}

// ---- OK -------------------------------------------------------------------------

std::string TCDEditDialog::DevelopmentPart() const {
  const QAbstractButton* checked = Checked(dev_);
  const std::string multiplier = Text(C("Multiplier"));
  if (checked == dev_->button(kMultiplierId)) {
    // SCED sends its multiplier and percentage together if either changed: stepping 100.0 to 99.0
    // with the multiplier untouched still sends both.
    const bool scedChanged = slot_ == core::cdSCED && Text(C("Acceleration")) != initialAcceleration_;
    if (multiplier == initialMultiplier_ && !scedChanged) return {};
    if (slot_ == core::cdSCED) return " " + multiplier + " " + Text(C("Acceleration"));
    return " " + multiplier;
  }
  if (checked == nullptr || S(checked->text()) == initialDevChoice_) return {};
  // QButtonGroup::id takes a non-const pointer, though it does not change the button.
  const int id = dev_->id(const_cast<QAbstractButton*>(checked));
  // This group has no "Same as Development" button and the multiplier was handled above, so any id
  // but inherit is a rating from 0 to 6.
  return id == kInheritId ? " *" : std::string(" ") + kRatings[id].word;
}

// The parentheses mark the maintenance half: High for development with maintenance the same gives
// " h (=)". Inherit and same must be tested before the table is used, as their ids lie beyond its
// seven entries.
std::string TCDEditDialog::MaintenancePart() const {
  const QAbstractButton* checked = Checked(mn_);
  if (checked == mn_->button(kMultiplierId)) {
    const std::string multiplier = Text(C("MNMultiplier"));
    return multiplier == initialMaintMultiplier_ ? std::string() : " (" + multiplier + ")";
  }
  if (checked == nullptr || S(checked->text()) == initialMaintChoice_) return {};
  const int id = mn_->id(const_cast<QAbstractButton*>(checked));
  if (id == kInheritId) return " (*)";
  if (id == kEqualId) return " (=)";
  return std::string(" (") + kRatings[id].word + ")";
}

std::string TCDEditDialog::ChangedLine() const {
  const std::string changes = DevelopmentPart() + MaintenancePart();
  // Returning here also keeps the model from being read when the dialog was never filled.
  if (changes.empty()) return {};
  const auto& fixed = core::curest->model->DriverAbbrevFixed[slot_];
  std::string word(fixed.Chars.data(), std::min<size_t>(fixed.Length, fixed.Chars.size()));
  word = core::TrimTrailing(word);
  // A model whose fixed abbreviation is blank still needs a keyword for the command to begin with.
  if (word.empty()) word = core::CostDriverKeyword(slot_);
  return word + changes;
}

void TCDEditDialog::OKButtonClick() {
  const std::string line = ChangedLine();
  // Nothing changed, so the dialog closes without running a command.
  if (line.empty()) {
    accept();
    return;
  }
  commands::DoCommand(line);
  // -1 means the command left no error. Otherwise the dialog stays open with the user's input, and
  // the focus goes to the first field whose text is not a valid multiplier; if both are valid, it
  // does not move.
  if (core::LastErrorCode() == -1) {
    accept();
  } else if (!MultiplierTextValid(Text(C("Multiplier")))) {
    C("Multiplier")->setFocus();
  } else if (!MultiplierTextValid(Text(C("MNMultiplier")))) {
    C("MNMultiplier")->setFocus();
  }
}

void TCDEditDialog::TotalScheduleClick() {
  // Passing false keeps that dialog from opening a Cost Driver Editor on top of this one.
  ShowConstrainProject(parentWidget(), false);
  // The SCED setting may have changed, so everything is read afresh. Choices made here but not yet
  // confirmed are replaced by the estimate's settings.
  LoadCostDriverDialog();
}

// ---- Module routines -------------------------------------------------------------

bool MultiplierTextValid(const std::string& text) {
  float value = 0;
  // The upper limit sits just above 9.9999, the largest number of the form X.XXXX, so rounding in
  // a float does not reject it, while 10 fails.
  return core::ParseSingle(text, value) && value >= models::kUndefinedMultiplier && value <= 9.99991f;
}

int CostDriverHelpContext(int slot) {
  // With no estimate or model, the three slots below get the same topics as for model kind 3.
  const bool cosysmoOrNone = core::curest == nullptr || core::curest->model == nullptr || Cosysmo();
  // Slots 6 and 13 must be answered before the general rule for 0 to 18, which would give them
  // 1007 and 1014 for any model.
  if (slot == 6) return cosysmoOrNone ? 1007 : 1000;
  if (slot == 13) return cosysmoOrNone ? 1014 : 1020;
  if (slot == 54) return cosysmoOrNone ? 1081 : 1061;
  if (slot >= 0 && slot <= 18) return 1001 + slot;
  static constexpr int kFrom19[] = {1051, 1053, 1055, 1057, 1059, 1061, 1063, 1062, 1050, 1050,
                                    1052, 1054, 1056, 1058, 1060, 1050};
  // Sixteen entries for slots 19 to 34: slot 25 takes entry 6, topic 1063. The topics follow no
  // simple rule here, and several slots share 1050.
  if (slot >= 19 && slot <= 34) return kFrom19[slot - 19];
  if ((slot >= 35 && slot <= 42) || slot == 55) return 1090;
  if (slot >= 43 && slot <= 53) return 1070 + (slot - 43);
  // 0 stands for no topic, and ShowCostDriverHelp then does nothing.
  return 0;
}

void ShowCostDriverHelp(int slot) {
  if (const int context = CostDriverHelpContext(slot); context != 0) platform::ShowHelpContext(context);
}

void ShowCostDriverEditor(QWidget* owner, int slot, bool constrainEnabled) {
  // The slot indexes the model's driver tables once the dialog loads, so it is checked before the
  // dialog is built.
  if (core::curest == nullptr || core::curest->model == nullptr || slot < 0 || slot >= models::kDriverCount) return;
  TCDEditDialog dialog(owner, slot, constrainEnabled);
  platform::RunModal(dialog);
}

// Zeros count as no saved position, so the next dialog opens at its owner's corner.
void ResetCostDriverEditorPosition() { LastPosition() = {}; }

void InstallCostDriverEditor() {
  MainMenuSeams& seams = menuSeams();
  // A handler already in place is kept, so calling this a second time changes nothing.
  if (!seams.CostDriverEditor) {
    // The main form is looked up when the editor is opened, not when the handler is installed.
    seams.CostDriverEditor = [](int slot) { ShowCostDriverEditor(MainPelmarForm, slot, true); };
  }
  if (!seams.CostDriverHelp) seams.CostDriverHelp = ShowCostDriverHelp;
}

}  // namespace ui
