// An arrow held down whose step opens a message box: the box takes the mouse,
// so the arrow must stop repeating when it opens, and the release that follows
// must step no further. One press is one step and one message.
#include <QLabel>
#include <cmath>

#include "WorksheetFixture.h"
#include "core/Messages.h"
#include "core/Results.h"
#include "platform/Timers.h"
#include "ui/controls/MySpinButton.h"

namespace {

using namespace worksheet_test;

constexpr int kACAP = 0;
constexpr float kEffortLimit = 1.0e8f;

struct HeldCase {
  const char* model;
  const char* arrow;  // the arrow's spin button
  bool up;
  const char* afterOneStep;  // what the user reads of the stepped value
};

// Pelmar's repeating arrows whose step recalculates: a driver's rating on
// the main window and the Ada adjustment on its worksheet.
const HeldCase kHeldCases[] = {
    {pages_test::kCocomo81, "DriverSpinButton_ACAP", false, "Low"},
    {pages_test::kAda, "APMSpinButton", true, "0.01"},
};

class HeldArrowTest : public WorksheetTest, public ::testing::WithParamInterface<HeldCase> {
 protected:
  // A size so large, and drivers so costly, that the estimate's effort lies
  // just under the limit the calculation accepts; a step up by a tenth or
  // more passes it.
  void JustUnderTheEffortLimit() {
    Run("DSI 99999999");
    const double needed = 0.92e8 / core::PhaseRangeEffort(0, 6);
    const std::array<const char*, 3> drivers = {"RELY", "DATA", "CPLX"};
    std::size_t used = 1;
    while (std::pow(needed, 1.0 / used) > 9.9 && used < drivers.size()) ++used;
    for (std::size_t k = 0; k < used; ++k) {
      Run(std::string(drivers[k]) + " " + QString::number(std::pow(needed, 1.0 / used), 'f', 4).toStdString());
    }
    FillAll();
    Settle();
    ASSERT_LT(core::PhaseRangeEffort(0, 6), kEffortLimit);
    ASSERT_GT(core::PhaseRangeEffort(0, 6), 0.85e8f);
    ASSERT_TRUE(boxes_.Shown().empty()) << boxes_.LastText();
  }
  // Holds the arrow down for a second of the test's clock, the events of
  // the window running as they would, then lets go.
  void HoldForASecond(QAbstractButton* arrow) {
    platform::ManualClock clock;
    QTest::mousePress(arrow, Qt::LeftButton);
    for (int ms = 0; ms < 1000; ms += 20) {
      clock.Advance(20);
      Settle();
    }
    QTest::mouseRelease(arrow, Qt::LeftButton);
    Settle();
  }
};

TEST_P(HeldArrowTest, OnePressStepsOnceAndShowsOneBox) {
  const HeldCase& c = GetParam();
  StartWith(c.model);
  const bool ada = std::string(c.model) == pages_test::kAda;
  if (ada) Run("APM 0");
  JustUnderTheEffortLimit();
  boxes_.Clear();
  std::string shown;
  if (!ada) {
    ui::TMySpinButton* spin = form().DriverSpinButton[kACAP];
    HoldForASecond(c.up ? spin->UpButton() : spin->DownButton());
    shown = form().DriverRatingLabel[kACAP]->text().trimmed().toStdString();
  } else {
    const auto sent = Open(ui::pages::kModel, "APMButton", [this, &c, &shown](ui::TWorksheetDialog& d) {
      auto* spin = In<ui::TMySpinButton>(d, c.arrow);
      HoldForASecond(c.up ? spin->UpButton() : spin->DownButton());
      shown = In<QLabel>(d, "APMLabel")->text().trimmed().toStdString();
    });
    EXPECT_EQ(sent, std::vector<std::string>{"APM 0.01"});
  }
  EXPECT_EQ(shown, c.afterOneStep);
  ASSERT_EQ(boxes_.Shown().size(), 1u);
  EXPECT_EQ(boxes_.LastText(), core::ErrorMessageText(45));
}

INSTANTIATE_TEST_SUITE_P(Arrows, HeldArrowTest, ::testing::ValuesIn(kHeldCases),
                         [](const ::testing::TestParamInfo<HeldCase>& info) { return std::string(info.param.arrow); });

}  // namespace
