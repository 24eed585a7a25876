// The Equation Calibration page of the main window as a user meets it: the
// tab clicked right after start-up, a preference chosen while the page is
// shown, and a history whose name holds control characters.
#include <QHeaderView>
#include <QMenu>
#include <QTableWidget>
#include <filesystem>

#include "TormetWindowFixture.h"
#include "calibration/History.h"
#include "core/PadCopy.h"
#include "core/TextHelpers.h"
#include "modelfiles/TextHelpers.h"
#include "platform/FileDialogs.h"
#include "ui/controls/MyEdit.h"

namespace tormetgui {
namespace {

constexpr int kCalibrationTab = 3;

class CalibrationTab : public TormetWindowTest {
 protected:
  void TearDown() override {
    platform::InstallFileDialogs(nullptr);
    TormetWindowTest::TearDown();
  }
  QTableWidget* Grid() {
    const QList<QTableWidget*> grids = form().findChildren<QTableWidget*>(QStringLiteral("CGrid"));
    EXPECT_EQ(grids.size(), 1) << "one grid of that name in the window";
    return grids.value(0);
  }
  std::string Cell(int row, int column) {
    QTableWidgetItem* item = Grid()->item(row, column);
    return item != nullptr ? item->text().toStdString() : "<none>";
  }
  std::vector<std::string> Header() {
    std::vector<std::string> texts;
    for (int c = 0; c < Grid()->columnCount(); ++c) {
      QTableWidgetItem* item = Grid()->horizontalHeaderItem(c);
      texts.push_back(item != nullptr ? item->text().toStdString() : "<none>");
    }
    return texts;
  }
  // Right-clicks the first row of the grid; the pop-up menu that opened.
  QMenu* PopUpMenu() {
    QWidget* viewport = Grid()->viewport();
    const QPoint at = Grid()->visualItemRect(Grid()->item(0, 1)).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &event);
    Settle();
    auto* menu = form().findChild<QMenu*>(QStringLiteral("HistoryPopupMenu"));
    EXPECT_TRUE(menu != nullptr && menu->isVisible()) << "the pop-up menu opened";
    return menu;
  }
  static bool Shown(QMenu* menu, const char* name) {
    QAction* action = menu->findChild<QAction*>(QString::fromLatin1(name));
    return action != nullptr && action->isVisible();
  }
  static bool Enabled(QMenu* menu, const char* name) {
    QAction* action = menu->findChild<QAction*>(QString::fromLatin1(name));
    return action != nullptr && action->isEnabled();
  }
};

// A fresh start under the standard COCOMO II model: the first look at the
// page shows the default history, the COCOMO II header and pop-up menu.
TEST_F(CalibrationTab, EnteredFreshItShowsTheDefaultHistoryUnderTheModelsHeader) {
  ASSERT_EQ(Start(), -1);
  ClickTab(kCalibrationTab);
  ASSERT_EQ(form().TabBar()->currentIndex(), kCalibrationTab);
  ASSERT_TRUE(Grid()->isVisible());
  ASSERT_EQ(Grid()->rowCount(), 1);
  EXPECT_EQ(Cell(0, 1).substr(0, 9), " History1");
  EXPECT_EQ(Cell(0, 0), "") << "not tagged";
  EXPECT_EQ(Header(), (std::vector<std::string>{"\nTag", "\nName", "\nID", "\nExpnt", "\nEAF", "Actual\nSize",
                                                "Normalized\nEffort (PM)", "Normalized\nDuration"}));
  EXPECT_EQ(Grid()->columnWidth(1), 177);
  QMenu* menu = PopUpMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(Enabled(menu, "TagAll"));
  for (const char* item : {"TagOrganic", "TagSemidetached", "TagEmbedded"}) EXPECT_FALSE(Shown(menu, item)) << item;
  EXPECT_EQ(menu->findChild<QAction*>(QStringLiteral("CalibrateEffortEquationConstant1"))->text().toStdString(),
            "Calibrate Effort Equation Constant -- COCOMO 81 Style");
  menu->close();
  EXPECT_TRUE(boxes.Shown().empty()) << "no history needed translating";
}

// The person-hours preference chosen while the page is shown changes its
// effort column at once, without another command.
TEST_F(CalibrationTab, ThePersonHoursPreferenceRefreshesThePageShown) {
  ASSERT_EQ(Start(), -1);
  calibration::HistoryRecord* h = calibration::Histories().front();
  h->ActualEffort = 10.0f;
  h->ActualDuration = 12.0f;
  ClickTab(kCalibrationTab);
  EXPECT_EQ(Cell(0, 6), "        10.00");
  ChooseMenuItem("DisplayEffortinPersonHours1");
  ASSERT_TRUE(form().MenuItem("DisplayEffortinPersonHours1")->isChecked());
  EXPECT_EQ(Header()[6], "Actual\nEffort (PH)");
  EXPECT_EQ(Cell(0, 6), "      1,520.0");
  ChooseMenuItem("DisplayEffortinPersonMonths1");
  EXPECT_EQ(Header()[6], "Normalized\nEffort (PM)");
  EXPECT_EQ(Cell(0, 6), "        10.00");
}

// A name read from a file may hold control characters: the grid shows it on
// one line, the row still finds its history, and Save History As proposes a
// file name without them.
TEST_F(CalibrationTab, ANameWithControlCharactersStaysOnOneLineAndNamesItsFile) {
  ASSERT_EQ(Start(), -1);
  calibration::HistoryRecord* h = calibration::Histories().front();
  modelfiles::PadInto(h->Name, std::string("Ground\nstation\t2019\r"));
  ClickTab(kCalibrationTab);
  const std::string shown = Cell(0, 1);
  for (char ch : shown) EXPECT_GE(static_cast<unsigned char>(ch), 32) << "control character in the grid";
  EXPECT_EQ(shown.substr(0, 20), " Ground station 2019");
  EXPECT_EQ(Grid()->rowHeight(0), 19);
  EXPECT_LE(Grid()->visualItemRect(Grid()->item(0, 1)).height(), 19);
  platform::ScriptedFileDialogs dialogs;
  platform::InstallFileDialogs(&dialogs);
  dialogs.Answer("");
  ChooseMenuItem("SaveHistoryAs1");
  ASSERT_EQ(dialogs.Shown().size(), 1u);
  EXPECT_EQ(std::filesystem::path(dialogs.Shown()[0].initialDirectory).filename().string(), "Ground station 2019.hst");
}

// Every tag command of the pop-up menu, under a model of each kind, leaves
// the focus in the history grid: the next key typed goes to the grid, never
// into the model's name.
TEST_F(CalibrationTab, TagCommandsLeaveTheFocusInTheGrid) {
  ASSERT_EQ(Start(), -1);
  struct Case {
    const char* model;  // empty: the model at start (COCOMO II)
    std::vector<const char*> items;
  };
  const Case cases[] = {{"", {"TagHistory1", "TagAll", "UnTagall"}},
                        {"COCOMO_85", {"TagHistory1", "UnTagall", "TagOrganic", "TagSemidetached", "TagEmbedded"}}};
  auto* name = form().findChild<ui::TMyEdit*>(QStringLiteral("CalDBName"));
  ASSERT_NE(name, nullptr);
  for (const Case& c : cases) {
    if (*c.model != '\0') SelectModel(QString::fromLatin1(c.model));
    ClickTab(kCalibrationTab);
    const QString before = name->text();
    const std::string stored = core::TrimTrailing(core::FieldText(modelfiles::CurrentModel()->ShortName));
    QApplication::setActiveWindow(&form());
    QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, Grid()->visualItemRect(Grid()->item(0, 1)).center());
    ASSERT_EQ(QApplication::focusWidget(), Grid());
    for (const char* item : c.items) {
      SCOPED_TRACE(item);
      ChoosePopupItem(item);
      // The window system gives the window back its activation after the pop-up.
      QApplication::setActiveWindow(&form());
      Settle();
      EXPECT_EQ(QApplication::focusWidget(), Grid());
      QTest::keyClick(form().windowHandle(), Qt::Key_X);  // as typed: to whatever has the focus
      Settle();
      EXPECT_EQ(name->text().toStdString(), before.toStdString());
      EXPECT_EQ(core::TrimTrailing(core::FieldText(modelfiles::CurrentModel()->ShortName)), stored);
    }
  }
}

}  // namespace
}  // namespace tormetgui
