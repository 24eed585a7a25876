// The cost-driver rows of the "Drivers && Size" page: their places on the
// driver grid, captions and hints by the model, each driver's rating with the
// spin arrows it allows, the group frames and the size summary; and the
// component's effort adjustment factor in the status bar.
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <array>

#include "core/Component.h"
#include "core/DisplayNames.h"
#include "core/Estimate.h"
#include "core/NumberText.h"
#include "core/PadCopy.h"
#include "core/Params.h"
#include "ui/main/MainMenus.h"
#include "ui/main/MainPageControls.h"
#include "ui/main/MainTotals.h"
#include "ui/main/MainPages.h"
#include "ui/controls/MySpinButton.h"
#include "ui/main/TotalsTexts.h"

namespace ui {

using namespace pages;

namespace {


// Both tables are zero until SetDriverGridPositions runs; rows laid out before that would all land
// in the panel's corner. Entry 0 is a filler, as rows and columns count from 1.
std::array<int, 11> gridY{};
std::array<int, 4> gridX{};

core::ComponentRecord* CurrentComponent() { return core::curest ? core::curest->curcomponent : nullptr; }

// Cuts trailing blanks and control characters and keeps leading ones; blank text becomes empty.
// The bytes are compared unsigned, since accented letters could otherwise count as negative and be
// cut off.
std::string Trimmed(std::string text) {
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.pop_back();
  return text;
}

// The title is a sibling of the frame set 8 above its top edge. Its filled background and the
// raise make it break the frame line instead of being crossed by it.
void MakeGroupFrame(QWidget* panel, const char* frame, const char* title, int left, int top, int height,
                    const char* caption) {
  Make<QFrame>(panel, frame, left, top, 167, height)->setFrameShape(QFrame::StyledPanel);
  QLabel* t = MakeLabel(panel, title, QString::fromLatin1(caption), left + 10, top - 8);
  t->setAutoFillBackground(true);
  t->raise();
}

// Takes the same rectangle as the "Understanding" group, 188, 162, 167 by 99, which
// BuildDriverPageControls hides for that reason.
void BuildSizeSummary(QWidget* panel) {
  QFrame* summary = Make<QFrame>(panel, "Panel_for_Size_Summary", 188, 162, 167, 99);
  summary->setFrameShape(QFrame::StyledPanel);
  QLabel* title = MakeLabel(panel, "Panel_for_Size_Label", QStringLiteral("Size"), 198, 154);
  title->setAutoFillBackground(true);
  title->raise();
  MakeLabel(summary, "SizeLabel", QStringLiteral("Size:"), 6, 28, 64, 16);
  if (TMyEdit* size = Form().Field("CEDSI")) {
    // The field is moved into the summary, so its place is given in the summary's coordinates. Qt
    // hides a widget when its parent changes, so it must be shown again.
    size->setParent(summary);
    size->setGeometry(70, 25, 80, 22);
    size->show();
  }
  QLabel* mark = MakeLabel(summary, "DSI_Triangle_Image", QStringLiteral("\u25B8"), 152, 33, 10, 10);
  mark->hide();
  MakeLabel(summary, "DevelopedLabel", QStringLiteral("Developed:"), 6, 44, 64, 16)->hide();
  MakeLabel(summary, "DevelopedSLOCLabel", QString(), 70, 44, 80, 16)->setAlignment(Qt::AlignRight);
  MakeLabel(summary, "CSourceLabel", QStringLiteral("Method:"), 6, 60, 64, 16);
  MakeLabel(summary, "CSource", QString(), 70, 60, 95, 16);
}

void ShowArrows(int slot, bool up, bool down) {
  TMySpinButton* spin = Form().DriverSpinButton[slot];
  spin->SetUpEnabled(up);
  spin->SetDownEnabled(down);
}

// The range is checked first, so a step past either end, such as -1 or 7, is refused without a
// look-up.
bool Defined(int slot, int rating) {
  return rating >= 0 && rating <= 6 && core::DriverValueAtRating(slot, 1, rating) > models::kUndefinedMultiplier;
}

}  // namespace

namespace pages {

void BuildDriverPageControls() {
  QWidget* panel = Find<QWidget>("CostDriverPanel");
  panel->setGeometry(4, 2, 539, 264);
  MakeGroupFrame(panel, "Bevel11", "CDTitle11", 6, 8, 142, "Personnel");
  MakeGroupFrame(panel, "Bevel12", "CDTitle12", 188, 8, 142, "Platform");
  MakeGroupFrame(panel, "Bevel13", "CDTitle13", 370, 8, 142, "Product");
  MakeGroupFrame(panel, "Bevel21", "CDTitle21", 6, 162, 99, "Project");
  MakeGroupFrame(panel, "Bevel22", "CDTitle22", 188, 162, 99, "Understanding");
  MakeGroupFrame(panel, "Bevel23", "CDTitle23", 370, 162, 99, "User Defined");
  Find<QWidget>("Bevel22")->hide();
  Find<QWidget>("CDTitle22")->hide();
  BuildSizeSummary(panel);
  // The frames are made after the driver controls and would lie on top of them, so the controls
  // are raised once the frames stand.
  for (int slot = 0; slot < kDriverSlots; ++slot) {
    Form().DriverButton[slot]->raise();
    Form().DriverRatingLabel[slot]->raise();
    Form().DriverSpinButton[slot]->raise();
  }
}

}  // namespace pages

void SetDriverGridPositions() {
  // Rows 1 to 6 lie 22 apart inside the upper frames, which end at 150; rows 7 to 10 start again
  // at 171 inside the lower frames. Each column begins 10 to the right of its frame's left edge,
  // as 16 against 6.
  gridY = {0, 16, 38, 60, 82, 104, 126, 171, 193, 215, 237};
  gridX = {0, 16, 198, 380};
}

int DriverGridY(int row) { return row >= 1 && row <= 10 ? gridY[row] : 0; }
int DriverGridX(int column) { return column >= 1 && column <= 3 ? gridX[column] : 0; }

void LayoutDriverRows() {
  if (Replaying() || core::curest == nullptr || core::curest->model == nullptr) return;
  const models::ModelRecord& m = *core::curest->model;
  TMainPelmarForm& form = Form();
  for (int slot = 0; slot < kDriverSlots; ++slot) {
    QPushButton* button = form.DriverButton[slot];
    QLabel* label = form.DriverRatingLabel[slot];
    TMySpinButton* spin = form.DriverSpinButton[slot];
    if (m.DriverEnabled[slot] == 0) {
      // A driver the model does not use loses its hints and its three controls, and the rest of
      // the loop is skipped for it.
      for (QWidget* w : {static_cast<QWidget*>(button), static_cast<QWidget*>(label), static_cast<QWidget*>(spin)}) {
        SetHint(w, "");
        w->hide();
      }
      continue;
    }
    button->move(DriverGridX(m.DriverColumn[slot]), DriverGridY(m.DriverRow[slot]));
    // The label and the arrows are placed from the button's position, so the button has to be
    // moved first.
    label->move(button->x() + 57, button->y() + 2);
    spin->move(button->x() + 127, button->y());
    const auto& stored = m.DriverAbbrev[slot];
    // The stored length is capped at the size of the array, so a larger number cannot read past
    // its end.
    const std::string abbrev =
        Trimmed(std::string(stored.Chars.data(), std::min<size_t>(stored.Length, stored.Chars.size())));
    // The caption is cut at seven characters: "RELY" gives "RELY...", while a name of five letters
    // keeps two dots.
    const std::string caption = (abbrev + "...").substr(0, 7);
    button->setText(Q(caption));
    SetHint(button, Trimmed(core::FieldText(m.DriverLongName[slot])) + "  (right-click for Help)");
    SetHint(label, "This is the setting for the " + abbrev + " cost driver");
    SetHint(spin, "Use this spin button or the \"" + caption + "\" button to change the rating");
    button->show();
    label->show();
    spin->show();
  }
}

// A rating is judged by its multiplier and shown by its level name; a plain value is judged and
// shown as itself, with four decimals. FillInDriverRating compares the result with the word
// "Undefined", so that word must stay the same in both places.
std::string DriverRatingText(bool rated, int rating, float multiplier, float value) {
  if (rated) {
    if (multiplier < models::kUndefinedMultiplier) return "Undefined";
    return core::RatingLevelName(static_cast<core::RatingLevel>(rating), true);
  }
  if (value < models::kUndefinedMultiplier) return "Undefined";
  return core::FormatReal(8, 4, value);
}

void FillInDriverRating(int slot) {
  core::ComponentRecord* c = CurrentComponent();
  if (Replaying() || c == nullptr || core::curest->model == nullptr || slot < 0 || slot >= kDriverSlots) return;
  if (core::curest->model->DriverEnabled[slot] == 0) return;
  bool sameasdev = false, rated = false;
  uint8_t rating = 0;
  float value = 0;
  core::EffectiveDriverRating(c, slot, true, sameasdev, rated, rating, value);
  const float multiplier = rated ? core::DriverMultiplier(c, slot, true, 1) : value;
  const std::string text = DriverRatingText(rated, rating, multiplier, value);
  Form().DriverRatingLabel[slot]->setText(Q(text));
  // Without a defined rating there is nothing to step from, so both arrows go off.
  if (text == "Undefined" || !rated) {
    ShowArrows(slot, false, false);
  } else {
    // An arrow is on when the next level that way has a multiplier. At 5 the up arrow depends on
    // level 6 and the down arrow on level 4; at 6 there is no up and at 0 no down.
    ShowArrows(slot, rating < 6 && Defined(slot, rating + 1), rating > 0 && Defined(slot, rating - 1));
  }
  const bool editor = static_cast<bool>(menuSeams().CostDriverEditor);
  // The button works only when an editor has been supplied, and for cdSCED only on a component of
  // level 1.
  Form().DriverButton[slot]->setEnabled(editor && (slot != core::cdSCED || c->level == 1));
  // Must come after the arrows are set above, because it overrides them.
  if (slot == core::cdSCED && c->level != 1) ShowArrows(slot, false, false);
}

void FillInEAF() {
  core::ComponentRecord* c = CurrentComponent();
  // Without a component the panel keeps the text it had.
  if (Replaying() || c == nullptr) return;
  SetStatusPanel(2, EafText(c));
}

}  // namespace ui
