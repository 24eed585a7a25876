// The keys, pastes and drops of the editor's fields in the real window: keys
// held with Alt, Ctrl or Meta type nothing into any field, an Alt+letter of a
// menu still opens it, AltGr types, a paste over a cost keeps what fits of
// its beginning, a paste into the model's ID only what it keeps a byte a
// character, and no field takes a dropped file. What a field sends is read
// from the echo of the model commands, which debugging switches on.
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <algorithm>
#include <set>
#include <utility>

#include "TormetWindowFixture.h"
#include "commands/CommandQueue.h"
#include "editor/EditorHooks.h"
#include "editor/PageTable.h"
#include "platform/Beep.h"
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
  // Each key typed over the field's selected text, before it and after it
  // leaves the text, and Tab then sends nothing.
  void ExpectEveryChordTypesNothing(ui::TMyEdit* field) {
    for (const test_support::Chord& chord : test_support::kCommandChords) {
      SCOPED_TRACE(field->objectName().toStdString() + " " + field->PelmarFormat + " " + chord.name);
      ClickInto(field);
      const std::string entered = field->text().toStdString();
      LinesSent();
      test_support::Press(field, chord);
      EXPECT_EQ(field->text().toStdString(), entered);
      for (const Qt::Key caret : {Qt::Key_Home, Qt::Key_End}) {
        QTest::keyClick(field, caret);
        test_support::Press(field, chord);
        EXPECT_EQ(field->text().toStdString(), entered);
      }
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

// AltGr types into a labour class's name (reported as the group switch).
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

// A paste over the whole text of a labour class's cost or of a phase's
// default cost keeps what fits of the clipboard's text from its beginning
// (three digits by the hour, six by the month); leaving the cell sends and
// stores that value.
TEST_F(FieldKeys, APasteOverTheSelectedCostKeepsTheBeginningThatFits) {
  ASSERT_EQ(Model().HoursPerPM, 152);
  struct Cell {
    const char* page;
    int row, column;
    int32_t* stored;
    const char* perHour;  // the line's beginning by the hour; the quoted value follows
    const char* perMonth;
  };
  const Cell cells[] = {{"LaborClasses1", 1, 2, &Model().LaborRates[1][1], "108  1 1  ", "23  1 1  "},
                        {"DefaultCost1", 2, 1, &Model().CostPerPM[1], "107 1  ", "27 1  "}};
  for (const Cell& at : cells) {
    for (const test_support::CostPaste& c : test_support::kCostPastes) {
      SCOPED_TRACE(std::string(at.page) + " " + c.shown + " pasted " + c.pasted);
      const bool perHour = c.limit == 3;
      const int hours = perHour ? 152 : 1;
      *at.stored = std::stoi(c.shown) * hours;
      ChooseMenuItem(perHour ? "DisplayCostinPersonHours1" : "DisplayCostinPersonMonths1");
      ChooseMenuItem(at.page);
      ui::TMyEdit* cell = form().Cell(at.row, at.column);
      ASSERT_EQ(cell->text().trimmed().toStdString(), c.shown);
      ASSERT_EQ(cell->MaxCharacters(), c.limit);
      QGuiApplication::clipboard()->setText(QString::fromLatin1(c.pasted));
      ClickInto(cell);
      ASSERT_EQ(cell->selectedText().toStdString(), c.shown);
      LinesSent();
      QTest::keyClick(cell, Qt::Key_V, Qt::ControlModifier);
      EXPECT_EQ(cell->text().toStdString(), c.text);
      QTest::keyClick(cell, Qt::Key_Tab);
      Settle();
      const std::string start = perHour ? at.perHour : at.perMonth;
      EXPECT_EQ(LinesSent(), std::vector<std::string>{start + "\"" + c.text + "\""});
      EXPECT_EQ(*at.stored, std::stoi(c.text) * hours);
      EXPECT_EQ(form().Cell(at.row, at.column)->text().trimmed().toStdString(), c.text);
    }
  }
}

// The model's ID is stored a byte a character, as every text of a model: a
// paste that would need more (a character that Windows-1252 does not have,
// or characters whose bytes would be read back as another character) is
// refused whole, with a beep, as a key of it is; the code page's own
// characters are taken, and the ID shows what the model keeps. An ID the
// model holds already keeps its characters, an undo included.
TEST_F(FieldKeys, APasteIntoTheModelIdIsKeptAByteACharacter) {
  struct Case {
    const char* held;  // the model's ID, its 4 bytes
    std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys;
    const char* pasted;  // the clipboard's text, UTF-8
    const char* shown;   // then, UTF-8
    const char* kept;    // the model's ID after Tab, its 4 bytes
  };
  const Qt::KeyboardModifiers none;
  const std::pair<Qt::Key, Qt::KeyboardModifiers> paste{Qt::Key_V, Qt::ControlModifier};
  const Case cases[] = {
      {"2000", {paste}, "\u20ac\u00fc\u65e5x", "2000", "2000"},
      {"2000", {paste}, "\u20ac\u00fcx", "\u20ac\u00fcx", "\x80\xfcx "},
      {"2000", {paste}, "\u00c3\u00a9", "2000", "2000"},
      {"2000", {paste}, "\U0001F600", "2000", "2000"},
      {"\xe6\x97\xa5 ", {{Qt::Key_End, none}, paste}, "x", "\u65e5x", "\xe6\x97\xa5x"},
      {"\xe6\x97\xa5 ", {{Qt::Key_Home, none}, {Qt::Key_Delete, none}, {Qt::Key_Z, Qt::ControlModifier}}, "",
       "\u65e5", "\xe6\x97\xa5 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.held) + " pasted " + c.pasted);
    std::copy_n(c.held, 4, Model().Year.begin());
    editor::editorHooks().ShowModelIdentity();
    ui::TMyEdit* id = Field("CalDBID");
    ClickInto(id);
    const bool refused = std::string(c.shown) == c.held;
    QGuiApplication::clipboard()->setText(QString::fromUtf8(c.pasted));
    platform::ResetBeepCount();
    for (const auto& [key, modifiers] : c.keys) QTest::keyClick(id, key, modifiers);
    EXPECT_EQ(id->text(), QString::fromUtf8(c.shown));
    EXPECT_EQ(platform::BeepCount(), refused ? 1 : 0);
    QTest::keyClick(id, Qt::Key_Tab);
    Settle();
    EXPECT_EQ(std::string(Model().Year.data(), 4), c.kept);
    EXPECT_EQ(Field("CalDBID")->text(), QString::fromUtf8(c.shown));
  }
}

// The editor's window opens no dropped file: a file dropped on a field or a
// cell is refused, and the field keeps its text.
TEST_F(FieldKeys, AFileDroppedOnAFieldIsRefused) {
  const std::string file = folder_.File("d1.pmt");
  const auto dropOn = [&](ui::TMyEdit* field) {
    SCOPED_TRACE(field->objectName().toStdString());
    ClickInto(field);
    const QString entered = field->text();
    LinesSent();
    EXPECT_FALSE(test_support::DropFileOn(field, file));
    EXPECT_EQ(field->text(), entered);
    QTest::keyClick(field, Qt::Key_Tab);
    Settle();
    EXPECT_EQ(LinesSent(), std::vector<std::string>{});
  };
  dropOn(Field("CalDBName"));
  dropOn(Field("CalDBID"));
  for (const char* page : {"Parameters1", "LaborClasses1"}) {
    for (ui::TMyEdit* cell : CellsOfEachKind(page)) dropOn(cell);
  }
  EXPECT_EQ(Model().Modified, 0);
}

}  // namespace
}  // namespace tormetgui
