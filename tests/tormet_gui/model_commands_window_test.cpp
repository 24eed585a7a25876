// The File menu's model items in the real window: the "Select Model" dialog
// driven by clicks, and the file commands reached through the menu with
// scripted file dialogs; the identity panel shows the model being edited.
#include <QListWidget>
#include <QPushButton>
#include <QLabel>
#include <QRadioButton>
#include <QTreeWidget>
#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>

#include "TormetWindowFixture.h"
#include "core/PadCopy.h"
#include "core/TextHelpers.h"
#include "editor/ModelFileCommands.h"
#include "editor/gui/SelectModelForm.h"
#include "modelfiles/EditorServices.h"
#include "modelfiles/ModelCommandProcessor.h"
#include "modelfiles/ModelFileWriter.h"
#include "models/BuiltinCocomo85.h"
#include "platform/FileDialogs.h"
#include "platform/qt/ModalRunner.h"
#include "platform/qt/WindowPrint.h"

namespace tormetgui {
namespace {

class ModelCommandsWindowBase : public TormetFileDialogsTest {
 protected:
  QString ShownName() { return form().findChild<ui::TMyEdit*>(QStringLiteral("CalDBName"))->text(); }
  // Opens "Select Model...", clicks the model's row and closes the dialog
  // with `close`; the dialog's column headers.
  QStringList Select(const QString& name, const std::function<void(QDialog&)>& close) {
    QStringList headers;
    platform::InstallModalObserver([&](QDialog& dialog) {
      EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
      auto* list = dialog.findChild<QTreeWidget*>(QStringLiteral("ModelListView"));
      ASSERT_NE(list, nullptr);
      for (int c = 0; c < list->columnCount(); ++c) headers << list->headerItem()->text(c);
      const auto found = list->findItems(name, Qt::MatchExactly, 0);
      ASSERT_EQ(found.size(), 1) << name.toStdString();
      list->scrollToItem(found[0]);
      // The row is wider than the view: click on its name.
      const QRect row = list->visualItemRect(found[0]);
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(row.left() + 20, row.center().y()));
      close(dialog);
    });
    form().MenuItem("SelectCOCOMOModel1")->trigger();
    platform::InstallModalObserver(nullptr);
    Settle();
    return headers;
  }
  static void Click(QDialog& dialog, const char* button) {
    QTest::mouseClick(dialog.findChild<QPushButton*>(QString::fromLatin1(button)), Qt::LeftButton);
  }
  static std::vector<std::string> Lines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
};

using ModelCommandsWindow = ModelCommandsWindowBase;

TEST_F(ModelCommandsWindow, SelectModelAppliesTheClickedRowUnlessCancelled) {
  ASSERT_EQ(Start(), -1);
  const QString start = ShownName();
  Select(QStringLiteral("COCOMO_85"), [](QDialog& d) { Click(d, "Cancel"); });
  EXPECT_EQ(ShownName(), start);
  const QStringList headers = Select(QStringLiteral("COCOMO_85"), [](QDialog& d) { Click(d, "OK"); });
  EXPECT_EQ(headers, (QStringList{"Model Name", "Modified", "Short Name", "ID", " Type", "Phases", "File",
                                  "Description"}));
  EXPECT_EQ(ShownName(), QStringLiteral("COCOMO_85"));
  // The window's close box applies the choice as OK does.
  Select(start, [](QDialog& d) { d.close(); });
  EXPECT_EQ(ShownName(), start);
  Select(QStringLiteral("COCOMO_85"), [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); });
  EXPECT_EQ(ShownName(), start);
}

// A model whose name has letters beyond ASCII (which Windows-1252 also has)
// is chosen by its row as any other.
TEST_F(ModelCommandsWindow, SelectModelChoosesAModelWhoseNameIsNotAscii) {
  ASSERT_EQ(Start(), -1);
  // The name as a model file gives it.
  const std::string name = "Gr\xC3\xBC\xC3\x9F" "e (\xC3\xA9t\xC3\xA9)";
  const std::string path = folder_.File("named.mdl");
  {
    models::ModelRecord model;
    models::BuildCOCOMO85Model(model);
    modelfiles::SetNoHelpTexts(model);
    model.ShortName = core::PadName255(name);
    models::ModelRecord* current = modelfiles::CurrentModel();
    modelfiles::SetCurrentModel(&model);
    ASSERT_TRUE(modelfiles::SaveModelFile(path, true));
    modelfiles::SetCurrentModel(current);
  }
  editor::OpenModelFile(path);
  const models::ModelRecord* named = modelfiles::CurrentModel();
  ASSERT_EQ(ShownName(), QString::fromUtf8(name));
  Select(QStringLiteral("COCOMO_85"), [](QDialog& d) { Click(d, "OK"); });
  ASSERT_EQ(ShownName(), QStringLiteral("COCOMO_85"));
  Select(QString::fromUtf8(name), [](QDialog& d) { Click(d, "OK"); });
  EXPECT_EQ(modelfiles::CurrentModel(), named);
  EXPECT_EQ(ShownName(), QString::fromUtf8(name));
}

// Ctrl+P prints the dialog's picture and leaves the dialog open.
TEST_F(ModelCommandsWindow, CtrlPPrintsTheSelectModelDialog) {
  ASSERT_EQ(Start(), -1);
  RecordPrints();
  bool stillOpen = false;
  platform::InstallModalObserver([&](QDialog& dialog) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QTest::keyClick(&dialog, Qt::Key_P, Qt::ControlModifier);
    Settle();
    EXPECT_EQ(printedSize, dialog.grab().size());
    stillOpen = dialog.isVisible();
    Click(dialog, "Cancel");
  });
  form().MenuItem("SelectCOCOMOModel1")->trigger();
  platform::InstallModalObserver(nullptr);
  EXPECT_EQ(printedTitle, QStringLiteral("Select Model"));
  EXPECT_TRUE(stillOpen);
}

TEST_F(ModelCommandsWindow, CopyAndSaveCommandsThroughTheMenu) {
  ASSERT_EQ(Start(), -1);
  form().MenuItem("CopyModel1")->trigger();
  Settle();
  EXPECT_EQ(ShownName(), QStringLiteral("Model1"));
  const std::string path = folder_.File("copy.cmd");
  dialogs.Answer(path);
  form().MenuItem("SaveCommandsAs1")->trigger();
  std::ifstream in(path, std::ios::binary);
  std::string first;
  std::getline(in, first);
  EXPECT_EQ(first, "92 \"Model1\"\r");
}

using DistributionWindow = ModelCommandsWindowBase;

// The effort distribution edited in its cell to a column that no longer
// totals 100 %: leaving the page shows error 8 and the next saved command
// file holds the values from before the edit.
TEST_F(DistributionWindow, AColumnOffByAHundredthIsTakenBackWhenThePageIsLeft) {
  ASSERT_EQ(Start(), -1);
  const std::string before = folder_.File("before.cmd");
  dialogs.Answer(before);
  form().MenuItem("SaveCommandsAs1")->trigger();
  form().TabBar()->setCurrentIndex(editor::gui::kEffortDistributionPage);
  Settle();
  models::ModelRecord& model = *modelfiles::CurrentModel();
  ui::TMyEdit* pdSmall = form().Cell(2, 1);
  ASSERT_TRUE(pdSmall->isVisible());
  ASSERT_TRUE(pdSmall->isEnabled());
  const float pd = model.PhaseEffortDistribution[1][1][0];
  EXPECT_EQ(pdSmall->text().trimmed(), QString::number(pd, 'f', 2));
  TypeInto(pdSmall, QString::number(pd - 0.01f, 'f', 2));
  form().ReleaseActiveControl();
  EXPECT_NEAR(model.PhaseEffortDistribution[1][1][0], pd - 0.01f, 1e-4);
  boxes.Clear();
  form().TabBar()->setCurrentIndex(0);
  Settle();
  ASSERT_FALSE(boxes.Shown().empty());
  EXPECT_EQ(boxes.Shown()[0].text, core::ErrorMessageText(8));
  EXPECT_FLOAT_EQ(model.PhaseEffortDistribution[1][1][0], pd);
  const std::string after = folder_.File("after.cmd");
  dialogs.Answer(after);
  form().MenuItem("SaveCommandsAs1")->trigger();
  EXPECT_EQ(Lines(after), Lines(before));
}

// "Two Phases" clicked on a four-phase model: the count and the closing
// milestone go out, both distributions are repaired and the user is told.
TEST_F(DistributionWindow, TwoPhasesRepairsTheDistributionsAndSaysSo) {
  ASSERT_EQ(Start(), -1);
  ASSERT_EQ(form().TabBar()->tabText(editor::gui::kPhasesPage), QStringLiteral("Phases"));
  form().TabBar()->setCurrentIndex(editor::gui::kPhasesPage);
  Settle();
  models::ModelRecord& model = *modelfiles::CurrentModel();
  ASSERT_EQ(model.PhaseCount, 4);
  EXPECT_EQ(form().Cell(1, 2)->text().trimmed().toStdString(), core::TrimTrailing(core::FieldText(model.PhaseNames[1])));
  EXPECT_EQ(form().Cell(1, 2)->PelmarCommand, "80   1");
  EXPECT_EQ(form().Cell(1, 7)->PelmarCommand, "80 100");
  auto* two = form().findChild<QRadioButton*>(QStringLiteral("RB_2"));
  ASSERT_NE(two, nullptr);
  boxes.Clear();
  QTest::mouseClick(two, Qt::LeftButton, {}, QPoint(8, two->height() / 2));
  // The phases change as the click is handled, which the window's events bring.
  EXPECT_TRUE(QTest::qWaitFor([&model] { return model.PhaseCount == 2; }));
  Settle();
  EXPECT_EQ(model.PhaseCount, 2);
  EXPECT_FALSE(form().Cell(1, 4)->isEnabled()) << "CT is no phase of the model now";
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{
                            "The Effort && Schedule Distributions have been modified to maintain all of the totals at "
                            "100%."});
  const std::string path = folder_.File("two.cmd");
  dialogs.Answer(path);
  form().MenuItem("SaveCommandsAs1")->trigger();
  const std::vector<std::string> lines = Lines(path);
  auto has = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line + "\r") != lines.end(); };
  EXPECT_TRUE(has("84  2"));
  EXPECT_TRUE(has("85 104"));
  // CT, IT and P5 are no phases of the model: no line of either
  // distribution names them.
  for (const std::string& line : lines) {
    std::istringstream words(line);
    int code = 0, mode = 0, phase = 0;
    if (!(words >> code >> mode >> phase) || (code != 20 && code != 55)) continue;
    EXPECT_TRUE(phase < 3 || phase > 5) << line;
  }
}

}  // namespace
}  // namespace tormetgui

namespace tormetgui {
namespace {

// The Miscellaneous page: COCOMO 81 made COCOMO II by a click with OK keeps
// the Organic and Embedded equations equal to the Semidetached ones in the
// saved commands; the currency code typed shows its Windows-1252 character.
TEST_F(ModelCommandsWindowBase, MiscellaneousPageKindAndCurrency) {
  ASSERT_EQ(Start(), -1);
  Select(QStringLiteral("COCOMO_85"), [](QDialog& d) { Click(d, "OK"); });
  form().TabBar()->setCurrentIndex(editor::gui::kMiscellaneousPage);
  Settle();
  auto* organic = form().findChild<QRadioButton*>(QStringLiteral("Misc_Organic"));
  ASSERT_NE(organic, nullptr);
  EXPECT_TRUE(organic->isEnabled());
  // The model's type is not shown on the page.
  for (const char* hidden : {"MiscTypeLabel", "CalDBType"}) {
    auto* label = form().findChild<QLabel*>(QString::fromLatin1(hidden));
    ASSERT_NE(label, nullptr) << hidden;
    EXPECT_FALSE(label->isVisible()) << hidden;
  }
  boxes.Answer(platform::mrOk);
  auto* cocomoII = form().findChild<QRadioButton*>(QStringLiteral("Misc_COCOMOII"));
  QTest::mouseClick(cocomoII, Qt::LeftButton, {}, QPoint(8, cocomoII->height() / 2));
  Settle();
  const models::ModelRecord& m = *modelfiles::CurrentModel();
  EXPECT_EQ(m.ModelKind, 2);
  EXPECT_FALSE(organic->isEnabled());
  EXPECT_FALSE(organic->isChecked());
  for (int e = 0; e < 3; ++e) {
    EXPECT_EQ(m.Equations[e][0], m.Equations[e][1]) << e;
    EXPECT_EQ(m.Equations[e][2], m.Equations[e][1]) << e;
  }
  auto* code = form().findChild<ui::TMyEdit*>(QStringLiteral("Misc_Currency_B"));
  TypeInto(code, QStringLiteral("128"));
  form().ReleaseActiveControl();
  Settle();
  EXPECT_EQ(form().findChild<ui::TMyEdit*>(QStringLiteral("Misc_Currency"))->text(), QStringLiteral("\u20AC"));
  EXPECT_EQ(code->text().trimmed(), QStringLiteral("128"));
}

// Texts longer than their fields show from their beginning, as typed and when
// the page is entered again.
TEST_F(ModelCommandsWindowBase, LongIdentityTextsShowTheirBeginning) {
  ASSERT_EQ(Start(), -1);
  ClickTab(editor::gui::kMiscellaneousPage);
  const QString phrase = QStringLiteral("R&D (phase 2), 50% don't ");
  struct Case {
    const char* field;
    int length;
  };
  const Case cases[] = {{"CalDBName", 150}, {"CalDBShortName", 150}, {"CalDBComment", 70}};
  for (const Case& c : cases) {
    auto* field = form().findChild<ui::TMyEdit*>(QString::fromLatin1(c.field));
    ASSERT_NE(field, nullptr) << c.field;
    TypeInto(field, phrase.repeated(10).left(c.length));
    QTest::keyClick(field, Qt::Key_Return);
    Settle();
  }
  ClickTab(editor::gui::kPhasesPage);
  ClickTab(editor::gui::kMiscellaneousPage);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    auto* field = form().findChild<ui::TMyEdit*>(QString::fromLatin1(c.field));
    EXPECT_TRUE(field->text().startsWith(QStringLiteral("R&D (phase 2), 50%"))) << field->text().toStdString();
    EXPECT_EQ(field->cursorPosition(), 0);
    field->grab();  // lays the text out as shown
    EXPECT_LT(field->inputMethodQuery(Qt::ImCursorRectangle).toRect().left(), 8) << "the first characters in view";
  }
}

// A built-in model's Short Name holds a "®": the field takes keys all the
// same, before and after it, and what it then holds becomes the model's short
// name, the mark kept.
TEST_F(ModelCommandsWindowBase, AShortNameWithTheRegisteredSignTakesKeys) {
  ASSERT_EQ(Start(), -1);
  SelectModel(QStringLiteral("COCOMO_II.2000_Waterfall"));
  ClickTab(editor::gui::kMiscellaneousPage);
  auto* field = form().findChild<ui::TMyEdit*>(QStringLiteral("CalDBShortName"));
  ASSERT_NE(field, nullptr);
  ASSERT_EQ(field->text(), QStringLiteral("COCOMO® II 2000"));
  QTest::mouseClick(field, Qt::LeftButton);
  Settle();
  ASSERT_EQ(QApplication::focusWidget(), field);
  QTest::keyClick(field, Qt::Key_End);
  QTest::keyClicks(field, QStringLiteral(" (R&D, 50%)"));
  QTest::keyClick(field, Qt::Key_Home);
  QTest::keyClicks(field, QStringLiteral("Our "));
  EXPECT_EQ(field->text(), QStringLiteral("Our COCOMO® II 2000 (R&D, 50%)"));
  QTest::keyClick(field, Qt::Key_Return);
  Settle();
  EXPECT_EQ(core::TrimTrailing(core::FieldText(modelfiles::CurrentModel()->LongName)),
            "Our COCOMO\xAE II 2000 (R&D, 50%)");
  EXPECT_EQ(field->text(), QStringLiteral("Our COCOMO® II 2000 (R&D, 50%)"));
}

// "Hours per PM": what is typed into its one cell becomes the model's hours;
// a fourth digit and a letter never reach the model.
TEST_F(ModelCommandsWindowBase, HoursPerPersonMonthTypedIntoItsCell) {
  ASSERT_EQ(Start(), -1);
  form().TabBar()->setCurrentIndex(editor::gui::kHoursPerMonthPage);
  Settle();
  ui::TMyEdit* hours = form().Cell(1, 1);
  ASSERT_TRUE(hours->isVisible());
  EXPECT_EQ(hours->text(), QStringLiteral("152"));
  EXPECT_EQ(hours->PelmarCommand, "5");
  const std::pair<const char*, int> cases[] = {{"160", 160}, {"1234", 123}, {"9x9", 99}};
  for (const auto& [typed, stored] : cases) {
    TypeInto(hours, QString::fromLatin1(typed));
    form().ReleaseActiveControl();
    Settle();
    EXPECT_EQ(modelfiles::CurrentModel()->HoursPerPM, stored) << typed;
  }
}

// "Scale Factors": a click on a rating button and a typed weight reach the
// model; for a COCOMO 81 model everything is greyed.
TEST_F(ModelCommandsWindowBase, ScaleFactorsByClickAndTyping) {
  ASSERT_EQ(Start(), -1);
  form().TabBar()->setCurrentIndex(editor::gui::kScaleFactorsPage);
  Settle();
  models::ModelRecord& model = *modelfiles::CurrentModel();
  EXPECT_EQ(form().Cell(4, 4)->PelmarCommand, "64 3 4");
  auto* teamHigh = form().findChild<QRadioButton*>(QStringLiteral("Scale_RB_4_4"));
  ASSERT_NE(teamHigh, nullptr);
  QTest::mouseClick(teamHigh, Qt::LeftButton, {}, QPoint(5, teamHigh->height() / 2));
  Settle();
  EXPECT_EQ(model.DefaultScaleRatings[3], 4);
  TypeInto(form().Cell(1, 1), QStringLiteral("6.2"));
  form().ReleaseActiveControl();
  EXPECT_FLOAT_EQ(model.ScaleFactorWeights[0][1], 6.2f);
  EXPECT_EQ(form().Cell(1, 1)->text(), QStringLiteral("6.2000"));
  Select(QStringLiteral("COCOMO_85"), [](QDialog& d) { Click(d, "OK"); });
  form().TabBar()->setCurrentIndex(editor::gui::kScaleFactorsPage);
  Settle();
  EXPECT_FALSE(form().Cell(1, 1)->isEnabled());
  EXPECT_FALSE(teamHigh->isEnabled());
}

// Clicks the driver `name` in the effort-multiplier page's list.
void ClickDriver(QListWidget* list, const QString& name) {
  const auto found = list->findItems(name, Qt::MatchExactly);
  ASSERT_EQ(found.size(), 1) << name.toStdString();
  list->scrollToItem(found[0]);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found[0]).center());
}

// Boxes that answer OK and note, for each, its text and what a cell showed
// as it stood on the screen.
class CellsAtBoxes final : public platform::MessageBoxes {
 public:
  explicit CellsAtBoxes(std::function<QString()> cell) : cell_(std::move(cell)) {}
  int16_t Show(const platform::MessageRequest& request) override {
    texts.push_back(request.text);
    cells.push_back(cell_());
    return platform::mrOk;
  }
  std::vector<std::string> texts;
  std::vector<QString> cells;

 private:
  std::function<QString()> cell_;
};

// A lone phase value typed for a rating that is otherwise undefined is
// cleared in all six cells when the user turns to another driver, with the
// message once; MODP's maintenance column stays closed.
TEST_F(ModelCommandsWindowBase, EffortMultipliersAllSixDefinedOrNone) {
  ASSERT_EQ(Start(), -1);
  Select(QStringLiteral("COCOMO_85"), [](QDialog& d) { Click(d, "OK"); });
  form().TabBar()->setCurrentIndex(editor::gui::kEffortMultipliersPage);
  Settle();
  models::ModelRecord& model = *modelfiles::CurrentModel();
  auto* list = form().findChild<QListWidget*>(QStringLiteral("EM_ListBox"));
  ASSERT_NE(list, nullptr);
  const auto name = [&](int slot) {
    return QString::fromLatin1(model.DriverAbbrev[slot].Chars.data(), model.DriverAbbrev[slot].Length).trimmed();
  };
  ClickDriver(list, name(5));
  EXPECT_FALSE(form().Cell(4, 2)->isEnabled());
  EXPECT_TRUE(form().Cell(4, 1)->isEnabled());
  constexpr int kExtraHigh = 6;
  ASSERT_LT(model.DevMultipliers[0][kExtraHigh], 1e-4f);
  ClickDriver(list, name(0));
  EXPECT_TRUE(form().Cell(4, 2)->isEnabled());
  EXPECT_EQ(form().Cell(7, 3)->PelmarCommand, "17  0 6 0 ");
  TypeInto(form().Cell(7, 3), QStringLiteral("1.1"));
  form().ReleaseActiveControl();
  EXPECT_FLOAT_EQ(model.PhaseMultipliers[0][kExtraHigh][1], 1.1f);
  {
    // The message stands over the page as the check left it, not over the
    // value it refused.
    CellsAtBoxes seen([&] { return form().Cell(7, 3)->text().trimmed(); });
    platform::ScopedMessageBoxes scope(seen);
    ClickDriver(list, name(1));
    Settle();
    ASSERT_EQ(seen.texts.size(), 1u);
    EXPECT_EQ(seen.texts[0], core::ErrorMessageText(10));
    EXPECT_EQ(seen.cells[0], QStringLiteral("0.0000"));
  }
  EXPECT_EQ(model.PhaseMultipliers[0][kExtraHigh][1], 0.0f);
  ClickDriver(list, name(0));
  EXPECT_EQ(form().Cell(7, 3)->text().trimmed(), QStringLiteral("0.0000"));
  // Leaving the page checks as well.
  TypeInto(form().Cell(7, 1), QStringLiteral("1.2"));
  form().ReleaseActiveControl();
  boxes.Clear();
  form().TabBar()->setCurrentIndex(0);
  Settle();
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(model.DevMultipliers[0][kExtraHigh], 0.0f);
}

}  // namespace
}  // namespace tormetgui
