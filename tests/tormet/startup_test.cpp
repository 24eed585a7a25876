// The model editor's start-up, fatal stops and confirmed exit.
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/Calculate.h"
#include "core/TextHelpers.h"
#include "modelfiles/TextHelpers.h"
#include "TormetFixture.h"

namespace tormettest {
namespace {

using Values = std::map<std::pair<std::string, std::string>, std::string>;

// The root of the program's settings; the tests use it both for values they write beforehand and
// for those they expect at the end.
const std::string kKey = "\\Software\\Marvolin\\Tormet for Halvermont\\3.0";

// The eleven values an end of the program writes with nothing changed.
Values DefaultValues() {
  return {
      {{kKey + "\\Extensions", "Report"}, ".rep"},
      {{kKey + "\\Extensions", "Command"}, ".cmd"},
      {{kKey + "\\Extensions", "History"}, ".hst"},
      {{kKey + "\\Directories", "Models"}, ""},
      {{kKey + "\\Directories", "Estimates"}, ""},
      {{kKey + "\\Directories", "CSVs"}, ""},
      {{kKey + "\\Directories", "Commands"}, ""},
      {{kKey + "\\Directories", "Histories"}, ""},
      {{kKey + "\\Preferences", "DisplayEffortInPersonHours"}, "Off"},
      {{kKey + "\\Preferences", "DisplayCostInPersonHours"}, "Off"},
      {{kKey + "\\Preferences", "StandardHints"}, "On"},
  };
}

// Cuts the trailing blanks of the name field so that it compares with a plain string. No model
// gives an empty name, so a missing default model fails the comparison instead of being
// dereferenced.
std::string Name(const models::ModelRecord* m) { return m ? core::TrimTrailing(core::FieldText(m->ShortName)) : ""; }

using TormetStartup = TormetTest;

TEST_F(TormetStartup, WithoutSettingsStartsOnTheStandardModelWithItsWorkingRecords) {
  std::vector<std::string> captions;
  // The hook is set before Start because the caption is set during start-up; collecting the
  // captions in a list also shows that it is set just once.
  editor::editorHooks().SetMainCaption = [&](const std::string& c) { captions.push_back(c); };
  // Start gives -1 when the program goes on and the exit status when it ended during start-up.
  ASSERT_EQ(Start(), -1);
  EXPECT_TRUE(boxes.Shown().empty());
  EXPECT_EQ(Name(modelfiles::CurrentModel()), "COCOMO_II.2000_Waterfall");
  EXPECT_EQ(Name(models::GetDefaultCOCOMODatabase()), "COCOMO_II.2000_Waterfall");
  EXPECT_EQ(Name(models::GetDefaultCOSYSMODatabase()), "COSYSMO 2.0");
  int count = 0;
  for (models::ModelRecord* m = models::ModelList; m != nullptr; m = m->Next) ++count;
  EXPECT_EQ(count, 18);
  ASSERT_NE(core::curest, nullptr);
  EXPECT_EQ(core::curest->name.str(), "Estimate1");
  EXPECT_EQ(core::curest->next, nullptr);
  ASSERT_NE(core::curest->topcomponent, nullptr);
  EXPECT_EQ(core::curest->topcomponent->name.str(), "Component1");
  EXPECT_EQ(core::curest->needscalc, 0) << "calculated once";
  ASSERT_EQ(calibration::Histories().size(), 1u);
  EXPECT_EQ(core::TrimTrailing(core::FieldText(calibration::CurrentHistory()->Name)), "History1");
  EXPECT_EQ(captions, std::vector<std::string>{"Tormet for Halvermont 3.03"});
  EXPECT_TRUE(editor::ShowHints());
  EXPECT_FALSE(editor::EffortInPersonHours());
  EXPECT_EQ(core::HistoryFileExtension, ".hst");
  EXPECT_TRUE(settings.Values().empty()) << "nothing is written until the end";
  EXPECT_TRUE(modelfiles::LogSingleModelCommands());
  EXPECT_EQ(core::LastErrorCode(), -1);
}

TEST_F(TormetStartup, PreferencesAreReadBeforeTheWorkingEstimateIsMade) {
  settings.Write(kKey + "\\Preferences", "DisplayEffortInPersonHours", "On");
  bool inHoursAtRedraw = false;
  // The redraw request comes during start-up, before the working estimate is allocated; the memory
  // case of the next test relies on the same order. Hours are off by default, so the flag turns
  // true only if the stored preference has been read by then.
  core::hooks().RequestRedraw = [&] { inHoursAtRedraw = editor::EffortInPersonHours(); };
  ASSERT_EQ(Start(), -1);
  EXPECT_TRUE(inHoursAtRedraw);
}

TEST_F(TormetStartup, FatalStopsEndTheProgramAndNothingGoesOn) {
  struct Case {
    const char* name;
    // A plain function pointer, so the arranging lambdas capture nothing and work through the
    // global hooks and failure counters alone.
    void (*arrange)();
    std::vector<std::string> messages;
    bool preferencesWritten;
  } cases[] = {
      {"no default COSYSMO model",
       [] {
         core::hooks().BuildDriverHelpTexts = [](models::ModelRecord& m) {
           // Renaming the model while its help texts are built leaves start-up without a model of
           // the default COSYSMO name.
           if (core::SameName(core::FieldText(m.ShortName), "COSYSMO 2.0")) modelfiles::PadInto(m.ShortName, "Other");
         };
       },
       {"Missing database Tormet"},
       true},
      {"no memory for the working estimate",
       [] { core::hooks().RequestRedraw = [] { core::SimulateEstimateAllocationFailures(1); }; },
       {"Memory Allocation Error."},
       true},
      {"no memory for the first history", [] { calibration::SimulateHistoryAllocationFailures(1); },
       {" Out of memory -- command aborted.\n", "Insufficient memory to run Tormet"},
       true},
      {"an exception", [] { core::hooks().RequestRedraw = [] { throw std::runtime_error("no handles"); }; },
       {"Out of Windows Resources.  Close some programs, then run Tormet again."},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs a fresh program state, as Start changes globals. Tearing down before setting
    // up keeps the calls paired with the SetUp and TearDown that the test framework runs around
    // the whole test.
    TearDown();
    SetUp();
    c.arrange();
    EXPECT_EQ(Start(), 1);
    EXPECT_EQ(BoxTexts(), c.messages);
    EXPECT_EQ(settings.Values().empty(), !c.preferencesWritten);
    if (c.preferencesWritten) {
      EXPECT_EQ(settings.Values(), DefaultValues());
    }
    // The first history comes late in start-up, so an empty list shows that the stop ended it
    // there, whichever step failed.
    EXPECT_TRUE(calibration::Histories().empty()) << "start-up did not go on";
    EXPECT_TRUE(core::Exiting);
    EXPECT_FALSE(core::DebugEnabled);
  }
}

// The history question comes first, and Cancel on it ends the matter: the model question is not
// asked. A question is left out when nothing of its kind was modified, as in the last case.
TEST_F(TormetStartup, ExitAsksAboutHistoriesThenModels) {
  const std::string q8 = " History modified but not saved -- OK to exit?";
  const std::string q13 = " Model modified but not saved -- OK to exit?";
  struct Case {
    const char* name;
    bool history;
    bool model;
    std::vector<int16_t> answers;
    std::vector<std::string> asked;
    bool ended;
  } cases[] = {
      {"nothing modified", false, false, {}, {}, true},
      {"both, OK twice", true, true, {platform::mrOk, platform::mrOk}, {q8, q13}, true},
      {"both, Cancel on the history", true, true, {platform::mrCancel}, {q8}, false},
      {"both, Cancel on the model", true, true, {platform::mrOk, platform::mrCancel}, {q8, q13}, false},
      {"a model only", false, true, {platform::mrOk}, {q13}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    ASSERT_EQ(Start(), -1);
    calibration::CurrentHistory()->Modified = c.history;
    // The mark is set on the second model of the list, so a check of the list's first model alone
    // would miss it.
    models::ModelList->Next->Modified = c.model;
    // The answers are queued before Quit, which shows its boxes and takes them in this order.
    for (int16_t answer : c.answers) boxes.Answer(answer);
    EXPECT_EQ(Quit(), c.ended);
    EXPECT_EQ(BoxTexts(), c.asked);
    // A cancelled exit must write no settings; they are written only when the program ends.
    EXPECT_EQ(settings.Values(), c.ended ? DefaultValues() : Values{});
  }
}

TEST_F(TormetStartup, ExitCommitsTheActiveCellBeforeTheQuestions) {
  ASSERT_EQ(Start(), -1);
  std::vector<std::string> steps;
  bool pending = true;  // a cell holds an uncommitted value
  editor::editorHooks().ReleaseActiveControl = [&] {
    // The control may be released more than once on the way out. The exchange clears the flag at
    // the first call, so the value is committed a single time, as a real cell would do.
    if (!std::exchange(pending, false)) return;
    steps.push_back("commit");
    editor::CommitModelEdit("58 0 1 0  \"3.1\"");
  };
  editor::editorHooks().ShowModelIdentity = [&] { steps.push_back("identity"); };
  auto& frame = editor::pageFrameHooks();
  frame.FillPage = [&](int page) { steps.push_back("fill " + std::to_string(page)); };
  frame.LayoutPage = [&](int page) { steps.push_back("layout " + std::to_string(page)); };
  frame.RunLeaveCheck = [&](editor::LeaveCheck check) {
    if (check != editor::LeaveCheck::None) steps.push_back("leave check");
  };
  // Cancel keeps the program running, so ExitRequested returns and the state it leaves can be
  // checked.
  boxes.Answer(platform::mrCancel);
  editor::ExitRequested();
  // The commit has to come first: it refills the page and the model's identity, and only then
  // follow the leave check and the new layout.
  EXPECT_EQ(steps, (std::vector<std::string>{"commit", "fill 0", "identity", "leave check", "layout 1", "layout 0"}));
  EXPECT_EQ(modelfiles::CurrentModel()->Equations[0][1][0], 3.1f);
  // No model was marked as modified beforehand, so this question appears only because the commit
  // came before the check.
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{" Model modified but not saved -- OK to exit?"});
  EXPECT_TRUE(settings.Values().empty());
}

TEST_F(TormetStartup, EditCellLinesQuoteTheirText) {
  std::string line;
  ASSERT_TRUE(editor::EditCellCommandLine("58 0 1 0 ", "3.1", line));
  // The command already ends in a blank and the quoted text adds its own, hence the two blanks
  // before the quote.
  EXPECT_EQ(line, "58 0 1 0  \"3.1\"");
  // With 254 characters of text the line is refused, the output is emptied rather than left with
  // the earlier line, and the error code is set.
  EXPECT_FALSE(editor::EditCellCommandLine("24 1 1 ", std::string(254, 'a'), line));
  EXPECT_EQ(line, "");
  EXPECT_EQ(core::LastErrorCode(), 23);
}

}  // namespace
}  // namespace tormettest
