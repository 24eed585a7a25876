// The pages of the model's defaults in the real window: activities, sizes,
// labor distribution and costs, languages and function points, each reached
// through its menu item, edited by typing into its cells and clicking its
// buttons, then checked in the lines that "Save Commands As" writes.
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "TormetWindowFixture.h"
#include "support/WholeFieldText.h"
#include "core/PadCopy.h"
#include "core/TextHelpers.h"
#include "editor/gui/LaborDistributionPageView.h"
#include "commands/CommandQueue.h"
#include "platform/FileDialogs.h"
#include "platform/Timers.h"
#include "ui/controls/MyUpDown.h"

namespace tormetgui {
namespace {

class DefaultPagesWindow : public TormetFileDialogsTest {
 protected:
  void SetUp() override {
    TormetFileDialogsTest::SetUp();
    ASSERT_EQ(Start(), -1);
  }
  static models::ModelRecord& Model() { return *modelfiles::CurrentModel(); }
  // Types the text into the cell and commits it with Return.
  void Enter(ui::TMyEdit* cell, const QString& text) {
    ASSERT_TRUE(cell->isVisible());
    ASSERT_TRUE(cell->isEnabled());
    TypeInto(cell, text);
    QTest::keyClick(cell, Qt::Key_Return);
    Settle();
  }
  template <class W>
  W* Named(const char* name) {
    auto* w = form().findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  static void Click(QAbstractButton* button) {
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
  }
  QString Text(int row, int column) { return form().Cell(row, column)->text().trimmed(); }

};

TEST_F(DefaultPagesWindow, LaborCostTypedPerPersonHourIsStoredPerPersonMonth) {
  ASSERT_EQ(Model().HoursPerPM, 152);
  ChooseMenuItem("DisplayCostinPersonHours1");
  ChooseMenuItem("LaborClasses1");
  EXPECT_EQ(form().Heading()->text(), QStringLiteral("Labor Names & Costs"));
  EXPECT_EQ(Named<QLabel>("PX_Label1")->text(), QStringLiteral("Cost per Person-Hour"));
  EXPECT_EQ(form().Cell(1, 2)->MaxCharacters(), 3);
  Enter(form().Cell(1, 2), QStringLiteral("120"));
  EXPECT_EQ(Text(1, 2), QStringLiteral("120"));
  Enter(form().Cell(2, 3), QStringLiteral("R&D (2), 5% ok!"));
  EXPECT_EQ(Text(2, 3), QStringLiteral("R&D (2), 5% ok!"));
  Enter(form().Cell(3, 1), QStringLiteral("QA   "));
  EXPECT_EQ(form().Cell(3, 1)->text(), QStringLiteral("QA")) << "trailing blanks are not shown";
  const std::vector<std::string> lines = SavedLines();
  EXPECT_TRUE(Has(lines, "23  1 1  18240"));
  EXPECT_EQ(core::TrimTrailing(core::FieldText(Model().LaborClassNames[8])), "R&D (2), 5% ok!");
}

// By the hour, a class cost or a phase's default cost of four digits (above
// 151,848 a month at 152 hours) shows every digit, in a cell that takes three
// typed and widens to show them; a key that does not fit there leaves the
// cell and the model as they were.
TEST_F(DefaultPagesWindow, CostsOfFourDigitsAnHourShowWholeAndKeepThemUnderAKey) {
  ASSERT_EQ(Model().HoursPerPM, 152);
  struct Case {
    const char* page;
    int row, column;
    int32_t* stored;
    int32_t monthly;
    const char* perHour;  // monthly / 152, rounded half away from zero
  };
  const Case cases[] = {{"LaborClasses1", 1, 2, &Model().LaborRates[1][1], 151848, "999"},
                        {"LaborClasses1", 2, 4, &Model().LaborRates[8][1], 151924, "1000"},
                        {"LaborClasses1", 3, 2, &Model().LaborRates[3][1], 200000, "1316"},
                        {"DefaultCost1", 2, 1, &Model().CostPerPM[1], 999999, "6579"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.monthly);
    ChooseMenuItem("DisplayCostinPersonMonths1");
    ChooseMenuItem(c.page);
    Enter(form().Cell(c.row, c.column), QString::number(c.monthly));
    ASSERT_EQ(*c.stored, c.monthly);
    ChooseMenuItem("DisplayCostinPersonHours1");
    ChooseMenuItem(c.page);
    ui::TMyEdit* cell = form().Cell(c.row, c.column);
    EXPECT_EQ(cell->text(), QString::fromLatin1(c.perHour));
    EXPECT_TRUE(test_support::ShowsWholeText(*cell)) << cell->width();
    cell->setFocus(Qt::MouseFocusReason);
    Settle();
    for (Qt::Key key : {Qt::Key_End, Qt::Key_5, Qt::Key_Home, Qt::Key_5}) QTest::keyClick(cell, key);
    EXPECT_EQ(cell->text(), QString::fromLatin1(c.perHour));
    QTest::keyClick(cell, Qt::Key_Return);
    Settle();
    EXPECT_EQ(*c.stored, c.monthly);
    EXPECT_EQ(cell->text(), QString::fromLatin1(c.perHour));
  }
}

// "Use this cost as the default cost" is ticked while the phase's own cost
// is used: clearing it sets the phase's flag.
TEST_F(DefaultPagesWindow, CostPerPhaseAndTheInvertedCheckBoxes) {
  ChooseMenuItem("DefaultCost1");
  EXPECT_EQ(form().Heading()->text(), QStringLiteral("Default Cost per Person-Month"));
  auto* tx = Named<QCheckBox>("TX_CheckBox");
  Model().LaborMix[0][6] = 0;
  ChooseMenuItem("DefaultCost1");
  Enter(form().Cell(2, 1), QStringLiteral("12345"));
  EXPECT_EQ(Model().CostPerPM[1], 12345);
  const bool txEnabled = form().Cell(7, 1)->isEnabled();
  EXPECT_EQ(txEnabled, Model().TaxPhaseEnabled != 0);
  EXPECT_TRUE(tx->isChecked());
  Click(tx);
  Settle();
  EXPECT_FALSE(tx->isChecked());
  EXPECT_EQ(Model().LaborMix[0][6], 1);
  EXPECT_TRUE(Has(SavedLines(), "26 100 1"));
  Click(tx);
  Settle();
  EXPECT_EQ(Model().LaborMix[0][6], 0);
  EXPECT_TRUE(Has(SavedLines(), "27   1  12345"));
}

// PD given 60 + 30: leaving the page, or saving the commands while it is
// still shown, sets all twelve classes of PD to 0, without a message.
TEST_F(DefaultPagesWindow, LaborDistributionNotTotallingAHundredIsZeroed) {
  for (const bool leave : {true, false}) {
    ChooseMenuItem("LaborDistribution1");
    EXPECT_EQ(form().Cell(2, 1)->PelmarCommand, "25  1   1 ");
    const QString typed[] = {QStringLiteral("60"), QStringLiteral("30")};
    for (int k = 1; k <= 12; ++k) Enter(form().Cell(2, k), k <= 2 ? typed[k - 1] : QStringLiteral("0"));
    EXPECT_EQ(Named<QLabel>("Labor_Total_2_Label")->text().trimmed(), QStringLiteral("90"));
    EXPECT_EQ(Model().LaborMix[1][1], 60);
    boxes.Clear();
    if (leave) ChooseMenuItem("Parameters1");
    const std::vector<std::string> lines = SavedLines();
    EXPECT_TRUE(boxes.Shown().empty()) << leave;
    for (int k = 1; k <= 12; ++k) {
      std::ostringstream line;
      line << "25 " << (k < 10 ? " " : "") << k << "   1   0";
      EXPECT_TRUE(Has(lines, line.str())) << line.str() << (leave ? " after leaving" : " while on the page");
    }
  }
}

TEST_F(DefaultPagesWindow, LaborDistributionArrowsAreDrawn) {
  ChooseMenuItem("LaborDistribution1");
  auto* arrow = Named<QLabel>("Image1");
  ASSERT_TRUE(arrow->isVisible());
  const QImage image = arrow->pixmap().toImage();
  const int w = image.width(), h = image.height();
  ASSERT_GT(h, 8);
  const QColor text = arrow->palette().color(QPalette::ButtonText);
  const QColor face = arrow->palette().color(QPalette::Button);
  EXPECT_EQ(image.pixelColor(w / 2, 0), text) << "stem";
  EXPECT_EQ(image.pixelColor(0, 0), face);
  EXPECT_EQ(image.pixelColor(0, h - 7), text) << "the head's widest row";
  EXPECT_EQ(image.pixelColor(w - 1, h - 7), face);
  EXPECT_EQ(image.pixelColor(w / 2 - 2, h - 1), face) << "the tip";
}

// The count's down arrow pressed once: one step and the message once. Held
// down, it steps when the first repeat comes and opens the message, which
// takes the mouse: it repeats no more, and the release steps no further.
TEST_F(DefaultPagesWindow, ActivitiesArrowStepsOncePerMessage) {
  ChooseMenuItem("Activities1");
  auto* upDown = Named<ui::TMyUpDown>("UpDown_Activities");
  const int count = Model().ActivityCount;
  ASSERT_GE(count, 3);
  const std::vector<std::string> message{
      "The Activity Distribution has been modified to maintain all of the totals at 100%."};
  boxes.Clear();
  QTest::mouseClick(upDown->DownButton(), Qt::LeftButton);
  Settle();
  EXPECT_EQ(Model().ActivityCount, count - 1);
  EXPECT_EQ(BoxTexts(), message);
  boxes.Clear();
  {
    platform::ManualClock clock;
    QTest::mousePress(upDown->DownButton(), Qt::LeftButton);
    for (int ms = 0; ms < 1000; ms += 20) {
      clock.Advance(20);
      Settle();
    }
    QTest::mouseRelease(upDown->DownButton(), Qt::LeftButton);
    Settle();
  }
  EXPECT_EQ(Model().ActivityCount, count - 2);
  EXPECT_EQ(Named<QLabel>("LastActivity")->text(), QString::number(count - 2));
  EXPECT_EQ(BoxTexts(), message);
}

// The count lowered from 12 to 11 by the up-down's arrow: the message once,
// and activity 12 holds nothing in any saved distribution line.
TEST_F(DefaultPagesWindow, ActivitiesLoweredFromTwelveToEleven) {
  ChooseMenuItem("Activities1");
  auto* upDown = Named<ui::TMyUpDown>("UpDown_Activities");
  auto arrow = [&](QAbstractButton* which) {
    QTest::mouseClick(which, Qt::LeftButton);
    Settle();
  };
  while (Model().ActivityCount < 12) arrow(upDown->UpButton());
  while (Model().ActivityCount > 12) arrow(upDown->DownButton());
  EXPECT_EQ(Named<QLabel>("LastActivity")->text(), QStringLiteral("12"));
  EXPECT_TRUE(form().Cell(1, 12)->isEnabled());
  // Activity 12 gets a share of every column, so the columns no longer add up once it is gone.
  for (auto& mode : Model().ActivityDistribution)
    for (auto& phase : mode)
      for (int s = 0; s < 5; ++s) {
        if (phase[1][s] <= 1) continue;
        phase[1][s] -= 1;
        phase[12][s] += 1;
      }
  // The user is in activity 12's cell when the count goes down past it.
  QApplication::setActiveWindow(&form());
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form()));
  QTest::mouseClick(form().Cell(1, 12), Qt::LeftButton);
  Settle();
  ASSERT_EQ(QApplication::focusWidget(), form().Cell(1, 12));
  boxes.Clear();
  arrow(upDown->DownButton());
  // The count goes down as the button's click is handled, which the window's events bring.
  EXPECT_TRUE(QTest::qWaitFor([] { return Model().ActivityCount == 11; }));
  Settle();
  EXPECT_EQ(QApplication::focusWidget(), form().Cell(1, 1));
  EXPECT_EQ(Model().ActivityCount, 11);
  EXPECT_EQ(Named<QLabel>("LastActivity")->text(), QStringLiteral("11"));
  EXPECT_FALSE(form().Cell(1, 12)->isEnabled());
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{
                            "The Activity Distribution has been modified to maintain all of the totals at 100%."});
  int lines79 = 0;
  for (const std::string& line : SavedLines()) {
    std::istringstream words(line);
    int code = 0, mode = 0, phase = 0, activity = 0, size = 0;
    float value = -1;
    if (!(words >> code >> mode >> phase >> activity >> size >> value) || code != 79) continue;
    ++lines79;
    if (activity == 12) {
      EXPECT_EQ(value, 0) << line;
    }
  }
  EXPECT_GT(lines79, 0);
  EXPECT_TRUE(Has(SavedLines(), "78 11"));
}

// A name typed into a cell, not yet committed, when the count's arrow is
// clicked: it is committed first, stays in its cell and in the model, and the
// cell still takes what is typed next; a cell the count disables commits too.
TEST_F(DefaultPagesWindow, ANameBeingTypedIsKeptWhenTheCountsArrowIsClicked) {
  ChooseMenuItem("Activities1");
  auto* upDown = Named<ui::TMyUpDown>("UpDown_Activities");
  while (Model().ActivityCount != 12) {
    QTest::mouseClick(Model().ActivityCount < 12 ? upDown->UpButton() : upDown->DownButton(), Qt::LeftButton);
    Settle();
  }
  QApplication::setActiveWindow(&form());
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form()));
  struct Case {
    int row, column;  // the cell typed into
    QAbstractButton* arrow;
    const char* name;
    bool staysEnabled;
  };
  const Case cases[] = {
      {1, 3, upDown->UpButton(), "R&D (phase 2), 50% don't", true},
      {1, 5, upDown->DownButton(), "Integration & test", true},
      {1, 12, upDown->DownButton(), "Last one", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui::TMyEdit* cell = form().Cell(c.row, c.column);
    const int activity = (c.row - 1) * 12 + c.column;
    QTest::mouseClick(cell, Qt::LeftButton);
    Settle();
    ASSERT_EQ(QApplication::focusWidget(), cell);
    TypeInto(cell, QString::fromLatin1(c.name));
    Settle();
    QTest::mouseClick(c.arrow, Qt::LeftButton);
    Settle();
    EXPECT_EQ(core::TrimTrailing(core::FieldText(Model().ActivityNames[activity])), c.name);
    EXPECT_EQ(cell->text().trimmed(), QString::fromLatin1(c.name));
    EXPECT_EQ(cell->isEnabled(), c.staysEnabled);
    if (!c.staysEnabled) continue;
    ASSERT_EQ(QApplication::focusWidget(), cell);
    QTest::keyClick(cell, Qt::Key_End);
    QTest::keyClicks(cell, QStringLiteral("!"));
    QTest::keyClick(cell, Qt::Key_Return);
    Settle();
    EXPECT_EQ(core::TrimTrailing(core::FieldText(Model().ActivityNames[activity])), std::string(c.name) + "!");
  }
}

TEST_F(DefaultPagesWindow, ActivityNameTyped) {
  ChooseMenuItem("Activities1");
  ui::TMyEdit* first = form().Cell(1, 1);
  EXPECT_EQ(first->PelmarCommand, "77  1");
  Enter(first, QStringLiteral("Design & test (v2), 50%"));
  EXPECT_EQ(first->text(), QStringLiteral("Design & test (v2), 50%"));
  EXPECT_EQ(core::TrimTrailing(core::FieldText(Model().ActivityNames[1])), "Design & test (v2), 50%");
}

TEST_F(DefaultPagesWindow, SizeClassesInThousandsAndInOrder) {
  Model().SizeClassBounds = {1499, 8000, 32000, 128000, 512000};
  ChooseMenuItem("Sizes1");
  EXPECT_EQ(Text(1, 1), QStringLiteral("1"));
  Enter(form().Cell(1, 1), QStringLiteral("2"));
  EXPECT_EQ(Model().SizeClassBounds[0], 2000);
  EXPECT_TRUE(Has(SavedLines(), "19 0      2"));
  boxes.Clear();
  Enter(form().Cell(3, 1), QStringLiteral("8"));
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{core::ErrorMessageText(7)});
  EXPECT_EQ(Model().SizeClassBounds[2], 32000);
  EXPECT_EQ(Text(3, 1), QStringLiteral("32"));
  EXPECT_EQ(form().Cell(5, 1)->MaxCharacters(), 4);
}

TEST_F(DefaultPagesWindow, ComplexityDerivedFromFourteenFactors) {
  ChooseMenuItem("Complexity1");
  auto* derived = Named<QRadioButton>("FP_Factors");
  Click(derived);
  Settle();
  EXPECT_TRUE(derived->isChecked());
  EXPECT_FALSE(form().Cell(1, 3)->isEnabled());
  for (int column = 1; column <= 2; ++column)
    for (int row = 1; row <= 7; ++row) Enter(form().Cell(row, column), QStringLiteral("2.50"));
  EXPECT_EQ(form().Cell(1, 3)->text(), QStringLiteral("1.00"));
  Enter(form().Cell(4, 2), QStringLiteral("5.10"));
  EXPECT_EQ(Text(4, 2), QStringLiteral("2.50")) << "above 5 is refused";
  Click(Named<QRadioButton>("FP_Complexity"));
  Settle();
  EXPECT_FLOAT_EQ(Model().PcafValue, 1.0f);
  EXPECT_FALSE(form().Cell(1, 1)->isEnabled());
  EXPECT_TRUE(form().Cell(1, 3)->isEnabled());
}

TEST_F(DefaultPagesWindow, FunctionPointWeightTyped) {
  ChooseMenuItem("Weights1");
  Enter(form().Cell(3, 2), QStringLiteral("12"));
  EXPECT_EQ(Model().FunctionPointWeights[2][1], 12);
  EXPECT_TRUE(Has(SavedLines(), "42 2 1 12"));
}

TEST_F(DefaultPagesWindow, DefaultLanguageOrEnteredConversion) {
  ChooseMenuItem("SLOCperFunctionPoint1");
  Enter(form().Cell(3, 2), QStringLiteral("53"));
  Click(Named<QRadioButton>("LOC_RB_3"));
  Settle();
  EXPECT_EQ(Text(1, 5), QStringLiteral("53"));
  EXPECT_FALSE(form().Cell(1, 5)->isEnabled());
  Click(Named<QRadioButton>("FP_per_DSI"));
  Settle();
  Enter(form().Cell(1, 5), QStringLiteral("77"));
  EXPECT_EQ(Model().DsiPerFp, 77);
  EXPECT_EQ(Model().DsiPerFpByLanguage, 0);
  Enter(form().Cell(2, 3), QStringLiteral("C++/CLI & Co.!"));
  EXPECT_EQ(Text(2, 3), QStringLiteral("C++/CLI & Co.!"));
  QTest::keyClicks(form().Cell(2, 3), QStringLiteral("x"));
  EXPECT_EQ(form().Cell(2, 3)->text().size(), 14) << "a fifteenth character cannot be typed";
}

// Every cell each page shows enabled gets a value of its own typed in: the
// line goes out with the cell's command and without an error, and once all
// are in, each cell shows the value typed into it (the page is filled from
// the model after every edit), so no two cells edit the same field.
TEST_F(DefaultPagesWindow, EveryCellTypedReadsBackItsOwnValue) {
  core::DebugEnabled = true;
  using ValueOf = std::function<QString(int n, const ui::TMyEdit& cell)>;
  const ValueOf number = [](int n, const ui::TMyEdit&) { return QString::number(n % 99 + 1); };
  const ValueOf name = [](int n, const ui::TMyEdit& cell) {
    return QStringLiteral("%1 R&D (x), 5% don't!").arg(n).left(cell.MaxCharacters()).trimmed();
  };
  const ValueOf nameOrNumber = [&](int n, const ui::TMyEdit& cell) {
    return cell.PelmarFormat == "T" ? name(n, cell) : number(n, cell);
  };
  const ValueOf sizes = [](int n, const ui::TMyEdit&) {
    static const char* const kLargestFirst[] = {"9000", "900", "90", "9", "3"};
    return QString::fromLatin1(kLargestFirst[n % 5]);
  };
  const ValueOf quarters = [](int n, const ui::TMyEdit&) { return QString::number(0.25 * (n + 1), 'f', 2); };
  struct Page {
    const char* item;
    ValueOf value;
    bool lastRowFirst;  // sizes go in from the largest down, so they stay in order
    const char* before;  // a radio button to click first, if any
  } pages[] = {
      {"Activities1", name, false, nullptr},
      {"Sizes1", sizes, true, nullptr},
      {"LaborDistribution1", number, false, nullptr},
      {"LaborClasses1", nameOrNumber, false, nullptr},
      {"DefaultCost1", number, false, nullptr},
      {"SLOCperFunctionPoint1", nameOrNumber, false, "FP_per_DSI"},
      {"Weights1", [](int n, const ui::TMyEdit&) { return QString::number(n % 25 + 1); }, false, nullptr},
      {"Complexity1", quarters, false, "FP_Factors"},
  };
  for (const Page& page : pages) {
    ChooseMenuItem(page.item);
    if (page.before != nullptr) {
      Click(Named<QRadioButton>(page.before));
      Settle();
    }
    std::vector<ui::TMyEdit*> cells;
    for (int r = 1; r <= editor::kCellRows; ++r)
      for (int c = 1; c <= editor::kCellColumns; ++c)
        if (form().Cell(r, c)->isVisible() && form().Cell(r, c)->isEnabled()) cells.push_back(form().Cell(r, c));
    ASSERT_FALSE(cells.empty()) << page.item;
    if (page.lastRowFirst) std::reverse(cells.begin(), cells.end());
    std::vector<QString> typed;
    for (std::size_t n = 0; n < cells.size(); ++n) {
      // A value the cell holds already would send nothing.
      QString value = page.value(static_cast<int>(n), *cells[n]);
      if (value == cells[n]->text().trimmed()) value = page.value(static_cast<int>(n) + 7, *cells[n]);
      typed.push_back(value);
      Enter(cells[n], typed.back());
      const commands::CommandEcho& echo = commands::LastCommands();
      EXPECT_EQ(echo.codes.back(), "OK") << page.item << " " << cells[n]->objectName().toStdString() << ": "
                                         << echo.commands.back();
      EXPECT_EQ(echo.commands.back().rfind(cells[n]->PelmarCommand, 0), 0u) << echo.commands.back();
    }
    for (std::size_t n = 0; n < cells.size(); ++n)
      EXPECT_EQ(cells[n]->text().trimmed().toStdString(), typed[n].toStdString())
          << page.item << " " << cells[n]->objectName().toStdString();
  }
}

// Each page as the user sees it, saved as a picture (to the folder in
// TORMET_GUI_PNG_DIR when it is set): every label shown lies on its page,
// is wide enough for its text and is not covered by a cell.
TEST_F(DefaultPagesWindow, PagesShowTheirLabelsWhole) {
  const char* items[] = {"Activities1", "Sizes1", "LaborDistribution1", "LaborClasses1", "DefaultCost1",
                         "SLOCperFunctionPoint1", "Weights1", "Complexity1"};
  const char* folder = std::getenv("TORMET_GUI_PNG_DIR");
  for (const char* item : items) {
    ChooseMenuItem(item);
    QWidget* page = form().Page(form().TabBar()->currentIndex());
    const std::string path = (folder ? std::string(folder) : folder_.Path().string()) + "/" + item + ".png";
    EXPECT_TRUE(form().grab().save(QString::fromStdString(path))) << path;
    for (QLabel* label : page->findChildren<QLabel*>()) {
      if (!label->isVisibleTo(page) || label->text().isEmpty() || label->wordWrap()) continue;
      const QRect at(label->mapTo(&form(), QPoint(0, 0)), label->size());
      const std::string what = std::string(item) + ": " + label->text().toStdString();
      EXPECT_TRUE(page->rect().contains(QRect(label->mapTo(page, QPoint(0, 0)), label->size()))) << what;
      EXPECT_GE(label->contentsRect().width(), label->fontMetrics().horizontalAdvance(label->text())) << what;
      for (int r = 1; r <= editor::kCellRows; ++r)
        for (int c = 1; c <= editor::kCellColumns; ++c) {
          ui::TMyEdit* cell = form().Cell(r, c);
          if (!cell->isVisible()) continue;
          EXPECT_FALSE(QRect(cell->mapTo(&form(), QPoint(0, 0)), cell->size()).intersects(at))
              << what << " under cell " << r << "," << c;
        }
    }
  }
}

}  // namespace
}  // namespace tormetgui
