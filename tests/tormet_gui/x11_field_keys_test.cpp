// Keys at the X server's keyboard in the model editor's fields (the entry
// tormet_gui_x11; skipped offscreen): Ctrl+Alt with a digit or punctuation
// types nothing into the model's name, and Qt's own deleting keys of X11
// leave the effort constant as it was; Tab after them sends nothing.
#include <QTest>

#include "TormetWindowFixture.h"
#include "commands/CommandQueue.h"
#include "editor/PageTable.h"
#include "platform/qt/WindowActivation.h"
#include "support/X11Keyboard.h"
#include "ui_gui/WindowReturn.h"

namespace tormetgui {
namespace {

using test_support::PressAtTheKeyboard;

class TormetX11FieldKeys : public TormetWindowTest {
 protected:
  void SetUp() override {
    TormetWindowTest::SetUp();
    if (!test_support::OnTheXServer()) GTEST_SKIP() << "keys at the X server's keyboard: the entry tormet_gui_x11";
    form_ = std::make_unique<editor::gui::TMainPelmarForm>();
    form_->startUp();
    platform::ShowWithTheKeyboard(*form_);
    ASSERT_TRUE(window_return_test::HasTheKeyboardSoon(form_.get()));
    core::DebugEnabled = true;
    mark_ = commands::LastCommands().echoed;
  }
  // The model commands run since the last call.
  std::vector<std::string> LinesSent() {
    const commands::CommandEcho& echo = commands::LastCommands();
    const long long count = std::min<long long>(echo.echoed - mark_, commands::kEchoLines);
    mark_ = echo.echoed;
    return std::vector<std::string>(echo.commands.end() - count, echo.commands.end());
  }
  // The keys, the last of them Tab, have all arrived once the field lost the
  // keyboard.
  static bool TypeAndLeave(ui::TMyEdit* field, const QStringList& keys) {
    return PressAtTheKeyboard(keys + QStringList{QStringLiteral("Tab")}) &&
           QTest::qWaitFor([field] { return !field->hasFocus(); });
  }
  // The page's cell that shows the text.
  ui::TMyEdit* CellShowing(const char* page, const QString& text) {
    ChooseMenuItem(page);
    for (int r = 1; r <= editor::kCellRows; ++r) {
      for (int c = 1; c <= editor::kCellColumns; ++c) {
        ui::TMyEdit* cell = form().Cell(r, c);
        if (cell->isVisible() && cell->isEnabled() && cell->text().trimmed() == text) return cell;
      }
    }
    return nullptr;
  }

  long long mark_ = 0;
};

// At start the model's name has the keyboard, its text selected: End, then
// Ctrl+Alt with 1 and with -, then Tab leave the name and send nothing.
TEST_F(TormetX11FieldKeys, CtrlAltWithADigitOrPunctuationTypesNothingIntoTheName) {
  auto* name = form().findChild<ui::TMyEdit*>(QStringLiteral("CalDBName"));
  ASSERT_TRUE(name->hasFocus());
  ASSERT_TRUE(TypeAndLeave(name, {"End", "ctrl+alt+1", "ctrl+alt+minus"}));
  Settle();
  EXPECT_EQ(LinesSent(), std::vector<std::string>{});
  EXPECT_EQ(name->text(), QStringLiteral("COCOMO_II.2000_Waterfall"));
  EXPECT_EQ(modelfiles::CurrentModel()->Modified, 0);
}

// The effort constant 2.9400 entered with a click (its text selected), then
// Ctrl+U, or Ctrl+K or Ctrl+D before it, then Tab: it stays 2.9400.
TEST_F(TormetX11FieldKeys, QtsDeletingKeysLeaveTheEffortConstant) {
  const QStringList cases[] = {{"ctrl+u"}, {"Home", "ctrl+k"}, {"Home", "ctrl+d"}, {"End", "alt+BackSpace"}};
  for (const QStringList& keys : cases) {
    SCOPED_TRACE(keys.join(' ').toStdString());
    ui::TMyEdit* constant = CellShowing("Parameters1", QStringLiteral("2.9400"));
    ASSERT_NE(constant, nullptr);
    QTest::mouseClick(constant, Qt::LeftButton, {}, QPoint(4, constant->height() / 2));
    Settle();
    ASSERT_TRUE(constant->hasFocus());
    LinesSent();
    ASSERT_TRUE(TypeAndLeave(constant, keys));
    Settle();
    EXPECT_EQ(LinesSent(), std::vector<std::string>{});
    EXPECT_EQ(constant->text().trimmed(), QStringLiteral("2.9400"));
  }
  EXPECT_EQ(modelfiles::CurrentModel()->Modified, 0);
}

}  // namespace
}  // namespace tormetgui
