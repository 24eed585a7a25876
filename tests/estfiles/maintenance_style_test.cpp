// The maintenance style (PACT or AMCF) follows the last PACT or AMCF command
// given, with or without "*", whichever way a user gives Pelmar the lines;
// an estimate file the program wrote reads back in the style it was saved
// in, whatever order its components' own PACT and AMCF lines stand in.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "Fixture.h"
#include "core/Estimate.h"
#include "core/TextHelpers.h"
#include "support/EveryWay.h"

namespace maintenance_style {
namespace {

using namespace estfiles_test;
using test_support::OpenWay;
using test_support::Way;

struct Family {
  const char* name;
  std::vector<std::string> select;  // the model, its calculation model and mode
  const char* size;                 // of the component that gives the last line
};

const Family kFamilies[] = {
    {"COCOMO 81", {"dbselect COCOMO_87", "calcmodel intermediate", "mode embedded"}, "dsi 32000"},
    {"REVIC", {"dbselect REVIC_9.2", "calcmodel intermediate", "mode embedded"}, "dsi 32000"},
    {"Ada", {"dbselect APM_88", "calcmodel intermediate", "mode embedded"}, "dsi 32000"},
    {"COCOMO II", {"dbselect COCOMO_II.2000_Waterfall"}, "dsi 32000"},
    {"COSYSMO", {"dbselect \"COSYSMO 2.0\""}, "wsszdist y 0 1 0 0 1 120"},
};

// The last maintenance line, given on the sized component after the top
// component has both values in the order that leaves the other style.
struct Last {
  const char* line;
  bool amcf;
};
const Last kLast[] = {{"pact 15", false}, {"amcf 30", true}, {"pact *", false}, {"amcf *", true}};

struct Row {
  const Family& family;
  const Last& last;
  std::string name;  // of the estimate, its report and its file
};

std::vector<Row> Rows() {
  std::vector<Row> rows;
  for (const Family& family : kFamilies) {
    for (const Last& last : kLast) rows.push_back({family, last, core::Concat({"R", std::to_string(rows.size() + 1)})});
  }
  return rows;
}

std::string Trace(const Row& row) { return std::string(row.family.name) + ", last " + row.last.line; }

// The lines that print the row's Detail report (".rep") and Maintenance Size
// report (".msz") into `folder`.
std::vector<std::string> PrintLines(const Row& row, const std::string& folder) {
  return {"print details \"" + folder + "/" + row.name + ".rep\"",
          "print maintsize \"" + folder + "/" + row.name + ".msz\""};
}

// The row's estimate, its Detail and Maintenance Size reports and its
// estimate file written into `folder`.
std::vector<std::string> RowLines(const Row& row, const std::string& folder) {
  std::vector<std::string> lines = {"estcreate \"" + row.name + "\""};
  lines.insert(lines.end(), row.family.select.begin(), row.family.select.end());
  lines.push_back("rename \"Top\"");
  if (row.last.amcf) {
    lines.insert(lines.end(), {"amcf 30", "pact 15"});
  } else {
    lines.insert(lines.end(), {"pact 15", "amcf 30"});
  }
  lines.insert(lines.end(), {"subcomp \"Part\"", row.family.size, row.last.line});
  const std::vector<std::string> print = PrintLines(row, folder);
  lines.insert(lines.end(), print.begin(), print.end());
  lines.push_back("save \"" + folder + "/" + row.name + ".pmt\"");
  return lines;
}

// The annual maintenance effort of a Detail report (its first page).
std::string MaintenanceEffort(const std::string& report) {
  for (const std::string& line : CrLfLines(report)) {
    if (line.rfind(" MN -- ", 0) == 0) return core::TrimLeading(core::TrimTrailing(line.substr(30, 12)));
  }
  return "none";
}

// The style a Maintenance Size report shows: the title of its column of
// percentages, "PACT" or "AMCF".
std::string MaintenanceColumn(const std::string& report) {
  for (const std::string& line : CrLfLines(report)) {
    if (line.rfind(" Level ", 0) != 0) continue;
    for (const char* style : {"AMCF", "PACT"}) {
      if (line.find(std::string("  ") + style) != std::string::npos) return style;
    }
  }
  return "none";
}

class MaintenanceStyleTest : public StartedProgram {
 protected:
  std::string Folder(const std::string& name) {
    std::filesystem::create_directories(PathOf(name));
    return PathOf(name);
  }
  std::string Output(const std::string& folder, const Row& row, const char* extension) const {
    return ReadBytes(folder + "/" + row.name + extension);
  }
  // The style line of the row's saved file is the style the row asks for.
  void ExpectSavedStyle(const std::string& saved, const Row& row) const {
    const std::vector<std::string> lines = CrLfLines(saved);
    const char* style = row.last.amcf ? "amcf *" : "pact *";
    EXPECT_NE(std::find(lines.begin(), lines.end(), style), lines.end()) << style;
  }
};

// The lines of every row in one command file, given each way: each way
// writes the typed way's reports and files, in the style of the last line.
// Under COCOMO 81 the PACT style gives 15 % of the development effort of 32
// KDSI, 0.15 x 2.8 x 32^1.2 = 26.88 SM, the AMCF style the effort of 30 % of
// the size, 2.8 x 9.6^1.2 = 42.25 SM.
TEST_F(MaintenanceStyleTest, TheLastPactOrAmcfLineSetsTheStyleEveryWay) {
  const std::vector<Row> rows = Rows();
  std::map<std::string, std::string> typedReports, typedFiles;
  for (Way way : test_support::kEveryWay) {
    SCOPED_TRACE(test_support::WayName(way));
    Restart();
    const std::string folder = Folder("way" + std::to_string(static_cast<int>(way)));
    std::vector<std::string> lines;
    for (const Row& row : rows) {
      const std::vector<std::string> more = RowLines(row, folder);
      lines.insert(lines.end(), more.begin(), more.end());
    }
    ASSERT_EQ(test_support::GiveLines(way, lines, folder), "");
    for (const Row& row : rows) {
      SCOPED_TRACE(Trace(row));
      const std::string report = test_support::WithoutClock(Output(folder, row, ".rep"));
      const std::string saved = Output(folder, row, ".pmt");
      const std::string maintained = test_support::WithoutClock(Output(folder, row, ".msz"));
      ExpectSavedStyle(saved, row);
      EXPECT_EQ(MaintenanceColumn(maintained), row.last.amcf ? "AMCF" : "PACT");
      if (row.family.name == std::string("COCOMO 81")) {
        EXPECT_EQ(MaintenanceEffort(report), row.last.amcf ? "42.3" : "26.9");
      }
      if (way == Way::Typed) {
        typedReports[row.name] = report + maintained;
        typedFiles[row.name] = saved;
        continue;
      }
      EXPECT_EQ(report + maintained, typedReports[row.name]);
      EXPECT_EQ(test_support::SavedFilesDiffer(saved, typedFiles[row.name]), "");
    }
  }
}

// Each row's estimate file, as the program saved it, read back each way and
// saved again: the same file and the same report, its style kept although a
// component's PACT or AMCF line of the other style follows the style line.
TEST_F(MaintenanceStyleTest, ASavedEstimateReadsBackInItsStyleEveryWay) {
  const std::vector<Row> rows = Rows();
  const std::string saved = Folder("saved");
  for (const Row& row : rows) ASSERT_EQ(test_support::GiveLines(Way::Typed, RowLines(row, saved), saved), "");
  for (OpenWay way : test_support::kEveryOpenWay) {
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(test_support::OpenWayName(way)) + ", " + Trace(row));
      const std::string folder = Folder(std::string("read") + std::to_string(static_cast<int>(way)));
      std::vector<std::string> again = PrintLines(row, folder);
      again.push_back("save \"" + folder + "/" + row.name + ".pmt\"");
      ASSERT_EQ(test_support::OpenSaved(way, saved + "/" + row.name + ".pmt", again, folder), "");
      const std::string original = Output(saved, row, ".pmt");
      ExpectSavedStyle(original, row);
      EXPECT_EQ(test_support::SavedFilesDiffer(Output(folder, row, ".pmt"), original), "");
      for (const char* report : {".rep", ".msz"}) {
        EXPECT_EQ(test_support::WithoutClock(Output(folder, row, report)),
                  test_support::WithoutClock(Output(saved, row, report)))
            << report;
      }
    }
  }
}

// The command file WRITE makes of each row's estimate (in place of the row's
// SAVE, after which WRITE keeps the estimate file's form), given back each
// way, rebuilds the estimate in its style: in the "pact *" rows the last of
// the components' own lines is the top component's AMCF, so the writer gives
// the style once more at the end.
TEST_F(MaintenanceStyleTest, AWrittenCommandFileRebuildsTheEstimateInItsStyleEveryWay) {
  const std::string written = Folder("written");
  std::map<std::string, std::vector<std::string>> scripts;
  for (const Row& row : Rows()) {
    std::vector<std::string> lines = RowLines(row, written);
    lines.back() = "write \"" + written + "/" + row.name + ".cmd\"";
    ASSERT_EQ(test_support::GiveLines(Way::Typed, lines, written), "");
    const std::vector<std::string> script = CrLfLines(Output(written, row, ".cmd"));
    auto autoOff = std::find(script.begin(), script.end(), "set auto off");
    auto autoOn = std::find(autoOff, script.end(), "set auto on");
    ASSERT_NE(autoOn, script.end());
    scripts[row.name].assign(autoOff + 1, autoOn);
  }
  for (Way way : test_support::kEveryWay) {
    SCOPED_TRACE(test_support::WayName(way));
    Restart();
    const std::string folder = Folder("given" + std::to_string(static_cast<int>(way)));
    std::vector<std::string> lines;
    for (const Row& row : Rows()) {
      lines.insert(lines.end(), scripts[row.name].begin(), scripts[row.name].end());
      const std::vector<std::string> print = PrintLines(row, folder);
      lines.insert(lines.end(), print.begin(), print.end());
    }
    ASSERT_EQ(test_support::GiveLines(way, lines, folder), "");
    for (const Row& row : Rows()) {
      SCOPED_TRACE(Trace(row));
      EXPECT_EQ(MaintenanceColumn(Output(folder, row, ".msz")), row.last.amcf ? "AMCF" : "PACT");
      for (const char* report : {".rep", ".msz"}) {
        EXPECT_EQ(test_support::WithoutClock(Output(folder, row, report)),
                  test_support::WithoutClock(Output(written, row, report)))
            << report;
      }
    }
  }
}

// A command file that an estimate file reads follows the rule of command
// files, and the estimate file's own lines after it the rule of estimate
// files again: the command file's AMCF line turns the saved PACT style over,
// the estimate file's PACT line after it gives the value only.
TEST_F(MaintenanceStyleTest, ACommandFileReadFromAnEstimateFileKeepsEachFilesRule) {
  const Row row = Rows().front();
  ASSERT_FALSE(row.last.amcf);
  const std::string saved = Folder("saved");
  ASSERT_EQ(test_support::GiveLines(Way::Typed, RowLines(row, saved), saved), "");
  const std::string inner = PathOf("inner.cmd");
  test_support::WriteCommandFile(inner, {"goto \"Part\"", "amcf 20"});
  for (OpenWay way : test_support::kEveryOpenWay) {
    SCOPED_TRACE(test_support::OpenWayName(way));
    const std::string folder = Folder("nested" + std::to_string(static_cast<int>(way)));
    const std::vector<std::string> lines = {"read \"" + inner + "\"", "goto \"Top\"", "pact 12",
                                            "save \"" + folder + "/after.pmt\""};
    WriteBytes(folder + "/edited.pmt", test_support::WithLinesBeforeAutoOn(Output(saved, row, ".pmt"), lines));
    ASSERT_EQ(test_support::OpenSaved(way, folder + "/edited.pmt", {}, folder), "");
    const std::vector<std::string> after = CrLfLines(ReadBytes(folder + "/after.pmt"));
    for (const char* line : {"amcf *", "pact 12", "amcf 20"}) {
      EXPECT_NE(std::find(after.begin(), after.end(), line), after.end()) << line;
    }
  }
}

}  // namespace
}  // namespace maintenance_style
