// The "Miscellaneous" page's commands: the model kind with the copy of the
// Semidetached tables on the switch to COCOMO II, the default modes and the
// currency symbol.
#include "TormetFixture.h"
#include "editor/MiscellaneousPage.h"

namespace tormettest {
namespace {

using MiscellaneousPage = TormetModelsTest;

// The kind becomes 2 whichever button is answered; the answer decides only whether modes 0 and 2
// take over the tables of mode 1.
TEST_F(MiscellaneousPage, TheSwitchToCocomoIICopiesTheSemidetachedTablesOnOK) {
  const std::pair<const char*, int16_t> cases[] = {{"COCOMO_85", platform::mrOk}, {"COCOMO_87", platform::mrCancel}};
  for (const auto& [name, answer] : cases) {
    models::ModelRecord& m = Edit(name);
    // A copy by value, because m refers to the record that the switch changes.
    const models::ModelRecord before = m;
    // If modes 0 and 1 held equal values here, a copied table could not be told from an untouched
    // one.
    ASSERT_NE(m.Equations[0][0][0], m.Equations[0][1][0]);
    boxes.Clear();
    boxes.Answer(answer);
    editor::SetModelKind(2);
    EXPECT_EQ(m.ModelKind, 2);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{core::QuestionText(2)});
    for (int mode : {0, 2}) {
      // After OK, modes 0 and 2 are both compared with the old mode 1; after Cancel, each is
      // compared with its own old values.
      const int from = answer == platform::mrOk ? 1 : mode;
      EXPECT_EQ(m.PhaseEffortDistribution[mode], before.PhaseEffortDistribution[from]) << answer;
      EXPECT_EQ(m.PhaseScheduleDistribution[mode], before.PhaseScheduleDistribution[from]) << answer;
      EXPECT_EQ(m.ActivityDistribution[mode], before.ActivityDistribution[from]) << answer;
      // Equations takes the mode as its second index, the distributions as their first.
      for (int e = 0; e < 3; ++e) EXPECT_EQ(m.Equations[e][mode], before.Equations[e][from]) << answer;
    }
  }
}

TEST_F(MiscellaneousPage, KindsAndModesGoOutAsCommands) {
  models::ModelRecord& m = Edit("COCOMO_85");
  editor::SetModelKind(1);
  EXPECT_EQ(m.ModelKind, 1);
  editor::SetModelKind(0);
  EXPECT_EQ(m.ModelKind, 0);
  // Each mode differs from the one before, so a setter that did nothing would fail by the second
  // step.
  for (int mode : {2, 0, 1}) {
    editor::SetDefaultDevelopmentMode(mode);
    EXPECT_EQ(m.DefaultMode, mode);
  }
  for (int mode : {1, 0}) {
    editor::SetDefaultCalculationMode(mode);
    EXPECT_EQ(m.DefaultCalcModel, mode);
  }
  EXPECT_TRUE(boxes.Shown().empty()) << "only the switch to COCOMO II asks";
}

// Command 110 takes the byte's number, command 4 the quoted character; the code text is padded to
// three places, so "$" gives " 36".
TEST_F(MiscellaneousPage, TheCurrencyIsOneWindows1252Byte) {
  Edit("COCOMO_85");
  struct Case {
    const char* line;
    const char* symbol;
    const char* code;
  } cases[] = {{"110 163", "\xA3", "163"}, {"110 128", "\x80", "128"}, {"4 \"$\"", "$", " 36"}};
  for (const Case& c : cases) {
    ASSERT_TRUE(modelfiles::TormetCommand(c.line)) << c.line;
    EXPECT_EQ(editor::CurrencySymbol(), c.symbol) << c.line;
    EXPECT_EQ(editor::CurrencyCodeText(), c.code) << c.line;
  }
}

}  // namespace
}  // namespace tormettest
