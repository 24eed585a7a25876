// The Cost Driver Editor opened from a driver row's button: what it shows of
// the model's ratings, the one line its OK sends from what changed, the SCED
// acceleration, a failed command, help and its remembered place.
#include <QDir>
#include <QGroupBox>
#include <QRadioButton>
#include <QTest>
#include <functional>

#include "DialogGestures.h"
#include "PagesFixture.h"
#include "support/PageGeometry.h"
#include "core/Component.h"
#include "models/BuiltinModels.h"
#include "platform/HelpRequests.h"
#include "platform/qt/ModalRunner.h"
#include "ui/dialogs/CostDriverEditor.h"
#include "ui/controls/MyEdit.h"
#include "ui/controls/MySpinButton.h"

namespace {

using dialog_test::Click;
using dialog_test::In;
using pages_test::PagesTest;

// Drives the Cost Driver Editor as a user would, with real clicks starting at a driver row's
// button on the main window, and checks the command lines that come out. Edit is the path most
// tests take: it installs a modal observer, clicks the button, lets the test's gestures run inside
// the open dialog, and returns the lines sent in between. Expectations on the dialog therefore sit
// in the gestures, and those on its result come after Edit returns. The last tests check the help
// contexts and the multiplier's range without a dialog, then the look of each layout.
void TypeOver(QDialog& d, const char* name, const char* text) { dialog_test::Type(d, name, text, false); }

using models::kACAP;
using models::kRELY;
using models::kRUSE;
using models::kSCED;

class EditorTest : public PagesTest {
 protected:
  void TearDown() override {
    // The observer and the remembered position outlive a single test, so both are cleared here;
    // otherwise a later test could open its editor where an earlier one left it.
    platform::InstallModalObserver(nullptr);
    ui::ResetCostDriverEditorPosition();
    PagesTest::TearDown();
  }
  // Clicks the driver's button on the main window; the gestures run on the
  // editor once it is on screen. The lines sent meanwhile are handed back.
  std::vector<std::string> Edit(int slot, const std::function<void(ui::TCDEditDialog&)>& gestures) {
    opened_ = 0;
    // The lambda holds references to this call's arguments, so it must be uninstalled before Edit
    // returns.
    platform::InstallModalObserver([&](QDialog& dialog) {
      auto* editor = dynamic_cast<ui::TCDEditDialog*>(&dialog);
      ASSERT_NE(editor, nullptr);
      ++opened_;
      gestures(*editor);
      // Gestures may leave the editor open, as after a refused command. Cancel then closes it and
      // adds no line to the result.
      if (editor->isVisible()) Click(*editor, "CancelButton");
    });
    // Reading the lines also empties the list, so this drops what the test's own setup commands
    // sent.
    LinesSent();
    QPushButton* button = form().DriverButton[slot];
    EXPECT_TRUE(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    Settle();
    platform::InstallModalObserver(nullptr);
    // Without this count, a button that opened nothing would let a test pass with none of its
    // gestures run.
    EXPECT_EQ(opened_, 1);
    return LinesSent();
  }
  static std::string LabelText(QDialog& d, const char* name) { return In<QLabel>(d, name)->text().toStdString(); }
  int opened_ = 0;
};

TEST_F(EditorTest, OkSendsOneLineBuiltFromWhatChanged) {
  StartWith(pages_test::kCocomoII);
  struct Case {
    const char* what;
    std::vector<const char*> clicks;
    const char* typed;  // into the development multiplier, after the clicks
    // Empty when OK must close the editor without sending anything.
    std::vector<std::string> sent;
  } cases[] = {
      {"no change", {}, nullptr, {}},
      {"Nominal to High", {"HighButton"}, nullptr, {"ACAP h"}},
      {"maintenance alone to Low", {"MNLowButton"}, nullptr, {"ACAP (l)"}},
      {"both parts", {"VLowButton", "MNHighButton"}, nullptr, {"ACAP vl (h)"}},
      {"there and back again", {"HighButton", "NominalButton"}, nullptr, {}},
      {"typed multiplier", {"MultiplierButton"}, "1.25", {"ACAP 1.25"}},
      {"maintenance inherits", {"MNInheritedButton"}, nullptr, {}},  // disabled on the top component
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one estimate, so both parts are put back first. Without this, the High set
    // by the second case would still stand when the third changes maintenance alone.
    Run("ACAP n");
    Run("ACAP (=)");
    const auto sent = Edit(kACAP, [&](ui::TCDEditDialog& d) {
      for (const char* name : c.clicks) Click(d, name);
      if (c.typed != nullptr) {
        // Choosing the multiplier button moves the focus into its field. The text is typed without
        // Return, so OK itself has to pick it up.
        EXPECT_TRUE(In(d, "Multiplier")->hasFocus());
        TypeOver(d, "Multiplier", c.typed);
      }
      Click(d, "OKButton");
      EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(sent, c.sent);
  }
}

TEST_F(EditorTest, ShowsTheModelsMultipliersAndGreysUndefinedRatings) {
  StartWith(pages_test::kCocomoII);
  Run("ACAP h");
  // A known value set before opening, so that the check after closing can tell whether it was
  // restored.
  core::curest->calcmodel = 1;
  Edit(kACAP, [](ui::TCDEditDialog& d) {
    EXPECT_EQ(LabelText(d, "CDLabel"), "ACAP");
    EXPECT_TRUE(In<QRadioButton>(d, "HighButton")->isChecked());
    EXPECT_EQ(In<QRadioButton>(d, "InheritedButton")->text(), QStringLiteral("Inherit Model Default"));
    EXPECT_EQ(LabelText(d, "NominalLabel"), "1.0000");
    // COCOMO II gives ACAP no extra ratings
    for (const char* name : {"XHighButton", "XLowButton"}) EXPECT_FALSE(In(d, name)->isEnabled()) << name;
    for (const char* name : {"XHighLabel", "XLowLabel"}) EXPECT_TRUE(In(d, name)->isHidden()) << name;
    EXPECT_TRUE(In(d, "VHighButton")->isEnabled());
    // The field opens up only with the multiplier button, and here a rating, High, is chosen.
    EXPECT_FALSE(In(d, "Multiplier")->isEnabled());
    EXPECT_EQ(LabelText(d, "Acceleration"), "---");
  });
  EXPECT_EQ(core::curest->calcmodel, 1);  // read as intermediate, put back
}

TEST_F(EditorTest, NoMaintenanceChoiceForReliabilityReuseAndSchedule) {
  StartWith(pages_test::kCocomoII);
  for (int slot : {kRELY, kRUSE, kSCED, kACAP}) {
    SCOPED_TRACE(slot);
    const bool allowed = slot == kACAP;
    Edit(slot, [&](ui::TCDEditDialog& d) {
      for (const char* name : {"MNEqualButton", "MNLowButton", "MNHighButton", "MNMultiplierButton"}) {
        EXPECT_EQ(In(d, name)->isEnabled(), allowed) << name;
      }
      // RELY and RUSE still show the maintenance group, only greyed; for SCED it is hidden and the
      // notes box is shown.
      EXPECT_EQ(In(d, "MNCDs")->isVisible(), slot != kSCED);
      EXPECT_EQ(In(d, "NotesBox")->isVisible(), slot == kSCED);
      Click(d, "MNLowButton");
      Click(d, "OKButton");
    });
  }
}

TEST_F(EditorTest, ScheduleAccelerationMovesInWholePercentWithinItsBounds) {
  StartWith(pages_test::kCocomoII);
  Run("SCED n");
  const auto sent = Edit(kSCED, [](ui::TCDEditDialog& d) {
    auto* spin = In<ui::TMySpinButton>(d, "AccelerateButton");
    EXPECT_EQ(LabelText(d, "Acceleration"), "100.0");
    EXPECT_FALSE(spin->isEnabled());
    Click(d, "LowButton");  // the model's schedule for Low
    EXPECT_EQ(LabelText(d, "Acceleration"), " 85.0");
    Click(d, "MultiplierButton");
    EXPECT_TRUE(spin->isEnabled());
    // Ninety steps of one percent reach 10.0 even from 100.0. From Low's 85.0 it takes 75, and the
    // other fifteen must leave the value at the bound.
    for (int i = 0; i < 90; ++i) QTest::mouseClick(spin->DownButton(), Qt::LeftButton);
    EXPECT_EQ(LabelText(d, "Acceleration"), " 10.0");
    QTest::mouseClick(spin->UpButton(), Qt::LeftButton);
    EXPECT_EQ(LabelText(d, "Acceleration"), " 11.0");
    Click(d, "OKButton");
  });
  // The acceleration travels behind the multiplier, which is sent although nothing was typed into
  // it.
  EXPECT_EQ(sent, (std::vector<std::string>{"SCED 1.0000  11.0"}));
}

TEST_F(EditorTest, FailedCommandKeepsTheEditorOpenOnTheMultiplier) {
  StartWith(pages_test::kCocomoII);
  const auto sent = Edit(kACAP, [](ui::TCDEditDialog& d) {
    Click(d, "MultiplierButton");
    // Just below 0.0001, the smallest multiplier the ValidRange test accepts.
    TypeOver(d, "Multiplier", "0.0000");
    QWidget* field = In(d, "Multiplier");
    Click(d, "OKButton");
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(field->hasFocus());
  });
  // The line is sent even though it is refused: the failure comes back from the command, with a
  // message box, and the editor stays open.
  EXPECT_EQ(sent, (std::vector<std::string>{"ACAP 0.0000"}));
  EXPECT_FALSE(boxes_.Shown().empty());
}

TEST_F(EditorTest, HelpAndRememberedPlace) {
  StartWith(pages_test::kCocomoII);
  platform::ClearHelpRequests();
  QPoint closedAt;
  Edit(kRELY, [&](ui::TCDEditDialog& d) {
    QTest::keyClick(&d, Qt::Key_F1);
    Click(d, "HelpButton");
    d.move(d.pos() + QPoint(40, 30));
    // Taken before OK, while the frame is still on screen at the place to be remembered.
    closedAt = d.frameGeometry().topLeft();
    Click(d, "OKButton");
  });
  // F1 and the Help button ask for the same context, one request each.
  EXPECT_EQ(platform::HelpRequests(), (std::vector<int>{1008, 1008}));
  // Opened for another driver on purpose: the place is shared between drivers, not kept for each
  // slot.
  Edit(kACAP, [&](ui::TCDEditDialog& d) { EXPECT_EQ(d.frameGeometry().topLeft(), closedAt); });
}

TEST(CostDriverHelp, ContextsBySlot) {
  // The listed slots from 0 to 18 map to slot + 1001, so 6 gives 1007. Later ones do not follow
  // that sum, and some share a context, as 27 and 34 do with 1050.
  const std::pair<int, int> cases[] = {{0, 1001}, {9, 1010}, {18, 1019}, {6, 1007}, {13, 1014}, {54, 1081},
                                       {19, 1051}, {26, 1062}, {27, 1050}, {34, 1050}, {33, 1060},
                                       {35, 1090}, {55, 1090}, {43, 1070}, {53, 1080}};
  for (auto [slot, context] : cases) EXPECT_EQ(ui::CostDriverHelpContext(slot), context) << slot;  // no estimate
}

TEST(MultiplierText, ValidRange) {
  // The edges are 0.0001 and 9.9999, both accepted; 0.00009, 10.0, plain letters and empty text
  // are refused.
  const std::pair<const char*, bool> cases[] = {{"1.25", true},   {"0.0001", true}, {"0.00009", false},
                                                {"9.9999", true}, {"10.0", false},  {"abc", false},
                                                {"", false}};
  for (auto [text, valid] : cases) EXPECT_EQ(ui::MultiplierTextValid(text), valid) << text;
}

// A picture of the editor for each layout, to look at.
// Each editor as the user sees it: every caption whole and uncovered (the
// "%" after the schedule acceleration beside its spin button too), every
// field uncovered; the pictures go to PELMAR_SCREENSHOTS when it is set.
TEST_F(EditorTest, ScreenshotsShowEveryCaptionWholeAndUncovered) {
  const QByteArray folder = qgetenv("PELMAR_SCREENSHOTS");
  // The int{} gives every pair the same type, which the braced list needs for its element type to
  // be deduced.
  for (auto [model, slot] : {std::pair{pages_test::kCocomoII, int{kACAP}}, std::pair{pages_test::kCocomoII, int{kSCED}},
                             std::pair{pages_test::kCosysmo, 43}}) {
    StartWith(model);
    Edit(slot, [&](ui::TCDEditDialog& d) {
      SCOPED_TRACE(std::string(model) + " slot " + std::to_string(slot));
      page_geometry::CheckTexts<QLabel>(&d, &d);
      page_geometry::CheckTexts<QAbstractButton>(&d, &d);
      page_geometry::CheckFields(&d);
      const QImage image = d.grab().toImage();
      EXPECT_FALSE(image.isNull());
      // The checks above run either way; only saving depends on the variable. The folder must
      // already exist, since saving does not create it, and model and slot in the name keep the
      // pictures apart.
      if (!folder.isEmpty()) {
        image.save(QDir(QString::fromLocal8Bit(folder))
                       .filePath(QStringLiteral("cost_driver_editor_%1_%2.png").arg(model).arg(slot)));
      }
    });
  }
}

}  // namespace
