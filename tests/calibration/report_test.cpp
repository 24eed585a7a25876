// The calibration report's rows and totals and its CSV file.
#include <cerrno>
#include <fstream>

#include "CalibrationTestSupport.h"
#include "calibration/CalibrationReport.h"
#include "core/Clock.h"
#include "core/Messages.h"
#include "core/ReplacingOutput.h"

namespace calibration_test {
namespace {

// Checks the calibration report at two levels: the rows and headings held in memory, and the lines
// and bytes of the CSV written from them. A test fills the history list, then either runs a
// calibration method or puts a constant and an exponent straight into the result slot, and builds
// the report from both. Equation 0 is the effort report and 1 the schedule report. The calibration
// mode and the clock are global state, so SetUp fixes both before a report is built, and TearDown
// takes the fixed clock away again.
class Report : public CalibrationTest {
 protected:
  void SetUp() override {
    CalibrationTest::SetUp();
    calibration::SetCalibrationMode(0);
    // The first CSV line carries the date and time, so a fixed clock is what lets a test compare
    // that line whole.
    core::SetClock([] { return core::LocalTime{2024, 3, 5, 14, 7, 9, 0}; });
  }
  void TearDown() override {
    core::SetClock({});
    CalibrationTest::TearDown();
  }
  // For tests that expect a report: a missing one is recorded as a failure and replaced by empty
  // data, so that value access does not throw.
  calibration::CalibrationReportData Build(int equation) {
    auto report = calibration::BuildCalibrationReport(equation);
    EXPECT_TRUE(report.has_value());
    return report.value_or(calibration::CalibrationReportData{});
  }
  static std::vector<std::string> Split(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t from = 0, end = 0;
    // Each pass takes the text before a CR LF and steps over its two bytes, so two pairs in a row
    // give an empty line. Text after the last pair is not returned; the check below the loop
    // catches it.
    while ((end = bytes.find("\r\n", from)) != std::string::npos) {
      lines.push_back(bytes.substr(from, end - from));
      from = end + 2;
    }
    EXPECT_EQ(from, bytes.size()) << "every line ends with CR LF";
    return lines;
  }
};

TEST_F(Report, CsvOfTheReferenceFixture) {
  AddAll(ReferenceProjects());
  ASSERT_TRUE(calibration::RunCalibrationMethod(2));
  std::string path = dir_.File("report.csv");
  ASSERT_TRUE(calibration::WriteCalibrationCsv(Build(0), path));
  std::vector<std::string> lines = Split(ReadBytes(path));
  // Nine lines stand above the column headings at index 9, then come three histories, an empty
  // line, the labels and the totals: 9 + 1 + 3 + 1 + 2 = 16.
  ASSERT_EQ(lines.size(), 16u);
  EXPECT_EQ(lines[0], "\"Tormet Calibration Report -- March 5, 2024    14:07:09\"");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], "Effort = EAF *    3.0992 * (Size) **   1.0500 + 0.00 * SFs / 100");
  EXPECT_EQ(lines[3], "Histories Used:,3");
  EXPECT_EQ(lines[6], "Constant from:,Constant Calibration -- COCOMO 81 Style");
  EXPECT_EQ(lines[8], "");
  EXPECT_EQ(lines[9],
            "History,Exponent,EAF,Size,Normalized Effort (PM),Estimated Effort (PM),% Error,Error,Error**2,"
            "(ln Error)**2,Pred(.10),Pred(.15),Pred(.20),Pred(.25),Pred(.30)");
  // H1: 3.09918 x 10^1.05 = 34.773 against 40; ln(34.773 / 40)^2 = 0.01961.
  EXPECT_EQ(lines[10], "H1,1.0500,1.0000,\"10,000\",40.00,34.77,-13.07,-5.23,27.3,0.01961,,Yes,Yes,Yes,Yes");
  EXPECT_EQ(lines[13], "");
  EXPECT_EQ(lines[14], ",,,,,,   MRE,Sum |Error|");
  EXPECT_EQ(lines[15].substr(0, 6), ",,,,,,");
}

TEST_F(Report, PredTotalsAreTruncated) {
  // Estimates of 3.0 x size: 3 % off, 30 % off and 23 % off.
  AddAll({{"A", 1000, 3.09f, 5}, {"B", 1000, 4.2857f, 5}, {"C", 1000, 3.9f, 5}});
  // Writing the result directly replaces a calibration run: with size 1000 counted as 1 and
  // exponent 1, every estimate is exactly 3.0.
  calibration::CalibrationResultAt(0, 0).Constant = 3.0f;
  calibration::CalibrationResultAt(0, 0).Exponent = 1.0f;
  calibration::CalibrationReportData report = Build(0);
  ASSERT_EQ(report.historyRows, 3);
  const calibration::ReportRow& totals = report.rows.back();
  // Column 10 is Pred(.10), met by A alone: 1 of 3. Column 13 is Pred(.25), met by A and C: 2 of 3
  // is 66.67 %, which rounding would show as 67%.
  EXPECT_EQ(totals[10], "33%");
  EXPECT_EQ(totals[13], "66%");
  EXPECT_EQ(report.rows[0][13], "Yes");
  EXPECT_EQ(report.rows[2][13], "Yes");
}

TEST_F(Report, ATenPercentHighEstimate) {
  Add({"Over", 1000, 10, 5});
  calibration::CalibrationResultAt(0, 0).Constant = 11.0f;
  calibration::CalibrationResultAt(0, 0).Exponent = 1.0f;
  const calibration::ReportRow row = Build(0).rows[0];
  EXPECT_EQ(row[6], "10.00");
  EXPECT_EQ(row[7], "1.00");
  // The estimate of 11 against 10 lies on the 10 % limit itself, and the limit counts as met.
  EXPECT_EQ(row[10], "Yes");
}

TEST_F(Report, NoQualifyingHistoryGivesOnlyTheLabels) {
  Add({"NoSize", 0, 10, 5});
  calibration::CalibrationReportData report = Build(0);
  // A history of size 0 gives no row. The labels at index 1 are then the last row, so no totals
  // follow them.
  ASSERT_EQ(report.rows.size(), 2u);
  EXPECT_EQ(report.rows[1][6], "   MRE");
}

TEST_F(Report, PersonHoursHeadingsAndCommaNames) {
  modelfiles::SetEffortInPersonHours(true);
  Add({"Smith, Jones", 1000, 10, 5});
  model_->HoursPerPM = 152;
  calibration::CalibrationResultAt(0, 0).Constant = 10.0f;
  calibration::CalibrationResultAt(0, 0).Exponent = 1.0f;
  calibration::CalibrationReportData report = Build(0);
  EXPECT_EQ(report.headings[4], "Actual Effort (PH)");
  // 10 person-months at 152 hours each are 1,520 person-hours.
  EXPECT_EQ(report.rows[0][4], "1,520.00");
  std::vector<std::string> lines = calibration::CalibrationCsvLines(report);
  EXPECT_EQ(lines[10].substr(0, 15), "\"Smith, Jones\",");
  // The second index selects the equation, so this fills the schedule result and leaves the effort
  // result as it was.
  calibration::CalibrationResultAt(0, 1).Constant = 2.5f;
  calibration::CalibrationResultAt(0, 1).Exponent = 0.38f;
  // Called without Build, because the last check of this test expects no report and Build would
  // record that as a failure.
  auto schedule = calibration::BuildCalibrationReport(1);
  ASSERT_TRUE(schedule.has_value());
  EXPECT_EQ(schedule->headings[4], "Normalized Schedule");
  // A fitted constant of 0 gives estimates whose logarithm is undefined.
  calibration::CalibrationResultAt(0, 1).Constant = 0;
  EXPECT_FALSE(calibration::BuildCalibrationReport(1).has_value());
}

TEST_F(Report, WriteErrors) {
  calibration::CalibrationReportData report = Build(0);
  EXPECT_FALSE(calibration::WriteCalibrationCsv(report, dir_.File("no/such/dir/r.csv")));
  EXPECT_EQ(core::LastErrorCode(), 24);
  // A folder that is not empty now holds the CSV's name, so no file can take its place.
  fs::create_directories(dir_.File("taken.csv/inside"));
  EXPECT_FALSE(calibration::WriteCalibrationCsv(report, dir_.File("taken.csv")));
  EXPECT_EQ(core::LastErrorCode(), 24);
  if (fs::exists("/dev/full")) {
    // This device opens normally but refuses the data as if the disk were full, which gives 29
    // where a file that cannot be made gives 24.
    EXPECT_FALSE(calibration::WriteCalibrationCsv(report, "/dev/full"));
    EXPECT_EQ(core::LastErrorCode(), 29);
  }
}

// A calibration CSV that the user may change, in a shared folder the user
// may not add files to, is written in place (the refusal of a new file
// beside it made through the test seam, since root writes into any folder).
TEST_F(Report, AFileInAFolderThatTakesNoNewFileIsWrittenInPlace) {
  calibration::CalibrationReportData report = Build(0);
  const std::string path = dir_.File("shared.csv");
  { std::ofstream(path, std::ios::binary) << "old report"; }
  core::RefuseFilesBesideForTests(EACCES);
  core::ClearLastErrorCode();
  const bool written = calibration::WriteCalibrationCsv(report, path);
  // Switched off before any check, since a failing ASSERT leaves the test at once and the refusal
  // would stay on for later tests.
  core::RefuseFilesBesideForTests(0);
  EXPECT_TRUE(written);
  EXPECT_EQ(core::LastErrorCode(), -1);
  const std::vector<std::string> lines = Split(test_support::ReadBytes(path));
  ASSERT_GE(lines.size(), 10u);
  EXPECT_EQ(lines[9].substr(0, 17), "History,Exponent,");
}

}  // namespace
}  // namespace calibration_test
