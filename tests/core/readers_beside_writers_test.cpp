// The programs' own readers of estimate, model and history files wait for a
// write of the file in place by another process, and then read it whole:
// never a file half copied, told as damaged.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "calibration/History.h"
#include "calibration/HistoryFile.h"
#include "commands/EstimateFileReader.h"
#include "core/Estimate.h"
#include "core/Hooks.h"
#include "core/PadCopy.h"
#include "core/ReplacingOutput.h"
#include "core/TextHelpers.h"
#include "modelfiles/EditorServices.h"
#include "modelfiles/ModelFileReader.h"
#include "modelfiles/ModelFileWriter.h"
#include "modelfiles/TextHelpers.h"
#include "models/Catalogue.h"
#include "models/ModelRecord.h"
#include "support/EveryWay.h"
#include "support/HoldingProcess.h"
#include "support/StartedProgram.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// A user other than root, for the tests that run as root.
constexpr uid_t kAnotherUser = 4202;

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// One kind of file the programs read: two contents of it as the programs
// save them, the reader, and what a read of it gave.
struct FileKind {
  const char* what;
  const char* name;
  std::function<std::string(const std::string& folder, const std::string& content)> saved;
  std::function<std::string(const std::string& path)> read;  // the content read, or what went wrong
};

class ReadersBesideWritersTest : public test_support::StartedProgram {
 public:  // the cases below read and check through the fixture
  ReadersBesideWritersTest() : dir_(test_support::NewTestFolder("pelmar_beside_writers_")) {
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state != nullptr) savedState_ = state;
    ::setenv("XDG_STATE_HOME", (dir_ / "state").c_str(), 1);
  }
  ~ReadersBesideWritersTest() override {
    if (savedState_) ::setenv("XDG_STATE_HOME", savedState_->c_str(), 1);
    else ::unsetenv("XDG_STATE_HOME");
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // The estimate `content` as the program saves it.
  static std::string SavedEstimate(const std::string& folder, const std::string& content) {
    test_support::GiveProgramVersion();
    const std::string path = folder + "/" + content + ".pmt";
    for (const std::string& line : {"estcreate \"" + content + "\"", std::string("dsi 12000"),
                                    "comment \"" + std::string(200, 'c') + "\"", "save \"" + path + "\""}) {
      EXPECT_EQ(test_support::RunLine(line), "OK") << line;
    }
    return Bytes(path);
  }
  // A copy of COCOMO_85 named `content`, saved as a model file.
  static std::string SavedModel(const std::string& folder, const std::string& content) {
    models::ModelRecord* model = models::NewCOCOMO85Model();
    modelfiles::PadInto(model->ShortName, content);
    modelfiles::SetCurrentModel(model);
    const std::string path = folder + "/" + content + ".mdl";
    EXPECT_TRUE(modelfiles::SaveModelFile(path, true));
    modelfiles::SetCurrentModel(nullptr);
    models::FreeModelRecord(model);
    return Bytes(path);
  }
  // Two histories, `content` 1 and 2, saved as a history file.
  static std::string SavedHistories(const std::string& folder, const std::string& content) {
    calibration::ResetHistories();
    for (const char* n : {" 1", " 2"}) {
      EXPECT_TRUE(calibration::AppendNewHistory(0));
      std::istringstream lines("1000 \"" + content + n + "\"\r\n1006 50\r\n");
      calibration::ReadHistoryLines(lines, {});
    }
    const std::string path = folder + "/" + content + ".hst";
    EXPECT_TRUE(calibration::SaveAllHistoriesAs(path));
    calibration::ResetHistories();
    return Bytes(path);
  }

  // What the user was told since the last read.
  std::string Told() {
    std::string told;
    for (const std::string& text : BoxTexts()) told += "[" + text + "]";
    boxes_.Clear();
    return told;
  }

  // The waits a reader made: one hourglass each.
  int waits_ = 0;
  void CountWaits(const std::function<void(int wait)>& atWait = {}) {
    waits_ = 0;
    core::hooks().ShowHourglass = [this, atWait](bool shown) {
      if (shown && atWait) atWait(++waits_);
      else if (shown) ++waits_;
    };
  }

  // A command file run by READ, which makes the estimate `content`.
  static FileKind CommandFile() {
    return {"a command file", "shared.cmd",
            [](const std::string& folder, const std::string& content) {
              const std::string path = folder + "/" + content + ".cmd";
              std::ofstream(path, std::ios::binary) << "estcreate \"" << content << "\"\r\ndsi 12000\r\n";
              return Bytes(path);
            },
            [](const std::string& path) {
              test_support::RunLine("read \"" + path + "\"");
              return core::curest == nullptr ? std::string("(none)") : core::TrimTrailing(core::curest->name.str());
            }};
  }

  static std::vector<FileKind> Kinds() {
    return {
        {"an estimate file", "shared.pmt", SavedEstimate,
         [](const std::string& path) {
           commands::ReadTextEstimateFile(path);
           return core::curest == nullptr ? std::string("(none)") : core::TrimTrailing(core::curest->name.str());
         }},
        {"a model file", "shared.mdl", SavedModel,
         [](const std::string& path) {
           const models::LoadResult loaded = modelfiles::DBLoad(path);
           if (loaded.model == nullptr) return "error " + std::to_string(loaded.error);
           const std::string name = core::TrimTrailing(core::FieldText(loaded.model->ShortName));
           models::DeleteModelByName(name);
           return name;
         }},
        {"a history file", "shared.hst", SavedHistories,
         [](const std::string& path) {
           calibration::ResetHistories();
           calibration::ReadHistoryFile(path);
           std::string names;
           for (const calibration::HistoryRecord* h : calibration::Histories()) {
             names += (names.empty() ? "" : ", ") + core::TrimTrailing(core::FieldText(h->Name));
           }
           return names;
         }},
    };
  }

  // The file of that kind holding "Alpha", and a writer in place of "Beta"
  // over it stopped halfway through its copy: its process id.
  pid_t WriterStoppedOver(const FileKind& kind, std::string& target, std::string& old);

  fs::path dir_;
  std::optional<std::string> savedState_;
};

// A writer in place of these programs' own, stopped halfway through its copy
// of `fresh` over the target, which holds `old`; its process id.
pid_t StoppedWriter(const std::string& target, const std::string& old, const std::string& fresh) {
  const pid_t writer = ::fork();
  if (writer == 0) {
    core::RefuseFilesBesideForTests(EACCES);
    core::StopWritesForTests(static_cast<long long>(old.size() + fresh.size() + fresh.size() / 2));
    core::ReplacingOutput output;
    if (!core::OpenReplacingOutput(target, output)) std::_Exit(1);
    std::fwrite(fresh.data(), 1, fresh.size(), output.file);
    std::_Exit(core::CloseReplacingOutput(output, true) ? 0 : 1);
  }
  int status = 0;
  EXPECT_EQ(::waitpid(writer, &status, WUNTRACED), writer);
  EXPECT_TRUE(WIFSTOPPED(status));
  return writer;
}

pid_t ReadersBesideWritersTest::WriterStoppedOver(const FileKind& kind, std::string& target, std::string& old) {
  fs::create_directories(dir_ / "made");
  old = kind.saved((dir_ / "made").string(), "Alpha");
  const std::string fresh = kind.saved((dir_ / "made").string(), "Beta");
  Restart();
  target = (dir_ / kind.name).string();
  std::ofstream(target, std::ios::binary) << old;
  return StoppedWriter(target, old, fresh);
}

// Lets a stopped writer go on and waits for it to end well.
void FinishWriter(pid_t writer) {
  ::kill(writer, SIGCONT);
  int status = 0;
  ASSERT_EQ(::waitpid(writer, &status, 0), writer);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// Another process (another user's program on a shared file) writes the file
// in place again and again, each time stopped halfway through its copy over
// the file; each time the reader runs while it is stopped. The reader waits
// under the hourglass (which lets the writer go on here) and reads the whole
// new content; never the half-copied file.
TEST_F(ReadersBesideWritersTest, AReaderWaitsForAWriteInPlaceAndReadsTheWholeFile) {
  const std::string contents[] = {"Alpha", "Beta"};
  constexpr int kWrites = 6;
  for (const FileKind& kind : Kinds()) {
    SCOPED_TRACE(kind.what);
    fs::create_directories(dir_ / "made");
    const std::string bytes[] = {kind.saved((dir_ / "made").string(), contents[0]),
                                 kind.saved((dir_ / "made").string(), contents[1])};
    Restart();
    const std::string target = (dir_ / kind.name).string();
    std::ofstream(target, std::ios::binary) << bytes[1];
    boxes_.Clear();
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    const pid_t writer = ::fork();
    if (writer == 0) {
      ::close(go[1]);
      core::RefuseFilesBesideForTests(EACCES);
      char next = 0;
      for (int n = 0; ::read(go[0], &next, 1) == 1; ++n) {
        const std::string& old = bytes[(n + 1) % 2];
        const std::string& fresh = bytes[n % 2];
        core::StopWritesForTests(static_cast<long long>(old.size() + fresh.size() + fresh.size() / 2));
        core::ReplacingOutput output;
        if (!core::OpenReplacingOutput(target, output)) std::_Exit(1);
        std::fwrite(fresh.data(), 1, fresh.size(), output.file);
        if (!core::CloseReplacingOutput(output, true)) std::_Exit(1);
      }
      std::_Exit(0);
    }
    ::close(go[0]);
    core::hooks().ShowHourglass = [writer](bool shown) {
      if (shown) ::kill(writer, SIGCONT);
    };
    for (int n = 0; n < kWrites; ++n) {
      SCOPED_TRACE("write " + std::to_string(n + 1));
      ASSERT_EQ(::write(go[1], "w", 1), 1);
      int status = 0;
      ASSERT_EQ(::waitpid(writer, &status, WUNTRACED), writer);
      ASSERT_TRUE(WIFSTOPPED(status));
      const std::string read = kind.read(target);
      // Should the reader not have waited, the writer goes on all the same.
      ::kill(writer, SIGCONT);
      const std::string& content = contents[n % 2];
      EXPECT_EQ(read, kind.name == std::string("shared.hst") ? content + " 1, " + content + " 2" : content);
      EXPECT_EQ(Told(), "");
    }
    ::close(go[1]);
    int status = 0;
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(Bytes(target), bytes[(kWrites - 1) % 2]);
    core::hooks().ShowHourglass = [](bool) {};
  }
}

// Another process holds the file past the reader's wait: another user's
// exclusive flock() lock on a descriptor open for reading only (a mere
// reader may take one), or a writer in place stopped for good halfway
// through its copy. A file whose checksums prove it whole is read all the
// same; one that they do not (or that has none) is refused naming what
// holds it, never told as damage: after the one wait for a lock, after a
// second one for a writer (read again once it lets go).
TEST_F(ReadersBesideWritersTest, AFileHeldPastTheWaitIsReadWholeOrRefusedNamingTheHolder) {
  const std::vector<FileKind> kinds = Kinds();
  const FileKind commands = CommandFile();
  const struct {
    const FileKind& kind;
    bool byAWriter;  // else another user's flock() lock
    const char* read;
    const char* told;  // after "Can't open file.  ", before the name
    int waits;
  } cases[] = {
      {kinds[0], false, "Beta", "", 1},
      {kinds[0], true, "(none)", "The file is being written by another process", 2},
      {kinds[1], true, "error -24", "The file is being written by another process", 2},
      {kinds[1], false, "error -24", "The file is locked by another process", 1},
      {kinds[2], false, "", "The file is locked by another process", 1},
      {commands, false, "Estimate1", "The file is locked by another process", 1},
  };
  ::chmod(dir_.c_str(), 0755);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.kind.what) + (c.byAWriter ? ", a writer" : ", a lock"));
    Restart();
    fs::create_directories(dir_ / "made");
    const std::string old = c.kind.saved((dir_ / "made").string(), "Alpha");
    const std::string fresh = c.kind.saved((dir_ / "made").string(), "Beta");
    Restart();
    const std::string target = (dir_ / c.kind.name).string();
    std::ofstream(target, std::ios::binary) << (c.byAWriter ? old : fresh);
    ::chmod(target.c_str(), 0644);
    // Either a writer in place of these programs' own, stopped halfway
    // through its copy, or another user's exclusive lock on a descriptor
    // open for reading.
    pid_t writer = -1;
    std::optional<test_support::HoldingProcess> locker;
    if (c.byAWriter) {
      writer = StoppedWriter(target, old, fresh);
    } else {
      locker.emplace([&target] {
        if (::geteuid() == 0 && (::setgid(kAnotherUser) != 0 || ::setuid(kAnotherUser) != 0)) return 'n';
        const int fd = ::open(target.c_str(), O_RDONLY | O_CLOEXEC);
        return fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 'y' : 'n';
      });
      ASSERT_TRUE(locker->Holds());
    }
    boxes_.Clear();
    CountWaits();
    EXPECT_EQ(c.kind.read(target), c.read);
    EXPECT_EQ(waits_, c.waits);
    const std::string told = *c.told == '\0' ? "" : "[Can't open file.  " + std::string(c.told) + ":\r" + target + "]";
    EXPECT_EQ(Told(), told);
    if (locker) locker->LetGo();
    if (writer > 0) FinishWriter(writer);
  }
}

// The programs' readers take the writers' lock shared: another reader of
// theirs that holds it (another user's program reading the file) neither
// keeps a read out nor makes it wait.
TEST_F(ReadersBesideWritersTest, AnotherReaderOfTheFileNeitherStopsNorDelaysARead) {
  std::vector<FileKind> kinds = Kinds();
  kinds.push_back(CommandFile());
  ::chmod(dir_.c_str(), 0755);
  for (const FileKind& kind : kinds) {
    SCOPED_TRACE(kind.what);
    fs::create_directories(dir_ / "made");
    const std::string bytes = kind.saved((dir_ / "made").string(), "Alpha");
    Restart();
    const std::string target = (dir_ / kind.name).string();
    std::ofstream(target, std::ios::binary) << bytes;
    ::chmod(target.c_str(), 0644);
    test_support::HoldingProcess reader([&target] {
      if (::geteuid() == 0 && (::setgid(kAnotherUser) != 0 || ::setuid(kAnotherUser) != 0)) return 'n';
      const int fd = ::open(target.c_str(), O_RDONLY | O_CLOEXEC);
      return fd >= 0 && ::flock(fd, LOCK_SH | LOCK_NB) == 0 ? 'y' : 'n';
    });
    ASSERT_TRUE(reader.Holds());
    boxes_.Clear();
    CountWaits();
    EXPECT_EQ(kind.read(target), kind.name == std::string("shared.hst") ? "Alpha 1, Alpha 2" : "Alpha");
    EXPECT_EQ(waits_, 0);
    EXPECT_EQ(Told(), "");
  }
}

// A slow save in place holds a model file past the reader's first wait and
// lets go during the second: the reader reads the whole new model, never
// refusing a file that a writer was about to let go.
TEST_F(ReadersBesideWritersTest, AWriterHeldUpPastTheFirstWaitIsWaitedForOnceMore) {
  const FileKind kind = Kinds()[1];
  std::string target, old;
  const pid_t writer = WriterStoppedOver(kind, target, old);
  boxes_.Clear();
  CountWaits([writer](int wait) {
    if (wait == 2) ::kill(writer, SIGCONT);
  });
  EXPECT_EQ(kind.read(target), "Beta");
  EXPECT_EQ(waits_, 2);
  EXPECT_EQ(Told(), "");
  FinishWriter(writer);
}

// The writer a reader waits for is killed halfway through its copy over the
// file: once the lock is let go, the reader puts the old content back, says
// so, and reads that; never the half-copied file.
TEST_F(ReadersBesideWritersTest, AWriterKilledWhileTheReaderWaitsLeavesTheOldContentRead) {
  std::vector<FileKind> kinds = Kinds();
  kinds.push_back(CommandFile());
  for (const FileKind& kind : kinds) {
    SCOPED_TRACE(kind.what);
    std::string target, old;
    const pid_t writer = WriterStoppedOver(kind, target, old);
    boxes_.Clear();
    CountWaits([writer](int) { ::kill(writer, SIGKILL); });
    EXPECT_EQ(kind.read(target), kind.name == std::string("shared.hst") ? "Alpha 1, Alpha 2" : "Alpha");
    EXPECT_EQ(waits_, 1);
    EXPECT_EQ(Bytes(target), old);
    const std::vector<std::string> shown = BoxTexts();
    ASSERT_FALSE(shown.empty());
    EXPECT_TRUE(shown[0].starts_with("The last write of this file was cut short:\n" + target +
                                     "\nIts old content was put back.\n"))
        << shown[0];
    int status = 0;
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  }
}

}  // namespace
