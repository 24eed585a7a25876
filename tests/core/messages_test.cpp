/*
 * Checks the boxes the core shows for error codes, yes-or-no questions and plain messages, and
 * what it records about them. The fixture's message boxes record each request and give the answer
 * a test sets beforehand, so text, type, buttons and result can be compared. Errors also set a
 * last error code, and with debugging on the calls and boxes are written to the debug output.
 * Further tests exchange the message table, let the box throw, or remove the boxes so that the
 * text goes to stderr.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "core/CoreFixture.h"
#include "core/ReplacingOutput.h"
#include "core/TextHelpers.h"
#include "support/TempDir.h"

namespace {

using platform::DialogType;

// One code with the two lines of its message, written without the leading blank and the padding;
// the second is empty where the message has one line.
struct ErrorText {
  int code;
  const char* first;
  const char* second;
};

// The estimation program's message table, code by code.
const ErrorText kExpectedErrors[] = {
    {1, "Ambiguous command.", ""},
    {2, "Not a valid command.", ""},
    {3, "Invalid ID.", ""},
    {4, "Invalid estimate name.", ""},
    {5, "Estimate name already defined.", ""},
    {6, "Can't find estimate with specified name.", ""},
    {7, "Invalid component name.", ""},
    {8, "Can't find component with specified name.", ""},
    {9, "Can't create a second component at the top", "level."},
    {10, "Ambiguous argument.", ""},
    {11, "Sorry, no help available for this topic.", ""},
    {12, "Too many arguments.", ""},
    {13, "Component name already defined.", ""},
    {14, "Mode must be ORGANIC, SEMIDETACHED, or EMBEDDED", ""},
    {15, "Conversion Planning Increment must be \"*\",", "or an integer between 0 and 5."},
    {16, "Percentage must be \"*\", or an integer between", "0 and 999."},
    {17, "Cost must be \"*\", or an integer between", "0 and 999,999."},
    {18, "Size must be an integer between", "0 and 99,999,999."},
    {19, "Invalid switch.", ""},
    {20, "Switch value must be either \"ON\" or \"OFF\".", ""},
    {21, "Effort Multiplier must be between", "0.0001 and 9.9999."},
    {22, "Effort Multiplier must be between", "0.0001 and 9.9999."},
    {23, "Invalid filename.", ""},
    {24, "Can't open file.", "File not found."},
    {25, "I/O error while reading file.", ""},
    {26, "Checksum error.", ""},
    {27, "Setting for maintenance phase ignored for", "this cost driver."},
    {28, "Rating not defined for this cost driver.", ""},
    {29, "I/O error while writing file.", ""},
    {30, "Invalid report name.", ""},
    {31, "Must specify a filename (or printer port).", ""},
    {32, "Format error in file.", ""},
    {33, "Internal error -- can not compute Power().", ""},
    {34, "Can't move tree containing current component.", ""},
    {36, "The command would make total Size for the", "estimate exceed 99,999,999."},
    {37, "Out of Windows resources -- command aborted.", ""},
    {38, "Specified component doesn't exist.", ""},
    {39, "SCED value must be rating, \"*\", or an effort", "multiplier && acceleration factor."},
    {40, "Estimate uses cost driver rating (e.g. \"xh\")", "that the current model doesn't define."},
    {41, "Can't toggle rating.  Make sure it isn't", "undefined, numeric, at min, or at max."},
    {42, "Out of Windows resources -- command aborted.", ""},
    {43, "Can't toggle maintenance ratings.  Use a", "number, a rating, \"*\", or \"=\" instead."},
    {44, "Please specify a filename (or printer port).", ""},
    {45, "Calculations aborted.  Total effort exceeds", "100,000,000 PM.  Fix settings, then recalculate."},
    {46, "Calculations aborted.  Duration exceeds 32,000", "months.  Fix settings, then recalulate."},
    {47, "The Programmer Unfamiliarity factor must", "be between 0.00 and 1.00."},
    {48, "Total Size exceeds 99,999,999.  Fix settings,", "then use toolbar button to turn on auto-recalc."},
    {50, "Calculations aborted.  Maintenance effort over", "100,000,000 PM.  Fix settings, then recalculate."},
    {51, "A \")\" is required to terminate the list of", "estimate names (up to 3 names are allowed)."},
    {52, "The file is not a model file.", ""},
    {53, "Not enough arguments.", ""},
    {54, "Invalid argument.", ""},
    {55, "APM must be between 0.00 and 0.30", ""},
    {56, "APM doesn't apply to the Standard Process Model", ""},
    {57, "Processing Complexity Adjustment Factor must be", "between 0.00 and 9.99."},
    {58, "DSI per Function point must be between 0 and 999", ""},
    {59, "Each \"Degree of Influence\" factor for the", "Processing Complexity must be between 0 and 5.0"},
    {60, "Printer driver (for graphics reports) must be:", "epson9, epson24, hp75, hp150, hp300, or ps."},
    {61, "That Cost Driver isn't enabled in this model.", ""},
    {63, "Can't delete the model because it is in use", "by an estimate.  Check the \"Names\" report."},
    {64, "Invalid model name.", ""},
    {65, "Can't find model with specified name.", ""},
    {66, "Assigned default model to new estimate.", "It may use different equations && CDs.  Beware!"},
    {67, "Load aborted.", ""},
    {68, "Calc Model must be Detailed or Intermediate.", ""},
    {69, "Increment must be an integer between 1 and 20.", ""},
    {70, "Can't set the Increment because this component", "has subcomponents."},
    {72, "Printing canceled by Control-C.", ""},
    {73, "Printer not ready.", ""},
    {74, "EAF is too small.  Set Cost Drivers to", "reasonable values, then recalculate estimate."},
    {76, "Sorry, that's a COSYSMO file, not a Pelmar file.", ""},
    {77, "Sorry, that's a Pelmar file, not a COSYSMO file.", ""},
    {78, "Format error in file.", ""},
    {79, "Format error in file.", ""},
    {80, "Format error in file.", ""},
    {81, "Format error in file.", ""},
    {82, "Format error in file.", ""},
    {83, "Format error in file.", ""},
    {84, "Format error in file.", ""},
    {85, "Cost must be \"*\", or an integer between", "0 and 999."},
    {86, "The size value you entered won't have any impact", "-- the current model has a Reuse Weight of 0."},
};

// Each line shows with its leading blank; an empty second line shows as nothing.
std::string Shown(const ErrorText& e) {
  // The line break is there even without a second line: code 1 gives " Ambiguous command.\n", code
  // 9 gives both lines, each with its blank.
  return std::string(" ") + e.first + "\n" + (*e.second ? std::string(" ") + e.second : std::string());
}

using Errors = CoreFixture;

TEST_F(Errors, EveryCodeShowsItsTwoLinesInAnErrorBox) {
  for (const ErrorText& expected : kExpectedErrors) {
    boxes.Clear();
    // Clears the code of the round before, so that the check below can't pass on a value left over
    // from it.
    core::ClearLastErrorCode();
    core::Error(expected.code);
    ASSERT_EQ(boxes.Shown().size(), 1u) << expected.code;
    const platform::MessageRequest box = boxes.Shown()[0];
    EXPECT_EQ(box.text, Shown(expected)) << expected.code;
    EXPECT_EQ(box.type, DialogType::Error);
    EXPECT_EQ(box.buttons, platform::mbOK);
    EXPECT_EQ(core::LastErrorCode(), expected.code);
  }
}

// A writer whose file cannot be opened says why, in place of "File not
// found.": here the name is a folder. After an open that succeeded there is
// no cause to give, and the message is the table's.
TEST_F(Errors, AnOutputThatCannotBeOpenedNamesItsCause) {
  test_support::TempDir folder("pelmar_output_error_");
  const std::string taken = (folder.Path() / "taken").string();
  std::filesystem::create_directory(taken);
  const std::string free = (folder.Path() / "free").string();
  // The path is held by reference, so the strings it names must outlive the table, as the two
  // locals above do.
  const struct {
    const std::string& path;
    bool named;  // OutputFileError rather than OutputError
    std::string shown;
  } cases[] = {
      {taken, false, "Can't open file.  Is a directory:\r" + taken},
      {taken, true, "Can't open file.  Is a directory:\r" + taken},
      {free, false, "Can't open file.  File not found:\r" + free},
      {free, true, "Can't open file.  File not found:\r" + free},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    core::ReplacingOutput output;
    // The attempt decides which cause is reported afterwards. Opening the folder fails and leaves
    // "Is a directory"; opening the free name succeeds, leaves no cause, and the message falls
    // back to "File not found".
    if (core::OpenReplacingOutput(c.path, output)) core::CloseReplacingOutput(output, false);
    boxes.Clear();
    core::ClearLastErrorCode();
    if (c.named) core::OutputFileError(c.path);
    else core::OutputError(24, c.path);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, c.shown);
    EXPECT_EQ(core::LastErrorCode(), 24);
  }
  boxes.Clear();
  // Other codes keep the table's first line with its leading blank and put the path on the second
  // line without one, unlike code 24 above, where a carriage return separates them.
  core::OutputError(29, free);
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].text, " I/O error while writing file.\n" + free);
}

TEST_F(Errors, TheTableHoldsLinesOf49Characters) {
  core::MessageTable table = core::PelmarMessageTable();
  ASSERT_EQ(table.lines.size(), 109u);
  EXPECT_EQ(table.lines[1], std::string(49, ' '));
  EXPECT_EQ(table.lines[42], "");
  EXPECT_EQ(table.lines[43], "");
  for (const ErrorText& e : kExpectedErrors) {
    for (int16_t line : table.codeLines[e.code]) {
      // Index 0 would mean that the code has no entry.
      ASSERT_GT(line, 0);
      EXPECT_EQ(table.lines[line].size(), 49u) << e.code;
      EXPECT_NE(line, 42);
      EXPECT_NE(line, 43);
    }
  }
}

TEST_F(Errors, SmallSizeWarningShowsAndLogsNothing) {
  core::DebugEnabled = true;
  // Set beforehand to show that code 62 leaves the last error code as it was, besides showing no
  // box and logging nothing even with debugging on.
  core::SetLastErrorCode(5);
  core::Error(62);
  EXPECT_TRUE(boxes.Shown().empty());
  EXPECT_EQ(core::LastErrorCode(), 5);
  EXPECT_FALSE(core::DebugLogBufferExists());
  EXPECT_TRUE(debugOutput.Lines().empty());
}

TEST_F(Errors, ACodeWithoutEntryStillNamesItsNumber) {
  // Numbers the table leaves out, along with 0 and 87, the first one past its end. They still open
  // a box and set the last error code; the text has to contain the number.
  for (int code : {35, 49, 71, 75, 87, 0}) {
    boxes.Clear();
    core::Error(code);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_NE(boxes.LastText().find(std::to_string(code)), std::string::npos) << code;
    EXPECT_EQ(core::LastErrorCode(), code);
  }
}

TEST_F(Errors, TheTopBitIsClearedForTheLookup) {
  // 0x8000 with 24 is 32792, yet the message is that of 24. Setting the last error code directly
  // drops the bit in the same way.
  core::Error(0x8000 | 24);
  EXPECT_EQ(boxes.LastText(), " Can't open file.\n File not found.");
  core::SetLastErrorCode(0x8000 | 24);
  EXPECT_EQ(core::LastErrorCode(), 24);
}

TEST_F(Errors, DebugLoggingRecordsTheMessageAndTheBox) {
  core::DebugEnabled = true;
  core::Error(1);
  EXPECT_EQ(boxes.LastText(), " Ambiguous command.\n");
  // One error makes two log entries: its own and that of the MsgDlg call it shows the box through.
  // The blank after the colon and after the bracket is the message's own leading blank.
  std::vector<std::string> expected = {"Error(): Ambiguous command.\n", "MsgDlg( Ambiguous command.\n)"};
  EXPECT_EQ(debugOutput.Lines(), expected);
}

TEST_F(Errors, AnotherProgramCanInstallItsOwnTable) {
  core::MessageTable table;
  table.lines = {"", std::string(49, ' '), " Illegal argument.  Model not changed."};
  table.codeLines = std::vector<std::array<int16_t, 2>>(10, {0, 0});
  table.codeLines[9] = {2, 1};
  table.questions = {"", " Delete the history?", " OK to overwrite xxxxxxxx"};
  // Question 2 is the one that takes a file name: "xxxxxxxx" is replaced by "a.hst" and a question
  // mark is added.
  table.namedQuestion = 2;
  core::InstallMessageTable(table);
  core::Error(9);
  EXPECT_EQ(boxes.LastText(), " Illegal argument.  Model not changed.\n");
  core::GetPermission(2, "a.hst");
  EXPECT_EQ(boxes.LastText(), " OK to overwrite a.hst?");
  size_t shown = boxes.Shown().size();
  // The installed table has questions 1 and 2, so 9 is refused without a box; the unchanged count
  // shows that nothing was asked.
  EXPECT_FALSE(core::GetPermission(9, "a.hst"));
  EXPECT_EQ(boxes.Shown().size(), shown);
  // Puts the standard table back, and code 9 has its usual two lines again.
  core::BuildMessageTables();
  core::Error(9);
  EXPECT_EQ(boxes.LastText(), " Can't create a second component at the top\n level.");
}

// Question n is at index n - 1. The null entry stands for question 9, whose text depends on the
// file name and is built in the test.
const char* const kExpectedQuestions[] = {
    "OK to delete current component's comment?",
    "Component has subcomponents -- OK to delete?",
    "OK to delete current estimate's comment?",
    "Estimate modified but not saved -- OK to delete?",
    "OK to delete existing estimate with same name as estimate being read?",
    "Estimate modified but not saved -- OK to exit?",
    "Model name same as model in memory. Modify estimates to use new Model?",
    "Can't load model required by estimate.  OK to continue with LOAD?",
    nullptr,
    "Checksum Error.  OK to continue?",
};

using Questions = CoreFixture;

TEST_F(Questions, EveryQuestionAsksWithOkAndCancel) {
  for (int n = 1; n <= 10; ++n) {
    // Question 9 must be handled apart, since a std::string can't be made from the null entry. The
    // file name is passed with each question, but no other text shows it.
    std::string expected = n == 9 ? " OK to overwrite C:\\est\\a.pmt?" : std::string(" ") + kExpectedQuestions[n - 1];
    boxes.Clear();
    // The answer has to be set before the call, because the recorded box returns at once.
    boxes.Answer(platform::mrOk);
    EXPECT_TRUE(core::GetPermission(n, "C:\\est\\a.pmt")) << n;
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, expected) << n;
    EXPECT_EQ(boxes.Shown()[0].type, DialogType::Confirmation);
    EXPECT_EQ(boxes.Shown()[0].buttons, platform::mbOK | platform::mbCancel);
  }
}

// Anything but the OK result refuses, Yes included, so a box must offer OK for a question to be
// granted.
TEST_F(Questions, OnlyOkIsPermission) {
  struct Case {
    int16_t answer;
    bool permitted;
  } cases[] = {{platform::mrOk, true}, {platform::mrCancel, false}, {platform::mrNone, false},
               {platform::mrYes, false}};
  for (const Case& c : cases) {
    boxes.Answer(c.answer);
    EXPECT_EQ(core::GetPermission(6), c.permitted) << c.answer;
  }
  // Asking is not an error: the last error code still holds the value that means none.
  EXPECT_EQ(core::LastErrorCode(), -1);
}

TEST_F(Questions, DebugLoggingRecordsQuestionAndAnswer) {
  core::DebugEnabled = true;
  boxes.Answer(platform::mrCancel);
  EXPECT_FALSE(core::GetPermission(10));
  // The question is logged first, then the box, and the outcome after the box has returned.
  std::vector<std::string> expected = {"GetPermission(): Checksum Error.  OK to continue?",
                                       "MsgDlg( Checksum Error.  OK to continue?)", "GetPermission(): FALSE"};
  EXPECT_EQ(debugOutput.Lines(), expected);
}

TEST_F(Questions, AQuestionOutsideTheTableIsNotAsked) {
  // Questions are numbered from 1 to 10. A number on either side is refused outright, with no box
  // that could grant it.
  EXPECT_FALSE(core::GetPermission(0));
  EXPECT_FALSE(core::GetPermission(11));
  EXPECT_TRUE(boxes.Shown().empty());
}

using PlainMessages = CoreFixture;

TEST_F(PlainMessages, MessageAndCantOpenFile) {
  core::DebugEnabled = true;
  // The trailing blanks are trimmed for the box but kept in the log, as the checks at the end
  // show.
  core::Message("Loaded: a.mdl   ");
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].text, "Loaded: a.mdl");
  EXPECT_EQ(boxes.Shown()[0].type, DialogType::Confirmation);
  EXPECT_EQ(boxes.Shown()[0].buttons, platform::mbOK);
  // A plain message leaves the last error code untouched, while CantOpenFileError below sets 24.
  EXPECT_EQ(core::LastErrorCode(), -1);

  core::CantOpenFileError("missing.pmt  ");
  ASSERT_EQ(boxes.Shown().size(), 2u);
  EXPECT_EQ(boxes.Shown()[1].text, "Can't open file.  File not found:\rmissing.pmt");
  EXPECT_EQ(boxes.Shown()[1].type, DialogType::Error);
  EXPECT_EQ(core::LastErrorCode(), 24);
  EXPECT_EQ(debugOutput.Lines()[0], "Message(): Loaded: a.mdl   ");
  // Index 2, because the first call's box has a log entry of its own in between.
  EXPECT_EQ(debugOutput.Lines()[2], "CantOpenFileError(): missing.pmt  ");
}

// Stands in for a window system that fails while showing a box.
class ThrowingBoxes final : public platform::MessageBoxes {
 public:
  int16_t Show(const platform::MessageRequest&) override { throw std::runtime_error("no window"); }
};

TEST_F(PlainMessages, AFailingBoxAnswersZero) {
  ThrowingBoxes throwing;
  // Declared after the throwing boxes, so it is destroyed first and they are still alive when the
  // scope ends.
  platform::ScopedMessageBoxes scope(throwing);
  core::DebugEnabled = true;
  EXPECT_EQ(core::MsgDlg("x", DialogType::Warning, platform::mbOK), 0);
  // The failed box answers 0, which is not OK, so a failure counts as a refusal.
  EXPECT_FALSE(core::GetPermission(1));
  EXPECT_EQ(core::CustomDlg("y", DialogType::Custom, "OK"), 0);
  auto lines = debugOutput.Lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "MsgDlg() got an exception"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "CustomDlg() got an exception"), lines.end());
  // The result is logged after the exception, which shows that the call carried on to its normal
  // end.
  EXPECT_EQ(lines.back(), "   CustomDlg(0)");
}

TEST_F(PlainMessages, CustomDialogButtonsFollowTheCaptions) {
  // Captions for Cancel and Ignore decide the buttons, and the pressed button becomes a result: 1
  // for OK, 2 for Cancel, 3 for Ignore, 0 for anything else. An Ignore caption brings the Cancel
  // button along even when its own caption is empty, as the "Skip" row shows.
  struct Case {
    const char* cancel;
    const char* ignore;
    uint16_t buttons;
    int16_t answer;
    int16_t result;
  } cases[] = {
      {"", "", platform::mbOK, platform::mrOk, 1},
      {"", "", platform::mbOK, platform::mrNone, 0},
      {"Default", "", platform::mbOK | platform::mbCancel, platform::mrCancel, 2},
      {"Default", "Cancel", platform::mbOK | platform::mbCancel | platform::mbIgnore, platform::mrIgnore, 3},
      {"", "Skip", platform::mbOK | platform::mbCancel | platform::mbIgnore, platform::mrOk, 1},
      {"Default", "", platform::mbOK | platform::mbCancel, platform::mrYes, 0},
  };
  for (const Case& c : cases) {
    boxes.Clear();
    boxes.Answer(c.answer);
    EXPECT_EQ(core::CustomDlg("The required model ...", DialogType::Warning, "Browse", c.cancel, c.ignore), c.result);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    const platform::MessageRequest box = boxes.Shown()[0];
    EXPECT_EQ(box.buttons, c.buttons) << c.cancel << "/" << c.ignore;
    // The captions are passed on as given, empty ones included.
    EXPECT_EQ(box.okCaption, "Browse");
    EXPECT_EQ(box.cancelCaption, c.cancel);
    EXPECT_EQ(box.ignoreCaption, c.ignore);
  }
}

TEST(MessagesWithoutWindows, GoToStderrAndTakeTheDefaultButton) {
  // Runs without the fixture, so it clears the message state itself before taking the boxes away.
  core::ResetMessages();
  platform::InstallMessageBoxes(nullptr);
  testing::internal::CaptureStderr();
  core::Error(24);
  bool permitted = core::GetPermission(4);
  std::string written = testing::internal::GetCapturedStderr();
  // Each box becomes one line on stderr, with the line break inside the message written as " | ".
  // The second blank after the bracket is the message's own.
  EXPECT_EQ(written,
            "[Error]  Can't open file. |  File not found.\n"
            "[Confirm]  Estimate modified but not saved -- OK to delete?\n");
  // With nobody to ask, the default button counts as pressed. That is OK here, so the question is
  // granted, unlike with a box that throws.
  EXPECT_TRUE(permitted);
  EXPECT_EQ(core::LastErrorCode(), 24);
  // Keeps the error code 24 from reaching the tests that run after this one.
  core::ResetMessages();
}

}  // namespace
