// Each driver row's rating text and spin arrows, the schedule constraint that
// only the top component sets, and the EAF in the status bar.
#include "PagesFixture.h"
#include "core/Component.h"
#include "models/BuiltinModels.h"
#include "ui/controls/MySpinButton.h"

namespace {

using pages_test::PagesTest;

using models::kACAP;
using models::kSCED;

struct RatingCase {
  const char* line;
  const char* text;
  bool up, down;
};

TEST_F(PagesTest, RatingLabelsAndArrowsFollowTheDriversSetting) {
  StartWith(pages_test::kCocomoII);
  const RatingCase cases[] = {
      {"ACAP nominal", "   Nominal", true, true},
      {"ACAP high", "      High", true, true},
      // COCOMO II defines no extra-high or extra-low ACAP: the arrows stop.
      {"ACAP very hi", " Very High", false, true},
      {"ACAP very lo", "  Very Low", true, false},
      {"ACAP 1.15", "  1.1500", false, false},
  };
  for (const RatingCase& c : cases) {
    SCOPED_TRACE(c.line);
    Run(c.line);
    core::hooks().FillInDriverRating(kACAP);
    EXPECT_EQ(form().DriverRatingLabel[kACAP]->text().toStdString(), c.text);
    EXPECT_EQ(form().DriverSpinButton[kACAP]->UpButton()->isEnabled(), c.up);
    EXPECT_EQ(form().DriverSpinButton[kACAP]->DownButton()->isEnabled(), c.down);
  }
}

TEST_F(PagesTest, SubcomponentShowsTheInheritedRatingAndCannotSetTheScheduleConstraint) {
  ui::menuSeams().CostDriverEditor = [](int) {};  // the driver buttons open it
  StartWith(pages_test::kCocomoII);
  Run("ACAP high");
  for (int slot : {kACAP, kSCED}) core::hooks().FillInDriverRating(slot);
  EXPECT_TRUE(form().DriverButton[kSCED]->isEnabled());
  Run("subcomp \"Part\"");
  ASSERT_EQ(core::curest->curcomponent->level, 2);
  for (int slot : {kACAP, kSCED}) core::hooks().FillInDriverRating(slot);
  EXPECT_EQ(form().DriverRatingLabel[kACAP]->text(), QStringLiteral("      High"));
  EXPECT_FALSE(form().DriverButton[kSCED]->isEnabled());
  EXPECT_FALSE(form().DriverSpinButton[kSCED]->UpButton()->isEnabled());
  EXPECT_FALSE(form().DriverSpinButton[kSCED]->DownButton()->isEnabled());
}

TEST(DriverRatingText, RatingsValuesAndUndefined) {
  EXPECT_EQ(ui::DriverRatingText(true, 3, 1.0F, 0), "   Nominal");
  EXPECT_EQ(ui::DriverRatingText(true, 6, 1.2F, 0), "Extra High");
  EXPECT_EQ(ui::DriverRatingText(true, 0, 0.00009F, 0), "Undefined");
  EXPECT_EQ(ui::DriverRatingText(false, 0, 0, 1.15F), "  1.1500");
  EXPECT_EQ(ui::DriverRatingText(false, 0, 0, 0.00009F), "Undefined");
}

// The EAF is the component's effort over its enabled development phases over
// its nominal effort.
TEST_F(PagesTest, EafPanelShowsEffortOverNominalEffort) {
  StartWith(pages_test::kCocomo81);
  core::ComponentRecord* c = core::curest->curcomponent;
  c->nominalpdtop5 = 10;
  c->effort = {};
  c->effort[0] = 5;  // outside the development phases
  c->effort[1] = 2;
  c->effort[2] = 3;
  c->effort[3] = 2.765F;
  c->effort[4] = 1;
  c->effort[7] = 9;  // maintenance
  ui::FillInEAF();
  EXPECT_EQ(Text("StatusPanel2"), "EAF: 0.8765");
  c->nominalpdtop5 = 0;
  ui::FillInEAF();
  EXPECT_EQ(Text("StatusPanel2"), " ");
}

}  // namespace
