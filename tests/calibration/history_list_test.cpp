// The history list: the default history, appending, deleting, finding by
// name, the grid's list commands and the values derived from a history.
#include "CalibrationTestSupport.h"

#include <sstream>

#include "calibration/HistoryFile.h"
#include "modelfiles/ModelCommandProcessor.h"

namespace calibration_test {
namespace {

using calibration::Histories;

// Every test begins with the default history alone, made for model kind 0. The fixture's tests
// then differ in whether that history has been touched, which decides if an append replaces it.
class HistoryList : public CalibrationTest {
 protected:
  void SetUp() override {
    CalibrationTest::SetUp();
    ASSERT_TRUE(calibration::EnsureHistoryList(0));
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const HistoryRecord* h : Histories()) names.push_back(Trimmed(h->Name));
    return names;
  }
};

TEST_F(HistoryList, CreateHistoryKeepsTheUntouchedFirstHistory) {
  int refills = 0;
  // The hook stands in for the page and counts how often a refill is asked for; creating one
  // history must ask once.
  core::hooks().ShowCalibrationPage = [&] { ++refills; };
  ASSERT_TRUE(calibration::CreateHistory(0));
  EXPECT_EQ(Names(), (std::vector<std::string>{"History1", "History2"}));
  EXPECT_EQ(calibration::CurrentHistory()->Modified, 1);
  EXPECT_EQ(refills, 1);
}

TEST_F(HistoryList, AnAppendDropsTheUntouchedFirstHistory) {
  // Unlike CreateHistory, an append puts the new history in place of an untouched default, so the
  // size stays 1, and it does so without a question.
  ASSERT_TRUE(calibration::AppendNewHistory(0));
  EXPECT_EQ(Histories().size(), 1u);
  EXPECT_EQ(boxes_.Shown().size(), 0u);
}

TEST_F(HistoryList, ATouchedFirstHistoryIsNeverDropped) {
  // Each entry changes a single field, so each of these fields must by itself be enough to mark
  // the history as touched. Dropping one from the check would silently lose what a user entered
  // there.
  const std::vector<std::pair<std::string, void (*)(HistoryRecord&)>> touches = {
      {"modified", [](HistoryRecord& h) { h.Modified = 1; }},
      {"renamed", [](HistoryRecord& h) { modelfiles::PadInto(h.Name, "Other"); }},
      {"ID", [](HistoryRecord& h) { h.IdLength = 4; }},
      {"tagged", [](HistoryRecord& h) { h.Tagged = 1; }},
      {"effort", [](HistoryRecord& h) { h.ActualEffort = 1; }},
      {"size", [](HistoryRecord& h) { h.ActualSize = 1; }},
      {"duration", [](HistoryRecord& h) { h.ActualDuration = 1; }},
      {"product", [](HistoryRecord& h) { h.EffortMultiplierProduct = 1.1f; }},
  };
  for (const auto& [what, touch] : touches) {
    // A new default history for each case keeps the touch of the case before from counting.
    calibration::ResetHistories();
    ASSERT_TRUE(calibration::EnsureHistoryList(0));
    touch(*calibration::CurrentHistory());
    ASSERT_TRUE(calibration::AppendNewHistory(0));
    EXPECT_EQ(Histories().size(), 2u) << what;
  }
}

TEST_F(HistoryList, DeletingTheLastCurrentHistoryMakesItsPredecessorCurrent) {
  ASSERT_TRUE(calibration::CreateHistory(0));
  ASSERT_TRUE(calibration::CreateHistory(0));
  // With Modified cleared the deletion asks nothing; otherwise question 1 would come first.
  for (HistoryRecord* h : Histories()) h->Modified = 0;
  // The list holds pointers, so this one still names the same history after the third has been
  // deleted.
  HistoryRecord* second = Histories()[1];
  calibration::DeleteCurrentHistory();
  EXPECT_EQ(calibration::CurrentHistory(), second);
  EXPECT_EQ(Names(), (std::vector<std::string>{"History1", "History2"}));
}

TEST_F(HistoryList, AModifiedHistoryIsDeletedOnlyWhenQuestionOneIsAnswered) {
  // The new history is created as modified and is current, so it is the one the question is about.
  ASSERT_TRUE(calibration::CreateHistory(0));
  boxes_.Clear();
  boxes_.Answer(platform::mrCancel);
  calibration::DeleteCurrentHistory();
  EXPECT_EQ(Histories().size(), 2u);
  ASSERT_EQ(boxes_.Shown().size(), 1u);
  EXPECT_EQ(boxes_.Shown()[0].text, core::QuestionText(1));
  // The answer is queued before the call that shows the box. Cancel left both histories in place,
  // so the same deletion can be tried again.
  boxes_.Answer(platform::mrOk);
  calibration::DeleteCurrentHistory();
  EXPECT_EQ(Histories().size(), 1u);
}

TEST_F(HistoryList, DeleteAllUntaggedHistories) {
  ASSERT_TRUE(calibration::CreateHistory(0));
  ASSERT_TRUE(calibration::CreateHistory(0));
  for (HistoryRecord* h : Histories()) h->Modified = 0;
  // With every history tagged the first call must delete nothing; then only the middle one is
  // untagged and goes.
  for (HistoryRecord* h : Histories()) h->Tagged = 1;
  calibration::DeleteAllUntaggedHistories();
  EXPECT_EQ(Histories().size(), 3u);
  Histories()[1]->Tagged = 0;
  calibration::DeleteAllUntaggedHistories();
  EXPECT_EQ(Names(), (std::vector<std::string>{"History1", "History3"}));
}

TEST_F(HistoryList, FindByNameAndTakenNames) {
  // Case and trailing blanks do not matter, but the whole name must match, so the mere beginning
  // "History" finds nothing.
  EXPECT_EQ(calibration::FindHistoryByName("history1 "), Histories()[0]);
  EXPECT_EQ(calibration::FindHistoryByName("History"), nullptr);
  ASSERT_TRUE(calibration::CreateHistory(0));
  // The history asked about is in the list itself and must not count as a holder of its own name.
  EXPECT_FALSE(calibration::HistoryNameTaken(*calibration::CurrentHistory()));
  modelfiles::PadInto(calibration::CurrentHistory()->Name, "HISTORY1");
  EXPECT_TRUE(calibration::HistoryNameTaken(*calibration::CurrentHistory()));
}

// Lines of history commands read in one go check each new name against a set
// of the names; renames and dropped histories during the reading count, and
// the outcome is the one of the same lines run one at a time.
TEST_F(HistoryList, NamesReadFromLinesFollowTheListAsItChanges) {
  // 1033 adds a history with the given name and 1000 renames the current one. BETA clashes with
  // Beta and becomes History1, free since the default was dropped; history1 then clashes with that
  // and becomes History2; GAMMA clashes with Gamma and becomes History3.
  const std::vector<std::string> lines = {
      "1033 Alpha",     // the untouched History1 makes way
      "1000 Beta",      // Alpha is renamed: its name is free again
      "1033 alpha",
      "1033 BETA",      // taken: the first free "HistoryN"
      "1033 history1",  // taken by the one just renamed
      "1033 Gamma",
      "1033 GAMMA",
  };
  const std::vector<std::string> expected = {"Beta", "alpha", "History1", "History2", "Gamma", "History3"};
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  std::istringstream in(text);
  std::vector<std::string> refused;
  calibration::ReadHistoryLines(in, [&](const std::string& line) { refused.push_back(line); });
  EXPECT_TRUE(refused.empty());
  EXPECT_EQ(Names(), expected);
  // Checked before the second run, whose own messages would add to the count.
  EXPECT_EQ(boxes_.Shown().size(), 3u) << "each rename is told";
  calibration::ResetHistories();
  // The second run needs the same start, a lone untouched default, or its numbering would differ.
  calibration::EnsureHistoryList(model_->ModelKind);
  for (const std::string& line : lines) modelfiles::TormetCommand(line);
  EXPECT_EQ(Names(), expected) << "one line at a time";
}

TEST_F(HistoryList, DerivedValues) {
  // Works on a copy, so the history in the list keeps its values.
  HistoryRecord h = *calibration::CurrentHistory();
  h.HoursPerPM = 160;
  h.ActualEffort = 19;
  h.ActualDuration = 12;
  h.StretchOut = 0.75f;
  h.EffortMultiplierProduct = 1.25f;
  h.Rvol = 1.2f;
  h.Sced = 1.1f;
  // Effort is brought to months of 152 hours: 19 * 160 / 152 = 20.
  EXPECT_FLOAT_EQ(calibration::HistoryNormalizedEffort(h), 20.0f);
  // 1.25 * 1.2 * 1.1 = 1.65, the stored product times the two factors kept apart from it.
  EXPECT_FLOAT_EQ(calibration::HistoryEAF(h), 1.65f);
  EXPECT_FLOAT_EQ(calibration::HistoryNominalScheduleEffort(h), 19.0f / 1.1f * 160 / 152);
  // 12 / 0.75 = 16. Both this and the nominal schedule effort divide by a field that may be 0, and
  // the checks below want 0 then, not infinity.
  EXPECT_FLOAT_EQ(calibration::HistoryNormalizedDuration(h), 16.0f);
  h.Sced = 0;
  h.StretchOut = 0;
  EXPECT_EQ(calibration::HistoryNominalScheduleEffort(h), 0);
  EXPECT_EQ(calibration::HistoryNormalizedDuration(h), 0);
  h.Mode = 2;
  // The middle index is the mode of the history, here 2, and not the calibration mode.
  EXPECT_EQ(calibration::HistoryBaseEffortExponent(h, *model_), model_->Equations[0][2][1]);
  EXPECT_EQ(calibration::HistoryEffortScaleTerm(h, *model_), 0);
  EXPECT_EQ(calibration::ModeAbbrev(1), "Semi");
}

}  // namespace
}  // namespace calibration_test
