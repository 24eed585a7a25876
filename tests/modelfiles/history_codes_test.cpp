// History codes 1000 to 1033 act on the current history.
#include "ModelFileTestSupport.h"
#include "calibration/HistoryDescription.h"
#include "support/WideText.h"

namespace modelfile_test {
namespace {

using calibration::HistoryRecord;

// Each test sends command lines through Run, then reads the error code and the current history,
// which are both global state. Run doesn't clear the code beforehand, so a case that expects -1
// after a refused one also shows that an accepted command leaves no old error behind.
class HistoryCodes : public ModelFileTest {
 protected:
  void SetUp() override {
    ModelFileTest::SetUp();
    // Current() dereferences its pointer unchecked, so a history has to exist before a test body
    // starts.
    ASSERT_TRUE(calibration::EnsureHistoryList(0));
  }
  int Run(const std::string& line) {
    modelfiles::TormetCommand(line);
    return core::LastErrorCode();
  }
  HistoryRecord& Current() { return *calibration::CurrentHistory(); }
};

struct Case {
  std::string line;
  int error;
};

TEST_F(HistoryCodes, RangesAndErrors) {
  // Neighbouring values mark the limits: 1004 takes 0.0001 and refuses 0.000099, and 1021 takes
  // 2.95 but neither 1.5 nor 3.2.
  const std::vector<Case> cases = {
      {"1002 0", 3},       {"1002 1000", 3},   {"1002 152", -1},   {"1003 0", 28},      {"1003 1000", 28},
      {"1003 120", -1},    {"1004 0.0001", -1}, {"1004 0.000099", 17}, {"1004 9.99991", 17}, {"1005 0", 17},
      {"1006 x", 17},      {"1006 12.5", -1},  {"1008 0", 18},     {"1008 999.995", 18}, {"1008 x", 17},
      {"1008 1.2", -1},    {"1015 x", 4},      {"1015 2", -1},     {"1016 0", 17},      {"1020 7", 17},
      {"1018 6", -1},      {"1021 1.5", 17},   {"1021 3.2", 17},   {"1021 2.95", -1},   {"1030 E", 17},
      {"1030 e", -1},      {"1032 x", 17},     {"1031 text", -1},  {"1000 name", -1},   {"1001 ab", -1},
      {"1000 a b", 2},     {"1033", 2},        {"1034 x", 2},
  };
  for (const Case& c : cases) {
    // A copy, not a reference: a refused line must leave the record as it was, while the effect of
    // an accepted one stays for the cases that follow.
    HistoryRecord before = Current();
    EXPECT_EQ(Run(c.line), c.error) << c.line;
    if (c.error != -1) {
      EXPECT_TRUE(calibration::HistoryImageOf(Current()) == calibration::HistoryImageOf(before)) << c.line;
    }
  }
}

TEST_F(HistoryCodes, StoredValues) {
  // The argument is a percentage, so 120 is stored as 1.2.
  Run("1003 120");
  EXPECT_FLOAT_EQ(Current().StretchOut, 1.2f);
  // A value near a whole number is stored as exactly that number: 2.95 becomes 3 and -1.05 becomes
  // -1.
  Run("1021 2.95");
  EXPECT_EQ(Current().ModpOffset, 3.0f);
  Run("1021 -1.05");
  EXPECT_EQ(Current().ModpOffset, -1.0f);
  Run("1002 152");
  // The result depends on the 1002 line before it: 1520 / 152 = 10.
  Run("1032 1520");
  EXPECT_FLOAT_EQ(Current().ActualEffort, 10.0f);
  Run("1011 32000");
  EXPECT_EQ(Current().ActualSize, 32000.0);
  Run("1001 ABCDEF");
  EXPECT_EQ(std::string(Current().Id.data(), 4), "ABCD");
  // The quotes are not stored, and blanks fill the rest: eight characters of text, then two
  // blanks.
  Run("1031 \"Line one\"");
  EXPECT_EQ(std::string(Current().Description.data(), 10), "Line one  ");
  Run("1030 s");
  EXPECT_EQ(Current().Mode, 1);
  EXPECT_EQ(Current().Modified, 1);
}

// A line of 255 characters is taken whole: the first line of the
// description holds 150 of them, of any width, and the next line the rest.
TEST_F(HistoryCodes, ALongLineIsTakenWholeIntoLinesOf150Characters) {
  for (int bytes = 1; bytes <= 4; ++bytes) {
    SCOPED_TRACE(std::to_string(bytes) + " bytes a character");
    // Blanks out the text of the previous width, which could otherwise show up in the lines
    // checked below.
    Current().Description.fill(' ');
    const std::string text = test_support::WideText(bytes, 255);
    EXPECT_EQ(Run("1031 \"" + text + "\""), -1);
    const std::vector<std::string> lines = calibration::DescriptionLines(Current().Description);
    // substr counts bytes, so the cut is the byte length of 150 characters: at 4 bytes each, 600
    // bytes go to the first line and the other 420 to the second.
    EXPECT_EQ(core::TrimTrailing(lines[0]), text.substr(0, test_support::WideText(bytes, 150).size()));
    EXPECT_EQ(core::TrimTrailing(lines[1]), text.substr(test_support::WideText(bytes, 150).size()));
    EXPECT_EQ(core::TrimTrailing(lines[2]), "");
  }
}

TEST_F(HistoryCodes, NewHistoriesGetFreeNames) {
  EXPECT_EQ(Run("1033 Alpha"), -1);
  EXPECT_EQ(Trimmed(Current().Name), "Alpha");
  // The untouched first history made way for the new one.
  EXPECT_EQ(calibration::Histories().size(), 1u);

  boxes_.Clear();
  // Differs from the existing "Alpha" only in case, which is enough to count as a duplicate.
  EXPECT_EQ(Run("1033 alpha"), -1);
  EXPECT_EQ(Trimmed(Current().Name), "History1");
  EXPECT_EQ(boxes_.LastText(),
            "A history named \"alpha\" already exists, so your new history was renamed to \"History1\".");

  // History1 is taken by now, so the replacement name moves on to the next number.
  EXPECT_EQ(Run("1033 9lives"), -1);
  EXPECT_EQ(Trimmed(Current().Name), "History2");
  EXPECT_EQ(boxes_.LastText(), "\"9lives\" isn't a legal name, so your new history was renamed to \"History2\".");
  EXPECT_EQ(calibration::Histories().size(), 3u);
}

TEST_F(HistoryCodes, NoMemoryForANewHistoryShows37Then17) {
  calibration::SimulateHistoryAllocationFailures(1);
  boxes_.Clear();
  // Only the last error code can be read afterwards, so the earlier message is checked through the
  // boxes.
  EXPECT_FALSE(modelfiles::TormetCommand("1033 Beta"));
  EXPECT_EQ(core::LastErrorCode(), 17);
  ASSERT_EQ(boxes_.Shown().size(), 2u);
  EXPECT_NE(boxes_.Shown()[0].text.find("command aborted"), std::string::npos);
}

TEST_F(HistoryCodes, WithoutAHistoryTheCodesAreRefused) {
  // Undoes the work of SetUp. The line itself is valid, as the table above shows, so the 17 comes
  // from the missing history.
  calibration::ResetHistories();
  EXPECT_EQ(Run("1002 152"), 17);
}

}  // namespace
}  // namespace modelfile_test
