// The Cost Driver page (the drivers a page shows and the decimals their
// columns leave room for), the Risk page and its sorts, and the pages of the
// systems-engineering Archive report.
#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <random>
#include <vector>

#include "core/Component.h"
#include "core/Estimate.h"
#include "core/EstimateDisplay.h"
#include "core/NumberText.h"
#include "core/UiState.h"
#include "platform/PageRecord.h"
#include "reports/PageReports.h"
#include "reports/ReportFixture.h"
#include "reports/TrialSorts.h"

namespace reports_test {
namespace {

class DriverRiskArchiveTest : public ReportTest {
 protected:
  void TearDown() override {
    core::MonteCarloTrials = core::TrialChoice::UsePointEstimates;
    ReportTest::TearDown();
  }
  int Slot(const std::string& abbrev) {
    const models::ModelRecord* m = core::curest->model;
    for (int slot = 0; slot < core::kDriverSlots; ++slot) {
      const auto& a = m->DriverAbbrev[slot];
      if (std::string(a.Chars.data(), a.Length) == abbrev) return slot;
    }
    return -1;
  }
  static std::vector<std::string> TextsAt(const DrawnPage& page, int y) {
    std::vector<std::string> texts;
    for (const platform::PageItem& i : page.page.items) {
      if (i.kind == platform::PageItem::Text && i.y1 == y) texts.push_back(i.text);
    }
    return texts;
  }
};

// ---- Cost Driver ----------------------------------------------------------------

// COCOMO II rates all 17 multipliers: 17 columns from d0 = e + "1.2345" + 2
// = 129 + 44 = 173 over W - M - d0 = 439 pixels, 25 wide; each abbreviation
// stands letter by letter, centred in its column.
TEST_F(DriverRiskArchiveTest, EveryRatedDriverGetsAColumn) {
  Load("cocomo2_mc");
  DrawnPage page = Draw(30);
  const platform::PageItem* name = page.Find("Component Name");
  ASSERT_NE(name, nullptr);
  const int first = name->y1 - 3 * kLH;
  std::vector<std::string> letters = TextsAt(page, first);
  EXPECT_EQ(letters.size(), 17u);
  const platform::PageItem* a = nullptr;
  for (const platform::PageItem& i : page.page.items) {
    if (i.kind == platform::PageItem::Text && i.y1 == first && !a) a = &i;
  }
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->x1, 173 + (25 - 7) / 2);
  EXPECT_EQ(page.Count("N"), 3 * 17 + 1);  // every setting nominal, and PCON's last letter
  EXPECT_TRUE(page.Has("1.0000"));
}

// A page on which no component defines a driver has no driver columns.
TEST_F(DriverRiskArchiveTest, NoDefinedDriverDrawsNoDriverColumns) {
  Load("cocomo2_mc");
  models::ModelRecord* m = core::curest->model;
  const auto saved = m->DriverEnabled;
  std::fill(m->DriverEnabled.begin(), m->DriverEnabled.end(), 0);
  DrawnPage page = Draw(30);
  m->DriverEnabled = saved;
  EXPECT_TRUE(page.Has("Component Name"));
  EXPECT_TRUE(page.Has("EAF"));
  EXPECT_FALSE(page.Has("N"));
  EXPECT_TRUE(page.Has("Fresh"));
  EXPECT_GT(page.result.height, 0);
  int verticalLines = 0;
  for (const platform::PageItem& i : page.page.items) {
    if (i.kind == platform::PageItem::Line && i.x1 == i.x2 && i.x1 > 0 && i.x1 < 631) ++verticalLines;
  }
  EXPECT_EQ(verticalLines, 1);  // the EAF column's edge only
}

// The decimals of a typed multiplier follow the room its column leaves in
// the font one point smaller (6.3 pixels a character here).
TEST_F(DriverRiskArchiveTest, TypedValuesLoseDecimalsAsColumnsNarrow) {
  Load("cocomo2_mc");
  core::ComponentRecord* fresh = Named("Fresh");
  ASSERT_NE(fresh, nullptr);
  const int slot = Slot("ACAP");
  ASSERT_GE(slot, 0);
  fresh->drivers.Edit().devinherit[slot] = 0;
  fresh->drivers.Edit().devrated[slot] = 0;
  fresh->drivers.Edit().devvalue[slot] = 1.1734f;
  struct Case {
    int width;  // of the page; the column is (W - M - d0) div 17 wide
    const char* text;
  } cases[] = {{900, "1.1734"}, {800, "1.173"}, {700, "1.17"}, {632, "1.2"}, {450, "1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    DrawnPage page = Draw(30, 1, true, {0, 0, c.width, 1085});
    EXPECT_TRUE(page.Has(c.text));
  }
}

// A driver that only a component of the second page defines has a column
// there and none on the first page.
TEST_F(DriverRiskArchiveTest, DriverColumnsFollowTheRowsOfThePage) {
  Load("cocomo2_mc");
  AddLeaves(40);
  const int slot = Slot("TOOL");
  ASSERT_GE(slot, 0);
  for (core::ComponentRecord* c : core::PreOrder(core::curest->topcomponent)) {
    c->drivers.Edit().devinherit[slot] = 0;
    c->drivers.Edit().devrated[slot] = 0;
    c->drivers.Edit().devvalue[slot] = c->name.str() == "Leaf39" ? 1.1f : 0.0f;
  }
  auto columns = [&](const DrawnPage& page) {
    return TextsAt(page, RowOf(page, "Component Name") - 3 * kLH).size();
  };
  DrawnPage first = Draw(30, 1), second = Draw(30, 2);
  EXPECT_EQ(columns(first), 16u);
  EXPECT_EQ(columns(second), 17u);
  EXPECT_TRUE(second.Has("1.1"));
}

TEST_F(DriverRiskArchiveTest, ComponentWithoutNominalEffortHasZeroEaf) {
  Load("cocomo2_mc");
  Named("Fresh")->nominalpdtop5 = 0;
  DrawnPage page = Draw(30);
  EXPECT_TRUE(page.Has("0.0000"));
}

// ---- Sorts ----------------------------------------------------------------------

TEST(TrialSorts, SortAscendingInPlace) {
  auto reversed = [](int n) {
    std::vector<double> v(n);
    for (int i = 0; i < n; ++i) v[i] = n - i;
    return v;
  };
  std::mt19937 random(7);
  std::vector<double> shuffled(1001);
  for (double& v : shuffled) v = static_cast<int>(random() % 50);  // with ties
  struct Case {
    const char* name;
    std::vector<double> values;
  } cases[] = {
      {"empty", {}},
      {"one", {3.5}},
      {"two", {2, 1}},
      {"reverse 50,000", reversed(50000)},
      {"sorted", {1, 2, 2, 3, 5, 8, 13}},
      {"shuffled with ties", shuffled},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<double> expected = c.values;
    std::sort(expected.begin(), expected.end());
    std::vector<double> doubles = c.values;
    reports::ShellSortDoubles(doubles, static_cast<int>(doubles.size()));
    EXPECT_EQ(doubles, expected);
    std::vector<float> singles(c.values.begin(), c.values.end());
    reports::ShellSortSingles(singles, static_cast<int>(singles.size()));
    EXPECT_TRUE(std::equal(singles.begin(), singles.end(), expected.begin()));
  }
}

TEST(TrialSorts, OnlyTheFirstNAndNoPositionBeyondTheTrials) {
  std::vector<float> values{5, 4, 3, 2, 1};
  reports::ShellSortSingles(values, 3);
  EXPECT_EQ(values, (std::vector<float>{3, 4, 5, 2, 1}));
  EXPECT_THROW(reports::ShellSortSingles(values, 6), reports::RangeError);
  EXPECT_THROW(reports::ShellSortSingles(values, -1), reports::RangeError);
  std::vector<double> many(50001, 1.0);
  EXPECT_THROW(reports::ShellSortDoubles(many, 50001), reports::RangeError);
}

// ---- Risk -------------------------------------------------------------------------

// A trial array copied and sorted on its own, apart from the report's sort.
template <class T>
std::vector<T> SortedCopy(std::span<T> trials) {
  std::vector<T> values(trials.begin(), trials.end());
  std::sort(values.begin(), values.end());
  return values;
}

// 500 trials of an estimate whose two components cost differently per
// person-month, so that no column follows the order of another: the rows read
// sorted positions 25, 50, ... 500 of each array on its own, so the 5 % row
// holds each column's 25th smallest value.
TEST_F(DriverRiskArchiveTest, RiskRowsReadEveryTwentiethOfTheSortedTrials) {
  core::MonteCarloTrials = core::TrialChoice::Trials500;
  Load("cocomo2_mc_rates");
  core::EstimateRecord* e = core::curest;
  ASSERT_EQ(e->trialcount, 500);
  const std::vector<double> size = SortedCopy(e->mc_trials_size.Entries(500));
  const std::vector<float> effort = SortedCopy(e->mc_trials_effort.Entries(500));
  const std::vector<float> cost = SortedCopy(e->mc_trials_cost.Entries(500));
  const std::vector<float> completion = SortedCopy(e->mc_trials_completion.Entries(500));
  // The fixture holds what the check needs: costs that vary, and not in the
  // order of the efforts.
  std::vector<std::pair<float, float>> byEffort;
  for (int t = 1; t <= 500; ++t) byEffort.emplace_back(e->mc_trials_effort[t], e->mc_trials_cost[t]);
  std::ranges::sort(byEffort);
  EXPECT_FALSE(std::ranges::is_sorted(byEffort, {}, &std::pair<float, float>::second));
  EXPECT_LT(cost.front(), cost.back());
  DrawnPage page = Draw(136);
  EXPECT_EQ(page.result.pageCount, 1);
  EXPECT_TRUE(page.Has("Trials:"));
  for (int k = 1; k <= 20; ++k) {
    SCOPED_TRACE(k);
    const platform::PageItem* label = page.Find(std::to_string(5 * k) + "%");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, core::FormatInt(5 * k, 3) + "%");
    std::vector<std::string> row = TextsAt(page, label->y1);
    ASSERT_EQ(row.size(), 5u);
    const size_t j = 25 * k - 1;
    EXPECT_EQ(row[1], core::FormatSizeGrouped(10, size[j]));
    EXPECT_EQ(row[2], core::FormatEffortGrouped(10, 1, effort[j]));
    EXPECT_EQ(row[3], core::FormatRealGrouped(11, 1, cost[j] / 1000));
    EXPECT_EQ(row[4], core::FormatRealGrouped(11, 1, completion[j]));
  }
  EXPECT_TRUE(std::ranges::is_sorted(e->mc_trials_effort.Entries(500)));
  EXPECT_EQ(platform::DumpPage(Draw(136).page), platform::DumpPage(page.page));
}

TEST_F(DriverRiskArchiveTest, PointEstimateShowsOneFiftyPercentRow) {
  Load("cocomo2");
  ASSERT_EQ(core::curest->trialcount, 1);
  DrawnPage page = Draw(136, 4);
  EXPECT_TRUE(page.Has("50%"));
  EXPECT_FALSE(page.Has("5%"));
  EXPECT_FALSE(page.Has("100%"));
  EXPECT_FALSE(page.Has("Trials:"));
  std::vector<std::string> row = TextsAt(page, page.Find("50%")->y1);
  ASSERT_EQ(row.size(), 5u);
  EXPECT_EQ(row[2], core::FormatEffortGrouped(10, 1, core::curest->mc_trials_effort[1]));
}

// Fewer than 20 trials: a row reads the k twentieth of them rounded up, never
// the unused slot before the first trial.
TEST_F(DriverRiskArchiveTest, FewTrialsNeverReadBeforeTheFirst) {
  Load("cocomo2");
  core::EstimateRecord* e = core::curest;
  e->trialcount = 10;
  e->mc_trials_size[0] = 7777;
  e->mc_trials_effort[0] = 7777;
  for (int i = 1; i <= 10; ++i) {
    e->mc_trials_size[i] = 1000 * (11 - i);
    e->mc_trials_effort[i] = static_cast<float>(11 - i);
  }
  DrawnPage page = Draw(136);
  for (const std::string& text : page.Texts()) EXPECT_EQ(text.find("7,777"), std::string::npos) << text;
  EXPECT_EQ(TextsAt(page, page.Find("5%")->y1)[2], core::FormatEffortGrouped(10, 1, 1));
  EXPECT_EQ(TextsAt(page, page.Find("50%")->y1)[2], core::FormatEffortGrouped(10, 1, 5));
  EXPECT_EQ(TextsAt(page, page.Find("100%")->y1)[2], core::FormatEffortGrouped(10, 1, 10));
}

// ---- Systems-engineering archive ------------------------------------------------

TEST_F(DriverRiskArchiveTest, ArchiveOfThreeComponentsHasEightPages) {
  Load("cosysmo");
  core::curest->curcomponent = nullptr;
  struct Case {
    int page;
    std::vector<const char*> present, absent;
  } cases[] = {
      {1,
       {"COSYSMO Estimating Equations", "Effort in Person-Hours", "Effort in Person-Months", "Results", "Built in."},
       {"Component Name:", "User-Supplied Schedule (Total Project):", "Total Breakage Effort (all increments)"}},
      {2, {"Labor Cost Worksheet", "Names of Labor Classes  *", "Cost / Person-Month"}, {"Component Name:"}},
      {3, {"Sizing Summary for Mission"}, {"Component Name:"}},
      {5, {"Sizing Summary for Sensor"}, {"Component Name:", "Cost Driver"}},
      {6, {"Component Name:", "Sensor", "Mission", "Cost Driver", "Labor Distribution Worksheet", "Phase"}, {}},
      {20, {"Component Name:", "Ground", "Cost Driver"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    DrawnPage page = Draw(8, c.page);
    EXPECT_EQ(page.result.pageCount, 8);
    for (const char* text : c.present) EXPECT_TRUE(page.Has(text)) << text;
    for (const char* text : c.absent) EXPECT_FALSE(page.Has(text)) << text;
    EXPECT_EQ(core::curest->curcomponent, nullptr);
  }
}

TEST_F(DriverRiskArchiveTest, ArchiveScheduleBoxOnlyForAUserSchedule) {
  Load("cosysmo");
  core::EstimateRecord* e = core::curest;
  e->schedmode = 1;
  e->schedule[0] = 24;
  DrawnPage total = Draw(8);
  EXPECT_TRUE(total.Has("User-Supplied Schedule (Total Project):"));
  EXPECT_TRUE(total.Has("24.0"));
  EXPECT_TRUE(total.Has("COSYSMO Schedule"));
  e->schedmode = 2;
  DrawnPage perPhase = Draw(8);
  EXPECT_TRUE(perPhase.Has("User-Supplied Schedule (per Phase)"));
  EXPECT_TRUE(perPhase.Has("Duration of Phase:"));
  EXPECT_FALSE(perPhase.Has("RQ"));
}

TEST_F(DriverRiskArchiveTest, ArchiveLeavesOutDisabledDrivers) {
  Load("cosysmo");
  models::ModelRecord* m = core::curest->model;
  const int slot = Slot("TOOL");
  ASSERT_GE(slot, 0);
  EXPECT_TRUE(Draw(8, 4).Has("TOOL:"));
  m->DriverEnabled[slot] = 0;
  DrawnPage page = Draw(8, 4);
  m->DriverEnabled[slot] = 1;
  EXPECT_FALSE(page.Has("TOOL:"));
  EXPECT_TRUE(page.Has("TEAM:"));
}

}  // namespace
}  // namespace reports_test
