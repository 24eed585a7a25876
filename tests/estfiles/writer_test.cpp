// Writing estimate files and command files: the exact counted part, the
// trailer against an independent count, the result lines, the forms of the
// fields, and what a failed or refused write leaves behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Fixture.h"
#include "commands/EstimateFileWriter.h"
#include "core/Clock.h"
#include "core/Estimate.h"
#include "core/Hooks.h"
#include "core/UiState.h"
#include "modelfiles/CountedWriter.h"

namespace {

using namespace estfiles_test;

// The lines of the start-up estimate: every setting inherited, one top
// component, the default COCOMO II model.
const std::vector<std::string> kStartupCounted = {
    "998 Type:           Halvermont estimate",
    "0   Written:        03/05/24 14:07:09",
    "900 File Version:   9003",
    "901 SW Version:     3.0",
    "902 Build:          ",
    "904 Sequence Number:",
    "905 Version:        Halvermont 3.0",
    "906 Serial Number:  ",
    "estcreate \"Estimate1\"",
    "dbselect \"COCOMO_II.2000_Waterfall\"",
    "calcmodel intermediate",
    "prec 3",
    "flex 3",
    "resl 3",
    "team 3",
    "pmat 3",
    "wsname *",
    "amcf *",
    "wsstartpoint 2",
    "rename \"Component1\"",
    "increment 1",
    "set auto on",
};

class WriterTest : public StartedProgram {
 protected:
  // Writes the current estimate with SAVE and answers the file's lines.
  std::vector<std::string> Saved(const std::string& name = "e.pmt") {
    EXPECT_EQ(Run("save \"" + PathOf(name) + "\""), -1);
    return CrLfLines(ReadBytes(PathOf(name)));
  }

  // The lines of the command section (after the header, before "set auto on").
  static std::vector<std::string> Commands(const std::vector<std::string>& lines) {
    auto end = std::find(lines.begin(), lines.end(), "set auto on");
    return std::vector<std::string>(lines.begin() + 8, end);
  }

  static bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
};

TEST_F(WriterTest, StartupEstimateFile) {
  std::string bytes;
  {
    ASSERT_EQ(Run("save \"" + PathOf("e.pmt") + "\""), -1);
    bytes = ReadBytes(PathOf("e.pmt"));
  }
  std::vector<std::string> lines = CrLfLines(bytes);
  ASSERT_EQ(lines.size(), kStartupCounted.size() + 6 + 31);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + kStartupCounted.size()), kStartupCounted);
  std::vector<std::string> trailer(lines.begin() + kStartupCounted.size(), lines.begin() + kStartupCounted.size() + 6);
  EXPECT_EQ(trailer, IndependentTrailer(kStartupCounted));
  // Every line ends with CR LF, and nothing follows the last one.
  EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
  EXPECT_EQ(JoinCrLf(lines), bytes);
  EXPECT_EQ(core::curest->modified, 0);
  EXPECT_EQ(core::curest->filename.str(), PathOf("e.pmt"));
}

TEST_F(WriterTest, ResultLines) {
  ASSERT_EQ(Run("dsi 1000"), -1);
  std::vector<std::string> lines = Saved();
  auto first = std::find(lines.begin(), lines.end(), "915 Checksum 3: ") + 1;
  std::vector<std::string> results(first, lines.end());
  ASSERT_EQ(results.size(), 31u);
  int expectedCode = 1000;
  for (const std::string& line : results) {
    if (expectedCode == 1005) ++expectedCode;
    EXPECT_EQ(line.substr(0, 5), std::to_string(expectedCode++) + " ") << line;
  }
  // Exact texts.
  const std::vector<std::string> texts = {
      "1000 \"Estimate1\"", "1001 \"    \"", "1002 152", "1003  100",  "1004   1.0000", "1011         1000",
      "1012         1000", "1015 2",        "1016 3",   "1021    0", "1030 s",        "1031 \"\"",
  };
  for (const std::string& text : texts) EXPECT_TRUE(Has(results, text)) << text;
  // Published COCOMO II.2000 values for 1 KSLOC with every rating nominal:
  // PM = 2.94, E = 0.91 + 0.01 * 18.97, F = 0.28 + 0.2 * (E - 0.91),
  // TDEV = 3.67 * PM^F.
  struct Numeric {
    int code;
    double value;
    double tolerance;
  };
  const Numeric numbers[] = {
      {1006, 2.94, 0.00005},  {1007, 2.94, 0.00005},  {1008, 1.0, 0.00005},   {1009, 5.17094, 0.0002},
      {1010, 5.17094, 0.0002}, {1013, 1.0997, 0.00005}, {1014, 0.31794, 0.0001}, {1022, 2.94, 0.00005},
      {1023, 0.91, 0.000005}, {1025, 3.67, 0.00005},  {1026, 0.28, 0.000005}, {1028, 0.1897, 0.000005},
      {1029, 0.0, 0.000005},
  };
  for (const Numeric& n : numbers) {
    const std::string& line = results[static_cast<size_t>(n.code - 1000 - (n.code > 1005 ? 1 : 0))];
    EXPECT_NEAR(std::atof(line.substr(5).c_str()), n.value, n.tolerance) << line;
  }
}

// The trailer of a larger file, counted here from the file's own bytes.
TEST_F(WriterTest, TrailerMatchesTheFileBytes) {
  ASSERT_EQ(RunAll(RichEstimateCommands()), -1);
  std::vector<std::string> lines = Saved();
  auto autoOn = std::find(lines.begin(), lines.end(), "set auto on");
  ASSERT_NE(autoOn, lines.end());
  std::vector<std::string> counted(lines.begin(), autoOn + 1);
  std::vector<std::string> trailer(autoOn + 1, autoOn + 7);
  EXPECT_EQ(trailer, IndependentTrailer(counted));
  EXPECT_EQ(lines.end() - (autoOn + 7), 31);
}

TEST_F(WriterTest, TwoWritesDifferOnlyInTheDateLineAndItsChecksums) {
  ASSERT_EQ(RunAll({"dsi 1000", "acap high", "subcomp A", "comment \"x y\""}), -1);
  std::vector<std::string> first = Saved("a.pmt");
  core::SetClock([] { return core::LocalTime{2025, 11, 30, 23, 59, 58, 0}; });
  std::vector<std::string> second = Saved("b.pmt");
  ASSERT_EQ(first.size(), second.size());
  for (size_t i = 0; i < first.size(); ++i) {
    bool mayDiffer = i == 1 || first[i].rfind("913 ", 0) == 0 || first[i].rfind("914 ", 0) == 0;
    if (!mayDiffer) {
      EXPECT_EQ(first[i], second[i]) << i;
    }
  }
  EXPECT_EQ(second[1], "0   Written:        11/30/25 23:59:58");
}

TEST_F(WriterTest, CommandFileForm) {
  ASSERT_EQ(Run("dsi 1000"), -1);
  ASSERT_FALSE(modelfiles::IsEstimateFileMode());
  ASSERT_EQ(Run("write \"" + PathOf("e.cmd") + "\""), -1);
  std::vector<std::string> lines = CrLfLines(ReadBytes(PathOf("e.cmd")));
  ASSERT_GE(lines.size(), 33u);
  EXPECT_EQ(lines[0], "set auto off");
  EXPECT_EQ(lines[1], "estcreate \"Estimate1\"");
  auto autoOn = std::find(lines.begin(), lines.end(), "set auto on");
  ASSERT_NE(autoOn, lines.end());
  EXPECT_EQ(lines.end() - autoOn - 1, 31);
  EXPECT_EQ(*(autoOn + 1), "1000 \"Estimate1\"");
  for (const std::string& line : lines) EXPECT_NE(line[0], '9') << line;
}

// The report windows show the estimate's file name (the Archive's "File:"
// line, the Comparison's "Filename" row): every command that gives the
// estimate a new one asks them to refresh, through the hook they hang on.
TEST_F(WriterTest, EveryFileWriteAsksTheWindowsToRefresh) {
  int refreshes = 0;
  core::hooks().AutoEstimate = [&] { ++refreshes; };
  for (const std::string word : {"save", "write"}) {
    // A command that changes nothing: the estimate is calculated and the
    // windows are up to date afterwards.
    ASSERT_EQ(Run("help"), -1);
    ASSERT_EQ(core::curest->needscalc, 0);
    ASSERT_FALSE(core::RecalcNeeded);
    refreshes = 0;
    const std::string path = PathOf(word + ".pmt");
    ASSERT_EQ(Run(word + " \"" + path + "\""), -1);
    EXPECT_EQ(core::curest->filename.str(), path) << word;
    EXPECT_EQ(refreshes, 1) << word;
  }
}

TEST_F(WriterTest, FieldForms) {
  ASSERT_EQ(RunAll({"wscost 0 0 5000", "wsbreakage 2 10", "wsmilestone 3 104", "wsdelay 2 103 1.5", "dsi 1000",
                    "acap high (=)", "subcomp A", "acap 1.25 (=)", "pcap (hi)", "cplx (1.1)", "rqcost 7000",
                    "brak 12", "CM 40", "assessment 3", "unfamiliar 0.5", "mnunderstand ="}),
            -1);
  std::vector<std::string> commands = Commands(Saved());
  const char* present[] = {
      "wscost  0  0   5000",       "wsbreakage 2 10",  "wsmilestone 3 104",   "wsdelay 2 103     1.5",
      "ACAP     high",             "ACAP 1.2500",      "ACAP (=)",            "PCAP (hi)",
      "CPLX (1.1000)",             "RQCOST   7000",    "brak 12",             "CM 40",
      "assessment    3",           "unfamiliar 0.50",  "mnunderstand =",      "goto \"Component1\"",
      "subcomp \"A\"",
  };
  for (const char* line : present) EXPECT_TRUE(Has(commands, line)) << line;
  // The top component's maintenance follows development and writes nothing
  // for it; only one "(=)" line, that of A.
  EXPECT_EQ(std::count(commands.begin(), commands.end(), "ACAP (=)"), 1);
  EXPECT_EQ(std::count_if(commands.begin(), commands.end(),
                          [](const std::string& l) { return l.rfind("wsname ", 0) == 0; }),
            12);
  EXPECT_EQ(std::count_if(commands.begin(), commands.end(),
                          [](const std::string& l) { return l.rfind("wscost ", 0) == 0; }),
            120);
}

// Names and comments are written whole, however long the line gets.
TEST_F(WriterTest, LongTextsAreNeverCut) {
  std::string comment(250, 'c');
  std::string name = "N" + std::string(249, 'n');
  ASSERT_EQ(RunAll({"estcomment \"" + comment + "\"", "estname \"" + name + "\"", "comment \"" + comment + "\""}), -1);
  std::vector<std::string> commands = Commands(Saved());
  EXPECT_EQ(commands[0], "estcreate \"" + name + "\"");
  EXPECT_TRUE(Has(commands, "estcomment \"" + comment + "\""));
  EXPECT_TRUE(Has(commands, "comment \"" + comment + "\""));
}

TEST_F(WriterTest, OverwriteNeedsPermission) {
  std::string path = PathOf("e.pmt");
  WriteBytes(path, "previous");
  boxes_.Answer(platform::mrCancel);
  EXPECT_EQ(Run("save \"" + path + "\""), -1);
  EXPECT_EQ(ReadBytes(path), "previous");
  EXPECT_NE(boxes_.LastText().find("OK to overwrite " + path + "?"), std::string::npos);
  boxes_.Answer(platform::mrOk);
  EXPECT_EQ(Run("save \"" + path + "\""), -1);
  EXPECT_EQ(CrLfLines(ReadBytes(path))[0], kStartupCounted[0]);
}

TEST_F(WriterTest, OldVersion6FileIsKeptUnderItsOldExtension) {
  std::string path = PathOf("old.pmt");
  WriteBytes(path, ".PELMAR 6.00 binary");
  boxes_.Answer(platform::mrOk);
  EXPECT_EQ(Run("save \"" + path + "\""), -1);
  EXPECT_EQ(ReadBytes(PathOf("old.pv6")), ".PELMAR 6.00 binary");
  EXPECT_EQ(CrLfLines(ReadBytes(path))[0], kStartupCounted[0]);
}

TEST_F(WriterTest, FileThatCannotBeCreated) {
  core::curest->modified = 1;
  EXPECT_EQ(Run("save \"" + PathOf("no/such/dir/e.pmt") + "\""), 24);
  EXPECT_EQ(core::curest->modified, 1);
  EXPECT_TRUE(core::curest->filename.empty());
  EXPECT_EQ(Run("write \"\""), 24);
}

// A write that fails part way (here: the file size limit, as a full disk
// would) reports error 29, keeps the previous file and the modified mark,
// and leaves no temporary file behind.
TEST_F(WriterTest, FailedWriteKeepsThePreviousFile) {
  std::string path = PathOf("e.pmt");
  ASSERT_EQ(Run("save \"" + path + "\""), -1);
  std::string previous = ReadBytes(path);
  ASSERT_EQ(RunAll({"dsi 5000", "estcomment \"" + std::string(200, 'x') + "\""}), -1);
  ASSERT_EQ(core::curest->modified, 1);

  struct rlimit saved {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  small.rlim_cur = 300;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  boxes_.Answer(platform::mrOk);
  int error = Run("save \"" + path + "\"");
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, oldHandler);

  EXPECT_EQ(error, 29);
  EXPECT_EQ(core::curest->modified, 1);
  EXPECT_EQ(ReadBytes(path), previous);
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(directory_)) {
    files.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(files, std::vector<std::string>{"e.pmt"});
}

}  // namespace
