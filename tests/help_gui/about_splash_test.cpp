// The version text, the model help texts the program builds, the splash
// window and the About box (Build line, height, Ctrl+C and Ctrl+P).
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "core/Hooks.h"
#include "modelfiles/DriverHelpTexts.h"
#include "models/BuiltinModels.h"
#include "models/Catalogue.h"
#include "platform/VersionText.h"
#include "platform/qt/ModalRunner.h"
#include "platform/qt/WindowPrint.h"
#include "ui/help/AboutBox.h"
#include "ui/help/HelpWindow.h"
#include "ui/help/SplashForm.h"

namespace {

// Works from plain text up to real windows: a table of version strings, then the help lists of the
// built-in models, then the About box and the splash window, whose labels are looked up by object
// name. The model catalogue, the hooks, the print sink and the modal observer outlive a single
// test. The catalogue test therefore resets at both ends, and the About box tests clean up in
// their fixture.
TEST(VersionText, TheMajorNumberFollowsTheFamilysNumbering) {
  // The whole number before the first dot decides: 8, 9 and 10 lose 7, so "9.1.2" gives "2.1.2",
  // while 7, 80 and 100 stay. Without a dot nothing changes ("10"), and what follows the dot is
  // carried over unparsed ("10.x" gives "3.x").
  const struct { const char* file; const char* shown; } cases[] = {
      {"10.0.3.1003", "3.0.3.1003"}, {"9.1.2", "2.1.2"}, {"8.4", "1.4"},  {"7.5", "7.5"},
      {"10", "10"},                  {"9", "9"},         {"100.2", "100.2"}, {"80.1", "80.1"},
      {"", ""},                      {"10.x", "3.x"},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::FamilyVersionText(c.file), c.shown) << c.file;
}

TEST(DriverHelpTexts, ACosysmoModelHasItsDriversDocumentsAndOthersNoHelp) {
  models::ResetModelCatalogue();
  ASSERT_TRUE(models::BuildBuiltInModels());
  for (models::ModelRecord* m = models::ModelList; m != nullptr; m = m->Next) modelfiles::BuildDriverHelpTexts(*m);
  const models::ModelRecord* cosysmo = models::FindModelByName("COSYSMO 2.0");
  const models::ModelRecord* cocomo = models::FindModelByName("COCOMO_II.2000_Waterfall");
  ASSERT_NE(cosysmo, nullptr);
  ASSERT_NE(cocomo, nullptr);
  // Drivers and complexities count from 1. The expected document depends on the driver alone, so
  // each complexity of a driver must hold the same text.
  for (int d = 1; d <= models::kProxyMax; ++d) {
    for (int c = 1; c <= models::kComplexityMax; ++c) {
      ASSERT_TRUE(cosysmo->HelpTextLists[d][c].has_value());
      EXPECT_EQ(*cosysmo->HelpTextLists[d][c], modelfiles::CosysmoDriverHelpText(d)) << d << "," << c;
      // An empty optional compares unequal to a vector, so a missing list fails here without a
      // has_value check.
      EXPECT_EQ(cocomo->HelpTextLists[d][c], (std::vector<std::string>{"No help defined."}));
    }
  }
  // A model file carries the texts in double-quoted values: none may hold one.
  for (int d = 1; d <= 4; ++d) {
    for (const std::string& line : modelfiles::CosysmoDriverHelpText(d)) EXPECT_EQ(line.find('"'), std::string::npos);
  }
  models::ResetModelCatalogue();
}

class AboutBoxTest : public ::testing::Test {
 protected:
  void SetUp() override { ui::InstallProgramHelpTexts(); }
  // Runs even after a failed ASSERT. The print sink holds a reference to a local of its test, so
  // it must be dropped before another test can print.
  void TearDown() override {
    core::ResetHooks();
    platform::SetWindowPrintSink(nullptr);
    platform::InstallModalObserver(nullptr);
  }
  // A missing label gives a null string, which fails the comparison with the expected text instead
  // of crashing.
  static QString LabelText(QWidget& box, const char* name) {
    auto* label = box.findChild<QLabel*>(QString::fromLatin1(name));
    return label != nullptr ? label->text() : QString();
  }
};

TEST_F(AboutBoxTest, ShowsTheBuildOfTheFamilysNumberingAndEndsBelowOK) {
  ui::TAboutBox box(nullptr, nullptr);
  box.show();
  // A child counts as visible only once its window is shown; before that, the check that
  // Assertions is hidden would prove nothing.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
  EXPECT_EQ(LabelText(box, "Build"), QStringLiteral("Build 3.0.3.1003"));
  EXPECT_EQ(LabelText(box, "ProductName"), QString::fromUtf8("Halvermont®"));
  EXPECT_EQ(LabelText(box, "Version"), QStringLiteral("Halvermont 3.0"));
  EXPECT_EQ(box.windowTitle(), QStringLiteral("About Halvermont"));
  EXPECT_FALSE(box.findChild<QLabel*>(QStringLiteral("Assertions"))->isVisible());
  const QPushButton* ok = box.findChild<QPushButton*>(QStringLiteral("Button1"));
  EXPECT_EQ(box.height(), ok->y() + ok->height() + 8);
  for (QLabel* label : box.findChildren<QLabel*>()) {
    // Hidden and empty labels have no text to cut off, and wrapped ones may use several lines, so
    // the width check skips them.
    if (!label->isVisible() || label->text().isEmpty() || label->wordWrap()) continue;
    EXPECT_LE(label->sizeHint().width(), label->width()) << label->objectName().toStdString();
  }
  EXPECT_TRUE(box.grab().save(QStringLiteral("about_box.png")));
}

TEST_F(AboutBoxTest, CtrlPPrintsTheBoxAndCtrlCOpensTheCommandWindow) {
  QStringList printed;
  platform::SetWindowPrintSink([&printed](const QString& title, const QImage& image) {
    printed << title;
    return !image.isNull();
  });
  // Never shown here, so its visibility at the end must come from Ctrl+C. Declared before the box,
  // it also outlives it.
  QWidget commandWindow;
  ui::TAboutBox box(nullptr, &commandWindow);
  // Installed before RunModal, which returns only when the box closes. No step clicks OK, so the
  // keys themselves must end the box as Accepted.
  platform::InstallModalObserver([](QDialog& shown) {
    QApplication::setActiveWindow(&shown);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&shown));
    QTest::keyClick(&shown, Qt::Key_P, Qt::ControlModifier);
    QTest::keyClick(&shown, Qt::Key_C, Qt::ControlModifier);
  });
  EXPECT_EQ(platform::RunModal(box), QDialog::Accepted);
  EXPECT_EQ(printed, QStringList{QStringLiteral("About Halvermont")});
  EXPECT_TRUE(commandWindow.isVisible());
  EXPECT_FALSE(box.isVisible());
}

TEST(SplashForm, ShowsTheProductAndVersionWithoutABorder) {
  ui::TSplashForm splash;
  // No wait follows, so the visibility checks rely on the window being shown when ShowNow returns.
  splash.ShowNow();
  EXPECT_EQ(splash.size(), QSize(456, 220));
  EXPECT_TRUE(splash.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(splash.findChild<QLabel*>(QStringLiteral("ProductName"))->text(), QString::fromUtf8("Halvermont®"));
  EXPECT_EQ(splash.findChild<QLabel*>(QStringLiteral("Version"))->text(), QStringLiteral("Halvermont 3.0"));
  EXPECT_FALSE(splash.findChild<QLabel*>(QStringLiteral("Assertions"))->isVisible());
  const QLabel* icon = splash.findChild<QLabel*>(QStringLiteral("ProgramIcon"));
  EXPECT_TRUE(icon->isVisible());
  EXPECT_EQ(icon->size(), QSize(96, 96));
  EXPECT_TRUE(splash.grab().save(QStringLiteral("splash.png")));
}

}  // namespace
