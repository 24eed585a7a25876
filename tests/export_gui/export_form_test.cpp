#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include <unistd.h>

#include "core/Estimate.h"
#include "core/Messages.h"
#include "core/Hooks.h"
#include "export/HostileWorkbooks.h"
#include "export/WorkbookSupport.h"
#include "export/LiveUpdate.h"
#include "export/WorkbookExport.h"
#include "export/gui/ExportServices.h"
#include "export/gui/ExportForm.h"
#include "platform/qt/ModalRunner.h"
#include "platform/qt/QtMessageBoxes.h"
#include "support/SaveDialogGesture.h"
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
      offeredFolder_ = folder;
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
  QString offeredFolder_;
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

// With no folder chosen yet, each save dialog opens in the working folder
// (never the file system's root) and offers the estimate's file name.
TEST_F(ExportFormTest, SaveDialogsStartInTheWorkingFolderUntilAFolderIsChosen) {
  exports::Folders() = exports::ExportFolders{};
  struct Case {
    int code;
    const char* choice;
    const char* name;
  } cases[] = {{110, "CSV", "Estimate1 Names.csv"}, {84, "BMP", "Estimate1 Staffing Profile.bmp"},
               {155, "Text", "Estimate1 Structure.rep"}};
  for (const Case& c : cases) {
    offeredFolder_.clear();
    auto form = Form(c.code);
    QTest::mouseClick(form->findChild<QRadioButton*>(c.choice), Qt::LeftButton);
    QTest::mouseClick(form->ExportButton, Qt::LeftButton);
    EXPECT_EQ(offeredFolder_.toStdString(), QDir::currentPath().toStdString()) << c.choice;
    EXPECT_EQ(QFileInfo(offered_).fileName().toStdString(), c.name) << c.choice;
  }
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

// A workbook written is named in a message, with its full path also when the
// workbook folder is the working folder; a failed export names none.
TEST_F(ExportFormTest, AWorkbookExportNamesTheFileWritten) {
  const fs::path before = fs::current_path();
  struct Case {
    const char* choice;
    const char* workbooks;  // the Workbooks folder below the test's folder; none: the working folder
    bool written;
  } cases[] = {{"Excel", "", true}, {"ExcelAll", "", true}, {"Excel", "books", true}, {"Excel", "missing", false}};
  for (const Case& c : cases) {
    exports::Folders() = exports::ExportFolders{};
    fs::create_directories(folder_ / "books");
    fs::path where = folder_ / c.workbooks;
    if (*c.workbooks != '\0') {
      exports::Folders().workbooks = where.string();
    } else {
      fs::current_path(folder_);
      where = fs::current_path();
    }
    boxes_.Clear();
    auto form = Form(155);
    QTest::mouseClick(form->findChild<QRadioButton*>(c.choice), Qt::LeftButton);
    QTest::mouseClick(form->ExportButton, Qt::LeftButton);
    fs::current_path(before);
    const fs::path file = where / "Estimate1.xlsx";
    const std::string named = "The export went into the workbook\r" + file.lexically_normal().string();
    const std::vector<std::string> texts = BoxTexts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), named), c.written ? 1 : 0) << c.choice << " " << c.workbooks;
    EXPECT_EQ(fs::exists(file), c.written) << c.choice << " " << c.workbooks;
    fs::remove(file);
  }
}

// The program's own save dialog, a name typed into it: a last part too long
// for the file system is not refused silently by a greyed Save button, the
// export says why it cannot write the file and the form stays open; a name
// that fits is written.
TEST_F(ExportFormTest, TheSaveDialogTakesTheNameTypedAndALongOneIsSaidToBeTooLong) {
  exports::gui::SaveFileDialog() = saved_;
  struct Case {
    QString name;
    bool fits;
  } cases[] = {{QString(300, QLatin1Char('n')) + ".csv", false}, {"R&D (phase 2), 50% don't.csv", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.toStdString().substr(0, 30));
    bool clickable = false;
    platform::InstallModalObserver([&](QDialog& dialog) { clickable = test_support::TypeNameAndSave(dialog, c.name); });
    boxes_.Clear();
    auto form = Form(110);
    QTest::mouseClick(form->CSV, Qt::LeftButton);
    QTest::mouseClick(form->ExportButton, Qt::LeftButton);
    platform::InstallModalObserver(nullptr);
    EXPECT_TRUE(clickable);
    const std::vector<std::string> texts = BoxTexts();
    EXPECT_EQ(std::any_of(texts.begin(), texts.end(),
                          [](const std::string& text) { return text.find("File name too long") != std::string::npos; }),
              !c.fits);
    EXPECT_EQ(form->result() == QDialog::Accepted, c.fits);
    if (c.fits) {
      EXPECT_TRUE(fs::exists(folder_ / c.name.toStdString()));
    }
  }
}

// The darkest grey in a rectangle of the picture.
int DarkestIn(const QImage& image, const QRect& rect) {
  int darkest = 255;
  const QRect inside = rect.intersected(image.rect());
  for (int y = inside.top(); y <= inside.bottom(); ++y) {
    for (int x = inside.left(); x <= inside.right(); ++x) darkest = std::min(darkest, qGray(image.pixel(x, y)));
  }
  return darkest;
}

// Where a radio button's caption and indicator lie in the form's picture.
QRect RadioPart(const TExportForm& form, QRadioButton* radio, QStyle::SubElement part) {
  QStyleOptionButton option;
  option.initFrom(radio);
  option.text = radio->text();
  const QRect rect = radio->style()->subElementRect(part, &option, radio);
  return QRect(radio->mapTo(&form, rect.topLeft()), rect.size());
}

// The picture of the dialog as the user sees it: every caption drawn whole
// and dark where its control is enabled, lighter where it is not; the
// chosen radio buttons show their dot; no caption covers another.
std::string FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What the question box showed when a key answered it, and the boxes after
// it (closed as they come, so that none waits for an answer).
struct AnsweredBox {
  QString text;
  QString defaultButton;
  QString clicked;
  QStringList later;
};

// Waits for the next modal message box, notes it and presses the key on the
// widget that has the box's focus, as the user's key goes there. The poll
// it answers from goes on until it is deleted.
QTimer* PressOnNextBox(AnsweredBox& seen, Qt::Key key) {
  auto* poll = new QTimer(qApp);
  poll->setInterval(5);
  QObject::connect(poll, &QTimer::timeout, poll, [&seen, key] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) return;
    if (!seen.text.isEmpty()) {
      seen.later << box->text();
      box->close();
      return;
    }
    // Without the breaks the box puts into long paths, which show nothing.
    seen.text = box->text().remove(QChar(0x200B));
    if (box->defaultButton() != nullptr) seen.defaultButton = box->defaultButton()->text();
    QObject::connect(box, &QMessageBox::buttonClicked, [&seen](QAbstractButton* b) { seen.clicked = b->text(); });
    QWidget* focused = box->focusWidget() != nullptr ? box->focusWidget() : box;
    QTest::keyClick(focused, key);
    if (box->isVisible()) box->close();
  });
  poll->start();
  return poll;
}

// The estimate's workbook cannot be read and kept: the question before it is
// replaced says why (damaged, and how; or too large to read), and Return or
// Enter answers Cancel, which leaves the file as it was.
TEST_F(ExportFormTest, AWorkbookThatCannotBeKeptIsReplacedOnlyWhenTheUserSaysSoAndTheQuestionSaysWhy) {
  platform::QtMessageBoxes qtBoxes{platform::QtMessageBoxes::Offscreen::ShowBox};
  platform::ScopedMessageBoxes scope(qtBoxes);
  const struct {
    const char* kind;
    std::vector<hostile::Part> parts;
    const char* why;
    long long clockJumpsAfter = -1;  // export_test::JumpingClock
  } kinds[] = {
      {"damaged", hostile::AmbiguousSheetEntry("xl/worksheets/sheet2.xml"),
       "it cannot be kept: a part of the file is damaged (two entries are named xl/worksheets/sheet2.xml)"},
      // Sound, but its reading took longer than a read may.
      {"too large", hostile::OneSheet(hostile::EmptySheet()),
       "it cannot be kept: the file is too large to be read and kept (past what its reading may cost)", 1},
  };
  const fs::path path = folder_ / "Estimate1.xlsx";
  for (const auto& k : kinds) {
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
      SCOPED_TRACE(std::string(k.kind) + (key == Qt::Key_Return ? ", Return" : ", Enter"));
      ASSERT_TRUE(hostile::WriteZip(path.string(), k.parts));
      const std::string before = FileBytes(path);
      AnsweredBox seen;
      const std::unique_ptr<QTimer> poll(PressOnNextBox(seen, key));
      auto form = Form(155);
      const export_test::JumpingClock clock(k.clockJumpsAfter);
      QTest::mouseClick(form->ExportButton, Qt::LeftButton);
      EXPECT_TRUE(seen.later.isEmpty()) << seen.later.join("|").toStdString();
      EXPECT_NE(seen.text.toStdString().find(path.string() + " (" + k.why + ")?"), std::string::npos)
          << seen.text.toStdString();
      EXPECT_EQ(seen.defaultButton, "Cancel");
      EXPECT_EQ(seen.clicked, "Cancel");
      EXPECT_EQ(FileBytes(path), before);
    }
  }
}

TEST_F(ExportFormTest, RendersForALook) {
  auto form = Form(155);
  form->show();
  const QImage image = form->grab().toImage();
  ASSERT_EQ(image.size(), QSize(279, 296));
  image.save(QString::fromStdString((folder_ / "export-form.png").string()));
  const std::vector<std::pair<QRadioButton*, const char*>> radios = {
      {form->Excel, "Export to Excel"}, {form->OneShot, "One Shot"}, {form->LiveUpdate, "Live Update"},
      {form->ExcelAll, "Export All Reports to Excel"}, {form->CSV, "Comma Separated Values (CSV)"},
      {form->Text, "Legacy Text Format"}, {form->BMP, "Save as Graphic"}};
  std::vector<QRect> captions;
  for (const auto& [radio, text] : radios) {
    EXPECT_EQ(radio->text(), text);
    const QRect caption = RadioPart(*form, radio, QStyle::SE_RadioButtonContents);
    // The ink of the caption, not its advance, must fit.
    EXPECT_LE(radio->fontMetrics().boundingRect(radio->text()).right(), caption.width()) << text;
    EXPECT_LT(DarkestIn(image, caption), 80) << text;
    for (const QRect& other : captions) EXPECT_FALSE(other.intersects(caption)) << text;
    captions.push_back(caption);
  }
  for (QRadioButton* radio : {form->Excel, form->OneShot, form->CSV, form->LiveUpdate}) {
    const QPoint dot = RadioPart(*form, radio, QStyle::SE_RadioButtonIndicator).center();
    EXPECT_EQ(qGray(image.pixel(dot)) < 128, radio->isChecked()) << radio->objectName().toStdString();
  }
  for (QPushButton* button : {form->ExportButton, form->Cancel, form->HelpButton}) {
    EXPECT_LT(DarkestIn(image, button->geometry().adjusted(8, 6, -8, -6)), 80) << button->text().toStdString();
  }
  // The group boxes' titles sit above their frames.
  EXPECT_LT(DarkestIn(image, QRect(form->GroupBox1->pos(), QSize(90, 12))), 80);

  // A graph: the choices it cannot take are drawn greyed out.
  auto graph = Form(84);
  graph->show();
  const QImage greyed = graph->grab().toImage();
  const int enabled = DarkestIn(greyed, RadioPart(*graph, graph->BMP, QStyle::SE_RadioButtonContents));
  for (QRadioButton* radio : {graph->Excel, graph->CSV, graph->OneShot}) {
    const int shade = DarkestIn(greyed, RadioPart(*graph, radio, QStyle::SE_RadioButtonContents));
    EXPECT_GT(shade, enabled + 60) << radio->objectName().toStdString();
    EXPECT_LT(shade, 230) << radio->objectName().toStdString();  // still legible
  }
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
