// Pictures of the main window's menus and list windows, for a reader to look
// at (written to the folder named by PELMAR_SCREENSHOTS when it is set).
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>

#include "MenusFixture.h"
#include "core/EstimateDisplay.h"
#include "platform/qt/Cp1252.h"
#include "ui/main/ListWindows.h"
#include "ui/main/MainSteps.h"

namespace {

using menus_test::MenusTest;

void Save(const QImage& image, const char* name) {
  EXPECT_FALSE(image.isNull()) << name;
  const QByteArray folder = qgetenv("PELMAR_SCREENSHOTS");
  if (!folder.isEmpty()) image.save(QDir(QString::fromLocal8Bit(folder)).filePath(QString::fromLatin1(name)));
}

// The main window's picture: the titles bar in its colour and the model's
// name on the estimate bar, whole and inside the bar.
void ExpectMainWindowShown(const QImage& image, ui::TMainPelmarForm& form) {
  EXPECT_EQ(image.size(), form.size());
  QWidget* titles = form.Bar(ui::MainBar::Titles);
  EXPECT_EQ(image.pixelColor(titles->mapTo(&form, QPoint(2, 2))), QColor(0, 220, 220));
  auto* label = form.findChild<QLabel*>(QStringLiteral("ModelNameLabel"));
  ASSERT_NE(label, nullptr);
  // The name as the window shows it, cut to the label's width when long.
  QString shown = label->text();
  if (shown.endsWith(QStringLiteral("..."))) shown.chop(3);
  EXPECT_FALSE(shown.isEmpty());
  EXPECT_TRUE(platform::FromCp1252(core::ModelNameForWindow(core::curest->model)).startsWith(shown))
      << label->text().toStdString();
  EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width());
  QWidget* bar = form.Bar(ui::MainBar::EstimateBar);
  EXPECT_TRUE(QRect(QPoint(0, 0), bar->size()).contains(QRect(label->mapTo(bar, QPoint(0, 0)), label->size())));
}

// A menu's picture holds each shown item, with its caption.
void ExpectMenuShown(const QImage& image, QMenu* menu) {
  EXPECT_EQ(image.size(), menu->size());
  int items = 0;
  for (QAction* action : menu->actions()) {
    if (!action->isVisible() || action->isSeparator()) continue;
    ++items;
    EXPECT_FALSE(action->text().isEmpty());
    EXPECT_TRUE(QRect(QPoint(0, 0), image.size()).contains(menu->actionGeometry(action)))
        << action->objectName().toStdString();
  }
  EXPECT_GT(items, 0);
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
    const QImage main = form().grab().toImage();
    Save(main, cosysmo ? "main_cosysmo.png" : "main_cocomo.png");
    ExpectMainWindowShown(main, form());
    for (const char* menuName : {"File1", "Reports1", "Preferences1", "View1", "Components1", "MonteCarlo1"}) {
      QMenu* menu = form().menuBar()->findChild<QMenu*>(QString::fromLatin1(menuName));
      ASSERT_NE(menu, nullptr) << menuName;
      menu->popup(form().mapToGlobal(QPoint(0, 0)));
      Settle();
      const QImage picture = menu->grab().toImage();
      Save(picture, (std::string(cosysmo ? "cosysmo_" : "cocomo_") + menuName + ".png").c_str());
      ExpectMenuShown(picture, menu);
      menu->hide();
    }
  }
  for (ui::ListWindow which : {ui::ListWindow::Components, ui::ListWindow::Tree, ui::ListWindow::Estimates}) {
    ui::ShowListWindow(which);
    Settle();
    QWidget* window = ui::ListWindowOf(which);
    const QImage picture = window->grab().toImage();
    Save(picture, (window->objectName() + QStringLiteral(".png")).toLatin1().constData());
    EXPECT_EQ(picture.size(), window->size());
    window->hide();
  }
  // The component list shows the estimate's components by name.
  auto* names = ui::ListWindowOf(ui::ListWindow::Components)->findChild<QListWidget*>(QStringLiteral("ComponentListBox"));
  ASSERT_NE(names, nullptr);
  for (const char* name : {"Component1", "Alpha", "Beta"}) {
    EXPECT_EQ(names->findItems(QString::fromLatin1(name), Qt::MatchExactly).size(), 1) << name;
  }
}

}  // namespace
