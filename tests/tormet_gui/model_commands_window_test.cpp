// The File menu's model items in the real window: the "Select Model" dialog
// driven by clicks, and the file commands reached through the menu with
// scripted file dialogs; the identity panel shows the model being edited.
#include <QPushButton>
#include <QTreeWidget>
#include <fstream>

#include "TormetWindowFixture.h"
#include "editor/gui/SelectModelForm.h"
#include "platform/FileDialogs.h"
#include "platform/qt/ModalRunner.h"

namespace tormetgui {
namespace {

class ModelCommandsWindowBase : public TormetWindowTest {
 protected:
  void SetUp() override {
    TormetWindowTest::SetUp();
    platform::InstallFileDialogs(&dialogs);
  }
  void TearDown() override {
    platform::InstallModalObserver(nullptr);
    platform::InstallFileDialogs(nullptr);
    TormetWindowTest::TearDown();
  }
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
  platform::ScriptedFileDialogs dialogs;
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

}  // namespace
}  // namespace tormetgui
