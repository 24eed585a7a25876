// The 120-column report line, the page machinery (banners, page header,
// printer control, page length, line-drawing letters) and the scales of the
// character charts.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "TextReportFixture.h"
#include "core/Clock.h"
#include "commands/ReportCommands.h"
#include "commands/ReportFiles.h"
#include "reports/text/ChartScales.h"
#include "reports/text/LegacyPages.h"
#include "reports/text/ReportLine.h"

namespace {

using namespace reports::text;
using textreports_test::CrLfLines;
using textreports_test::ReadBytes;

// The report line, the open report file and the printing flag are shared by the whole program, so
// each test begins with a homed line and leaves no file open and no printing on for the next one.
class ReportLineTest : public textreports_test::TextReportTest {
 protected:
  void SetUp() override {
    TextReportTest::SetUp();
    BeginLegacyReport();
  }
  void TearDown() override {
    // Closed before the base class removes the test's folder, in which the file usually lies.
    // Tests that leave a report open, such as the /dev/full part of the printer control test, rely
    // on this.
    commands::CloseReportFile();
    commands::ReportPrinting = false;
    TextReportTest::TearDown();
  }
};

TEST_F(ReportLineTest, AppendCutsAtColumn120AndNeverWraps) {
  ReportLineAppend(std::string(99, 'a'));
  // The column is 1-based and names the next free place, so 99 characters give 100.
  EXPECT_EQ(ReportLineColumn(), 100);
  ReportLineAppend("0123456789012345678901234567890");
  // Of the 31 characters only the 21 for columns 100 to 120 fit. The column then stays at 120
  // instead of moving to 121, and further text or blanks change nothing.
  EXPECT_EQ(ReportLineText(), std::string(99, 'a') + "012345678901234567890");
  EXPECT_EQ(ReportLineColumn(), 120);
  ReportLineAppend("more");
  ReportLineSpaces(5);
  EXPECT_EQ(ReportLineText().size(), 120u);
  EXPECT_EQ(ReportLineColumn(), 120);
}

TEST_F(ReportLineTest, NumbersKeepTheirWidths) {
  struct Case {
    const char* name;
    std::function<void()> append;
    const char* text;
  };
  // The two kinds of number round ties differently: 12.25 is exact in binary and goes up to 12.3,
  // while ReportLineRounded takes a tie to the even neighbour, 2.5 to 2 and 3.5 to 4. A value that
  // doesn't fit fills its width with asterisks, as 12345.0 does, needing 7 places where there are
  // 5.
  const Case cases[] = {
      {"no blanks for 0", [] { ReportLineSpaces(0); }, ""},
      {"no blanks for -3", [] { ReportLineSpaces(-3); }, ""},
      {"real", [] { ReportLineReal(8, 1, 12.25f); }, "    12.3"},
      {"real too wide", [] { ReportLineReal(5, 1, 12345.0f); }, "*****"},
      {"int value first", [] { ReportLineInt(42, 5); }, "   42"},
      {"int zero", [] { ReportLineInt(0, 3); }, "  0"},
      {"rounded half to even down", [] { ReportLineRounded(4, 2.5); }, "   2"},
      {"rounded half to even up", [] { ReportLineRounded(4, 3.5); }, "   4"},
      {"rounded outside 32 bits", [] { ReportLineRounded(6, 1e12); }, "******"},
  };
  for (const Case& c : cases) {
    // All cases write to the same line, so without a fresh start each would find the text of the
    // one before.
    ReportLineClear();
    ReportLineHome();
    c.append();
    EXPECT_EQ(ReportLineText(), c.text) << c.name;
  }
}

TEST_F(ReportLineTest, LineEndsWriteOnlyWhilePrinting) {
  uint8_t status = 0;
  commands::ReportPrinting = false;
  ReportLineAppend("shown only");
  // Ending a line empties and homes it even when nothing is printed, so the next line can't begin
  // with leftovers.
  ReportLineEnd(false, status);
  EXPECT_EQ(status, kGoOn);
  EXPECT_EQ(ReportLineText(), "");
  EXPECT_EQ(ReportLineColumn(), 1);

  ASSERT_TRUE(commands::RewriteReportFile(PathOf("line.rep")));
  commands::ReportPrinting = true;
  ReportLineAppend("printed");
  ReportLineEnd(false, status);
  EXPECT_EQ(status, kGoOn);
  ReportLineEnd(false, status);  // a blank line
  ReportLineAppend("never written");
  // With true as its first argument the call reports kStop and writes nothing, which is why the
  // file below holds only the first line and the blank one.
  ReportLineEnd(true, status);
  EXPECT_EQ(status, kStop);
  commands::CloseReportFile();
  EXPECT_EQ(ReadBytes(PathOf("line.rep")), "printed\r\n\r\n");
}

TEST_F(ReportLineTest, AFailedWriteStops) {
  // On Linux this device opens normally and refuses every write for lack of space, so the failure
  // comes from writing and not from opening.
  ASSERT_TRUE(commands::RewriteReportFile("/dev/full"));
  commands::ReportPrinting = true;
  uint8_t status = kGoOn;
  // The stream buffers; the failure shows at the latest when the buffer fills.
  for (int k = 0; k < 1000 && status == kGoOn; ++k) {
    ReportLineAppend(std::string(100, 'x'));
    ReportLineEnd(false, status);
  }
  // A thousand lines of 102 bytes, line ends included, make about 100 KB for the buffer to
  // overflow. The close has to report the failure as well.
  EXPECT_EQ(status, kStop);
  EXPECT_FALSE(commands::CloseReportFile());
}

TEST_F(ReportLineTest, BeginLegacyReportHomesALineLeftOver) {
  // Without homing, only two of the 120 characters appended below would still fit.
  ReportLineAppend(std::string(118, 'x'));
  BeginLegacyReport();
  EXPECT_EQ(ReportLineText(), "");
  EXPECT_EQ(ReportLineColumn(), 1);
  ReportLineAppend(std::string(120, 'y'));
  EXPECT_EQ(ReportLineText(), std::string(120, 'y'));
}

TEST(LineDrawing, CodeLettersBecomeFrameCharacters) {
  EXPECT_EQ(TranslateLineDrawing("!3456:9CFGL"), "|||||||||||");
  EXPECT_EQ(TranslateLineDrawing("2"), "#");
  EXPECT_EQ(TranslateLineDrawing(";<=>?@ABDHIMOPQRTYZ"), std::string(19, '-'));
  EXPECT_EQ(TranslateLineDrawing("EWX"), "+++");
  EXPECT_EQ(TranslateLineDrawing(" 0178JKNSUVabz.,%"), " 0178JKNSUVabz.,%");
  // A whole frame line: G becomes the bar, and each B turns into a dash among the dashes, 13 + 1 +
  // 5 + 1 + 2 = 22.
  EXPECT_EQ(TranslateLineDrawing("  G-------------B-----B--"), "  |" + std::string(22, '-'));
}

TEST(Banners, EveryCodeHasTwentyEightCharacters) {
  const std::pair<int, const char*> cases[] = {
      {1, "****** Activity Report *****"},   {37, " Estimate Comparison Report "},
      {143, "*****  Schedule Report *****"}, {155, " Component Structure Report "},
      {33, "  ERROR, no legacy version  "},  {0, "  ERROR, no legacy version  "},
  };
  for (auto [code, banner] : cases) EXPECT_EQ(LegacyBanner(code), banner) << code;
  // Every byte value is tried, since codes without a banner get the error text at the same width.
  // A banner of another length would shift the page number and break the header's 78 columns.
  for (int code = 0; code < 256; ++code) EXPECT_EQ(LegacyBanner(code).size(), 28u) << code;
}

class PageHeaderTest : public ReportLineTest {};

TEST_F(PageHeaderTest, FiveLinesOf78ColumnsWithTheClockAndPage) {
  ASSERT_EQ(RunAll({"estname \"Header\"", "estid \"HD1\""}), -1);
  ASSERT_TRUE(commands::RewriteReportFile(PathOf("header.rep")));
  commands::ReportPrinting = true;
  BeginLegacyReport();
  uint8_t status = 0;
  WriteLegacyPageHeader(155, 12, status);
  EXPECT_EQ(status, kGoOn);
  commands::CloseReportFile();
  std::vector<std::string> lines = CrLfLines(ReadBytes(PathOf("header.rep")));
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], " Halvermont        ******* Component Structure Report ********       Page:  12");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], " Estimate Name/ID: Header       HD1   Process Model:    COCOMO II     03/05/24");
  EXPECT_EQ(lines[3].substr(0, 36), " Database Name/ID: COCOMO_II.20 2000");
  EXPECT_EQ(lines[3].substr(36), "  Development Mode: n/a           14:07:09");
  EXPECT_EQ(lines[4], RuleA() + RuleB());
  for (int k : {0, 2, 3, 4}) EXPECT_EQ(lines[static_cast<size_t>(k)].size(), 78u) << k;
}

TEST_F(PageHeaderTest, DayFirstLocaleWritesDayFirst) {
  core::SetShortDateFormat("dd.mm.yyyy");
  ASSERT_TRUE(commands::RewriteReportFile(PathOf("header.rep")));
  commands::ReportPrinting = true;
  BeginLegacyReport();
  uint8_t status = 0;
  WriteLegacyPageHeader(1, 1, status);
  commands::CloseReportFile();
  // The date fills the last 9 of the 78 columns. Only the order of day and month follows the
  // format: the dots of "dd.mm.yyyy" still print as slashes. The next test's SetUp puts the
  // month-first order back.
  EXPECT_EQ(CrLfLines(ReadBytes(PathOf("header.rep")))[2].substr(69), " 05/03/24");
}

TEST_F(ReportLineTest, PrinterControlAndPageLength) {
  bool ok = false;
  commands::ReportPrinting = false;
  EmitPrinterControl(kPrinterStart, ok);
  EXPECT_TRUE(ok);
  // When nothing is printed the page is as long as a 16-bit count allows, against 50 lines in
  // print.
  EXPECT_EQ(LegacyLinesPerPage(), 32767);

  ASSERT_TRUE(commands::RewriteReportFile(PathOf("control.rep")));
  commands::ReportPrinting = true;
  EXPECT_EQ(LegacyLinesPerPage(), 50);
  for (int kind : {kPrinterStart, kPageBreak, kPrinterEnd, 7}) {
    EmitPrinterControl(kind, ok);
    EXPECT_TRUE(ok) << kind;
  }
  commands::CloseReportFile();
  // The four calls together leave just two form feeds, and kind 7, which is none of the named
  // ones, still reports success.
  EXPECT_EQ(ReadBytes(PathOf("control.rep")), "\f\f");

  ASSERT_TRUE(commands::RewriteReportFile("/dev/full"));
  EmitPrinterControl(kPageBreak, ok);
  EXPECT_FALSE(ok);
  EXPECT_FALSE(LegacyOutputOk());
}

TEST(ChartScales, TimeScaleByMonths) {
  struct Case {
    int months;
    int columnsPerMonth, monthsPerColumn, tick, width;
  };
  // Either columnsPerMonth or monthsPerColumn is 0, depending on whether a month takes several
  // columns or a column several months. The width follows from it: 13 months at 4 columns give 52,
  // 300 months at 4 per column give 75. The tick is in columns, so 10 at 2 columns a month marks
  // every fifth month. An empty schedule is scaled like one month.
  const Case cases[] = {
      {0, 40, 0, 40, 40},  {1, 40, 0, 40, 40},   {4, 15, 0, 15, 60},  {7, 8, 0, 8, 56},
      {10, 6, 0, 6, 60},   {13, 4, 0, 4, 52},    {20, 3, 0, 3, 60},   {30, 2, 0, 10, 60},
      {50, 1, 0, 5, 50},   {100, 0, 2, 10, 50},  {150, 0, 3, 10, 50}, {300, 0, 4, 8, 75},
  };
  for (const Case& c : cases) {
    TimeScale s = ChooseTimeScale(static_cast<int16_t>(c.months));
    EXPECT_EQ(s.columnsPerMonth, c.columnsPerMonth) << c.months;
    EXPECT_EQ(s.monthsPerColumn, c.monthsPerColumn) << c.months;
    EXPECT_EQ(s.tick, c.tick) << c.months;
    EXPECT_EQ(s.width, c.width) << c.months;
  }
}

TEST(ChartScales, TwelveAndAHalfMonthsLabelEveryMonthUnderItsTick) {
  TimeScale s = ChooseTimeScale(13);  // CeilSmallInt(12.5)
  std::string axis = BuildTimeAxis(s.tick, s.width);
  // The nine blanks line the labels up with the axis. Month 1 then has its tick at 9 + 4 = 13 and
  // month 13 at 61, the last character of the axis. Labels end under their tick, so "12" occupies
  // 56 and 57.
  std::string labels = std::string(9, ' ') + BuildMonthLabels(s);
  EXPECT_EQ(axis.size(), 10u + 52u);
  for (int month = 1; month <= 13; ++month) {
    size_t tick = 9 + static_cast<size_t>(month) * 4;  // 0-based position of the "+"
    EXPECT_EQ(axis[tick], '+') << month;
    std::string label = std::to_string(month);
    EXPECT_EQ(labels.substr(tick + 1 - label.size(), label.size()), label) << month;
  }
}

TEST(ChartScales, ValueScaleByPeak) {
  struct Case {
    float peak;
    int rowsPerUnit;
    float step;
    int labelInterval;
    float labelStep;
  };
  // Small peaks get several rows per unit, larger ones several units per row, and the unused field
  // is 0. In each case labelStep is the value of ten rows, 10 / 5 = 2 or 10 * 4 = 40, and it is no
  // less than the peak, so the tallest bar fits in ten rows.
  const Case cases[] = {
      {1.5f, 5, 0, 5, 2},  {2, 5, 0, 5, 2},       {4, 2, 0, 2, 5},         {37, 0, 4, 5, 40},
      {100, 0, 11, 5, 110}, {250, 0, 30, 5, 300}, {800, 0, 90, 5, 900},   {3000, 0, 350, 5, 3500},
      {12000, 0, 1300, 5, 13000},
  };
  for (const Case& c : cases) {
    ValueScale v = ChooseValueScale(c.peak);
    EXPECT_EQ(v.rowsPerUnit, c.rowsPerUnit) << c.peak;
    EXPECT_FLOAT_EQ(v.step, c.step) << c.peak;
    EXPECT_EQ(v.labelInterval, c.labelInterval) << c.peak;
    EXPECT_FLOAT_EQ(v.labelStep, c.labelStep) << c.peak;
  }
}

TEST(ChartScales, APeakOfOneAndAHalfStaffFillsEightRows) {
  ValueScale v = ChooseValueScale(1.5f);
  EXPECT_EQ(BarHeight(1.5f, v), 8);  // 7.5 rounds to the even 8
  // This is the case that tells the rounding apart: rounding halves up would also give 8 above,
  // but 3 here.
  EXPECT_EQ(BarHeight(0.5f, v), 2);  // 2.5 rounds to the even 2
  EXPECT_EQ(BarHeight(0, v), 0);
}

}  // namespace
