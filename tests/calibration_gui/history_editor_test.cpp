// The history editor: its pages by model kind, the values it shows, its
// fields committing history commands, and the buttons and description that
// change a history directly (and mark it modified).
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <functional>

#include "CalibrationGuiFixture.h"
#include "calibration/HistoryEditor.h"
#include "modelfiles/ModelCommandProcessor.h"
#include "support/FieldKeyCases.h"
#include "support/WideText.h"
#include "ui_gui/WindowReturn.h"

namespace calibration_gui_test {
namespace {

// Works the history editor with real key presses and clicks, and checks that the record, the grid,
// the calibration mode and the editor's own fields stay in step. Most tests begin with AddShown,
// which gives an unmodified history already shown in the page and the editor, and call Open before
// typing or clicking. Values then travel from a field or button into the current record, and from
// there back to the grid and the editor. Changes made to a record or the model behind the editor's
// back appear only after FillHistoryEditForm is called again.
class HistoryEditor : public CalibrationGuiTest {
 protected:

  // Clears Modified so that a 1 seen later comes from the edit under test. The reference is to the
  // live record, so a test reads from it what the editor wrote.
  HistoryRecord& AddShown(const Project& p) {
    HistoryRecord& h = Add(p);
    h.Modified = 0;
    calibration::gui::ShowCalibrationPage();
    calibration::gui::FillHistoryEditForm();
    return h;
  }
  void UseCocomoII() {
    UseModel(models::BuildCOCOMO87Model, {models::BuildCOCOMOII1997Model, models::BuildCOCOMOII2000Model});
  }
  void Open() {
    calibration::gui::ShowHistoryEditor();
    // Focus and typed keys need an active window, so showing the editor is not enough.
    QApplication::setActiveWindow(&Editor());
    Settle();
  }
  void Type(const char* name, const char* text) {
    ui::TMyEdit* field = Editor().Field(name);
    ASSERT_NE(field, nullptr);
    field->setFocus(Qt::MouseFocusReason);
    Settle();
    // The old text is selected and deleted first, so that the typed text replaces it, and Return
    // commits the field. Focus events are processed before this, so they cannot disturb the
    // selection.
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, QString::fromLatin1(text));
    QTest::keyClick(field, Qt::Key_Return);
    Settle();
  }
  // Clicks the button on its page, as a user who turned to that page does.
  void Click(const char* name) {
    auto* button = Named<QAbstractButton>(&Editor(), name);
    auto* pages = Named<QTabWidget>(&Editor(), "EditPageControl");
    // Climbs from the button through its parents until one of them is a page of the tab control,
    // and turns to it. A button outside the pages, such as CloseButton, matches none and leaves
    // the current page alone.
    for (QWidget* w = button; w != nullptr; w = w->parentWidget())
      if (pages->indexOf(w) >= 0) pages->setCurrentWidget(w);
    Settle();
    QTest::mouseClick(button, Qt::LeftButton);
    Settle();
  }
  // The titles of the visible pages, in order.
  std::vector<std::string> VisiblePages() {
    auto* pages = Named<QTabWidget>(&Editor(), "EditPageControl");
    std::vector<std::string> names;
    // A page that the model kind hides still counts and keeps an index, so it has to be skipped by
    // its visibility.
    for (int k = 0; k < pages->count(); ++k)
      if (pages->isTabVisible(k)) names.push_back(pages->widget(k)->objectName().toStdString());
    return names;
  }
};

TEST_F(HistoryEditor, ShowsTheCurrentHistorysValues) {
  HistoryRecord& h = AddShown({"Alpha", 12345, 10, 12, 1.25f, 1.0f, 2});
  // Four characters are stored but the length says two, so the field must show only \"AB\".
  h.IdLength = 2;
  std::copy_n("AB  ", 4, h.Id.begin());
  h.StretchOut = 1.2f;
  // The record was changed after AddShown had filled the form, so the form has to be filled again.
  calibration::gui::FillHistoryEditForm();
  // The stretch-out of 1.2 is shown as 120 percent, and the normalized duration is 12.0 / 1.2 =
  // 10.0. The EAF is the product 1.25 times SCED 1.0.
  const std::pair<const char*, const char*> shown[] = {
      {"HistoryName", "Alpha"}, {"HistoryID", "AB"},     {"ActualEffort", "10.0"},  {"ActualDuration", "12.0"},
      {"ActualDSI", "12345"},   {"Product", "1.2500"},   {"SCED", "1.0000"},        {"Stretchout", "120"},
      {"HPM", "152"},           {"EAF", "1.2500"},       {"NormalizedEffort", "10.0"},
      {"NormalizedDuration", "10.0"}, {"ActualEffortB", "10.0"}, {"HPMB", "152"},
  };
  for (const auto& [name, text] : shown) EXPECT_EQ(Trim(Shown(&Editor(), name)), text) << name;
  EXPECT_TRUE(Named<QRadioButton>(&Editor(), "EmbeddedRadioButton")->isChecked());
  EXPECT_TRUE(Named<QRadioButton>(&Editor(), "OrganicRadioButton")->isEnabled());
  // Scale factor ratings belong to COCOMO II histories. Under this model their buttons are
  // disabled, and not even the NO button is checked.
  EXPECT_FALSE(Named<QRadioButton>(&Editor(), "PREC_NO")->isEnabled());
  EXPECT_FALSE(Named<QRadioButton>(&Editor(), "PREC_NO")->isChecked());
  EXPECT_EQ(Editor().Field("ActualEffort")->PelmarCommand, "1006");
  EXPECT_EQ(VisiblePages(), (std::vector<std::string>{"TabSheet1", "TabSheet2", "TabSheet3"}));
}

TEST_F(HistoryEditor, PersonHoursShowAndTakeTheEffortInHours) {
  modelfiles::SetEffortInPersonHours(true);
  HistoryRecord& h = AddShown({"Alpha", 12345, 10, 12});
  EXPECT_EQ(Trim(Shown(&Editor(), "ActualEffort")), "1520.0");
  // The unit decides which command an effort field sends: 1032 for hours, where 1006 is sent for
  // person-months.
  EXPECT_EQ(Editor().Field("ActualEffortB")->PelmarCommand, "1032");
  Open();
  Type("ActualEffort", "3040");
  // The record stays in person-months whatever the display: 3040 / 152 = 20. The field then shows
  // the hours again.
  EXPECT_FLOAT_EQ(h.ActualEffort, 20.0f);
  EXPECT_EQ(Trim(Shown(&Editor(), "ActualEffort")), "3040.0");
}

TEST_F(HistoryEditor, TypedFieldsSendTheirHistoryCommands) {
  HistoryRecord& h = AddShown({"Alpha", 12345, 10, 12});
  Open();
  Type("HistoryName", "Renamed");
  Type("ActualDuration", "14.5");
  Type("ActualDSI", "20000");
  EXPECT_EQ(Trimmed(h.Name), "Renamed");
  EXPECT_FLOAT_EQ(h.ActualDuration, 14.5f);
  EXPECT_EQ(h.ActualSize, 20000.0);
  // A field's command also refreshes the grid, which shows the new name behind the star of a
  // modified history.
  EXPECT_EQ(Trim(Page().Grid()->item(0, 1)->text().toStdString()), "*Renamed");
  // Emptied so that a box found below can only come from the refused value.
  boxes_.Clear();
  Type("HPM", "0");  // out of range: refused with the command's error, the history keeps its hours
  EXPECT_EQ(h.HoursPerPM, 152);
  EXPECT_FALSE(boxes_.Shown().empty());
}

TEST_F(HistoryEditor, ModeButtonsSetTheModeAndMarkTheHistoryModified) {
  HistoryRecord& h = AddShown({"Alpha", 12345, 10, 12});
  Open();
  Click("SemidetachedRadioButton");
  EXPECT_EQ(h.Mode, 1);
  // The calibration mode follows the mode chosen for the history.
  EXPECT_EQ(calibration::CalibrationMode(), 1);
  EXPECT_EQ(h.Modified, 1);
  EXPECT_EQ(Page().Grid()->item(0, 1)->text().left(1), QStringLiteral("*"));
  EXPECT_EQ(Trim(Page().Grid()->item(0, 3)->text().toStdString()), "Semi");
}

TEST_F(HistoryEditor, ScaleFactorButtonsOfACocomoIIHistory) {
  UseCocomoII();
  calibration::SetCalibrationMode(0);
  HistoryRecord& h = AddShown({"Two", 12345, 10, 12});
  // Showing a COCOMO II history moved the calibration mode from 0 to 1, and the mode buttons are
  // disabled and unchecked.
  EXPECT_EQ(calibration::CalibrationMode(), 1);
  EXPECT_FALSE(Named<QRadioButton>(&Editor(), "OrganicRadioButton")->isEnabled());
  EXPECT_FALSE(Named<QRadioButton>(&Editor(), "OrganicRadioButton")->isChecked());
  EXPECT_TRUE(Named<QRadioButton>(&Editor(), "PMAT_NO")->isChecked());
  std::string before = Shown(&Editor(), "PMAT_Label");
  Open();
  Click("PMAT_VH");
  // Index 4 is PMAT and rating 5 is VH. The same two indexes pick the weight that the label must
  // show with four decimals.
  EXPECT_EQ(h.ScaleRatings[4], 5);
  EXPECT_EQ(h.Modified, 1);
  EXPECT_NE(Shown(&Editor(), "PMAT_Label"), before);
  EXPECT_EQ(Shown(&Editor(), "PMAT_Label"), core::FormatReal(6, 4, model_->ScaleFactorWeights[4][5]));
}

TEST_F(HistoryEditor, TheDescriptionKeepsFortyLinesOf150Characters) {
  HistoryRecord& h = AddShown({"Alpha", 12345, 10, 12});
  QStringList lines;
  lines << QString(200, QLatin1Char('x'));
  for (int k = 1; k < 45; ++k) lines << QStringLiteral("line %1").arg(k);
  Named<QPlainTextEdit>(&Editor(), "Memo")->setPlainText(lines.join(QLatin1Char('\n')));
  // Closing the window stores the description as well, without a change of page.
  Click("CloseButton");
  EXPECT_FALSE(Editor().isVisible());
  EXPECT_EQ(h.Modified, 1);
  std::vector<std::string> kept = calibration::LoadHistoryDescription();
  ASSERT_EQ(kept.size(), 40u);
  EXPECT_EQ(kept[0], std::string(150, 'x'));
  EXPECT_EQ(kept[39], "line 39");
  // Shown again, the memo holds what was kept.
  calibration::gui::FillHistoryEditForm();
  EXPECT_EQ(Named<QPlainTextEdit>(&Editor(), "Memo")->toPlainText().split(QLatin1Char('\n')).size(), 40);
}

// A line of 150 characters pasted into the memo stays one line of 150
// characters whatever their width: kept so when the page is left, and shown
// so when the history is shown again.
TEST_F(HistoryEditor, ADescriptionLineOf150WideCharactersStaysOneLine) {
  auto* pages = Named<QTabWidget>(&Editor(), "EditPageControl");
  // At four bytes a character the line takes 600 bytes in UTF-8 and 300 units in a QString, so a
  // limit counted in either of those would cut it short.
  for (int bytes = 2; bytes <= 4; ++bytes) {
    SCOPED_TRACE(std::to_string(bytes) + " bytes a character");
    HistoryRecord& h = AddShown({"Wide" + std::to_string(bytes), 12345, 10, 12});
    Open();
    QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(2).center());
    Settle();
    auto* memo = Named<QPlainTextEdit>(&Editor(), "Memo");
    const std::string line = test_support::WideText(bytes, 150);
    QGuiApplication::clipboard()->setText(QString::fromStdString(line + "\nnext"));
    QTest::mouseClick(memo->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    // Selects whatever the memo holds, so that the paste replaces it.
    QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
    // Turning to another page is what stores the pasted text; the checks below read the stored
    // copy.
    QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(1).center());
    Settle();
    EXPECT_EQ(h.Modified, 1);
    const std::vector<std::string> kept = calibration::LoadHistoryDescription();
    EXPECT_EQ(kept[0], line);
    EXPECT_EQ(kept[1], "next");
    calibration::gui::FillHistoryEditForm();
    const QStringList shown = memo->toPlainText().split(QLatin1Char('\n'));
    // Two lines, not more: the long line was not broken when it was stored or when it was shown
    // again.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].toStdString(), line);
  }
}

// A key held with Alt, Ctrl or Meta types nothing into the description, nor
// does a file dropped on it.
TEST_F(HistoryEditor, TheDescriptionTypesNothingForAKeyHeldWithAltCtrlOrMetaNorForADrop) {
  AddShown({"Alpha", 12345, 10, 12});
  Open();
  auto* pages = Named<QTabWidget>(&Editor(), "EditPageControl");
  QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(2).center());
  Settle();
  auto* memo = Named<QPlainTextEdit>(&Editor(), "Memo");
  QTest::mouseClick(memo->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
  // Typed without a modifier, so the checks that follow start from a memo that already holds text,
  // and each of them is given a way to read it.
  QTest::keyClicks(memo, QStringLiteral("R&D (phase 2), 50% don't"));
  test_support::ExpectOnlyAltGrTypes(memo, [memo] { return memo->toPlainText(); });
  test_support::ExpectTheDropRefused(memo, [memo] { return memo->toPlainText(); });
}

TEST_F(HistoryEditor, LeavingTheDescriptionPageSavesIt) {
  HistoryRecord& h = AddShown({"Alpha", 12345, 10, 12});
  auto* pages = Named<QTabWidget>(&Editor(), "EditPageControl");
  pages->setCurrentIndex(2);
  EXPECT_EQ(pages->property("HelpContext").toInt(), 700300);
  Named<QPlainTextEdit>(&Editor(), "Memo")->setPlainText(QStringLiteral("Flight software\nDelivered late"));
  // Text in the memo alone does not mark the history; the mark comes when the page is left.
  EXPECT_EQ(h.Modified, 0);
  pages->setCurrentIndex(1);
  EXPECT_EQ(pages->property("HelpContext").toInt(), 700200);
  EXPECT_EQ(h.Modified, 1);
  std::vector<std::string> kept = calibration::LoadHistoryDescription();
  EXPECT_EQ(kept[0], "Flight software");
  EXPECT_EQ(kept[1], "Delivered late");
  EXPECT_EQ(Page().Grid()->item(0, 1)->text().left(1), QStringLiteral("*"));
}

TEST_F(HistoryEditor, TheTagBoxTagsWithoutTheModeTest) {
  HistoryRecord& h = AddShown({"Alpha", 12345, 10, 12, 1.0f, 1.0f, 2, false});
  // Set after AddShown because showing a history can move the mode. The history is Embedded (2)
  // and the mode is 0, so the two differ, yet the tag box tags it.
  calibration::SetCalibrationMode(0);
  Open();
  Click("TagCheckBox");
  EXPECT_EQ(h.Tagged, 1);
  EXPECT_EQ(Page().Grid()->item(0, 0)->text(), QStringLiteral("Yes"));
}

TEST_F(HistoryEditor, CreateNewHistoryMakesTheUntouchedDefaultMakeWay) {
  calibration::gui::ShowCalibrationPage();
  ASSERT_EQ(calibration::Histories().size(), 1u);
  Open();
  Click("CreateHistoryButton");
  // Still one history: the default one had not been changed, so the new one took its place instead
  // of joining it.
  ASSERT_EQ(calibration::Histories().size(), 1u);
  EXPECT_EQ(Trimmed(calibration::CurrentHistory()->Name), "History1");
  EXPECT_EQ(calibration::CurrentHistory()->Modified, 1);
  EXPECT_EQ(Trim(Shown(&Editor(), "HistoryName")), "History1");
  Click("CreateHistoryButton");
  // The first new history counts as modified, so this time it stays and the second is added behind
  // it.
  EXPECT_EQ(Page().Grid()->rowCount(), 2);
  EXPECT_EQ(Page().Grid()->currentRow(), 1);
  EXPECT_EQ(Trim(Shown(&Editor(), "HistoryName")), "History2");
}

// A new history is linked after the current one, not at the end: the row
// selected and the editor are the new history's, so that what is typed next
// goes into it and not into the last history of the list. By the editor's
// button, and from the main window by the grid's pop-up menu item and by
// history line 1033.
TEST_F(HistoryEditor, ANewHistoryInTheMiddleIsTheOneSelectedAndShown) {
  struct Case {
    const char* how;
    bool fromEditor;
    std::function<void()> create;
  };
  const Case cases[] = {
      {"Create New History", true, [this] { Click("CreateHistoryButton"); }},
      {"Create History", false, [] { calibration::gui::CreateHistory1Click(); }},
      {"history line 1033", false, [] { ASSERT_TRUE(modelfiles::TormetCommand("1033 Added")); }},
  };
  host_->show();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    // Each way of creating starts from the same four histories, with H4, the last one added,
    // current until the click on H3.
    calibration::ResetHistories();
    for (const char* name : {"H1", "H2", "H3", "H4"}) AddShown({name, 1000, 10, 12});
    // H3 made current by a click on its row, as a user does.
    QApplication::setActiveWindow(host_);
    Settle();
    QTableWidget* grid = Page().Grid();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(2, 1)).center());
    Settle();
    // Only the button needs the editor in front; the other two ways are run with the main window
    // active.
    if (c.fromEditor) Open();
    ASSERT_EQ(Trim(Shown(&Editor(), "HistoryName")), "H3");
    c.create();
    Settle();
    const std::string added = Trimmed(calibration::CurrentHistory()->Name);
    EXPECT_NE(added, "H4");
    // The list is now H1, H2, H3, the new history, H4, so index 3 is the new one and index 4 is
    // H4.
    EXPECT_EQ(Trimmed(calibration::Histories()[3]->Name), added) << "linked after H3";
    EXPECT_EQ(grid->currentRow(), 3);
    EXPECT_EQ(Trim(grid->item(grid->currentRow(), 1)->text().toStdString()), "*" + added);
    // The user turns to the editor and types.
    Open();
    EXPECT_EQ(Trim(Shown(&Editor(), "HistoryName")), added);
    Type("ActualDuration", "7");
    // Typing 7 must reach the new record only; an editor still bound to the last history would
    // have changed H4's 12.
    EXPECT_FLOAT_EQ(calibration::Histories()[3]->ActualDuration, 7.0f);
    EXPECT_FLOAT_EQ(calibration::Histories()[4]->ActualDuration, 12.0f) << "H4 kept its duration";
  }
}

TEST_F(HistoryEditor, UnderACosysmoModelItsOwnEffortPageComesFirst) {
  UseCocomoII();
  // Comes after UseCocomoII, since building a model sets its kind.
  model_->ModelKind = models::kModelKindCOSYSMO;
  AddShown({"Sys", 120, 30, 12});
  EXPECT_EQ(VisiblePages(), (std::vector<std::string>{"TabSheet4", "TabSheet3"}));
  // The COSYSMO page is moved to the front of the tab control, not just made visible, so its index
  // is 0.
  EXPECT_EQ(Named<QTabWidget>(&Editor(), "EditPageControl")->currentIndex(), 0);
  // The editor was not opened, so isVisible would be false for every field. isVisibleTo tells
  // whether the field would show once its window does.
  EXPECT_TRUE(Named<QWidget>(&Editor(), "HPMB")->isVisibleTo(&Editor()));
  modelfiles::SetEffortInPersonHours(true);
  calibration::gui::FillHistoryEditForm();
  // With effort in person-hours the hours-per-month field is hidden and the header label shows.
  EXPECT_FALSE(Named<QWidget>(&Editor(), "HPMB")->isVisibleTo(&Editor()));
  EXPECT_TRUE(Named<QWidget>(&Editor(), "Header_Label")->isVisibleTo(&Editor()));
  // Back under a COCOMO model the pages return to their places.
  models::BuildCOCOMO85Model(*model_);
  calibration::gui::FillHistoryEditForm();
  EXPECT_EQ(VisiblePages(), (std::vector<std::string>{"TabSheet1", "TabSheet2", "TabSheet3"}));
}

// The window is as high as its form (477 with its frame) and ends 12 pixels
// below its pages; no page leaves an empty band below its fields.
TEST_F(HistoryEditor, ItsPagesFillTheWindow) {
  for (bool cosysmo : {false, true}) {
    SCOPED_TRACE(cosysmo ? "COSYSMO" : "COCOMO");
    UseCocomoII();
    if (cosysmo) model_->ModelKind = models::kModelKindCOSYSMO;
    AddShown({"Sys", 120, 30, 12});
    Open();
    auto* pages = Named<QTabWidget>(&Editor(), "EditPageControl");
    EXPECT_LT(Editor().height(), 477);
    // QRect's bottom is the last row inside the rectangle, hence the 1 before the 12 pixels of
    // margin.
    EXPECT_EQ(Editor().height(), pages->geometry().bottom() + 1 + 12);
    for (int k = 0; k < pages->count(); ++k) {
      if (!pages->isTabVisible(k)) continue;
      // Each page is made current first, so that its layout has been applied before it is
      // measured.
      pages->setCurrentIndex(k);
      Settle();
      QWidget* page = pages->widget(k);
      int lowest = 0;
      // Takes in nested widgets too. The lower edge of each is mapped into the page's coordinates,
      // and the largest value is where the fields end.
      for (QWidget* w : page->findChildren<QWidget*>())
        if (w->isVisibleTo(page)) lowest = std::max(lowest, w->mapTo(page, QPoint(0, w->height())).y());
      SCOPED_TRACE(page->objectName().toStdString());
      EXPECT_LE(page->height() - lowest, 40) << "empty below the page's fields";
    }
    Editor().close();
  }
}

// The editor's pages by keyboard alone, from its first field: Ctrl+Tab and
// Ctrl+PageDown walk the visible pages round, Ctrl+Shift+Tab and
// Ctrl+PageUp walk them backwards (the hidden COSYSMO page passed over).
TEST_F(HistoryEditor, KeysWalkTheVisiblePagesRound) {
  struct Walk {
    const char* keys;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    std::vector<std::string> pages;
  };
  const Walk walks[] = {
      {"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier, {"TabSheet2", "TabSheet3", "TabSheet1"}},
      {"Ctrl+PageDown", Qt::Key_PageDown, Qt::ControlModifier, {"TabSheet2", "TabSheet3", "TabSheet1"}},
      {"Ctrl+Shift+Tab", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier,
       {"TabSheet3", "TabSheet2", "TabSheet1"}},
      {"Ctrl+PageUp", Qt::Key_PageUp, Qt::ControlModifier, {"TabSheet3", "TabSheet2", "TabSheet1"}},
  };
  UseCocomoII();
  AddShown({"Pump", 120, 30, 12});
  Open();
  auto* pages = Named<QTabWidget>(&Editor(), "EditPageControl");
  // The keys are pressed for whichever window has the keyboard, so the walk is pointless until the
  // editor has it.
  ASSERT_TRUE(window_return_test::HasTheKeyboardSoon(&Editor()));
  for (const Walk& walk : walks) {
    SCOPED_TRACE(walk.keys);
    // Each walk begins on the first page and in the first field, whatever page the one before
    // ended on.
    pages->setCurrentIndex(0);
    Editor().Field("HistoryName")->setFocus(Qt::MouseFocusReason);
    std::vector<std::string> shown;
    // One press for each visible page, so the last press must come round to TabSheet1 again.
    for (size_t pressed = 0; pressed < walk.pages.size(); ++pressed) {
      ASSERT_TRUE(window_return_test::PressKey(walk.key, walk.modifiers));
      shown.push_back(pages->currentWidget()->objectName().toStdString());
    }
    EXPECT_EQ(shown, walk.pages);
  }
  Editor().close();
}

}  // namespace
}  // namespace calibration_gui_test
