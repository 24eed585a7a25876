// The main window's start-up, its frame and the stacking of its bars, its
// fields' designed settings, the exception handler and the colours.
#include <QAction>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <ostream>
#include <stdexcept>

#include "support/EveryWay.h"
#include "support/TestPaths.h"
#include "MainWindowFixture.h"
#include "core/DebugLog.h"
#include "core/DisplayNames.h"
#include "core/Hooks.h"
#include "core/Messages.h"
#include "core/ReplacingOutput.h"
#include "core/Estimate.h"
#include "core/Startup.h"
#include "core/TextHelpers.h"
#include "core/gui/HourglassCursor.h"
#include "core/safewrite/Locks.h"
#include "platform/HelpRequests.h"
#include "platform/qt/ModalRunner.h"
#include "platform/qt/WindowActivation.h"
#include "support/FileBytes.h"
#include "support/HoldingProcess.h"
#include "support/PipeWriter.h"
#include "support/TempDir.h"
#include "support/X11Keyboard.h"
#include "commands/gui/CommandForm.h"
#include "ui/controls/ColorForm.h"
#include "ui/main/MainMenus.h"
#include "ui/controls/MyComboBox.h"
#include "ui/controls/MySpinButton.h"
#include "ui/controls/Tags.h"
#include "ui_gui/WindowReturn.h"

namespace {

using ui::MainBar;
using ui_test::MainWindowTest;

bool Logged(const std::vector<std::string>& lines, const std::string& text) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

TEST_F(MainWindowTest, StartsWithTheEmptyEstimateTheDebugLinesAndNoWizard) {
  registry_.Write(ui_test::PreferencesKey(), "StartWithDebugEnabled", "On");
  Start();
  EXPECT_EQ(form().windowTitle(), QStringLiteral("Halvermont - Estimate1 (Component1)"));
  EXPECT_EQ(wizards_, 0);
  std::vector<std::string> lines = debugOutput_.Lines();
  for (const char* line : {"Main ThreadID  = ", "curest is nil", "Registry estimate-to-load = \"/\"",
                           "Main FormCreate() about to click on tab 0.", "Main FormCreate() complete"}) {
    EXPECT_TRUE(Logged(lines, line)) << line;
  }
  EXPECT_FALSE(Logged(lines, "about to launch wizard"));
  EXPECT_EQ(form().Notebook()->widget(5)->objectName(), QStringLiteral("Sizing"));
  EXPECT_EQ(form().Notebook()->currentIndex(), 0);
  EXPECT_EQ(form().Field("EName")->Text(), "Estimate1");
  EXPECT_EQ(form().Field("CName")->Text(), "Component1");
  EXPECT_TRUE(boxes_.Shown().empty());
  // QUIT ends the program through its terminator.
  int status = -1;
  core::SetProgramTerminator([&status](int s) {
    status = s;
    throw std::runtime_error("ended");
  });
  EXPECT_THROW(commands::RealDoCommand("QUIT"), std::runtime_error);
  EXPECT_EQ(status, 0);
}

TEST_F(MainWindowTest, TheWizardPreferenceAsksForTheWizardUnlessTheEstimateIsCosysmo) {
  registry_.Write(ui_test::PreferencesKey(), "LoadEstimate", "*");
  Start();
  EXPECT_EQ(wizards_, 1);
  form_.reset();
  test_support::ResetProgramState();
  registry_.Write(ui_test::PreferencesKey(), "DefaultModel", "COSYSMO 2.0");
  form_ = std::make_unique<ui::TMainPelmarForm>();
  form_->NewEstimateIsCOCOMO = [] { return false; };
  form_->ShowStartupWizard = [this] { ++wizards_; };
  form_->ScreenHeight = [] { return 1024; };
  form_->startUp();
  EXPECT_EQ(wizards_, 1);
}

TEST_F(MainWindowTest, AMissingStartUpFileIsReportedAndTheEmptyEstimateStays) {
  registry_.Write(ui_test::PreferencesKey(), "LoadEstimate", "/no/such/estimate.pmt");
  registry_.Write(ui_test::PreferencesKey(), "DefaultModel", "No Such Model");
  Start();
  ASSERT_FALSE(boxes_.Shown().empty());
  EXPECT_EQ(core::curest->name.str(), "Estimate1");
  EXPECT_EQ(registry_.Read(ui_test::PreferencesKey(), "DefaultModel"), "");
  ASSERT_NE(core::curest->model, nullptr);
}

TEST_F(MainWindowTest, ATextEstimateNamedByThePreferenceIsLoadedAndThePlaceholderGoes) {
  registry_.Write(ui_test::PreferencesKey(), "LoadEstimate",
                  std::string(PELMAR_TEST_DATA) + "/../../examples/flight_software.pmt");
  Start();
  ASSERT_NE(core::curest, nullptr);
  EXPECT_EQ(core::curest->name.str(), "FlightSoftware");
  EXPECT_EQ(core::FindEstimate("Estimate1"), nullptr);
  EXPECT_EQ(form().windowTitle().left(28), QStringLiteral("Halvermont - FlightSoftware "));
}

// The estimate the preference names, while another process holds a write
// lease on it (a file server's, for a client that has it open): the start
// waits for the holder, and loads the estimate once the lease is given back;
// a holder that keeps it past the one wait is named, and the empty estimate
// stays. The window is never held in the kernel for the whole time the
// system lets a holder take.
TEST_F(MainWindowTest, AStartUpFileUnderALeaseIsLoadedOnceGivenBackOrItsHolderNamed) {
  test_support::TempDir dir("pelmar_startup_");
  const std::string example = std::string(PELMAR_TEST_DATA) + "/../../examples/flight_software.pmt";
  for (const bool givesBack : {true, false}) {
    SCOPED_TRACE(givesBack ? "the lease given back" : "the lease kept");
    form_.reset();
    test_support::ResetProgramState();
    const std::string path = dir.File(givesBack ? "given.pmt" : "kept.pmt");
    test_support::WriteBytes(path, test_support::ReadBytes(example));
    registry_.Write(ui_test::PreferencesKey(), "LoadEstimate", path);
    boxes_.Clear();
    const test_support::LeasedOpen leased = test_support::OpenUnderWriteLease(path, givesBack, [this] { Start(); });
    EXPECT_EQ(leased.holderSaw, "told to give it back");
    ASSERT_NE(core::curest, nullptr);
    std::vector<std::string> told;
    for (const platform::MessageRequest& box : boxes_.Shown()) told.push_back(box.text);
    if (givesBack) {
      EXPECT_EQ(core::curest->name.str(), "FlightSoftware");
      EXPECT_EQ(told, std::vector<std::string>{});
    } else {
      EXPECT_EQ(core::curest->name.str(), "Estimate1");
      EXPECT_EQ(told, std::vector<std::string>{"Can't open file.  The file is held open by another process that "
                                               "did not let it go:\r" +
                                               path});
    }
  }
}

// The command section of an estimate file: the lines after its header up to
// the trailer.
std::vector<std::string> CommandSection(const std::string& path) {
  std::vector<std::string> lines = test_support::CrLfLines(test_support::ReadBytes(path));
  std::vector<std::string> commands;
  for (size_t i = 8; i < lines.size() && lines[i].rfind("910 ", 0) != 0; ++i) commands.push_back(lines[i]);
  return commands;
}

// An estimate saved under the placeholder's name and named on the command
// line keeps its name: the placeholder is not taken for a modified estimate.
TEST_F(MainWindowTest, AnEstimateNamedLikeThePlaceholderKeepsItsNameWhenOpenedAtStart) {
  test_support::TempDir dir("pelmar_startup_");
  const std::string first = dir.File("first.pmt");
  const std::string second = dir.File("second.pmt");
  Start();
  for (const char* line : {"DSI 42000", "ACAP high", "estcomment \"R&D (phase 2), 50% don't\""}) {
    commands::RealDoCommand(line);
  }
  commands::RealDoCommand("save \"" + first + "\"");
  const std::vector<std::string> saved = CommandSection(first);
  ASSERT_FALSE(saved.empty());
  ASSERT_EQ(saved.front(), "estcreate \"Estimate1\"");

  form_.reset();
  test_support::ResetProgramState();
  core::SetProgramArguments({first});
  Start();
  core::SetProgramArguments({});
  ASSERT_NE(core::curest, nullptr);
  EXPECT_EQ(core::curest->name.str(), "Estimate1");
  EXPECT_EQ(core::FindEstimate("Estimate2"), nullptr);
  EXPECT_EQ(form().Field("EName")->Text(), "Estimate1");
  EXPECT_TRUE(boxes_.Shown().empty());
  commands::RealDoCommand("save \"" + second + "\"");
  EXPECT_EQ(CommandSection(second), saved);
}

// Counts the paint events of one window's widgets (the window made later).
class WindowPaints : public QObject {
 public:
  explicit WindowPaints(std::function<QWidget*()> window) : window_(std::move(window)) {
    qApp->installEventFilter(this);
  }
  // What a box finds behind it.
  std::string Behind() const {
    QWidget* window = window_();
    if (window == nullptr || !window->isVisible()) return "the window not shown";
    return paints_ > 0 ? "the window shown and painted" : "the window shown, not painted";
  }

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    QWidget* window = window_();
    if (event->type() == QEvent::Paint && window != nullptr && object->isWidgetType() &&
        static_cast<QWidget*>(object)->window() == window) {
      ++paints_;
    }
    return false;
  }

 private:
  std::function<QWidget*()> window_;
  int paints_ = 0;
};

// The boxes in the order they come, each with what the main window showed
// then; the scripted boxes behind answer them.
class BoxesOverTheWindow final : public platform::MessageBoxes {
 public:
  BoxesOverTheWindow(platform::MessageBoxes& answers, const WindowPaints& window)
      : answers_(answers), window_(window) {}
  int16_t Show(const platform::MessageRequest& request) override {
    seen.push_back(request.text + " | " + window_.Behind());
    return answers_.Show(request);
  }
  std::vector<std::string> seen;

 private:
  platform::MessageBoxes& answers_;
  const WindowPaints& window_;
  platform::ScopedMessageBoxes scope_{*this};
};

std::string PipeRefusal(const std::string& pipe) {
  return "Can't open file.  " + std::string(core::safewrite::kNoPipeWriter) + ":\r" + pipe;
}

// Started on a command file whose READ names a named pipe no one writes
// into, the program comes up: the read is refused within the wait, naming
// the pipe, and the window thread never sits in the kernel for a writer.
// The main window is on the screen and painted before the refusal's box
// comes, as during any wait, so that the box has its window behind it.
TEST_F(MainWindowTest, StartedOnACommandFileThatReadsAPipeNoOneWritesTheWindowComes) {
  test_support::TempDir dir("pelmar_startup_pipe_");
  const std::string pipe = dir.File("fifo.cmd");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const std::string start = dir.File("start.cmd");
  test_support::WriteBytes(start, "read \"" + pipe + "\"\r\n");
  core::SetProgramArguments({start});
  const WindowPaints window([this] { return form_.get(); });
  BoxesOverTheWindow boxes(boxes_, window);
  {
    test_support::BlockedReaderWatch watch(::gettid(), [&pipe] { test_support::WriteInto(pipe, "estid \"Blocked\"\r\n"); });
    Start();
    Settle();
    EXPECT_FALSE(watch.Blocked());
  }
  core::SetProgramArguments({});
  EXPECT_TRUE(form().isVisible());
  EXPECT_EQ(boxes.seen, std::vector<std::string>{PipeRefusal(pipe) + " | the window shown and painted"});
  ASSERT_NE(core::curest, nullptr);
  EXPECT_NE(core::curest->id.str(), "Blocked");
}

// Closes the main window once, by `close`, the first time the program
// handles an event while the start-up file waits under the hourglass with
// the window on the screen.
class CloseDuringTheStartUpWait : public QObject {
 public:
  CloseDuringTheStartUpWait(std::function<QWidget*()> window, std::function<void(QWidget&)> close)
      : window_(std::move(window)), close_(std::move(close)) {
    qApp->installEventFilter(this);
  }
  bool Closed() const { return closed_; }

 protected:
  bool eventFilter(QObject*, QEvent*) override {
    QWidget* window = window_();
    if (closed_ || window == nullptr || !window->isVisible() || window->windowHandle() == nullptr ||
        QApplication::overrideCursor() == nullptr || !core::StartupFileRunning()) {
      return false;
    }
    closed_ = true;
    close_(*window);
    return false;
  }

 private:
  std::function<QWidget*()> window_;
  std::function<void(QWidget&)> close_;
  bool closed_ = false;
};

// The command file named at start: the lines, then a read of the named pipe.
void StartOnAPipeRead(const test_support::TempDir& dir, const std::string& pipe, const std::string& lines) {
  const std::string start = dir.File("start.cmd");
  test_support::WriteBytes(start, lines + "read \"" + pipe + "\"\r\n");
  core::SetProgramArguments({start});
}

// The program's end through its terminator, seen by the test.
struct ProgramEnded {
  int status;
};

// The main window closed as the window manager's close button closes it
// (the close comes to its window) while the start-up waits for the pipe's
// writer: the box that tells the refusal comes first, then the close is
// carried out as any close of the main window is: QUIT, which asks about an
// unsaved estimate (Cancel keeps the program running) and otherwise ends
// the program. (On an X server, with the request the window manager sends:
// X11WindowManagerClose.)
TEST_F(MainWindowTest, AWindowClosedWhileThePipeIsWaitedForClosesAfterTheRefusal) {
  test_support::TempDir dir("pelmar_startup_close_");
  const std::string pipe = dir.File("fifo.cmd");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const struct {
    const char* what;
    std::string before;  // the start file's lines before the read
    std::vector<std::string> told;
    int status;  // -1: the program runs on
  } cases[] = {
      {"an unsaved estimate, kept", "estcomment \"R&D (phase 2), 50% don't\"\r\n",
       {PipeRefusal(pipe), " Estimate modified but not saved -- OK to exit?"}, -1},
      {"nothing unsaved", "", {PipeRefusal(pipe)}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    form_.reset();
    test_support::ResetProgramState();
    boxes_.Clear();
    StartOnAPipeRead(dir, pipe, c.before);
    int status = -1;
    core::SetProgramTerminator([&status](int s) {
      status = s;
      throw ProgramEnded{s};
    });
    // Whatever a box asks is answered Cancel: the question about the estimate too.
    for (int k = 0; k < 3; ++k) boxes_.Answer(platform::mrCancel);
    const CloseDuringTheStartUpWait closer([this] { return form_.get(); }, [](QWidget& window) {
      QMetaObject::invokeMethod(&window, [&window] { window.windowHandle()->close(); }, Qt::QueuedConnection);
    });
    try {
      Start();
      EXPECT_TRUE(QTest::qWaitFor([&] { return boxes_.Shown().size() == c.told.size(); }));
      Settle();
    } catch (const ProgramEnded&) {
    }
    core::SetProgramArguments({});
    EXPECT_TRUE(closer.Closed());
    std::vector<std::string> told;
    for (const platform::MessageRequest& box : boxes_.Shown()) told.push_back(box.text);
    EXPECT_EQ(told, c.told);
    EXPECT_EQ(status, c.status);
    if (c.status < 0) {
      EXPECT_TRUE(form().isVisible());
    }
  }
}

// Asks the window to close as a window manager does when its close button
// is pressed (the entry ui_gui_x11): the X server passes the request on to
// the program, which has it to read once a round trip of its own is over;
// what it does with it is left to the events it handles next.
void CloseAsTheWindowManagerDoes(QWidget& window) {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  ASSERT_NE(x11, nullptr);
  xcb_connection_t* connection = x11->connection();
  const auto atom = [connection](const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t found = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return found;
  };
  xcb_client_message_event_t request{};
  request.response_type = XCB_CLIENT_MESSAGE;
  request.format = 32;
  request.window = static_cast<xcb_window_t>(window.winId());
  request.type = atom("WM_PROTOCOLS");
  request.data.data32[0] = atom("WM_DELETE_WINDOW");
  request.data.data32[1] = XCB_CURRENT_TIME;
  xcb_send_event(connection, 0, request.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&request));
  std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

// The close of AWindowClosedWhileThePipeIsWaitedForClosesAfterTheRefusal on
// a bare X server, which takes the window manager's request to close for
// input, and with the real boxes answered on the screen: the refusal's box
// is answered OK, then the close asks about the unsaved estimate, answered
// Cancel (Escape).
class X11WindowManagerClose : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    if (!test_support::OnTheXServer()) GTEST_SKIP() << "the window manager's request on an X server: ui_gui_x11";
  }
};

// Starts on a pipe nobody writes into, closes the window during the wait by
// `close`, answers the refusal's box OK and the close's question Escape, and
// checks that both boxes came, in that order, and the window stayed.
void ClosesOnceTheRefusalBoxHasGone(std::unique_ptr<ui::TMainPelmarForm>& form,
                                    const std::function<void(QWidget&)>& close) {
  test_support::TempDir dir("pelmar_startup_close_");
  const std::string pipe = dir.File("fifo.cmd");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  StartOnAPipeRead(dir, pipe, "estcomment \"R&D (phase 2), 50% don't\"\r\n");
  const CloseDuringTheStartUpWait closer([&form] { return form.get(); }, close);
  window_return_test::AnsweredBoxes boxes([](QMessageBox& box) {
    if (box.text().contains(QStringLiteral("OK to exit?"))) QTest::keyClick(&box, Qt::Key_Escape);
  });
  form = std::make_unique<ui::TMainPelmarForm>();
  form->ScreenHeight = [] { return 1024; };
  form->ShowStartupWizard = [] {};
  form->startUp();
  platform::ShowWithTheKeyboard(*form);
  EXPECT_TRUE(QTest::qWaitFor([&] { return boxes.Texts().size() == 2 && !QApplication::activeModalWidget(); }));
  core::SetProgramArguments({});
  EXPECT_TRUE(closer.Closed());
  // As the boxes show the texts: lines broken, a path breakable anywhere.
  std::vector<std::string> shown;
  for (const std::string& text : boxes.Texts()) {
    shown.push_back(QString::fromStdString(text).remove(QChar(0x200B)).toStdString());
  }
  const std::vector<std::string> told = {platform::MessageTextForDisplay(PipeRefusal(pipe)).toStdString(),
                                         " Estimate modified but not saved -- OK to exit?"};
  EXPECT_EQ(shown, told);
  EXPECT_TRUE(form->isVisible());
}

TEST_F(X11WindowManagerClose, AWindowClosedWhileThePipeIsWaitedForClosesAfterTheRefusal) {
  ClosesOnceTheRefusalBoxHasGone(form_, CloseAsTheWindowManagerDoes);
}

// The close of AWindowClosedWhileThePipeIsWaitedForClosesAfterTheRefusal with
// the real boxes on the screen, answered once each has the keyboard (the
// refusal's OK, then Escape on the question the close asks), where every
// other window test runs: the close kept during the wait is carried out once
// the refusal's box has gone, not held past it.
TEST_F(MainWindowTest, AWindowClosedWhileThePipeIsWaitedForClosesOnceTheRealRefusalBoxHasGone) {
  ClosesOnceTheRefusalBoxHasGone(form_, [](QWidget& window) {
    QMetaObject::invokeMethod(&window, [&window] { window.windowHandle()->close(); }, Qt::QueuedConnection);
  });
}

// What the main window shows: whether it is on the screen and painted, the
// estimate's comment and the component's size as its fields show them.
struct WindowSeen {
  std::string behind;
  std::string comment;
  std::string size;
  bool operator==(const WindowSeen&) const = default;
};

std::ostream& operator<<(std::ostream& out, const WindowSeen& seen) {
  return out << seen.behind << ", comment \"" << seen.comment << "\", size \"" << seen.size << "\"";
}

WindowSeen SeenIn(ui::TMainPelmarForm* form, const WindowPaints& paints) {
  if (form == nullptr) return {"no window", {}, {}};
  return {paints.Behind(), form->Field("EComment")->Text(), form->Field("CEDSI")->Text()};
}

// The scripted boxes, with `seen` run at each box: the box tells that it
// opens, as a box does, and answers; nothing runs between, so that what the
// window showed then is seen.
class SeenAtEachBox final : public platform::MessageBoxes {
 public:
  SeenAtEachBox(platform::MessageBoxes& answers, std::function<void()> seen)
      : answers_(answers), seen_(std::move(seen)), scope_(*this) {}
  int16_t Show(const platform::MessageRequest& request) override {
    const int16_t answer = answers_.Show(request);
    seen_();
    return answer;
  }

 private:
  platform::MessageBoxes& answers_;
  std::function<void()> seen_;
  platform::ScopedMessageBoxes scope_;
};

// The lines every start file below runs before the line that stops it.
const std::string kLinesBefore = "estcomment \"Earlier, 50% done\"\r\nDSI 42000\r\n";

// Started on a command file whose line fails (a LOAD of a missing file, a
// line the command language refuses, a READ of a named pipe no one writes
// into, told after its wait), the program has its main window on the screen,
// painted, behind the box that tells it, showing what the file's lines
// before that line did: the comment and the size they set, as the window shows
// them once the file has ended. A wait of the file shows the same.
TEST_F(MainWindowTest, AStartFilesBoxHasTheWindowBehindItShowingWhatTheLinesBeforeDid) {
  test_support::TempDir dir("pelmar_startup_box_");
  const std::string pipe = dir.File("fifo.cmd");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const struct {
    const char* what;
    std::string line;
    std::string told;  // the beginning of the box's text
  } cases[] = {
      {"a LOAD of a missing file", "load \"" + dir.File("missing.pmt") + "\"",
       "Can't open file.  File not found:\r" + dir.File("missing.pmt")},
      {"a line the command language refuses", "nosuchword 12", ""},
      {"a READ of a pipe no one writes into", "read \"" + pipe + "\"", PipeRefusal(pipe)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    form_.reset();
    test_support::ResetProgramState();
    boxes_.Clear();
    const std::string start = dir.File("start.cmd");
    test_support::WriteBytes(start, kLinesBefore + c.line + "\r\n");
    core::SetProgramArguments({start});
    const WindowPaints paints([this] { return form_.get(); });
    std::vector<WindowSeen> atBoxes;
    std::vector<WindowSeen> atWaits;
    const SeenAtEachBox seam(boxes_, [&] { atBoxes.push_back(SeenIn(form_.get(), paints)); });
    const CloseDuringTheStartUpWait atWait([this] { return form_.get(); },
                                           [&](QWidget&) { atWaits.push_back(SeenIn(form_.get(), paints)); });
    Start();
    core::SetProgramArguments({});
    ASSERT_EQ(boxes_.Shown().size(), 1u);
    EXPECT_EQ(boxes_.Shown().front().text.substr(0, c.told.size()), c.told);
    const WindowSeen after = SeenIn(form_.get(), paints);
    EXPECT_EQ(after.comment, "Earlier, 50% done");
    EXPECT_NE(after.size.find("42000"), std::string::npos) << after.size;
    EXPECT_EQ(atBoxes, std::vector<WindowSeen>{after});
    for (const WindowSeen& wait : atWaits) EXPECT_EQ(wait.comment, after.comment) << "at a wait";
  }
}

// Started on a file refused as a whole as the program starts (one larger
// than a file may hold, one not there), the program has its main window on
// the screen, laid out where it stays and painted, behind the box that
// tells it.
TEST_F(MainWindowTest, AStartFileRefusedAsAWholeHasTheWindowLaidOutBehindItsBox) {
  test_support::TempDir dir("pelmar_startup_refused_");
  const std::string huge = dir.File("huge.cmd");
  test_support::WriteBytes(huge, "");
  ASSERT_EQ(::truncate(huge.c_str(), 20LL << 30), 0);
  const struct {
    const char* what;
    std::string file;
  } cases[] = {{"a file of 20 GB", huge}, {"a file not there", dir.File("missing.cmd")}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    form_.reset();
    test_support::ResetProgramState();
    boxes_.Clear();
    core::SetProgramArguments({c.file});
    const WindowPaints paints([this] { return form_.get(); });
    std::vector<std::string> behind;
    QRect placeAtBox;
    const SeenAtEachBox seam(boxes_, [&] {
      behind.push_back(paints.Behind());
      if (form_ != nullptr) placeAtBox = form_->geometry();
    });
    Start();
    core::SetProgramArguments({});
    ASSERT_EQ(boxes_.Shown().size(), 1u);
    EXPECT_EQ(boxes_.Shown().front().text.substr(0, 16), "Can't open file.");
    EXPECT_NE(boxes_.Shown().front().text.find(c.file), std::string::npos);
    EXPECT_EQ(behind, std::vector<std::string>{"the window shown and painted"});
    EXPECT_EQ(placeAtBox, form().geometry());
  }
}

// Started on a file that takes long to read (a command file that reads one
// of 16 MiB and more, an estimate file as large, loaded as the program
// starts), the program has its main window on the screen, laid out where it
// stays and painted, under the hourglass, before the file's lines have run;
// the cursor comes back once they have.
TEST_F(MainWindowTest, AStartFileReadAtLengthHasTheWindowUpUnderTheHourglass) {
  test_support::TempDir dir("pelmar_startup_long_");
  // Lines of blanks (no command) for 16 MiB and more, then the line that tells they ran.
  const std::vector<std::string> lines = [] {
    std::vector<std::string> blanks(260, std::string(65535, ' '));
    blanks.push_back("estcomment \"Read at length\"");
    return blanks;
  }();
  const std::string large = dir.File("large.cmd");
  test_support::WriteCommandFile(large, lines);
  const std::string start = dir.File("start.cmd");
  test_support::WriteCommandFile(start, {"read \"" + large + "\""});
  const std::string estimate = dir.File("large.pmt");
  test_support::WriteBytes(estimate, test_support::WithLinesBeforeAutoOn(
                                         test_support::ReadBytes(std::string(PELMAR_TEST_DATA) +
                                                                 "/../../examples/flight_software.pmt"),
                                         lines));
  for (const std::string& file : {start, estimate}) {
    SCOPED_TRACE(file);
    form_.reset();
    test_support::ResetProgramState();
    boxes_.Clear();
    core::SetProgramArguments({file});
    // What the first paint of the main window under the hourglass found.
    struct FirstPaintUnderTheHourglass final : QObject {
      std::function<QWidget*()> window;
      std::string seen;
      QRect place;
      bool eventFilter(QObject* object, QEvent* event) override {
        QWidget* main = window();
        const QCursor* cursor = QApplication::overrideCursor();
        if (!seen.empty() || event->type() != QEvent::Paint || main == nullptr || !object->isWidgetType() ||
            static_cast<QWidget*>(object)->window() != main || cursor == nullptr || cursor->shape() != Qt::WaitCursor) {
          return false;
        }
        seen = main->isVisible() ? "the window painted" : "the window not shown";
        if (core::curest != nullptr && core::curest->comment.str() == "Read at length") seen += ", the lines run";
        place = main->geometry();
        return false;
      }
    } watch;
    watch.window = [this] { return form_.get(); };
    qApp->installEventFilter(&watch);
    Start();
    qApp->removeEventFilter(&watch);
    core::SetProgramArguments({});
    EXPECT_EQ(watch.seen, "the window painted");
    EXPECT_EQ(watch.place, form().geometry());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    ASSERT_NE(core::curest, nullptr);
    EXPECT_EQ(core::curest->comment.str(), "Read at length");
    EXPECT_TRUE(boxes_.Shown().empty()) << boxes_.LastText();
  }
}

// A user's keys and clicks in the main window while a start file waits for
// a named pipe's writer: Alt+F and a click on the File menu's title, at the
// keyboard and the mouse of the window system (on a bare X server, the
// server's own, in the entry ui_gui_x11). They are dropped: no menu opens,
// neither during the wait nor once it is over, and the file goes on once
// the writer comes (told when the window has had them).
class StartFileWaitInput : public MainWindowTest {};

TEST_F(StartFileWaitInput, KeysAndClicksDuringTheWaitAreDroppedNotDeliveredAfterIt) {
  test_support::TempDir dir("pelmar_startup_input_");
  const std::string pipe = dir.File("fifo.cmd");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  StartOnAPipeRead(dir, pipe, kLinesBefore);
  // The wait's own filter of the input first exists, so that the watch
  // below, installed after it, sees each key and click before it is dropped.
  core::PaintWindowsNow();
  struct Watch final : QObject {
    std::function<QWidget*()> window;
    std::string pipe;
    bool inWait() const {
      QWidget* w = window();
      return w != nullptr && w->isVisible() && w->windowHandle() != nullptr &&
             QApplication::overrideCursor() != nullptr && core::StartupFileRunning();
    }
    bool eventFilter(QObject* object, QEvent* event) override {
      const QEvent::Type type = event->type();
      if (type == QEvent::Show && qobject_cast<QMenu*>(object) != nullptr) ++menusShown;
      if (type == QEvent::KeyPress && object->isWindowType()) (inWait() ? keysDuring : keysAfter) += 1;
      if (type == QEvent::MouseButtonPress && object->isWindowType()) (inWait() ? clicksDuring : clicksAfter) += 1;
      if (!given && inWait()) {
        given = true;
        QMetaObject::invokeMethod(qApp, [this] { Give(); }, Qt::QueuedConnection);
      }
      if (!letGo && keysDuring > 0 && clicksDuring > 0) {
        letGo = true;
        test_support::WriteInto(pipe, "estcomment \"After the wait\"\r\n");
      }
      return false;
    }
    // Alt+F and a click on the File menu's title, as the window system
    // gives them.
    void Give() {
      QWidget* form = window();
      if (!inWait()) return;
      givenInWait = true;
      auto* bar = form->findChild<QMenuBar*>();
      QAction* file = bar != nullptr && !bar->actions().isEmpty() ? bar->actions().front() : nullptr;
      if (file == nullptr) return;
      const QPoint title = bar->mapTo(form, bar->actionGeometry(file).center());
      if (test_support::OnTheXServer()) {
        const QPoint at = form->mapToGlobal(title);
        QProcess xdotool;
        xdotool.start(QStringLiteral("xdotool"),
                      {QStringLiteral("key"), QStringLiteral("alt+f"), QStringLiteral("mousemove"),
                       QString::number(at.x()), QString::number(at.y()), QStringLiteral("click"), QStringLiteral("1")});
        xdotoolRan = xdotool.waitForFinished(20000) && xdotool.exitCode() == 0;
        // A round trip of the program's own, after which what the server
        // sent it meanwhile waits in its queue; no event is handled here.
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        if (x11 != nullptr) {
          xcb_connection_t* connection = x11->connection();
          std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
        }
      } else {
        QTest::keyClick(form->windowHandle(), Qt::Key_F, Qt::AltModifier);
        QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {}, title);
        xdotoolRan = true;
      }
    }
    bool given = false;
    bool givenInWait = false;
    bool xdotoolRan = false;
    bool letGo = false;
    int keysDuring = 0, keysAfter = 0, clicksDuring = 0, clicksAfter = 0, menusShown = 0;
  } watch;
  watch.window = [this] { return form_.get(); };
  watch.pipe = pipe;
  qApp->installEventFilter(&watch);
  form_ = std::make_unique<ui::TMainPelmarForm>();
  form_->ScreenHeight = [] { return 1024; };
  form_->ShowStartupWizard = [] {};
  form_->startUp();
  platform::ShowWithTheKeyboard(form());
  for (int pass = 0; pass < 8; ++pass) QCoreApplication::processEvents();
  QGuiApplication::sync();
  for (int pass = 0; pass < 8; ++pass) QCoreApplication::processEvents();
  qApp->removeEventFilter(&watch);
  core::SetProgramArguments({});
  EXPECT_TRUE(watch.givenInWait);
  EXPECT_TRUE(watch.xdotoolRan);
  EXPECT_GT(watch.keysDuring, 0);
  EXPECT_GT(watch.clicksDuring, 0);
  EXPECT_EQ(watch.keysAfter, 0);
  EXPECT_EQ(watch.clicksAfter, 0);
  EXPECT_EQ(watch.menusShown, 0) << "a menu opened";
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  EXPECT_TRUE(boxes_.Shown().empty()) << boxes_.LastText();
  ASSERT_NE(core::curest, nullptr);
  EXPECT_EQ(core::curest->comment.str(), "After the wait");
  
}

// Counts the paint events of every widget.
class PaintCounter : public QObject {
 public:
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    paints += event->type() == QEvent::Paint;
    return false;
  }
};

// A save that waits for another process writing the same file shows the
// hourglass while it waits, and the cursor comes back once it is done: here
// the other process lets the file go once the windows have been painted
// during the wait, and the save is made. Meanwhile the windows are painted
// (a dialog just answered leaves a hole in them).
TEST_F(MainWindowTest, ASaveThatWaitsForAnotherWriterShowsTheHourglassAndKeepsTheWindowsPainted) {
  test_support::TempDir dir("pelmar_wait_");
  const std::string path = dir.File("shared.pmt");
  Start();
  boxes_.Answer(platform::mrOk);
  commands::RealDoCommand("save \"" + path + "\"");
  // The lock that writers in place hold on the file, held until the test lets go.
  test_support::HoldingProcess other([&path] {
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    return fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 'y' : 'n';
  });
  ASSERT_TRUE(other.Holds());
  // The cursor the window shows each time the core asks for the hourglass or lets it go.
  std::vector<int> shown;
  // The paints while the hourglass is shown, the window asked to repaint itself as it comes.
  PaintCounter counter;
  int paintsWhileWaiting = 0;
  qApp->installEventFilter(&counter);
  const auto installed = core::hooks().ShowHourglass;
  int paintsAtHourglass = 0;
  core::hooks().ShowHourglass = [&](bool busy) {
    installed(busy);
    shown.push_back(QApplication::overrideCursor() != nullptr ? QApplication::overrideCursor()->shape() : -1);
    if (busy) form().update();
    paintsAtHourglass = counter.paints;
    paintsWhileWaiting = busy ? -counter.paints : paintsWhileWaiting + counter.paints;
  };
  // The holder lets go once the window has been painted under the hourglass.
  const auto paint = core::hooks().PaintWhileWaiting;
  bool letGo = false;
  core::hooks().PaintWhileWaiting = [&] {
    paint();
    if (!letGo && counter.paints > paintsAtHourglass) {
      letGo = true;
      other.LetGo();
    }
  };
  core::RefuseFilesBesideForTests(EACCES);
  boxes_.Answer(platform::mrOk);
  commands::RealDoCommand("estcomment \"saved after the wait\"");
  commands::RealDoCommand("save \"" + path + "\"");
  core::RefuseFilesBesideForTests(0);
  core::hooks().ShowHourglass = installed;
  core::hooks().PaintWhileWaiting = paint;
  qApp->removeEventFilter(&counter);
  EXPECT_TRUE(letGo) << "the window was not painted during the wait";
  EXPECT_EQ(core::LastErrorCode(), -1) << boxes_.LastText();
  EXPECT_EQ(shown, (std::vector<int>{Qt::WaitCursor, -1}));
  EXPECT_GT(paintsWhileWaiting, 0);
  EXPECT_NE(test_support::ReadBytes(path).find("saved after the wait"), std::string::npos);
}

// A save whose write in place keeps a long old content aside (16 MiB under
// a second name) keeps the window answering while it copies: a call posted
// once the file is opened, before anything is copied, runs while the kept
// copy is being made, under the hourglass; the cursor comes back after, and
// the file is saved.
TEST_F(MainWindowTest, ALongCopyOfASaveKeepsTheWindowAnsweringUnderTheHourglass) {
  test_support::TempDir dir("pelmar_long_copy_");
  const std::string path = dir.File("shared.pmt"), other = dir.File("other.pmt");
  test_support::WriteBytes(path, std::string(16 << 20, 'o'));
  ASSERT_EQ(::link(path.c_str(), other.c_str()), 0);
  Start();
  bool ran = false, copying = false;
  int cursor = -1;
  core::BeforeAttributesAreGivenForTests([&] {
    QMetaObject::invokeMethod(
        &form(),
        [&] {
          ran = true;
          cursor = QApplication::overrideCursor() != nullptr ? QApplication::overrideCursor()->shape() : -1;
          const QStringList kept = QDir(QString::fromStdString(core::PrivateFolder())).entryList({"kept-*"});
          copying = kept.size() == 1;
        },
        Qt::QueuedConnection);
  });
  boxes_.Answer(platform::mrOk);
  commands::RealDoCommand("save \"" + path + "\"");
  core::BeforeAttributesAreGivenForTests(nullptr);
  EXPECT_EQ(core::LastErrorCode(), -1) << boxes_.LastText();
  EXPECT_TRUE(ran) << "the posted call did not run during the save";
  EXPECT_TRUE(copying) << "the posted call ran while no kept copy was made";
  EXPECT_EQ(cursor, Qt::WaitCursor);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_NE(test_support::ReadBytes(other).find("estcreate \"Estimate1\""), std::string::npos);
}

// The captions are the program's own: Qt adds nothing to them.
TEST_F(MainWindowTest, WindowTitlesCarryNoApplicationSuffix) {
  Start();
  EXPECT_EQ(form().windowTitle(), QStringLiteral("Halvermont - Estimate1 (Component1)"));
  // A display name set by the program would stay when the name changes; Qt
  // appends a set display name to every window's title.
  const QString name = QCoreApplication::applicationName();
  QCoreApplication::setApplicationName(QStringLiteral("probe"));
  EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("probe"));
  QCoreApplication::setApplicationName(name);
}

// Heights of the bars from the top, by View item.
TEST_F(MainWindowTest, TheBarsStackByTheViewItems) {
  Start();
  const int frame = form().FrameHeight;
  for (MainBar bar : {MainBar::EstimateBar, MainBar::ComponentBar, MainBar::ReportBar, MainBar::Autoest,
                      MainBar::Titles, MainBar::HintBar, MainBar::StatusBar}) {
    EXPECT_TRUE(form().ViewItem(bar)->isChecked());
  }
  struct Expected {
    MainBar bar;
    QRect rect;
  } allOn[] = {{MainBar::EstimateBar, {0, 0, 710, 29}},   {MainBar::ComponentBar, {0, 29, 710, 29}},
               {MainBar::ReportBar, {0, 58, 710, 29}},    {MainBar::Autoest, {0, 87, 710, 131}},
               {MainBar::HintBar, {0, 537, 710, 19}},     {MainBar::StatusBar, {0, 556, 710, 19}}};
  for (const Expected& e : allOn) EXPECT_EQ(form().Bar(e.bar)->geometry(), e.rect);
  EXPECT_EQ(form().NotebookPanel()->geometry(), QRect(0, 218, 710, 319));
  EXPECT_EQ(form().Bar(MainBar::Titles)->geometry(), QRect(0, 0, 710, 24));
  EXPECT_EQ(form().TabSet()->geometry(), QRect(0, 298, 710, 21));
  EXPECT_EQ(form().centralWidget()->height(), 575);
  EXPECT_EQ(form().LaidOutHeight, 575 + frame);
  EXPECT_EQ(form().height(), 575 + frame);
  EXPECT_EQ(form().width(), 710);

  for (int i = 0; i < ui::kMainBarCount; ++i) form().ViewItem(static_cast<MainBar>(i))->setChecked(false);
  for (int i = 0; i < ui::kMainBarCount; ++i) EXPECT_TRUE(form().Bar(static_cast<MainBar>(i))->isHidden());
  EXPECT_EQ(form().NotebookPanel()->geometry(), QRect(0, 0, 710, 295));
  EXPECT_EQ(form().centralWidget()->height(), 295);
  EXPECT_EQ(form().height(), 295 + frame);

  form().ViewItem(MainBar::StatusBar)->setChecked(true);
  form().ViewItem(MainBar::ComponentBar)->setChecked(true);
  EXPECT_EQ(form().Bar(MainBar::ComponentBar)->geometry(), QRect(0, 0, 710, 29));
  EXPECT_EQ(form().NotebookPanel()->geometry(), QRect(0, 29, 710, 295));
  EXPECT_EQ(form().Bar(MainBar::StatusBar)->geometry(), QRect(0, 324, 710, 19));
}

TEST_F(MainWindowTest, OnASmallScreenTheReportBarTitlesAndHintBarStartHidden) {
  Start(575 + 19);
  for (MainBar bar : {MainBar::ReportBar, MainBar::Titles, MainBar::HintBar}) {
    EXPECT_FALSE(form().ViewItem(bar)->isChecked());
  }
  EXPECT_TRUE(form().ViewItem(MainBar::StatusBar)->isChecked());
  EXPECT_EQ(form().centralWidget()->height(), 575 - 29 - 24 - 19);
}

TEST_F(MainWindowTest, TheFieldsCarryTheirDesignedSettings) {
  Start();
  struct Case {
    const char* name;
    const char* command;
    const char* picture;
    int maxLength;
    int help;
  } cases[] = {{"EName", "ESTNAME", "N", 200, 20001}, {"CID", "ID", "T", 4, 2003},
               {"CPI", "CPI", "5", 1, 3004},          {"FPEdit7", "WSFP 1 1 ", "I", 3, 4001},
               {"FPEdit15", "WSFP 4 2", "I", 3, 4001}, {"DurationIT", "WSSCHEDULE 105", "XX.X", 32767, 0},
               {"EComment", "ESTCOMM", "T", 70, 27000}};
  for (const Case& c : cases) {
    ui::TMyEdit* f = form().Field(c.name);
    ASSERT_NE(f, nullptr) << c.name;
    EXPECT_EQ(f->PelmarCommand, c.command) << c.name;
    EXPECT_EQ(f->PelmarFormat, c.picture) << c.name;
    EXPECT_EQ(f->MaxCharacters(), c.maxLength) << c.name;
    EXPECT_EQ(f->property("HelpContext").toInt(), c.help) << c.name;
  }
  EXPECT_EQ(form().Field("FPEdit7")->toolTip(), QStringLiteral("Enter the number of Average External Outputs"));
  EXPECT_EQ(ui::Tag(form().Field("FPEdit14")), 32);
  EXPECT_EQ(form().LaborRateEdit[11]->PelmarCommand, "WSCOST 11 0 ");
  EXPECT_EQ(form().LaborRateEdit[11]->PelmarBelow, nullptr);
  EXPECT_EQ(form().LaborNameEdit[0]->PelmarBelow, form().LaborNameEdit[1]);
  EXPECT_EQ(form().CostEdit[7]->PelmarCommand, "MNCOST");
  EXPECT_EQ(form().MaintenanceFilterEdit->PelmarCommand, "EFILTER 107 1 ");
  EXPECT_EQ(form().EffortFilterEdit[6][5]->geometry(), QRect(480, 78 + 26 * 6, 32, 24));
  EXPECT_EQ(ui::Tag(form().DriverSpinButton[55]), 55);
  EXPECT_EQ(ui::Tag(form().ComboBox("PRECComboBox")), 0);
}

TEST_F(MainWindowTest, TheHintBarShowsTheLongPartAndF1AsksForTheFieldsHelp) {
  Start();
  form().ShowLongHint(QStringLiteral("Short|The long part"));
  EXPECT_EQ(form().HintText(), QStringLiteral("The long part"));
  form().ShowLongHint(QStringLiteral("Only one part"));
  EXPECT_EQ(form().HintText(), QStringLiteral("Only one part"));
  platform::ClearHelpRequests();
  form().Field("EName")->setFocus();
  QTest::keyClick(form().Field("EName"), Qt::Key_F1);
  EXPECT_EQ(platform::HelpRequests(), std::vector<int>{20001});
}

TEST_F(MainWindowTest, AnExceptionFromAHandlerIsShownAndTheProgramGoesOn) {
  Start();
  QPushButton button;
  QObject::connect(&button, &QPushButton::clicked, [] { throw std::runtime_error("Range check error"); });
  QTest::mouseClick(&button, Qt::LeftButton);
  ASSERT_EQ(boxes_.Shown().size(), 1u);
  EXPECT_EQ(boxes_.Shown()[0].text, "Range check error");
  EXPECT_EQ(boxes_.Shown()[0].type, platform::DialogType::Error);
  EXPECT_TRUE(form().isVisible());
}

TEST_F(MainWindowTest, ColoursFollowTheSchemeButAccentsAndMarkedControlsKeepTheirs) {
  Start();
  QWidget* page = form().Notebook()->widget(0);
  auto* warning = new QLabel(QStringLiteral("Warning"), page);
  QPalette red = warning->palette();
  red.setColor(QPalette::WindowText, QColor(255, 0, 0));
  warning->setPalette(red);
  auto* plain = new QLabel(QStringLiteral("Plain"), page);
  auto* marked = new QLabel(QStringLiteral("Marked"), page);
  QPalette green = marked->palette();
  green.setColor(QPalette::WindowText, QColor(0, 128, 0));
  marked->setPalette(green);
  ui::SetTag(marked, ui::kKeepDesignedColours);
  ui::TMyEdit* delay = form().Field("DELAYMyEdit");
  QPalette delayColours = delay->palette();
  delayColours.setColor(QPalette::Base, QColor(200, 200, 0));
  delay->setPalette(delayColours);

  QPalette scheme = QApplication::palette();
  const QPalette saved = scheme;
  scheme.setColor(QPalette::WindowText, QColor(20, 30, 40));
  scheme.setColor(QPalette::Text, QColor(20, 30, 40));
  scheme.setColor(QPalette::Base, QColor(240, 240, 200));
  QApplication::setPalette(scheme);
  Settle();
  EXPECT_EQ(warning->palette().color(QPalette::WindowText), QColor(255, 0, 0));
  EXPECT_EQ(plain->palette().color(QPalette::WindowText), QColor(20, 30, 40));
  EXPECT_EQ(marked->palette().color(QPalette::WindowText), QColor(0, 128, 0));
  EXPECT_EQ(form().Field("EName")->palette().color(QPalette::Base), QColor(240, 240, 200));
  EXPECT_EQ(delay->palette().color(QPalette::Base), QColor(200, 200, 0));
  QApplication::setPalette(saved);
}

int DriverSlotOf(const std::string& keyword) {
  for (int slot = 0; slot < ui::kDriverSlots; ++slot) {
    if (core::CostDriverKeyword(slot) == keyword) return slot;
  }
  return 0;
}

// The darkest pixel inside the control, its frame left out: the colour its
// caption or text is drawn in.
QColor DarkestInside(QWidget* w) {
  const QImage image = w->grab().toImage();
  QColor darkest(Qt::white);
  for (int y = 4; y < image.height() - 4; ++y) {
    for (int x = 4; x < image.width() - 4; ++x) {
      if (image.pixelColor(x, y).lightness() < darkest.lightness()) darkest = image.pixelColor(x, y);
    }
  }
  return darkest;
}

// A scheme whose window text is light on a dark window, and whose tool tips
// are dark text on a light ground: the totals panel and the tab row, painted
// on the tool tips' ground, draw their texts in the tool tips' text colour,
// as the window starts in that scheme and when the scheme changes to it.
TEST_F(MainWindowTest, TheTotalsAndTheTabRowDrawTheirTextsInTheToolTipsColours) {
  const QPalette saved = QApplication::palette();
  QPalette scheme = saved;
  scheme.setColor(QPalette::Window, QColor(40, 40, 40));
  scheme.setColor(QPalette::WindowText, QColor(250, 250, 250));
  scheme.setColor(QPalette::ButtonText, QColor(250, 250, 250));
  scheme.setColor(QPalette::Text, QColor(250, 250, 250));
  scheme.setColor(QPalette::ToolTipBase, QColor(255, 255, 225));
  scheme.setColor(QPalette::ToolTipText, QColor(0, 0, 0));
  for (bool changedLater : {false, true}) {
    SCOPED_TRACE(changedLater ? "the scheme changed after the start" : "started in the scheme");
    if (!changedLater) QApplication::setPalette(scheme);
    Start();
    commands::RealDoCommand("DSI 12345");
    Settle();
    if (changedLater) {
      QApplication::setPalette(scheme);
      Settle();
    }
    int shown = 0;
    for (const char* panel : {"Panel_for_Autoest_Results", "Panel_for_Total_Size"}) {
      auto* frame = form().findChild<QWidget*>(QString::fromLatin1(panel));
      ASSERT_NE(frame, nullptr) << panel;
      for (QLabel* label : frame->findChildren<QLabel*>()) {
        if (!label->isVisible() || label->text().trimmed().isEmpty() || label->height() < 10) continue;
        ++shown;
        EXPECT_LE(DarkestInside(label).lightness(), 80) << label->objectName().toStdString();
      }
    }
    EXPECT_GT(shown, 5);
    QTabBar* tabs = form().TabSet();
    ASSERT_NE(tabs, nullptr);
    const QImage row = tabs->grab().toImage();
    // The middle of a tab that is not the current one, where its caption is.
    const QPoint middle = tabs->tabRect(tabs->currentIndex() == 0 ? 1 : 0).center();
    const QRect tab(middle.x() - 12, middle.y() - 4, 24, 8);
    int darkest = 255;
    for (int y = tab.top(); y <= tab.bottom(); ++y)
      for (int x = tab.left(); x <= tab.right(); ++x) darkest = std::min(darkest, row.pixelColor(x, y).lightness());
    EXPECT_LE(darkest, 80) << "the caption of a tab";
    QApplication::setPalette(saved);
    Settle();
    form_.reset();
  }
}

// The window's colouring leaves the disabled colours to the scheme: each of
// these controls, disabled where it stands, is drawn in grey, and the same
// control enabled is drawn in black.
TEST_F(MainWindowTest, DisabledControlsLookDisabled) {
  ui::menuSeams().OpenWorksheet = [](const std::string&) {};
  ui::menuSeams().CostDriverEditor = [](int) {};
  Start();
  for (const char* line : {"WSSCHEDULE t 24", "SUBCOMP \"Part\""}) commands::RealDoCommand(line);
  Settle();
  commands::TCommandForm commandWindow;
  ui::ColorForm(&commandWindow);
  commandWindow.SetUpWithoutCommandLanguage();
  commandWindow.show();
  struct Case {
    const char* what;
    QWidget* control;
  } cases[] = {
      {"a per-phase delay in total-duration mode", form().Field("DelayDD")},
      {"SCED on a subcomponent", form().DriverButton[DriverSlotOf("SCED")]},
      {"APM Settings on COCOMO II", form().findChild<QWidget*>(QStringLiteral("APMButton"))},
      {"the command line of a program without commands",
       commandWindow.findChild<QWidget*>(QStringLiteral("CommandLine"))},
  };
  const int grey = QApplication::palette().color(QPalette::Disabled, QPalette::Text).lightness();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(c.control, nullptr);
    form().Notebook()->setCurrentWidget(form().Notebook()->widget(0));
    for (QWidget* page = c.control->parentWidget(); page != nullptr; page = page->parentWidget()) {
      if (page->parentWidget() == form().Notebook()) form().Notebook()->setCurrentWidget(page);
    }
    Settle();
    ASSERT_FALSE(c.control->isEnabled());
    EXPECT_GE(DarkestInside(c.control).lightness(), grey - 30);
    c.control->setEnabled(true);
    EXPECT_LE(DarkestInside(c.control).lightness(), 80);
    c.control->setEnabled(false);
  }
}

// The window as a user sees it, rendered to main_window.png in the working
// folder: the notebook titles keep their designed colour.
TEST_F(MainWindowTest, RendersTheExampleEstimate) {
  registry_.Write(ui_test::PreferencesKey(), "LoadEstimate",
                  std::string(PELMAR_TEST_DATA) + "/../../examples/flight_software.pmt");
  Start();
  QImage image = form().grab().toImage();
  ASSERT_FALSE(image.isNull());
  EXPECT_TRUE(image.save(QStringLiteral("main_window.png")));
  QPoint titles = form().Bar(MainBar::Titles)->mapTo(&form(), QPoint(2, 2));
  EXPECT_EQ(image.pixelColor(titles), QColor(0, 220, 220));
}

TEST_F(MainWindowTest, CtrlCInTheAboutBoxOpensTheCommandWindow) {
  Start();
  QWidget commandWindow;
  form().CommandWindow = &commandWindow;
  platform::InstallModalObserver([](QDialog& box) { QTest::keyClick(&box, Qt::Key_C, Qt::ControlModifier); });
  form().findChild<QAction*>(QStringLiteral("About1"))->trigger();
  platform::InstallModalObserver(nullptr);
  EXPECT_TRUE(commandWindow.isVisible());
  EXPECT_EQ(form().findChild<QAction*>(QStringLiteral("About1"))->text(), QStringLiteral("&About Halvermont..."));
}

}  // namespace
