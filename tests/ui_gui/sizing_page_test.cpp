// The Sizing page of a COSYSMO estimate: the size of a component with
// subcomponents names where it comes from, and the whole text shows.
#include <QLabel>
#include <QStackedWidget>

#include "MainWindowFixture.h"

namespace {

using ui_test::MainWindowTest;

TEST_F(MainWindowTest, ATopComponentsSizeShowsItsSourceWhole) {
  Start();
  commands::RealDoCommand("DBSELECT \"COSYSMO 2.0\"");
  commands::RealDoCommand("SUBCOMPONENT \"Pump\"");
  Settle();
  ASSERT_EQ(form().Notebook()->currentWidget()->objectName(), QStringLiteral("Sizing"));
  commands::RealDoCommand("WSSZDIST y 0 0 0 0 1 \"180\"");  // the first cell of the child's worksheet
  commands::RealDoCommand("GOTO \"Component1\"");
  Settle();
  auto* size = Unique<QLabel>("ProxyEDSI");
  ASSERT_NE(size, nullptr);
  EXPECT_TRUE(size->isVisible());
  EXPECT_TRUE(size->text().endsWith(QStringLiteral(" (from subcomponents)"))) << size->text().toStdString();
  EXPECT_FALSE(size->text().startsWith(QStringLiteral("0"))) << "the child's size is summed";
  EXPECT_GE(size->contentsRect().width(), size->fontMetrics().horizontalAdvance(size->text()))
      << size->text().toStdString();
  EXPECT_LE(size->geometry().right(), size->parentWidget()->contentsRect().right());
}

}  // namespace
