// The component and page controls, notebook navigation and the list windows.
#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTreeWidget>

#include "MenusFixture.h"
#include "core/NumberText.h"
#include "ui/main/MainTotals.h"
#include "ui/main/TotalsTexts.h"
#include "core/Component.h"
#include "core/DisplayNames.h"
#include "ui/main/ListWindows.h"
#include "ui/controls/MySpinButton.h"

namespace {

using menus_test::MenusTest;

TEST_F(MenusTest, ComponentItemsAndButtonsSendTheirLinesOnlyWhereTheyCan) {
  Start();
  struct Step {
    const char* given;  // a line run first (none: nothing)
    const char* item;   // a menu item or a component-bar button
    std::vector<std::string> sent;
  };
  // The steps build on one another, so their order matters. Component2 is made under the top and
  // becomes current, "goto .u" returns to the top, and Component3 is made beside Component2. Going
  // back reaches Component2, which has no earlier sibling, so the next step sends nothing.
  // Component4 joins as a sibling, and up then down lands on Component2 again, the name that the
  // delete line carries.
  const std::vector<Step> steps{
      {nullptr, "GotoParentComponent1", {}},              // the top component has no parent
      {nullptr, "CreateComponent1", {}},                  // nor siblings
      {nullptr, "CreateSubComponent1", {"SUBCOMP Component2"}},
      {"goto .u", "SpeedButtonMakeSubComp", {"SUBCOMP Component3"}},
      {nullptr, "SpeedButtonPrev", {"goto .p"}},
      {nullptr, "GottoPreviousComponent1", {}},            // Component2 is the first child
      {nullptr, "CreateComponent1", {"COMP Component4"}},
      {nullptr, "SpeedButtonUp", {"goto .u"}},
      {nullptr, "SpeedButtonDown", {"goto .d"}},
      {nullptr, "DeleteComponent1", {"DELETE \"Component2\""}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.item);
    if (s.given != nullptr) Given(s.given);
    // A name found on the component bar is clicked as a button, and any other is run as a menu
    // item. Both ways empty the record of sent lines first, so that only this step's lines are
    // compared.
    if (QToolButton* b = form().Bar(ui::MainBar::ComponentBar)->findChild<QToolButton*>(s.item)) {
      LinesSent();
      b->click();
      Settle();
      EXPECT_EQ(LinesSent(), s.sent);
    } else {
      EXPECT_EQ(Run(s.item), s.sent);
    }
  }
}

TEST_F(MenusTest, ANewSubcomponentTakesTheFirstNameNoComponentHasWhateverItsCase) {
  Start();
  Given("SUBCOMP component2");
  // Component1 is the top component, and "component2" blocks Component2 although its case differs,
  // so 3 is the first free number.
  EXPECT_EQ(Run("CreateSubComponent1"), std::vector<std::string>{"SUBCOMP Component3"});
}

TEST_F(MenusTest, TheIncrementSpinStaysWithinOneToTwentyAndOnLeavesOnly) {
  Start();
  auto* spin = form().findChild<ui::TMySpinButton*>(QStringLiteral("IncrementButton"));
  ASSERT_NE(spin, nullptr);
  // Emits the button's own signals in place of a mouse click and returns the lines that the step
  // sent. A step that would leave the range is expected to send none.
  auto click = [&](bool up) {
    LinesSent();
    emit(up ? spin->OnUpClick(spin) : spin->OnDownClick(spin));
    Settle();
    return LinesSent();
  };
  EXPECT_TRUE(click(false).empty());  // increment 1
  // The number is padded to two places, which puts two spaces before a single digit and one before
  // 19 or 20.
  EXPECT_EQ(click(true), std::vector<std::string>{"INCR  2"});
  Given("INCR 20");
  EXPECT_TRUE(click(true).empty());
  EXPECT_EQ(click(false), std::vector<std::string>{"INCR 19"});
  // The step down has just left the component at 19, so the menu item still has one increment to
  // go.
  EXPECT_EQ(Run("AssigntonextHigherIncrement1"), std::vector<std::string>{"INCR 20"});
  Given("SUBCOMP Leaf");
  Given("goto .u");
  // The parent was set to 20 before it got its child, so a step down would be within the range.
  // The silence comes from its having a subcomponent.
  EXPECT_TRUE(click(false).empty());  // a component with subcomponents
}

TEST_F(MenusTest, AnInheritBoxCommitsTheFieldBeingEditedBeforeItsOwnLine) {
  Start();
  Given("BRAK 5");
  form().Notebook()->setCurrentIndex(2);
  Settle();
  auto* box = Unique<QCheckBox>("InheritBRAK");
  ASSERT_NE(box, nullptr);
  ui::TMyEdit* brak = form().Field("BRAK");
  brak->setFocus();
  Settle();
  brak->selectAll();
  // The 12 is typed without Enter, so it is still pending in the field when the box is clicked.
  QTest::keyClicks(brak, "12");
  LinesSent();
  // The click goes near the left edge, where a check box draws its mark, at half the height.
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
  Settle();
  // The order is the point of the test: the typed value goes out first and the inherit line last,
  // so the component ends up inheriting, as the next check shows.
  EXPECT_EQ(LinesSent(), (std::vector<std::string>{"BRAK \"12\"", "BRAK *"}));
  EXPECT_TRUE(core::curest->curcomponent->brakinherit);
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
  Settle();
  // Clearing the box sends 0, not the 12 that was typed earlier.
  EXPECT_EQ(LinesSent(), std::vector<std::string>{"BRAK 0"});
}

// The cell editor opens by the user's gestures: a double-click on the cell,
// or F2 on the current cell.
TEST_F(MenusTest, TheBreakageGridTakesDigitsAndSendsAChangedCell) {
  // The row counts from 0 and the increment in the sent line from 1, so row 2 is increment 3. The
  // keys hold one character that isn't a digit: "1x5" must leave 15 and "4;0" must leave 40.
  struct Case {
    bool doubleClick;
    int row;
    const char* keys;
    std::string line;
  };
  const std::vector<Case> cases{{true, 2, "1x5", "WSBREAKAGE  3 15"}, {false, 4, "4;0", "WSBREAKAGE  5 40"}};
  Start();
  form().Notebook()->setCurrentIndex(7);
  Settle();
  auto* grid = Unique<QTableWidget>("BreakageStringGrid");
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(QApplication::focusWidget(), grid);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const QPoint cell = grid->visualItemRect(grid->item(c.row, 1)).center();
    if (c.doubleClick) {
      // A real double-click starts with a single click, which also makes the cell current before
      // the second press arrives.
      QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell);
      QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell);
    } else {
      QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell);
      QTest::keyClick(grid, Qt::Key_F2);
    }
    Settle();
    // The view creates the editor when editing starts, so it is found through the focus. If the
    // grid itself still had the focus, the keys would go to the grid and not into a cell.
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(editor, grid);
    platform::ResetBeepCount();
    LinesSent();
    QTest::keyClicks(editor, QString::fromLatin1(c.keys));
    // One beep for the one refused character; the digits on either side of it make no sound.
    EXPECT_EQ(platform::BeepCount(), 1);
    QTest::keyClick(editor, Qt::Key_Return);
    Settle();
    EXPECT_EQ(LinesSent(), std::vector<std::string>{c.line});
    // The value starts at position 14 of the line: ten letters, two spaces, one digit for the
    // increment and a space. The array is indexed by increment, hence row + 1.
    EXPECT_EQ(core::curest->breakage[c.row + 1], std::stoi(c.line.substr(14)));
  }
}

TEST_F(MenusTest, APageChangePutsTheFocusOnThePagesFirstField) {
  Start();
  struct Case {
    int page;
    const char* focused;  // none: no focused control
  };
  // No two neighbouring entries share a page, because the notebook reports a change only when the
  // index really differs.
  const std::vector<Case> cases{
      {13, "EComment"}, {2, "BRAK"}, {3, "CWDM"}, {4, "FPEdit1"}, {12, nullptr}, {6, "DELAYMyEdit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    form().Notebook()->setCurrentIndex(c.page);
    Settle();
    QWidget* focus = QApplication::focusWidget();
    if (c.focused == nullptr) {
      // On a page without a field to enter, the focus may be nowhere or in another window, but not
      // on a control of the main window.
      EXPECT_TRUE(focus == nullptr || focus->window() != &form());
    } else {
      EXPECT_EQ(focus, form().Field(c.focused));
    }
  }
  form().Notebook()->setCurrentIndex(10);
  Settle();
  // Which field comes first on this page depends on the estimate's setting, so the expected name
  // is chosen from the same value.
  EXPECT_EQ(QApplication::focusWidget(), form().Field(core::curest->useamcf == 1 ? "AMCF" : "PACT"));
  form().Notebook()->setCurrentIndex(8);
  Settle();

  EXPECT_EQ(QApplication::focusWidget(), form().CostEdit[0]);
}

TEST_F(MenusTest, TheComponentListIsSortedAndAClickGoesToTheComponent) {
  Start();
  Given("SUBCOMP Zeta");
  Given("COMP Alpha");
  Item("ComponentList1")->trigger();
  Settle();
  auto* list = ui::ListWindowOf(ui::ListWindow::Components)->findChild<QListWidget*>("ComponentListBox");
  ASSERT_NE(list, nullptr);
  // Component1, its child Zeta and Zeta's sibling Alpha, listed as Alpha, Component1, Zeta without
  // regard to the tree.
  ASSERT_EQ(list->count(), 3);
  EXPECT_EQ(list->item(0)->text(), QStringLiteral("Alpha"));
  EXPECT_EQ(list->item(2)->text(), QStringLiteral("Zeta"));
  EXPECT_EQ(list->currentRow(), 0);  // Alpha is current
  LinesSent();
  QRect zeta = list->visualItemRect(list->item(2));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, zeta.center());
  Settle();
  EXPECT_EQ(LinesSent(), std::vector<std::string>{"GOTO \"Zeta\""});
  EXPECT_EQ(core::curest->curcomponent->name.str(), "Zeta");
  // A rename rebuilds the list at the next command.
  Given("RENAME \"Beta\"");
  // Zeta is current after the click, so it is the one renamed. The order becomes Alpha, Beta,
  // Component1, which moves it from row 2 to row 1.
  EXPECT_EQ(list->item(1)->text(), QStringLiteral("Beta"));
  ui::ListWindowOf(ui::ListWindow::Components)->hide();
}

TEST_F(MenusTest, TheEstimateListAndTheTreeFollowTheCommands) {
  Start();
  Given("ESTCREATE b");
  Given("ESTCREATE B2");
  Item("EstimateList1")->trigger();
  Settle();
  auto* list = ui::ListWindowOf(ui::ListWindow::Estimates)->findChild<QListWidget*>("EstimateListBox");
  ASSERT_EQ(list->count(), 3);
  LinesSent();
  // The row is looked up by its whole text, so the test doesn't depend on how "b" and "B2" are
  // sorted.
  QList<QListWidgetItem*> b = list->findItems(QStringLiteral("b"), Qt::MatchExactly);
  ASSERT_EQ(b.size(), 1);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(b[0]).center());
  Settle();
  EXPECT_EQ(LinesSent(), std::vector<std::string>{"ESTSELECT \"b\""});
  // The click has selected estimate b, so the child is added there, and the tree opened next must
  // show that estimate with the child as its current node.
  Given("SUBCOMP Child");
  Item("ComponentTreeView1")->trigger();
  Settle();
  auto* tree = ui::ListWindowOf(ui::ListWindow::Tree)->findChild<QTreeWidget*>("TreeView");
  ASSERT_EQ(tree->topLevelItemCount(), 1);
  EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("Component1"));
  EXPECT_EQ(tree->topLevelItem(0)->child(0)->text(0), QStringLiteral("Child"));
  EXPECT_EQ(tree->currentItem()->text(0), QStringLiteral("Child"));
  ui::ListWindowOf(ui::ListWindow::Tree)->hide();
  ui::ListWindowOf(ui::ListWindow::Estimates)->hide();
}

// Finds the slot of a cost driver by its keyword, or -1 when no slot has it. The caller must check
// for -1 before using the result as an index.
int DriverSlot(const std::string& keyword) {
  for (int slot = 0; slot < ui::kDriverSlots; ++slot) {
    if (core::CostDriverKeyword(slot) == keyword) return slot;
  }
  return -1;
}

TEST_F(MenusTest, ARatingStepWritesTheComponentOnlyToARatingTheModelDefines) {
  Start();
  commands::RealDoCommand("DSI \"100000\"");  // sized, so that it has an EAF
  const int slot = DriverSlot("ACAP");
  ASSERT_GE(slot, 0);
  core::ComponentRecord* c = core::curest->curcomponent;
  const models::ModelRecord* model = core::curest->model;
  ui::TMySpinButton* spin = form().DriverSpinButton[slot];
  ASSERT_NE(spin, nullptr);
  auto step = [&](bool up) {
    LinesSent();
    emit(up ? spin->OnUpClick(spin) : spin->OnDownClick(spin));
    Settle();
    EXPECT_TRUE(LinesSent().empty());  // a rating step is no command line
  };
  // A rating counts as defined when its multiplier is above 0.000099, just under 0.0001, so a zero
  // entry is left out. The loop keeps the last rating that passes.
  int highest = 0;
  for (int r = 0; r <= 6; ++r) {
    if (model->DevMultipliers[slot][r] > 0.000099f) highest = r;
  }
  // If rating 6 were defined, the blocked step below would prove only that the scale ends, not
  // that an undefined rating is refused.
  ASSERT_LT(highest, 6);  // a rating the model does not define lies above it
  // The component gets a rating of its own, not inherited, one below the highest. The first step
  // up then reaches the highest, the second must change nothing, and a step down returns to the
  // start.
  c->drivers.Edit().devinherit[slot] = 0;
  c->drivers.Edit().devrated[slot] = 1;
  c->drivers.Edit().devrating[slot] = static_cast<uint8_t>(highest - 1);
  const QString eafBefore = ui::StatusPanelText(2);
  step(true);
  EXPECT_EQ(c->drivers->devrating[slot], highest);
  EXPECT_TRUE(core::curest->modified);
  // Recalculated at once: the EAF panel shows the new factor. Every other
  // driver of the new estimate is nominal (a factor of 1), so the EAF is the
  // model's multiplier of ACAP at its new rating.
  EXPECT_NE(ui::StatusPanelText(2), eafBefore);
  EXPECT_EQ(ui::StatusPanelText(2).toStdString(), "EAF: " + core::FormatReal(6, 4, model->DevMultipliers[slot][highest]));
  step(true);
  EXPECT_EQ(c->drivers->devrating[slot], highest);
  step(false);
  EXPECT_EQ(c->drivers->devrating[slot], highest - 1);
  c->drivers.Edit().devrated[slot] = 0;  // a typed multiplier does not step
  c->drivers.Edit().devvalue[slot] = 1.1f;
  // The rating is one below the highest here, so a rated driver would move up. That it stays, and
  // stays unrated, is due to the typed multiplier.
  step(true);
  EXPECT_EQ(c->drivers->devrating[slot], highest - 1);
  EXPECT_FALSE(c->drivers->devrated[slot]);
}

TEST_F(MenusTest, TheTreeIgnoresSelectionsWhileItIsNotTheActiveWindow) {
  Start();
  Given("SUBCOMP Child");
  Item("ComponentTreeView1")->trigger();
  Settle();
  QWidget* window = ui::ListWindowOf(ui::ListWindow::Tree);
  auto* tree = window->findChild<QTreeWidget*>("TreeView");
  ASSERT_EQ(QApplication::activeWindow(), window);
  LinesSent();
  // The child is current after SUBCOMP, so picking the top node is a real change of selection and
  // must send a line while the tree's window is active.
  tree->setCurrentItem(tree->topLevelItem(0));
  Settle();
  EXPECT_EQ(LinesSent(), std::vector<std::string>{"GOTO \"Component1\""});
  QApplication::setActiveWindow(&form());
  Settle();
  LinesSent();
  // The top node is current by now, so this is a real change of selection too. With the main
  // window active it must send nothing.
  tree->setCurrentItem(tree->topLevelItem(0)->child(0));
  Settle();
  EXPECT_TRUE(LinesSent().empty());
  window->hide();
}

}  // namespace
