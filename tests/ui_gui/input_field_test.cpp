// The input fields driven with keys: what the picture lets through, what a
// commit sends, and what Escape, an unchanged value, the arrows and a paste do.
#include <QClipboard>
#include <QStackedWidget>
#include <QGuiApplication>
#include <QMenu>
#include <QShortcut>
#include <QTest>

#include "MainWindowFixture.h"
#include "support/FieldKeyCases.h"
#include "support/WideText.h"
#include "ui/main/FileCommandLine.h"
#include "ui/controls/InputPictures.h"
#include "ui/controls/InputProtocol.h"
#include "core/Estimate.h"
#include "core/Hooks.h"
#include "core/Messages.h"
#include "platform/qt/WindowPrint.h"

namespace {

using ui_test::MainWindowTest;

// Keys typed into an empty field (after entering it, its text selected).
struct TypingCase {
  const char* field;    // a field of the main window, or "" for a free field
  const char* picture;  // the free field's picture
  const char* keys;
  const char* text;     // the text before Enter
  int beeps;
  const char* line;     // the line Enter sends; "" for none
};

const TypingCase kTypingCases[] = {
    {"CEDSI", "", "12a3", "123", 1, "DSI \"123\""},
    {"EName", "", "New\"Name", "NewName", 1, "ESTNAME \"NewName\""},
    {"EName", "", "1Plan", "Plan", 1, "ESTNAME \"Plan\""},
    {"EName", "", "A{b}", "Ab", 2, "ESTNAME \"Ab\""},
    {"EID", "", "A\"BCDE", "ABCD", 1, "ESTID \"ABCD\""},
    {"CPI", "", "73", "3", 1, "CPI \"3\""},
    {"DelayPS", "", "123", "12", 1, "WSDELAY 1 101 \"12\""},
    {"TotalInputDuration", "", "1000.5", "100.5", 1, "WSSCHEDULE t \"100.5\""},
    {"", "X.XX", "12", "1", 1, "WORD \"1\""},
    {"", "X.XX", ".", ".", 0, "WORD \".\""},
    {"", "X.XX", "9.99", "9.99", 0, "WORD \"9.99\""},
    {"", "X.XXXX", "9.99999", "9.9999", 1, "WORD \"9.9999\""},
    {"", "PX.X", "-9.9", "-9.9", 0, "WORD \"-9.9\""},
    {"", "PX.X", "-10", "-1", 1, "WORD \"-1\""},
    {"", "XXXXXXXX.X", "99999999.99", "99999999.9", 1, "WORD \"99999999.9\""},
    {"", "5", "6x5", "5", 2, "WORD \"5\""},
    {"", "T", "a\"b", "ab", 1, "WORD \"ab\""},
    {"", "Q", "12", "0", 2, "WORD \"0\""},
    // Characters no single byte holds are refused as every other character
    // outside the key filter is, never kept as "?".
    {"Comment", "", "a\u65e5\u672cb", "ab", 2, "COMMENT \"ab\""},
    {"EComment", "", "x\U0001F600y", "xy", 1, "ESTCOMM \"xy\""},
    {"EID", "", "A\u03a9B", "AB", 1, "ESTID \"AB\""},
    {"EName", "", "P\u65e5", "P", 1, "ESTNAME \"P\""},
    {"", "I", "1\U0001F600", "1", 1, "WORD \"1\""},
};

class InputFieldTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    Start();
  }
  // A free field on the Descr. page, with that picture and the command word WORD.
  ui::TMyEdit* FreeField(const char* picture) {
    auto* field = new ui::TMyEdit(form().Field("Comment")->parentWidget());
    field->setObjectName(QStringLiteral("FreeField"));
    field->PelmarCommand = "WORD";
    field->PelmarFormat = std::string(picture);
    field->setGeometry(10, 200, 200, 23);
    return field;
  }
  // The Schedule page's fields take input only in their schedule mode: the
  // phases' in mode 2, the total in mode 1.
  void EnableByScheduleMode(const std::string& field) {
    if (field != "DelayPS" && field != "TotalInputDuration") return;
    core::curest->schedmode = field == "DelayPS" ? 2 : 1;
    core::hooks().FillInSchedulePage();
  }
  // Shows the field's page and gives the field the focus, as a click does.
  ui::TMyEdit* EnterField(ui::TMyEdit* field) {
    for (QWidget* w = field; w != nullptr; w = w->parentWidget()) {
      if (auto* notebook = qobject_cast<QStackedWidget*>(w->parentWidget())) notebook->setCurrentWidget(w);
    }
    field->show();
    field->setFocus(Qt::MouseFocusReason);
    Settle();
    return field;
  }
};

TEST_F(InputFieldTest, TypedKeysAreFilteredByThePictureAndEnterSendsOneLine) {
  for (const TypingCase& c : kTypingCases) {
    SCOPED_TRACE(std::string(c.field) + c.picture + " keys " + c.keys);
    ui::TMyEdit* field = c.field[0] != '\0' ? form().Field(c.field) : FreeField(c.picture);
    ASSERT_NE(field, nullptr);
    EnableByScheduleMode(c.field);
    EnterField(field);
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    LinesSent();
    platform::ResetBeepCount();
    ui_test::TypeCharacters(field, QString::fromUtf8(c.keys));
    EXPECT_EQ(field->Text(), c.text);
    EXPECT_EQ(platform::BeepCount(), c.beeps);
    QTest::keyClick(field, Qt::Key_Return);
    Settle();
    std::vector<std::string> expected;
    if (c.line[0] != '\0') expected.emplace_back(c.line);
    EXPECT_EQ(LinesSent(), expected);
    EXPECT_FALSE(field->hasFocus());
    if (c.field[0] == '\0') delete field;
  }
}

// The single characters each picture takes into a field whose text is
// selected: "" for the decimal pictures means digits and the point.
struct PictureCharacters {
  const char* picture;
  const char* start;  // the field's text before the key
  bool (*takes)(char);
};

bool Letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool Digit(char c) { return c >= '0' && c <= '9'; }
bool DigitOrPoint(char c) { return Digit(c) || c == '.'; }

const PictureCharacters kPictureCharacters[] = {
    {"N", "Z", Letter},
    {"T", "Z", [](char c) { return c != '"'; }},
    {"I", "1", Digit},
    {"5", "1", [](char c) { return c >= '0' && c <= '5'; }},
    {"X.XX", "1", DigitOrPoint},
    {"X.XXX", "1", DigitOrPoint},
    {"X.XXXX", "1", DigitOrPoint},
    {"XX.X", "1", DigitOrPoint},
    {"XX.XX", "1", DigitOrPoint},
    {"XXX.X", "1", DigitOrPoint},
    {"XXX.XX", "1", DigitOrPoint},
    {"XXX.XXX", "1", DigitOrPoint},
    {"XXX.XXXX", "1", DigitOrPoint},
    {"XXXXXXXX.X", "1", DigitOrPoint},
    {"PX.X", "1", [](char c) { return DigitOrPoint(c) || c == '-'; }},
};

// Every printable character is a character: none of them moves the focus to
// a neighbour or commits, whatever key code the platform shares with it.
TEST_F(InputFieldTest, EveryPrintableCharacterIsTypedAsACharacterInEveryPicture) {
  for (const PictureCharacters& p : kPictureCharacters) {
    ui::TMyEdit* field = FreeField(p.picture);
    ui::TMyEdit* neighbour = FreeField(p.picture);
    neighbour->setObjectName(QStringLiteral("Neighbour"));
    neighbour->move(220, 200);
    field->PelmarAbove = field->PelmarBelow = field->PelmarPrev = field->PelmarNext = neighbour;
    for (char c = ' '; c <= '~'; ++c) {
      SCOPED_TRACE(std::string("picture ") + p.picture + " character '" + c + "'");
      field->SetText(p.start);
      EnterField(field);
      LinesSent();
      platform::ResetBeepCount();
      QTest::keyClicks(field, QString(QLatin1Char(c)));
      Settle();
      const bool taken = p.takes(c);
      const std::string text = taken ? std::string(1, c) : std::string(p.start);
      EXPECT_TRUE(field->hasFocus());
      EXPECT_EQ(field->Text(), text);
      EXPECT_EQ(platform::BeepCount(), taken ? 0 : 1);
      EXPECT_EQ(LinesSent(), std::vector<std::string>{});
      QTest::keyClick(field, Qt::Key_Return);
      Settle();
      std::vector<std::string> expected;
      if (text != p.start) expected.push_back("WORD \"" + text + "\"");
      EXPECT_EQ(LinesSent(), expected);
    }
    delete neighbour;
    delete field;
  }
}

TEST_F(InputFieldTest, AnUnchangedValueSendsNothingAndShowsItsEntryTextAgain) {
  ui::TMyEdit* size = form().Field("CEDSI");
  const std::string entry = size->Text();
  ASSERT_EQ(entry, "       0");
  EnterField(size);
  EXPECT_EQ(size->Text(), "0");  // edited without its blanks
  size->clearFocus();
  Settle();
  EXPECT_EQ(LinesSent(), std::vector<std::string>{});
  EXPECT_EQ(size->Text(), entry);
}

TEST_F(InputFieldTest, EscapeRestoresTheEntryTextAndSendsNothing) {
  ui::TMyEdit* name = EnterField(form().Field("CName"));
  QTest::keyClicks(name, QStringLiteral("Other"));
  QTest::keyClick(name, Qt::Key_Escape);
  Settle();
  EXPECT_EQ(name->Text(), "Component1");
  EXPECT_EQ(LinesSent(), std::vector<std::string>{});
}

// Return and Escape leave the field also where its window has not got the
// keyboard back yet: a box the field's commit raised has closed, its field
// given the keyboard back, and the window system has not yet made the window
// active again (an X server on a busy machine). Once the window is active,
// the field is no longer its control, so that a key typed then edits nothing.
TEST_F(InputFieldTest, ReturnAndEscapeLeaveTheFieldBeforeItsWindowHasTheKeyboardBack) {
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
    SCOPED_TRACE(key == Qt::Key_Return ? "Return" : "Escape");
    ui::TMyEdit* size = EnterField(form().Field("CEDSI"));
    ASSERT_TRUE(size->hasFocus());
    QTest::keyClick(size, Qt::Key_4);
    QWidget box;
    box.show();
    Settle();
    ASSERT_TRUE(box.isActiveWindow());
    box.hide();
    ASSERT_EQ(form().focusWidget(), size);
    ASSERT_FALSE(form().isActiveWindow());
    QTest::keyClick(size, key);
    Settle();
    EXPECT_TRUE(form().isActiveWindow());
    EXPECT_NE(QApplication::focusWidget(), size);
    EXPECT_FALSE(size->State.Editing);
  }
}

// A key typed into the field as its window gets the keyboard back, before
// the window has run what its activation set off (the field entered anew):
// the key is typed into the field entered, never dropped by that entry.
TEST_F(InputFieldTest, AKeyTypedAheadAsTheWindowGetsTheKeyboardBackIsTyped) {
  ui::TMyEdit* size = EnterField(form().Field("CEDSI"));
  QWidget other;
  other.show();
  QApplication::setActiveWindow(&other);
  Settle();
  ASSERT_FALSE(size->State.Editing);
  other.hide();
  QApplication::setActiveWindow(&form());
  ASSERT_TRUE(size->hasFocus());
  QTest::keyClick(size, Qt::Key_7);
  Settle();
  EXPECT_EQ(size->Text(), "7");
  EXPECT_TRUE(size->State.Editing);
}

TEST_F(InputFieldTest, AnInvalidNameIsNeverSent) {
  ui::TMyEdit* name = EnterField(form().Field("EName"));
  QTest::keyClick(name, Qt::Key_Backspace);
  QTest::keyClick(name, Qt::Key_Return);
  EXPECT_EQ(name->Text(), "Estimate1");
  EXPECT_EQ(LinesSent(), std::vector<std::string>{});
}

TEST_F(InputFieldTest, ResendingTheSameSizeTypedAgainSendsTheSizeLine) {
  ui::TMyEdit* size = EnterField(form().Field("CEDSI"));
  QTest::keyClicks(size, QStringLiteral("0"));
  QTest::keyClick(size, Qt::Key_Return);
  EXPECT_EQ(LinesSent(), std::vector<std::string>{"DSI \"0\""});
  // An emptied number field commits as 0.
  commands::RealDoCommand("BRAK \"5\"");
  LinesSent();
  ui::TMyEdit* revl = EnterField(form().Field("BRAK"));
  QTest::keyClick(revl, Qt::Key_End);
  QTest::keyClick(revl, Qt::Key_Backspace);
  EXPECT_EQ(revl->Text(), "0");
  QTest::keyClick(revl, Qt::Key_Return);
  EXPECT_EQ(LinesSent(), std::vector<std::string>{"BRAK \"0\""});
}

TEST_F(InputFieldTest, ArrowsMoveToTheNeighbourOrCommitInPlace) {
  ui::TMyEdit* estimate = EnterField(form().Field("EName"));
  QTest::keyClicks(estimate, QStringLiteral("Plan"));
  QTest::keyClick(estimate, Qt::Key_Down);
  Settle();
  EXPECT_TRUE(form().Field("CName")->hasFocus());
  EXPECT_EQ(LinesSent(), std::vector<std::string>{"ESTNAME \"Plan\""});
  // Up from the top row has no field above: commit in place, editing goes on.
  ui::TMyEdit* id = EnterField(form().Field("EID"));
  QTest::keyClicks(id, QStringLiteral("P1"));
  QTest::keyClick(id, Qt::Key_Up);
  Settle();
  EXPECT_TRUE(id->hasFocus());
  EXPECT_TRUE(id->State.Editing);
  EXPECT_EQ(LinesSent(), std::vector<std::string>{"ESTID \"P1\""});
  // Left and Right move the caret while editing.
  QTest::keyClick(id, Qt::Key_Left);
  EXPECT_TRUE(id->hasFocus());
  EXPECT_TRUE(id->State.Editing);
}

TEST_F(InputFieldTest, APasteThatBreaksThePictureIsUndoneWithABeep) {
  ui::TMyEdit* id = EnterField(form().Field("EID"));
  QTest::keyClicks(id, QStringLiteral("AB"));
  QGuiApplication::clipboard()->setText(QStringLiteral("\"x"));
  id->paste();  // as the context menu does: no key event
  EXPECT_EQ(id->Text(), "AB");
  EXPECT_EQ(platform::BeepCount(), 1);
  QGuiApplication::clipboard()->setText(QStringLiteral("CD"));
  QTest::keyClick(id, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(id->Text(), "ABCD");
  EXPECT_EQ(platform::BeepCount(), 1);
}

// A text field of three typed characters given a longer text by the program:
// what does not fit leaves the text whole; what fits in part keeps its
// beginning, as in a field within its limit.
TEST_F(InputFieldTest, AKeyOrPasteThatDoesNotFitLeavesTheTextAsItWas) {
  struct Case {
    const char* shown;
    std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys;
    const char* pasted;  // the clipboard's text
    const char* text;    // after the keys, in UTF-8
    const char* line;    // what Enter sends; "" for none
  };
  const Qt::KeyboardModifiers none;
  const std::pair<Qt::Key, Qt::KeyboardModifiers> paste{Qt::Key_V, Qt::ControlModifier};
  const Case cases[] = {
      {"R&D 5%", {{Qt::Key_End, none}, {Qt::Key_X, none}}, "", "R&D 5%", ""},
      {"R&D 5%", {{Qt::Key_Home, none}, {Qt::Key_X, none}}, "", "R&D 5%", ""},
      {"QA 5", {{Qt::Key_End, none}, {Qt::Key_Left, Qt::ShiftModifier}, {Qt::Key_X, none}}, "", "QA 5", ""},
      {"R&D 5%", {{Qt::Key_End, none}, paste}, "(2)", "R&D 5%", ""},
      {"R&D 5%", {{Qt::Key_Home, none}, paste}, "\U0001F600", "R&D 5%", ""},
      {"caf\xe9", {{Qt::Key_End, none}, paste}, "\u00e9", "caf\u00e9", ""},
      // Undone, the removed character does not come back past the limit,
      // and the field goes on checking what is typed.
      {"QA 5", {{Qt::Key_End, none}, {Qt::Key_Backspace, none}, {Qt::Key_Z, Qt::ControlModifier}, {Qt::Key_X, none}},
       "", "QA ", "WORD \"QA \""},
      {"R&D 5%", {{Qt::Key_Z, none}}, "", "z", "WORD \"z\""},
      {"ab", {{Qt::Key_End, none}, paste}, "xyz", "abx", "WORD \"abx\""},
      // Over a selection in the middle: the pasted text ends as the selection
      // did, and still only its beginning is kept.
      {"abc", {{Qt::Key_Home, none}, {Qt::Key_Right, none}, {Qt::Key_Right, Qt::ShiftModifier}, paste}, "xyb", "axc",
       "WORD \"axc\""},
      // A full field: what is put before its text is refused, even when it is
      // the character the text begins with.
      {"131", {{Qt::Key_Home, none}, {Qt::Key_1, none}}, "", "131", ""},
      {"131", {{Qt::Key_Home, none}, paste}, "1", "131", ""},
      {"131", {{Qt::Key_Home, none}, {Qt::Key_Right, none}, paste}, "3", "131", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.shown) + " pasted " + c.pasted);
    ui::TMyEdit* field = FreeField("T");
    field->SetMaxCharacters(3);
    field->SetText(c.shown);
    EnterField(field);
    LinesSent();
    QGuiApplication::clipboard()->setText(QString::fromUtf8(c.pasted));
    for (const auto& [key, modifiers] : c.keys) QTest::keyClick(field, key, modifiers);
    Settle();
    EXPECT_EQ(field->text(), QString::fromUtf8(c.text));
    QTest::keyClick(field, Qt::Key_Return);
    Settle();
    std::vector<std::string> expected;
    if (c.line[0] != '\0') expected.emplace_back(c.line);
    EXPECT_EQ(LinesSent(), expected);
    delete field;
  }
}

// A key held with Alt, Ctrl or Meta is a command, never a character: in a
// field of every picture, limited or not, over the selected text, before it
// and after it, it leaves the text as it was, without a beep, and leaving the
// field with Tab sends nothing.
TEST_F(InputFieldTest, KeysHeldWithAltCtrlOrMetaTypeNothing) {
  std::vector<ui::TMyEdit*> fields;
  for (const PictureCharacters& p : kPictureCharacters) {
    for (const int limit : {0, 8}) {
      ui::TMyEdit* field = FreeField(p.picture);
      if (limit > 0) field->SetMaxCharacters(limit);
      field->SetText(p.start);
      fields.push_back(field);
    }
  }
  for (const char* name : {"EName", "EID", "EComment", "CEDSI", "BRAK"}) fields.push_back(form().Field(name));
  fields.push_back(form().LaborNameEdit[0]);
  fields.push_back(form().LaborRateEdit[0]);
  for (ui::TMyEdit* field : fields) {
    for (const test_support::Chord& chord : test_support::kCommandChords) {
      SCOPED_TRACE(field->objectName().toStdString() + " " + field->PelmarFormat + " limit " +
                   std::to_string(field->MaxCharacters()) + " " + chord.name);
      EnterField(field);
      const std::string entered = field->text().toStdString();
      LinesSent();
      platform::ResetBeepCount();
      test_support::Press(field, chord);
      EXPECT_EQ(field->text().toStdString(), entered);
      for (const Qt::Key caret : {Qt::Key_Home, Qt::Key_End}) {
        QTest::keyClick(field, caret);
        test_support::Press(field, chord);
        Settle();
        EXPECT_EQ(field->text().toStdString(), entered);
      }
      EXPECT_EQ(platform::BeepCount(), 0);
      QTest::keyClick(field, Qt::Key_Tab);
      Settle();
      EXPECT_FALSE(field->hasFocus());
      EXPECT_EQ(LinesSent(), std::vector<std::string>{});
    }
  }
  for (ui::TMyEdit* field : fields) {
    if (field->objectName() == QStringLiteral("FreeField")) delete field;
  }
}

// The estimate's name selected with Ctrl+A, then Alt+Z: the name stays, and
// Tab sends nothing.
TEST_F(InputFieldTest, AnAltLetterOverTheSelectedNameLeavesIt) {
  ui::TMyEdit* name = EnterField(form().Field("EName"));
  QTest::keyClick(name, Qt::Key_End);
  QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(name->selectedText(), QStringLiteral("Estimate1"));
  QTest::keyClick(name, Qt::Key_Z, Qt::AltModifier);
  QTest::keyClick(name, Qt::Key_Tab);
  Settle();
  EXPECT_EQ(name->Text(), "Estimate1");
  EXPECT_EQ(LinesSent(), std::vector<std::string>{});
}

// An Alt+letter that a menu has as its mnemonic still opens that menu, and
// the field keeps its text.
TEST_F(InputFieldTest, AnAltLetterOfAMenuOpensTheMenu) {
  ui::TMyEdit* name = EnterField(form().Field("EName"));
  QTest::keyClick(name, Qt::Key_F, Qt::AltModifier);
  auto* file = form().findChild<QMenu*>(QStringLiteral("File1"));
  ASSERT_NE(file, nullptr);
  EXPECT_TRUE(QTest::qWaitFor([file] { return file->isVisible(); }));
  EXPECT_EQ(name->Text(), "Estimate1");
  QTest::keyClick(file, Qt::Key_Escape);
  EXPECT_TRUE(QTest::qWaitFor([file] { return !file->isVisible(); }));
  EXPECT_EQ(LinesSent(), std::vector<std::string>{});
}

// AltGr types the character it makes, reported as the group switch, and the
// field sends it.
TEST_F(InputFieldTest, AnAltGrCharacterIsTyped) {
  int n = 0;
  for (const test_support::Chord& chord : test_support::kAltGrChords) {
    SCOPED_TRACE(chord.name);
    const std::string typed = "R&D " + std::to_string(++n);
    ui::TMyEdit* comment = EnterField(form().Field("EComment"));
    QTest::keyClicks(comment, QString::fromStdString(typed));
    test_support::Press(comment, chord);
    EXPECT_EQ(comment->Text(), typed + "@");
    QTest::keyClick(comment, Qt::Key_Tab);
    Settle();
    EXPECT_EQ(LinesSent(), std::vector<std::string>{"ESTCOMM \"" + typed + "@\""});
  }
}

// The keys the field handles itself with Ctrl held go on working.
TEST_F(InputFieldTest, TheFieldsOwnCtrlKeysStillWork) {
  ui::TMyEdit* id = EnterField(form().Field("EID"));
  QTest::keyClicks(id, QStringLiteral("AB"));
  QTest::keyClick(id, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(id, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("AB"));
  QTest::keyClick(id, Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(id->Text(), "");
  QTest::keyClick(id, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(id->Text(), "AB");
  QTest::keyClick(id, Qt::Key_End);
  QTest::keyClick(id, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(id->Text(), "ABAB");
  EXPECT_EQ(platform::BeepCount(), 0);
}

// A key held with Ctrl that the field does not take goes on to the window:
// Ctrl+P prints it, and a shortcut of the window runs though it is one of
// Qt's editing keys (Ctrl+Y redoes in a line edit of Qt's).
TEST_F(InputFieldTest, AKeyTheFieldDoesNotTakeGoesOnToTheWindow) {
  QString printed;
  platform::SetWindowPrintSink([&printed](const QString& title, const QImage&) {
    printed = title;
    return true;
  });
  int redone = 0;
  auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Y), &form());
  QObject::connect(shortcut, &QShortcut::activated, [&redone] { ++redone; });
  ui::TMyEdit* name = EnterField(form().Field("EName"));
  QTest::keyClick(name, Qt::Key_P, Qt::ControlModifier);
  QTest::keyClick(name, Qt::Key_Y, Qt::ControlModifier);
  Settle();
  platform::SetWindowPrintSink(nullptr);
  delete shortcut;
  EXPECT_EQ(printed, form().windowTitle());
  EXPECT_EQ(redone, 1);
  EXPECT_TRUE(name->hasFocus());
  EXPECT_EQ(name->Text(), "Estimate1");
  EXPECT_EQ(LinesSent(), std::vector<std::string>{});
}

TEST_F(InputFieldTest, AClickOnAFieldNoLongerEditedEntersItAfresh) {
  ui::TMyEdit* id = EnterField(form().Field("EID"));
  QTest::keyClick(id, Qt::Key_Return);
  EXPECT_FALSE(id->State.Editing);
  id->setFocus();  // the focus comes back without an enter (as after a menu)
  id->State.Editing = false;
  QTest::mouseClick(id, Qt::LeftButton);
  Settle();
  EXPECT_TRUE(id->hasFocus());
  EXPECT_TRUE(id->State.Editing);
}

TEST_F(InputFieldTest, TheWizardsWordsSendNothing) {
  bool wizardOpen = true;
  ui::SetWizardPresentQuery([&wizardOpen] { return wizardOpen; });
  struct Case {
    const char* command;
    const char* text;  // after leaving the field
  } cases[] = {{"wizard_DSI", "     123"}, {"wizard_ESTNAME", "123"}, {"", "123"}};
  for (const Case& c : cases) {
    ui::TMyEdit* field = FreeField("I");
    field->PelmarCommand = c.command;
    EnterField(field);
    QTest::keyClicks(field, QStringLiteral("123"));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(field->Text(), c.text) << c.command;
    EXPECT_EQ(LinesSent(), std::vector<std::string>{}) << c.command;
    delete field;
  }
  ui::SetWizardPresentQuery(nullptr);
}

// A text is cut to what a quoted argument holds, in characters of any width,
// on a whole character.
TEST(CommittedLineTest, ALongTextIsCutToWhatAQuotedTokenHolds) {
  using test_support::WideText;
  for (int bytes = 1; bytes <= 4; ++bytes) {
    EXPECT_EQ(ui::CommittedLine("COMMENT", WideText(bytes, 70)), "COMMENT \"" + WideText(bytes, 70) + "\"");
    EXPECT_EQ(ui::CommittedLine("COMMENT", WideText(bytes, 300)), "COMMENT \"" + WideText(bytes, 253) + "\"");
  }
  EXPECT_EQ(ui::CommittedLine("COMMENT", ""), "COMMENT \"\"");
}

TEST(FileCommandLineTest, APathTheLineCannotCarryWholeIsRefused) {
  platform::ScriptedMessageBoxes boxes;
  platform::ScopedMessageBoxes scope(boxes);
  core::BuildMessageTables();
  EXPECT_EQ(ui::FileCommandLine("LOAD", "/tmp/a b.pmt"), "LOAD \"/tmp/a b.pmt\"");
  for (const std::string& bad : {std::string("/tmp/say\"hi\".pmt"), "/tmp/" + std::string(260, 'x')}) {
    core::ClearLastErrorCode();
    EXPECT_EQ(ui::FileCommandLine("LOAD", bad), std::nullopt);
    EXPECT_EQ(core::LastErrorCode(), 23);
  }
}

TEST(InputPictureTest, UpperBoundsLieJustAboveTheLargestShownValue) {
  struct Case {
    const char* picture;
    const char* text;
    bool kept;
  } cases[] = {{"X.XX", "9.9901", true},   {"X.XX", "9.9902", false}, {"XX.X", "99.9001", true},
               {"XX.X", "99.91", false},   {"PX.X", "-9.9", true},    {"PX.X", "-9.91", false},
               {"PX.X", "-", true},        {"XX.X", "-", false},      {"I", "12x", false},
               {"N", "a b", true},         {"N", "a'b", false},       {"T", "say \"x\"", false}};
  for (const Case& c : cases) {
    EXPECT_EQ(ui::PictureAcceptsText(c.picture, c.text), c.kept) << c.picture << " " << c.text;
  }
}

}  // namespace
