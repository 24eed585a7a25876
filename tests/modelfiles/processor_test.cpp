// The model command processor: word counts, range checks and the numbered
// error of every refusal, as one table of (line, expected error), and the
// effects of the codes whose effect is more than storing the value.
#include <algorithm>
#include <cmath>
#include <functional>

#include "ModelFileTestSupport.h"
#include "core/TextHelpers.h"
#include "support/WideText.h"

namespace modelfile_test {
namespace {

// Sits below zero because the error numbers in the tables are positive, so one int column can hold
// both outcomes.
constexpr int kAccepted = -1;

using test_support::WideText;

// One row of the table: a command line as the processor receives it, and what Run must return for
// it.
struct ProcessorCase {
  std::string line;
  int error;  // kAccepted, or the error shown
};

// Fixture for the command tests. After the base set-up it builds the built-in models and keeps one
// fresh COCOMO 85 model in model_. Tests that send several lines to model_ depend on their order,
// since an accepted line stays in effect for the next; the table tests make a new model for each
// row instead.
class Processor : public ModelFileTest {
 protected:
  void SetUp() override {
    ModelFileTest::SetUp();
    // The name checks need other models to clash with: "92 COCOMO_85" and "1 cocomo_87" are
    // refused with 5 because those names are taken. A failure here is fatal, so the test body does
    // not run with a null model_.
    ASSERT_TRUE(models::BuildBuiltInModels());
    model_ = FreshCocomo85();
  }
  std::unique_ptr<ModelRecord> model_;
};

// Makes a line of exactly count words, the code itself being the first, so the loop starts at 1:
// Words(3, "5") gives "5 w w". A count of 1 gives the code alone.
std::string Words(int count, const std::string& code) {
  std::string line = code;
  for (int k = 1; k < count; ++k) line += " w";
  return line;
}

// Rows mostly come as neighbours on either side of a bound: "40 10" is refused and "40 9.99"
// accepted, "65 8" refused and "65 7" accepted. When a range changes, both rows of the pair have
// to move. The order of the rows has no effect, because each runs on its own model.
const std::vector<ProcessorCase> kModelCases = {
    // Not commands, and wrong word counts.
    {"", 2}, {"   ", 2}, {"abc 1", 2}, {"18 1", 2}, {"21 1", 2}, {"22 1", 2}, {"30 1", 2}, {"32 1", 2},
    {"116 1", 2}, {"921 x", 2}, {"995 x", 2}, {"-1 x", 2}, {"1034 1", 2}, {"10", 2}, {"10 x y", 2},
    {"10 x", kAccepted}, {"5 1 2", 2}, {Words(20, "5"), 2}, {Words(15, "3"), kAccepted},
    // General settings.
    {"5 0", 3}, {"5 1000", 3}, {"5 x", 3}, {"5 152", kAccepted}, {"6 1000", 16}, {"6 -1", 16}, {"6 999", kAccepted},
    {"7 O", 14}, {"7 \"\"", 14}, {"7 embedded", kAccepted}, {"8 x", 4}, {"8 S", 4}, {"8 y", kAccepted},
    {"9 D", 68}, {"9 d", kAccepted}, {"11 1000", 16}, {"12 -5", 16}, {"13 999", kAccepted}, {"14 6", 15},
    {"14 5", kAccepted},
    // Multipliers.
    {"15 56 3 1", 9}, {"15 0 7 1", 9}, {"15 0 3 10", 9}, {"15 0 3 -0.1", 9}, {"15 0 3 1x", 9},
    {"15 0 3 9.99991", kAccepted}, {"16 0 3 9.9999", kAccepted}, {"17 0 3 5 1", 9}, {"17 0 3 4 1", kAccepted},
    // Size classes.
    {"19 5 1", 9}, {"19 0 0", 9}, {"19 0 -1", 9}, {"19 0 40000", 9}, {"19 1 40", 7}, {"19 1 3", kAccepted},
    {"19 999 x", kAccepted},
    // Phase shares: phase codes, and 0 only for RQ, TX and phases the model leaves out.
    {"20 0 6 0 5", 9}, {"20 0 200 0 5", 9}, {"20 3 1 0 5", 9}, {"20 0 1 5 5", 9}, {"20 0 1 0 0", 9},
    {"20 0 1 0 0.0008", 9}, {"20 0 1 0 100.01", 9}, {"20 0 100 0 0", kAccepted}, {"20 0 0 0 0", kAccepted},
    {"20 0 5 0 0", kAccepted}, {"20 0 1 0 0.0009", kAccepted}, {"55 2 4 4 100.0001", kAccepted},
    // Labour and costs.
    {"23 13 1 5", 9}, {"23 1 2 5", 9}, {"23 1 1 1000000", 9}, {"23 1 1 999999", kAccepted}, {"24 13 x", 9},
    {"25 1 200 101", 9}, {"25 0 1 50", 9}, {"25 12 200 100", kAccepted}, {"26 3 2", 9}, {"26 6 1", 9},
    {"27 200 1000000", 9}, {"27 100 999999", kAccepted},
    // Ada tables.
    {"28 0.31", 55}, {"28 x", 55}, {"28 0.3", kAccepted}, {"29 -0.1", 55}, {"31 0 5 0 10", 9},
    {"31 0 1 0 0", 9}, {"31 0 0 0 0", kAccepted}, {"33 7 1", 9}, {"35 0 4 1", 9}, {"38 6 3 1", kAccepted},
    {"39 6 1", 9}, {"39 0 6", 9}, {"39 5 5", kAccepted}, {"56 0 4 4 50", kAccepted},
    // Function points and languages.
    {"40 10", 9}, {"40 9.99", kAccepted}, {"41 1000", 9}, {"42 0 0 26", 9}, {"42 0 0 0", 9}, {"42 4 2 25", kAccepted},
    {"43 0 0 5.1", 9}, {"43 2 4 5", kAccepted}, {"44 0 x", 9}, {"45 1 1000", 9}, {"46 5 0 1", 9},
    {"47 0 0", 9}, {"47 0 0.0001", kAccepted}, {"48 13", 9}, {"48 0", 9}, {"48 12", kAccepted},
    // Driver defaults and flags.
    {"49 0 7", 9}, {"49 55 6", kAccepted}, {"50 0 10", 9}, {"51 2", 9}, {"52 1", kAccepted}, {"53 -1", 9},
    {"54 0", kAccepted},
    // Activities of the older form, equations.
    {"57 0 6 0 0 1", 9}, {"57 0 0 36 0 1", 9}, {"57 0 5 35 4 100", kAccepted}, {"58 3 0 0 1", 9},
    {"58 0 0 0 1000", 9}, {"58 2 2 2 999.99991", kAccepted},
    // Drivers.
    {"59 3 ACAP", 13}, {"59 3 ABCDE", 9}, {"59 3 \"\"", 9}, {"59 56 X", 9}, {"59 3 RUSE", kAccepted},
    {"59 3 \"    \"", kAccepted}, {"60 56 x", 9}, {"61 0 11 1", 9}, {"61 0 1 4", 9}, {"61 55 10 3", kAccepted},
    {"62 0 2", 9}, {"63 0 0", 9}, {"63 5 1", 9}, {"63 4 6", kAccepted}, {"64 0 0 1", 9}, {"64 0 7 1", 9},
    {"64 4 6 9.9", kAccepted},
    // Reuse defaults.
    {"65 8", 9}, {"65 1", 9}, {"65 7", kAccepted}, {"66 1000", 16}, {"67 3", 9}, {"67 8", kAccepted},
    {"68 1000", 16}, {"69 9", 9}, {"69 2", kAccepted}, {"70 1.1", 9}, {"70 1", kAccepted}, {"71 1000", 16},
    {"72 1000", 16}, {"73 3", 9}, {"73 1", kAccepted}, {"74 -1", 16}, {"75 0", 9}, {"75 8", kAccepted},
    {"76 2", 9},
    // Activities, phases, milestones.
    {"77 37 x", 9}, {"77 36 x", kAccepted}, {"78 37", 9}, {"78 0", 9}, {"79 0 0 9 0 1", 9},
    {"79 0 0 8 0 101", 9}, {"79 2 200 8 4 100.0001", kAccepted}, {"80 6 x", 9}, {"80 200 x", kAccepted},
    {"81 300 x", 9}, {"82 9 x", 9}, {"82 8 x", kAccepted}, {"84 1", 9}, {"84 6", 9}, {"84 5", kAccepted},
    {"85 8", 9}, {"85 103", 9}, {"85 109", 9}, {"85 3", 9}, {"85 104", kAccepted}, {"86 2", 9},
    {"87 2", 9}, {"88 2", 9}, {"89 4", 9}, {"89 2", kAccepted}, {"91 4 x", 9},
    // Names: a short name another model has is refused.
    {"92 COCOMO_85", 5}, {"1 cocomo_87", 5}, {"92 Fresh", kAccepted}, {"1 Fresh", kAccepted},
    // Texts of 255 characters, and one more (told as too long).
    {"92 " + std::string(255, 'n'), kAccepted}, {"90 " + std::string(255, 'n'), kAccepted},
    {"83 " + std::string(255, 'n'), kAccepted}, {"3 " + std::string(255, 'd'), kAccepted},
    {"92 " + std::string(256, 'n'), 9}, {"90 " + std::string(256, 'n'), 9}, {"83 " + std::string(256, 'n'), 9},
    {"105 " + std::string(250, 'n'), kAccepted}, {"3 " + std::string(256, 'd'), 9},
    // Size drivers.
    {"93 2", 9}, {"94 9", 9}, {"94 0", 9}, {"95 6", 9}, {"96 9 x", 9}, {"97 0 x", 9}, {"98 6 x", 9},
    {"99 9 1 1", 9}, {"99 1 6 1", 9}, {"99 1 1 200000000", 9}, {"99 8 5 1000", kAccepted},
    {"100 3 1 x", 9}, {"100 1 4 x", 9}, {"100 2 3 x", kAccepted},
    // Pages, filters, size unit, help texts.
    {"101 14 1", 9}, {"101 5 2", 9}, {"101 13 0", kAccepted}, {"102 21 0 1", 9}, {"102 1 0 101", 9},
    {"103 20 200 0", kAccepted}, {"104 x", 9}, {"104 0", kAccepted}, {"104 -5", kAccepted},
    {"106 9 1 1 x", 9}, {"106 1 6 1 x", 9}, {"106 8 5 + x", kAccepted},
    // Costs and rates per hour, equations in hours, currency.
    {"107 6 5", 9}, {"107 0 1000", 9}, {"107 200 999", kAccepted}, {"108 1 2 5", 9}, {"108 1 1 1000", 9},
    {"108 12 1 999", kAccepted}, {"109 0 0 0 1000", 9}, {"109 1 1 1 2", kAccepted}, {"110 256", 9},
    {"110 -1", 9}, {"110 36", kAccepted},
    // Reuse tables.
    {"111 2", 9}, {"111 0", kAccepted}, {"112 7 x", 9}, {"112 6 x", kAccepted}, {"113 4 x", 9},
    {"114 7", 9}, {"114 0", 9}, {"115 1 1 1 999.999", kAccepted}, {"115 1 1 1 1000", 9},
    {"115 1 1 1 -1", 9}, {"115 9 1 1 1", 9}, {"115 1 1 7 1", 9},
    // File lines are always accepted; those without an action show error 2.
    {"0 anything at all", kAccepted}, {"900 File Version: 8000", kAccepted}, {"901", kAccepted},
    {"916", kAccepted}, {"999 Type", kAccepted}, {"997", kAccepted},
};

// Runs each row on its own and checks three things: the returned error, the boxes shown, and for a
// refusal that the whole model is as it was.
TEST_F(Processor, EveryCodeChecksItsWordsAndRangesAndARefusalChangesNothing) {
  for (const ProcessorCase& c : kModelCases) {
    // Cut to 40 characters so that the rows with texts of 255 or 256 characters do not flood the
    // trace.
    SCOPED_TRACE("line \"" + c.line.substr(0, 40) + "\"");
    // A new model for each row keeps an accepted line from changing the outcome of a later one.
    // "19 1 40" shows why: it gets error 7 on a fresh model, but is accepted once "19 999 7" has
    // reset the bounds.
    auto model = FreshCocomo85();
    // Taken before the line runs, as the reference for a refusal. It covers the whole model, so a
    // field written before a later word fails its check would show up.
    models::ModelImage before = models::ModelImageOf(*model);
    boxes_.Clear();
    EXPECT_EQ(Run(*model, c.line), c.error);
    if (c.error == kAccepted) {
      EXPECT_TRUE(boxes_.Shown().empty()) << boxes_.LastText();
    } else {
      // Exactly one box: a refusal may neither pass silently nor report the same fault twice.
      EXPECT_EQ(boxes_.Shown().size(), 1u);
      // Compared with == inside EXPECT_TRUE, so that a failure prints the short message and not
      // the contents of two images.
      EXPECT_TRUE(models::ModelImageOf(*model) == before) << "a refused line changed the model";
    }
  }
}

// These codes give two answers that disagree: the return value is true, while the last error is 2
// and a box is shown. The test therefore calls TormetCommand directly and looks at both, where Run
// would give a single number.
TEST_F(Processor, FileLinesWithoutActionShowError2AndAreStillAccepted) {
  for (const char* line : {"907 x", "908", "909", "915 Date", "917", "920 x"}) {
    // TormetCommand has no model parameter; it works on the current model, which has to be set
    // beforehand.
    modelfiles::SetCurrentModel(model_.get());
    boxes_.Clear();
    EXPECT_TRUE(modelfiles::TormetCommand(line)) << line;
    EXPECT_EQ(core::LastErrorCode(), 2) << line;
    EXPECT_EQ(boxes_.Shown().size(), 1u) << line;
  }
}

// The accepted "5 160" comes last on purpose: once it has set Modified, the flag could no longer
// show that the file lines and the refused "5 x" leave it alone.
TEST_F(Processor, AcceptedModelLinesMarkTheModelModifiedAndFileLinesDoNot) {
  model_->Modified = 0;
  Run(*model_, "999 Type");
  Run(*model_, "0 Written");
  EXPECT_EQ(model_->Modified, 0);
  Run(*model_, "5 x");
  EXPECT_EQ(model_->Modified, 0);
  Run(*model_, "5 160");
  EXPECT_EQ(model_->Modified, 1);
}

// Follows one model through a reset, a first bound, a bound that is too low and a higher one,
// since each bound is checked against those already set.
TEST_F(Processor, SizeClassBoundsResetAndRiseFromClassToClass) {
  EXPECT_EQ(Run(*model_, "19 999 7"), kAccepted);
  // Class 999 is the reset: the first bound becomes 1000 and the other four 0. The 7 on the line
  // leaves no mark in the bounds.
  EXPECT_EQ(model_->SizeClassBounds, (std::array<float, 5>{1000, 0, 0, 0, 0}));
  EXPECT_EQ(Run(*model_, "19 1 40"), kAccepted);
  // Class 2 must end above class 1, and 30 is below the 40 just set, so the line gets error 7. The
  // next line, with 50, passes.
  EXPECT_EQ(Run(*model_, "19 2 30"), 7);
  EXPECT_EQ(Run(*model_, "19 2 50"), kAccepted);
  // Bounds are given in thousands and stored in full, so 40 and 50 become 40000 and 50000. The
  // refused 30 has left nothing behind.
  EXPECT_EQ(model_->SizeClassBounds, (std::array<float, 5>{1000, 40000, 50000, 0, 0}));
}

TEST_F(Processor, CodesWithCompanionFields) {
  // A line that must be accepted, with a predicate that checks the stored value together with the
  // other fields the code sets.
  struct Effect {
    std::string line;
    std::function<bool(const ModelRecord&)> holds;
  };
  // Some values are converted on the way in. With 152 hours per person-month, "107 1 10" stores 10
  // * 152 = 1520 and "108 3 1 20" stores 3040. Code 115 stores thousandths, and halves go to the
  // even neighbour: 0.0005 is 0.5 thousandths and gives 0, 0.0015 is 1.5 and gives 2. Code 85
  // reads 107 as milestone 7, while a plain 7 becomes 8.
  const std::vector<Effect> effects = {
      {"85 108", [](const ModelRecord& m) { return m.LastMilestone == 8; }},
      {"85 7", [](const ModelRecord& m) { return m.LastMilestone == 8; }},
      {"85 107", [](const ModelRecord& m) { return m.LastMilestone == 7; }},
      {"85 5", [](const ModelRecord& m) { return m.LastMilestone == 5; }},
      {"104 0", [](const ModelRecord& m) { return m.SizeDivisor == 1; }},
      {"115 2 3 4 999.999", [](const ModelRecord& m) { return m.SizeDriverWeights[2][3][4] == 999999; }},
      {"115 1 1 1 0.0005", [](const ModelRecord& m) { return m.SizeDriverWeights[1][1][1] == 0; }},
      {"115 1 1 1 0.0015", [](const ModelRecord& m) { return m.SizeDriverWeights[1][1][1] == 2; }},
      {"28 0.2", [](const ModelRecord& m) {
         // Giving the value directly also clears the worksheet default and all four ratings, so
         // that no old ratings remain beside a value they did not produce.
         return m.ApmValue == 0.2f && m.ApmWorksheetDefault == 0 && m.ApmRatings == std::array<uint8_t, 4>{};
       }},
      {"39 5 2", [](const ModelRecord& m) { return m.MnApmRatings[1] == 2 && m.MnApmWorksheetDefault == 1; }},
      {"40 2.5", [](const ModelRecord& m) { return m.PcafValue == 2.5f && m.PcafFromInfluence == 0; }},
      {"43 1 2 3", [](const ModelRecord& m) { return m.DegreesOfInfluence[1][2] == 3 && m.PcafFromInfluence == 1; }},
      {"48 7", [](const ModelRecord& m) { return m.DefaultLanguage == 7 && m.DsiPerFpByLanguage == 1; }},
      {"41 60", [](const ModelRecord& m) { return m.DsiPerFp == 60 && m.DsiPerFpByLanguage == 0; }},
      {"49 8 5", [](const ModelRecord& m) { return m.DriverDefaultRating[8] == 5 && m.DriverDefaultRated[8] == 1; }},
      {"50 0 1.25", [](const ModelRecord& m) { return m.DriverDefaultValue[0] == 1.25f && m.DriverDefaultRated[0] == 0; }},
      {"66 25", [](const ModelRecord& m) { return m.AaValue == 25 && m.AaSetting == 2; }},
      {"76 0.5", [](const ModelRecord& m) { return m.MnUnfmValue == 0.5f && m.MnUnfmSetting == 2; }},
      {"82 2 XYZW", [](const ModelRecord& m) {
         // One line fills two tables, milestones and start points, and the fourth character is
         // dropped. The length of 3 is given explicitly because the fields are padded with blanks,
         // as the "A  " of the next row shows.
         return std::string(m.MilestoneAbbrev[2].data(), 3) == "XYZ" && std::string(m.StartPointAbbrev[2].data(), 3) == "XYZ";
       }},
      {"82 5 A", [](const ModelRecord& m) { return std::string(m.MilestoneAbbrev[5].data(), 3) == "A  "; }},
      {"101 5 1", [](const ModelRecord& m) { return m.VisiblePages[5] == 1 && m.ProxiesEnabled == 1; }},
      {"107 1 10", [](const ModelRecord& m) { return m.CostPerPM[1] == 1520; }},
      {"108 3 1 20", [](const ModelRecord& m) { return m.LaborRates[3][1] == 3040; }},
      {"110 163", [](const ModelRecord& m) { return m.Currency.Length == 1 && uint8_t(m.Currency.Chars[0]) == 163; }},
      {"4 EUR", [](const ModelRecord& m) { return m.Currency.Length == 1 && m.Currency.Chars[0] == 'E'; }},
      {"4 \"\"", [](const ModelRecord& m) { return m.Currency.Length == 0; }},
      {"2 \"19851\"", [](const ModelRecord& m) { return std::string(m.Year.data(), 4) == "1985"; }},
      {"2 \"V9\"", [](const ModelRecord& m) { return std::string(m.Year.data(), 4) == "V9  "; }},
      {"44   3 \"A Very Long Language Name\"",
       [](const ModelRecord& m) {
         // The name is cut after 14 characters, in the middle of "Language", and Length holds the
         // number kept.
         return m.LanguageNames[3].Length == 14 && std::string(m.LanguageNames[3].Chars.data(), 14) == "A Very Long La";
       }},
      {"24   4 \"Chief\"", [](const ModelRecord& m) { return Trimmed(m.LaborClassNames[4]) == "Chief"; }},
      {"60  7 \"Reliability\"", [](const ModelRecord& m) { return Trimmed(m.DriverLongName[7]) == "Reliability"; }},
      {"60 12 \"Timing\"", [](const ModelRecord& m) { return Trimmed(m.DriverLongName[12]) == "Timing"; }},
      {"59 3 AB", [](const ModelRecord& m) {
         // Length counts the two characters given, while the four stored ones are filled up with
         // blanks. A reader that ignores Length gets the padding too.
         return m.DriverAbbrev[3].Length == 2 && std::string(m.DriverAbbrev[3].Chars.data(), 4) == "AB  ";
       }},
      {"1 Mine", [](const ModelRecord& m) { return Trimmed(m.ShortName) == "Mine" && Trimmed(m.LongName) == "Mine"; }},
      {"92 Mine", [](const ModelRecord& m) { return Trimmed(m.ShortName) == "Mine" && Trimmed(m.LongName) != "Mine"; }},
  };
  for (const Effect& e : effects) {
    auto model = FreshCocomo85();
    EXPECT_EQ(Run(*model, e.line), kAccepted) << e.line;
    EXPECT_TRUE(e.holds(*model)) << e.line;
  }
}

// The same line goes to all four model kinds. The development multiplier is stored for each of
// them; the phase columns follow for kinds 2 and 3 alone.
TEST_F(Processor, IntermediateMultipliersFillTheDetailedColumnsOnlyInCocomoIIAndCosysmo) {
  for (uint8_t kind : {0, 1, 2, 3}) {
    auto model = FreshCocomo85();
    model->ModelKind = kind;
    ASSERT_EQ(Run(*model, "15 0 3 1.17"), kAccepted);
    EXPECT_EQ(model->DevMultipliers[0][3], 1.17f);
    bool filled = kind >= 2;
    // Compares two truth values, so it fails both when a column was not filled and when kind 0 or
    // 1 had one overwritten. The cast to int makes the kind print as a number, since a uint8_t
    // would print as a character.
    for (int p = 1; p <= 5; ++p) EXPECT_EQ(model->PhaseMultipliers[0][3][p] == 1.17f, filled) << int(kind) << p;
  }
}

// The counterpart of the "101 5 1" row among the effects, where the same line on a fresh COCOMO 85
// model sets ProxiesEnabled to 1.
TEST_F(Processor, ShowingTheProxiesPageSwitchesSizeDriversOnExceptInCosysmo) {
  model_->ModelKind = 3;
  // Starts from 0, so that a wrong switch to 1 would be seen.
  model_->ProxiesEnabled = 0;
  ASSERT_EQ(Run(*model_, "101 5 1"), kAccepted);
  EXPECT_EQ(model_->ProxiesEnabled, 0);
}

TEST_F(Processor, AbbreviationsMustDifferAmongEnabledDriversOnly) {
  EXPECT_EQ(Run(*model_, "59 3 ACAP"), 13);
  // Switches off driver 0, which holds ACAP here. The abbreviation is then free, and the line
  // refused a moment ago with 13 is accepted.
  ASSERT_EQ(Run(*model_, "62 0 0"), kAccepted);
  EXPECT_EQ(Run(*model_, "59 3 ACAP"), kAccepted);
}

// The permission is not a field of the model: it is switched by two calls that name no model. It
// is therefore withdrawn within the test, and the last line shows that names are checked again.
TEST_F(Processor, DuplicateNamesAreTakenOnlyWhileAllowed) {
  modelfiles::AllowDuplicateModelNames();
  EXPECT_EQ(Run(*model_, "92 COCOMO_85"), kAccepted);
  modelfiles::ForbidDuplicateModelNames();
  EXPECT_EQ(Run(*model_, "1 COCOMO_87"), 5);
}

// Barring the third start point moves a default start point on it to the
// fourth, so that the model never holds a value its own "89" would refuse.
TEST_F(Processor, StartPointPdwNeedsPdwStarts) {
  ASSERT_EQ(Run(*model_, "87 1"), kAccepted);
  ASSERT_EQ(Run(*model_, "89 2"), kAccepted);
  ASSERT_EQ(Run(*model_, "87 0"), kAccepted);
  // Start points count from 0, so 2 is the third and 3 the fourth. Barring the third has moved the
  // default from 2 to 3.
  EXPECT_EQ(model_->DefaultStartPoint, 3);
  EXPECT_EQ(Run(*model_, "89 2"), 9);
  // Start point 1 does not depend on code 87, so it can be chosen while the third is barred, and
  // barring again must leave it alone.
  EXPECT_EQ(Run(*model_, "89 1"), kAccepted);
  ASSERT_EQ(Run(*model_, "87 0"), kAccepted);
  EXPECT_EQ(model_->DefaultStartPoint, 1) << "other start points stay";
}

// The two codes treat the count differently. With a count of 3, code 79 takes activity 3 and
// refuses 4 with error 9, while code 57 accepts both lines below.
TEST_F(Processor, ActivitySharesOnlyUpToTheActivityCount) {
  ASSERT_EQ(Run(*model_, "78 3"), kAccepted);
  EXPECT_EQ(Run(*model_, "79 0 1 4 0 10"), 9);
  EXPECT_EQ(Run(*model_, "79 0 1 3 0 10"), kAccepted);
  // The older form writes one activity beyond the count and ignores the rest.
  EXPECT_EQ(Run(*model_, "57 0 1 3 0 12"), kAccepted);
  // The activity word of code 57 is one lower than the index it writes: the 3 in the line lands at
  // index 4, one past the count of 3.
  EXPECT_EQ(model_->ActivityDistribution[0][1][4][0], 12.0f);
  models::ModelImage before = models::ModelImageOf(*model_);
  // Activity 10 lies within the range code 57 allows, so the line is accepted, but it is too far
  // beyond the count to be stored. Only the comparison of the images shows that nothing was
  // written.
  EXPECT_EQ(Run(*model_, "57 0 1 10 0 12"), kAccepted);
  EXPECT_TRUE(models::ModelImageOf(*model_) == before);
}

// One model carries the schedule equation through both steps, so the order of the lines matters:
// the exponent line rescales the coefficient that the line before it stored.
TEST_F(Processor, EquationValuesGivenForPersonHours) {
  // 152 hours per person-month; schedule exponent of organic mode 0.38.
  modelfiles::SetEffortInPersonHours(true);
  ASSERT_EQ(Run(*model_, "109 0 0 0 304"), kAccepted);
  // An effort coefficient in hours is divided by the hours per person-month: 304 / 152 = 2.
  EXPECT_FLOAT_EQ(model_->Equations[0][0][0], 2.0f);
  ASSERT_EQ(Run(*model_, "109 1 0 0 2"), kAccepted);
  // The schedule coefficient is multiplied by the hours raised to the exponent, because the
  // equation will be fed person-months: 2 * 152^0.38 is about 13.5.
  EXPECT_FLOAT_EQ(model_->Equations[1][0][0], static_cast<float>(2 * std::pow(152.0, 0.38)));
  // Kept before the exponent changes, as the next check needs the coefficient as it was.
  float coefficient = model_->Equations[1][0][0];
  ASSERT_EQ(Run(*model_, "109 1 0 1 0.5"), kAccepted);
  EXPECT_FLOAT_EQ(model_->Equations[1][0][1], 0.5f);
  // A new exponent changes the coefficient too, so that it still stands for the 2 given in hours:
  // 13.5 * 152^0.12 is about 24.7, the same as 2 * 152^0.5. Without this step the result would
  // depend on which of the two lines came first.
  EXPECT_FLOAT_EQ(model_->Equations[1][0][0], static_cast<float>(coefficient * std::pow(152.0, 0.5 - 0.38)));
  // The setting lies outside the model and would outlast this test. With it off, the 3.5 that
  // follows is stored unchanged.
  modelfiles::SetEffortInPersonHours(false);
  ASSERT_EQ(Run(*model_, "109 0 1 0 3.5"), kAccepted);
  EXPECT_FLOAT_EQ(model_->Equations[0][1][0], 3.5f);
}

// The conversion rests on the hours per person-month, so with 0 there is no usable factor. The
// refusal has its own error, 69, and not the 9 of a value out of range.
TEST_F(Processor, EquationInHoursWithoutHoursIsRefusedWithError69) {
  model_->HoursPerPM = 0;
  EXPECT_EQ(Run(*model_, "109 1 0 0 2"), 69);
}

TEST_F(Processor, ReuseWeightsOffMakeEveryDriverCountWholeInOneClass) {
  ASSERT_EQ(Run(*model_, "111 0"), kAccepted);
  EXPECT_EQ(model_->ReuseClassCount, 1);
  // The tables are used from index 1, so row, column and class 0 are not looked at. Weights are
  // stored in thousandths, as with code 115: 100000 is a weight of 100, held by class 1 alone.
  for (int i = 1; i <= 8; ++i)
    for (int j = 1; j <= 5; ++j)
      for (int k = 1; k <= 6; ++k) EXPECT_EQ(model_->SizeDriverWeights[i][j][k], k == 1 ? 100000 : 0);
}

// The third number selects the action: 0 empties the list, 1 adds an entry, and + continues the
// last entry.
TEST_F(Processor, HelpListsAreClearedFilledAndContinued) {
  ASSERT_EQ(Run(*model_, "106 2 3 0 dummy"), kAccepted);
  // Right after the clearing there is no entry to continue, so this text is dropped and no new
  // entry is started.
  Run(*model_, "106 2 3 + \"lost\"");
  Run(*model_, "106 2 3 1 \"first \"");
  Run(*model_, "106 2 3 + \"line\"");
  Run(*model_, "106 2 3 1 \"second\"");
  // The continuation is joined without a separator; the blank in "first line" comes from the end
  // of "first ".
  EXPECT_EQ(model_->HelpTextLists[2][3], (std::vector<std::string>{"first line", "second"}));
  // A list that is absent is not the same as an empty one. Adding to it is accepted, but does not
  // create it.
  model_->HelpTextLists[4][4].reset();
  EXPECT_EQ(Run(*model_, "106 4 4 1 x"), kAccepted);
  EXPECT_FALSE(model_->HelpTextLists[4][4].has_value());
}

TEST_F(Processor, TextsReadByColumn) {
  std::string description(120, 'd');
  ASSERT_EQ(Run(*model_, "3 \"" + description + "\""), kAccepted);
  // Trimmed takes off the padding of the field, so the comparison fails if any of the 120
  // characters is lost.
  EXPECT_EQ(Trimmed(model_->Description), description);
}

// Texts the codes bound in characters, of characters of 1 to 4 bytes: each
// field keeps the characters that fit its bytes whole, so it reads as UTF-8.
TEST_F(Processor, TextsOfWideCharactersKeepWholeCharactersInTheirFields) {
  // One code that stores a text, with the bounds that decide how much of it is kept: the limit
  // counts characters, the field size counts bytes.
  struct TextCode {
    const char* line;  // the text follows, quoted
    // One more than the limit in each row, so that the cut by characters takes place even when
    // they are one byte wide.
    size_t given;      // characters given
    size_t limit;      // characters the code takes
    std::function<std::string(const ModelRecord&)> field;
    size_t bytes;      // of the field
  };
  const TextCode codes[] = {
      {"2 ", 5, 4, [](const ModelRecord& m) { return core::FieldText(m.Year); }, 4},
      {"24   1 ", 18, 17, [](const ModelRecord& m) { return core::FieldText(m.LaborClassNames[1]); }, 17},
      {"44   1 ", 15, 14, [](const ModelRecord& m) { return core::FieldText(m.LanguageNames[1].Chars); }, 14},
      {"60 3 ", 51, 50, [](const ModelRecord& m) { return core::FieldText(m.DriverLongName[3]); }, 50},
      {"81   1 ", 3, 2, [](const ModelRecord& m) { return core::FieldText(m.PhaseAbbrev[1]); }, 2},
      {"82  0 ", 4, 3, [](const ModelRecord& m) { return core::FieldText(m.StartPointAbbrev[0]); }, 3},
  };
  for (const TextCode& c : codes) {
    for (int bytes = 1; bytes <= 4; ++bytes) {
      SCOPED_TRACE(core::Concat({c.line, "with ", std::to_string(bytes), " bytes a character"}));
      auto model = FreshCocomo85();
      ASSERT_EQ(Run(*model, core::Concat({c.line, "\"", WideText(bytes, c.given), "\""})), kAccepted);
      // The tighter bound wins, and the division drops any character that would fit only in part.
      // The year has 4 bytes: of 3-byte characters one is kept and one blank follows. A phase
      // abbreviation has 2 bytes, so no such character fits and the field is all blanks.
      const size_t kept = std::min(c.limit, c.bytes / static_cast<size_t>(bytes));
      const std::string expected = WideText(bytes, kept);
      // The padding is counted in bytes, since size() gives the bytes of the kept text and not its
      // characters.
      EXPECT_EQ(c.field(*model), expected + std::string(c.bytes - expected.size(), ' '));
    }
  }
}

// A driver's abbreviation has 1 to 4 characters, which its four bytes keep as
// many of as fit.
TEST_F(Processor, DriverAbbreviationsCountCharacters) {
  for (int bytes = 1; bytes <= 4; ++bytes) {
    SCOPED_TRACE(std::to_string(bytes) + " bytes a character");
    auto model = FreshCocomo85();
    // Five characters are refused at each width, so the check counts characters before the size of
    // the field comes into play.
    EXPECT_EQ(Run(*model, "59 3 \"" + WideText(bytes, 5) + "\""), 9);
    ASSERT_EQ(Run(*model, "59 3 \"" + WideText(bytes, 4) + "\""), kAccepted);
    // Of the four characters accepted, the field keeps 4, 2, 1 and 1 for widths of 1, 2, 3 and 4
    // bytes.
    const std::string kept = WideText(bytes, 4 / static_cast<size_t>(bytes));
    const models::ShortText<4>& abbrev = model->DriverAbbrev[3];
    // Length counts bytes here: one 3-byte character gives a Length of 3, and the fourth byte is
    // not part of the abbreviation.
    EXPECT_EQ(std::string(abbrev.Chars.data(), abbrev.Length), kept);
  }
}

// The line itself is valid and is accepted in the table; the missing model alone makes it fail.
// Here the return value is false, unlike the file lines that show error 2 and still return true.
TEST_F(Processor, WithoutACurrentModelModelCodesAreRefused) {
  modelfiles::SetCurrentModel(nullptr);
  EXPECT_FALSE(modelfiles::TormetCommand("5 152"));
  EXPECT_EQ(core::LastErrorCode(), 9);
}

}  // namespace
}  // namespace modelfile_test

namespace modelfile_test {
namespace {

// Pins the wording of four refusals to the character, with their leading blanks and line breaks,
// where the big table checks the error number alone.
TEST_F(Processor, RefusalsShowTheModelEditorsTexts) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"7 O", " Mode must be \"O\", \"S\", or \"E\".\n"},
      {"14 9", " Conversion Planning Increment must be\n an integer between 0 and 5."},
      {"15 0 0 x", " Illegal argument.  Model not changed.\n"},
      {"18 1", " Not a valid command.\n"},
  };
  for (const auto& [line, text] : cases) {
    // Emptied for each line, so that a refusal that shows nothing cannot pass on the text of the
    // one before.
    boxes_.Clear();
    Run(*model_, line);
    EXPECT_EQ(boxes_.LastText(), text) << line;
  }
}

}  // namespace
}  // namespace modelfile_test
