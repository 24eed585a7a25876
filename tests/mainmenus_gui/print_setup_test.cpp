// File > Print Setup...: the printer and page dialogs as the user works
// them, and every later print (the main window's Ctrl+P, a report window's
// Print) going where they chose.
#include <QComboBox>
#include <QCompleter>
#include <QAbstractItemView>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string_view>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "MenusFixture.h"
#include "core/safewrite/OwnDescriptors.h"
#include "platform/qt/ModalRunner.h"
#include "platform/qt/PrintDestination.h"
#include "reports/gui/ReportWindows.h"
#include "support/FileBytes.h"
#include "support/FormPlacement.h"
#include "support/HoldingProcess.h"
#include "support/QtOwnDialogs.h"
#include "support/RefusedOutputs.h"
#include "support/RunProgram.h"
#include "support/SaveDialogGesture.h"
#include "support/WriteRows.h"

namespace {

using menus_test::MenusTest;

class PrintSetupTest : public MenusTest {
 protected:
  void TearDown() override {
    platform::InstallModalObserver(nullptr);
    platform::ResetPrintDestination();
    reports::gui::CloseAllReportWindows();
    MenusTest::TearDown();
  }

  static void ClickOk(QDialog& dialog) {
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
  }
  // The printer dialog: the PDF entry (the last of the printers) and a file.
  static void ChoosePdfFile(QDialog& dialog, const std::string& path) {
    auto* printers = dialog.findChild<QComboBox*>(QStringLiteral("printers"));
    auto* file = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
    ASSERT_NE(printers, nullptr);
    ASSERT_NE(file, nullptr);
    printers->setFocus();
    QTest::keyClick(printers, Qt::Key_End);
    file->setFocus();
    QTest::keyClick(file, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(file, Qt::Key_Backspace);
    QTest::keyClicks(file, QString::fromStdString(path));
    ClickOk(dialog);
  }
  static void ChooseLandscape(QDialog& dialog) {
    auto* landscape = dialog.findChild<QRadioButton*>(QStringLiteral("landscape"));
    ASSERT_NE(landscape, nullptr);
    // On the indicator: a radio button takes clicks on its dot and caption only.
    QTest::mouseClick(landscape, Qt::LeftButton, {}, QPoint(8, landscape->height() / 2));
    ClickOk(dialog);
  }
  // The first page's size in points as pdfinfo reads it from the file
  // ("Page size:       842 x 595 pts (A4)"); zero when it cannot.
  static QSizeF PageSize(const std::string& pdf) {
    test_support::ProgramRun run = test_support::RunProgram("/usr/bin/pdfinfo", {pdf}, pdf + ".err");
    const size_t at = run.out.find("Page size:");
    double width = 0, height = 0;
    if (at == std::string::npos || std::sscanf(run.out.c_str() + at, "Page size: %lf x %lf", &width, &height) != 2) {
      return {};
    }
    return {width, height};
  }
  bool Told(const std::string& path) const {
    for (const platform::MessageRequest& box : boxes_.Shown()) {
      if (box.text.find(path) != std::string::npos) return true;
    }
    return false;
  }
  // What came of Print Setup with the PDF file typed as its output file by a
  // user who says yes to anything asked.
  struct Typed {
    std::vector<std::string> told;  // the boxes' texts
    bool stayedOpen = false;        // the printer dialog, after its OK
    int pageDialogs = 0;
  };
  Typed TypeOutputFile(const std::string& typed) {
    Typed out;
    boxes_.Clear();
    boxes_.Answer(platform::mrYes);
    platform::InstallModalObserver([&](QDialog& dialog) {
      if (qobject_cast<QPageSetupDialog*>(&dialog) != nullptr) {
        ++out.pageDialogs;
        ClickOk(dialog);
        return;
      }
      ChoosePdfFile(dialog, typed);
      out.stayedOpen = dialog.isVisible();
      if (dialog.isVisible()) dialog.reject();
    });
    Run("PrintSetup");
    for (const platform::MessageRequest& box : boxes_.Shown()) out.told.push_back(box.text);
    return out;
  }
};

TEST_F(PrintSetupTest, PrintsGoToThePdfFileAndPageChosenInPrintSetup) {
  Start();
  const std::string chosen = dir_.File("plan.pdf");
  QStringList seen;
  platform::InstallModalObserver([&](QDialog& dialog) {
    seen << dialog.windowTitle();
    if (qobject_cast<QPrintDialog*>(&dialog) != nullptr) ChoosePdfFile(dialog, chosen);
    if (qobject_cast<QPageSetupDialog*>(&dialog) != nullptr) ChooseLandscape(dialog);
  });
  EXPECT_EQ(Item("PrintSetup")->text(), "&Print Setup...");
  Run("PrintSetup");
  ASSERT_EQ(seen.size(), 2);
  EXPECT_EQ(seen[0], "Print Setup");
  EXPECT_EQ(platform::ChosenPrintSettings().pdfFile.toStdString(), chosen);

  // The main window's Ctrl+P takes the chosen file, a report's Print the
  // next free name beside it; the user is told of each.
  QTest::keyClick(&form(), Qt::Key_P, Qt::ControlModifier);
  Given("DETAIL");
  ASSERT_FALSE(reports::gui::OpenReportWindows().isEmpty());
  QTest::mouseClick(reports::gui::OpenReportWindows().back()->findChild<QPushButton*>("PrintToPrinterButton"),
                    Qt::LeftButton);
  for (const std::string& file : {chosen, dir_.File("plan 2.pdf")}) {
    ASSERT_TRUE(std::filesystem::exists(file)) << file;
    EXPECT_TRUE(Told(file)) << file;
    // Landscape A4: 297 mm wide, 210 mm tall.
    const QSizeF page = PageSize(file);
    EXPECT_NEAR(page.width(), 842, 1) << file;
    EXPECT_NEAR(page.height(), 595, 1) << file;
  }

  // Cancel keeps what was chosen.
  platform::InstallModalObserver([](QDialog& dialog) { dialog.reject(); });
  Run("PrintSetup");
  EXPECT_EQ(platform::ChosenPrintSettings().pdfFile.toStdString(), chosen);
  EXPECT_EQ(platform::ChosenPrintSettings().layout.orientation(), QPageLayout::Landscape);
}

// Both dialogs finished with the mouse, on a screen smaller than they are and
// on a large one: after "Options >>" the printer dialog and every one of its
// buttons is on the screen and takes the click at its centre, and so is the
// page set-up dialog with its buttons; the printer dialog only sets up, so
// its accept button says "OK".
TEST_F(PrintSetupTest, EveryButtonOfBothDialogsIsOnTheScreenAndTakesAClick) {
  Start();
  const std::string chosen = dir_.File("plan.pdf");
  const auto expectButtonsOnScreen = [](QDialog& dialog) {
    SCOPED_TRACE(dialog.metaObject()->className());
    EXPECT_TRUE(test_support::ScreenArea().contains(dialog.frameGeometry())) << "the whole dialog is on the screen";
    int seen = 0;
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
      if (!button->isVisible()) continue;
      ++seen;
      test_support::ExpectOnScreen(*button);
      const QPoint centre = button->mapToGlobal(button->rect().center());
      EXPECT_EQ(QApplication::widgetAt(centre), button) << button->text().toStdString() << " is not covered";
    }
    EXPECT_GE(seen, 2);
  };
  int dialogs = 0;
  platform::InstallModalObserver([&](QDialog& dialog) {
    ++dialogs;
    if (qobject_cast<QPrintDialog*>(&dialog) != nullptr) {
      auto* buttons = dialog.findChild<QDialogButtonBox*>();
      ASSERT_NE(buttons, nullptr);
      EXPECT_EQ(buttons->button(QDialogButtonBox::Ok)->text(), QStringLiteral("OK"));
      QPushButton* options = nullptr;
      for (QPushButton* button : buttons->findChildren<QPushButton*>()) {
        if (button->text() == QStringLiteral("&Options >>")) options = button;
      }
      ASSERT_NE(options, nullptr);
      QTest::mouseClick(options, Qt::LeftButton);
      QCoreApplication::processEvents();
      EXPECT_EQ(options->text(), QStringLiteral("&Options <<"));
      expectButtonsOnScreen(dialog);
      ChoosePdfFile(dialog, chosen);
    } else {
      expectButtonsOnScreen(dialog);
      // What does not fit scrolls into view, as the wheel or the bar brings it.
      auto* landscape = dialog.findChild<QRadioButton*>(QStringLiteral("landscape"));
      ASSERT_NE(landscape, nullptr);
      if (auto* scroll = dialog.findChild<QScrollArea*>(QStringLiteral("ScrolledContents"))) {
        scroll->ensureWidgetVisible(landscape);
        QCoreApplication::processEvents();
      }
      const QPoint dot = landscape->mapToGlobal(QPoint(8, landscape->height() / 2));
      EXPECT_TRUE(test_support::ScreenArea().contains(dot));
      EXPECT_EQ(QApplication::widgetAt(dot), landscape);
      ChooseLandscape(dialog);
    }
  });
  Run("PrintSetup");
  EXPECT_EQ(dialogs, 2);
  EXPECT_EQ(platform::ChosenPrintSettings().pdfFile.toStdString(), chosen);
  EXPECT_EQ(platform::ChosenPrintSettings().layout.orientation(), QPageLayout::Landscape);
}

// Print Setup on a folder of files that another process (a file server, for
// its clients) holds under write leases it never gives back: the "Output
// file" field lists the folder as the user types it, "..." opens a save
// dialog on it, and OK takes one of the files as the output once the user
// says so. Each lists and types the files by their names; none opens a
// file, so no lease is broken and nothing waits for the holder.
TEST_F(PrintSetupTest, ALeasedFolderIsListedAndChosenFromWithoutOpeningAFile) {
  using test_support::HoldingProcess;
  using test_support::Lease;
  Start();
  const QStringList names = {"est.pmt", "model.mdl", "notes", "plan.pdf", "r.rep", "team.hst"};
  const QStringList types = {"pmt File", "mdl File", "File", "pdf File", "rep File", "hst File"};
  std::vector<std::unique_ptr<HoldingProcess>> holders;
  for (const QString& name : names) {
    const std::string path = dir_.File(name.toStdString());
    std::ofstream(path) << "996 held by a file server for its client\r\n";
    holders.push_back(std::make_unique<HoldingProcess>(Lease::Take(path, F_WRLCK, false), Lease::Seen));
    ASSERT_TRUE(holders.back()->Holds()) << "the lease on " << path;
  }
  const QString folder = QString::fromStdString(dir_.Path().string());
  // The types a model of files gives the leased files, once it gives each one.
  const auto typesListed = [&](QFileSystemModel* model) {
    QStringList listed;
    if (model == nullptr) return listed;
    (void)QTest::qWaitFor(
        [&] {
          listed.clear();
          for (const QString& name : names) {
            const QString type = model->index(folder + QLatin1Char('/') + name, 2).data().toString();
            if (type.isEmpty()) return false;
            listed << type;
          }
          return true;
        },
        10000);
    return listed;
  };
  test_support::QtOwnDialogs qtOwn(QMessageBox::Yes);
  boxes_.Clear();
  boxes_.Answer(platform::mrYes);
  QStringList completed, completedTypes, browsedTypes;
  QString chosen;
  platform::InstallModalObserver([&](QDialog& dialog) {
    if (qobject_cast<QFileDialog*>(&dialog) != nullptr) {
      browsedTypes = typesListed(dialog.findChild<QFileSystemModel*>());
      test_support::TypeNameAndSave(dialog, QStringLiteral("plan.pdf"));
    } else if (qobject_cast<QPrintDialog*>(&dialog) != nullptr) {
      auto* printers = dialog.findChild<QComboBox*>(QStringLiteral("printers"));
      auto* file = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
      auto* browse = dialog.findChild<QAbstractButton*>(QStringLiteral("fileBrowser"));
      ASSERT_NE(printers, nullptr);
      ASSERT_NE(file, nullptr);
      ASSERT_NE(browse, nullptr);
      ASSERT_NE(file->completer(), nullptr);
      printers->setFocus();
      QTest::keyClick(printers, Qt::Key_End);
      file->setFocus();
      QTest::keyClick(file, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClick(file, Qt::Key_Backspace);
      QTest::keyClicks(file, folder + QLatin1Char('/'));
      // The folder listed, the last key typed again brings up the whole list.
      QCompleter* completer = file->completer();
      completedTypes = typesListed(qobject_cast<QFileSystemModel*>(completer->model()));
      QTest::keyClick(file, Qt::Key_Backspace);
      QTest::keyClicks(file, QStringLiteral("/"));
      EXPECT_TRUE(QTest::qWaitFor(
          [&] { return completer->popup()->isVisible() && completer->completionCount() == names.size(); }, 10000));
      for (int row = 0; completer->setCurrentRow(row); ++row) completed << completer->currentCompletion();
      completed.sort();
      QTest::keyClick(completer->popup(), Qt::Key_Escape);
      QTest::mouseClick(browse, Qt::LeftButton);
      chosen = file->text();
      ClickOk(dialog);
      if (dialog.isVisible()) dialog.reject();  // the file refused
    } else {
      ClickOk(dialog);
    }
  });
  Run("PrintSetup");
  platform::InstallModalObserver(nullptr);
  const auto text = [](const QStringList& list) { return list.join(QStringLiteral(" | ")).toStdString(); };
  QStringList paths;
  for (const QString& name : names) paths << folder + QLatin1Char('/') + name;
  EXPECT_EQ(text(qtOwn.Shown()), "");
  EXPECT_EQ(text(completed), text(paths));
  EXPECT_EQ(text(completedTypes), text(types));
  EXPECT_EQ(text(browsedTypes), text(types));
  const std::string plan = dir_.File("plan.pdf");
  EXPECT_EQ(chosen.toStdString(), plan);
  std::vector<std::string> asked;
  for (const platform::MessageRequest& box : boxes_.Shown()) asked.push_back(box.text);
  EXPECT_EQ(asked, std::vector<std::string>{plan + " already exists.\nDo you want to overwrite it?"});
  EXPECT_EQ(platform::ChosenPrintSettings().pdfFile.toStdString(), plan);
  // The last holder first: each holder keeps the ends of the pipes made
  // before it, that tell the ones before it to let go.
  for (size_t k = holders.size(); k-- > 0;) {
    EXPECT_EQ(holders[k]->LetGo(), "not told, still held") << names[static_cast<qsizetype>(k)].toStdString();
  }
}

// A folder typed as the output file is refused, as the printer dialog
// refuses every name it cannot write: the user is told it is a folder, the
// dialog stays open for another name, and nothing is taken, even by a user
// who would say yes to anything asked. Also a folder's name ending in "/",
// and a link to a folder.
TEST_F(PrintSetupTest, AFolderIsNeverTakenAsTheOutputFile) {
  Start();
  const std::string folder = dir_.File("reports");
  std::filesystem::create_directory(folder);
  const std::string link = dir_.File("to-reports");
  std::filesystem::create_directory_symlink(folder, link);
  for (const std::string& typed : {folder, folder + "/", link}) {
    SCOPED_TRACE(typed);
    const Typed came = TypeOutputFile(typed);
    EXPECT_EQ(came.told, std::vector<std::string>{typed + " is a directory.\nPlease choose a different file name."});
    EXPECT_TRUE(came.stayedOpen);
    EXPECT_EQ(came.pageDialogs, 0);
    EXPECT_EQ(platform::ChosenPrintSettings().pdfFile.toStdString(), "");
  }
}

// A file the print's writer would refuse -- a named pipe, another user's link
// in a folder as /tmp -- is refused with the reason when it is typed as the
// output file, and nothing is asked about replacing it: the dialog stays
// open for another name, and the file the link names keeps its bytes.
TEST_F(PrintSetupTest, AFileTheWriterWouldRefuseIsRefusedWithoutAQuestion) {
  Start();
  test_support::RefusedOutputs planted;
  ASSERT_TRUE(test_support::PlantRefusedOutputs(dir_.Path().string(), ".pdf", planted));
  const struct {
    std::string typed;
    const char* why;
  } cases[] = {{planted.pipe, planted.kPipeRefused}, {planted.link, planted.kLinkRefused}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    if (c.typed.empty()) continue;  // no link where it could not be planted
    const std::string& typed = c.typed;
    const Typed came = TypeOutputFile(typed);
    EXPECT_EQ(came.told, std::vector<std::string>{"File " + typed + " cannot be written: " + c.why +
                                                  ".\nPlease choose a different file name."});
    EXPECT_TRUE(came.stayedOpen);
    EXPECT_EQ(came.pageDialogs, 0);
    EXPECT_EQ(platform::ChosenPrintSettings().pdfFile.toStdString(), "");
  }
  std::ifstream kept(planted.linked, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), planted.kLinkedBytes);
}

// One of the program's own descriptors typed as the output file: open on a
// file (a log the test holds open to add to), it is taken without a
// question, as nothing is replaced, and a print goes through it after what
// the log held; open on a socket, it is refused with the reason, and the
// dialog stays open.
TEST_F(PrintSetupTest, ADescriptorOfTheProgramsIsTakenUnaskedOrRefusedWithTheReason) {
  Start();
  const std::string log = dir_.File("log.txt");
  std::ofstream(log) << "before;";
  const int fd = ::open(log.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  int ends[2] = {-1, -1};
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
  const std::string socket = "/dev/fd/" + std::to_string(ends[0]);
  const Typed refused = TypeOutputFile(socket);
  EXPECT_EQ(refused.told, std::vector<std::string>{"File " + socket + " cannot be written: " +
                                                   core::safewrite::kOwnDescriptorNoFile +
                                                   ".\nPlease choose a different file name."});
  EXPECT_TRUE(refused.stayedOpen);
  const std::string file = "/dev/fd/" + std::to_string(fd);
  const Typed taken = TypeOutputFile(file);
  EXPECT_EQ(taken.told, std::vector<std::string>{});
  EXPECT_FALSE(taken.stayedOpen);
  EXPECT_EQ(platform::ChosenPrintSettings().pdfFile.toStdString(), file);
  QTest::keyClick(&form(), Qt::Key_P, Qt::ControlModifier);
  for (const int end : {fd, ends[0], ends[1]}) ::close(end);
  std::ifstream written(log, std::ios::binary);
  const std::string bytes(std::istreambuf_iterator<char>(written), {});
  EXPECT_TRUE(bytes.starts_with("before;%PDF-")) << bytes.substr(0, 40);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.Path()), {}), 1);
}

// The output file typed in the printer dialog, over a sample of the
// generated rows (tests/support/WriteRows.h) that the writer (no root)
// writes: the dialog asks whether to replace a file only where the print's
// writer would write it, as the system lets the user (asked as that user),
// and takes a new name the writer would make without a question; otherwise
// it says why (that the file is not writable, where the system's access
// check refuses it), asks nothing and stays open. The file is left as it
// was.
TEST_F(PrintSetupTest, TheOutputFileIsAskedAboutOnlyWhereThePrintWouldWriteIt) {
  using namespace test_support::write_rows;
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to make files of other users and to look as them";
  Start();
  ASSERT_EQ(::chmod(dir_.Path().c_str(), 0755), 0);
  const FlagsClearedAtEnd cleared(dir_.Path().string());
  const std::vector<Row> rows = SampledWritersRows(FlagsKept(dir_.Path().string()));
  for (size_t i = 0; i < rows.size(); ++i) {
    const Row& row = rows[i];
    SCOPED_TRACE(Describe(row));
    const std::string folder = dir_.File("row" + std::to_string(i)), file = folder + "/plan.pdf";
    ASSERT_TRUE(MakeRowFile(row, folder, file, "the old content\n"));
    const Seen before = Look(file);
    std::string may;
    bool accessed = false;
    Typed came;
    {
      const ThisThreadAs user(kWriter);
      ASSERT_TRUE(user.Changed());
      may = WhatTheSystemLets(row, file);
      accessed = ::faccessat(AT_FDCWD, (row.newName ? folder : file).c_str(), W_OK, AT_EACCESS) == 0;
      came = TypeOutputFile(file);
    }
    const std::string expected = Expected(row, may);
    const bool refused = expected.starts_with("refused");
    const std::string why = refused ? expected.substr(std::strlen("refused: ")) : std::string();
    const std::vector<std::string> told =
        !refused ? (row.newName ? std::vector<std::string>{}
                                : std::vector<std::string>{file + " already exists.\nDo you want to overwrite it?"})
        : !accessed ? std::vector<std::string>{"File " + file + " is not writable.\nPlease choose a different file name."}
                    : std::vector<std::string>{"File " + file + " cannot be written: " + why +
                                               ".\nPlease choose a different file name."};
    EXPECT_EQ(came.told, told) << may;
    EXPECT_EQ(came.stayedOpen, refused);
    EXPECT_EQ(came.pageDialogs, refused ? 0 : 1);
    if (!refused) {
      EXPECT_EQ(platform::ChosenPrintSettings().pdfFile.toStdString(), file);
    }
    const Seen after = Look(file);
    EXPECT_EQ(after.bytes, before.bytes);
    EXPECT_EQ(after.st.st_mode, before.st.st_mode);
    EXPECT_EQ(std::filesystem::exists(file), !row.newName);
  }
}

// A new name typed as the output file, by a user the modes apply to: the
// printer dialog takes it only where the print then writes it there (the
// main window's Ctrl+P, the first print after Print Setup), and otherwise
// says why and stays open. A name in a folder the user may write, in the
// home folder (typed without a folder), in a sticky folder as /tmp; and
// names the print could not write: in a folder the user may not write, in
// a missing folder, one past the file system's limit, one through another
// user's link in the sticky folder. A ".." goes back by the name alone, as
// the print takes it: back out of root's link in the sticky folder into
// another user's link there, and out of a link to a folder the user may
// write into one the user may not.
TEST_F(PrintSetupTest, ANewNameIsTakenOnlyWhereThePrintWritesIt) {
  using namespace test_support::write_rows;
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to make folders of root's and to print as a user";
  Start();
  namespace fs = std::filesystem;
  ASSERT_EQ(::chmod(dir_.Path().c_str(), 0755), 0);
  const auto folder = [&](const char* name, mode_t mode) {
    fs::create_directory(dir_.File(name));
    EXPECT_EQ(::chmod(dir_.File(name).c_str(), mode), 0);
    return dir_.File(name);
  };
  const std::string open = folder("open", 0777), closed = folder("closed", 0755), sticky = folder("sticky", 01777),
                    home = folder("home", 0777), inner = folder("open/inner", 0777);
  fs::create_directory_symlink(inner, closed + "/link");
  fs::create_directory_symlink(inner, sticky + "/mine");
  folder("open/theirs", 0777);
  const std::string othersLink = sticky + "/theirs";
  fs::create_directory_symlink(open, othersLink);
  ASSERT_EQ(::lchown(othersLink.c_str(), kOther, kOther), 0);
  const char* savedHome = std::getenv("HOME");
  const std::string wasHome = savedHome != nullptr ? savedHome : "";
  ::setenv("HOME", home.c_str(), 1);
  const std::string notWritable = ".\nPlease choose a different file name.";
  const struct {
    std::string typed;
    std::string printed;  // where the print goes; empty: refused, saying so
    std::string said;
  } cases[] = {
      {open + "/plan.pdf", open + "/plan.pdf", ""},
      {"relative.pdf", home + "/relative.pdf", ""},
      {sticky + "/plan.pdf", sticky + "/plan.pdf", ""},
      {open + "/inner/../back.pdf", open + "/back.pdf", ""},
      {closed + "/plan.pdf", "", "File " + closed + "/plan.pdf is not writable" + notWritable},
      {open + "/missing/plan.pdf", "", "File " + open + "/missing/plan.pdf is not writable" + notWritable},
      {open + "/" + std::string(252, 'n') + ".pdf", "",
       "File " + open + "/" + std::string(252, 'n') + ".pdf cannot be written: File name too long" + notWritable},
      {othersLink + "/plan.pdf", "",
       "File " + othersLink + "/plan.pdf cannot be written: " + test_support::RefusedOutputs::kLinkRefused + " (" +
           othersLink + ")" + notWritable},
      {sticky + "/mine/../theirs/plan.pdf", "",
       "File " + sticky + "/mine/../theirs/plan.pdf cannot be written: " + test_support::RefusedOutputs::kLinkRefused +
           " (" + othersLink + ")" + notWritable},
      {closed + "/link/../back.pdf", "", "File " + closed + "/link/../back.pdf is not writable" + notWritable},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    platform::ResetPrintDestination();
    Typed came;
    std::vector<std::string> printed;
    {
      const ThisThreadAs user(kWriter);
      ASSERT_TRUE(user.Changed());
      came = TypeOutputFile(c.typed);
      boxes_.Clear();
      if (!came.stayedOpen) QTest::keyClick(&form(), Qt::Key_P, Qt::ControlModifier);
      for (const platform::MessageRequest& box : boxes_.Shown()) printed.push_back(box.text);
    }
    EXPECT_EQ(came.stayedOpen, c.printed.empty());
    EXPECT_EQ(came.told, c.said.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.said});
    if (c.printed.empty()) continue;
    EXPECT_EQ(printed, std::vector<std::string>{"The print went into the file\r" + c.printed});
    EXPECT_EQ(test_support::ReadBytes(c.printed).substr(0, 5), "%PDF-") << c.printed;
  }
  ::setenv("HOME", wasHome.c_str(), 1);
}

TEST(PrintSetupScreens, OnASmallAndALargeScreen) {
  test_support::ExpectPassingOnEachScreen("PrintSetupTest.EveryButtonOfBothDialogsIsOnTheScreenAndTakesAClick");
}

}  // namespace
