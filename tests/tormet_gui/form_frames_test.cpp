// The buttons the model editor's forms offer in their frames, as each form
// gives them.
#include <QDialog>
#include <QTableWidget>

#include "TormetWindowFixture.h"
#include "support/FormPlacement.h"

namespace tormetgui {
namespace {

using test_support::CheckModalForms;
using test_support::ExpectFrameButtons;

// Adds nothing to its base; it gives the tests here a suite name of their own, by which a filter
// can pick them.
class TormetFormFrames : public TormetFileDialogsTest {};

TEST_F(TormetFormFrames, EachFormOffersTheButtonsOfItsForm) {
  ASSERT_EQ(Start(), -1);
  {
    SCOPED_TRACE("About Tormet");
    // The count of 1 makes the test fail if no dialog came up, when the frame check in the
    // callback would have had nothing to run on.
    EXPECT_EQ(CheckModalForms([this] { ChooseMenuItem("About1"); },
                              [](QDialog& about) { ExpectFrameButtons(about, test_support::kSystemMenuOnly); }),
              1);
  }
  {
    SCOPED_TRACE("Edit History");
    ClickTab(editor::gui::kCalibrationPage);
    auto* grid = form().findChild<QTableWidget*>(QStringLiteral("CGrid"));
    // visualItemRect answers in the viewport's coordinates, so both clicks go to the viewport and
    // not to the grid.
    const QPoint row = grid->visualItemRect(grid->item(0, 1)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, row);  // the first click of the double click
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, row);
    Settle();
    QWidget* editor = nullptr;
    // Looked up by object name among the top-level windows; a hidden one of that name does not
    // count.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == QLatin1String("HistoryEditForm") && w->isVisible()) editor = w;
    ASSERT_NE(editor, nullptr);
    ExpectFrameButtons(*editor, test_support::kWithMinimise);
    editor->close();
  }
}

}  // namespace
}  // namespace tormetgui
