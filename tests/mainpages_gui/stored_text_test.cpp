// Texts beyond Windows-1252 in the main window and the Commands window: what a
// UTF-8 command file stores shows as written in every field and list, and
// what the user types or pastes is kept, saved and shown back exactly.
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QListWidget>
#include <QStackedWidget>
#include <QTest>
#include <algorithm>
#include <fstream>
#include <functional>

#include "PagesFixture.h"
#include "commands/EstimateFileReader.h"
#include "commands/gui/CommandForm.h"
#include "core/Component.h"
#include "core/Messages.h"
#include "platform/Beep.h"
#include "support/TempDir.h"
#include "support/WideText.h"
#include "ui/controls/MyEdit.h"

namespace {

using test_support::WideText;

const char* const kEstimateComment = "Sch\xC3\xA4tzung f\xC3\xBCr Gr\xC3\xB6\xC3\x9F" "e \xE2\x80\x94 caf\xC3\xA9 "
                                     "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E";
const char* const kComponentComment = "Komponente \xC3\xBC \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80";
const char* const kEstimateId = "\xCE\xA9" "1";
const char* const kLaborName = "Pr\xC3\xBC" "fer \xE6\x97\xA5";

class StoredTextTest : public pages_test::PagesTest {
 protected:
  void TearDown() override {
    commandsWindow_.reset();
    PagesTest::TearDown();
  }
  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = dir_.File(name);
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  commands::TCommandForm& CommandsWindow() {
    if (!commandsWindow_) commandsWindow_ = std::make_unique<commands::TCommandForm>();
    commandsWindow_->show();
    return *commandsWindow_;
  }
  std::vector<QString> PreviousCommands() {
    std::vector<QString> items;
    QListWidget* list = CommandsWindow().CommandList();
    for (int i = 0; i < list->count(); ++i) items.push_back(list->item(i)->text());
    return items;
  }
  bool PreviousCommandsHold(const QString& text) {
    for (const QString& item : PreviousCommands()) {
      if (item.contains(text)) return true;
    }
    return false;
  }
  ui::TMyEdit* EnterField(const char* name) { return EnterField(form().Field(name)); }
  ui::TMyEdit* EnterField(ui::TMyEdit* field) {
    for (QWidget* w = field; w != nullptr; w = w->parentWidget()) {
      if (auto* notebook = qobject_cast<QStackedWidget*>(w->parentWidget())) notebook->setCurrentWidget(w);
    }
    field->setFocus(Qt::MouseFocusReason);
    Settle();
    return field;
  }
  // Saves the estimate, renames the one in memory (to a name no other
  // estimate has) and blanks its texts, and opens the file again: the estimate
  // read back is current and shown.
  void SaveAndReadBack(const std::string& renamed = "Before") {
    const std::string path = dir_.File("saved.pmt");
    Run("save \"" + path + "\"");
    ASSERT_EQ(core::LastError, -1);
    for (const std::string& line : {"estname " + renamed, std::string("estcomment \"-\""), std::string("comment \"-\"")})
      Run(line);
    commands::ReadTextEstimateFile(path);
    ASSERT_EQ(core::LastError, -1);
    ASSERT_EQ(core::curest->name.str(), "Paged");
    FillAll();
  }

  test_support::TempDir dir_{"stored_text"};
  std::unique_ptr<commands::TCommandForm> commandsWindow_;
};

// Every place of the main window and the Commands window that shows a stored
// text, after `read` of a UTF-8 command file.
TEST_F(StoredTextTest, EveryPlaceShowsTheTextOfAUtf8CommandFileAsWritten) {
  StartWith(pages_test::kCocomoII);
  CommandsWindow();
  const std::string file = Write("utf8.cmd", std::string("estcomment \"") + kEstimateComment + "\"\r\n" +
                                                 "estid \"" + kEstimateId + "\"\r\ncomment \"" + kComponentComment +
                                                 "\"\r\nwsname 0 \"" + kLaborName + "\"\r\n");
  Run("read \"" + file + "\"");
  ASSERT_EQ(core::LastError, -1);
  FillAll();
  struct Place {
    const char* what;
    std::function<QString()> shown;
    const char* expected;
  } places[] = {
      {"estimate description", [this] { return form().Field("EComment")->text(); }, kEstimateComment},
      {"component description", [this] { return form().Field("Comment")->text(); }, kComponentComment},
      {"estimate ID", [this] { return form().Field("EID")->text(); }, kEstimateId},
      {"labor class name", [this] { return form().LaborNameEdit[0]->text(); }, kLaborName},
  };
  for (const Place& p : places) {
    SCOPED_TRACE(p.what);
    EXPECT_EQ(p.shown(), QString::fromUtf8(p.expected));
  }
  Run(std::string("estcomment \"") + kEstimateComment + "\"");
  Settle();
  EXPECT_TRUE(PreviousCommandsHold(QString::fromUtf8(kEstimateComment)));
  EXPECT_FALSE(PreviousCommandsHold(QStringLiteral("Sch\u00c3\u00a4tzung")));
}

// A line typed into the Commands window keeps every character: it is run as
// typed, listed as typed, saved and loaded back the same.
TEST_F(StoredTextTest, ALineTypedIntoTheCommandsWindowKeepsEveryCharacter) {
  StartWith(pages_test::kCocomoII);
  const QString comment = QStringLiteral("Tokyo \u65e5\u672c\u8a9e \U0001F600 caf\u00e9");
  QLineEdit* line = CommandsWindow().CommandLine();
  line->setFocus();
  ui_test::TypeCharacters(line, QStringLiteral("estcomment \"") + comment + QStringLiteral("\""));
  EXPECT_EQ(line->text(), QStringLiteral("estcomment \"") + comment + QStringLiteral("\""));
  QTest::keyClick(line, Qt::Key_Return);
  Settle();
  EXPECT_EQ(core::curest->comment.str(), comment.toStdString());
  EXPECT_TRUE(PreviousCommandsHold(comment));
  SaveAndReadBack();
  EXPECT_EQ(form().Field("EComment")->text(), comment);
}

// A description pasted into its field is sent, stored, saved and shown back
// as pasted; the characters typed one by one that the field's key filter
// refuses leave the text as it was, with a beep each.
TEST_F(StoredTextTest, APastedDescriptionIsSavedAndShownBackExactly) {
  StartWith(pages_test::kCocomoII);
  const QString pasted = QStringLiteral("Bau \u65e5\u672c \U0001F600 \u00fc");
  ui::TMyEdit* field = EnterField("Comment");
  LinesSent();
  QTest::keyClicks(field, QStringLiteral("Ok "));
  platform::ResetBeepCount();
  ui_test::TypeCharacters(field, QStringLiteral("\u65e5\U0001F600"));
  EXPECT_EQ(field->text(), QStringLiteral("Ok "));
  EXPECT_EQ(platform::BeepCount(), 2);
  QGuiApplication::clipboard()->setText(pasted);
  QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(field->text(), QStringLiteral("Ok ") + pasted);
  QTest::keyClick(field, Qt::Key_Return);
  Settle();
  const std::string stored = (QStringLiteral("Ok ") + pasted).toStdString();
  EXPECT_EQ(LinesSent(), std::vector<std::string>{"COMMENT \"" + stored + "\""});
  EXPECT_EQ(core::curest->curcomponent->comment.str(), stored);
  SaveAndReadBack();
  EXPECT_EQ(form().Field("Comment")->text(), QStringLiteral("Ok ") + pasted);
}

// The text fields bounded in characters, given one character more than they
// hold, of characters of 1 to 4 bytes, pasted or committed by an input method
// (the key filter lets only ASCII through): each holds its characters, sends
// them (as many as a command's argument carries) and shows them again after
// the estimate is saved and read back.
TEST_F(StoredTextTest, TextFieldsHoldTheirCharactersInEveryWidth) {
  struct BoundedField {
    const char* what;
    std::function<ui::TMyEdit*()> field;
    size_t limit;
    std::function<std::string()> stored;
  };
  const BoundedField fields[] = {
      {"estimate ID", [this] { return form().Field("EID"); }, 4, [] { return core::curest->id.str(); }},
      {"component ID", [this] { return form().Field("CID"); }, 4,
       [] { return core::curest->curcomponent->id.str(); }},
      {"estimate description", [this] { return form().Field("EComment"); }, 70,
       [] { return core::curest->comment.str(); }},
      {"component description", [this] { return form().Field("Comment"); }, 70,
       [] { return core::curest->curcomponent->comment.str(); }},
      {"first labour class", [this] { return form().LaborNameEdit[0]; }, 17,
       [] { return core::curest->laborname[1].str(); }},
      {"last labour class", [this] { return form().LaborNameEdit[11]; }, 17,
       [] { return core::curest->laborname[12].str(); }},
  };
  StartWith(pages_test::kCocomoII);
  for (int bytes = 1; bytes <= 4; ++bytes) {
    const bool paste = bytes % 2 == 0;
    SCOPED_TRACE(std::to_string(bytes) + " bytes a character, " + (paste ? "pasted" : "by an input method"));
    // A command's argument carries 253 characters of any width: every field's
    // text is sent whole.
    const auto kept = [bytes](size_t limit) { return WideText(bytes, limit); };
    for (const BoundedField& f : fields) {
      SCOPED_TRACE(f.what);
      ui::TMyEdit* field = EnterField(f.field());
      LinesSent();
      const QString given = QString::fromStdString(WideText(bytes, f.limit + 1));
      if (paste) {
        QGuiApplication::clipboard()->setText(given);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
      } else {
        QInputMethodEvent commit;
        commit.setCommitString(given);
        QApplication::sendEvent(field, &commit);
      }
      EXPECT_EQ(field->text(), QString::fromStdString(WideText(bytes, f.limit)));
      QTest::keyClick(field, Qt::Key_Return);
      Settle();
      EXPECT_EQ(LinesSent(), std::vector<std::string>{field->PelmarCommand + " \"" + kept(f.limit) + "\""});
      EXPECT_EQ(f.stored(), kept(f.limit));
    }
    SaveAndReadBack("Before" + std::to_string(bytes));
    for (const BoundedField& f : fields) EXPECT_EQ(f.field()->text(), QString::fromStdString(kept(f.limit))) << f.what;
  }
}

}  // namespace
