// Estimate-wide settings through the executor: MODE, CALCMODEL, the five scale
// factors and the effort and schedule filters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scenario.h"
#include "core/Hooks.h"

namespace {

using cmdset_test::Scenario;

// One row of a RunByteCases table. The echo is "OK" or an error number padded to three columns,
// such as " 14", so the leading blank is part of the comparison.
struct ByteCase {
  std::string line;
  std::string echo;
  int expected;  // the field after the line
  bool marks;    // needscalc and modified set afterwards
};

class SettingCommandTest : public Scenario {
 protected:
  // Each case starts from the field at `start` with the flags cleared.
  void RunByteCases(uint8_t core::EstimateRecord::*field, int start, const std::vector<ByteCase>& cases) {
    for (const ByteCase& c : cases) {
      // The field is put back before every line, so a row doesn't depend on the rows above it, and
      // a refused line shows as the field still holding `start`.
      Est()->*field = static_cast<uint8_t>(start);
      EXPECT_EQ(RunWithFlagsCleared(c.line), c.echo) << c.line;
      EXPECT_EQ(Est()->*field, c.expected) << c.line;
      EXPECT_EQ(Marked(), c.marks) << c.line;
    }
  }
};

TEST_F(SettingCommandTest, ModeOfACocomo81Estimate) {
  UseModel("COCOMO_85");
  // Starting from 1 makes "mode s" the row that stores the value already there and still marks the
  // estimate. The bare "mode" also echoes OK but leaves the flags clear.
  RunByteCases(&core::EstimateRecord::mode, 1,
               {{"mode organic", "OK", 0, true},
                {"mode s", "OK", 1, true},
                {"mode EMB", "OK", 2, true},
                {"mode x", " 14", 1, false},
                {"mode \"\"", " 14", 1, false},
                {"mode", "OK", 1, false},
                {"mode organic embedded", " 12", 1, false}});
}

TEST_F(SettingCommandTest, ModeOfACocomoIIEstimateIsAlwaysSemidetached) {
  // Even "x", which COCOMO_85 refuses with 14, echoes OK here. The argument has no effect, and 1
  // is the value "mode s" gives.
  RunByteCases(&core::EstimateRecord::mode, 1, {{"mode organic", "OK", 1, false}, {"mode x", "OK", 1, false}});
}

TEST_F(SettingCommandTest, CalcModelLooksAtTheFirstLetterOnly) {
  UseModel("COCOMO_85");
  // Unlike "mode s", repeating the stored value marks nothing: "calcmodel i" on a field of 0
  // echoes OK with the flags clear.
  RunByteCases(&core::EstimateRecord::calcmodel, 0,
               {{"calcmodel Detail", "OK", 1, true},
                {"calcmodel d", "OK", 1, true},
                {"calcmodel DOESNTMATTER", "OK", 1, true},
                {"calcmodel i", "OK", 0, false},
                {"calcmodel x", " 68", 0, false},
                {"calcmodel \"\"", " 68", 0, false},
                {"calcmodel d i", " 12", 0, false}});
  // The second table starts from 1 so that Intermediate is now the real change and "d" the one
  // that alters nothing.
  RunByteCases(&core::EstimateRecord::calcmodel, 1,
               {{"calcmodel Intermediate", "OK", 0, true}, {"calcmodel d", "OK", 1, false}});
}

TEST_F(SettingCommandTest, CalcModelOfACocomoIIEstimateIsAlwaysIntermediate) {
  RunByteCases(&core::EstimateRecord::calcmodel, 0,
               {{"calcmodel detailed", "OK", 0, false}, {"calcmodel x", "OK", 0, false}});
}

TEST_F(SettingCommandTest, ScaleFactorsTakeARatingFrom0To7) {
  // Both ends of the range are stored, while 8 and -1 just outside it get the same 54 as a word
  // that is no number. A second argument is refused with 12 before anything is stored.
  RunByteCases(&core::EstimateRecord::prec, 2,
               {{"prec 7", "OK", 7, true},
                {"prec 0", "OK", 0, true},
                {"prec 8", " 54", 2, false},
                {"prec -1", " 54", 2, false},
                {"prec x", " 54", 2, false},
                {"prec 3 4", " 12", 2, false},
                {"prec", "OK", 2, false}});
  // The other four factors get one accepted rating each, always different from the starting 2, so
  // a command that wrote to another factor's field would leave the checked one at 2 and fail.
  RunByteCases(&core::EstimateRecord::flex, 2, {{"flex 5", "OK", 5, true}});
  RunByteCases(&core::EstimateRecord::resl, 2, {{"resl 4", "OK", 4, true}});
  RunByteCases(&core::EstimateRecord::team, 2, {{"team 6", "OK", 6, true}});
  RunByteCases(&core::EstimateRecord::pmat, 2, {{"pmat 1", "OK", 1, true}});
}

// In contrast to MODE and CALCMODEL, which ignore their argument under one of the models, a scale
// factor is stored and marked under COCOMO_85 too.
TEST_F(SettingCommandTest, ScaleFactorIsStoredWhateverTheModel) {
  UseModel("COCOMO_85");
  RunByteCases(&core::EstimateRecord::pmat, 2, {{"pmat 5", "OK", 5, true}});
}

// The filter tables with a recognisable value in every entry that a line may
// leave alone.
class FilterCommandTest : public Scenario {
 protected:
  void SetUp() override {
    Scenario::SetUp();
    for (int p = 0; p <= 7; ++p) {
      for (int i = 1; i <= 20; ++i) {
        // Entry [5][3] becomes 53 for effort and 553 for schedule. Values differ within a phase
        // and within an increment, but not across the whole table: [0][11] and [1][1] are both 11.
        Est()->efilter[p][i] = static_cast<int16_t>(10 * p + i);
        Est()->sfilter[p][i] = static_cast<int16_t>(500 + 10 * p + i);
      }
    }
    // The snapshots are taken after the fill, because the tests restore the tables from them and
    // compare against them.
    before_e_ = Est()->efilter;
    before_s_ = Est()->sfilter;
    core::hooks().FillInFilterPage = [this] { ++refreshes_; };
  }
  core::FilterTable before_e_{}, before_s_{};
  int refreshes_ = 0;
};

TEST_F(FilterCommandTest, OneEntryByPhaseNumberIncrementAndPercent) {
  struct Case {
    std::string line;
    int phase, increment;  // the entry that changes
    int efilter, sfilter;  // its values afterwards
  };
  // Phases 100 to 107 map straight to index 0 to 7. The older numbers 1 and 4 keep their index,
  // but 5 and 6 move up by one, so index 5 is reached here only as 105. The last row shows that a
  // zero schedule filter clears the effort entry too, 14 becoming 0.
  const std::vector<Case> cases = {
      {"efilter 105 3 80", 5, 3, 80, 553},  // P5
      {"efilter 5 3 80", 6, 3, 80, 563},    // older numbering: 5 is TX
      {"efilter 6 1 70", 7, 1, 70, 571},    // older numbering: 6 is MN
      {"efilter 4 20 999", 4, 20, 999, 560}, {"efilter 100 1 50", 0, 1, 50, 501}, {"efilter 107 2 60", 7, 2, 60, 572},
      {"efilter 103 1 0", 3, 1, 0, 0},  // a zero effort filter stops the schedule too
      {"sfilter 101 1 50", 1, 1, 11, 50},    {"sfilter 1 4 0", 1, 4, 0, 0},
  };
  for (const Case& c : cases) {
    Est()->efilter = before_e_;
    Est()->sfilter = before_s_;
    ASSERT_EQ(RunWithFlagsCleared(c.line), "OK") << c.line;
    // The expected tables are the snapshots with one entry replaced, so a stray write to another
    // entry fails as well.
    core::FilterTable e = before_e_, s = before_s_;
    e[c.phase][c.increment] = static_cast<int16_t>(c.efilter);
    s[c.phase][c.increment] = static_cast<int16_t>(c.sfilter);
    EXPECT_EQ(Est()->efilter, e) << c.line;
    EXPECT_EQ(Est()->sfilter, s) << c.line;
    EXPECT_TRUE(Marked()) << c.line;
  }
}

TEST_F(FilterCommandTest, RefusedLinesChangeNothing) {
  struct Case {
    std::string line;
    std::string echo;
    bool refreshes;  // the filter page is refreshed after 53 and 12, not after 54
  };
  // Too few arguments or an unknown word give 53, a fourth number gives 12, and three arguments
  // with one out of range give 54. Phase 7 is refused because the older numbering ends at 6, and
  // 99 lies just below the newer one.
  const std::vector<Case> cases = {
      {"efilter x", " 53", true},
      {"efilter", " 53", true},
      {"efilter 100 1", " 53", true},
      {"efilter 1 2 3 4", " 12", true},
      {"efilter 108 1 50", " 54", false},
      {"efilter 7 1 50", " 54", false},
      {"efilter 99 1 50", " 54", false},
      {"efilter -1 1 50", " 54", false},
      {"efilter 100 0 50", " 54", false},
      {"efilter 100 21 50", " 54", false},
      {"efilter 100 1 1000", " 54", false},
      {"efilter 100 1 -1", " 54", false},
      {"efilter 100 1 x", " 54", false},
      {"sfilter 101 0 50", " 54", false},
      {"sfilter r", " 53", true},
      {"sfilter 1 2 3 4", " 12", true},
      {"sfilter", " 53", true},
  };
  for (const Case& c : cases) {
    refreshes_ = 0;
    EXPECT_EQ(RunWithFlagsCleared(c.line), c.echo) << c.line;
    // The tables are not restored between rows, so after a line that wrote something the later
    // rows fail too; the first failure names the culprit.
    EXPECT_EQ(Est()->efilter, before_e_) << c.line;
    EXPECT_EQ(Est()->sfilter, before_s_) << c.line;
    EXPECT_FALSE(Marked()) << c.line;
    EXPECT_EQ(refreshes_ > 0, c.refreshes) << c.line;
  }
}

TEST_F(FilterCommandTest, SwitchesTakeEitherCase) {
  // Each pair holds filterson, then modelfilters. The rows run in order on one estimate, and from
  // "efilter +" onwards each row flips modelfilters, so a letter that was ignored would be
  // noticed.
  const std::vector<std::pair<std::string, std::pair<int, int>>> cases = {
      {"efilter -", {0, 1}}, {"efilter +", {1, 1}}, {"efilter e", {1, 0}},
      {"efilter M", {1, 1}}, {"efilter E", {1, 0}}, {"efilter m", {1, 1}},
  };
  for (const auto& [line, expected] : cases) {
    ASSERT_EQ(RunWithFlagsCleared(line), "OK") << line;
    EXPECT_EQ(Est()->filterson, expected.first) << line;
    EXPECT_EQ(Est()->modelfilters, expected.second) << line;
    EXPECT_TRUE(Marked()) << line;
  }
}

TEST_F(FilterCommandTest, ResetSetsEveryEntryTo100) {
  ASSERT_EQ(RunWithFlagsCleared("efilter R"), "OK");
  for (int p = 0; p <= 7; ++p) {
    for (int i = 1; i <= 20; ++i) {
      // The fill never produces 100, since effort values end at 90 and schedule values start at
      // 501, so finding 100 proves the entry was written. One EFILTER line resets both tables.
      EXPECT_EQ(Est()->efilter[p][i], 100) << p << "/" << i;
      EXPECT_EQ(Est()->sfilter[p][i], 100) << p << "/" << i;
    }
  }
  EXPECT_TRUE(Marked());
}

TEST_F(FilterCommandTest, CopyGivesEveryIncrementTheFirstOnesFiltersButMaintenance) {
  ASSERT_EQ(RunWithFlagsCleared("efilter c"), "OK");
  for (int p = 0; p <= 7; ++p) {
    for (int i = 1; i <= 20; ++i) {
      // For example, effort entry [2][9] goes from 29 to 21, the value of [2][1], while [7][9]
      // stays 79.
      const int from = p == 7 ? i : 1;  // the MN phase keeps its entries
      EXPECT_EQ(Est()->efilter[p][i], before_e_[p][from]) << p << "/" << i;
      EXPECT_EQ(Est()->sfilter[p][i], before_s_[p][from]) << p << "/" << i;
    }
  }
  EXPECT_TRUE(Marked());
}

}  // namespace
