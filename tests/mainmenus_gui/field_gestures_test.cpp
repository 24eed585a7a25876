// The main window's fields and the breakage grid's cell as a user drags and
// types into them: a file dropped on any of them opens as a file dropped on
// the window does, and a key held with Alt, Ctrl or Meta types nothing into
// the cell.
#include <QApplication>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <functional>

#include "MenusFixture.h"
#include "modelfiles/CountedWriter.h"
#include "support/FieldKeyCases.h"

namespace menus_test {
namespace {

class FieldGestures : public MenusTest {
 protected:
  // A text estimate of that name written by the program into the test's
  // folder; the estimate itself is gone again.
  std::string EstimateFile(const std::string& name) {
    const std::string file = dir_.File(name + ".pmt");
    Given("ESTCREATE \"" + name + "\"");
    modelfiles::SetEstimateFileMode();
    Given("WRITE \"" + file + "\"");
    Given("ESTDELETE \"" + name + "\"");
    return file;
  }
  // The breakage grid's cell of increment 3 opened with F2, as the user does.
  QWidget* OpenBreakageCell() {
    form().Notebook()->setCurrentIndex(7);
    Settle();
    auto* grid = Unique<QTableWidget>("BreakageStringGrid");
    if (grid == nullptr) return nullptr;
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(2, 1)).center());
    QTest::keyClick(grid, Qt::Key_F2);
    Settle();
    QWidget* editor = QApplication::focusWidget();
    return editor != grid ? editor : nullptr;
  }
};

// Dropped on the estimate's name, on the size (a number field) or on the
// breakage cell being edited, a text estimate opens: its estimate is there,
// and no field shows the file's address.
TEST_F(FieldGestures, AFileDroppedOnAFieldOpensAsOnTheWindow) {
  Start();
  struct Case {
    const char* target;
    std::function<QWidget*()> enter;
  };
  // The field's page shown, then a click into the field.
  const auto field = [this](const char* name) {
    return [this, name]() -> QWidget* {
      ui::TMyEdit* f = form().Field(name);
      for (QWidget* w = f; w != nullptr; w = w->parentWidget()) {
        if (auto* notebook = qobject_cast<QStackedWidget*>(w->parentWidget())) notebook->setCurrentWidget(w);
      }
      Settle();
      QTest::mouseClick(f, Qt::LeftButton, {}, QPoint(4, f->height() / 2));
      Settle();
      return f;
    };
  };
  const Case cases[] = {
      {"EName", field("EName")},
      {"CEDSI", field("CEDSI")},
      {"the breakage cell", [this] { return OpenBreakageCell(); }},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    const std::string name = "Dropped" + std::to_string(++n);
    const std::string file = EstimateFile(name);
    ASSERT_EQ(core::FindEstimate(name), nullptr);
    QWidget* target = c.enter();
    ASSERT_NE(target, nullptr);
    ASSERT_TRUE(target->hasFocus());
    EXPECT_TRUE(test_support::DropFileOn(target, file));
    Settle();
    EXPECT_NE(core::FindEstimate(name), nullptr);
    for (ui::TMyEdit* shown : form().findChildren<ui::TMyEdit*>()) {
      EXPECT_FALSE(shown->text().contains(QStringLiteral("file:"))) << shown->objectName().toStdString();
      EXPECT_FALSE(shown->text().contains(QString::fromStdString(file))) << shown->objectName().toStdString();
    }
  }
}

// A key held with Alt, Ctrl or Meta types nothing into the breakage cell
// being edited, before its text or after it, and Enter sends what was typed.
TEST_F(FieldGestures, TheBreakageCellTypesNothingForAKeyHeldWithAltCtrlOrMeta) {
  Start();
  QWidget* cell = OpenBreakageCell();
  ASSERT_NE(cell, nullptr);
  QTest::keyClicks(cell, QStringLiteral("15"));
  platform::ResetBeepCount();
  LinesSent();
  for (const test_support::Chord& chord : test_support::kCommandChords) {
    SCOPED_TRACE(chord.name);
    for (const Qt::Key caret : {Qt::Key_Home, Qt::Key_End}) {
      QTest::keyClick(cell, caret);
      test_support::Press(cell, chord);
    }
    ASSERT_EQ(QApplication::focusWidget(), cell);
  }
  EXPECT_EQ(platform::BeepCount(), 0);
  QTest::keyClick(cell, Qt::Key_Return);
  Settle();
  EXPECT_EQ(LinesSent(), std::vector<std::string>{"WSBREAKAGE  3 15"});
}

}  // namespace
}  // namespace menus_test
