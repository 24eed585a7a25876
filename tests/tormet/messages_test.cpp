// The model editor's message table, questions and names beside the
// estimation program's, both chosen by the installed program profile.
#include <string>

#include "core/DisplayNames.h"
#include "core/Equations.h"
#include "TormetFixture.h"

namespace tormettest {
namespace {

// One expected error: its code and the two lines of its box, written without the leading blank
// that Shown adds. A message that fits on one line has an empty second. The tests below compare
// the boxes and tables of core with these texts, with core::LastErrorCode telling which error was
// remembered.
struct ErrorText {
  int code;
  const char* first;
  const char* second;
};

// The model editor's errors, code by code.
const ErrorText kTormetErrors[] = {
    {1, "Can't delete the only model.", ""},
    {2, "Not a valid command.", ""},
    {3, "HSM must be an integer between 1 and 999.", ""},
    {4, "Process Model must be \"S\" or \"8\".", ""},
    {5, "Model name already defined.", ""},
    {6, "Screen Type must be \"O\" or \"N\".", ""},
    {7, "Sizes must be in increasing order.", ""},
    {8, "The percentages didn't add up to 100%, so the", "new values were ignored.  Edit the table again."},
    {9, "Illegal argument.  Model not changed.", ""},
    {10, "Edit the table again.  Must define a multiplier", "for ALL four phases AND intermediate - or none."},
    {11, "Sorry, no help available for this topic.", ""},
    {12, "Too many arguments.", ""},
    {13, "That CD name is already in use.", ""},
    {14, "Mode must be \"O\", \"S\", or \"E\".", ""},
    {15, "Conversion Planning Increment must be", "an integer between 0 and 5."},
    {16, "Percentage must be an integer between 0 and 999", ""},
    {17, "Illegal argument.  History not changed.", ""},
    {18, "Effort Adjustment Factor must be", "between 0.01 and 999.99."},
    {19, "Edit table again.  The default rating is", "undefined."},
    {20, "Warning: Some of the histories you tagged", "were ignored because the actuals are 0.0."},
    {21, "No histories have been tagged.", ""},
    {22, "The file is not a Tormet history file.", ""},
    {23, "Invalid filename.", ""},
    {24, "Can't open file.", ""},
    {25, "I/O error while reading file.", ""},
    {26, "Checksum error.", ""},
    {27, "Can't tag this history.  Tagged histories must", "be in current Calibibration mode."},
    {28, "Acceleration must be between 1 and 999.", ""},
    {29, "I/O error while writing file.", ""},
    {32, "Format error in file.", ""},
    {33, "Beware!  The Effort Multipliers for VIRT", "have been set to 0.00."},
    {34, "Beware!  The Effort Multipliers for SECU, RUSE,", "VMVT, and VMVH have been set to 0.00"},
    {35, "Can't find \"pelmar.hlp\".  You can define a path", "(eg \"set pelpath=\\bin\\pelmar\\\") in autoexec.bat"},
    {37, "Out of memory -- command aborted.", ""},
    {40, "Estimate uses cost driver rating (e.g. \"xh\")", "that the current model doesn't define."},
    {45, "Calculations aborted.  Total effort exceeds", "100,000,000 PM.  Fix settings, then recalculate."},
    {46, "Calculations aborted.  Duration exceeds 32,000", "months.  Fix settings, then recalulate."},
    {48, "Total Size exceeds 99,999,999.  Fix settings,", "then use toolbar button to turn on auto-recalc."},
    {50, "Calculations aborted.  Maintenance effort over", "100,000,000 PM.  Fix settings, then recalculate."},
    {52, "The file is not a model file.", ""},
    {55, "APM must be between 0.00 and 0.30", ""},
    {66, "Assigned default model to new estimate.", "It may use different equations && CDs.  Beware!"},
    {67, "Load aborted.", ""},
    {68, "Calc Model must be \"I\" or \"D\".", ""},
    {69, "Internal error -- can not compute Power().", ""},
    {70, "Sorry, that's a COSYSMO file, not a Pelmar file.", ""},
    {71, "Sorry, that's a Pelmar file, not a COSYSMO file.", ""},
    {73, "EAF is too small.  Set Cost Drivers to", "reasonable values, then recalculate estimate."},
};

// Question q is entry q - 1. The empty entries for 5 and 12 hold their places so that the later
// questions keep their numbers; both are tested on their own.
const char* const kTormetQuestions[] = {
    "History modified but not saved -- OK to delete?",
    "OK to replace Organic && Embedded tables with the Semidetached tables?",
    "OK to modify current model?  If not, copy the model, then import.",
    "Checksum Error.  OK to continue?",
    "",
    "Model modified but not saved -- OK to delete?",
    "OK to delete existing estimate with same name as estimate being read?",
    "History modified but not saved -- OK to exit?",
    "Model name same as model in memory. Modify estimates to use new Model?",
    "Can't find Model required by estimate.  OK to continue with LOAD?",
    "OK to replace the default model?",
    "",  // 12 names the file, below
    "Model modified but not saved -- OK to exit?",
};

// Each line shows with its leading blank; an empty second line shows as nothing.
std::string Shown(const ErrorText& e) {
  // The line break is there even when the second line is empty, so code 1 is expected as " Can't
  // delete the only model." followed by a newline.
  return std::string(" ") + e.first + "\n" + (*e.second ? std::string(" ") + e.second : std::string());
}

using TormetMessages = TormetTest;

TEST_F(TormetMessages, EveryCodeShowsItsLinesInAnErrorBoxAndIsRemembered) {
  for (const ErrorText& expected : kTormetErrors) {
    // Boxes and the remembered code are cleared for each entry, so that what is checked afterwards
    // can come from this call alone.
    boxes.Clear();
    core::ClearLastErrorCode();
    core::Error(expected.code);
    // A fatal check, because the lines after it read the first box and would have nothing to read
    // if none had been shown.
    ASSERT_EQ(boxes.Shown().size(), 1u) << expected.code;
    EXPECT_EQ(boxes.LastText(), Shown(expected)) << expected.code;
    EXPECT_EQ(boxes.Shown()[0].type, platform::DialogType::Error);
    EXPECT_EQ(boxes.Shown()[0].buttons, platform::mbOK);
    EXPECT_EQ(core::LastErrorCode(), expected.code);
  }
}

TEST_F(TormetMessages, TheTableHasSeventyLinesOf49CharactersAndNoOtherCodes) {
  const core::MessageTable table = core::TormetMessageTable();
  ASSERT_EQ(table.lines.size(), 71u);
  EXPECT_EQ(table.lines[1], std::string(49, ' '));
  int withText = 0;
  for (size_t line = 1; line < table.lines.size(); ++line) {
    if (!table.lines[line].empty()) {
      EXPECT_EQ(table.lines[line].size(), 49u) << line;
    }
  }
  // A code whose first line number is 0 has no text. Counting the others and comparing with the
  // size of kTormetErrors catches a code added to the table but not listed above; the test before
  // this one catches a listed code that is absent or different.
  for (size_t code = 0; code < table.codeLines.size(); ++code) withText += table.codeLines[code][0] != 0;
  EXPECT_EQ(withText, static_cast<int>(std::size(kTormetErrors)));
  ASSERT_EQ(table.questions.size(), 14u);
  // The fixed width of 71 holds for all the questions, those without a text of their own included.
  for (size_t q = 1; q < table.questions.size(); ++q) EXPECT_EQ(table.questions[q].size(), 71u) << q;
}

TEST_F(TormetMessages, QuestionsAskWithOkAndCancel) {
  for (int q = 1; q <= 13; ++q) {
    // Question 5 shows no box and question 12 needs a file name, so neither fits the checks in
    // this loop.
    if (q == 5 || q == 12) continue;
    boxes.Clear();
    // The answer has to be set before the question is asked. Cancel comes first, and its box is
    // examined before the second call adds another.
    boxes.Answer(platform::mrCancel);
    EXPECT_FALSE(core::GetPermission(q)) << q;
    ASSERT_EQ(boxes.Shown().size(), 1u) << q;
    EXPECT_EQ(boxes.LastText(), std::string(" ") + kTormetQuestions[q - 1]) << q;
    EXPECT_EQ(boxes.Shown()[0].type, platform::DialogType::Confirmation);
    EXPECT_EQ(boxes.Shown()[0].buttons, platform::mbOK | platform::mbCancel);
    boxes.Answer(platform::mrOk);
    EXPECT_TRUE(core::GetPermission(q)) << q;
  }
}

// Question 12 builds its text from the file name passed with it. Question 5 returns false at once
// without a box, so a caller gets the same result as from a refusal.
TEST_F(TormetMessages, QuestionTwelveNamesTheFileAndQuestionFiveIsNeverAsked) {
  EXPECT_TRUE(core::GetPermission(12, "x.mdl"));
  EXPECT_EQ(boxes.LastText(), " OK to overwrite x.mdl?");
  boxes.Clear();
  EXPECT_FALSE(core::GetPermission(5));
  EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(TormetMessages, SizeWarningIsSilentAndKeepsTheLastError) {
  // Debug output is switched on so that the empty list checked at the end means that code 62
  // writes nothing, not merely that output was off.
  core::DebugEnabled = true;
  // Both starting states must survive the call: -1, which stands for no error, and an earlier
  // error 9.
  for (int before : {-1, 9}) {
    core::SetLastErrorCode(before);
    // The state without an error is reached through the clearing function as well, which ties its
    // result to the -1 expected below.
    if (before < 0) core::ClearLastErrorCode();
    core::Error(62);
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(core::LastErrorCode(), before);
  }
  EXPECT_TRUE(debugOutput.Lines().empty());
}

// The table keeps the ampersand doubled, and the box text compared in the first test still has
// both. They become one in the description for the log, which also turns the line break into a
// bar; the blank that opens the second line remains, hence two blanks after the bar.
TEST_F(TormetMessages, DoubledAmpersandsShowAsOne) {
  core::Error(66);
  EXPECT_EQ(platform::DescribeForLog(boxes.Shown().back()),
            "[Error]  Assigned default model to new estimate. |  It may use different equations & CDs.  Beware!");
  core::GetPermission(2);
  EXPECT_EQ(platform::DescribeForLog(boxes.Shown().back()),
            "[Confirm]  OK to replace Organic & Embedded tables with the Semidetached tables?");
}

// Trailing blanks go, and no leading blank is added as it is for errors and questions. The
// remembered error code stays at -1, so a plain message does not count as an error.
TEST_F(TormetMessages, MessageShowsTheTextWithoutTrailingBlanks) {
  core::Message("Model saved.     ");
  EXPECT_EQ(boxes.LastText(), "Model saved.");
  EXPECT_EQ(boxes.Shown()[0].type, platform::DialogType::Confirmation);
  EXPECT_EQ(core::LastErrorCode(), -1);
}

// One binary, both programs: the installed profile picks the table, the
// calculation's codes and the names.
TEST_F(TormetMessages, EachProfileBringsItsOwnTableCodesAndNames) {
  // Code 9 has a different text in each program, which shows whose table is in use. The
  // calculation codes have to change along with the table: a failed power is 33 for Pelmar, but 33
  // in the model editor's table is a warning about effort multipliers.
  struct Case {
    core::ProgramProfile profile;
    const char* error9;
    int powerFailed;
    int eafTooSmall;
    const char* title;
    const char* application;
    const char* key;
    const char* stop;
  } cases[] = {
      {core::PelmarProfile(), " Can't create a second component at the top\n level.", 33, 74, "Halvermont 3.0",
       "Halvermont", "\\Software\\Marvolin\\Halvermont\\3.0", "Missing database Halvermont"},
      {editor::TormetProfile(), " Illegal argument.  Model not changed.\n", 69, 73, "Tormet for Halvermont 3.03",
       "Tormet", "\\Software\\Marvolin\\Tormet for Halvermont\\3.0", "Missing database Tormet"},
  };
  for (const Case& c : cases) {
    // The profile is installed before the tables are built, since the text of error 9 has to come
    // from the table of the profile just chosen.
    core::InstallProgramProfile(c.profile);
    core::BuildMessageTables();
    core::Error(9);
    EXPECT_EQ(boxes.LastText(), c.error9);
    EXPECT_EQ(core::CalculationErrorCode(core::kCalcPowerFailed), c.powerFailed);
    EXPECT_EQ(core::CalculationErrorCode(core::kCalcEafTooSmall), c.eafTooSmall);
    EXPECT_EQ(core::ProductTitle(), c.title);
    EXPECT_EQ(core::ApplicationTitle(), c.application);
    EXPECT_EQ(core::SettingsKey(), c.key);
    EXPECT_EQ("Missing database " + core::ProgramName(), c.stop);
    // The product name is the one value here that both profiles share; the titles, the program
    // name and the settings key differ.
    EXPECT_EQ(core::ProductName(), "Halvermont");
  }
}

// Just two states differ between the programs, the failed power and the too small EAF. A normal
// end, a break and an unknown state such as 200 all give 0, which means there is no error to show.
TEST_F(TormetMessages, CalculationStatesMapToTheirCodes) {
  struct Case {
    uint8_t state;
    int pelmar;
    int tormet;
  } cases[] = {
      {core::kCalcOk, 0, 0},
      {core::kCalcBreak, 0, 0},
      {core::kCalcUndefinedRating, 40, 40},
      {core::kCalcPowerFailed, 33, 69},
      {core::kCalcMaintenanceTooLarge, 50, 50},
      {core::kCalcDurationTooLong, 46, 46},
      {core::kCalcEffortTooLarge, 45, 45},
      {core::kCalcEafTooSmall, 74, 73},
      {200, 0, 0},
  };
  for (const Case& c : cases) {
    // Both profiles are installed in turn for each state, so the mapping must follow the profile
    // in force at the time of the call. The message tables are not rebuilt, because the codes
    // alone are compared. Each round ends with the model editor's profile.
    core::InstallProgramProfile(core::PelmarProfile());
    EXPECT_EQ(core::CalculationErrorCode(c.state), c.pelmar) << int(c.state);
    editor::InstallTormetProfile();
    EXPECT_EQ(core::CalculationErrorCode(c.state), c.tormet) << int(c.state);
  }
}

// No profile is installed here, so the names rest on what the fixture has set up. A mode past the
// last one, 3, gives an empty name. The registry name and the version text are the last two parts
// of the settings key expected for the model editor in the test of both profiles.
TEST_F(TormetMessages, ModeNamesAndHelpFile) {
  EXPECT_EQ(editor::ModeName(0), "Organic");
  EXPECT_EQ(editor::ModeName(1), "Semidetached");
  EXPECT_EQ(editor::ModeName(2), "Embedded");
  EXPECT_EQ(editor::ModeName(3), "");
  EXPECT_EQ(core::HelpFileBaseName(), "Tormet for Halvermont");
  EXPECT_EQ(core::RegistryProductName(), "Tormet for Halvermont");
  EXPECT_EQ(core::VersionText(), "3.0");
}

}  // namespace
}  // namespace tormettest
