// Every report in each of its forms (legacy text, page, grid) for an
// estimate of every set of phases the built-in models have: it names the
// model's phases (by code or by name) where its kind of report lists them,
// never a slot the model leaves unused, and the labels it builds from phase
// codes read the same in every report.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "TextReportFixture.h"
#include "commands/ReportCodes.h"
#include "core/Estimate.h"
#include "core/EstimateDisplay.h"
#include "core/PadCopy.h"
#include "core/Params.h"
#include "core/TextHelpers.h"
#include "export/grids/GridReport.h"
#include "models/Catalogue.h"
#include "platform/PageRecord.h"
#include "reports/ReportToCanvas.h"

namespace phase_sets_test {
namespace {

using textreports_test::CrLfLines;
using textreports_test::ReadBytes;

// One set of phases: the code of each slot 0..7 ("-" before the code of a
// slot the model leaves unused) and the labels of what the first increment
// holds outside the increments.
struct PhaseSet {
  const char* model;  // a built-in model with these phases
  bool cosysmo;
  std::array<const char*, 8> slots;
  const char* initial;      // phase 0, the first development phase and phase 6
  const char* initialRest;  // the first development phase and phase 6
  const char* noted;        // the initial phases as the notes join them in words
};

const PhaseSet kSets[] = {
    {"COCOMO_87", false, {"RQ", "PD", "DD", "CT", "IT", "-P5", "-TX", "MN"}, "RQ & PD", "PD", "RQ and PD"},
    {"REVIC_9.2", false, {"RQ", "PD", "DD", "CT", "IT", "-P5", "DT", "MN"}, "RQ, PD & DT", "PD & DT", "RQ, PD, and DT"},
    {"COCOMO_II.2000_MBASE", false, {"IN", "EL", "CN", "-X1", "-X2", "-X3", "TR", "MN"}, "IN, EL & TR", "EL & TR", "IN, EL, and TR"},
    {"COSYSMO 2005 Initial Calibration -- 632 Phases",
     true,
     {"-XX", "PS", "SD", "SB", "DD", "IT", "-TX", "-XX"},
     "PS",
     "PS",
     "PS"},
    {"COSYSMO 2.0", true, {"-XX", "CN", "DV", "OP", "TR", "-XX", "-TX", "-XX"}, "CN", "CN", "CN"},
};

bool Used(const PhaseSet& set, int slot) { return set.slots[static_cast<size_t>(slot)][0] != '-'; }
std::string Code(const PhaseSet& set, int slot) {
  const char* code = set.slots[static_cast<size_t>(slot)];
  return Used(set, slot) ? code : code + 1;
}

// ---- What a report shows ---------------------------------------------------------

enum class Form { Text, Page, Grid };
// The phases a report lists: none, those of development (0..6), or those
// and maintenance.
enum class Lists { None, Development, All };

struct ReportCase {
  Form form;
  int code;
  const char* keyword;  // the PRINT keyword of a text report
  Lists lists;
  // Labels shown whole; "{I}" stands for the set's initial phases, "{R}"
  // for the rest of them (phase 1 and phase 6), "{1}" for phase 1's code,
  // "{Q}" for the initial phases as the notes join them in words, "{Q,}"
  // for as much of that as the Detail page's note puts on its first line
  // (up to the last comma).
  std::vector<std::string> labels;
  // Labels only a COCOMO estimate's report shows: the COSYSMO forms of the
  // Archive reports and of the Detail and Structure grids leave them out.
  std::vector<std::string> cocomoLabels = {};
};

const ReportCase kReports[] = {
    // Maintenance stands as "Maint" in the Activity report.
    {Form::Text, 1, "activity", Lists::Development, {}},
    {Form::Text, 8, "reparchive", Lists::All, {}},
    {Form::Text, 32, "milestones", Lists::None, {}},
    {Form::Text, 37, "comparison", Lists::All, {}},
    {Form::Text, 38, "clef", Lists::All, {}},
    {Form::Text, 40, "cost", Lists::None, {}},
    {Form::Text, 41, "cbreakage", Lists::Development, {" Initial {I} "}},
    {Form::Text, 61, "ebreakage", Lists::Development, {" Initial {I} "}},
    {Form::Text, 92, "incdetails", Lists::Development, {}},
    {Form::Text, 93, "incsummary", Lists::None, {}},
    {Form::Text, 100, "maintsize", Lists::None, {}},
    {Form::Text, 110, "names", Lists::None, {}},
    {Form::Text, 135, "details", Lists::All, {"   Initial {Q}."}},
    {Form::Text, 143, "schedule", Lists::Development, {}},
    {Form::Text, 151, "sizing", Lists::None, {}},
    {Form::Text, 152, "staff", Lists::None, {}},
    {Form::Text, 155, "structure", Lists::None, {" Increment #1 Initial {I} "}},

    {Form::Page, 1, nullptr, Lists::All, {}},
    {Form::Page,
     8,
     nullptr,
     Lists::All,
     {"   Increment #1 Initial {R} Effort", "   Increment #1 Initial {R} Cost"},
     {"Increment 1 may contain {Q} effort", "Excludes Increment #1 initial {1}."}},
    {Form::Page, 30, nullptr, Lists::None, {}},
    {Form::Page, 37, nullptr, Lists::All, {}},
    {Form::Page, 41, nullptr, Lists::Development, {"Initial {I}"}},
    {Form::Page, 61, nullptr, Lists::Development, {"Initial {I}"}},
    {Form::Page, 64, nullptr, Lists::None, {}},
    {Form::Page, 83, nullptr, Lists::Development, {}},
    {Form::Page, 84, nullptr, Lists::Development, {}},
    {Form::Page, 86, nullptr, Lists::Development, {}},
    {Form::Page, 82, nullptr, Lists::None, {}},
    {Form::Page, 85, nullptr, Lists::None, {}},
    {Form::Page, 92, nullptr, Lists::Development, {}},
    {Form::Page, 93, nullptr, Lists::None, {}},
    {Form::Page, 100, nullptr, Lists::None, {}},
    {Form::Page, 110, nullptr, Lists::None, {}},
    {Form::Page, 131, nullptr, Lists::Development, {}},
    {Form::Page, 132, nullptr, Lists::Development, {}},
    {Form::Page, 135, nullptr, Lists::All, {"Increment #1 {Q,}"}},
    {Form::Page, 136, nullptr, Lists::None, {}},
    {Form::Page, 143, nullptr, Lists::Development, {}},
    {Form::Page, 149, nullptr, Lists::None, {}},
    {Form::Page, 150, nullptr, Lists::None, {}},
    {Form::Page, 151, nullptr, Lists::None, {}},
    {Form::Page, 155, nullptr, Lists::None, {"Increment #1 Initial {I}"}},

    {Form::Grid, 1, nullptr, Lists::All, {}},
    {Form::Grid,
     8,
     nullptr,
     Lists::All,
     {},
     {"   Increment #1 Initial {R} Effort", "   Increment #1 Initial {R} Cost",
      "Increment 1 may contain {Q} effort for"}},
    {Form::Grid, 30, nullptr, Lists::None, {}},
    {Form::Grid, 37, nullptr, Lists::All, {}},
    {Form::Grid, 41, nullptr, Lists::Development, {"--  Initial {I}"}},
    {Form::Grid, 61, nullptr, Lists::Development, {"--  Initial {I}"}},
    {Form::Grid, 64, nullptr, Lists::None, {}},
    {Form::Grid, 92, nullptr, Lists::Development, {}},
    {Form::Grid, 93, nullptr, Lists::None, {}},
    {Form::Grid, 100, nullptr, Lists::None, {}},
    {Form::Grid, 110, nullptr, Lists::None, {}},
    {Form::Grid, 131, nullptr, Lists::Development, {}},
    {Form::Grid, 132, nullptr, Lists::Development, {}},
    {Form::Grid, 135, nullptr, Lists::All, {}, {"--  Initial {I}"}},
    {Form::Grid, 136, nullptr, Lists::None, {}},
    {Form::Grid, 143, nullptr, Lists::Development, {}},
    {Form::Grid, 149, nullptr, Lists::None, {}},
    {Form::Grid, 150, nullptr, Lists::None, {}},
    {Form::Grid, 151, nullptr, Lists::None, {}},
    {Form::Grid, 155, nullptr, Lists::None, {}, {"Increment #1 Initial {I}"}},
};

std::string FirstNotedLine(const PhaseSet& set) {
  const std::string noted = set.noted;
  const size_t comma = noted.rfind(',');
  return comma == std::string::npos ? noted : noted.substr(0, comma + 1);
}

std::string Expanded(std::string label, const PhaseSet& set) {
  const std::pair<std::string, std::string> kPlaces[] = {
      {"{I}", set.initial}, {"{R}", set.initialRest}, {"{1}", Code(set, 1)}, {"{Q,}", FirstNotedLine(set)},
      {"{Q}", set.noted}};
  for (const auto& [place, text] : kPlaces) {
    for (size_t at = label.find(place); at != std::string::npos; at = label.find(place)) {
      label.replace(at, place.size(), text);
    }
  }
  return label;
}

// The words of a text: its runs of letters and digits.
std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  for (char c : text + " ") {
    if (std::isalnum(static_cast<unsigned char>(c))) {
      word += c;
    } else if (!word.empty()) {
      words.push_back(word);
      word.clear();
    }
  }
  return words;
}

// Whether a word names the phase code: the code itself, or the code as the
// Component Data and Archive reports head a phase's cost with it.
bool NamesCode(const std::string& word, const std::string& code) { return word == code || word == code + "COST"; }

class PhaseSetTest : public textreports_test::TextReportTest {
 protected:
  // An estimate of the model: two leaves, the second in increment 2 with 20 %
  // breakage.
  int MakeEstimate(const PhaseSet& set) {
    const bool cosysmo = set.cosysmo;
    name_ = "E" + std::to_string(++made_);
    return RunAll({"estcreate \"" + name_ + "\"", std::string("dbselect \"") + set.model + "\"", "rename \"Top\"",
                   "subcomponent \"First\"", cosysmo ? "wsszdist y 0 1 0 0 1 120" : "dsi 20000", "component \"Second\"",
                   cosysmo ? "wsszdist y 0 1 0 0 1 80" : "dsi 9000", "increment 2", "wsbreakage 2 20", "goto \"Top\"",
                   "estimate"});
  }

  // The texts the report shows: the lines of a text report, the texts of every
  // page of a page report, the cells of a grid.
  std::vector<std::string> Shown(const ReportCase& r) {
    switch (r.form) {
      case Form::Text: return Printed(r.keyword);
      case Form::Page: return PageTexts(r.code);
      case Form::Grid: return GridCells(r.code);
    }
    return {};
  }

  void ExpectTablesComplete();

  std::vector<std::string> Printed(const std::string& keyword) {
    const std::string path = PathOf(keyword + ".rep");
    const std::string line = keyword == "comparison" ? "print comparison ( " + name_ + " ) \"" + path + "\""
                                                     : "print " + keyword + " \"" + path + "\"";
    EXPECT_EQ(Run(line), -1) << line;
    return CrLfLines(ReadBytes(path));
  }

  static std::vector<std::string> PageTexts(int code) {
    std::vector<std::string> texts;
    platform::SyntheticMetrics metrics;
    reports::PageRequest request;
    request.compared[0] = core::curest;
    for (int page = 1, count = 1; page <= count; ++page) {
      request.page = static_cast<int16_t>(page);
      const reports::RecordedPage drawn = reports::RecordPage(core::curest, code, request, metrics);
      count = drawn.result.pageCount;
      for (const platform::PageItem& item : drawn.page.items) {
        if (item.kind == platform::PageItem::Text) texts.push_back(item.text);
      }
    }
    return texts;
  }

  static std::vector<std::string> GridCells(int code) {
    exports::ReportGrid grid;
    exports::GridReport(code, exports::MakeGridContext(core::curest), grid);
    std::vector<std::string> cells;
    for (int row = 1; row <= grid.LastRow(); ++row) {
      for (int column = 1; column <= grid.LastColumn(); ++column) cells.push_back(grid.Cell(column, row));
    }
    return cells;
  }

  std::string name_;  // the estimate made last
  int made_ = 0;
};

const char* FormName(Form form) { return form == Form::Text ? "text" : form == Form::Page ? "page" : "grid"; }

// The report names no unused slot, by code or by the name the model gives it.
void ExpectNoUnusedSlot(const PhaseSet& set, const std::vector<std::string>& shown) {
  const models::ModelRecord* model = core::curest->model;
  for (int slot = 0; slot <= 7; ++slot) {
    if (Used(set, slot)) continue;
    const std::string name = core::TrimTrailing(core::FieldText(model->PhaseNames[static_cast<size_t>(slot)]));
    for (const std::string& text : shown) {
      for (const std::string& word : Words(text)) EXPECT_FALSE(NamesCode(word, Code(set, slot))) << text;
      EXPECT_EQ(text.find(name), std::string::npos) << text;
    }
  }
}

// The report names every phase of the model it lists, by code or name.
void ExpectListed(const PhaseSet& set, Lists lists, const std::vector<std::string>& shown) {
  if (lists == Lists::None) return;
  const models::ModelRecord* model = core::curest->model;
  for (int slot = 0; slot <= (lists == Lists::All ? 7 : 6); ++slot) {
    if (!Used(set, slot)) continue;
    const std::string name = core::TrimTrailing(core::FieldText(model->PhaseNames[static_cast<size_t>(slot)]));
    const bool named = std::any_of(shown.begin(), shown.end(), [&](const std::string& text) {
      const std::vector<std::string> words = Words(text);
      return text.find(name) != std::string::npos ||
             std::any_of(words.begin(), words.end(), [&](auto& w) { return NamesCode(w, Code(set, slot)); });
    });
    EXPECT_TRUE(named) << Code(set, slot) << " (" << name << ")";
  }
}

void ExpectLabels(const PhaseSet& set, const std::vector<std::string>& labels, const std::vector<std::string>& shown) {
  for (const std::string& label : labels) {
    const std::string expected = Expanded(label, set);
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(),
                            [&](const std::string& text) { return text.find(expected) != std::string::npos; }))
        << "no \"" << expected << "\"";
  }
}

// The tables hold every report of every form, and a set for the phases of
// every built-in model.
void PhaseSetTest::ExpectTablesComplete() {
  std::set<std::pair<int, int>> listed;
  for (const ReportCase& r : kReports) listed.insert({static_cast<int>(r.form), r.code});
  int count = 0;
  const int* codes = reports::PageReportCodes(count);
  for (int k = 0; k < count; ++k) EXPECT_TRUE(listed.count({static_cast<int>(Form::Page), codes[k]})) << codes[k];
  for (int code = 1; code <= 255; ++code) {
    if (commands::HasTextForm(code) && code != 33) {  // 33 prints as 38
      EXPECT_TRUE(listed.count({static_cast<int>(Form::Text), code})) << code;
    }
    if (exports::HasGridRoutine(code)) {
      EXPECT_TRUE(listed.count({static_cast<int>(Form::Grid), code})) << code;
    }
  }

  int builtIn = 0;
  for (models::ModelRecord* m = models::ModelList; m != nullptr; m = m->Next) {
    if (core::FieldText(m->FileName).rfind(':', 0) != 0) continue;
    ++builtIn;
    ASSERT_EQ(RunAll({"estcreate \"M" + std::to_string(builtIn) + "\"",
                      "dbselect \"" + core::TrimTrailing(core::FieldText(m->ShortName)) + "\""}),
              -1);
    const bool covered = std::any_of(std::begin(kSets), std::end(kSets), [](const PhaseSet& set) {
      for (int slot = 0; slot <= 7; ++slot) {
        if (core::PhaseEnabled(slot) != Used(set, slot) || core::ModelPhaseAbbrev(slot) != Code(set, slot)) {
          return false;
        }
      }
      return true;
    });
    EXPECT_TRUE(covered) << core::FieldText(m->ShortName);
  }
  EXPECT_EQ(builtIn, 18);
}

TEST_F(PhaseSetTest, EveryReportNamesTheModelsPhasesOnly) {
  ExpectTablesComplete();
  for (const PhaseSet& set : kSets) {
    ASSERT_EQ(MakeEstimate(set), -1) << set.model;
    for (const ReportCase& r : kReports) {
      SCOPED_TRACE(std::string(set.model) + ", " + FormName(r.form) + " report " + std::to_string(r.code));
      const std::vector<std::string> shown = Shown(r);
      ASSERT_FALSE(shown.empty());
      ExpectNoUnusedSlot(set, shown);
      ExpectListed(set, r.lists, shown);
      ExpectLabels(set, r.labels, shown);
      if (!set.cosysmo) ExpectLabels(set, r.cocomoLabels, shown);
    }
  }
}

// Text report rows that name the phases one after another: the codes they
// name, in order, are the model's, once for each time the report repeats
// the row (on each component's page).
struct PhaseRow {
  const char* keyword;
  const char* marker;  // a row holds this text
  int last;            // the last slot the row covers: 6, or 7 with maintenance
};

const PhaseRow kPhaseRows[] = {
    {"activity", " Activity    |", 6},
    {"reparchive", "Breakage| Increment", 6},  // the delay columns of the increment worksheet
    {"reparchive", "COST:", 7},                // the costs per staff-month of each component
    {"reparchive", "|Labor Class", 7},
    {"clef", "COST   |", 7},
    {"ebreakage", " Names of Leaf", 6},
    {"cbreakage", " Names of Leaf", 6},
    {"schedule", " Month ", 6},
};

// The codes of the set the text names, in order.
std::vector<std::string> NamedCodes(const PhaseSet& set, const std::string& text) {
  std::vector<std::string> named;
  for (const std::string& word : Words(text)) {
    for (int slot = 0; slot <= 7; ++slot) {
      if (NamesCode(word, Code(set, slot))) {
        named.push_back(Code(set, slot));
        break;
      }
    }
  }
  return named;
}

TEST_F(PhaseSetTest, TextRowsListTheModelsPhasesInOrder) {
  for (const PhaseSet& set : kSets) {
    ASSERT_EQ(MakeEstimate(set), -1) << set.model;
    for (const PhaseRow& row : kPhaseRows) {
      SCOPED_TRACE(std::string(set.model) + ", " + row.keyword + ", \"" + row.marker + "\"");
      std::vector<std::string> once;
      for (int slot = 0; slot <= row.last; ++slot) {
        if (Used(set, slot)) once.push_back(Code(set, slot));
      }
      std::vector<std::string> named;
      for (const std::string& line : Printed(row.keyword)) {
        if (line.find(row.marker) == std::string::npos) continue;
        for (const std::string& code : NamedCodes(set, line)) named.push_back(code);
      }
      ASSERT_FALSE(named.empty());
      std::vector<std::string> repeated;
      while (repeated.size() < named.size()) repeated.insert(repeated.end(), once.begin(), once.end());
      EXPECT_EQ(named, repeated);
    }
  }
}

// The Milestone Chart marks the months of each phase of the first increment
// with a letter of its own: the first letter of the phase's code, and where
// two codes begin with the same letter, the letters a key under the chart
// gives, one for each phase (the COSYSMO models give no durations to chart,
// but their key still tells their phases apart).
TEST_F(PhaseSetTest, MilestoneChartMarksEveryPhaseByALetterOfItsOwn) {
  for (const PhaseSet& set : kSets) {
    SCOPED_TRACE(set.model);
    ASSERT_EQ(MakeEstimate(set), -1);
    const std::vector<std::string> lines = Printed("milestones");
    std::vector<std::string> codes;
    std::string firstLetters;
    for (int slot = 0; slot <= 6; ++slot) {
      if (!Used(set, slot)) continue;
      codes.push_back(Code(set, slot));
      firstLetters += static_cast<char>(std::tolower(Code(set, slot)[0]));
    }
    const bool clash = std::set<char>(firstLetters.begin(), firstLetters.end()).size() < firstLetters.size();

    // The key: "Phases:" and a letter, "=" and a code for each phase.
    std::string letters;
    for (const std::string& line : lines) {
      std::vector<std::string> words = Words(line);
      if (words.empty() || words[0] != "Phases") continue;
      EXPECT_TRUE(letters.empty()) << "a second key: " << line;
      std::vector<std::string> keyed;
      for (size_t k = 1; k + 1 < words.size(); k += 2) {
        EXPECT_EQ(words[k].size(), 1u) << line;
        letters += words[k][0];
        keyed.push_back(words[k + 1]);
      }
      EXPECT_EQ(keyed, codes) << line;
    }
    EXPECT_EQ(!letters.empty(), clash) << "a key only where the codes' first letters clash";
    if (letters.empty()) letters = firstLetters;
    EXPECT_EQ(std::set<char>(letters.begin(), letters.end()).size(), codes.size()) << letters;
    if (set.cosysmo) continue;

    std::string marked;
    for (const std::string& line : lines) {
      if (line.rfind("      1  |", 0) != 0) continue;
      for (char c : line.substr(10)) {
        if (c != ' ' && (marked.empty() || marked.back() != c)) marked += c;
      }
    }
    EXPECT_EQ(marked, letters);
  }
}

// The Increment Detail report's columns: each heading ends where its run of
// dashes in the rule below it ends, and every figure of every phase's line
// and of the totals line stands in the same place under it as in the
// waterfall's report: ending one column left of the run's end (the effort
// is written 12 wide after the 23 of the label) and beginning no further
// left than one column before the run. So it is whatever the length of the
// model's phase names and of the list of codes in the totals label (columns
// counted in characters).
TEST_F(PhaseSetTest, IncrementDetailFiguresStandUnderTheirHeadings) {
  using textreports_test::Chars;
  struct Run {
    size_t first;
    size_t last;  // 0-based character columns
  };
  for (const PhaseSet& set : kSets) {
    SCOPED_TRACE(set.model);
    ASSERT_EQ(MakeEstimate(set), -1);
    const std::vector<std::string> lines = Printed("incdetails");
    std::vector<size_t> rules;
    for (size_t k = 0; k < lines.size(); ++k) {
      if (lines[k].rfind(" ---", 0) == 0) rules.push_back(k);
    }
    ASSERT_EQ(rules.size(), 4u) << "two increments, two rules each";
    for (size_t page = 0; page < 2; ++page) {
      const size_t top = rules[2 * page];
      const size_t bottom = rules[2 * page + 1];
      ASSERT_EQ(lines[bottom], lines[top]);
      const std::u32string rule = Chars(lines[top]);
      std::vector<Run> runs;
      for (size_t k = 0; k < rule.size(); ++k) {
        if (rule[k] != U'-') continue;
        if (runs.empty() || runs.back().last + 1 != k) runs.push_back({k, k});
        runs.back().last = k;
      }
      ASSERT_EQ(runs.size(), 7u) << lines[top];

      auto blankAt = [](const std::u32string& line, size_t k) { return k >= line.size() || line[k] == U' '; };
      // The heading over each run of figures ends where the run ends.
      const std::u32string heading = Chars(lines[top - 1]);
      for (size_t r = 1; r < runs.size(); ++r) {
        EXPECT_FALSE(blankAt(heading, runs[r].last)) << lines[top - 1] << " column " << runs[r].last;
        EXPECT_TRUE(blankAt(heading, runs[r].last + 1)) << lines[top - 1] << " column " << runs[r].last;
      }

      std::vector<std::string> rows;
      for (size_t k = top + 1; k < bottom; ++k) {
        if (!lines[k].empty()) rows.push_back(lines[k]);
      }
      ASSERT_EQ(rows.size(), static_cast<size_t>(std::count_if(set.slots.begin(), set.slots.begin() + 7,
                                                                [](const char* code) { return code[0] != '-'; })));
      rows.push_back(lines[bottom + 1]);
      for (const std::string& row : rows) {
        const std::u32string text = Chars(row);
        const bool total = row.rfind(" Total (", 0) == 0;
        // The label stands left of the first run of figures.
        EXPECT_TRUE(blankAt(text, runs[1].first - 1)) << row;
        for (size_t r = 1; r < runs.size(); ++r) {
          if (total && r == 3) {  // the totals line leaves the Delay column empty
            for (size_t k = runs[r].first; k <= runs[r].last; ++k) EXPECT_TRUE(blankAt(text, k)) << row;
            continue;
          }
          const size_t end = runs[r].last - 1;
          size_t begin = end;
          while (begin > 0 && !blankAt(text, begin - 1)) --begin;
          EXPECT_FALSE(blankAt(text, end)) << row << " column " << r;
          EXPECT_TRUE(blankAt(text, end + 1)) << row << " column " << r;
          EXPECT_GE(begin + 1, runs[r].first) << row << " column " << r;
        }
      }
    }
  }
}

}  // namespace
}  // namespace phase_sets_test
