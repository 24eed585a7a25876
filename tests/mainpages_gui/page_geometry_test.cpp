// What each notebook page shows to the eye: every label and button caption
// shown whole (its text fits its width) and, like every field, not covered by
// another widget.
// Each page is also saved as a picture for a person to look at.
#include <QDir>
#include <QTabBar>
#include <QTest>

#include "PagesFixture.h"
#include "support/PageGeometry.h"
#include "ui/main/MainTabs.h"

namespace {

using pages_test::PagesTest;

class PageGeometryTest : public PagesTest, public ::testing::WithParamInterface<const char*> {
 protected:
  // Shows the tab's page by a click on the tab; the page shown.
  int ShowTab(int tab) {
    QTabBar* tabs = form().TabSet();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
    Settle();
    return ui::NotebookPageOfTab(form(), tab);
  }
};

TEST_P(PageGeometryTest, EveryCaptionIsWholeAndUncovered) {
  StartWith(GetParam());
  QDir().mkpath(QStringLiteral("pages"));
  for (int tab = 0; tab < form().TabSet()->count(); ++tab) {
    const int page = ShowTab(tab);
    SCOPED_TRACE("page " + std::to_string(page));
    QWidget* shown = form().Notebook()->widget(page);
    ASSERT_TRUE(shown->isVisible());
    page_geometry::CheckTexts<QLabel>(shown, shown);
    page_geometry::CheckTexts<QAbstractButton>(shown, shown);
    page_geometry::CheckFields(shown);
    const QString name = QStringLiteral("pages/%1_%2.png").arg(QLatin1String(GetParam())).arg(page, 2, 10, QLatin1Char('0'));
    EXPECT_TRUE(form().grab().save(name)) << name.toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(Models, PageGeometryTest,
                         ::testing::Values(pages_test::kCocomo81, pages_test::kAda, pages_test::kCocomoII,
                                           pages_test::kCosysmo),
                         page_geometry::ParamName);

}  // namespace
