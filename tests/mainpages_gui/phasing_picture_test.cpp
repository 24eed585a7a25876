// The increment phasing picture of a three-increment estimate: bars drawn at
// their places, the delay field floating over the clicked cell, the
// triangles moving milestones; and screenshots of every page.
#include <QDir>
#include <QImage>
#include <QScrollArea>
#include <QTabBar>
#include <QToolButton>

#include "PagesFixture.h"
#include "core/Component.h"
#include "ui/main/MainTabs.h"
#include "ui/main/PhasingGeometry.h"
#include "ui/main/PhasingPicture.h"

namespace {

using pages_test::PagesTest;

// The titles bar in its colour, and the title of the shown page whole in it.
void ExpectTitleShown(const QImage& image, bool cosysmo) {
  ui::TMainPelmarForm& form = *ui::MainPelmarForm;
  QWidget* titles = form.Bar(ui::MainBar::Titles);
  EXPECT_EQ(image.pixelColor(titles->mapTo(&form, QPoint(2, 2))), QColor(0, 220, 220));
  auto* title = titles->findChild<QLabel*>(QStringLiteral("NotebookTitleLabel"));
  ASSERT_NE(title, nullptr);
  const std::string caption = form.Notebook()->currentWidget()->objectName().toStdString();
  QString expected = QString::fromStdString(
      ui::NotebookTitle(caption, cosysmo ? 3 : 2, core::curest->name.str(), core::curest->curcomponent->name.str()));
  expected.replace(QStringLiteral("&&"), QStringLiteral("&"));  // a label shows "&" as it is
  EXPECT_EQ(title->text(), expected);
  EXPECT_LE(title->fontMetrics().horizontalAdvance(title->text()), title->width());
}

// Every shown label of the page with a caption lies within the page.
void ExpectLabelsInsideThePage(QWidget* page) {
  const QRect inside(QPoint(0, 0), page->size());
  for (QLabel* label : page->findChildren<QLabel*>()) {
    if (!label->isVisibleTo(page) || label->text().isEmpty()) continue;
    const QRect at(label->mapTo(page, QPoint(0, 0)), label->size());
    EXPECT_TRUE(inside.contains(at)) << label->objectName().toStdString() << " \"" << label->text().toStdString()
                                     << "\"";
  }
}

class PhasingTest : public PagesTest {
 protected:
  // Three components in increments 1..3; the later increments start at the
  // end of CT of the one before, with delays before some phases.
  void StartThreeIncrements() {
    StartWith(pages_test::kCocomoII);
    for (int i = 1; i <= 3; ++i) {
      Run("goto \"Component1\"");
      Run("subcomp \"Inc" + std::to_string(i) + "\"");
      Run("increment " + std::to_string(i));
    }
    Run("wsstartpoint 0");
    Run("wsmilestone 2 5");
    Run("wsmilestone 3 5");
    Run("wsdelay 2 101 1.5");
    Run("wsdelay 3 102 2");
    FillAll();
    form().Notebook()->setCurrentIndex(6);
    QTabBar* tabs = form().TabSet();
    for (int t = 0; t < tabs->count(); ++t) {
      if (tabs->tabText(t) == QStringLiteral("Increments")) tabs->setCurrentIndex(t);
    }
    Settle();
  }
  QImage Picture() {
    QWidget* box = W("PhasingPaintBox");
    QImage image(box->size(), QImage::Format_RGB32);
    box->render(&image);
    return image;
  }
};

TEST_F(PhasingTest, BarsStandAtTheirPlaces) {
  StartThreeIncrements();
  const ui::PhasingLayout p = ui::CurrentPhasingLayout();
  ASSERT_TRUE(p.rqEnabled);
  const int cols = ui::PhasingColumnCount(p);
  const QImage image = Picture();
  image.copy(0, 0, 700, 140).save(QStringLiteral("phasing_three_increments.png"));
  const QColor black(Qt::black), blue(0, 0, 255), white(Qt::white);
  // Increment 1 starts at 20; each later one 120 further (the end of CT).
  for (int i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    const int left = 20 + 120 * (i - 1);
    const int top = 35 * i - 33;
    EXPECT_EQ(image.pixelColor(left, top + 10), black);
    EXPECT_EQ(image.pixelColor(left + 30 * cols, top + 25), black);
    EXPECT_EQ(image.pixelColor(left + 30, top + 27), black);  // a cell divider
    EXPECT_EQ(image.pixelColor(left + 15, top - 2), white);  // the gap above the bar
    EXPECT_EQ(image.pixelColor(left + 15, top + 29), white);  // inside the bar, below its texts
    if (i >= 2) {
      EXPECT_EQ(image.pixelColor(left + 30 * cols + 3, top + 15), blue);  // right triangle
      EXPECT_EQ(image.pixelColor(left - 3, top + 15), blue);              // left triangle
      EXPECT_EQ(image.pixelColor(left, top - 3), black);                  // the synchronisation line
    }
  }
  EXPECT_EQ(image.pixelColor(20 + 120 * 3, 35 * 4 - 33 + 10), black);  // increment 4 is drawn too
}

TEST_F(PhasingTest, ClickOnABarOpensTheDelayFieldOnThatCell) {
  StartThreeIncrements();
  auto* field = form().Field("DELAYMyEdit");
  ui::PhasingClick(260 + 35, 35 * 3 - 33 + 10);  // increment 3, second cell
  Settle();
  EXPECT_TRUE(field->isVisible());
  EXPECT_EQ(field->pos(), QPoint(260 + 30, 35 * 3 - 33));
  EXPECT_EQ(field->PelmarCommand, "WSDELAY  3 101");
  EXPECT_EQ(field->PelmarFormat, "XX.X");
  ui::PhasingClick(260 + 65, 35 * 3 - 33 + 10);
  EXPECT_EQ(field->PelmarCommand, "WSDELAY  3 102");
  EXPECT_EQ(field->Text(), "2.0");  // edited without its blanks
  // Typing a delay sends it.
  LinesSent();
  field->setFocus();
  field->selectAll();
  QTest::keyClicks(field, "3.5");
  QTest::keyClick(field, Qt::Key_Return);
  Settle();
  const std::vector<std::string> lines = LinesSent();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "WSDELAY  3 102 \"3.5\"");
  EXPECT_FLOAT_EQ(core::curest->delay[2][3], 3.5F);
}

TEST_F(PhasingTest, TrianglesMoveTheMilestoneAndRecalculate) {
  StartThreeIncrements();
  LinesSent();
  const int right = ui::IncrementRight(ui::CurrentPhasingLayout(), 2);
  ASSERT_EQ(ui::IncrementLeft(ui::CurrentPhasingLayout(), 2), 140);
  ui::PhasingClick(right + 5, 35 * 2 - 33 + 15);  // right triangle of increment 2
  EXPECT_EQ(core::curest->milestone[2], 6);
  EXPECT_EQ(LinesSent(), std::vector<std::string>{"GOTO .c"});
  ui::PhasingClick(140 + 30 - 5, 35 * 2 - 33 + 15);  // increment 2 now starts 30 later
  EXPECT_EQ(core::curest->milestone[2], 5);
  // At the start point the left triangle changes nothing.
  core::curest->milestone[3] = 0;
  ui::PhasingClick(ui::IncrementLeft(ui::CurrentPhasingLayout(), 3) - 3, 35 * 3 - 33 + 15);
  EXPECT_EQ(core::curest->milestone[3], 0);
  LinesSent();
  // Reset brings back what the page opened with.
  auto* reset = W<QToolButton>("ResetPhasingButton");
  ASSERT_NE(reset, nullptr);
  EXPECT_EQ(reset->text(), QStringLiteral("Reset"));
  QTest::mouseClick(reset, Qt::LeftButton);
  Settle();
  EXPECT_EQ(core::curest->milestone[2], 5);
  EXPECT_EQ(core::curest->milestone[3], 5);
  EXPECT_EQ(LinesSent(), std::vector<std::string>{"GOTO .c"});
  EXPECT_TRUE(form().Field("DELAYMyEdit")->hasFocus());
}

// A click on a triangle leaves the delay field over its cell, showing the
// cell's delay.
TEST_F(PhasingTest, AfterATriangleClickTheDelayFieldStillShowsItsDelay) {
  StartThreeIncrements();
  QWidget* box = W("PhasingPaintBox");
  auto* field = form().Field("DELAYMyEdit");
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(140 + 35, 35 * 2 - 33 + 10));  // increment 2, PD
  Settle();
  ASSERT_EQ(field->PelmarCommand, "WSDELAY  2 101");
  EXPECT_EQ(field->text().trimmed(), QStringLiteral("1.5"));
  const int right = ui::IncrementRight(ui::CurrentPhasingLayout(), 3);
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(right + 5, 35 * 3 - 33 + 15));  // right triangle of 3
  Settle();
  EXPECT_EQ(core::curest->milestone[3], 6);
  EXPECT_TRUE(field->isVisible());
  EXPECT_EQ(field->PelmarCommand, "WSDELAY  2 101");
  EXPECT_EQ(field->text().trimmed(), QStringLiteral("1.5"));
  EXPECT_EQ(field->pos(), QPoint(140 + 30, 35 * 2 - 33));
  // The text is drawn: the field's picture has the text's dark pixels.
  const QImage shown = field->grab().toImage();
  int dark = 0;
  for (int y = 3; y < shown.height() - 3; ++y) {
    for (int x = 3; x < shown.width() - 3; ++x) dark += shown.pixelColor(x, y).lightness() < 100 ? 1 : 0;
  }
  EXPECT_GT(dark, 5);
}

// Every page for a COCOMO II and a COSYSMO estimate, for a reader to look at;
// each picture shows the page's title on the titles' colour and the page's
// labels inside the page.
TEST_F(PagesTest, ScreenshotsOfEveryPage) {
  QDir().mkpath(QStringLiteral("screens"));
  StartWith(pages_test::kCocomoII);
  Run("ACAP high");
  Run("DSI 25000");
  for (const char* model : {"cocomo2", "cosysmo"}) {
    const bool cosysmo = std::string(model) == "cosysmo";
    if (cosysmo) Use(pages_test::kCosysmo);
    for (int page = 0; page < ui::kNotebookPageCount; ++page) {
      form().TabSet()->setCurrentIndex(page);
      form().Notebook()->setCurrentIndex(page);
      Settle();
      const QString name =
          QStringLiteral("screens/%1_%2.png").arg(QLatin1String(model)).arg(page, 2, 10, QLatin1Char('0'));
      SCOPED_TRACE(name.toStdString());
      const QImage image = form().grab().toImage();
      EXPECT_TRUE(image.save(name));
      ExpectTitleShown(image, cosysmo);
      ExpectLabelsInsideThePage(form().Notebook()->currentWidget());
    }
  }
}

}  // namespace
