// The notebook's page table and the names of the shared cells.
#include <set>
#include <stdexcept>

#include "editor/PageTable.h"
#include "TormetFixture.h"

namespace tormettest {
namespace {

using editor::LeaveCheck;
using PageTable = TormetTest;

// The index of a caption is also its position in Pages() and the argument of PageHeading, so each
// case checks that all three agree. A page inserted in the middle of the table would shift the
// later indexes and fail here.
TEST_F(PageTable, PagesAreFoundByTheirExactCaption) {
  struct Case {
    const char* caption;
    int index;
    int helpContext;
    LeaveCheck leave;
    const char* heading;
  } cases[] = {
      {"Equations", 0, 200100, LeaveCheck::CopyMode1Equations, "Equations"},
      {"Hours per PM", 1, 200200, LeaveCheck::None, "Hours per Person-Month"},
      {"Effort Multipliers", 5, 300200, LeaveCheck::EffortMultipliers, "Effort Multipliers"},
      {"Effort Distribution", 8, 400100, LeaveCheck::EffortDistribution, "Effort Distribution"},
      {"Schedule Distribution", 9, 400200, LeaveCheck::ScheduleDistribution, "Schedule Distribution"},
      {"Activity Distribution", 10, 400300, LeaveCheck::ActivityDistribution, "Activity Distribution"},
      {"Labor Distribution", 11, 400400, LeaveCheck::LaborDistribution, "Labor Distribution"},
      {"Labor Names && Costs", 12, 600300, LeaveCheck::None, "Labor Names && Costs"},
      {"Function Point Weight", 13, 9, LeaveCheck::None, "Function Point Weight"},
      {"LOC per FP", 14, 7, LeaveCheck::None, "SLOC per Function Point"},
      {"Function Point Cmplx", 15, 8, LeaveCheck::None, "Function Point Complexity"},
      {"Cost per PM", 18, 600400, LeaveCheck::None, "Default Cost per Person-Month"},
      {"Sizing", 25, 700311, LeaveCheck::None, "Sizing"},
      {"Schedule Filter", 30, 400600, LeaveCheck::None, "Schedule Filter"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    // A missing caption becomes -1, which equals no expected index, and the fatal check then stops
    // before Pages() is indexed.
    ASSERT_EQ(editor::PageIndexByCaption(c.caption).value_or(-1), c.index);
    const editor::PageEntry& page = editor::Pages()[c.index];
    EXPECT_EQ(page.helpContext, c.helpContext);
    EXPECT_EQ(page.leaveCheck, c.leave);
    // The heading can differ from the caption: "LOC per FP" is headed "SLOC per Function Point".
    // Page 18 expects Person-Month, so the cost preference has to be off here.
    EXPECT_EQ(editor::PageHeading(c.index), c.heading);
  }
  // One near miss for each kind of difference: a single ampersand, lower case, a trailing space,
  // and no text.
  for (const char* unknown : {"Labor Names & Costs", "equations", "Equations ", ""}) {
    EXPECT_FALSE(editor::PageIndexByCaption(unknown).has_value()) << unknown;
  }
  // The set drops duplicates, so its size reaches kPageCount only when no two pages share a
  // caption.
  std::set<std::string_view> captions;
  for (const editor::PageEntry& page : editor::Pages()) captions.insert(page.caption);
  EXPECT_EQ(captions.size(), static_cast<size_t>(editor::kPageCount)) << "every caption finds its own page";
  // An index just outside either end gives an empty heading instead of throwing, unlike the cell
  // names below.
  EXPECT_EQ(editor::PageHeading(-1), "");
  EXPECT_EQ(editor::PageHeading(editor::kPageCount), "");
}

// The heading is worked out at each call, so the same index gives another text as soon as the
// preference changes.
TEST_F(PageTable, TheCostPageHeadingFollowsThePreferenceWhenAsked) {
  editor::SetCostInPersonHours(true);
  EXPECT_EQ(editor::PageHeading(18), "Default Cost per Person-Hour");
  editor::SetCostInPersonHours(false);
  EXPECT_EQ(editor::PageHeading(18), "Default Cost per Person-Month");
}

TEST_F(PageTable, CellsAndLabelsAreNamedWithinTheirBounds) {
  EXPECT_EQ(editor::CellName(1, 1), "ced_1_1");
  EXPECT_EQ(editor::CellName(12, 20), "ced_12_20");
  EXPECT_EQ(editor::RowLabelName(12), "clab_12");
  // Each pair is one step outside a single bound while the other value is valid: rows run from 1
  // to 12 and columns from 1 to 20.
  for (auto [row, column] : {std::pair{0, 1}, {13, 1}, {1, 0}, {1, 21}}) {
    EXPECT_THROW(editor::CellName(row, column), std::out_of_range) << row << "," << column;
  }
  EXPECT_THROW(editor::RowLabelName(0), std::out_of_range);
  EXPECT_THROW(editor::RowLabelName(13), std::out_of_range);
}

}  // namespace
}  // namespace tormettest
