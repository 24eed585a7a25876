// The Cost Driver Wizard launched from the Create Estimate Wizard: its pages
// are the chosen model's drivers in their fixed order, the stars fill as the
// user goes on, undefined ratings are greyed, and what Done hands back
// becomes the driver lines of Finish (none for Nominal).
#include <QButtonGroup>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "WizardFixture.h"
#include "core/Estimate.h"
#include "platform/HelpRequests.h"

namespace {

using dialog_test::In;
using wizards_test::Click;
using wizards_test::WizardTest;

const std::vector<std::string> kCocomoIIPages{"ACAP", "APEX", "PCAP", "PLEX", "LTEX", "PCON", "TOOL", "SITE", "SCED",
                                              "TIME", "STOR", "PVOL", "RELY", "DATA", "CPLX", "RUSE", "DOCU"};
const std::vector<std::string> kDefaultLines{"ESTCREATE \"Estimate2\"",
                                             "DSI        0",
                                             "DBSELECT COCOMO_II.2000_Waterfall",
                                             "PREC 3",
                                             "FLEX 3",
                                             "RESL 3",
                                             "TEAM 3",
                                             "PMAT 3"};

std::string Shown(QDialog& d) { return In<QLabel>(d, "CD_Name")->text().left(4).toStdString(); }

// Next until the page of that driver.
void GoTo(QDialog& d, const char* abbreviation) {
  for (int i = 0; i < 20 && Shown(d) != abbreviation; ++i) Click(d, "Next");
  EXPECT_EQ(Shown(d), abbreviation);
}

bool StarLit(QLabel* star) {
  const QImage picture = star->pixmap().toImage();
  return picture.pixelColor(picture.width() / 2, picture.height() / 2) == QColor(255, 255, 0);
}

class DriverWizardTest : public WizardTest {
 protected:
  // The Create Estimate Wizard from the menu over an estimate of the given
  // model; the driver wizards run their gestures, then Finish.
  std::vector<std::string> Run(const char* currentModel, int driverWizards) {
    driverWizardsShown_ = 0;
    StartProgram("/");
    commands::DoCommand(std::string("DBSELECT ") + currentModel);
    std::vector<std::string> sent;
    wizard_ = [&](QDialog& d) {
      for (int i = 0; i < driverWizards; ++i) LaunchDriverWizard(d);
      Finish(d);
      sent = Lines();
    };
    OpenFromMenu();
    EXPECT_EQ(driverWizardsShown_, driverWizards);
    return sent;
  }
};

// The estimate open meanwhile is a COCOMO 81 one: the pages still follow the
// model that the Create Estimate Wizard is going to select.
TEST_F(DriverWizardTest, PagesOfTheChosenModelInOrderWithRisingStars) {
  driverWizards_.push_back([](QDialog& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Cost Driver Wizard"));
    auto& form = static_cast<ui::TWizardCDForm&>(d);
    EXPECT_FALSE(In(d, "Panel_for_CD")->isVisible());
    EXPECT_FALSE(In(d, "Prev")->isEnabled());
    for (int k = 1; k <= 17; ++k) {
      ASSERT_NE(form.StarImages[k], nullptr) << k;
      EXPECT_EQ(form.StarImages[k]->geometry(), QRect(12, 440 - 23 * k, 23, 23)) << k;
      EXPECT_FALSE(StarLit(form.StarImages[k])) << k;
    }
    std::vector<std::string> pages;
    for (int page = 1; page <= 17; ++page) {
      Click(d, "Next");
      pages.push_back(Shown(d));
      EXPECT_TRUE(In(d, "Panel_for_CD")->isVisible());
      EXPECT_TRUE(In(d, "Prev")->isEnabled());
      EXPECT_EQ(In(d, "Next")->isEnabled(), page < 17);
      EXPECT_TRUE(In<QRadioButton>(d, "NO_RadioButton")->isChecked());
      for (int k = 1; k <= 17; ++k) EXPECT_EQ(StarLit(form.StarImages[k]), k <= page) << k << " on " << page;
    }
    EXPECT_EQ(pages, kCocomoIIPages);
    for (int page = 17; page > 0; --page) Click(d, "Prev");
    EXPECT_FALSE(In(d, "Panel_for_CD")->isVisible());
    EXPECT_FALSE(StarLit(form.StarImages[1]));
    Click(d, "Done");
  });
  EXPECT_EQ(Run("COCOMO_85", 1), kDefaultLines);  // Done without a change: no driver line
}

// The rating buttons serve every page: Tab from Next lands on the rating
// the page shows, not on the button the user clicked on another page.
TEST_F(DriverWizardTest, TabIntoTheRatingsLandsOnThePagesRating) {
  driverWizards_.push_back([](QDialog& d) {
    ASSERT_TRUE(window_return_test::HasTheKeyboardSoon(&d));
    Click(d, "Next");
    Click(d, "VH_RadioButton");
    Click(d, "Next");
    EXPECT_EQ(wizards_test::TabbedToRadioButton(d, Qt::Key_Tab), "NO_RadioButton");
    Click(d, "Prev");
    EXPECT_EQ(wizards_test::TabbedToRadioButton(d, Qt::Key_Backtab), "VH_RadioButton");
    Click(d, "Done");
  });
  Run("COCOMO_II.2000_Waterfall", 1);
}

// Every Tab stop of the introduction and of the drivers' pages shows the
// focus while it has it.
TEST_F(DriverWizardTest, EveryTabStopShowsTheFocus) {
  driverWizards_.push_back([](QDialog& d) {
    ASSERT_TRUE(window_return_test::HasTheKeyboardSoon(&d));
    for (int page = 0; page <= 17; ++page) {
      SCOPED_TRACE(page == 0 ? std::string("introduction") : Shown(d));
      EXPECT_EQ(wizards_test::TabStopsThatShowNoFocus(d), std::vector<std::string>{});
      if (page < 17) Click(d, "Next");
    }
    Click(d, "Done");
  });
  Run("COCOMO_II.2000_Waterfall", 1);
}

TEST_F(DriverWizardTest, DoneWithoutVisitsSendsNoDriverLine) {
  driverWizards_.push_back([](QDialog& d) { Click(d, "Done"); });
  EXPECT_EQ(Run("COCOMO_II.2000_Waterfall", 1), kDefaultLines);
}

// Ratings go out in slot order (CPLX's page comes late, its slot early); a
// second run starts from Nominal again, and its Cancel keeps the first run's
// ratings while its Done replaces all of them.
TEST_F(DriverWizardTest, SecondRunCancelKeepsDoneReplaces) {
  const struct {
    const char* second;
    std::vector<std::string> driverLines;
  } cases[] = {
      {"Cancel", {"CPLX  very hi", "PCAP      low"}},
      {"Done", {"ACAP     high"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.second);
    driverWizards_.push_back([](QDialog& d) {
      GoTo(d, "PCAP");
      Click(d, "LO_RadioButton");
      GoTo(d, "CPLX");
      Click(d, "VH_RadioButton");
      Click(d, "Done");
    });
    driverWizards_.push_back([&](QDialog& d) {
      GoTo(d, "PCAP");
      EXPECT_TRUE(In<QRadioButton>(d, "NO_RadioButton")->isChecked());
      Click(d, "Prev");
      Click(d, "Prev");
      Click(d, "HI_RadioButton");
      Click(d, c.second);
    });
    std::vector<std::string> expected = kDefaultLines;
    expected.insert(expected.end(), c.driverLines.begin(), c.driverLines.end());
    EXPECT_EQ(Run("COCOMO_II.2000_Waterfall", 2), expected);
    StopProgram();
  }
}

// What a driver page shows: the caption, the question, the hint (its label
// only with a hint), each rating's text, undefined ratings greyed and
// looking so; help for the driver, and for the introduction.
TEST_F(DriverWizardTest, DriverPageTextsGreyedRatingsAndHelp) {
  driverWizards_.push_back([](QDialog& d) {
    platform::ClearHelpRequests();
    Click(d, "Help");
    GoTo(d, "ACAP");
    QTest::keyClick(&d, Qt::Key_F1);
    EXPECT_EQ(platform::HelpRequests(), (std::vector<int>{31300, 1001}));
    EXPECT_TRUE(In<QLabel>(d, "CD_Name")->text().startsWith(QStringLiteral("ACAP -- ")));
    EXPECT_EQ(In<QLabel>(d, "CDQuestion")->text(), QStringLiteral("How capable are the analysts for this project?"));
    EXPECT_EQ(In<QLabel>(d, "VH_Label")->text(), QStringLiteral("90th percentile -- your best team"));
    EXPECT_TRUE(In(d, "HintLabel")->isVisible());
    for (const char* off : {"XH_RadioButton", "XL_RadioButton"}) {
      QWidget* button = In(d, off);
      EXPECT_FALSE(button->isEnabled()) << off;
      EXPECT_NE(button->palette().color(QPalette::Disabled, QPalette::WindowText),
                button->palette().color(QPalette::Active, QPalette::WindowText));
    }
    GoTo(d, "APEX");
    EXPECT_FALSE(In(d, "HintLabel")->isVisible());
    GoTo(d, "SITE");
    EXPECT_TRUE(In(d, "XH_RadioButton")->isEnabled());
    EXPECT_EQ(In<QLabel>(d, "XH_Label")->text(), QStringLiteral("Fully collocated.  Interactive multimedia"));
    EXPECT_EQ(In<QLabel>(d, "CDHint")->text(),
              QStringLiteral("Consider two factors: collocation & communication support"));
    Click(d, "XH_RadioButton");
    Click(d, "Done");
  });
  const auto sent = Run("COCOMO_II.2000_Waterfall", 1);
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.back(), "CD03 extra hi");
}

}  // namespace
