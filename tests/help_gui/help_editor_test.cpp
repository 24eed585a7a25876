// The model editor's help-message editor, driven as a user drives it: pick a
// message with the radio buttons, type, save, close; the model's lines and
// the close question are what the user gets.
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <functional>

#include "editor/EditorHooks.h"
#include "editor/gui/HelpForm.h"
#include "modelfiles/DriverHelpTexts.h"
#include "modelfiles/EditorServices.h"
#include "modelfiles/TextHelpers.h"
#include "models/Catalogue.h"
#include "platform/qt/Cp1252.h"
#include "platform/qt/ModalRunner.h"
#include "platform/qt/RtfText.h"
#include "support/FieldKeyCases.h"
#include "tormet_gui/TormetWindowFixture.h"

namespace {

using Editor = editor::gui::TRTFHelpForm;

class HelpEditorTest : public tormetgui::TormetWindowTest {
 protected:
  void TearDown() override {
    platform::InstallModalObserver(nullptr);
    TormetWindowTest::TearDown();
  }
  models::ModelRecord* StartOn(const char* name) {
    EXPECT_EQ(Start(), -1);
    models::ModelRecord* model = models::FindModelByName(name);
    EXPECT_NE(model, nullptr) << name;
    modelfiles::SetCurrentModel(model);
    model->Modified = 0;
    return model;
  }
  // Opens the editor as the Sizing page's button does and runs the steps
  // while it is on screen.
  void Edit(const std::function<void(Editor&)>& steps) {
    platform::InstallModalObserver([&steps](QDialog& shown) { steps(dynamic_cast<Editor&>(shown)); });
    editor::editorHooks().EditHelpMessages();
    platform::InstallModalObserver(nullptr);
  }
  static void Click(QWidget* w) {
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(6, w->height() / 2));
    QCoreApplication::processEvents();
  }
  static void Pick(Editor& e, int row, int column) {
    Click(e.findChild<QRadioButton*>(QStringLiteral("Row%1RB").arg(row)));
    Click(e.findChild<QRadioButton*>(QStringLiteral("Col%1RB").arg(column)));
  }
  static void TypeOver(Editor& e, const QString& text) {
    Click(e.HelpRichEdit->viewport());
    QTest::keyClick(e.HelpRichEdit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(e.HelpRichEdit, text);
  }
  static void Button(Editor& e, const char* name) { Click(e.findChild<QPushButton*>(QString::fromLatin1(name))); }
  static std::string Joined(const models::ModelRecord& m, int row, int column) {
    return m.HelpTextLists[row][column] ? platform::JoinRtfLines(*m.HelpTextLists[row][column]) : std::string();
  }
  // Messages the editor cannot normalise: (1, 1) reads, but every one of
  // its short paragraphs repeats 64 tab stops when written, which makes it
  // longer than the reader takes; (2, 1) nests deeper than the reader goes.
  static std::vector<std::string> TooLongOnceWritten() {
    std::string text = "{\\rtf1\\pard";
    for (int t = 1; t <= 64; ++t) text += "\\tx" + std::to_string(30000 + t);
    for (int p = 0; p < 2500; ++p) text += " x\\par";
    return {text + "}"};
  }
  static std::vector<std::string> TooDeep() {
    return {"{\\rtf1 " + std::string(70, '{') + "deep" + std::string(70, '}') + "}"};
  }
  static void GiveUnreadableMessages(models::ModelRecord& model) {
    model.HelpTextLists[1][1] = TooLongOnceWritten();
    model.HelpTextLists[2][1] = TooDeep();
  }
};

TEST_F(HelpEditorTest, SavingATypedMessageStoresApostrophesForDoubleQuotes) {
  models::ModelRecord* model = StartOn("COSYSMO 2.0");
  QString shown;
  Edit([&](Editor& e) {
    TypeOver(e, QStringLiteral("say \"hi\""));
    Button(e, "SaveHelp");
    shown = e.HelpRichEdit->toPlainText();
    Button(e, "CloseButton");
  });
  EXPECT_EQ(shown, QStringLiteral("say 'hi'"));
  EXPECT_NE(Joined(*model, 1, 1).find("say 'hi'"), std::string::npos);
  EXPECT_EQ(Joined(*model, 1, 1).find('"'), std::string::npos);
  EXPECT_EQ(model->Modified, 1);
  EXPECT_TRUE(boxes.Shown().empty());
}

// A key held with Alt, Ctrl or Meta types nothing into a help message, nor
// does a file dropped on it.
TEST_F(HelpEditorTest, AMessageTypesNothingForAKeyHeldWithAltCtrlOrMetaNorForADrop) {
  StartOn("COSYSMO 2.0");
  boxes.Answer(platform::mrCancel);  // "Discard All" as it closes
  Edit([](Editor& e) {
    TypeOver(e, QStringLiteral("R&D (phase 2), 50% don't"));
    test_support::ExpectOnlyAltGrTypes(e.HelpRichEdit, [&e] { return e.HelpRichEdit->toPlainText(); });
    test_support::ExpectTheDropRefused(e.HelpRichEdit, [&e] { return e.HelpRichEdit->toPlainText(); });
    Button(e, "CloseButton");
  });
}

// Built-in documents, "No help defined." and a message that a model file
// carried in several pieces all compare equal after opening.
TEST_F(HelpEditorTest, OpeningAndClosingWithoutEditsAsksNothing) {
  StartOn("COSYSMO 2.0");
  const std::string whole = platform::JoinRtfLines(modelfiles::CosysmoDriverHelpText(2));
  for (const char* name : {"COSYSMO 2.0", "COCOMO_II.2000_Waterfall"}) {
    models::ModelRecord* model = models::FindModelByName(name);
    ASSERT_NE(model, nullptr);
    modelfiles::SetCurrentModel(model);
    model->Modified = 0;
    modelfiles::ClearHelpMessage(*model, 2, 3);
    modelfiles::AddHelpMessageLine(*model, 2, 3, whole.substr(0, 37));
    for (std::size_t at = 37; at < whole.size(); at += 37) {
      modelfiles::AppendToHelpMessageLine(*model, 2, 3, whole.substr(at, 37));
    }
    for (int round = 0; round < 2; ++round) Edit([](Editor& e) { Button(e, "CloseButton"); });
    EXPECT_TRUE(boxes.Shown().empty()) << name;
    EXPECT_EQ(model->Modified, 0) << name;
    EXPECT_EQ(Joined(*model, 2, 3), whole) << name;
  }
}

TEST_F(HelpEditorTest, AnEditThenCloseAsksWithThreeButtons) {
  models::ModelRecord* model = StartOn("COSYSMO 2.0");
  const std::string before = Joined(*model, 1, 1);
  boxes.Answer(platform::mrIgnore);  // "Cancel": the editor stays open
  boxes.Answer(platform::mrCancel);  // "Discard All"
  bool stayed = false;
  Edit([&](Editor& e) {
    TypeOver(e, QStringLiteral("draft"));
    Button(e, "CloseButton");
    stayed = e.isVisible();
    Button(e, "CloseButton");
  });
  EXPECT_TRUE(stayed);
  ASSERT_EQ(boxes.Shown().size(), 2u);
  const platform::MessageRequest asked = boxes.Shown().front();
  EXPECT_EQ(asked.text, "Some of your help messages are unsaved.\n\n\n");
  EXPECT_EQ(asked.type, platform::DialogType::Information);
  EXPECT_EQ(asked.okCaption, "Save All");
  EXPECT_EQ(asked.cancelCaption, "Discard All");
  EXPECT_EQ(asked.ignoreCaption, "Cancel");
  EXPECT_EQ(Joined(*model, 1, 1), before);
  EXPECT_EQ(model->Modified, 0);
  QString reopened;
  Edit([&](Editor& e) {
    reopened = e.HelpRichEdit->document()->begin().text();
    Button(e, "CloseButton");
  });
  EXPECT_EQ(reopened, QStringLiteral("Number of System Requirements"));
  EXPECT_EQ(boxes.Shown().size(), 2u);
}

TEST_F(HelpEditorTest, SaveAllStoresEveryWorkingCopy) {
  models::ModelRecord* model = StartOn("COSYSMO 2.0");
  boxes.Answer(platform::mrOk);
  QString back;
  Edit([&](Editor& e) {
    Pick(e, 2, 3);
    TypeOver(e, QStringLiteral("R&D (phase 2), 50% don't"));
    Pick(e, 1, 1);
    Pick(e, 2, 3);
    back = e.HelpRichEdit->toPlainText();
    Pick(e, 3, 1);
    TypeOver(e, QStringLiteral("third"));
    Button(e, "CloseButton");
  });
  EXPECT_EQ(back, QStringLiteral("R&D (phase 2), 50% don't"));
  EXPECT_NE(Joined(*model, 2, 3).find("R&D (phase 2), 50% don't"), std::string::npos);
  EXPECT_NE(Joined(*model, 3, 1).find("third"), std::string::npos);
  EXPECT_EQ(model->Modified, 1);
}

TEST_F(HelpEditorTest, ButtonsBeyondTheWorksheetAreDisabledButLabelled) {
  models::ModelRecord* model = StartOn("COSYSMO 2.0");
  model->ProxyCount = 3;
  model->ComplexityCount = 2;
  Edit([&](Editor& e) {
    for (int r = 1; r <= 8; ++r) {
      auto* b = e.findChild<QRadioButton*>(QStringLiteral("Row%1RB").arg(r));
      EXPECT_EQ(b->isEnabled(), r <= 3) << r;
      EXPECT_EQ(b->text(), platform::FromCp1252(modelfiles::Trimmed(model->ProxyNames[r]))) << r;
    }
    for (int c = 1; c <= 5; ++c) {
      auto* b = e.findChild<QRadioButton*>(QStringLiteral("Col%1RB").arg(c));
      EXPECT_EQ(b->isEnabled(), c <= 2) << c;
      EXPECT_EQ(b->text(), platform::FromCp1252(modelfiles::Trimmed(model->ComplexityNames[c]))) << c;
    }
    EXPECT_EQ(e.windowTitle().endsWith(QStringLiteral(" Help Editor")), true);
    EXPECT_TRUE(e.grab().save(QStringLiteral("help_editor.png")));
    Button(e, "CloseButton");
  });
  EXPECT_TRUE(boxes.Shown().empty());
}

// A message the editor cannot show or cannot write back within the reader's
// limit stays as the model holds it; every other message is prepared (none
// keeps a text of the model edited before), so closing without an edit asks
// nothing, and the messages that cannot be shown are named.
TEST_F(HelpEditorTest, MessagesItCannotWriteBackStayAsTheModelHoldsThem) {
  models::ModelRecord* cosysmo = StartOn("COSYSMO 2.0");
  Edit([](Editor& e) { Button(e, "CloseButton"); });
  models::ModelRecord* model = models::FindModelByName("COCOMO_II.2000_Waterfall");
  ASSERT_NE(model, nullptr);
  modelfiles::SetCurrentModel(model);
  model->Modified = 0;
  GiveUnreadableMessages(*model);
  QString kept, unshown, other;
  Edit([&](Editor& e) {
    kept = e.HelpRichEdit->document()->begin().text();
    Pick(e, 2, 1);
    unshown = e.HelpRichEdit->toPlainText();
    Pick(e, 4, 2);
    other = e.HelpRichEdit->toPlainText();
    Button(e, "CloseButton");
  });
  EXPECT_EQ(kept, QStringLiteral("x"));
  EXPECT_EQ(unshown, QString());
  EXPECT_EQ(other, QStringLiteral("No help defined.")) << "not the COSYSMO document of the editing before";
  ASSERT_EQ(boxes.Shown().size(), 1u) << "no question at closing";
  EXPECT_EQ(boxes.Shown().front().text, "These help messages cannot be shown and are kept as they are:\n   row 2, column 1");
  EXPECT_EQ(model->HelpTextLists[1][1], TooLongOnceWritten());
  EXPECT_EQ(model->HelpTextLists[2][1], TooDeep());
  EXPECT_EQ(model->Modified, 0);
  EXPECT_NE(Joined(*cosysmo, 1, 1).find("Number of System Requirements"), std::string::npos);
}

// Save All after an edit elsewhere stores the edit and keeps the two
// messages; typing into the message that would be too long once written is
// refused with a message, and the selection stays on it.
TEST_F(HelpEditorTest, SaveAllKeepsThemAndATooLongEditIsRefused) {
  models::ModelRecord* model = StartOn("COCOMO_II.2000_Waterfall");
  GiveUnreadableMessages(*model);
  boxes.Answer(platform::mrOk);  // "These help messages cannot be shown ..."
  boxes.Answer(platform::mrOk);  // "... is not kept" on Save Help Message
  boxes.Answer(platform::mrOk);  // "... is not kept" on leaving the message
  boxes.Answer(platform::mrOk);  // "Save All"
  bool stayed = false;
  Edit([&](Editor& e) {
    Click(e.HelpRichEdit->viewport());
    QTest::keyClick(e.HelpRichEdit, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(e.HelpRichEdit, QStringLiteral("more"));
    Button(e, "SaveHelp");
    Click(e.findChild<QRadioButton*>(QStringLiteral("Row3RB")));
    stayed = e.SelectedHelpRow() == 1 && e.SelectedHelpColumn() == 1;
    QTest::keyClick(e.HelpRichEdit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(e.HelpRichEdit, QStringLiteral("short again"));
    Pick(e, 3, 2);
    TypeOver(e, QStringLiteral("R&D (phase 2), 50% don't"));
    Button(e, "CloseButton");
  });
  EXPECT_TRUE(stayed);
  ASSERT_EQ(boxes.Shown().size(), 4u);
  const std::string refused = "The help message of row 1, column 1 is not kept: as rich text it would be longer than "
                              "1048576 bytes, more than the help window can read.";
  EXPECT_EQ(boxes.Shown()[1].text, refused);
  EXPECT_EQ(boxes.Shown()[2].text, refused);
  EXPECT_EQ(boxes.Shown()[3].text, "Some of your help messages are unsaved.\n\n\n");
  EXPECT_NE(Joined(*model, 1, 1).find("short again"), std::string::npos);
  EXPECT_EQ(model->HelpTextLists[2][1], TooDeep());
  EXPECT_NE(Joined(*model, 3, 2).find("R&D (phase 2), 50% don't"), std::string::npos);
  EXPECT_EQ(model->Modified, 1);
}

}  // namespace
