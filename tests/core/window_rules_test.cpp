// The main window's rules that need no window: first free names, the list
// windows' staleness test, the kind of a file by its first characters, the
// report tool bar by model kind and the case-blind dialog filters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/WindowRules.h"

namespace {

// Names are compared as whole texts, not by their number: "Component01" leaves "Component1" free,
// while "COMPONENT1 " takes it.
TEST(FirstFreeName, TakesTheSmallestNumberNoNameMatchesIgnoringCaseAndTrailingBlanks) {
  struct Case {
    std::vector<std::string> taken;
    std::string expected;
  };
  const std::vector<Case> cases{
      {{}, "Component1"},
      {{"Component1", "component2"}, "Component3"},
      {{"Component1", "Component3"}, "Component2"},
      {{"COMPONENT1 ", "Other"}, "Component2"},
      {{"Component01", "Component2"}, "Component1"},
  };
  for (const Case& c : cases) EXPECT_EQ(core::FirstFreeName("Component", c.taken), c.expected);
  // The third argument is the highest number tried; with 1 and 2 both taken, the empty string says
  // that no name is free.
  EXPECT_EQ(core::FirstFreeName("Estimate", {"Estimate1", "Estimate2"}, 2), "");
}

// Every number up to 10000 is taken, so the search has to pass them all. Comparing each candidate
// with the list from its start would need some 50 million comparisons.
TEST(FirstFreeName, StaysFastWithManyNames) {
  std::vector<std::string> taken;
  for (int n = 1; n <= 10000; ++n) taken.push_back("Component" + std::to_string(n));
  EXPECT_EQ(core::FirstFreeName("Component", taken), "Component10001");
}

// The current entry is given as an index into the items and returned as an index into the entries,
// matched by name. In the first row item 1 is "A", which stands at entry 0.
TEST(CheckNameList, StaleOnCountOrUnknownNameAndFindsTheCurrentEntry) {
  struct Case {
    std::vector<std::string> entries;
    std::vector<std::string> items;
    int current;
    bool stale;
    int currentIndex;
  };
  const std::vector<Case> cases{
      {{"A", "B", "C"}, {"C", "A", "B"}, 1, false, 0},   // sorted entries of the same items
      {{"a", "B"}, {"A", "B"}, 0, false, 0},             // names compare without case
      {{"A", "B"}, {"A", "B", "C"}, 0, true, -1},        // a component was added
      {{"A", "X"}, {"A", "B"}, 1, true, -1},             // a component was renamed
      {{"A", "B"}, {"A", "B"}, -1, false, -1},           // no current item
  };
  for (const Case& c : cases) {
    core::ListCheck check = core::CheckNameList(c.entries, c.items, c.current);
    EXPECT_EQ(check.stale, c.stale);
    // The index is compared only for a list that is still valid; the -1 in the stale rows just
    // fills the field.
    if (!c.stale) {
      EXPECT_EQ(check.currentIndex, c.currentIndex);
    }
  }
}

// Three characters are enough for a text estimate, and only 997 and 998 of the numbers tried here
// count. The size matters for ".PELMAR 6.00", which is no old estimate at exactly 22344 bytes,
// while ".PELMAR 7.00" of that same size is one.
TEST(FileKindOf, DecidesByTheFirstCharactersAndTheOldFileSize) {
  struct Case {
    std::string first;
    uint64_t size;
    core::FileKind kind;
  };
  const std::vector<Case> cases{
      {"998 PELMAR..", 500, core::FileKind::TextEstimate},
      {"997", 3, core::FileKind::TextEstimate},              // shorter than 12 characters
      {".PELMAR 6.00", 22345, core::FileKind::OldEstimate},
      {".PELMAR 6.00", 22344, core::FileKind::Other},        // exactly 22,344 bytes
      {".PELMAR 6.0", 11, core::FileKind::Other},            // short file that begins like one
      {".PELMAR 7.00", 22344, core::FileKind::OldEstimate},
      {"##USC COCOMO", 900, core::FileKind::UscEstimate},
      {"999 model...", 43000, core::FileKind::Other},
      {"996 model...", 43000, core::FileKind::Other},
      {"; commands", 10, core::FileKind::Other},
  };
  for (const Case& c : cases) EXPECT_EQ(core::FileKindOf(c.first, c.size), c.kind) << c.first;
}

// Returns the captions in layout order and leaves in right the edge of the last visible button,
// starting from a margin of 1. Hidden buttons are passed over, so their positions are not checked.
std::vector<std::string> VisibleCaptions(bool cosysmo, int& right) {
  std::vector<std::string> captions;
  right = 1;
  for (const core::ReportButtonPlace& p : core::ReportBarLayout(cosysmo)) {
    if (!p.visible) continue;
    EXPECT_EQ(p.left, right) << p.name;  // side by side, no gaps
    right = p.left + p.width;
    captions.emplace_back(p.caption);
  }
  return captions;
}

TEST(ReportBarLayout, ShowsTheKindsButtonsSideBySideFromTheLeft) {
  int right = 0;
  const std::vector<std::string> cosysmo{"ACT", "ARC", "CDF", "CDR", "CMP", "CST", "DET", "EFF", "EQS",
                                         "GCS", "GST", "NAM", "PDF", "RSK", "SCH", "SIZ", "SSM", "STR"};
  EXPECT_EQ(VisibleCaptions(true, right), cosysmo);
  // Eighteen buttons, each 32 wide, after the margin: the bar ends at 577.
  EXPECT_EQ(right, 1 + 18 * 32);
  const std::vector<std::string> cocomo{"ACT", "ARC", "CBR", "CDF", "CDR", "CMP", "CST", "DET",
                                        "EBR", "EFF", "EQS", "GCS", "GMI", "GST", "IDT", "ISM",
                                        "MSZ", "NAM", "PDF", "RSK", "SCH", "SIZ", "SSM", "STR"};
  EXPECT_EQ(VisibleCaptions(false, right), cocomo);
  // Of the 24 buttons 22 are 29 wide and two are 30, so the bar ends at 699. A button added or
  // resized changes this sum as well as the list above.
  EXPECT_EQ(right, 1 + 22 * 29 + 2 * 30);
  // Both caption lists hold "SIZ", so they cannot tell which button stands there; the button names
  // can.
  for (bool kind : {true, false}) {
    for (const core::ReportButtonPlace& p : core::ReportBarLayout(kind)) {
      // The Size Detail report for COSYSMO, the Size report otherwise.
      if (p.name == "SZDSpeedButton") {
        EXPECT_EQ(p.visible, kind);
      }
      if (p.name == "SIZSpeedButton") {
        EXPECT_EQ(p.visible, !kind);
      }
    }
  }
}

TEST(CaseBlindFilter, PatternsMatchBothLetterCases) {
  // Each pattern gets its upper-case twin both in the text shown and in the pattern part, while
  // "*.*" has no letters and stays single.
  EXPECT_EQ(core::CaseBlindFilter("Estimate files (*.pmt)|*.pmt|All files (*.*)|*.*"),
            "Estimate files (*.pmt *.PMT)|*.pmt;*.PMT|All files (*.*)|*.*");
  // In the text shown the patterns are separated by blanks, in the pattern part by semicolons, and
  // each twin directly follows its own pattern.
  EXPECT_EQ(core::CaseBlindFilter("Model (*.mdl;*.db)|*.mdl;*.db"),
            "Model (*.mdl *.MDL *.db *.DB)|*.mdl;*.MDL;*.db;*.DB");
}

}  // namespace
