// The "Activity Distribution", "Cost Drivers" and "Default Cost Drivers"
// pages in the real window, driven by clicks and typing: what reaches the
// model, what the page shows, and what a bad total or an empty list does.
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QToolButton>

#include "TormetWindowFixture.h"
#include "editor/ModelSelection.h"
#include "core/Messages.h"
#include "core/NumberText.h"
#include "core/PadCopy.h"
#include "core/TextHelpers.h"

namespace tormetgui {
namespace {

// The tests act on the started main window as a user would and then compare two views of the
// result: what the page shows, and what the current model record holds. The fixture's helpers find
// widgets by object name, click buttons and list items, and type into cells, while Model() and
// Abbrev() read the record directly. A test calls Start() first and then opens its page with
// ClickTab, because form().Cell(row, column) is addressed the same way on different pages and
// carries the command of the page on show.
class DriverAndActivityPages : public TormetWindowTest {
 protected:
  template <class W>
  W* Find(const char* name) {
    // An unknown name is reported with its text, but the null still goes back to the caller: a
    // function that returns a value can't use the ASSERT macros.
    W* w = form().findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  void ClickButton(QAbstractButton* b) {
    // The click lands near the left edge, on the button's indicator. The middle of a wide radio
    // button can lie outside the area that Qt accepts as a click.
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
    Settle();
  }
  void ClickItem(QListWidget* list, const QString& text) {
    const auto found = list->findItems(text, Qt::MatchExactly);
    ASSERT_FALSE(found.empty()) << text.toStdString();
    // An item scrolled out of view has no clickable place in the viewport, so it is brought into
    // view before its rectangle is asked for. If several items have the same text, the last one is
    // taken.
    list->scrollToItem(found.back());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.back()).center());
    Settle();
  }
  void Type(int row, int column, const QString& text) {
    TypeInto(form().Cell(row, column), text);
    // Giving up the focus commits the cell; until then the text is only in the edit control.
    form().ReleaseActiveControl();
    Settle();
  }
  static models::ModelRecord& Model() { return *modelfiles::CurrentModel(); }
  static QString Abbrev(int slot) {
    const auto& t = Model().DriverAbbrev[slot];
    // Length bounds the copy, so characters of the buffer past the stored text don't enter
    // comparisons.
    return QString::fromLatin1(t.Chars.data(), t.Length);
  }
};

// A column pushed off 100 % and then another phase picked: error 8, the
// slice back as shown, and the new phase on show; an edit that keeps the
// totals survives leaving the page.
TEST_F(DriverAndActivityPages, ActivityDistributionChecksTheSliceItLeaves) {
  // Start() gives -1 when the start went through, and nothing below makes sense without it.
  ASSERT_EQ(Start(), -1);
  ClickTab(editor::gui::kActivityDistributionPage);
  EXPECT_EQ(form().Heading()->text(), QStringLiteral("Activity Distribution"));
  const int count = Model().ActivityCount;
  ASSERT_GE(count, 2);
  // The second page of rows is offered only above twelve activities: 12 leaves its button greyed,
  // 13 enables it.
  EXPECT_EQ(Find<QRadioButton>("Act_Page2_RB")->isEnabled(), count > 12);
  EXPECT_TRUE(Find<QRadioButton>("ACT_PD")->isChecked());
  EXPECT_EQ(form().RowLabel(1)->text().toStdString(), core::FieldText(Model().ActivityNames[1]));
  EXPECT_TRUE(form().RowLabel(1)->isVisible());
  ui::TMyEdit* first = form().Cell(1, 1);
  EXPECT_EQ(first->PelmarCommand, "79  1   1  1  0 ");
  // The starting values are read before any typing, since the later sums and the restored slice
  // are measured against them.
  const auto pd = Model().ActivityDistribution[1][1];
  const float a1 = pd[1][0], a2 = pd[2][0];
  // Raising one activity alone moves the column's sum by the same 5, for example from 100 to 105.
  Type(1, 1, QString::number(a1 + 5, 'f', 2));
  EXPECT_NEAR(Model().ActivityDistribution[1][1][1][0], a1 + 5, 1e-3);
  double total = 0;
  // The sum takes all 36 slots, counted from 1, so the label is held to the whole column and not
  // just to the rows on show.
  for (int a = 1; a <= 36; ++a) total += Model().ActivityDistribution[1][1][a][0];
  EXPECT_EQ(Find<QLabel>("ACT_Tot1")->text().trimmed(), QString::number(total, 'f', 2));
  boxes.Clear();
  ClickButton(Find<QRadioButton>("ACT_DD"));
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{core::ErrorMessageText(8)});
  EXPECT_EQ(Model().ActivityDistribution[1][1], pd);
  EXPECT_TRUE(Find<QRadioButton>("ACT_DD")->isChecked());
  // Only the third number of the command follows the phase: 1 for PD, 2 for DD. The cell object
  // stays the same.
  EXPECT_EQ(first->PelmarCommand, "79  1   2  1  0 ");

  ClickButton(Find<QRadioButton>("ACT_PD"));
  // The two edits cancel out: the total is 1 short after the first and right again after the
  // second, before the page is left.
  Type(1, 1, QString::number(a1 - 1, 'f', 2));
  Type(2, 1, QString::number(a2 + 1, 'f', 2));
  boxes.Clear();
  ClickTab(0);
  EXPECT_TRUE(boxes.Shown().empty());
  EXPECT_NEAR(Model().ActivityDistribution[1][1][1][0], a1 - 1, 1e-3);
  EXPECT_NEAR(Model().ActivityDistribution[1][1][2][0], a2 + 1, 1e-3);
  EXPECT_FALSE(form().RowLabel(1)->isVisible());
}

// A driver picked from the list, named, placed on an open location and
// removed again, all by clicks and typing.
TEST_F(DriverAndActivityPages, CostDriversArePlacedNamedAndRemoved) {
  ASSERT_EQ(Start(), -1);
  ClickTab(editor::gui::kCostDriversPage);
  auto* list = Find<QListWidget>("CD_ListBox");
  ASSERT_GT(list->count(), 0);
  EXPECT_EQ(list->currentRow(), 0);
  // A user driver the model does not show yet.
  int usr1 = 42;
  while (usr1 > 35 && Model().DriverEnabled[usr1] != 0) --usr1;
  // The search runs down from slot 42 and stops at 35 without testing it, so this assertion is
  // what proves that a free slot was found.
  ASSERT_EQ(Model().DriverEnabled[usr1], 0);
  // The list is searched by the fixed abbreviation, while typing into the first cell changes
  // DriverAbbrev, which Abbrev() reads.
  const auto& internal = Model().DriverAbbrevFixed[usr1];
  ClickItem(list, QString::fromLatin1(internal.Chars.data(), internal.Length));
  EXPECT_EQ(form().Cell(1, 1)->PelmarCommand, "59 " + std::to_string(usr1));
  EXPECT_EQ(form().Cell(2, 1)->PelmarCommand, "60 " + std::to_string(usr1));
  Type(1, 1, QStringLiteral("R&D!"));
  EXPECT_EQ(Abbrev(usr1), QStringLiteral("R&D!"));
  Type(2, 1, QStringLiteral("R&D (phase 2), 50% don't"));
  EXPECT_EQ(core::TrimTrailing(core::FieldText(Model().DriverLongName[usr1])), "R&D (phase 2), 50% don't");
  auto* remove = Find<QToolButton>("CD_Remove");
  EXPECT_FALSE(remove->isEnabled());
  QRadioButton* open = nullptr;
  // The object names give row, then column, as in CD_RB_10_3. The search goes up column 3 from the
  // bottom row and takes the first button that can be clicked; a taken location is greyed.
  for (int r = 10; r >= 1 && open == nullptr; --r) {
    auto* b = form().findChild<QRadioButton*>(QStringLiteral("CD_RB_%1_3").arg(r));
    if (b->isEnabled() && b->isVisible()) open = b;
  }
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(open->text(), QStringLiteral("open"));
  ClickButton(open);
  EXPECT_EQ(Model().DriverEnabled[usr1], 1);
  // The button's name is rebuilt from the row and column stored in the model, which ties the
  // clicked place to the recorded one.
  EXPECT_EQ(QStringLiteral("CD_RB_%1_%2").arg(Model().DriverRow[usr1]).arg(Model().DriverColumn[usr1]),
            open->objectName());
  EXPECT_EQ(open->text(), QStringLiteral("R&D!"));
  EXPECT_TRUE(open->isChecked());
  EXPECT_FALSE(open->isEnabled());
  EXPECT_TRUE(remove->isEnabled());
  QTest::mouseClick(remove, Qt::LeftButton);
  Settle();
  EXPECT_EQ(Model().DriverEnabled[usr1], 0);
  EXPECT_FLOAT_EQ(Model().DriverDefaultValue[usr1], 0);
  EXPECT_EQ(open->text(), QStringLiteral("open"));
}

// The default setting of the listed driver by its buttons; with no driver
// enabled the list is empty and nothing on the page can send a command.
TEST_F(DriverAndActivityPages, DefaultCostDriversSendNothingWithNothingSelected) {
  ASSERT_EQ(Start(), -1);
  ClickTab(editor::gui::kDefaultCostDriversPage);
  auto* list = Find<QListWidget>("CD_Default_Listbox");
  ASSERT_GT(list->count(), 1);
  int slot = -1;
  // The list gives only a text, so the slot is found by comparing abbreviations. Disabled slots
  // are passed over, as they are not listed; -1 remains if nothing matches.
  for (int d = 0; d < 56 && slot < 0; ++d)
    if (Model().DriverEnabled[d] != 0 && Abbrev(d) == list->item(1)->text()) slot = d;
  ASSERT_GE(slot, 0);
  ClickItem(list, list->item(1)->text());
  auto* multiplier = Find<QRadioButton>("CD_Default_Multiplier");
  ClickButton(multiplier);
  EXPECT_EQ(Model().DriverDefaultRated[slot], 0);
  EXPECT_TRUE(form().Cell(1, 1)->isEnabled());
  EXPECT_EQ(form().Cell(1, 1)->PelmarCommand, "50 " + core::FormatInt(slot, 2));
  Type(1, 1, QStringLiteral("1.2345"));
  EXPECT_FLOAT_EQ(Model().DriverDefaultValue[slot], 1.2345f);
  auto* nominal = Find<QRadioButton>("CD_Default_NO");
  ASSERT_TRUE(nominal->isEnabled());
  ClickButton(nominal);
  EXPECT_EQ(Model().DriverDefaultRated[slot], 1);
  // The nominal button stores rating 3 and marks the default as rated, so the multiplier cell
  // closes again.
  EXPECT_EQ(Model().DriverDefaultRating[slot], 3);
  EXPECT_FALSE(form().Cell(1, 1)->isEnabled());

  // The flags are cleared directly in the model, so the page is left first and opened again to be
  // filled from the changed record.
  ClickTab(0);
  for (int d = 0; d < 56; ++d) Model().DriverEnabled[d] = 0;
  const auto values = Model().DriverDefaultValue;
  const auto rated = Model().DriverDefaultRated;
  ClickTab(editor::gui::kDefaultCostDriversPage);
  EXPECT_EQ(list->count(), 0);
  EXPECT_FALSE(form().Cell(1, 1)->isEnabled());
  for (const char* name : {"CD_Default_XL", "CD_Default_NO", "CD_Default_XH", "CD_Default_Multiplier"}) {
    auto* b = Find<QRadioButton>(name);
    EXPECT_FALSE(b->isEnabled()) << name;
    ClickButton(b);
  }
  EXPECT_EQ(Model().DriverDefaultValue, values);
  EXPECT_EQ(Model().DriverDefaultRated, rated);
}

// Below "Pick the default setting for:" the picked driver is named in full:
// its screen name and its description, whole on the page.
TEST_F(DriverAndActivityPages, DefaultCostDriversNameThePickedDriverInFull) {
  ASSERT_EQ(Start(), -1);
  const struct {
    const char* model;
    const char* driver;
    const char* caption;
  } cases[] = {{"COCOMO_85", "RELY", "RELY -- Required Reliability Cost Driver"},
               {"COSYSMO 2.0", "RQMT", "RQMT -- Requirements Understanding"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.model);
    ASSERT_TRUE(editor::ApplyModelChoice(models::FindModelByName(c.model), modelfiles::CurrentModel()));
    // Going through page 0 makes the next click a real page change in the second round too, when
    // the default page is still open from the first.
    ClickTab(0);
    ClickTab(editor::gui::kDefaultCostDriversPage);
    ClickItem(Find<QListWidget>("CD_Default_Listbox"), QString::fromLatin1(c.driver));
    auto* name = Find<QLabel>("CD_Default_Name");
    EXPECT_EQ(name->text().trimmed(), QString::fromLatin1(c.caption));
    EXPECT_TRUE(name->isVisible());
    // The label must be at least as wide as its text as drawn, or the caption would be cut off.
    EXPECT_GE(name->contentsRect().width(), name->fontMetrics().horizontalAdvance(name->text()));
  }
}

}  // namespace
}  // namespace tormetgui
