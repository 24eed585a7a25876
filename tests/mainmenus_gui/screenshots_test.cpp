// Pictures of the main window's menus and list windows, for a reader to look
// at (written to the folder named by PELMAR_SCREENSHOTS when it is set).
#include <QDir>
#include <QImage>
#include <QMenu>
#include <QMenuBar>

#include "MenusFixture.h"
#include "ui/ListWindows.h"
#include "ui/MainSteps.h"

namespace {

using menus_test::MenusTest;

void Save(const QImage& image, const char* name) {
  EXPECT_FALSE(image.isNull()) << name;
  const QByteArray folder = qgetenv("PELMAR_SCREENSHOTS");
  if (!folder.isEmpty()) image.save(QDir(QString::fromLocal8Bit(folder)).filePath(QString::fromLatin1(name)));
}

TEST_F(MenusTest, MenusAndListWindowsCanBeDrawn) {
  Start();
  Given("SUBCOMP Alpha");
  Given("COMP Beta");
  for (const char* model : {"COCOMO_II.2000_Waterfall", "COSYSMO 2.0"}) {
    Given(std::string("DBSELECT \"") + model + "\"");
    ui::mainSteps().LayoutReportToolBar();
    ui::mainSteps().AdaptMenus();
    const bool cosysmo = std::string(model).find("COSYSMO") != std::string::npos;
    Save(form().grab().toImage(), cosysmo ? "main_cosysmo.png" : "main_cocomo.png");
    for (const char* menuName : {"File1", "Reports1", "Preferences1", "View1", "Components1", "MonteCarlo1"}) {
      QMenu* menu = form().menuBar()->findChild<QMenu*>(QString::fromLatin1(menuName));
      ASSERT_NE(menu, nullptr) << menuName;
      menu->popup(form().mapToGlobal(QPoint(0, 0)));
      Settle();
      Save(menu->grab().toImage(), (std::string(cosysmo ? "cosysmo_" : "cocomo_") + menuName + ".png").c_str());
      menu->hide();
    }
  }
  for (ui::ListWindow which : {ui::ListWindow::Components, ui::ListWindow::Tree, ui::ListWindow::Estimates}) {
    ui::ShowListWindow(which);
    Settle();
    QWidget* window = ui::ListWindowOf(which);
    Save(window->grab().toImage(), (window->objectName() + QStringLiteral(".png")).toLatin1().constData());
    window->hide();
  }
}

}  // namespace
