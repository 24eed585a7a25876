/*
 * Checks the message boxes at two levels: what core's Error, GetPermission and CustomDlg show and
 * answer, and how a box made by Build is laid out. The core calls block while their box is open,
 * so a test first arms AnswerNextBox, whose timer fires inside the box's own event loop, fills a
 * SeenBox and presses a button. The layout tests show or measure the built box themselves and need
 * no timer. The fixture installs a QtMessageBoxes that shows real boxes, while the plain offscreen
 * test uses the default one, which writes to stderr. The last test covers the Windows-1252
 * conversion alone.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QAbstractTextDocumentLayout>
#include <QFontMetrics>
#include <QPushButton>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>

#include "commands/WorksheetCommands.h"
#include "core/Messages.h"
#include "platform/qt/Cp1252.h"
#include "platform/Timers.h"
#include "platform/qt/QtMessageBoxes.h"
#include "support/WholeBoxes.h"
#include "ui/controls/MySpinButton.h"

namespace {

using platform::QtMessageBoxes;

// What the box on screen looked like when it was answered.
struct SeenBox {
  // Stays false when no box came up, which tells a missing box from one with empty texts.
  bool seen = false;
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QStringList buttons;
  QString defaultButton;
};

// Waits for the next modal message box, notes what it shows and presses the
// button whose caption is `press` (closes the box when empty).
void AnswerNextBox(SeenBox& seen, const QString& press) {
  // Must be called before the code that opens the box, because that code does not return until the
  // box is answered. The lambda keeps a reference to the SeenBox, which therefore has to outlive
  // the timer.
  auto* poll = new QTimer(qApp);
  poll->setInterval(5);
  QObject::connect(poll, &QTimer::timeout, poll, [&seen, press, poll] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // No message box is up yet, so the timer keeps running and looks again 5 ms later.
    if (!box) return;
    // Stopped before the button is pressed, so one call answers one box and a following box needs
    // its own call. The timer is deleted later because this code runs inside its own signal.
    poll->stop();
    poll->deleteLater();
    seen.seen = true;
    seen.title = box->windowTitle();
    seen.text = box->text();
    seen.icon = box->icon();
    // All captions are noted before any button is pressed, since a press ends the box.
    for (QAbstractButton* button : box->buttons()) {
      seen.buttons << button->text();
      if (box->defaultButton() == button) seen.defaultButton = button->text();
    }
    for (QAbstractButton* button : box->buttons()) {
      if (!press.isEmpty() && button->text() == press) {
        button->click();
        return;
      }
    }
    // Also reached when no caption matches `press`: the box closes instead of holding the test for
    // ever, and the test's own expectations then show the difference.
    box->close();
  });
  poll->start();
}

class MessageBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::ResetMessages();
    platform::InstallMessageBoxes(&boxes);
  }
  void TearDown() override {
    platform::InstallMessageBoxes(nullptr);
    core::ResetMessages();
  }
  // ShowBox asks for real boxes even on the offscreen platform. The object is a member, so it
  // outlives its installation, which TearDown ends.
  QtMessageBoxes boxes{QtMessageBoxes::Offscreen::ShowBox};
};

TEST_F(MessageBoxTest, ANumberedErrorShowsInARealMessageBox) {
  SeenBox seen;
  AnswerNextBox(seen, QStringLiteral("OK"));
  core::Error(9);
  // The box is already answered here, because Error returns only after it closes.
  ASSERT_TRUE(seen.seen);
  EXPECT_EQ(seen.title, QStringLiteral("Error"));
  EXPECT_EQ(seen.text, QStringLiteral(" Can't create a second component at the top\n level."));
  EXPECT_EQ(seen.icon, QMessageBox::Critical);
  EXPECT_EQ(seen.buttons, QStringList{QStringLiteral("OK")});
  EXPECT_EQ(core::LastErrorCode(), 9);
}

TEST_F(MessageBoxTest, DoubledAmpersandsShowOnce) {
  SeenBox seen;
  AnswerNextBox(seen, QStringLiteral("OK"));
  // The text of this message holds an ampersand, which has to appear once, neither doubled nor
  // taken as a shortcut mark.
  core::Error(39);
  EXPECT_EQ(seen.text, QStringLiteral(" SCED value must be rating, \"*\", or an effort\n multiplier & acceleration factor."));
}

TEST_F(MessageBoxTest, AQuestionAnswersOkOrCancel) {
  SeenBox seen;
  AnswerNextBox(seen, QStringLiteral("Cancel"));
  // The name is passed in Windows-1252, where E9 is é, and the box has to show that letter.
  EXPECT_FALSE(core::GetPermission(9, "caf\xE9.pmt"));
  EXPECT_EQ(seen.text, QString::fromUtf8(" OK to overwrite caf\u00e9.pmt?"));
  EXPECT_EQ(seen.icon, QMessageBox::Question);
  EXPECT_EQ(seen.title, QStringLiteral("Confirm"));
  EXPECT_EQ(seen.defaultButton, QStringLiteral("OK"));
  EXPECT_EQ(seen.buttons.size(), 2);

  SeenBox again;
  AnswerNextBox(again, QStringLiteral("OK"));
  EXPECT_TRUE(core::GetPermission(6));

  // Closing the box without pressing a button counts as a refusal.
  SeenBox closed;
  AnswerNextBox(closed, QString());
  EXPECT_FALSE(core::GetPermission(6));
}

TEST_F(MessageBoxTest, ClosingACustomDialogIsCancel) {
  SeenBox closed;
  AnswerNextBox(closed, QString());
  // The buttons answer 1 and 2 in the order of their captions, so closing gives the same result as
  // "Stop".
  EXPECT_EQ(core::CustomDlg("Continue?", platform::DialogType::Confirmation, "Go on", "Stop"), 2);
  EXPECT_TRUE(closed.seen);
}

TEST_F(MessageBoxTest, ACustomDialogCarriesItsCaptions) {
  struct Case {
    QString press;
    int16_t result;
  } cases[] = {{QStringLiteral("Browse"), 1}, {QStringLiteral("Default"), 2}, {QStringLiteral("Cancel"), 3}};
  for (const Case& c : cases) {
    SeenBox seen;
    AnswerNextBox(seen, c.press);
    EXPECT_EQ(core::CustomDlg("The required model was not found.", platform::DialogType::Warning, "Browse",
                              "Default", "Cancel"),
              c.result);
    // Sorted, so that this checks which captions are there and not the order in which the box
    // lists them.
    QStringList buttons = seen.buttons;
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{QStringLiteral("Browse"), QStringLiteral("Cancel"), QStringLiteral("Default")}));
    EXPECT_EQ(seen.icon, QMessageBox::Warning);
  }
}

TEST_F(MessageBoxTest, TheBoxIsEnlarged) {
  platform::MessageRequest request{"Estimate modified but not saved -- OK to exit?",
                                   platform::DialogType::Confirmation,
                                   platform::mbOK | platform::mbCancel,
                                   "", "", ""};
  auto box = boxes.Build(request);
  // An ordinary QMessageBox with the same text and buttons is the measure for the enlarged one.
  QMessageBox plain(QMessageBox::Question, QString(), platform::MessageTextForDisplay(request.text));
  plain.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
  plain.addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
  // Neither box is shown, so their layouts are activated by hand before the size hints are
  // compared.
  box->layout()->activate();
  plain.layout()->activate();
  // The box is to be a fifth wider, less one pixel for rounding: a plain width of 300 asks for at
  // least 359.
  EXPECT_GE(box->sizeHint().width(), int(plain.sizeHint().width() * 1.2) - 1);
  EXPECT_GT(box->sizeHint().height(), plain.sizeHint().height());
  // -1 stands for no button yet. Each later button is compared with the one before it, which makes
  // all widths equal.
  int width = -1;
  for (QAbstractButton* button : box->buttons()) {
    EXPECT_GE(button->minimumWidth(), int(button->sizeHint().width() * 1.2));
    if (width >= 0) {
      EXPECT_EQ(button->minimumWidth(), width);
    }
    width = button->minimumWidth();
  }
  auto* buttonBox = box->findChild<QDialogButtonBox*>();
  ASSERT_NE(buttonBox, nullptr);
  EXPECT_TRUE(buttonBox->centerButtons());
}

// A message that names a long path (286 bytes, one part of it 120
// characters without a '/') shows the whole path, wrapped inside a box that
// fits the screen, and every line of it inside the box.
TEST_F(MessageBoxTest, ALongPathIsShownWholeAndWrapped) {
  // The start is 14 + 120 = 134 bytes. Four parts of 30 with their slashes bring it to 258, a last
  // part of 21 to 280, and "/e.pmt" to 286. Capping the part at 279 less the size leaves room for
  // its slash.
  std::string path = std::string("/home/analyst/").append(120, 'p');
  while (path.size() < 280) {
    const size_t part = std::min<size_t>(30, 279 - path.size());
    path.append("/").append(part, 'd');
  }
  path += "/e.pmt";
  ASSERT_EQ(path.size(), 286u);
  const platform::MessageRequest request{"Can't open file.  File name too long:\r" + path,
                                         platform::DialogType::Error, platform::mbOK, "", "", ""};
  auto box = boxes.Build(request);
  box->show();
  // Lets the pending show and layout events run before anything is measured.
  QApplication::processEvents();
  EXPECT_TRUE(box->grab().save(QStringLiteral("message_box_long_path.png")));
  EXPECT_EQ(test_support::BoxText(*box), platform::MessageTextForDisplay(request.text));
  EXPECT_EQ(test_support::WhatTheBoxCuts(*box), std::vector<std::string>{});
  // Qt's own object name for the label that holds a message box's text.
  const auto* shown = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
  ASSERT_NE(shown, nullptr);
  // The message has one line break, so without wrapping it would take two lines, not four.
  EXPECT_GE(shown->height(), 4 * shown->fontMetrics().lineSpacing()) << "the path wraps";
  box->hide();
}

// The distribution rules are four lines whose rules follow a tab: every rule
// starts in one column, clear of the longest name before it.
TEST_F(MessageBoxTest, TabbedLinesShowTheirSecondPartInOneColumn) {
  platform::MessageRequest request{commands::DistributionRulesText(), platform::DialogType::Error, platform::mbOK,
                                   "", "", ""};
  auto box = boxes.Build(request);
  box->layout()->activate();
  EXPECT_TRUE(box->grab().save(QStringLiteral("message_box_rules.png")));
  QLabel* shown = nullptr;
  for (QLabel* label : box->findChildren<QLabel*>()) {
    if (label->text().contains(QStringLiteral("Minimum"))) shown = label;
  }
  ASSERT_NE(shown, nullptr);
  // A QLabel does not tell where its text blocks lie, so the same text is laid out again in a
  // document with the label's font.
  QTextDocument document;
  document.setDefaultFont(shown->font());
  if (shown->textFormat() == Qt::RichText) document.setHtml(shown->text());
  else document.setPlainText(shown->text());
  const int longestName = QFontMetrics(shown->font()).horizontalAdvance(QStringLiteral("    Trapezoidal:"));
  QList<qreal> starts;
  // Each search goes on from the match before it, and a null cursor ends the loop.
  for (QTextCursor at = document.find(QStringLiteral("Maximum")); !at.isNull();
       at = document.find(QStringLiteral("Maximum"), at)) {
    // The left edge of the block, not of the word: a rule that shared a block with its name would
    // start at the document's margin and fail the comparison with longestName.
    starts << document.documentLayout()->blockBoundingRect(at.block()).left();
  }
  ASSERT_EQ(starts.size(), 3);
  for (qreal start : starts) {
    EXPECT_EQ(start, starts.front());
    EXPECT_GT(start, longestName);
  }
  // HTML collapses runs of spaces, so the indent before the name has to survive the formatting.
  EXPECT_TRUE(document.toPlainText().contains(QStringLiteral("    Triangular:")));
}

// Each box of both programs with more than one button, shown: its buttons
// read left to right, and the button that Return and Escape press.
TEST_F(MessageBoxTest, ButtonsStandInTheirOrderWithTheirDefaultAndEscape) {
  using platform::mbCancel, platform::mbIgnore, platform::mbNo, platform::mbOK, platform::mbYes;
  struct Case {
    const char* box;
    uint16_t buttons;
    const char *ok, *cancel, *ignore;  // captions, "" for the standard one
    QStringList leftToRight;
    int16_t onReturn, onEscape;
  } cases[] = {
      {"help editor's unsaved messages", mbOK | mbCancel | mbIgnore, "Save All", "Discard All", "Cancel",
       {"Save All", "Discard All", "Cancel"}, platform::mrOk, platform::mrCancel},
      {"estimate's missing model file", mbOK | mbCancel | mbIgnore, "Browse", "Default", "Cancel",
       {"Browse", "Default", "Cancel"}, platform::mrOk, platform::mrCancel},
      {"question", mbOK | mbCancel, "", "", "", {"OK", "Cancel"}, platform::mrOk, platform::mrCancel},
      {"preference's question", mbYes | mbNo, "", "", "", {"Yes", "No"}, platform::mrYes, platform::mrNo},
      {"preference's reset", mbYes | mbCancel, "", "", "", {"Yes", "Cancel"}, platform::mrYes, platform::mrCancel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box);
    const platform::MessageRequest request{std::string("Which one for the ") + c.box + "?",
                                           platform::DialogType::Information, c.buttons, c.ok, c.cancel, c.ignore};
    // Each key closes the box it is sent to, so each gets a box of its own.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
      auto box = boxes.Build(request);
      box->show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(box.get()));
      // The order and the picture do not depend on the key, so one of the two rounds checks them.
      if (key == Qt::Key_Return) {
        QList<QAbstractButton*> shown = box->buttons();
        // Sorted by position in the box's coordinates, since buttons() need not follow the order
        // on screen.
        std::sort(shown.begin(), shown.end(), [&box](QAbstractButton* a, QAbstractButton* b) {
          return a->mapTo(box.get(), QPoint()).x() < b->mapTo(box.get(), QPoint()).x();
        });
        QStringList captions;
        // Removes the ampersand that marks a shortcut letter, which is not part of the caption as
        // read.
        for (QAbstractButton* button : shown) captions << button->text().remove(QLatin1Char('&'));
        EXPECT_EQ(captions, c.leftToRight);
        // The captions make the file name, for example box_Save-All_Discard-All_Cancel.png.
        const QString picture = QStringLiteral("box_%1.png").arg(c.leftToRight.join(QLatin1Char('_')));
        EXPECT_TRUE(box->grab().save(picture.simplified().replace(QLatin1Char(' '), QLatin1Char('-'))));
      }
      QTest::keyClick(box.get(), key);
      // The box was opened with show(), which returns no answer, so the result is taken from the
      // button the key pressed.
      EXPECT_EQ(QtMessageBoxes::ResultOf(box->clickedButton()), key == Qt::Key_Return ? c.onReturn : c.onEscape);
      EXPECT_FALSE(box->isVisible());
    }
  }
}

// A real box that opens under a held repeat button takes the mouse: the
// button lets go, so it neither repeats under the box nor clicks on the
// release that follows.
TEST_F(MessageBoxTest, ABoxMakesAHeldRepeatButtonLetGo) {
  // Drives the button's repeat by hand. The timer in AnswerNextBox is a QTimer and still runs on
  // real time, so the box gets its answer while this clock stands still.
  platform::ManualClock clock;
  QWidget window;
  auto* spin = new ui::TMySpinButton(&window);
  QAbstractButton* button = spin->UpButton();
  window.show();
  SeenBox seen;
  int clicks = 0;
  QObject::connect(button, &QToolButton::clicked, [&] {
    ++clicks;
    AnswerNextBox(seen, QStringLiteral("OK"));
    core::Error(9);
  });
  QTest::mousePress(button, Qt::LeftButton);
  clock.Advance(400);  // the first repeat opens the box
  EXPECT_TRUE(seen.seen);
  // Time enough for more repeats if the button were still held.
  clock.Advance(600);
  QTest::mouseRelease(button, Qt::LeftButton);
  // The one click is the repeat that opened the box; neither the later time nor the release adds
  // another.
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(button->isDown());
}

TEST(OffscreenMessageBoxes, WriteToStderrAndTakeTheDefaultButton) {
  // The default object writes to stderr on this platform, so on another one the calls below could
  // wait for a user.
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("offscreen"));
  QtMessageBoxes boxes;
  platform::InstallMessageBoxes(&boxes);
  core::ResetMessages();
  testing::internal::CaptureStderr();
  core::Error(24);
  bool permitted = core::GetPermission(2);
  int16_t custom = core::CustomDlg("Pick one", platform::DialogType::Custom, "Browse", "Default", "Cancel");
  std::string written = testing::internal::GetCapturedStderr();
  platform::InstallMessageBoxes(nullptr);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  // Each message takes one line. The double space after a tag comes from the space that begins the
  // message's own text, which "Pick one" lacks.
  EXPECT_EQ(written,
            "[Error]  Can't open file. |  File not found.\n"
            "[Confirm]  Component has subcomponents -- OK to delete?\n"
            "[Message] Pick one\n");
  EXPECT_TRUE(permitted);
  // The default button of the custom dialog is its first, "Browse".
  EXPECT_EQ(custom, 1);
  // The question and the custom dialog leave the last error as it was.
  EXPECT_EQ(core::LastErrorCode(), 24);
}

TEST(Cp1252, ConvertsAtTheQtBoundary) {
  // Windows-1252 assigns no character to byte 81; it becomes U+0081, so that it converts back to
  // the same byte.
  const std::string bytes = "\x80 \xAE \xE9 \x93q\x94 \x81";
  const QString text = platform::FromCp1252(bytes);
  EXPECT_EQ(text, QString::fromUtf8("\u20ac \u00ae \u00e9 \u201cq\u201d \u0081"));
  EXPECT_EQ(platform::ToCp1252(text), bytes);
  // The emoji is two UTF-16 units in a QString but has to give one question mark, not two.
  EXPECT_EQ(platform::ToCp1252(QString::fromUtf8("\u03a9 \U0001F600")), "? ?");
}

}  // namespace
