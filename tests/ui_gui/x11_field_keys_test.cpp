// Keys at the X server's keyboard in the fields of the estimation program's
// main window (the entry ui_gui_x11; skipped offscreen): Ctrl+Alt with a
// digit or punctuation types nothing, and Tab after it sends nothing; Qt's
// own deleting keys of X11 (Ctrl+U, Ctrl+K, Ctrl+D, Alt+Backspace) leave a
// number as it was; AltGr types its character.
#include <QTest>

#include "MainWindowFixture.h"
#include "core/Component.h"
#include "core/Estimate.h"
#include "platform/qt/WindowActivation.h"
#include "support/X11Keyboard.h"
#include "ui_gui/WindowReturn.h"

namespace {

using test_support::PressAtTheKeyboard;

class X11FieldKeys : public ui_test::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    if (!test_support::OnTheXServer()) GTEST_SKIP() << "keys at the X server's keyboard: the entry ui_gui_x11";
    // Shown as the program shows it: the X server, without a window
    // manager, gives the keyboard to the window that asks for it.
    form_ = std::make_unique<ui::TMainPelmarForm>();
    form_->ScreenHeight = [] { return 1024; };
    form_->ShowStartupWizard = [] {};
    form_->startUp();
    platform::ShowWithTheKeyboard(form());
    ASSERT_TRUE(window_return_test::HasTheKeyboardSoon(&form()));
    commands::DoCommand("DSI \"24000\"");
    Settle();
    LinesSent();
  }
  void TearDown() override {
    if (test_support::OnTheXServer()) test_support::UseKeyboardLayout(QStringLiteral("us"));
    MainWindowTest::TearDown();
  }
  // A click into the field, on its page: its text is selected.
  ui::TMyEdit* ClickInto(const char* name) {
    ui::TMyEdit* field = form().Field(name);
    for (QWidget* w = field; w != nullptr; w = w->parentWidget()) {
      if (auto* notebook = qobject_cast<QStackedWidget*>(w->parentWidget())) notebook->setCurrentWidget(w);
    }
    Settle();
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(4, field->height() / 2));
    Settle();
    EXPECT_TRUE(field->hasFocus()) << name;
    return field;
  }
  // The keys, the last of them Tab, have all arrived once the field lost the
  // keyboard.
  bool TypeAndLeave(ui::TMyEdit* field, const QStringList& keys) {
    return PressAtTheKeyboard(keys + QStringList{QStringLiteral("Tab")}) &&
           QTest::qWaitFor([field] { return !field->hasFocus(); });
  }
};

// The size 24000, End, Ctrl+Alt+1, Tab: the size stays 24000 and nothing is
// sent; the estimate's name with Ctrl+Alt+. and Ctrl+Alt+- likewise.
TEST_F(X11FieldKeys, CtrlAltWithADigitOrPunctuationTypesNothing) {
  const double size = core::curest->curcomponent->dsi;
  ASSERT_EQ(size, 24000);
  struct Case {
    const char* field;
    QStringList keys;
  };
  const Case cases[] = {
      {"CEDSI", {"End", "ctrl+alt+1"}},
      {"CEDSI", {"ctrl+alt+1", "ctrl+alt+period"}},
      {"EName", {"End", "ctrl+alt+period", "ctrl+alt+minus", "ctrl+alt+1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + c.keys.join(' ').toStdString());
    ui::TMyEdit* field = ClickInto(c.field);
    const std::string entered = field->Text();
    ASSERT_TRUE(TypeAndLeave(field, c.keys));
    Settle();
    EXPECT_EQ(LinesSent(), std::vector<std::string>{});
    EXPECT_EQ(core::curest->curcomponent->dsi, size);
    EXPECT_EQ(form().Field("EName")->Text(), "Estimate1");
    EXPECT_EQ(platform::BeepCount(), 0);
  }
}

// Ctrl+U, Ctrl+K and Ctrl+D (Qt's deleting keys on X11), Alt+Backspace and
// Ctrl with Backspace or Delete, before the size, after it or over it, then
// Tab: the size stays as it was, and nothing is sent.
TEST_F(X11FieldKeys, QtsDeletingKeysLeaveANumber) {
  const QStringList cases[] = {
      {"ctrl+u"},          {"End", "ctrl+u"},         {"Home", "ctrl+k"},      {"Home", "ctrl+d"},
      {"End", "alt+BackSpace"}, {"End", "ctrl+BackSpace"}, {"Home", "ctrl+Delete"},
  };
  for (const QStringList& keys : cases) {
    SCOPED_TRACE(keys.join(' ').toStdString());
    ui::TMyEdit* field = ClickInto("CEDSI");
    ASSERT_TRUE(TypeAndLeave(field, keys));
    Settle();
    EXPECT_EQ(LinesSent(), std::vector<std::string>{});
    EXPECT_EQ(core::curest->curcomponent->dsi, 24000);
    EXPECT_EQ(field->Text(), "   24000");
  }
}

// AltGr with a German keyboard: AltGr+Q makes "@" and AltGr+8 "[", which
// the comment takes and sends.
TEST_F(X11FieldKeys, AltGrTypesItsCharacter) {
  ASSERT_TRUE(test_support::UseKeyboardLayout(QStringLiteral("de")));
  ui::TMyEdit* comment = ClickInto("EComment");
  ASSERT_TRUE(TypeAndLeave(comment, {"R", "ISO_Level3_Shift+q", "ISO_Level3_Shift+8"}));
  Settle();
  EXPECT_EQ(LinesSent(), std::vector<std::string>{"ESTCOMM \"R@[\""});
}

}  // namespace
