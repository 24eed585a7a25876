// PRINT and DISPLAY of the text reports: where the lines go, the PostScript
// frame, appending, the write error, targets that cannot be opened, and what
// a report must leave as it found it (current estimate and component, stored
// sums).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "TextReportFixture.h"
#include "core/Component.h"
#include "core/Estimate.h"
#include "support/ModesApplyToRoot.h"

namespace {

namespace fs = std::filesystem;
using textreports_test::CrLfLines;
using textreports_test::IsBannerLine;
using textreports_test::ReadBytes;

int CountBanners(const std::string& bytes) {
  int banners = 0;
  for (std::string line : CrLfLines(bytes)) {
    if (!line.empty() && line[0] == '\f') line.erase(0, 1);
    if (IsBannerLine(line)) ++banners;
  }
  return banners;
}

class PrintTest : public textreports_test::TextReportTest {
 protected:
  // A top component with three leaves.
  void BuildTree() {
    ASSERT_EQ(RunAll({"rename \"Top\"", "subcomponent \"Alpha\"", "dsi 10000", "component \"Beta\"", "dsi 5000",
                      "component \"Gamma\"", "dsi 2000"}),
              -1);
  }
  std::string Quoted(const std::string& name) const { return "\"" + PathOf(name) + "\""; }

  // A rating that the model leaves undefined makes the calculation fail.
  void BreakCalculation() {
    core::ComponentRecord* top = core::curest->topcomponent;
    top->drivers.Edit().devinherit[0] = 0;
    top->drivers.Edit().devrated[0] = 1;
    top->drivers.Edit().devrating[0] = 0;
    core::curest->needscalc = 1;
  }
};

TEST_F(PrintTest, PostScriptFramesTheReport) {
  BuildTree();
  ASSERT_EQ(Run("print structure " + Quoted("s.rep") + " ps"), -1);
  std::vector<std::string> lines = CrLfLines(ReadBytes(PathOf("s.rep")));
  ASSERT_GT(lines.size(), 12u);
  EXPECT_EQ(lines[0], "/vpos 756 def");
  EXPECT_EQ(lines[2], "/str 256 string def");  // room for lines of 120 characters
  EXPECT_EQ(lines[6], " length 0 eq {pop pop ( ) dup} if 0 1 getinterval (\f) eq");
  EXPECT_EQ(lines[8], "/Courier findfont 12 scalefont setfont newline doalllines");
  EXPECT_TRUE(IsBannerLine(lines[9]));
  EXPECT_EQ(lines[lines.size() - 2], "\f");
  EXPECT_EQ(lines.back(), "showpage");
}

TEST_F(PrintTest, PostScriptPagesBreakWithTheFormFeedLine) {
  std::vector<std::string> lines = {"rename \"Top\"", "subcomponent \"Part1\"", "dsi 1000"};
  for (int k = 2; k <= 45; ++k) {
    lines.push_back("component \"Part" + std::to_string(k) + "\"");
    lines.push_back("dsi 1000");
  }
  ASSERT_EQ(RunAll(lines), -1);
  ASSERT_EQ(Run("print structure " + Quoted("s.rep") + " ps"), -1);
  std::vector<std::string> out = CrLfLines(ReadBytes(PathOf("s.rep")));
  // Prologue (9 lines), page 1 (8 heading lines and 42 components), the break.
  ASSERT_GT(out.size(), 62u);
  EXPECT_EQ(out[59], "\f");
  EXPECT_EQ(out[60], "showpage /vpos 756 def newline doalllines");
  EXPECT_TRUE(IsBannerLine(out[61]));
  EXPECT_NE(out[61].find("Page:   2"), std::string::npos);
}

TEST_F(PrintTest, TwentyIncrementsGiveTwentyPages) {
  std::vector<std::string> lines = {"rename \"Top\"", "subcomponent \"Step1\"", "dsi 2000"};
  for (int k = 2; k <= 20; ++k) {
    lines.push_back("component \"Step" + std::to_string(k) + "\"");
    lines.push_back("dsi 2000");
    lines.push_back("increment " + std::to_string(k));
  }
  ASSERT_EQ(RunAll(lines), -1);
  ASSERT_EQ(Run("print incdetails " + Quoted("i.rep")), -1);
  ASSERT_EQ(Run("print ebreakage " + Quoted("e.rep")), -1);
  std::string details = ReadBytes(PathOf("i.rep"));
  EXPECT_EQ(CountBanners(details), 20);
  EXPECT_NE(details.find("Page:  20\r\n"), std::string::npos);
  std::string breakage = ReadBytes(PathOf("e.rep"));
  EXPECT_EQ(CountBanners(breakage), 20);
  EXPECT_NE(breakage.find("\r\n Incr 9 Total    2000"), std::string::npos);
  EXPECT_NE(breakage.find("\r\n Inc 12 Total    2000"), std::string::npos);
}

TEST_F(PrintTest, DisplayWritesNothing) {
  BuildTree();
  for (const char* report : {"activity", "structure", "details", "reparchive", "names", "cbreakage", "staff"}) {
    EXPECT_EQ(Run(std::string("display ") + report), -1) << report;
  }
  EXPECT_TRUE(fs::is_empty(directory_));
}

TEST_F(PrintTest, PrintWithoutAFileNameAppendsToTheLastFile) {
  BuildTree();
  ASSERT_EQ(Run("print schedule " + Quoted("sched.rep")), -1);
  std::string once = ReadBytes(PathOf("sched.rep"));
  ASSERT_EQ(Run("print schedule"), -1);
  std::string twice = ReadBytes(PathOf("sched.rep"));
  EXPECT_EQ(twice, once + once);
  EXPECT_EQ(CountBanners(twice), 2);
}

// A report appended to a file that cannot be read (its old content must be
// copied first) fails with error 24 and the system's cause, and the file
// stays as it was.
TEST_F(PrintTest, AFailedAppendIsError24WithItsCause) {
  BuildTree();
  const std::string path = PathOf("sched.rep");
  ASSERT_EQ(Run("print schedule " + Quoted("sched.rep")), -1);
  const std::string once = ReadBytes(path);
  fs::permissions(path, fs::perms::owner_write);
  boxes_.Clear();
  {
    const test_support::ModesApplyToRoot modes;
    EXPECT_EQ(Run("print schedule"), 24);
  }
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Can't open file.  Permission denied:\r" + path});
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(ReadBytes(path), once);
}

TEST_F(PrintTest, AFailedWriteIsReportedAsError29) {
  BuildTree();
  EXPECT_EQ(Run("print activity \"/dev/full\""), 29);
  EXPECT_EQ(Run("print reparchive \"/dev/full\""), 29);
  EXPECT_EQ(Run("print details \"/dev/full\""), 29);
  // A report that ends of its own accord is no failure.
  EXPECT_EQ(Run("print activity " + Quoted("ok.rep")), -1);
}

// A report file that is a pipe (or a link to one) or a folder cannot be
// opened: error 24 at once, never a wait for a reader, and nothing changed.
TEST_F(PrintTest, APipeOrAFolderAsReportFileIsRefusedAtOnce) {
  ASSERT_EQ(::mkfifo(PathOf("pipe").c_str(), 0666), 0);
  fs::create_symlink(PathOf("pipe"), PathOf("link"));
  fs::create_directory(PathOf("folder"));
  ::alarm(60);  // an open that waits ends the test instead of hanging it
  for (const char* name : {"pipe", "link", "folder"}) {
    EXPECT_EQ(Run("print activity " + Quoted(name)), 24) << name;
  }
  ::alarm(0);
  EXPECT_TRUE(fs::is_fifo(PathOf("pipe")));
  EXPECT_TRUE(fs::is_directory(PathOf("folder")));
}

TEST_F(PrintTest, DetailsPrintsEveryComponentAndKeepsTheCurrentOne) {
  BuildTree();
  ASSERT_EQ(Run("goto \"Beta\""), -1);
  core::ComponentRecord* beta = core::curest->curcomponent;
  ASSERT_EQ(Run("print details " + Quoted("d.rep")), -1);
  EXPECT_EQ(core::curest->curcomponent, beta);
  std::string bytes = ReadBytes(PathOf("d.rep"));
  EXPECT_EQ(CountBanners(bytes), 4);
  for (const char* name : {"Alpha", "Beta", "Gamma"}) {
    EXPECT_NE(bytes.find(std::string(9, ' ') + name), std::string::npos) << name;
  }
}

TEST_F(PrintTest, AFailedCalculationStopsDetailsAfterOneMessage) {
  BuildTree();
  ASSERT_EQ(Run("goto \"Gamma\""), -1);
  core::ComponentRecord* gamma = core::curest->curcomponent;
  BreakCalculation();
  boxes_.Clear();
  Run("print details " + Quoted("d.rep"));
  EXPECT_EQ(BoxTexts().size(), 1u);
  EXPECT_EQ(core::curest->curcomponent, gamma);
  EXPECT_EQ(ReadBytes(PathOf("d.rep")), "");
}

TEST_F(PrintTest, ComparisonPutsTheCurrentEstimateBack) {
  BuildTree();
  ASSERT_EQ(RunAll({"estcreate Estimate2", "dsi 30000", "estselect Estimate1"}), -1);
  core::EstimateRecord* first = core::curest;
  core::ComponentRecord* component = first->curcomponent;
  core::FindEstimate("Estimate2")->needscalc = 1;
  ASSERT_EQ(Run("print comparison (Estimate2 Estimate1) " + Quoted("c.rep")), -1);
  EXPECT_EQ(core::curest, first);
  EXPECT_EQ(core::curest->curcomponent, component);
  std::vector<std::string> lines = CrLfLines(ReadBytes(PathOf("c.rep")));
  ASSERT_GT(lines.size(), 6u);
  // Names end at columns 40 and 59; the numbers fill the first 12 of each column.
  EXPECT_EQ(lines[5].substr(27), "    Estimate2          Estimate1      ");
  EXPECT_EQ(lines[5].size(), 27u + 38u);

  // A failing calculation of a listed estimate writes nothing and still puts
  // the current estimate back.
  core::curest = core::FindEstimate("Estimate2");
  BreakCalculation();
  core::curest = first;
  EXPECT_NE(Run("print comparison (Estimate2 Estimate1) " + Quoted("c2.rep")), -1);  // the calculation's error
  EXPECT_EQ(core::curest, first);
  EXPECT_EQ(ReadBytes(PathOf("c2.rep")), "");
}

TEST_F(PrintTest, IncrementReportsKeepTheStoredIncrementSums) {
  BuildTree();
  ASSERT_EQ(RunAll({"goto \"Beta\"", "increment 2", "goto \"Top\""}), -1);
  ASSERT_EQ(Run("display structure"), -1);
  std::vector<double> before;
  for (core::ComponentRecord* c : core::PreOrder(core::curest->topcomponent)) before.push_back(c->incrementsize);
  ASSERT_EQ(Run("print incdetails " + Quoted("i.rep")), -1);
  ASSERT_EQ(Run("print incsummary " + Quoted("s.rep")), -1);
  size_t k = 0;
  for (core::ComponentRecord* c : core::PreOrder(core::curest->topcomponent)) {
    EXPECT_EQ(c->incrementsize, before[k++]) << c->name.str();
  }
  EXPECT_EQ(CountBanners(ReadBytes(PathOf("i.rep"))), 2);
}

}  // namespace
