// The File menu, the window's close button and dropped files: the lines
// each action sends and what the window then holds.
#include <QCheckBox>
#include <QLabel>
#include <QTest>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <filesystem>
#include <fstream>

#include "MenusFixture.h"
#include "core/Hooks.h"
#include "core/Messages.h"
#include "core/safewrite/Locks.h"
#include "core/Startup.h"
#include "modelfiles/CountedWriter.h"
#include "support/ModesApplyToRoot.h"
#include "support/PipeWriter.h"
#include "models/Catalogue.h"

namespace {

using menus_test::MenusTest;

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

bool ErrorShown(const platform::ScriptedMessageBoxes& boxes, const std::string& text) {
  for (const platform::MessageRequest& r : boxes.Shown()) {
    if (r.text.find(text) != std::string::npos) return true;
  }
  return false;
}

TEST_F(MenusTest, NewEstimatesTakeTheFirstFreeNameAndTheWantedModelFamily) {
  Start();
  ASSERT_NE(core::curest->model->ModelKind, models::kModelKindCOSYSMO);
  EXPECT_EQ(Run("NewCOSYSMOEstimate"), (std::vector<std::string>{"ESTCREATE Estimate2", "GOTO .c"}));
  EXPECT_EQ(core::curest->name.str(), "Estimate2");
  EXPECT_EQ(core::curest->model->ModelKind, models::kModelKindCOSYSMO);
  EXPECT_TRUE(core::curest->modified);
  Given("ESTCREATE Estimate4");
  Given("ESTSELECT \"Estimate2\"");
  // Back to COCOMO: the new estimate is reset to the COCOMO default.
  EXPECT_EQ(Run("NewCOCOMOEstimate"), (std::vector<std::string>{"ESTCREATE Estimate3", "GOTO .c"}));
  EXPECT_NE(core::curest->model->ModelKind, models::kModelKindCOSYSMO);
  EXPECT_EQ(Run("CopyEstimate"), std::vector<std::string>{"ESTCOPY Estimate5"});
  EXPECT_EQ(Run("CloseEstimate"), std::vector<std::string>{"ESTDELETE \"Estimate5\""});
}

// A new estimate of the other family, made from the tool bar, is sized as a
// fresh estimate of its family is: a COCOMO II estimate by its SLOC, a
// COSYSMO estimate by its size drivers.
TEST_F(MenusTest, ANewEstimateOfTheOtherFamilyIsSizedAsAFreshOne) {
  Start();
  ASSERT_NE(core::curest->model->ModelKind, models::kModelKindCOSYSMO);
  const auto method = [this] { return Unique<QLabel>("CSource")->text().toStdString(); };
  EXPECT_EQ(method(), "SLOC");
  const struct {
    const char* button;
    int kind;
  } steps[] = {{"NewCOSYSMOSpeedButton", models::kModelKindCOSYSMO}, {"NewCOCOMOSpeedButton", 2}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.button);
    QTest::mouseClick(Button(step.button), Qt::LeftButton);
    Settle();
    ASSERT_EQ(core::curest->model->ModelKind, step.kind);
    const std::string shown = method();
    const bool proxies = core::curest->topcomponent->sizedriversizing != 0;
    // The same family's fresh estimate, made while this one is current.
    Given("ESTCREATE Fresh" + std::to_string(step.kind));
    ASSERT_EQ(core::curest->model->ModelKind, step.kind);
    EXPECT_EQ(shown, method());
    EXPECT_EQ(proxies, core::curest->topcomponent->sizedriversizing != 0);
  }
}

TEST_F(MenusTest, SaveProposesTheCleanedNameAndWritesWhereTheUserChose) {
  Start();
  Given("ESTNAME \"a/b:c\"");
  dialogs_.Answer("");  // cancelled: nothing is sent
  EXPECT_TRUE(Run("SaveEstimate").empty());
  ASSERT_EQ(dialogs_.Shown().size(), 1u);
  const platform::FileDialogRequest& shown = dialogs_.Shown()[0];
  EXPECT_TRUE(shown.save);
  EXPECT_EQ(shown.initialDirectory, "a b c.pmt");
  EXPECT_EQ(shown.defaultExtension, "pmt");
  EXPECT_EQ(shown.filter, "Estimate files (*.pmt *.PMT)|*.pmt;*.PMT|All files (*.*)|*.*");
  const std::string path = dir_.File("a b c.pmt");
  dialogs_.Answer(path);
  EXPECT_EQ(Run("SaveEstimate"), std::vector<std::string>{"WRITE \"" + path + "\""});
  EXPECT_EQ(core::curest->filename.str(), path);
  std::ifstream written(path);
  EXPECT_TRUE(written.good());
  // Saved once, the next Save writes there again without a dialog.
  EXPECT_EQ(Run("SaveEstimate"), std::vector<std::string>{"WRITE \"" + path + "\""});
  EXPECT_EQ(dialogs_.Shown().size(), 2u);
}

// Save Estimate As with a name longer than a command can carry (253
// characters) tells the user that the name is too long, whole name and all,
// and sends nothing; the
// estimate keeps the name it had. The longest name that fits is written.
TEST_F(MenusTest, SaveAsWithANameTooLongToWriteSaysSo) {
  Start();
  const std::string tail = "/e.pmt";
  for (const size_t length : {size_t{253}, size_t{254}, size_t{300}}) {
    SCOPED_TRACE(length);
    std::string folder = dir_.File(std::string("f").append(std::to_string(length)));
    while (folder.size() + tail.size() < length) {
      const size_t left = length - tail.size() - folder.size() - 1;
      folder.append("/").append(left <= 100 ? left : std::min<size_t>(100, left - 2), 'a');
    }
    std::filesystem::create_directories(folder);
    const std::string path = folder + tail;
    ASSERT_EQ(path.size(), length);
    const std::string before = core::curest->filename.str();
    boxes_.Clear();
    core::ClearLastErrorCode();
    dialogs_.Answer(path);
    const std::vector<std::string> sent = Run("SaveEstimateAs");
    if (length <= 253) {
      EXPECT_EQ(sent, std::vector<std::string>{"WRITE \"" + path + "\""});
      EXPECT_TRUE(std::filesystem::exists(path));
      continue;
    }
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(core::LastErrorCode(), 24);
    // The cause is the name's length, not a missing file.
    EXPECT_TRUE(ErrorShown(boxes_, "Can't open file.  File name too long:\r" + path));
    EXPECT_FALSE(ErrorShown(boxes_, "File not found"));
    EXPECT_EQ(core::curest->filename.str(), before);
    EXPECT_FALSE(std::filesystem::exists(path));
  }
}

// A name of the longest allowed length still gives a file name the file system
// takes: the name is cut so that it fits with its extension.
TEST_F(MenusTest, SaveDialogsProposeNamesThatFitTheFileSystem) {
  Start();
  Given("ESTNAME \"" + std::string(255, 'n') + "\"");
  struct Case {
    const char* item;
    std::string proposed;
  };
  const Case cases[] = {{"SaveEstimate", std::string(251, 'n') + ".pmt"},
                        {"SaveCommandsAs", std::string(251, 'n') + ".cmd"}};
  for (const Case& c : cases) {
    dialogs_.Answer("");
    EXPECT_TRUE(Run(c.item).empty()) << c.item;
    ASSERT_FALSE(dialogs_.Shown().empty());
    EXPECT_EQ(dialogs_.Shown().back().initialDirectory, c.proposed) << c.item;
  }
}

TEST_F(MenusTest, OpenReplaysATextEstimateAndReportsAFileThatCannotBeOpened) {
  Start();
  const std::string path = dir_.File("saved.pmt");
  Given("ESTNAME \"Saved\"");
  modelfiles::SetEstimateFileMode();
  Given("WRITE \"" + path + "\"");
  Given("ESTCREATE Other");
  Given("ESTDELETE \"Saved\"");
  dialogs_.Answer(path);
  Run("OpenEstimate");
  EXPECT_NE(core::FindEstimate("Saved"), nullptr);
  boxes_.Clear();
  dialogs_.Answer(dir_.File("missing.pmt"));
  EXPECT_TRUE(Run("OpenEstimate").empty());
  EXPECT_EQ(core::LastErrorCode(), 24);
  EXPECT_TRUE(ErrorShown(boxes_, "Can't open file."));
}

TEST_F(MenusTest, ClosingTheWindowSendsQuitAndARefusedQuitKeepsItOpen) {
  Start();
  Given("ESTID \"X1\"");  // an unsaved change: QUIT asks
  boxes_.Clear();
  boxes_.Answer(platform::mrCancel);
  LinesSent();
  form().close();
  Settle();
  EXPECT_EQ(LinesSent(), std::vector<std::string>{"QUIT"});
  EXPECT_EQ(boxes_.Shown().size(), 1u);
  EXPECT_TRUE(form().isVisible());
}

void Drop(ui::TMainPelmarForm& form, const std::vector<std::string>& paths) {
  QMimeData data;
  QList<QUrl> urls;
  for (const std::string& p : paths) urls << QUrl::fromLocalFile(QString::fromStdString(p));
  data.setUrls(urls);
  QDropEvent event(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  // Straight to the window, as the platform's drop delivers it.
  static_cast<QObject&>(form).event(&event);
}

TEST_F(MenusTest, DroppedFilesTakeThePathOfTheirKindInDropOrder) {
  Start();
  const std::string text = dir_.File("dropped.pmt");
  Given("ESTNAME \"Dropped\"");
  modelfiles::SetEstimateFileMode();
  Given("WRITE \"" + text + "\"");
  Given("ESTCREATE Other");
  Given("ESTDELETE \"Dropped\"");
  const std::string old = dir_.File("old.est");
  WriteFile(old, ".PELMAR 6.00" + std::string(22345 - 12, ' '));
  const std::string oldExact = dir_.File("exact.est");
  WriteFile(oldExact, ".PELMAR 6.00" + std::string(22344 - 12, ' '));
  const std::string model = dir_.File("model.mdl");
  WriteFile(model, "999 model file\r\n");
  const std::string usc = dir_.File("usc.est");
  WriteFile(usc, "##USC COCOMO II\r\nnot a project\r\n");
  boxes_.Clear();
  Drop(form(), {dir_.File("missing.pmt"), text, model, oldExact, old});
  Settle();
  std::vector<std::string> lines = LinesSent();
  // The text estimate was replayed (its lines ran), the older estimate went
  // to LOAD; the model and the exact-size file did nothing.
  EXPECT_NE(core::FindEstimate("Dropped"), nullptr);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "LOAD \"" + old + "\"");
  for (const std::string& line : lines) {
    EXPECT_EQ(line.find("model.mdl"), std::string::npos);
    EXPECT_EQ(line.find("exact.est"), std::string::npos);
  }
  EXPECT_TRUE(ErrorShown(boxes_, "Can't open file."));
  boxes_.Clear();
  Drop(form(), {usc});
  Settle();
  EXPECT_EQ(core::LastErrorCode(), 32);  // imported, and refused as malformed
}

// A file that File > Open or a drop cannot open: one box, error 24, that
// names the file and the system's cause, or "File not found" where nothing is.
TEST_F(MenusTest, OpenAndDropNameTheFileTheyCannotOpenAndWhy) {
  namespace fs = std::filesystem;
  Start();
  const std::string folder = dir_.File("folder.pmt");
  fs::create_directory(folder);
  const std::string locked = dir_.File("locked.pmt");
  WriteFile(locked, "998 estimate\r\n");
  fs::permissions(locked, fs::perms::none);
  const std::string closed = dir_.File("closed");
  fs::create_directory(closed);
  const std::string inside = closed + "/inside.pmt";
  WriteFile(inside, "998 estimate\r\n");
  fs::permissions(closed, fs::perms::none);
  const std::pair<std::string, std::string> cases[] = {
      {dir_.File("missing.pmt"), "File not found"},
      {folder, "Is a directory"},
      {locked, "Permission denied"},
      {inside, "Permission denied"},
  };
  for (const auto& [path, cause] : cases) {
    for (bool dropped : {false, true}) {
      SCOPED_TRACE(path + (dropped ? ", dropped" : ", opened"));
      boxes_.Clear();
      core::ClearLastErrorCode();
      {
        const test_support::ModesApplyToRoot modes;
        if (dropped) {
          Drop(form(), {path});
          Settle();
        } else {
          dialogs_.Answer(path);
          EXPECT_TRUE(Run("OpenEstimate").empty());
        }
      }
      EXPECT_EQ(core::LastErrorCode(), 24);
      ASSERT_EQ(boxes_.Shown().size(), 1u) << boxes_.LastText();
      EXPECT_EQ(boxes_.Shown()[0].text, "Can't open file.  " + cause + ":\r" + path);
    }
  }
  fs::permissions(closed, fs::perms::owner_all);
}

TEST_F(MenusTest, ADropCommitsTheFieldBeingEditedFirst) {
  Start();
  const std::string model = dir_.File("model.mdl");
  WriteFile(model, "996 model file\r\n");
  ui::TMyEdit* id = form().Field("EID");
  id->setFocus();
  Settle();
  QTest::keyClicks(id, "Q7");
  EXPECT_EQ(QApplication::focusWidget(), id);
  EXPECT_EQ(id->Text(), "Q7");
  LinesSent();
  Drop(form(), {model});
  EXPECT_EQ(LinesSent(), std::vector<std::string>{"ESTID \"Q7\""});  // committed before the drop is processed
  Settle();
  EXPECT_TRUE(LinesSent().empty());
}

TEST_F(MenusTest, LeavingTheWindowCommitsTheFieldBeingEdited) {
  Start();
  ui::TMyEdit* id = form().Field("EID");
  id->setFocus();
  Settle();
  QTest::keyClicks(id, "W9");
  LinesSent();
  QWidget other;  // another program's window
  other.show();
  QApplication::setActiveWindow(&other);
  Settle();
  EXPECT_EQ(LinesSent(), std::vector<std::string>{"ESTID \"W9\""});
}

TEST_F(MenusTest, CommandFilesAreWrittenAndReadThroughTheirDialogs) {
  Start();
  const std::string path = dir_.File("Estimate1.cmd");
  dialogs_.Answer(path);
  EXPECT_EQ(Run("SaveCommandsAs"), std::vector<std::string>{"WRITE \"" + path + "\""});
  EXPECT_EQ(dialogs_.Shown().back().initialDirectory, "Estimate1.cmd");
  const std::string commands = dir_.File("more.cmd");
  WriteFile(commands, "ESTID \"Z1\"\r\n");
  dialogs_.Answer(commands);
  std::vector<std::string> lines = Run("Import");
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "READ \"" + commands + "\"");  // echoed once its lines have run
  EXPECT_EQ(core::curest->id.str(), "Z1");
  dialogs_.Answer("");
  EXPECT_TRUE(Run("ImportUSCEstimate").empty());  // cancelled
}

// A command file that is a named pipe no one writes into, or whose writer
// never closes it, is waited for as a holder of a file is: under the
// hourglass, the windows painted, within the wait; then it is refused,
// naming it and why. The window thread never sits in the kernel meanwhile.
TEST_F(MenusTest, ImportingAPipeNoOneWritesOrNeverClosesIsRefusedWithinTheWait) {
  Start();
  const std::string pipe = dir_.File("fifo.cmd");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const struct {
    const char* what;
    bool writer;
    const char* why;
  } cases[] = {
      {"no one writes", false, core::safewrite::kNoPipeWriter},
      {"its writer never closes it", true, core::safewrite::kPipeNotClosed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::optional<test_support::PipeFeeder> writer;
    if (c.writer) writer.emplace(pipe, "ESTID \"Z1\"\r\n", test_support::PipeFeeder::Then::kHoldsItOpen);
    // Should the window thread block, a writer comes (or the one there ends).
    test_support::BlockedReaderWatch watch(::gettid(), [&] {
      if (writer) writer->LetGo();
      else test_support::WriteInto(pipe, "ESTID \"Z1\"\r\n");
    });
    std::string hourglass;
    int paints = 0;
    const auto shown = core::hooks().ShowHourglass;
    const auto paint = core::hooks().PaintWhileWaiting;
    core::hooks().ShowHourglass = [&](bool busy) {
      hourglass += busy ? "+" : "-";
      shown(busy);
    };
    core::hooks().PaintWhileWaiting = [&] {
      ++paints;
      paint();
    };
    boxes_.Clear();
    dialogs_.Answer(pipe);
    Run("Import");
    core::hooks().ShowHourglass = shown;
    core::hooks().PaintWhileWaiting = paint;
    EXPECT_FALSE(watch.Blocked());
    ASSERT_EQ(boxes_.Shown().size(), 1u);
    EXPECT_EQ(boxes_.LastText(), "Can't open file.  " + std::string(c.why) + ":\r" + pipe);
    EXPECT_EQ(hourglass, "+-");
    EXPECT_GT(paints, 0);
    EXPECT_NE(core::curest->id.str(), "Z1");
  }
}

}  // namespace
