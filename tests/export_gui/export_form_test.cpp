#include <gtest/gtest.h>

#include <QGroupBox>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <filesystem>

#include <unistd.h>

#include "core/Estimate.h"
#include "core/Messages.h"
#include "core/Hooks.h"
#include "export/LiveUpdate.h"
#include "export/WorkbookExport.h"
#include "export/gui/ExportServices.h"
#include "export/gui/ExportForm.h"
#include "support/StartedProgram.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using exports::gui::TExportForm;

class ExportFormTest : public test_support::StartedProgram {
 protected:
  ExportFormTest() : StartedProgram({.recordDebugOutput = true, .fixedClock = true, .startupEstimate = true}) {}
  void SetUp() override {
    StartedProgram::SetUp();
    folder_ = test_support::NewTestFolder("export-form-");
    fs::create_directories(folder_);
    exports::ResetWorkbookExport();
    exports::Folders().workbooks = folder_.string();
    exports::Folders().csvs = folder_.string();
    exports::Folders().bmps = folder_.string();
    saved_ = exports::gui::SaveFileDialog();
    exports::gui::SaveFileDialog() = [this](QWidget*, const QString&, const QString& folder, const QString& name,
                                            const QString& filter) {
      offered_ = folder + "/" + name;
      offeredFilter_ = filter;
      return answer_;
    };
  }
  void TearDown() override {
    exports::gui::SaveFileDialog() = saved_;
    exports::ResetWorkbookExport();
    fs::remove_all(folder_);
    StartedProgram::TearDown();
  }
  std::unique_ptr<TExportForm> Form(int code) {
    auto form = std::make_unique<TExportForm>(nullptr, core::curest, code, nullptr,
                                              [] { QImage image(632, 200, QImage::Format_RGB32); image.fill(Qt::white); return image; });
    form->FormShow();
    return form;
  }

  fs::path folder_;
  QString answer_;
  QString offered_;
  QString offeredFilter_;
  exports::gui::SaveFileChooser saved_;
};

TEST_F(ExportFormTest, LayoutFollowsTheGroupBox) {
  auto form = Form(155);
  EXPECT_EQ(form->windowTitle(), "Select Export Options");
  EXPECT_EQ(form->ExportButton->geometry(), QRect(15, 261, 70, 25));
  EXPECT_EQ(form->HelpButton->geometry(), QRect(195, 261, 70, 25));
  EXPECT_EQ(form->height(), 296);
  EXPECT_NE(form->findChild<QRadioButton*>("LiveUpdate"), nullptr);
}

TEST_F(ExportFormTest, ChoicesFollowTheReport) {
  auto report = Form(155);
  EXPECT_TRUE(report->Excel->isChecked());
  EXPECT_TRUE(report->UpdateGroupBox->isEnabled());
  EXPECT_TRUE(report->Text->isEnabled());
  QTest::mouseClick(report->CSV, Qt::LeftButton);
  EXPECT_FALSE(report->UpdateGroupBox->isEnabled());
  QTest::mouseClick(report->Excel, Qt::LeftButton);
  EXPECT_TRUE(report->UpdateGroupBox->isEnabled());

  auto graph = Form(84);
  EXPECT_TRUE(graph->BMP->isChecked());
  EXPECT_FALSE(graph->Excel->isEnabled());
  EXPECT_FALSE(graph->CSV->isEnabled());
  EXPECT_FALSE(graph->UpdateGroupBox->isEnabled());

  EXPECT_FALSE(Form(149)->Text->isEnabled());
}

TEST_F(ExportFormTest, CsvGoesToTheChosenFileWithTheDefaultNameOffered) {
  answer_ = QString::fromStdString((folder_ / "out" / "names.csv").string());
  fs::create_directories(folder_ / "out");
  auto form = Form(110);
  QTest::mouseClick(form->CSV, Qt::LeftButton);
  QTest::mouseClick(form->ExportButton, Qt::LeftButton);
  EXPECT_EQ(form->result(), QDialog::Accepted);
  EXPECT_TRUE(offered_.endsWith("/Estimate1 Names.csv")) << offered_.toStdString();
  EXPECT_TRUE(offeredFilter_.startsWith("Comma Separated Values (*.csv)"));
  EXPECT_TRUE(fs::exists(folder_ / "out" / "names.csv"));
  EXPECT_EQ(exports::Folders().csvs, (folder_ / "out").string());
}

TEST_F(ExportFormTest, CancelledSaveWritesNothingAndKeepsTheFolder) {
  answer_.clear();
  auto form = Form(110);
  QTest::mouseClick(form->CSV, Qt::LeftButton);
  QTest::mouseClick(form->ExportButton, Qt::LeftButton);
  EXPECT_TRUE(fs::is_empty(folder_));
  EXPECT_EQ(exports::Folders().csvs, folder_.string());
}

TEST_F(ExportFormTest, BitmapIsThePageAsDrawn) {
  answer_ = QString::fromStdString((folder_ / "page.bmp").string());
  auto form = Form(84);
  QTest::mouseClick(form->ExportButton, Qt::LeftButton);
  QImage saved(answer_);
  EXPECT_EQ(saved.size(), QSize(632, 200));
}

TEST_F(ExportFormTest, AFailedWorkbookExportShowsTheErrorAndKeepsTheDialogOpen) {
  exports::Folders().workbooks = (folder_ / "missing").string();
  auto form = Form(155);
  QTest::mouseClick(form->ExportButton, Qt::LeftButton);
  EXPECT_EQ(core::LastErrorCode(), 24);
  EXPECT_NE(form->result(), QDialog::Accepted);

  exports::Folders().workbooks = folder_.string();
  QTest::mouseClick(form->ExportButton, Qt::LeftButton);
  EXPECT_EQ(form->result(), QDialog::Accepted);
  EXPECT_TRUE(fs::exists(folder_ / "Estimate1.xlsx"));
}

TEST_F(ExportFormTest, RendersForALook) {
  auto form = Form(155);
  form->show();
  QImage image = form->grab().toImage();
  EXPECT_FALSE(image.isNull());
  image.save(QString::fromStdString((folder_ / "export-form.png").string()));
}

}  // namespace

namespace {

TEST(ExportServicesTest, LiveUpdatesRunOnceFromTheEventLoop) {
  exports::ResetLiveUpdate();
  exports::gui::InstallExportServices();
  core::hooks().UpdateLiveSheets();
  core::hooks().UpdateLiveSheets();
  EXPECT_TRUE(exports::LiveUpdatePending());
  QCoreApplication::processEvents();
  EXPECT_FALSE(exports::LiveUpdatePending());
  exports::ResetLiveUpdate();
  core::ResetHooks();
}

}  // namespace
