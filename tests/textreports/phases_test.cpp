// The legacy text reports of models whose phases are not the five of the
// waterfall (phase 0 off, an added phase 6, unused development slots): every
// report that prints a total holds the effort of every phase the model
// enables, as the Detail page report does, and names those phases only.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "TextReportFixture.h"
#include "core/Estimate.h"
#include "platform/PageRecord.h"
#include "reports/ReportToCanvas.h"

namespace {

using textreports_test::CrLfLines;
using textreports_test::ReadBytes;

// The numbers of a text, thousands separators ignored.
std::vector<double> Numbers(const std::string& text) {
  std::vector<double> numbers;
  std::string digits;
  for (size_t i = 0; i <= text.size(); ++i) {
    const char c = i < text.size() ? text[i] : ' ';
    if (std::isdigit(static_cast<unsigned char>(c)) || (c == '.' && !digits.empty())) {
      digits += c;
    } else if (c != ',' || digits.empty()) {
      if (!digits.empty()) numbers.push_back(std::strtod(digits.c_str(), nullptr));
      digits.clear();
    }
  }
  return numbers;
}

// The text after the first ")" of the line.
std::string AfterLabel(const std::string& line) {
  const size_t close = line.find(')');
  return close == std::string::npos ? std::string() : line.substr(close + 1);
}

struct PageTotals {
  std::string label;  // "Totals (IN+EL+CN+TR)"
  double effort = 0;
};

// The figures drawn on the row of the label that begins so; none when no
// label does.
PageTotals RowOf(const platform::PageRecord& page, const std::string& start) {
  PageTotals totals;
  int y = -1;
  for (const platform::PageItem& item : page.items) {
    if (item.kind != platform::PageItem::Text) continue;
    if (y < 0 && item.text.rfind(start, 0) == 0) {
      totals.label = item.text;
      y = item.y1;
    } else if (y >= 0 && item.y1 == y && !Numbers(item.text).empty()) {
      totals.effort = Numbers(item.text).front();
      break;
    }
  }
  return totals;
}

// The totals row of the top component's Detail page report; a COSYSMO page
// has its development total only.
PageTotals DetailPageTotals() {
  platform::SyntheticMetrics metrics;
  reports::PageRequest request;
  request.page = 1;
  reports::RecordedPage page = reports::RecordPage(core::curest, 135, request, metrics);
  PageTotals totals = RowOf(page.page, "Totals (");
  return totals.label.empty() ? RowOf(page.page, "Total (") : totals;
}

class PhasesTest : public textreports_test::TextReportTest {
 protected:
  // Prints the report and gives back its lines.
  std::vector<std::string> Printed(const std::string& report) {
    const std::string path = PathOf(report + ".rep");
    EXPECT_EQ(Run("print " + report + " \"" + path + "\""), -1) << report;
    return CrLfLines(ReadBytes(path));
  }
};

struct ModelCase {
  const char* model;
  const char* totalsLabel;  // as the Detail page report names the phases
  bool increments;          // the model takes a second increment
};

const ModelCase kModels[] = {
    {"COCOMO_87", "Totals (RQ+PD+DD+CT+IT)", true},
    {"COCOMO_II.2000_MBASE", "Totals (IN+EL+CN+TR)", true},
    {"REVIC_9.2", "Totals (RQ+PD+DD+CT+IT+DT)", true},
    {"COSYSMO 2.0", nullptr, false},
};

// A report that prints a total effort, and how to find that total in it.
enum class Increments { Any, One, Two };
struct ReportCase {
  const char* report;
  Increments when;
  double (*total)(const std::vector<std::string>& lines);
};

// The first number after the label of each line that begins so, added up.
double SumAfterLabels(const std::vector<std::string>& lines, const std::string& start) {
  double sum = 0;
  for (const std::string& line : lines) {
    if (line.rfind(start, 0) == 0 && !Numbers(AfterLabel(line)).empty()) sum += Numbers(AfterLabel(line)).front();
  }
  return sum;
}

const ReportCase kReports[] = {
    // The first page is the top component's.
    {"details", Increments::Any,
     [](const auto& lines) {
       for (const std::string& line : lines) {
         if (line.rfind(" Totals (", 0) == 0) return Numbers(AfterLabel(line)).at(0);
       }
       return -1.0;
     }},
    // The top component's line (level, size, effort, cost); with increments
    // the breakage stands on lines of its own.
    {"structure", Increments::One,
     [](const auto& lines) {
       for (const std::string& line : lines) {
         if (line.rfind(" 1:  Top", 0) == 0) return Numbers(line).at(2);
       }
       return -1.0;
     }},
    // The current estimate's column comes first.
    {"comparison", Increments::Any,
     [](const auto& lines) {
       for (const std::string& line : lines) {
         if (line.rfind("   Total Effort", 0) == 0) return Numbers(line).front();
       }
       return -1.0;
     }},
    // Every increment's page ends with its total.
    {"incdetails", Increments::Two, [](const auto& lines) { return SumAfterLabels(lines, " Total ("); }},
    {"ebreakage", Increments::Two,
     [](const auto& lines) {
       for (const std::string& line : lines) {
         if (line.rfind(" Grand Total", 0) == 0) return Numbers(line).back();
       }
       return -1.0;
     }},
};

TEST_F(PhasesTest, TextReportTotalsHoldEveryPhaseTheDetailPageDoes) {
  int estimates = 0;
  for (const ModelCase& m : kModels) {
    for (Increments shape : {Increments::One, Increments::Two}) {
      if (shape == Increments::Two && !m.increments) continue;
      SCOPED_TRACE(std::string(m.model) + (shape == Increments::Two ? ", two increments" : ", one increment"));
      const std::string name = "E" + std::to_string(++estimates);
      ASSERT_EQ(RunAll({"estcreate \"" + name + "\"", std::string("dbselect \"") + m.model + "\"", "rename \"Top\""}),
                -1);
      if (m.totalsLabel == nullptr) {
        ASSERT_EQ(RunAll({"wsszdist y 0 1 0 0 1 120", "wsszdist y 1 1 0 2 1 5"}), -1);
      } else {
        ASSERT_EQ(RunAll({"subcomponent \"First\"", "dsi 20000", "component \"Second\"", "dsi 9000",
                          shape == Increments::Two ? "increment 2" : "dsi 9000", "goto \"Top\""}),
                  -1);
      }
      ASSERT_EQ(Run("estimate"), -1);
      const PageTotals page = DetailPageTotals();
      ASSERT_GT(page.effort, 0);
      if (m.totalsLabel != nullptr) { EXPECT_EQ(page.label, m.totalsLabel); }
      for (const ReportCase& r : kReports) {
        if (r.when != Increments::Any && r.when != shape) continue;
        SCOPED_TRACE(r.report);
        EXPECT_NEAR(r.total(Printed(r.report)), page.effort, 0.25);
      }
      // The Detail text report names the phases as the page does.
      std::string named;
      for (const std::string& line : Printed("details")) {
        if (named.empty() && line.rfind(" Totals (", 0) == 0) named = line.substr(1, line.find(')'));
      }
      if (m.totalsLabel != nullptr) { EXPECT_EQ(named, page.label); }
    }
  }
}

// The phases of the MBASE life cycle: no line for the unused slots, a line
// for Transition, and the figures of each line in the same columns.
TEST_F(PhasesTest, DetailTextReportListsTheEnabledPhasesInTheirColumns) {
  ASSERT_EQ(RunAll({"dbselect \"COCOMO_II.2000_MBASE\"", "dsi 50000"}), -1);
  const std::vector<std::string> lines = Printed("details");
  std::vector<std::string> labels;
  size_t effortEnd = 0;
  for (const std::string& line : lines) {
    if (line.size() < 8 || line.substr(3, 4) != " -- ") continue;
    labels.push_back(line.substr(1, 2));
    const size_t end = line.find_first_of(' ', line.find_first_of("0123456789", 30));
    if (line.substr(1, 2) == "MN") continue;
    if (effortEnd == 0) effortEnd = end;
    EXPECT_EQ(end, effortEnd) << line;
  }
  EXPECT_EQ(labels, (std::vector<std::string>{"IN", "EL", "CN", "TR", "MN"}));
}

// The layout of the Detail, Activity and Comparison text reports for every
// kind of phase set: the notes down the right side of the top page (with
// increments) and of a component page read whole, a component page ends its
// note with the level, the figures of every line stand in one column, and
// only the model's own phases are named.
struct LayoutCase {
  const char* model;
  const char* codes;    // the phase codes the Activity report heads its columns with
  const char* initial;  // the first increment's initial phases in words; none without increments
};

const LayoutCase kLayouts[] = {
    {"COCOMO_87", "RQ PD DD CT IT", "RQ and PD"},
    {"COCOMO_II.2000_MBASE", "IN EL CN TR", "IN, EL, and TR"},
    {"REVIC_9.2", "RQ PD DD CT IT DT", "RQ, PD, and DT"},
    {"COSYSMO 2.0", "CN DV OP TR", nullptr},
};

// The pages of a printed report, each as its lines without the page header.
std::vector<std::vector<std::string>> PageBodies(const std::vector<std::string>& lines) {
  std::vector<std::vector<std::string>> pages;
  for (const std::string& line : lines) {
    if (line.find("Page:") != std::string::npos) pages.emplace_back();
    if (!pages.empty()) pages.back().push_back(line);
  }
  for (auto& page : pages) page.erase(page.begin(), page.begin() + std::min<size_t>(5, page.size()));
  return pages;
}

// The column after which a Detail page's figures end (the cost of the phase
// lines); -1 when the lines disagree.
int FiguresEnd(const std::vector<std::string>& page) {
  int end = 0;
  for (const std::string& line : page) {
    if (line.find(" -- ") != 3 && line.rfind(" Subtotals", 0) != 0 && line.rfind(" Totals", 0) != 0) continue;
    if (line.find("(per year)") != std::string::npos) continue;
    const size_t at = line.find('.', 30);
    const int lineEnd = static_cast<int>(line.find('.', at + 1)) + 2;
    if (end != 0 && lineEnd != end) return -1;
    end = lineEnd;
  }
  return end;
}

// The words down the right side of a page, joined by single blanks.
std::string Notes(const std::vector<std::string>& page, int from) {
  std::string words;
  for (const std::string& line : page) {
    if (line.size() <= static_cast<size_t>(from)) continue;
    std::string word;
    for (char c : line.substr(static_cast<size_t>(from)) + " ") {
      if (c != ' ') {
        word += c;
      } else if (!word.empty()) {
        words += (words.empty() ? "" : " ") + word;
        word.clear();
      }
    }
  }
  return words;
}

TEST_F(PhasesTest, TextReportLayoutForEveryPhaseSet) {
  int made = 0;
  for (const LayoutCase& c : kLayouts) {
    SCOPED_TRACE(c.model);
    const bool cosysmo = c.initial == nullptr;
    ASSERT_EQ(RunAll({"estcreate \"L" + std::to_string(++made) + "\"", std::string("dbselect \"") + c.model + "\"",
                      "rename \"Top\"", "subcomponent \"First\""}),
              -1);
    if (cosysmo) {
      ASSERT_EQ(RunAll({"wsszdist y 0 1 0 0 1 120", "component \"Second\"", "wsszdist y 0 1 0 0 1 80"}), -1);
    } else {
      ASSERT_EQ(RunAll({"dsi 20000", "component \"Second\"", "dsi 9000", "increment 2"}), -1);
    }
    ASSERT_EQ(Run("goto \"Top\""), -1);
    const auto pages = PageBodies(Printed("details"));
    ASSERT_EQ(pages.size(), 3u);
    for (const auto& page : pages) EXPECT_GT(FiguresEnd(page), 0) << "figures out of their column";
    const int end = FiguresEnd(pages[0]);
    if (!cosysmo) {
      EXPECT_EQ(Notes(pages[0], end),
                std::string("This page includes the Effort and Cost from each component AND any Effort and Cost due "
                            "to breakage AND any Effort and Cost due to Increment #1 Initial ") +
                    c.initial + ". See the Effort & Breakage report for details.");
    }
    EXPECT_EQ(Notes(pages[1], end), "Component Name -------------- First Component ID ---------------- Level "
                                    "---------------- 2");

    const auto activity = Printed("activity");
    std::string codes;
    for (const std::string& line : activity) {
      if (line.rfind(" Activity    |", 0) == 0) codes = line.substr(14, line.find("Effort") - 14);
    }
    EXPECT_EQ(Notes({codes}, 0), c.codes);

    // Beside an estimate of the waterfall phases.
    ASSERT_EQ(RunAll({"estcreate \"W" + std::to_string(made) + "\"", "dbselect COCOMO_87", "dsi 5000",
                      "estselect \"L" + std::to_string(made) + "\""}),
              -1);
    const std::string path = PathOf("comparison.rep");
    ASSERT_EQ(Run("print comparison ( L" + std::to_string(made) + " W" + std::to_string(made) + " ) \"" + path + "\""),
              -1);
    for (const std::string& line : CrLfLines(ReadBytes(path))) {
      EXPECT_EQ(line.find("Unused"), std::string::npos) << line;
    }
  }
}

}  // namespace
