// The model selection dialog: its list by family and favourites, and what OK
// and Apply send.
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include "MainWindowFixture.h"
#include "core/Estimate.h"
#include "core/UiState.h"
#include "models/Catalogue.h"
#include "models/gui/ModelForm.h"
#include "modelfiles/EditorServices.h"
#include "modelfiles/ModelFileWriter.h"
#include "models/BuiltinCocomo85.h"
#include "platform/FileDialogs.h"
#include "platform/qt/ModalRunner.h"
#include "core/Messages.h"
#include "core/PadCopy.h"
#include "support/TempDir.h"
#include "support/WideText.h"
#include "ui_gui/WindowReturn.h"

#include <filesystem>
#include <memory>

namespace {

using ui_test::MainWindowTest;

// Drives the model selection dialog and checks its rows, the command lines it sends and the model
// the estimate ends up with. The globals ModelsDisplayedKind and FavoritesOnly decide the list, so
// a test that needs a certain list sets them before it makes the dialog. LinesSent hands over the
// lines since its last call, so calling it also clears them. Some tests make the dialog
// themselves; others open it through ShowModelForm or the menu and act on it in a modal observer,
// which is installed before the call and taken out after it.
std::vector<std::string> Rows(const QTreeWidget* list) {
  std::vector<std::string> rows;
  for (int i = 0; i < list->topLevelItemCount(); ++i) rows.push_back(list->topLevelItem(i)->text(0).toStdString());
  return rows;
}

class ModelFormTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    Start();
  }
  // Makes the row current without a click. The ASSERT leaves only this helper, so after a failed
  // lookup the test itself goes on with the old row.
  void Select(models::TModelForm& dialog, const char* name) {
    QList<QTreeWidgetItem*> found = dialog.ModelListView()->findItems(QString::fromLatin1(name), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << name;
    dialog.ModelListView()->setCurrentItem(found[0]);
  }
  // Finds push buttons and radio buttons alike by object name. The result isn't checked for null,
  // so the name must exist in the dialog.
  void Click(models::TModelForm& dialog, const char* button) {
    dialog.findChild<QAbstractButton*>(QString::fromLatin1(button))->click();
  }
};

TEST_F(ModelFormTest, TheListFollowsTheFamilyAndFavouriteChoices) {
  core::ModelsDisplayedKind = 's';
  core::FavoritesOnly = true;
  models::TModelForm dialog(&form());
  EXPECT_EQ(Rows(dialog.ModelListView()), std::vector<std::string>{"COSYSMO 2.0"});
  // The clicks must rebuild the list of the open dialog and also write through to the two globals,
  // which are checked below.
  Click(dialog, "Both_RB");
  Click(dialog, "All_RB");
  std::vector<std::string> rows = Rows(dialog.ModelListView());
  EXPECT_EQ(core::ModelsDisplayedKind, 'b');
  EXPECT_FALSE(core::FavoritesOnly);
  for (const char* listed : {"COCOMO_II.2000_Waterfall", "COCOMO_87", "COSYSMO 2.0"}) {
    EXPECT_NE(std::find(rows.begin(), rows.end(), listed), rows.end()) << listed;
  }
  // These two stay out of the list even with both families and all models chosen.
  for (const char* hidden : {"APM_88", "ADA_87"}) {
    EXPECT_EQ(std::find(rows.begin(), rows.end(), hidden), rows.end()) << hidden;
  }
  // The estimate's model is the selected row.
  ASSERT_NE(dialog.ModelListView()->currentItem(), nullptr);
  EXPECT_EQ(dialog.ModelListView()->currentItem()->text(0), QStringLiteral("COCOMO_II.2000_Waterfall"));
}

TEST_F(ModelFormTest, OkWithTheSameModelSendsNothingAndApplySendsANewModelOnce) {
  {
    // Nothing was selected here, so OK finds the estimate's own model on the current row. The
    // block destroys this dialog before the next one is made with other list settings.
    models::TModelForm dialog(&form());
    dialog.accept();
  }
  EXPECT_EQ(LinesSent(), std::vector<std::string>{});
  core::ModelsDisplayedKind = 'c';
  core::FavoritesOnly = false;
  models::TModelForm dialog(&form());
  Select(dialog, "COCOMO_87");
  Click(dialog, "Apply");
  // The first Apply already made COCOMO_87 the estimate's model, so the second has no change to
  // send and a single line is expected.
  Click(dialog, "Apply");
  EXPECT_EQ(LinesSent(), std::vector<std::string>{"DBSELECT \"COCOMO_87\""});
  // The check above has taken the DBSELECT line, so a line seen after Cancel could come only from
  // Cancel itself.
  Click(dialog, "Cancel");
  EXPECT_EQ(LinesSent(), std::vector<std::string>{});
}

TEST_F(ModelFormTest, ADeclinedFamilyChangeChangesNothing) {
  core::ModelsDisplayedKind = 'b';
  core::FavoritesOnly = true;
  models::ModelRecord* before = core::curest->model;
  // The answer is set before accept(), because the box is raised and answered inside that call.
  boxes_.Answer(platform::mrCancel);
  models::TModelForm dialog(&form());
  Select(dialog, "COSYSMO 2.0");
  dialog.accept();
  EXPECT_EQ(core::curest->model, before);
  EXPECT_EQ(LinesSent(), std::vector<std::string>{});
  ASSERT_EQ(boxes_.Shown().size(), 1u);
  // The first 59 characters are the opening sentence and its line break; the rest of the box's
  // text is left unchecked.
  EXPECT_EQ(boxes_.Shown()[0].text.substr(0, 59), "You are converting from a COCOMO model to a COSYSMO model.\n");
}

TEST_F(ModelFormTest, AnAcceptedFamilyChangeResetsTheComponentsAndSelectsTheModel) {
  core::ModelsDisplayedKind = 'b';
  core::FavoritesOnly = true;
  boxes_.Answer(platform::mrOk);
  // The observer acts on the dialog while ShowModelForm is running. The cast is unchecked, so
  // TModelForm must be the only kind of dialog opened until the observer is removed.
  platform::InstallModalObserver([this](QDialog& d) {
    Select(static_cast<models::TModelForm&>(d), "COSYSMO 2.0");
    d.accept();
  });
  models::ShowModelForm(&form());
  // The observer holds this test's fixture, so it must not stay installed for a dialog of a later
  // test.
  platform::InstallModalObserver(nullptr);
  EXPECT_EQ(LinesSent(), std::vector<std::string>{"DBSELECT \"COSYSMO 2.0\""});
  ASSERT_NE(core::curest->model, nullptr);
  EXPECT_EQ(core::curest->model->ModelKind, models::kModelKindCOSYSMO);
  EXPECT_EQ(core::curest->topcomponent->sizedriversizing, 1);
}

// Each column is as wide as its widest text without the records' padding,
// and the captions below the list are shown whole, side by side.
TEST_F(ModelFormTest, ColumnsFitTheirTextsAndTheCaptionsAreWhole) {
  core::ModelsDisplayedKind = 'b';
  core::FavoritesOnly = false;
  models::TModelForm dialog(&form());
  dialog.show();
  Settle();
  QTreeWidget* list = dialog.ModelListView();
  // With an empty or tiny list the loops below would prove next to nothing.
  ASSERT_GT(list->topLevelItemCount(), 3);
  const QFontMetrics metrics(list->font());
  // The last column is left out; its width isn't held to its text.
  for (int c = 0; c + 1 < list->columnCount(); ++c) {
    int widest = metrics.horizontalAdvance(list->headerItem()->text(c));
    for (int r = 0; r < list->topLevelItemCount(); ++r) {
      const QString text = list->topLevelItem(r)->text(c);
      EXPECT_EQ(text, text.trimmed()) << c;
      widest = std::max(widest, metrics.horizontalAdvance(text));
    }
    SCOPED_TRACE(list->headerItem()->text(c).toStdString());
    EXPECT_GE(list->columnWidth(c), widest);
    // The 40 pixels leave room for margins and indentation: a widest text of 120 pixels allows a
    // column of 120 to 160. Padding left in a text would widen the column and also fail the
    // trimmed check.
    EXPECT_LE(list->columnWidth(c), widest + 40);
  }
  std::vector<QWidget*> row;
  for (const char* name : {"InReports", "InMainForm", "Label1", "OK", "Cancel", "Apply", "HelpButton"}) {
    auto* w = dialog.findChild<QWidget*>(QString::fromLatin1(name));
    ASSERT_NE(w, nullptr) << name;
    EXPECT_GE(w->width(), w->sizeHint().width()) << name;
    row.push_back(w);
  }
  EXPECT_EQ(dialog.findChild<QCheckBox*>("InReports")->text(), QStringLiteral("Show Short Name in Reports"));
  EXPECT_EQ(dialog.findChild<QCheckBox*>("InMainForm")->text(), QStringLiteral("Show Short Name in Main Window"));
  EXPECT_EQ(dialog.findChild<QLabel*>("Label1")->text(), QStringLiteral("COCOMO is a trademark of its owner."));
  // Compares each pair once, 21 pairs for the seven widgets, in the dialog's coordinates, since
  // positions relative to different parents couldn't be compared.
  for (size_t a = 0; a < row.size(); ++a) {
    for (size_t b = a + 1; b < row.size(); ++b) {
      const QRect ra(row[a]->mapTo(&dialog, QPoint(0, 0)), row[a]->size());
      const QRect rb(row[b]->mapTo(&dialog, QPoint(0, 0)), row[b]->size());
      EXPECT_FALSE(ra.intersects(rb)) << row[a]->objectName().toStdString() << " " << row[b]->objectName().toStdString();
    }
  }
}

// A model file with the name, written at a path of exactly `bytes` bytes
// (at least the folder's and a short file name's) under the folder.
std::string WriteModelFileAt(const std::string& folder, const std::string& name, std::size_t bytes) {
  // Folders of 51 bytes, slash included, are added while more than 120 bytes are still wanted,
  // which keeps the file name short enough for the file system. A folder of 30 bytes and a wish
  // for 255 gives 81, 132, then 183.
  std::string path = folder;
  while (bytes > path.size() + 120) path += "/" + std::string(50, 'd');
  std::filesystem::create_directories(path);
  // The 5 bytes are the slash and ".mdl". From 183 towards 255 the stem gets 67 letters, and 183 +
  // 1 + 67 + 4 is 255.
  const std::size_t stem = bytes > path.size() + 6 ? bytes - path.size() - 5 : 1;
  path += "/" + std::string(stem, 'm') + ".mdl";
  auto model = std::make_unique<models::ModelRecord>();
  models::BuildCOCOMO85Model(*model);
  modelfiles::SetNoHelpTexts(*model);
  model->ShortName = core::PadName255(name);
  modelfiles::SetCurrentModel(model.get());
  EXPECT_TRUE(modelfiles::SaveModelFile(path, true));
  // The current model is a bare pointer to the record owned here, so it is cleared before the
  // record is destroyed on return.
  modelfiles::SetCurrentModel(nullptr);
  return path;
}

// Every model Open Model reads is listed by Select Model and chosen with a
// click and OK, whatever its name: 255 characters of any width, letters that
// Windows-1252 also has, punctuation, a digit first. A model keeps its file's
// path in 255 bytes: Open Model takes a path up to that bound whole and
// refuses a longer one as it is opened, with the rule.
TEST_F(ModelFormTest, EveryModelOpenModelReadsIsListedAndChosen) {
  struct Case {
    const char* what;
    std::string name;
    std::size_t pathBytes;  // 0: a short path
  };
  // The last three paths lie just below, at and just above the bound. The split literal in the
  // non-ASCII name keeps the letter e from being read as part of the hex escape before it.
  const Case cases[] = {
      {"255 ASCII", test_support::WideText(1, 255), 0},
      {"255 of 2 bytes", test_support::WideText(2, 255), 0},
      {"255 of 3 bytes", test_support::WideText(3, 255), 0},
      {"255 of 4 bytes", test_support::WideText(4, 255), 0},
      {"short, not ASCII", "Gr\xC3\xB6\xC3\x9F" "e (\xC3\xA9t\xC3\xA9)", 0},
      {"punctuation, a digit first", "2024 R&D {v2}, Bob's `50%`", 0},
      {"a path of 254 bytes", "Path of 254", 254},
      {"a path of 255 bytes", "Path of 255", 255},
      {"a path of 256 bytes", "Path of 256", 256},
  };
  test_support::TempDir dir("model_form_");
  platform::ScriptedFileDialogs files;
  platform::InstallFileDialogs(&files);
  core::ModelsDisplayedKind = 'b';
  core::FavoritesOnly = false;
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A folder for each case keeps the files apart: the short paths all get the same file name, a
    // stem of seven letters.
    const std::string folder = dir.File(std::to_string(++index));
    const std::string path = WriteModelFileAt(folder, c.name, std::max(c.pathBytes, folder.size() + 12));
    ASSERT_TRUE(c.pathBytes == 0 || path.size() == c.pathBytes) << path.size();
    files.Answer(path);
    boxes_.Clear();
    // Drops lines left by the case before, so that the checks below see this load alone.
    LinesSent();
    ui::MenuItem(form(), "LoadModel")->trigger();
    Settle();
    models::ModelRecord* loaded = models::FindModelByName(c.name);
    if (path.size() > 255) {
      EXPECT_EQ(loaded, nullptr);
      EXPECT_EQ(LinesSent(), std::vector<std::string>{});
      EXPECT_EQ(boxes_.LastText(), "Invalid filename.  A model file's path holds at most 255 bytes; this one has " +
                                       std::to_string(path.size()) + ":\r" + path);
      continue;
    }
    EXPECT_EQ(LinesSent(), std::vector<std::string>{"DBLOAD \"" + path + "\""});
    // Goes on with the next case instead of leaving the test, so the remaining names are still
    // tried and the file dialogs are uninstalled at the end.
    if (loaded == nullptr) {
      ADD_FAILURE() << "not loaded: " << boxes_.LastText();
      continue;
    }
    // Moves the estimate to another model first, because choosing the model it already has would
    // send nothing. The line this sends is then dropped.
    commands::DoCommand("DBSELECT \"COCOMO_85\"");
    LinesSent();

    // Select Model: the row clicked, then OK.
    platform::InstallModalObserver([&](QDialog& d) {
      auto& dialog = static_cast<models::TModelForm&>(d);
      QTreeWidget* list = dialog.ModelListView();
      const QList<QTreeWidgetItem*> rows = list->findItems(QString::fromUtf8(c.name), Qt::MatchExactly);
      ASSERT_EQ(rows.size(), 1);
      list->scrollToItem(rows[0]);
      // A long name makes the row wider than the list: the click lands on
      // its start.
      const QRect row = list->visualItemRect(rows[0]);
      // The row's left edge is negative when the list is scrolled sideways: at -300 the click
      // lands at x = 8, still inside the viewport.
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(std::max(row.left(), 0) + 8, row.center().y()));
      Click(dialog, "OK");
    });
    ui::MenuItem(form(), "SelectModelFromList")->trigger();
    platform::InstallModalObserver(nullptr);
    Settle();
    EXPECT_EQ(core::curest->model, loaded);
    EXPECT_EQ(LinesSent(), std::vector<std::string>{"DBSELECT \"" + c.name + "\""});
    EXPECT_EQ(core::LastError, -1) << boxes_.LastText();
  }
  platform::InstallFileDialogs(nullptr);
}

TEST(FavoriteModelTest, FilesAreFavouritesAndOnlyFourBuiltInsAre) {
  models::ModelRecord m;
  auto withFile = [&m](const std::string& name) {
    // Blanks first, so that a shorter name doesn't keep the tail of the longer one before it. The
    // name must fit the fixed array.
    m.FileName.fill(' ');
    std::copy(name.begin(), name.end(), m.FileName.begin());
    return models::IsFavoriteModel(&m);
  };
  EXPECT_TRUE(withFile("/home/u/my model.mdl"));
  // This name and the next differ only in the case of their first letters, so the comparison must
  // heed case.
  EXPECT_TRUE(withFile(":cocomo_II.2000_MBASE"));
  EXPECT_FALSE(withFile(":COCOMO_II.2000_MBASE"));
  EXPECT_FALSE(withFile(":REVIC_9.2"));
  EXPECT_FALSE(withFile(""));
}

// Opened from the menu without a window manager, the dialog has the
// keyboard with the estimate's model marked, and Down moves to the row
// below it, without a click into the list first.
TEST_F(ModelFormTest, OpensWithTheEstimatesModelMarkedAndTakesTheArrowKeys) {
  using window_return_test::PressKey;
  core::ModelsDisplayedKind = 'b';
  core::FavoritesOnly = false;
  commands::DoCommand("ESTCREATE \"Pump\"");
  commands::DoCommand("DBSELECT \"COCOMO_II.2000_Waterfall\"");
  std::vector<std::string> marked;
  std::vector<std::string> rows;
  platform::InstallModalObserver([&](QDialog& d) {
    auto* list = d.findChild<QTreeWidget*>(QStringLiteral("ModelListView"));
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(window_return_test::HasTheKeyboardSoon(&d));
    rows = Rows(list);
    const auto shownMarks = [&] {
      // Lists every selected row, so a second row left marked after Down would show up in the
      // text, as would a current row that differs from the selection.
      std::string shown;
      for (QTreeWidgetItem* item : list->selectedItems()) shown += item->text(0).toStdString() + ";";
      return shown + " current " + (list->currentItem() ? list->currentItem()->text(0).toStdString() : "none");
    };
    marked.push_back(shownMarks());
    EXPECT_TRUE(PressKey(Qt::Key_Down));
    marked.push_back(shownMarks());
    EXPECT_TRUE(PressKey(Qt::Key_Escape));
  });
  window_return_test::ChooseMenuItem(form().menuBar(), ui::MenuItem(form(), "SelectModelFromList"));
  window_return_test::LetItSettle();
  platform::InstallModalObserver(nullptr);
  const auto at = std::find(rows.begin(), rows.end(), "COCOMO_II.2000_Waterfall");
  // The row after the estimate's model is read below, so the model must be neither absent nor
  // last.
  ASSERT_TRUE(at != rows.end() && at + 1 != rows.end());
  EXPECT_EQ(marked, (std::vector<std::string>{"COCOMO_II.2000_Waterfall; current COCOMO_II.2000_Waterfall",
                                              *(at + 1) + "; current " + *(at + 1)}));
  EXPECT_EQ(core::curest->model, models::FindModelByName("COCOMO_II.2000_Waterfall")) << "Escape chose no model";
}

}  // namespace
