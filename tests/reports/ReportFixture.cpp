/*
 * Loads command-file estimates into the started program, calculates them and draws their report
 * pages onto a recording canvas, so that tests can search the recorded items instead of pixels.
 * Loading and adding leaves both end in a calculation, and drawing then reads whatever estimate is
 * current. A test may therefore change that estimate between two drawings, and the second one
 * shows the change.
 */
#include "reports/ReportFixture.h"

#include "support/TestPaths.h"
#include "commands/CommandQueue.h"
#include "commands/EstimateFileReader.h"
#include "core/Calculate.h"
#include "core/Component.h"
#include "core/Estimate.h"
#include "core/TextHelpers.h"
#include "reports/PageMachinery.h"

namespace reports_test {

namespace {
std::string Trim(const std::string& text) { return core::TrimLeading(core::TrimTrailing(text)); }
}  // namespace

std::vector<std::string> DrawnPage::Texts() const {
  std::vector<std::string> texts;
  for (const platform::PageItem& item : page.items) {
    if (item.kind == platform::PageItem::Text) texts.push_back(Trim(item.text));
  }
  return texts;
}

// Only the item's text is trimmed, so an argument with outer blanks never matches. The pointer
// refers into this page's items and must not outlive the page.
const platform::PageItem* DrawnPage::Find(const std::string& trimmed) const {
  for (const platform::PageItem& item : page.items) {
    if (item.kind == platform::PageItem::Text && Trim(item.text) == trimmed) return &item;
  }
  return nullptr;
}

bool DrawnPage::Has(const std::string& trimmed) const { return Find(trimmed) != nullptr; }

// Whole texts are compared: "100" does not count an item reading "100%".
int DrawnPage::Count(const std::string& trimmed) const {
  int n = 0;
  for (const std::string& t : Texts()) n += t == trimmed ? 1 : 0;
  return n;
}

void ReportTest::SetUp() {
  test_support::StartedProgram::SetUp();
  reports::ScreenFonts = reports::ScreenReportFonts();
  // The synthetic metrics know the fonts by role and usual size.
  reports::ScreenFonts.body.pointSize = 10;
  reports::ScreenFonts.title.pointSize = 15;
  reports::StampReportDateTime();
}

void ReportTest::TearDown() {
  reports::FreeIncrementPages();
  test_support::StartedProgram::TearDown();
}

void ReportTest::Load(const std::string& name) {
  commands::ReadTextCommandFile(std::string(PELMAR_TEST_DATA) + "/reports/" + name + ".cmd");
  Calculate();
}

// A failed assertion leaves only this function; the caller carries on.
void ReportTest::Calculate() {
  bool failed = false;
  core::CalculateEstimate(failed);
  ASSERT_FALSE(failed);
}

void ReportTest::Fresh(const std::string& name) {
  Restart();
  reports::StampReportDateTime();
  Load(name);
}

void ReportTest::AddLeaves(int n) {
  for (int i = 0; i < n; ++i) {
    core::SetIncrement(test_support::AppendChild(core::curest, core::curest->topcomponent, "Leaf" + std::to_string(i)),
                       1);
  }
  // One notice after the loop covers all the new leaves, and comes before the calculation.
  core::ComponentTreeChanged();
  Calculate();
}

core::ComponentRecord* ReportTest::Named(const std::string& name) {
  for (core::ComponentRecord* c : core::PreOrder(core::curest->topcomponent)) {
    if (core::TrimTrailing(c->name.str()) == name) return c;
  }
  return nullptr;
}

// Gives the item's y1 in pixels, not a row index.
int ReportTest::RowOf(const DrawnPage& page, const std::string& trimmed) {
  const platform::PageItem* item = page.Find(trimmed);
  return item ? item->y1 : -1;
}

DrawnPage ReportTest::Draw(int code, int page, bool headers, platform::PageRect rect) {
  platform::RecordingCanvas canvas(metrics_);
  reports::PageRequest request;
  request.page = static_cast<int16_t>(page);
  request.headers = headers;
  request.rect = rect;
  request.compared[0] = core::curest;
  DrawnPage drawn;
  drawn.result = reports::ReportToCanvas(core::curest, code, canvas, request);
  // The record is moved into the result because the canvas ends with this call.
  drawn.page = canvas.TakePage();
  return drawn;
}

}  // namespace reports_test
