// The wizards' computing code without a window: the lines Finish sends (name,
// size, model, scale drivers, cost drivers in the chosen model's words,
// reports), which driver pages the Cost Driver Wizard shows and in which
// order, its texts, its stars and the ratings a model leaves undefined.
#include <memory>

#include "core/Estimate.h"
#include "core/PadCopy.h"
#include "core/TextHelpers.h"
#include "models/Catalogue.h"
#include "models/ModelRecord.h"
#include "support/StartedProgram.h"
#include "ui/wizards/CostDriverWizardPages.h"
#include "ui/wizards/EstimateWizardLines.h"

namespace {

using namespace ui::wizard;

// Checks the functions that turn wizard choices into command lines, page lists and texts against
// results written out by hand. Each test runs in a program started with one estimate already
// present. Most tests only compare returned values, but the tests of naming and of Finish also
// send commands to that program and so depend on its estimate list.
class WizardLinesTest : public test_support::StartedProgram {
 protected:
  WizardLinesTest() : StartedProgram(test_support::StartOptions{.startupEstimate = true}) {}
  // Hands back the record the lookup found, not a copy, and const; a test that wants different
  // enabled drivers copies it first.
  const models::ModelRecord& Model(const char* name) {
    const models::ModelRecord* model = models::FindModelByName(name);
    EXPECT_NE(model, nullptr) << name;
    return *model;
  }
};

TEST_F(WizardLinesTest, SizeLineKeepsTheFieldsTextOnlyWhenItIsAnInteger) {
  // Accepted text keeps its padding, so five blanks and 12345 follow the keyword unchanged.
  // Rejected text, including an empty field, becomes a plain 0 with a single blank. The limit is
  // the signed 32-bit one: 2147483647 passes and 2147483648 does not.
  const struct {
    const char* text;
    const char* line;
  } cases[] = {
      {"       0", "DSI        0"},
      {"   12345", "DSI    12345"},
      {"99999999", "DSI 99999999"},
      {"", "DSI 0"},
      {"   12a45", "DSI 0"},
      {"9999999999", "DSI 0"},  // past 32 bits
      {"2147483647", "DSI 2147483647"},
      {"2147483648", "DSI 0"},
  };
  for (const auto& c : cases) EXPECT_EQ(SizeLine(c.text), c.line) << "[" << c.text << "]";
}

TEST_F(WizardLinesTest, ScaleDriversOneLinePerDriverNominalIncluded) {
  EXPECT_EQ(ScaleDriverLines({3, 3, 3, 3, 3}),
            (std::vector<std::string>{"PREC 3", "FLEX 3", "RESL 3", "TEAM 3", "PMAT 3"}));
  // The third rating is 0, so RESL gets no line at all, while the others keep their order. A 3 is
  // still sent, unlike a nominal cost driver.
  EXPECT_EQ(ScaleDriverLines({6, 1, 0, 2, 5}), (std::vector<std::string>{"PREC 6", "FLEX 1", "TEAM 2", "PMAT 5"}));
  EXPECT_EQ(ModelLine(true), "DBSELECT COCOMO_II.2000_Waterfall");
  EXPECT_EQ(ModelLine(false), "DBSELECT COCOMO_II.2000_MBASE");
}

TEST_F(WizardLinesTest, ReportsInTheirFixedOrder) {
  const struct {
    bool detail, activity, schedule;
    std::vector<std::string> lines;
  } cases[] = {
      {false, false, false, {}},
      {true, false, true, {"DETAIL", "SCHEDULE"}},
      {true, true, true, {"DETAIL", "ACTIVITY", "SCHEDULE"}},
      {false, true, false, {"ACTIVITY"}},
  };
  for (const auto& c : cases) EXPECT_EQ(ReportLines(c.detail, c.activity, c.schedule), c.lines);
}

// Lines of 13 characters at most: the keyword, a blank and the 8-character level.
TEST_F(WizardLinesTest, CostDriversNotNominalInSlotOrderInTheModelsWords) {
  const models::ModelRecord& model = Model(kTraditionalModel);
  DriverRatings ratings = NominalRatings();
  // With every driver nominal there is nothing to send.
  EXPECT_TRUE(CostDriverLines(ratings, model).empty());
  ratings[24] = 1;  // the last page
  ratings[12] = 6;
  ratings[6] = 2;
  ratings[2] = 5;  // a late page, an early slot
  ratings[0] = 0;
  ratings[19] = 4;
  // The lines follow the slot index, not the order of assignment above. Levels are right-aligned
  // in eight characters: 0 is extra lo, 1 very lo, 2 low, 4 high, 5 very hi and 6 extra hi. Slots
  // 19 and 24 go out as CD00 and CD05, keywords that the page abbreviations of this model do not
  // use.
  EXPECT_EQ(CostDriverLines(ratings, model),
            (std::vector<std::string>{"ACAP extra lo", "CPLX  very hi", "PCAP      low", "TIME extra hi",
                                      "CD00     high", "CD05  very lo"}));
}

TEST_F(WizardLinesTest, NameLineRenamesAtStartAndCreatesFromTheMenu) {
  // Puts a second estimate in the list, so that the last case clashes with it although the letters
  // differ in case.
  test_support::RunLine("ESTCREATE \"Mine\"");
  const struct {
    const char* name;
    bool startup;
    const char* line;
    const char* message;
  } cases[] = {
      {"Estimate1", true, "ESTNAME \"Estimate1\"", ""},
      {"Mine", true, "ESTNAME \"Mine\"", ""},  // at start the one estimate is renamed
      {"R&D (phase 2), 50% done", false, "ESTCREATE \"R&D (phase 2), 50% done\"", ""},
      {"mine", false, "ESTCREATE \"Estimate2\"",
       "An estimate named \"mine\" already exists.\rYour new estimate has been renamed to Estimate2"},
  };
  for (const auto& c : cases) {
    WizardChoices choices;
    choices.name = c.name;
    choices.startupMode = c.startup;
    // Starts with stale text, so the cases expecting an empty message prove that NameLine clears
    // it.
    std::string message = "old";
    EXPECT_EQ(NameLine(choices, message), c.line);
    EXPECT_EQ(message, c.message);
  }
}

TEST_F(WizardLinesTest, FinishWithTheDefaultsAtStartLeavesOneEstimate) {
  WizardChoices choices;
  choices.name = "Estimate1";
  choices.startupMode = true;
  choices.sizeText = "       0";
  // Slot 13 is the one driver moved off nominal, and it accounts for the TOOL line expected below.
  choices.driverRatings[13] = 5;
  choices.schedule = true;
  std::vector<std::string> sent;
  std::vector<std::string> informed;
  RunWizardCommands(
      choices,
      [&](const std::string& line) {
        sent.push_back(line);
        // Each line is run as soon as it is sent, so a later line meets the state the earlier ones
        // left, and a line the program refuses is reported by its text.
        EXPECT_EQ(test_support::RunLine(line), "OK") << line;
      },
      [&](const std::string& message) { informed.push_back(message); });
  EXPECT_EQ(sent,
            (std::vector<std::string>{"ESTNAME \"Estimate1\"", "DSI        0", "DBSELECT COCOMO_II.2000_Waterfall",
                                      "PREC 3", "FLEX 3", "RESL 3", "TEAM 3", "PMAT 3", "TOOL  very hi", "SCHEDULE"}));
  EXPECT_TRUE(informed.empty());
  // Stops the test here on an empty list, because the next checks dereference its head.
  ASSERT_NE(core::EstimateList, nullptr);
  // No second entry means that the startup estimate was renamed rather than joined by a new one.
  EXPECT_EQ(core::EstimateList->next, nullptr);
  EXPECT_EQ(core::EstimateList->name.str(), "Estimate1");
  EXPECT_EQ(core::curest->model, models::FindModelByName(kTraditionalModel));
}

// The seventeen COCOMO II drivers, in the order of the pages (hand-listed).
TEST_F(WizardLinesTest, DriverPagesOfTheChosenModelInPageOrder) {
  const std::vector<std::string> cocomoII{"ACAP", "APEX", "PCAP", "PLEX", "LTEX", "PCON", "TOOL", "SITE", "SCED",
                                          "TIME", "STOR", "PVOL", "RELY", "DATA", "CPLX", "RUSE", "DOCU"};
  for (const char* name : {kTraditionalModel, kRupModel}) {
    const models::ModelRecord& model = Model(name);
    std::vector<std::string> shown;
    // Slots are turned into abbreviations so that the order can be compared with the readable
    // list.
    for (int slot : DriverPageSlots(model)) shown.push_back(DriverAbbreviation(model, slot));
    EXPECT_EQ(shown, cocomoII) << name;
  }
  // A model that enables a slot outside the list, and one that drops a listed one.
  auto model = std::make_unique<models::ModelRecord>(Model(kTraditionalModel));
  // Slot 40 has no place in the page order, so enabling it adds no page. Dropping slot 0 and
  // adding slot 15 cancel out: 17 - 1 + 1 = 17.
  model->DriverEnabled[40] = 1;
  model->DriverEnabled[0] = 0;
  model->DriverEnabled[15] = 1;
  const std::vector<int> pageSlots = DriverPageSlots(*model);
  EXPECT_EQ(pageSlots.size(), 17u);
  // With ACAP gone, the next driver in page order, slot 1, moves up to the first page.
  EXPECT_EQ(pageSlots[0], 1);
  EXPECT_EQ(pageSlots[5], 15);  // VEXP comes after the three platform and personnel ones
  // With every slot disabled the list must come back empty.
  for (int d = 0; d < models::kDriverCount; ++d) model->DriverEnabled[d] = 0;
  EXPECT_TRUE(DriverPageSlots(*model).empty());
}

TEST_F(WizardLinesTest, StarsRiseFromTheBottomAndFillUpToThePage) {
  // Tops are measured downwards, so star 1 has the largest value. The two ends lie 368 apart,
  // which is 23 per star over 16 steps if they are evenly spaced.
  EXPECT_EQ(StarTop(1), 417);
  EXPECT_EQ(StarTop(17), 49);
  const struct {
    int star, page;
    bool filled;
  } cases[] = {{1, 0, false}, {1, 1, true}, {2, 1, false}, {5, 5, true}, {6, 5, false}, {17, 20, true}};
  // A star is filled when its number is not above the page's: on page 5 star 5 is filled and star
  // 6 is not. Page 0 fills none, and a page number beyond 17 is accepted.
  for (const auto& c : cases) EXPECT_EQ(StarFilled(c.star, c.page), c.filled) << c.star << " on " << c.page;
}

TEST_F(WizardLinesTest, TextsAndUndefinedRatings) {
  const models::ModelRecord& model = Model(kTraditionalModel);
  // The long name is a padded field, so its trailing blanks must go before the comparison.
  EXPECT_EQ(DriverCaption(model, 0), "ACAP -- " + core::TrimTrailing(core::FieldText(model.DriverLongName[0])));
  EXPECT_EQ(DriverQuestion(22), "Is the team split among several sites?  How do they communicate?");
  EXPECT_EQ(DriverLevelText(22, 2), "Multi-city and multi-company.  Phone & fax.");
  EXPECT_EQ(DriverLevelText(19, 1), "<= 2 months");
  EXPECT_EQ(DriverHint(19), "\"Platform\" includes the HW and SW infrastructure (GUI, DBMS, network, etc.)");
  const struct {
    int slot, rating;
    const char* text;
    bool defined;
  } cases[] = {
      {0, 6, "", false},
      {0, 0, "", false},
      {0, 5, "90th percentile -- your best team", true},
      {12, 1, "", false},
      {12, 6, "95% use of available execution time", true},
      {2, 6, "Microcode, difficult numerical analysis, natural language interface", true},
      {8, 1, "", false},
      {8, 2, "None", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DriverLevelText(c.slot, c.rating), c.text) << c.slot << "/" << c.rating;
    // The text and the flag have to agree: in these cases a rating the model leaves undefined has
    // an empty description, and a defined one has words.
    EXPECT_EQ(RatingDefined(model, c.slot, c.rating), c.defined) << c.slot << "/" << c.rating;
  }
  // A slot without texts of its own.
  EXPECT_TRUE(DriverQuestion(15).empty());
  // The fallback is a single blank, not the empty string that stands for an undefined rating.
  EXPECT_EQ(DriverLevelText(15, 3), " ");
  // Rating 7 is one past extra hi, the highest level, and gets the same blank even in a slot that
  // has texts.
  EXPECT_EQ(DriverLevelText(0, 7), " ");
}

}  // namespace
