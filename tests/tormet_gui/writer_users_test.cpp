// Every writer of the model editor -- Save Model, Save Model As and Save
// Commands As; Save History As and Save All Histories As; the calibration
// report's Export to CSV -- given a file through its own save dialog as
// each of the users a file is shared with, over a sample of the generated
// rows (tests/support/WriteRows.h), the window's thread taking the row's
// user (root, and root without CAP_FSETID, too). The dialog asks whether to
// replace the file (Qt's own question, which these dialogs ask) only about
// a file that is there and that its writer then writes, as the system lets
// the user (asked as that user): in place, beside or as a new file, keeping
// its mode (every bit the system lets the user keep), owner, group,
// attribute and access control list, with nothing left beside it.
// Otherwise nothing is asked and the writer says why, first and alone, and
// the file keeps its bytes.
#include <QMessageBox>
#include <QPushButton>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TormetWindowFixture.h"
#include "calibration/History.h"
#include "calibration/gui/CalibrationReportForm.h"
#include "core/PadCopy.h"
#include "editor/Preferences.h"
#include "modelfiles/EditorServices.h"
#include "platform/qt/QtFileDialogs.h"
#include "support/FileBytes.h"
#include "support/QtOwnDialogs.h"
#include "support/SaveDialogGesture.h"
#include "support/ScopedVariable.h"
#include "support/WriteRows.h"

namespace tormetgui {
namespace {

using namespace test_support::write_rows;

constexpr const char* kOld = "the old content\r\n";

// A writer as the user reaches it: the gesture that opens its save dialog,
// the folder the dialog opens in, the name typed there, and what the file
// written holds.
struct TormetWriter {
  const char* what;
  std::function<void()> gesture;
  std::string* folder;
  const char* name;
  const char* holds;
};

class TormetWriterUsers : public TormetFileDialogsTest {
 protected:
  void SetUp() override {
    TormetFileDialogsTest::SetUp();
    if (::geteuid() != 0) GTEST_SKIP() << "needs root, to make files of other users and to save as them";
    const std::string probe = folder_.File("probe");
    test_support::WriteBytes(probe, "");
    if (::setxattr(probe.c_str(), kNote, "1", 1, 0) != 0) GTEST_SKIP() << "the file system keeps no attributes";
    ASSERT_EQ(Start(), -1);
    ASSERT_EQ(::chmod(folder_.Path().c_str(), 0755), 0);
    for (const uid_t user : {kWriter, uid_t{0}}) {
      ASSERT_EQ(::mkdir(StateOf(user).c_str(), 0700), 0);
      ASSERT_EQ(::chown(StateOf(user).c_str(), user, user), 0);
    }
    cleared_.emplace(folder_.Path().string());
    flagsKept_ = FlagsKept(folder_.Path().string());
    rows_ = RowsMade(SampledRows(), flagsKept_);
  }
  void TearDown() override {
    cleared_.reset();
    platform::InstallFileDialogs(nullptr);
    real_.reset();
    TormetFileDialogsTest::TearDown();
  }

  std::string StateOf(uid_t user) const { return folder_.File(user == 0 ? "state-root" : "state-user"); }

  // The window's own save dialogs, in which the user types a name.
  void UseRealDialogs() {
    real_ = std::make_unique<platform::QtFileDialogs>(&form());
    platform::InstallFileDialogs(real_.get());
  }

  // Each row's file, in a folder of its own, saved by each writer through
  // its dialog as the row's user; checked against what the system let that
  // user do.
  void ExpectEachRowSaved(const std::vector<TormetWriter>& writers) {
    for (size_t w = 0; w < writers.size(); ++w) {
      SCOPED_TRACE(writers[w].what);
      for (size_t i = 0; i < rows_.size(); ++i) {
        SCOPED_TRACE(Describe(rows_[i]));
        ExpectSaved(writers[w], rows_[i], folder_.File(std::to_string(w) + "-" + std::to_string(i)));
      }
    }
    if (!flagsKept_) GTEST_SKIP() << kFlaggedRowsLeftOut;
  }

  void ExpectSaved(const TormetWriter& writer, const Row& row, const std::string& folder) {
    const std::string path = folder + "/" + writer.name;
    ASSERT_TRUE(MakeRowFile(row, folder, path, kOld));
    const Seen before = Look(path);
    *writer.folder = folder;
    boxes.Clear();
    test_support::QtOwnDialogs qtOwn(QMessageBox::Yes);
    std::string said;
    {
      const ThisThreadAs user(UserOf(row.writer), WithoutFsetid(row.writer));
      ASSERT_TRUE(user.Changed());
      const test_support::ScopedVariable stateHome("XDG_STATE_HOME", StateOf(UserOf(row.writer)));
      said = WhatTheSystemLets(row, path);
      platform::InstallModalObserver(
          [&](QDialog& dialog) { test_support::TypeNameAndSave(dialog, QString::fromLatin1(writer.name)); });
      writer.gesture();
      platform::InstallModalObserver(nullptr);
    }
    const std::string expected = Expected(row, said);
    const std::string asked = qtOwn.Shown().join(QStringLiteral(" || ")).toStdString();
    if (expected.starts_with("refused")) {
      EXPECT_EQ(asked, "") << said;
      EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Can't open file.  " + expected.substr(std::strlen("refused: ")) +
                                                     ":\r" + path})
          << said;
    } else {
      EXPECT_EQ(asked, row.newName ? "" : std::string(writer.name) + " already exists.\nDo you want to replace it?")
          << said;
      EXPECT_EQ(BoxTexts(), std::vector<std::string>{}) << said;
      EXPECT_NE(ReadAll(path).find(writer.holds), std::string::npos) << said;
    }
    ExpectRowFilesAfter(row, expected, said, folder, {writer.name}, {before}, kOld);
  }

  std::vector<Row> rows_;

 private:
  std::unique_ptr<platform::QtFileDialogs> real_;
  std::optional<FlagsClearedAtEnd> cleared_;
  bool flagsKept_ = false;
};

// Save Model (of a model that has a file of its own), Save Model As and
// Save Commands As.
TEST_F(TormetWriterUsers, ModelFilesAreWrittenWhereTheSystemLetsTheUser) {
  modelfiles::CurrentModel()->FileName = core::PadText255(folder_.File("team.mdl"));
  UseRealDialogs();
  editor::FileDialogs& dialogs = editor::Dialogs();
  ExpectEachRowSaved({{"Save Model", [this] { ChooseMenuItem("SaveModel1"); }, &dialogs.saveModel.folder, "team.mdl",
                       "COCOMO_II.2000_Waterfall"},
                      {"Save Model As", [this] { ChooseMenuItem("SaveModelAs1"); }, &dialogs.saveModel.folder,
                       "team.mdl", "COCOMO_II.2000_Waterfall"},
                      {"Save Commands As", [this] { ChooseMenuItem("SaveCommandsAs1"); }, &dialogs.commands.folder,
                       "team.cmd", "COCOMO_II.2000_Waterfall"}});
}

// Save History As (the current history) and Save All Histories As.
TEST_F(TormetWriterUsers, HistoryFilesAreWrittenWhereTheSystemLetsTheUser) {
  ASSERT_FALSE(calibration::Histories().empty());
  UseRealDialogs();
  std::string& folder = editor::Dialogs().histories.folder;
  ExpectEachRowSaved({{"Save History As", [this] { ChooseMenuItem("SaveHistoryAs1"); }, &folder, "team.hst", "History1"},
                      {"Save All Histories As", [this] { ChooseMenuItem("SaveAllHistotiesAs1"); }, &folder,
                       "team.hst", "History1"}});
}

// The calibration report of the worked COCOMO II histories, exported to CSV.
TEST_F(TormetWriterUsers, TheCalibrationReportIsExportedWhereTheSystemLetsTheUser) {
  dialogs.Answer((std::filesystem::path(PELMAR_TEST_DATA).parent_path().parent_path() / "docs" /
                  "cocomo2_history.hcmd").string());
  ChooseMenuItem("ImportCommands1");
  ClickTab(editor::gui::kCalibrationPage);
  ChoosePopupItem("TagAll");
  ChoosePopupItem("CalibrateEffortEquationConstant1");
  QWidget* results = ResultsWindow();
  ASSERT_NE(results, nullptr);
  QTest::mouseClick(results->findChild<QPushButton*>(QStringLiteral("ReportButton")), Qt::LeftButton);
  Settle();
  auto* report = form().findChild<calibration::gui::TReportForm*>();
  ASSERT_NE(report, nullptr);
  auto* exportButton = report->findChild<QPushButton*>(QStringLiteral("Export"));
  UseRealDialogs();
  ExpectEachRowSaved({{"Export to CSV", [exportButton] { QTest::mouseClick(exportButton, Qt::LeftButton); },
                       &editor::Dialogs().csvFolder, "team.csv", "Histories Used:"}});
}

}  // namespace
}  // namespace tormetgui
