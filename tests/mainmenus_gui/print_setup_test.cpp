// File > Print Setup...: the printer and page dialogs as the user works
// them, and every later print (the main window's Ctrl+P, a report window's
// Print) going where they chose.
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <cstdio>
#include <filesystem>

#include "MenusFixture.h"
#include "platform/qt/ModalRunner.h"
#include "platform/qt/PrintDestination.h"
#include "reports/gui/ReportWindows.h"
#include "support/FormPlacement.h"
#include "support/RunProgram.h"

namespace {

using menus_test::MenusTest;

class PrintSetupTest : public MenusTest {
 protected:
  void TearDown() override {
    platform::InstallModalObserver(nullptr);
    platform::ResetPrintDestination();
    reports::gui::CloseAllReportWindows();
    MenusTest::TearDown();
  }

  static void ClickOk(QDialog& dialog) {
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
  }
  // The printer dialog: the PDF entry (the last of the printers) and a file.
  static void ChoosePdfFile(QDialog& dialog, const std::string& path) {
    auto* printers = dialog.findChild<QComboBox*>(QStringLiteral("printers"));
    auto* file = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
    ASSERT_NE(printers, nullptr);
    ASSERT_NE(file, nullptr);
    printers->setFocus();
    QTest::keyClick(printers, Qt::Key_End);
    file->setFocus();
    QTest::keyClick(file, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(file, Qt::Key_Backspace);
    QTest::keyClicks(file, QString::fromStdString(path));
    ClickOk(dialog);
  }
  static void ChooseLandscape(QDialog& dialog) {
    auto* landscape = dialog.findChild<QRadioButton*>(QStringLiteral("landscape"));
    ASSERT_NE(landscape, nullptr);
    // On the indicator: a radio button takes clicks on its dot and caption only.
    QTest::mouseClick(landscape, Qt::LeftButton, {}, QPoint(8, landscape->height() / 2));
    ClickOk(dialog);
  }
  // The first page's size in points as pdfinfo reads it from the file
  // ("Page size:       842 x 595 pts (A4)"); zero when it cannot.
  static QSizeF PageSize(const std::string& pdf) {
    test_support::ProgramRun run = test_support::RunProgram("/usr/bin/pdfinfo", {pdf}, pdf + ".err");
    const size_t at = run.out.find("Page size:");
    double width = 0, height = 0;
    if (at == std::string::npos || std::sscanf(run.out.c_str() + at, "Page size: %lf x %lf", &width, &height) != 2) {
      return {};
    }
    return {width, height};
  }
  bool Told(const std::string& path) const {
    for (const platform::MessageRequest& box : boxes_.Shown()) {
      if (box.text.find(path) != std::string::npos) return true;
    }
    return false;
  }
};

TEST_F(PrintSetupTest, PrintsGoToThePdfFileAndPageChosenInPrintSetup) {
  Start();
  const std::string chosen = dir_.File("plan.pdf");
  QStringList seen;
  platform::InstallModalObserver([&](QDialog& dialog) {
    seen << dialog.windowTitle();
    if (qobject_cast<QPrintDialog*>(&dialog) != nullptr) ChoosePdfFile(dialog, chosen);
    if (qobject_cast<QPageSetupDialog*>(&dialog) != nullptr) ChooseLandscape(dialog);
  });
  EXPECT_EQ(Item("PrintSetup")->text(), "&Print Setup...");
  Run("PrintSetup");
  ASSERT_EQ(seen.size(), 2);
  EXPECT_EQ(seen[0], "Print Setup");
  EXPECT_EQ(platform::ChosenPrintSettings().pdfFile.toStdString(), chosen);

  // The main window's Ctrl+P takes the chosen file, a report's Print the
  // next free name beside it; the user is told of each.
  QTest::keyClick(&form(), Qt::Key_P, Qt::ControlModifier);
  Given("DETAIL");
  ASSERT_FALSE(reports::gui::OpenReportWindows().isEmpty());
  QTest::mouseClick(reports::gui::OpenReportWindows().back()->findChild<QPushButton*>("PrintToPrinterButton"),
                    Qt::LeftButton);
  for (const std::string& file : {chosen, dir_.File("plan 2.pdf")}) {
    ASSERT_TRUE(std::filesystem::exists(file)) << file;
    EXPECT_TRUE(Told(file)) << file;
    // Landscape A4: 297 mm wide, 210 mm tall.
    const QSizeF page = PageSize(file);
    EXPECT_NEAR(page.width(), 842, 1) << file;
    EXPECT_NEAR(page.height(), 595, 1) << file;
  }

  // Cancel keeps what was chosen.
  platform::InstallModalObserver([](QDialog& dialog) { dialog.reject(); });
  Run("PrintSetup");
  EXPECT_EQ(platform::ChosenPrintSettings().pdfFile.toStdString(), chosen);
  EXPECT_EQ(platform::ChosenPrintSettings().layout.orientation(), QPageLayout::Landscape);
}

// Both dialogs finished with the mouse, on a screen smaller than they are and
// on a large one: after "Options >>" the printer dialog and every one of its
// buttons is on the screen and takes the click at its centre, and so is the
// page set-up dialog with its buttons; the printer dialog only sets up, so
// its accept button says "OK".
TEST_F(PrintSetupTest, EveryButtonOfBothDialogsIsOnTheScreenAndTakesAClick) {
  Start();
  const std::string chosen = dir_.File("plan.pdf");
  const auto expectButtonsOnScreen = [](QDialog& dialog) {
    SCOPED_TRACE(dialog.metaObject()->className());
    EXPECT_TRUE(test_support::ScreenArea().contains(dialog.frameGeometry())) << "the whole dialog is on the screen";
    int seen = 0;
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
      if (!button->isVisible()) continue;
      ++seen;
      test_support::ExpectOnScreen(*button);
      const QPoint centre = button->mapToGlobal(button->rect().center());
      EXPECT_EQ(QApplication::widgetAt(centre), button) << button->text().toStdString() << " is not covered";
    }
    EXPECT_GE(seen, 2);
  };
  int dialogs = 0;
  platform::InstallModalObserver([&](QDialog& dialog) {
    ++dialogs;
    if (qobject_cast<QPrintDialog*>(&dialog) != nullptr) {
      auto* buttons = dialog.findChild<QDialogButtonBox*>();
      ASSERT_NE(buttons, nullptr);
      EXPECT_EQ(buttons->button(QDialogButtonBox::Ok)->text(), QStringLiteral("OK"));
      QPushButton* options = nullptr;
      for (QPushButton* button : buttons->findChildren<QPushButton*>()) {
        if (button->text() == QStringLiteral("&Options >>")) options = button;
      }
      ASSERT_NE(options, nullptr);
      QTest::mouseClick(options, Qt::LeftButton);
      QCoreApplication::processEvents();
      EXPECT_EQ(options->text(), QStringLiteral("&Options <<"));
      expectButtonsOnScreen(dialog);
      ChoosePdfFile(dialog, chosen);
    } else {
      expectButtonsOnScreen(dialog);
      // What does not fit scrolls into view, as the wheel or the bar brings it.
      auto* landscape = dialog.findChild<QRadioButton*>(QStringLiteral("landscape"));
      ASSERT_NE(landscape, nullptr);
      if (auto* scroll = dialog.findChild<QScrollArea*>(QStringLiteral("ScrolledContents"))) {
        scroll->ensureWidgetVisible(landscape);
        QCoreApplication::processEvents();
      }
      const QPoint dot = landscape->mapToGlobal(QPoint(8, landscape->height() / 2));
      EXPECT_TRUE(test_support::ScreenArea().contains(dot));
      EXPECT_EQ(QApplication::widgetAt(dot), landscape);
      ChooseLandscape(dialog);
    }
  });
  Run("PrintSetup");
  EXPECT_EQ(dialogs, 2);
  EXPECT_EQ(platform::ChosenPrintSettings().pdfFile.toStdString(), chosen);
  EXPECT_EQ(platform::ChosenPrintSettings().layout.orientation(), QPageLayout::Landscape);
}

TEST(PrintSetupScreens, OnASmallAndALargeScreen) {
  test_support::ExpectPassingOnEachScreen("PrintSetupTest.EveryButtonOfBothDialogsIsOnTheScreenAndTakesAClick");
}

}  // namespace
