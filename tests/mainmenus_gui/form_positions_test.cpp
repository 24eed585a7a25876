// Where each form opens on the fixed offscreen screen: centred on the screen
// or on its owner as its form says, never left at the screen's corner.
#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <functional>
#include <memory>

#include "MenusFixture.h"
#include "commands/gui/CommandForm.h"
#include "platform/qt/ModalRunner.h"
#include "support/StartedProgram.h"
#include "ui/dialogs/DistributionDialogs.h"
#include "ui/main/ListWindows.h"

namespace {

using menus_test::MenusTest;

enum class Anchor { Screen, Owner };

QRect ScreenArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }

// On one axis: a form that fits stays inside the area and stands centred on
// the anchor wherever that keeps it inside; a larger one starts at the
// area's start.
void ExpectPlacedOnAxis(const char* axis, int start, int size, int anchorStart, int anchorSize, int areaStart,
                        int areaSize) {
  SCOPED_TRACE(axis);
  if (size > areaSize) {
    EXPECT_EQ(start, areaStart);
    return;
  }
  EXPECT_GE(start, areaStart);
  EXPECT_LE(start + size, areaStart + areaSize);
  const int centred = anchorStart + (anchorSize - size) / 2;
  if (centred >= areaStart && centred + size <= areaStart + areaSize) {
    EXPECT_NEAR(start, centred, 1);
  }
}

void ExpectPlaced(const QWidget& form, const QRect& anchor) {
  const QRect frame = form.geometry();
  const QRect area = ScreenArea();
  ExpectPlacedOnAxis("x", frame.x(), frame.width(), anchor.x(), anchor.width(), area.x(), area.width());
  ExpectPlacedOnAxis("y", frame.y(), frame.height(), anchor.y(), anchor.height(), area.y(), area.height());
}

class FormPositionTest : public MenusTest {
 protected:
  void TearDown() override {
    platform::InstallModalObserver(nullptr);
    commandsWindow_.reset();
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->objectName() == QLatin1String("ReportForm")) delete w;
    }
    MenusTest::TearDown();
  }
  // The form a menu item opens modally, checked while it is on screen.
  void ExpectModalPlaced(const char* item, Anchor anchor) {
    int seen = 0;
    platform::InstallModalObserver([&](QDialog& dialog) {
      ++seen;
      ExpectPlaced(dialog, anchor == Anchor::Screen ? ScreenArea() : form().geometry());
      dialog.reject();
    });
    Item(item)->trigger();
    Settle();
    platform::InstallModalObserver(nullptr);
    EXPECT_EQ(seen, 1);
  }
  QWidget* ReportWindow() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->objectName() == QLatin1String("ReportForm") && w->isVisible()) return w;
    }
    return nullptr;
  }
  std::unique_ptr<commands::TCommandForm> commandsWindow_;
};

TEST_F(FormPositionTest, EachFormOpensWhereItsFormSays) {
  Start();
  Given("SUBCOMP Child");
  Given("DSI 1000");
  struct Case {
    const char* form;
    Anchor anchor;
    std::function<void()> check;
  };
  const Case cases[] = {
      {"main window", Anchor::Screen, [this] { ExpectPlaced(form(), ScreenArea()); }},
      {"Commands", Anchor::Screen,
       [this] {
         commandsWindow_ = std::make_unique<commands::TCommandForm>();
         commandsWindow_->show();
         mark_ = commands::LastCommands().echoed;  // the window starts the echo afresh
         ExpectPlaced(*commandsWindow_, ScreenArea());
       }},
      {"report window", Anchor::Screen,
       [this] {
         Given("cdreport");
         ASSERT_NE(ReportWindow(), nullptr);
         ExpectPlaced(*ReportWindow(), ScreenArea());
       }},
      {"Component List", Anchor::Owner,
       [this] {
         Item("ComponentList1")->trigger();
         Settle();
         ExpectPlaced(*ui::ListWindowOf(ui::ListWindow::Components), form().geometry());
       }},
      {"Estimate List", Anchor::Owner,
       [this] {
         Item("EstimateList1")->trigger();
         Settle();
         ExpectPlaced(*ui::ListWindowOf(ui::ListWindow::Estimates), form().geometry());
       }},
      {"Component Tree View", Anchor::Owner,
       [this] {
         Item("ComponentTreeView1")->trigger();
         Settle();
         ExpectPlaced(*ui::ListWindowOf(ui::ListWindow::Tree), form().geometry());
       }},
      {"Window List", Anchor::Owner, [this] { ExpectModalPlaced("WindowList1", Anchor::Owner); }},
      {"Create Estimate Wizard", Anchor::Screen,
       [this] { ExpectModalPlaced("CreateEstimateWizard1", Anchor::Screen); }},
      {"Constrain Project", Anchor::Owner, [this] { ExpectModalPlaced("TotalSchedule1", Anchor::Owner); }},
      {"SLOC distribution", Anchor::Screen,
       [this] {
         int seen = 0;
         platform::InstallModalObserver([&seen](QDialog& dialog) {
           ++seen;
           ExpectPlaced(dialog, ScreenArea());
           dialog.reject();
         });
         ui::DistributionClick(form(), "DSI");
         Settle();
         EXPECT_EQ(seen, 1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    c.check();
  }
  for (ui::ListWindow w : {ui::ListWindow::Components, ui::ListWindow::Estimates, ui::ListWindow::Tree}) {
    ui::ListWindowOf(w)->hide();
  }
}

// A list window the user moved opens again where it was left.
TEST_F(FormPositionTest, AListWindowReopensWhereTheUserLeftIt) {
  Start();
  Item("ComponentList1")->trigger();
  Settle();
  QWidget* list = ui::ListWindowOf(ui::ListWindow::Components);
  list->move(ScreenArea().topLeft() + QPoint(30, 40));
  list->hide();
  Item("ComponentList1")->trigger();
  Settle();
  EXPECT_EQ(list->pos(), ScreenArea().topLeft() + QPoint(30, 40));
  list->hide();
}

}  // namespace
