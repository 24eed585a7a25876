/*
 * Checks the hooks through which the core calls a user interface, and the global state kept beside
 * them. A test installs its own function in a hook and counts the calls, or leaves the default in
 * place and checks that calling it does no harm. Resetting puts back default hooks and default
 * state separately. The last tests cover the renaming of a file to its old extension, by name
 * alone and on disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/CoreFixture.h"
#include "support/TempDir.h"

namespace {

using HooksAndState = CoreFixture;

TEST_F(HooksAndState, AutomaticEstimationSwitchesInTheCoreAndTellsTheWindow) {
  int shownOn = 0, shownOff = 0;
  core::hooks().AutoCalcOn = [&] { ++shownOn; };
  core::hooks().AutoCalcOff = [&] { ++shownOff; };
  EXPECT_TRUE(core::AutomaticEstimation);

  // Switching off leaves RecalcNeeded false, while switching on raises it, since changes made in
  // between have not been calculated.
  core::AutoCalcOff();
  EXPECT_FALSE(core::AutomaticEstimation);
  EXPECT_FALSE(core::RecalcNeeded);
  EXPECT_EQ(shownOff, 1);

  core::AutoCalcOn();
  EXPECT_TRUE(core::AutomaticEstimation);
  EXPECT_TRUE(core::RecalcNeeded);
  EXPECT_EQ(shownOn, 1);
}

TEST_F(HooksAndState, WithoutWindowsEveryHookIsHarmless) {
  core::hooks().RefreshEstimateList();
  core::hooks().FillInDatabase(true);
  core::hooks().OpenReportWindow(135, nullptr, nullptr, nullptr);
  bool stop = false;
  // The flag is passed in by reference; the default hook must leave it false or the caller would
  // stop.
  core::hooks().WriteDetailTextReport(stop);
  EXPECT_FALSE(stop);
  EXPECT_EQ(core::hooks().GetFileVersionText(), "");
  EXPECT_EQ(core::hooks().OpenModelDialog(), "");
  EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(HooksAndState, ResetPutsTheDefaultsBack) {
  int calls = 0;
  core::hooks().RefreshComponentTree = [&] { ++calls; };
  core::hooks().RefreshComponentTree();
  // The second call now reaches the default, so the count stays at 1.
  core::ResetHooks();
  core::hooks().RefreshComponentTree();
  EXPECT_EQ(calls, 1);

  core::MonteCarloTrials = core::TrialChoice::Trials5000;
  core::ModelsDisplayedKind = 's';
  core::AutomaticEstimation = false;
  core::ResetUiState();
  EXPECT_EQ(core::MonteCarloTrials, core::TrialChoice::UsePointEstimates);
  EXPECT_EQ(core::ModelsDisplayedKind, 'b');
  EXPECT_TRUE(core::AutomaticEstimation);
}

TEST(OldExtension, ReplacesTheExtensionOfTheFileName) {
  // Only a dot after the last slash or backslash counts, and only the last one: the dot in "v1.2"
  // is kept, and "name.old.pmt" loses just ".pmt".
  struct Case {
    const char* name;
    const char* expected;
  } cases[] = {
      {"est.pmt", "est.pv6"},
      {"/data/v1.2/est", "/data/v1.2/est.pv6"},
      {"dir\\name.old.pmt", "dir\\name.old.pv6"},
      {"plain", "plain.pv6"},
  };
  for (const auto& c : cases) EXPECT_EQ(core::OldExtensionName(c.name), c.expected);
}

TEST(OldExtension, TheDefaultHookRenamesOnDisk) {
  // This test has no core fixture, so it puts the default hook in place itself.
  core::ResetHooks();
  auto dir = test_support::NewTestFolder("pelmar_rename_");
  std::string file = (dir / "old.pmt").string();
  // The temporary stream closes at the end of the statement, so the file is complete before it is
  // renamed.
  std::ofstream(file) << ".PELMAR 6.00";
  EXPECT_TRUE(core::hooks().RenameToOldExtension(file));
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_TRUE(std::filesystem::exists(dir / "old.pv6"));
  EXPECT_FALSE(core::hooks().RenameToOldExtension((dir / "missing.pmt").string()));
  std::filesystem::remove_all(dir);
}

}  // namespace
