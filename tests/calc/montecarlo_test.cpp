// Monte Carlo calculations: trial arrays, the final pass at the means, and
// the same draws in every run of the program.
#include "CalcFixture.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "core/MonteCarlo.h"
#include "support/TempDir.h"

// POSIX leaves the declaration of environ to the program; RunFreshAndRead copies the list to hand
// it on to the child process.
extern char** environ;

namespace calctest {
namespace {

// The mean is the midpoint, so Uniform(1000, 3000) must turn into an input of 2,000 after the
// trials.
core::DistributionRecord Uniform(double min, double max) {
  core::DistributionRecord d;
  d.shape = core::kShapeUniform;
  d.uniformMin = min;
  d.uniformMax = max;
  return d;
}

// The trial choice is a global of the core, so SetUp sets it again for each test; a test that
// wants another count changes it after that.
class MonteCarloTest : public CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    UseModel("COCOMO_II.2000_Waterfall");
    core::MonteCarloTrials = core::TrialChoice::Trials500;
  }
};

// More than one trial needs both a choice other than point estimates and an uncertain size; the
// first two rows each take one of these away.
TEST_F(MonteCarloTest, TrialCountFollowsTheChoiceOnlyWhenASizeIsUncertain) {
  ComponentRecord* leaf = AddChild(top(), 20000);
  struct Case {
    core::TrialChoice choice;
    bool uncertain;
    int trials;
  } cases[] = {
      {core::TrialChoice::Trials500, false, 1},
      {core::TrialChoice::UsePointEstimates, true, 1},
      {core::TrialChoice::Trials500, true, 500},
      {core::TrialChoice::Trials1000, true, 1000},
      {core::TrialChoice::Trials5000, true, 5000},
      {core::TrialChoice::Trials10000, true, 10000},
      {core::TrialChoice::Trials50000, true, 50000},
  };
  for (const auto& c : cases) {
    core::MonteCarloTrials = c.choice;
    if (c.uncertain) {
      leaf->slocdist = Uniform(10000, 30000);
    } else {
      SetSize(leaf, 20000);
    }
    EXPECT_EQ(core::NumberOfTrials(), c.trials);
    // This looks at the sizes alone: in the UsePointEstimates row it is false although the trial
    // count is 1.
    EXPECT_EQ(core::AllPointEstimates(), !c.uncertain);
  }
}

// The sure leaf adds a constant 50,000 to each trial, so the totals show the spread of the unsure
// leaf alone: 51,000 to 53,000, with 50,000 + 2,000 at the means.
TEST_F(MonteCarloTest, TrialsFillTheArraysAndTheFinalPassIsTrialOne) {
  ComponentRecord* sure = AddChild(top(), 50000);
  ComponentRecord* unsure = AddChild(top(), 0);
  unsure->slocdist = Uniform(1000, 3000);
  ASSERT_TRUE(Calculate());
  EXPECT_EQ(est().trialcount, 500);
  EXPECT_EQ(unsure->dsi, 2000.0) << "after the trials the input is the mean";
  EXPECT_EQ(sure->dsi, 50000.0);
  EXPECT_EQ(est().mc_trials_size[1], 52000.0) << "trial 1 holds the final pass";
  EXPECT_FLOAT_EQ(est().mc_trials_effort[1], core::PhaseRangeEffort(0, 6));
  EXPECT_FLOAT_EQ(est().mc_trials_cost[1], core::PhaseRangeCost(0, 6));
  EXPECT_FLOAT_EQ(est().mc_trials_completion[1], est().completion);
  bool varied = false;
  // Starts at 2 because entry 1 no longer holds a draw but the final pass at the means.
  for (int i = 2; i <= 500; ++i) {
    ASSERT_GE(est().mc_trials_size[i], 51000.0) << i;
    ASSERT_LE(est().mc_trials_size[i], 53000.0) << i;
    ASSERT_GT(est().mc_trials_effort[i], 0.0f) << i;
    ASSERT_GT(est().mc_trials_completion[i], 0.0f) << i;
    // One entry that differs from trial 2 is enough; a sampler stuck on one value would pass the
    // range checks above but leave this false.
    varied |= est().mc_trials_size[i] != est().mc_trials_size[2];
  }
  EXPECT_TRUE(varied);
  EXPECT_EQ(est().mc_trials_size[501], 0.0);
  EXPECT_EQ(est().mc_trials_effort[501], 0.0f);
}

// An estimate holds trial entries only for the trials it ran: none before a
// calculation, trial 1 after one without uncertain sizes, and the 500 of a
// Monte Carlo run; an entry never written reads 0 and reading takes nothing.
TEST_F(MonteCarloTest, TrialArraysTakeMemoryOnlyForTheTrialsRun) {
  ComponentRecord* leaf = AddChild(top(), 20000);
  const core::EstimateRecord& e = est();
  // Takes the largest of the four arrays, so an upper bound on it holds for each of them.
  auto held = [&] {
    return std::max({e.mc_trials_size.Held(), e.mc_trials_effort.Held(), e.mc_trials_cost.Held(),
                     e.mc_trials_completion.Held()});
  };
  EXPECT_EQ(held(), 0u);
  EXPECT_EQ(e.mc_trials_size[core::NUMTRIALS], 0.0);
  EXPECT_EQ(held(), 0u) << "reading an absent entry takes no memory";
  ASSERT_TRUE(Calculate());
  EXPECT_EQ(e.trialcount, 1);
  // Entries 0 and 1: trials count from 1, so index 0 is held but not used for a trial.
  EXPECT_LE(held(), 2u);
  EXPECT_FLOAT_EQ(e.mc_trials_effort[1], core::PhaseRangeEffort(0, 6));
  leaf->slocdist = Uniform(10000, 30000);
  ASSERT_TRUE(Calculate());
  EXPECT_EQ(e.trialcount, 500);
  // Indices 0 to 500 make 501 entries; the upper bound leaves some room for spare capacity but not
  // for an array sized for the largest choice.
  EXPECT_GE(held(), 501u);
  EXPECT_LT(held(), 1024u);
  // NUMTRIALS itself is still a valid index and read as 0 above; one past it throws instead of
  // reading 0.
  EXPECT_THROW((void)e.mc_trials_cost[core::NUMTRIALS + 1], std::out_of_range);
  EXPECT_LT(sizeof(core::EstimateRecord), 64u * 1024u) << "the record itself holds no trial arrays";
}

TEST_F(MonteCarloTest, MeansOfEveryShapeBecomeTheInputs) {
  struct Case {
    const char* name;
    core::DistributionRecord d;
    double mean;
  } cases[] = {
      {"uniform", Uniform(1000, 3000), 2000},
      {"triangle", [] {
         // The mean of a triangle is a third of the sum of its corners: (1,000 + 1,500 + 3,500) /
         // 3 = 2,000, away from the likeliest value.
         core::DistributionRecord d;
         d.shape = core::kShapeTriangular;
         d.triangularMin = 1000, d.triangularLikely = 1500, d.triangularMax = 3500;
         return d;
       }(), 2000},
      {"trapezoid", [] {
         // Symmetrical about 15,000, which is therefore the mean.
         core::DistributionRecord d;
         d.shape = core::kShapeTrapezoidal;
         d.trapezoidMin = 0, d.trapezoidLower = 10000, d.trapezoidUpper = 20000, d.trapezoidMax = 30000;
         return d;
       }(), 15000},
      {"normal", [] {
         core::DistributionRecord d;
         d.shape = core::kShapeNormal;
         d.normalMean = 4000, d.normalSd = 500;
         return d;
       }(), 4000},
  };
  for (const auto& c : cases) {
    top()->slocdist = c.d;
    core::MonteCarloTrials = core::TrialChoice::Trials500;
    ASSERT_TRUE(Calculate()) << c.name;
    EXPECT_DOUBLE_EQ(top()->dsi, c.mean) << c.name;
    EXPECT_DOUBLE_EQ(core::DistributionMean(c.d), c.mean) << c.name;
  }
}

TEST_F(MonteCarloTest, SizeDriverCellsAreDrawnForLeavesAndZeroForParents) {
  UseModel("COSYSMO 2.0");
  ComponentRecord* leaf = AddChild(top(), 0);
  leaf->sizedriversizing = 1;
  top()->sizedriversizing = 1;
  // A count that is not zero beforehand, so that the 0 expected below shows the calculation
  // cleared the parent's cell.
  top()->sizedrivercount[1][1][1] = 77;
  leaf->sizedriverdist[1][1][1] = Uniform(100, 300);
  leaf->sizedriverdist[2][3][4].pointValue = 12;
  leaf->sizedriverdist[8][5][6].pointValue = 99;  // outside the model's cells: left alone
  // One uncertain size driver cell is enough; no line count has a distribution here.
  EXPECT_FALSE(core::AllPointEstimates());
  ASSERT_TRUE(Calculate());
  EXPECT_EQ(leaf->sizedrivercount[1][1][1], 200.0);
  EXPECT_EQ(leaf->sizedrivercount[2][3][4], 12.0);
  EXPECT_EQ(leaf->sizedrivercount[8][5][6], 0.0);
  EXPECT_EQ(top()->sizedrivercount[1][1][1], 0.0);
  EXPECT_EQ(est().trialcount, 500);
}

TEST_F(MonteCarloTest, AFailingTrialStopsTheRunAndClearsTheTrials) {
  ComponentRecord* leaf = AddChild(top(), 0);
  // The whole range is negative, so the run fails whatever is drawn; its mean is -3,000, the input
  // expected at the end.
  leaf->slocdist = Uniform(-5000, -1000);  // a negative size fails the power function
  // Switched on first so that the check below can see the failure switch it off.
  core::AutoCalcOn();
  EXPECT_FALSE(Calculate());
  EXPECT_EQ(core::LastCalculationMessage(), 33);
  EXPECT_EQ(est().needscalc, 1);
  EXPECT_FALSE(core::AutomaticEstimation);
  for (int i = 1; i <= 500; ++i) ASSERT_EQ(est().mc_trials_effort[i], 0.0f) << i;
  EXPECT_EQ(leaf->dsi, -3000.0) << "the inputs are still set to their means";
}

TEST_F(MonteCarloTest, UnknownShapeIsLoggedAndGivesItsMark) {
  core::DistributionRecord d;
  d.shape = 7;
  EXPECT_EQ(core::SampleDistribution(d), -999999.0);
  EXPECT_EQ(core::DistributionMean(d), -999999.0);
}

// ---- The same arrays in every run of the program ------------------------------

// Writes the trial arrays of a 1,000-trial run on a fresh estimate to the file
// named by PELMAR_TRIAL_DUMP; runs only when a test below starts this program
// again with that variable set.
TEST_F(MonteCarloTest, WriteTrialArrays) {
  const char* path = std::getenv("PELMAR_TRIAL_DUMP");
  if (path == nullptr) GTEST_SKIP() << "started by FreshRunsGiveTheSameTrialArrays";
  core::MonteCarloTrials = core::TrialChoice::Trials1000;
  ComponentRecord* a = AddChild(top(), 0);
  a->slocdist.shape = core::kShapeTriangular;
  a->slocdist.triangularMin = 10000, a->slocdist.triangularLikely = 20000, a->slocdist.triangularMax = 60000;
  ComponentRecord* b = AddChild(top(), 0);
  b->slocdist.shape = core::kShapeNormal;
  b->slocdist.normalMean = 30000, b->slocdist.normalSd = 8000;
  ASSERT_TRUE(Calculate());
  std::ofstream out(path);
  // 17 significant digits tell any two doubles apart, so equal text means equal numbers.
  out.precision(17);
  for (int i = 1; i <= est().trialcount; ++i) {
    out << est().mc_trials_size[i] << ' ' << est().mc_trials_effort[i] << ' ' << est().mc_trials_cost[i] << ' '
        << est().mc_trials_completion[i] << '\n';
  }
}

// Draws can only be compared from a fresh start in a new process. Returns an empty string if the
// child cannot be started, is killed or exits with a failure, or if it wrote no file.
std::string RunFreshAndRead(const std::string& file) {
  std::string filter = "--gtest_filter=MonteCarloTest.WriteTrialArrays";
  std::string self = "/proc/self/exe";
  char* argv[] = {self.data(), filter.data(), nullptr};
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
  env.push_back("PELMAR_TRIAL_DUMP=" + file);
  std::vector<char*> envp;
  // Pointers are taken only once env is complete: a later push_back could move the strings and
  // leave them dangling.
  for (auto& s : env) envp.push_back(s.data());
  envp.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv, envp.data()) != 0) return {};
  int status = 0;
  // Waits for the child to end, so the file is fully written before it is read.
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  std::remove(file.c_str());
  return text.str();
}

TEST(MonteCarloRuns, FreshRunsGiveTheSameTrialArrays) {
  // With the variable set this is already a child, which must not start further ones.
  if (std::getenv("PELMAR_TRIAL_DUMP") != nullptr) GTEST_SKIP();
  const test_support::TempDir dir("trials_");
  const std::string base = dir.File("trials");
  const std::string first = RunFreshAndRead(base + "_1");
  const std::string second = RunFreshAndRead(base + "_2");
  // Two failed runs would both give empty text and compare equal, so this has to come first.
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(std::count(first.begin(), first.end(), '\n'), 1000);
  EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace calctest
