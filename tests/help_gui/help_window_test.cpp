// The estimation program's help window: F1 in a field opens the program's own
// page for it, F1 in a size-driver cell of a COSYSMO estimate shows that
// driver's document, a model without texts shows "No help defined.", and
// each context goes where its number says.
#include <QAction>
#include <QFile>
#include <QTabBar>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QWindow>
#include <functional>
#include <memory>

#include "core/TextHelpers.h"
#include "help_gui/HelpFixture.h"
#include "help_gui/HelpShown.h"
#include "mainpages_gui/PagesFixture.h"
#include "models/ModelRecord.h"
#include "platform/HelpRequests.h"
#include "platform/qt/ModalRunner.h"
#include "platform/qt/WindowPrint.h"
#include "ui/dialogs/CostDriverEditor.h"
#include "ui/wizards/CostDriverWizardPages.h"
#include "ui/help/HelpWindow.h"
#include "ui/main/MainMenus.h"
#include "ui/main/MainTabs.h"
#include "ui/worksheets/Worksheets.h"

namespace {

const char* const kTitles[] = {"Number of System Requirements", "Number of System Interfaces",
                               "Number of System-Specific Algorithms", "Number of Operational Scenarios"};

class HelpWindowTest : public help_test::HelpFixture {
 protected:
  void ShowSizingPage() {
    QTabBar* tabs = form().TabSet();
    for (int tab = 0; tab < tabs->count(); ++tab) {
      if (ui::NotebookPageOfTab(form(), tab) == 5) QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
    }
    Settle();
  }
  // The user clicks into the field (which brings the main window to the
  // front) and presses F1.
  void PressF1In(QWidget* field) {
    QApplication::setActiveWindow(&form());
    EXPECT_TRUE(QTest::qWaitForWindowActive(&form()));
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(4, field->height() / 2));
    Settle();
    QTest::keyClick(field, Qt::Key_F1);
    Settle();
  }
  QString FirstLine() const { return help_->HelpRichEdit->document()->begin().text(); }
  QString Page() const { return help_->HelpRichEdit->source().toString(); }

};

TEST_F(HelpWindowTest, F1InASizingCellShowsThatDriversDocument) {
  StartWithHelp(pages_test::kCosysmo);
  ShowSizingPage();
  for (int row = 1; row <= 4; ++row) {
    for (int column : {1, 3}) {
      ui::TMyEdit* cell = form().SizingEdit[row - 1][column - 1];
      ASSERT_TRUE(cell->isVisible()) << row << "," << column;
      const int context = cell->property("HelpContext").toInt();
      PressF1In(cell);
      ASSERT_FALSE(platform::HelpRequests().empty());
      EXPECT_EQ(platform::HelpRequests().back(), context);
      EXPECT_TRUE(help_->isVisible());
      EXPECT_EQ(FirstLine(), QString::fromLatin1(kTitles[(context - 32600) / 10 - 1])) << context;
    }
  }
  help_->resize(710, 451);
  EXPECT_TRUE(help_->grab().save(QStringLiteral("help_window_driver.png")));
}

TEST_F(HelpWindowTest, AModelWithoutTextsShowsNoHelpDefined) {
  StartWithHelp(pages_test::kCocomoII);
  platform::ShowHelpContext(32611);
  EXPECT_TRUE(help_->isVisible());
  EXPECT_EQ(help_->HelpRichEdit->toPlainText(), QStringLiteral("No help defined."));
}

TEST_F(HelpWindowTest, AFieldsF1OpensTheProgramsOwnPageForIt) {
  StartWithHelp(pages_test::kCocomoII);
  form().Field("EName")->setFocus();
  QTest::keyClick(form().Field("EName"), Qt::Key_F1);
  Settle();
  EXPECT_EQ(platform::HelpRequests(), std::vector<int>{20001});
  EXPECT_TRUE(help_->isVisible());
  EXPECT_EQ(Page(), QStringLiteral("qrc:/help/estimate.html#name"));
  EXPECT_TRUE(help_->HelpRichEdit->toPlainText().contains(QStringLiteral("Estimate Name")));
  EXPECT_TRUE(help_->grab().save(QStringLiteral("help_window_page.png")));
}

// The edges of the model-help range, and a page shown again after a model
// document (the browser must load it again, not keep the document). Every
// page starts with its link to the contents.
TEST_F(HelpWindowTest, EachContextGoesWhereItsNumberSays) {
  StartWithHelp(pages_test::kCosysmo);
  const struct { int context; const char* page; const char* firstLine; } cases[] = {
      {20001, "qrc:/help/estimate.html#name", nullptr},
      {32611, nullptr, "Number of System Requirements"},
      {20001, "qrc:/help/estimate.html#name", nullptr},
      {32620, nullptr, "No help defined."},
      {32610, "qrc:/help/index.html", nullptr},
      {32685, nullptr, "Number of Operational Scenarios"},
      {32699, "qrc:/help/index.html", nullptr},
      {32698, nullptr, "No help defined."},
      {1, "qrc:/help/index.html", nullptr},
      {32641, nullptr, "Number of Operational Scenarios"},
      {99999, "qrc:/help/index.html", nullptr},
  };
  for (const auto& c : cases) {
    platform::ShowHelpContext(c.context);
    if (c.page != nullptr) {
      EXPECT_EQ(Page(), QString::fromLatin1(c.page)) << c.context;
      EXPECT_EQ(FirstLine(), QStringLiteral("Contents")) << c.context;
    } else {
      EXPECT_EQ(FirstLine(), QString::fromLatin1(c.firstLine)) << c.context;
    }
  }
}

// The user's requests in one run, model documents between pages: F1 in a
// field, in a size-driver cell, in the same field again (the page comes back
// in place of the document, at its section), in the other field of the same
// page, Escape between some, and the contents from the Help menu. Each step
// is checked by what the window then shows.
TEST_F(HelpWindowTest, PagesAndModelDocumentsInOneRunShowEachRequestsText) {
  StartWithHelp(pages_test::kCosysmo);
  ShowSizingPage();
  ui::TMyEdit* requirements = form().SizingEdit[0][0];
  ui::TMyEdit* interfaces = form().SizingEdit[1][0];
  const auto contents = [this] { ui::MenuItem(form(), "MainHelp")->trigger(); };
  const struct Step {
    std::function<void()> ask;
    const char* top;
    bool closeAfter;
  } steps[] = {
      {[&] { PressF1In(form().Field("EName")); }, "Estimate Name", false},
      {[&] { PressF1In(requirements); }, "Number of System Requirements", false},
      {[&] { PressF1In(form().Field("EName")); }, "Estimate Name", false},
      {[&] { PressF1In(interfaces); }, "Number of System Interfaces", true},
      {[&] { PressF1In(form().Field("EName")); }, "Estimate Name", false},
      {[&] { PressF1In(requirements); }, "Number of System Requirements", false},
      {[&] { PressF1In(form().Field("EID")); }, "Estimate ID", false},
      {[&] { PressF1In(interfaces); }, "Number of System Interfaces", false},
      {contents, "Halvermont Help", false},
      {[&] { PressF1In(requirements); }, "Number of System Requirements", true},
      {contents, "Halvermont Help", false},
      {[&] { PressF1In(form().Field("EID")); }, "Estimate ID", false},
  };
  int step = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE("step " + std::to_string(++step));
    platform::ClearHelpRequests();
    s.ask();
    Settle();
    const QString top = help_test::TopText(*help_, platform::HelpRequests(), ui::HelpPageOf);
    EXPECT_TRUE(top.startsWith(QLatin1String(s.top))) << top.toStdString();
    if (s.closeAfter) {
      QTest::keyClick(help_->windowHandle(), Qt::Key_Escape);
      Settle();
      ASSERT_FALSE(help_->isVisible());
    }
  }
}

// The help closes by Ctrl+W and Ctrl+F4, as by Escape; the keyboard goes back
// to the main window.
TEST_F(HelpWindowTest, CtrlWAndCtrlF4CloseTheHelpAsEscapeDoes) {
  StartWithHelp(pages_test::kCocomoII);
  for (const Qt::Key key : {Qt::Key_W, Qt::Key_F4, Qt::Key_Escape}) {
    SCOPED_TRACE(QKeySequence(key).toString().toStdString());
    PressF1In(form().Field("EName"));
    ASSERT_TRUE(help_->isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowActive(help_.get()));
    QTest::keyClick(help_->windowHandle(), key, key == Qt::Key_Escape ? Qt::NoModifier : Qt::ControlModifier);
    Settle();
    EXPECT_FALSE(help_->isVisible());
    EXPECT_TRUE(QTest::qWaitForWindowActive(&form()));
  }
}

TEST_F(HelpWindowTest, TheHelpMenuOpensTheContentsAndCtrlPPrintsTheWindow) {
  StartWithHelp(pages_test::kCocomoII);
  form().findChild<QAction*>(QStringLiteral("MainHelp"))->trigger();
  Settle();
  EXPECT_EQ(platform::HelpRequests(), std::vector<int>{1});
  EXPECT_EQ(Page(), QStringLiteral("qrc:/help/index.html"));
  EXPECT_EQ(help_->windowTitle(), QStringLiteral("Halvermont 3.0 Help"));
  QStringList printed;
  platform::SetWindowPrintSink([&printed](const QString& title, const QImage& image) {
    printed << title;
    return !image.isNull();
  });
  QApplication::setActiveWindow(help_.get());
  EXPECT_TRUE(QTest::qWaitForWindowActive(help_.get()));
  QTest::keyClick(help_->HelpRichEdit, Qt::Key_P, Qt::ControlModifier);
  platform::SetWindowPrintSink(nullptr);
  EXPECT_EQ(printed, QStringList{QStringLiteral("Halvermont 3.0 Help")});
}

// The help page's paragraph that the context's anchor opens.
QString ParagraphOf(int context) {
  const QUrl url(ui::HelpPageOf(context));
  QFile page(QStringLiteral(":") + url.path());
  if (!page.open(QIODevice::ReadOnly)) return {};
  const QString html = QString::fromUtf8(page.readAll());
  const qsizetype at = html.indexOf(QStringLiteral("name=\"%1\"").arg(url.fragment()));
  if (url.fragment().isEmpty() || at < 0) return {};
  return html.mid(at, html.indexOf(QStringLiteral("</p>"), at) - at);
}

// Help asked for from a modal dialog can be used while the dialog stays
// open: a double click selects a word of it, and Escape closes the help and
// nothing else. The gestures go through the window system, where a window
// blocked by the dialog would never receive them.
TEST_F(HelpWindowTest, HelpFromADialogCanBeUsedAndClosedWhileTheDialogStaysOpen) {
  ui::InstallWorksheets();
  StartWithHelp(pages_test::kCocomoII);
  const struct {
    const char* what;
    std::function<void()> open;
  } dialogs[] = {
      {"Cost Driver Editor", [this] { QTest::mouseClick(form().DriverButton[0], Qt::LeftButton); }},
      {"Create Estimate Wizard", [this] { ui::MenuItem(form(), "CreateEstimateWizard1")->trigger(); }},
      {"reuse worksheet",
       [this] {
         form().TabSet()->setCurrentIndex(3);
         form().Notebook()->setCurrentIndex(3);
         Settle();
         QTest::mouseClick(W<QPushButton>("AAButton"), Qt::LeftButton);
       }},
  };
  for (const auto& d : dialogs) {
    SCOPED_TRACE(d.what);
    help_->hide();
    bool opened = false;
    platform::InstallModalObserver([&](QDialog& dialog) {
      opened = true;
      QApplication::setActiveWindow(&dialog);
      EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
      QTest::keyClick(&dialog, Qt::Key_F1);
      Settle();
      ASSERT_TRUE(help_->isVisible());
      QTextBrowser* browser = help_->HelpRichEdit;
      const QPoint word = browser->viewport()->mapTo(help_.get(), browser->viewport()->rect().center());
      QTest::mouseDClick(help_->windowHandle(), Qt::LeftButton, {}, word);
      Settle();
      EXPECT_TRUE(browser->textCursor().hasSelection());
      QTest::keyClick(help_->windowHandle(), Qt::Key_Escape);
      Settle();
      EXPECT_FALSE(help_->isVisible());
      EXPECT_TRUE(dialog.isVisible());
      dialog.reject();
    });
    d.open();
    Settle();
    platform::InstallModalObserver(nullptr);
    EXPECT_TRUE(opened);
  }
}

// F1 in a scale-factor box of the Model page opens the description of that
// scale driver.
TEST_F(HelpWindowTest, F1InAScaleFactorBoxDescribesThatDriver) {
  StartWithHelp(pages_test::kCocomoII);
  form().TabSet()->setCurrentIndex(1);
  form().Notebook()->setCurrentIndex(1);
  Settle();
  const char* const drivers[] = {"PREC", "FLEX", "RESL", "TEAM", "PMAT"};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(drivers[i]);
    auto* box = W<QWidget>((std::string(drivers[i]) + "ComboBox").c_str());
    ASSERT_TRUE(box != nullptr && box->isVisible());
    platform::ClearHelpRequests();
    QApplication::setActiveWindow(&form());
    EXPECT_TRUE(QTest::qWaitForWindowActive(&form()));
    box->setFocus(Qt::TabFocusReason);  // the user tabs into the box
    Settle();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    Settle();
    EXPECT_EQ(platform::HelpRequests(), std::vector<int>{21004 + i});
    EXPECT_TRUE(help_->isVisible());
    EXPECT_TRUE(ParagraphOf(21004 + i).contains(QLatin1String(drivers[i]))) << ParagraphOf(21004 + i).toStdString();
  }
}

// The help of every driver that the Cost Driver Editor and the Cost Driver
// Wizard offer describes that driver, as their hints promise.
TEST_F(HelpWindowTest, EachDriversHelpDescribesThatDriver) {
  StartWithHelp(pages_test::kCocomo81);
  for (const char* model : {pages_test::kCocomo81, pages_test::kAda, pages_test::kCocomoII, pages_test::kCosysmo,
                            "Early_Design.2000_Waterfall", "REVIC_9.2"}) {
    SCOPED_TRACE(model);
    Use(model);
    const models::ModelRecord& m = *core::curest->model;
    int described = 0;
    for (int slot = 0; slot < models::kDriverCount; ++slot) {
      if (m.DriverEnabled[slot] == 0) continue;
      const int context = ui::CostDriverHelpContext(slot);
      const QString paragraph = ParagraphOf(context);
      const std::string abbrev = core::TrimTrailing(ui::wizard::DriverAbbreviation(m, slot));
      ASSERT_FALSE(paragraph.isEmpty()) << abbrev << " " << context;
      if (context != 1050 && context != 1090) {
        EXPECT_TRUE(paragraph.contains(QString::fromStdString(abbrev))) << abbrev << ": " << paragraph.toStdString();
      }
      ++described;
    }
    EXPECT_GT(described, 5);
  }
}

// Every page a context leads to is shipped, and holds the anchor it names.
TEST(HelpPages, EveryContextLeadsToAShippedPageAndAnchor) {
  const int contexts[] = {1,     1000,  1050,  1099,  2002,  2003,  3001,  3006,  4001,  5000,  5001,  6001,
                          6002,  7001,  7002,  8001,  12001, 12002, 12008, 13000, 15001, 20001, 20002, 21001,
                          21004, 21008, 23001, 23007, 24000, 25000, 26000, 27000, 29000, 30100, 30500, 30600,
                          30700, 31000, 31100, 31200, 31300};
  for (int context : contexts) {
    const QUrl url(ui::HelpPageOf(context));
    QFile page(QStringLiteral(":") + url.path());
    ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << context << " " << url.toString().toStdString();
    const QString html = QString::fromUtf8(page.readAll());
    if (url.hasFragment()) {
      EXPECT_TRUE(html.contains(QStringLiteral("name=\"%1\"").arg(url.fragment()))) << context;
    }
    if (context != 1) {
      EXPECT_NE(url.fileName(), QStringLiteral("index.html")) << context;
    }
  }
}

}  // namespace
