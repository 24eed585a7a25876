// The keys of the editor's fields in the real window: keys held with Alt,
// Ctrl or Meta type nothing into any field, an Alt+letter of a menu still
// opens it, and AltGr types. What a field sends is read from the echo of the
// model commands, which debugging switches on.
#include <QMenu>
#include <set>
#include <utility>

#include "TormetWindowFixture.h"
#include "commands/CommandQueue.h"
#include "editor/PageTable.h"
#include "support/FieldKeyCases.h"

namespace tormetgui {
namespace {

class FieldKeys : public TormetWindowTest {
 protected:
  void SetUp() override {
    TormetWindowTest::SetUp();
    ASSERT_EQ(Start(), -1);
    core::DebugEnabled = true;
    mark_ = commands::LastCommands().echoed;
  }
  static models::ModelRecord& Model() { return *modelfiles::CurrentModel(); }
  // The model commands run since the last call, oldest first.
  std::vector<std::string> LinesSent() {
    const commands::CommandEcho& echo = commands::LastCommands();
    const long long count = std::min<long long>(echo.echoed - mark_, commands::kEchoLines);
    mark_ = echo.echoed;
    return std::vector<std::string>(echo.commands.end() - count, echo.commands.end());
  }
  ui::TMyEdit* Field(const char* name) { return form().findChild<ui::TMyEdit*>(QString::fromLatin1(name)); }
  // Focuses the field as a click does: its text is selected.
  void ClickInto(ui::TMyEdit* field) {
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(4, field->height() / 2));
    Settle();
    ASSERT_TRUE(field->hasFocus());
  }
  // The page's shown and enabled cells, one of each picture and limit.
  std::vector<ui::TMyEdit*> CellsOfEachKind(const char* page) {
    ChooseMenuItem(page);
    std::vector<ui::TMyEdit*> cells;
    std::set<std::pair<std::string, int>> kinds;
    for (int r = 1; r <= editor::kCellRows; ++r) {
      for (int c = 1; c <= editor::kCellColumns; ++c) {
        ui::TMyEdit* cell = form().Cell(r, c);
        if (!cell->isVisible() || !cell->isEnabled()) continue;
        if (kinds.insert({cell->PelmarFormat, cell->MaxCharacters()}).second) cells.push_back(cell);
      }
    }
    return cells;
  }
  // Each key typed over the field's selected text and at its end leaves the
  // text, and Tab then sends nothing.
  void ExpectEveryChordTypesNothing(ui::TMyEdit* field) {
    for (const test_support::Chord& chord : test_support::kCommandChords) {
      SCOPED_TRACE(field->objectName().toStdString() + " " + field->PelmarFormat + " " + chord.name);
      ClickInto(field);
      const std::string entered = field->text().toStdString();
      LinesSent();
      test_support::Press(field, chord);
      EXPECT_EQ(field->text().toStdString(), entered);
      QTest::keyClick(field, Qt::Key_End);
      test_support::Press(field, chord);
      EXPECT_EQ(field->text().toStdString(), entered);
      QTest::keyClick(field, Qt::Key_Tab);
      Settle();
      EXPECT_FALSE(field->hasFocus());
      EXPECT_EQ(LinesSent(), std::vector<std::string>{});
    }
  }

  long long mark_ = 0;
};

// At start the model's name has the keyboard, its text selected: Alt+D and
// Alt+E (no menu has either) leave it, a click on a menu commits nothing, and
// the model stays unmodified.
TEST_F(FieldKeys, AltLettersLeaveTheModelNameOfAFreshStart) {
  ui::TMyEdit* name = Field("CalDBName");
  ASSERT_TRUE(name->hasFocus());
  EXPECT_EQ(name->selectedText(), QStringLiteral("COCOMO_II.2000_Waterfall"));
  QTest::keyClick(name, Qt::Key_D, Qt::AltModifier);
  QTest::keyClick(name, Qt::Key_E, Qt::AltModifier);
  EXPECT_EQ(name->text(), QStringLiteral("COCOMO_II.2000_Waterfall"));
  ChooseMenuItem("LaborClasses1");
  EXPECT_EQ(LinesSent(), std::vector<std::string>{});
  EXPECT_EQ(Model().Modified, 0);
  EXPECT_EQ(name->text(), QStringLiteral("COCOMO_II.2000_Waterfall"));
}

TEST_F(FieldKeys, KeysHeldWithAltCtrlOrMetaTypeNothingInAnyField) {
  for (const char* name : {"CalDBName", "CalDBShortName", "CalDBComment"}) ExpectEveryChordTypesNothing(Field(name));
  for (const char* page : {"Parameters1", "LaborClasses1", "DefaultCost1", "Activities1", "Sizes1", "Complexity1"}) {
    for (ui::TMyEdit* cell : CellsOfEachKind(page)) ExpectEveryChordTypesNothing(cell);
  }
  EXPECT_EQ(Model().Modified, 0);
}

TEST_F(FieldKeys, AnAltLetterOfAMenuOpensTheMenu) {
  ui::TMyEdit* name = Field("CalDBName");
  ASSERT_TRUE(name->hasFocus());
  QTest::keyClick(name, Qt::Key_F, Qt::AltModifier);
  auto* file = form().findChild<QMenu*>(QStringLiteral("File1"));
  ASSERT_NE(file, nullptr);
  EXPECT_TRUE(QTest::qWaitFor([file] { return file->isVisible(); }));
  EXPECT_EQ(name->text(), QStringLiteral("COCOMO_II.2000_Waterfall"));
  QTest::keyClick(file, Qt::Key_Escape);
  EXPECT_TRUE(QTest::qWaitFor([file] { return !file->isVisible(); }));
  EXPECT_EQ(LinesSent(), std::vector<std::string>{});
}

// AltGr types into a labour class's name, however the platform reports it.
TEST_F(FieldKeys, AnAltGrCharacterIsTyped) {
  ChooseMenuItem("LaborClasses1");
  int n = 0;
  for (const test_support::Chord& chord : test_support::kAltGrChords) {
    SCOPED_TRACE(chord.name);
    const std::string typed = "R&D " + std::to_string(++n);
    ui::TMyEdit* cell = form().Cell(1, 1);
    ClickInto(cell);
    LinesSent();
    QTest::keyClicks(cell, QString::fromStdString(typed));
    test_support::Press(cell, chord);
    EXPECT_EQ(cell->text().toStdString(), typed + "@");
    QTest::keyClick(cell, Qt::Key_Tab);
    Settle();
    EXPECT_EQ(LinesSent(), std::vector<std::string>{"24  1  \"" + typed + "@\""});
  }
}

}  // namespace
}  // namespace tormetgui
