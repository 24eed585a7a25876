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
#include "platform/qt/ModalRunner.h"

namespace {

using ui_test::MainWindowTest;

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
  void Select(models::TModelForm& dialog, const char* name) {
    QList<QTreeWidgetItem*> found = dialog.ModelListView()->findItems(QString::fromLatin1(name), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << name;
    dialog.ModelListView()->setCurrentItem(found[0]);
  }
  void Click(models::TModelForm& dialog, const char* button) {
    dialog.findChild<QAbstractButton*>(QString::fromLatin1(button))->click();
  }
};

TEST_F(ModelFormTest, TheListFollowsTheFamilyAndFavouriteChoices) {
  core::ModelsDisplayedKind = 's';
  core::FavoritesOnly = true;
  models::TModelForm dialog(&form());
  EXPECT_EQ(Rows(dialog.ModelListView()), std::vector<std::string>{"COSYSMO 2.0"});
  Click(dialog, "Both_RB");
  Click(dialog, "All_RB");
  std::vector<std::string> rows = Rows(dialog.ModelListView());
  EXPECT_EQ(core::ModelsDisplayedKind, 'b');
  EXPECT_FALSE(core::FavoritesOnly);
  for (const char* listed : {"COCOMO_II.2000_Waterfall", "COCOMO_87", "COSYSMO 2.0"}) {
    EXPECT_NE(std::find(rows.begin(), rows.end(), listed), rows.end()) << listed;
  }
  for (const char* hidden : {"APM_88", "ADA_87"}) {
    EXPECT_EQ(std::find(rows.begin(), rows.end(), hidden), rows.end()) << hidden;
  }
  // The estimate's model is the selected row.
  ASSERT_NE(dialog.ModelListView()->currentItem(), nullptr);
  EXPECT_EQ(dialog.ModelListView()->currentItem()->text(0), QStringLiteral("COCOMO_II.2000_Waterfall"));
}

TEST_F(ModelFormTest, OkWithTheSameModelSendsNothingAndApplySendsANewModelOnce) {
  {
    models::TModelForm dialog(&form());
    dialog.accept();
  }
  EXPECT_EQ(LinesSent(), std::vector<std::string>{});
  core::ModelsDisplayedKind = 'c';
  core::FavoritesOnly = false;
  models::TModelForm dialog(&form());
  Select(dialog, "COCOMO_87");
  Click(dialog, "Apply");
  Click(dialog, "Apply");
  EXPECT_EQ(LinesSent(), std::vector<std::string>{"DBSELECT \"COCOMO_87\""});
  Click(dialog, "Cancel");
  EXPECT_EQ(LinesSent(), std::vector<std::string>{});
}

TEST_F(ModelFormTest, ADeclinedFamilyChangeChangesNothing) {
  core::ModelsDisplayedKind = 'b';
  core::FavoritesOnly = true;
  models::ModelRecord* before = core::curest->model;
  boxes_.Answer(platform::mrCancel);
  models::TModelForm dialog(&form());
  Select(dialog, "COSYSMO 2.0");
  dialog.accept();
  EXPECT_EQ(core::curest->model, before);
  EXPECT_EQ(LinesSent(), std::vector<std::string>{});
  ASSERT_EQ(boxes_.Shown().size(), 1u);
  EXPECT_EQ(boxes_.Shown()[0].text.substr(0, 59), "You are converting from a COCOMO model to a COSYSMO model.\n");
}

TEST_F(ModelFormTest, AnAcceptedFamilyChangeResetsTheComponentsAndSelectsTheModel) {
  core::ModelsDisplayedKind = 'b';
  core::FavoritesOnly = true;
  boxes_.Answer(platform::mrOk);
  platform::InstallModalObserver([this](QDialog& d) {
    Select(static_cast<models::TModelForm&>(d), "COSYSMO 2.0");
    d.accept();
  });
  models::ShowModelForm(&form());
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
  ASSERT_GT(list->topLevelItemCount(), 3);
  const QFontMetrics metrics(list->font());
  for (int c = 0; c + 1 < list->columnCount(); ++c) {
    int widest = metrics.horizontalAdvance(list->headerItem()->text(c));
    for (int r = 0; r < list->topLevelItemCount(); ++r) {
      const QString text = list->topLevelItem(r)->text(c);
      EXPECT_EQ(text, text.trimmed()) << c;
      widest = std::max(widest, metrics.horizontalAdvance(text));
    }
    SCOPED_TRACE(list->headerItem()->text(c).toStdString());
    EXPECT_GE(list->columnWidth(c), widest);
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
  for (size_t a = 0; a < row.size(); ++a) {
    for (size_t b = a + 1; b < row.size(); ++b) {
      const QRect ra(row[a]->mapTo(&dialog, QPoint(0, 0)), row[a]->size());
      const QRect rb(row[b]->mapTo(&dialog, QPoint(0, 0)), row[b]->size());
      EXPECT_FALSE(ra.intersects(rb)) << row[a]->objectName().toStdString() << " " << row[b]->objectName().toStdString();
    }
  }
}

TEST(FavoriteModelTest, FilesAreFavouritesAndOnlyFourBuiltInsAre) {
  models::ModelRecord m;
  auto withFile = [&m](const std::string& name) {
    m.FileName.fill(' ');
    std::copy(name.begin(), name.end(), m.FileName.begin());
    return models::IsFavoriteModel(&m);
  };
  EXPECT_TRUE(withFile("/home/u/my model.mdl"));
  EXPECT_TRUE(withFile(":cocomo_II.2000_MBASE"));
  EXPECT_FALSE(withFile(":COCOMO_II.2000_MBASE"));
  EXPECT_FALSE(withFile(":REVIC_9.2"));
  EXPECT_FALSE(withFile(""));
}

}  // namespace
