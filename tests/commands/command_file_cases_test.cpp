// Command files as a user writes them, given to Pelmar every way lines reach
// it (typed, READ, the program started on the file, pelmar_replay): an
// estimate the file renamed, sized or saved is kept when the file makes
// another, and a READ of a file that is not there is passed over without a
// word, while a READ of what is no file still fails, with the system's cause,
// as a LOAD that finds no file for a cause does; a READ that would never end,
// or nest too deep, names the file and why; a model file refused for its name
// names the file, the line and the rule.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Fixture.h"
#include "commands/CommandQueue.h"
#include "core/Messages.h"
#include "core/ReadBound.h"
#include "models/Catalogue.h"
#include "platform/MessageBoxes.h"
#include "support/EveryWay.h"
#include "support/FileBytes.h"
#include "support/ModesApplyToRoot.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

namespace command_file_cases_test {
namespace {

using test_support::Way;

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

bool StartedOnTheFile(Way way) { return way == Way::NamedAtStart || way == Way::Replay; }

struct Case {
  const char* what;
  // The file's lines, its other files in the folder given.
  std::function<std::vector<std::string>(const std::string& folder)> lines;
  // The estimates the Names report printed last must list, and must not list.
  std::function<std::vector<std::string>(Way way)> listed;
  std::function<std::vector<std::string>(Way way)> unlisted;
  // The READ of what is no file: error 24 on every way.
  bool refused = false;
};

std::vector<std::string> Always(std::vector<std::string> names) { return names; }

const Case kCases[] = {
    {"the start-up estimate renamed, sized and saved, then another made",
     [](const std::string& f) {
       return std::vector<std::string>{"estname \"First\"", "dsi 20000", "save " + Quoted(f + "/first.pmt"),
                                       "estcreate \"Second\"", "estselect \"First\""};
     },
     [](Way) { return Always({"First", "Second"}); }, [](Way) { return Always({"Estimate1"}); }},
    {"the start-up estimate saved as it is, then another made",
     [](const std::string& f) {
       return std::vector<std::string>{"save " + Quoted(f + "/placeholder.pmt"), "estcreate \"Second\"",
                                       "estselect \"Estimate1\""};
     },
     [](Way) { return Always({"Estimate1", "Second"}); }, [](Way) { return Always({}); }},
    // Untouched, the start-up estimate gives way to the file's own at start;
    // typed or read later, it stays.
    {"the start-up estimate untouched, another made",
     [](const std::string&) { return std::vector<std::string>{"estcreate \"Second\"", "dsi 1000"}; },
     [](Way way) { return StartedOnTheFile(way) ? Always({"Second"}) : Always({"Estimate1", "Second"}); },
     [](Way way) { return StartedOnTheFile(way) ? Always({"Estimate1"}) : Always({}); }},
    {"a READ of a file that is not there",
     [](const std::string& f) {
       return std::vector<std::string>{"read " + Quoted(f + "/missing"), "estcreate \"After\"",
                                       "read " + Quoted(f + "/missing.cmd"), "estselect \"After\""};
     },
     [](Way) { return Always({"After"}); }, [](Way) { return Always({}); }},
    {"a READ of a folder",
     [](const std::string& f) {
       return std::vector<std::string>{"read " + Quoted(f + "/folder"), "estcreate \"After\""};
     },
     [](Way) { return Always({}); }, [](Way) { return Always({}); }, true},
};

class CommandFileCasesTest : public commands_test::StartedProgram {
 protected:
  CommandFileCasesTest() : StartedProgram({.fixedClock = true, .startupEstimate = true}) {}

  std::string Folder(const std::string& name) {
    const std::string path = folder_.File(name);
    std::filesystem::create_directories(path + "/folder");
    return path;
  }

  // Boxes the lines of this process showed that tell of a file.
  bool ToldOfAFile() const {
    for (const platform::MessageRequest& r : boxes_.Shown())
      if (r.text.find("Can't open file") != std::string::npos) return true;
    return false;
  }

  test_support::TempDir folder_{"pelmar_command_files_"};
};

TEST_F(CommandFileCasesTest, EachWayKeepsWhatTheFileChangedAndPassesOverAMissingRead) {
  int index = 0;
  for (const Case& c : kCases) {
    ++index;
    for (Way way : test_support::kEveryWay) {
      SCOPED_TRACE(std::string(c.what) + ", " + test_support::WayName(way));
      Restart();
      boxes_.Clear();
      const std::string folder = Folder(std::to_string(index) + "_" + std::to_string(static_cast<int>(way)));
      const std::string names = folder + "/names.rep";
      std::vector<std::string> lines = c.lines(folder);
      lines.push_back("print names " + Quoted(names));
      const std::string failure = test_support::GiveLines(way, lines, folder);
      if (c.refused) {
        EXPECT_NE(failure.find("24"), std::string::npos) << failure;
        continue;
      }
      EXPECT_EQ(failure, "");
      if (way == Way::Typed || way == Way::Read) {
        EXPECT_FALSE(ToldOfAFile());
      }
      if (!std::filesystem::exists(names)) {
        ADD_FAILURE() << "no Names report printed";
        continue;
      }
      const std::string report = test_support::ReadBytes(names);
      for (const std::string& name : c.listed(way)) EXPECT_NE(report.find(name), std::string::npos) << name;
      for (const std::string& name : c.unlisted(way)) EXPECT_EQ(report.find(name), std::string::npos) << name;
    }
  }
}

// ---- Reads refused, with the file and why ----------------------------------

// Lines refused with a box that says why.
struct RefusedLineCase {
  const char* what;
  // Makes the files the case reads in the folder, and gives the lines.
  std::function<std::vector<std::string>(const std::string& folder, Way way)> lines;
  int error;  // -1: every line runs
  // The box that tells why, made of the folder.
  std::function<std::string(const std::string& folder)> box;
};

std::string CommandFile(const std::string& folder, const std::string& name, const std::vector<std::string>& lines) {
  const std::string path = folder + "/" + name;
  test_support::WriteCommandFile(path, lines);
  return path;
}

// Files c1.cmd .. c17.cmd, each reading the next; the lines read the one
// that makes `files` files deep, the file given counted: typed lines are in
// no file, the other ways give them in one.
std::vector<std::string> Chain(const std::string& folder, Way way, int files) {
  constexpr int kLast = 17;
  // File k's path, built by appending: a literal put in front of a number's
  // text makes GCC 12 warn, in an optimised build, of a copy larger than any
  // object.
  const auto file = [&folder](int k) {
    std::string path = folder + "/c";
    path += std::to_string(k);
    path += ".cmd";
    return path;
  };
  for (int k = 1; k < kLast; ++k) test_support::WriteCommandFile(file(k), {"read " + Quoted(file(k + 1))});
  test_support::WriteCommandFile(file(kLast), {"dsi 100"});
  const int first = kLast - files + 1 + (way == Way::Typed ? 0 : 1);
  return {"read " + Quoted(file(first))};
}

std::string LoadAborted(const std::string& reason, const std::string& path) {
  return " Load aborted.  " + reason + ":\r" + path;
}

// A folder that no one may enter, as root too: a link to itself.
std::string Loop(const std::string& folder) {
  std::filesystem::create_directory_symlink(folder + "/loop", folder + "/loop");
  return folder + "/loop";
}

const char* const kLoopCause = "Can't open file.  Too many levels of symbolic links:\r";

// A command file whose second line has `length` bytes (blanks: a line of
// no command, had it been taken).
std::string FileWithALineOf(const std::string& folder, size_t length) {
  return CommandFile(folder, "long.cmd", {"estcreate \"Long\"", std::string(length, ' '), "dsi 100"});
}

const char* const kTooDeep = "Files read one another at most 16 deep; this one would be one deeper";
const char* const kReadsItself = "The file reads itself, directly or through the files it reads";

const RefusedLineCase kRefusedReads[] = {
    {"a file that reads itself",
     [](const std::string& f, Way) {
       CommandFile(f, "self.cmd", {"dsi 100", "read " + Quoted(f + "/self.cmd")});
       return std::vector<std::string>{"read " + Quoted(f + "/self.cmd")};
     },
     67, [](const std::string& f) { return LoadAborted(kReadsItself, f + "/self.cmd"); }},
    {"two files that read each other",
     [](const std::string& f, Way) {
       CommandFile(f, "a.cmd", {"read " + Quoted(f + "/b.cmd")});
       CommandFile(f, "b.cmd", {"read " + Quoted(f + "/a.cmd")});
       return std::vector<std::string>{"read " + Quoted(f + "/a.cmd")};
     },
     67, [](const std::string& f) { return LoadAborted(kReadsItself, f + "/a.cmd"); }},
    {"17 files deep", [](const std::string& f, Way way) { return Chain(f, way, 17); }, 67,
     [](const std::string& f) { return LoadAborted(kTooDeep, f + "/c17.cmd"); }},
    {"16 files deep", [](const std::string& f, Way way) { return Chain(f, way, 16); }, -1,
     [](const std::string&) { return std::string(); }},
    {"a file in a folder that cannot be entered",
     [](const std::string& f, Way) { return std::vector<std::string>{"read " + Quoted(Loop(f) + "/inside")}; }, 24,
     [](const std::string& f) { return kLoopCause + f + "/loop/inside"; }},
    {"a folder",
     [](const std::string& f, Way) { return std::vector<std::string>{"read " + Quoted(f + "/folder")}; }, 24,
     [](const std::string& f) { return "Can't open file.  Is a directory:\r" + f + "/folder"; }},
    // LOAD says the same where a file cannot be found for a cause.
    {"LOAD of a file in a folder that cannot be entered",
     [](const std::string& f, Way) { return std::vector<std::string>{"load " + Quoted(Loop(f) + "/inside.pmt")}; },
     24, [](const std::string& f) { return kLoopCause + f + "/loop/inside.pmt"; }},
    {"LOAD of a folder",
     [](const std::string& f, Way) { return std::vector<std::string>{"load " + Quoted(f + "/folder")}; }, 24,
     [](const std::string& f) { return "Can't open file.  Is a directory:\r" + f + "/folder"; }},
    {"LOAD of a file that is not there",
     [](const std::string& f, Way) { return std::vector<std::string>{"load " + Quoted(f + "/missing")}; }, 24,
     [](const std::string& f) { return "Can't open file.  File not found:\r" + f + "/missing"; }},
    // The bound of a line: 64 KiB.
    {"a file with a line longer than a line may be",
     [](const std::string& f, Way) { return std::vector<std::string>{"read " + Quoted(FileWithALineOf(f, 65537))}; },
     24,
     [](const std::string& f) {
       return "Can't open file.  Line 2 holds more than a line may hold (65,536 bytes):\r" + f + "/long.cmd";
     }},
    {"a file with a line as long as a line may be",
     [](const std::string& f, Way) { return std::vector<std::string>{"read " + Quoted(FileWithALineOf(f, 65536))}; },
     -1, [](const std::string&) { return std::string(); }},
};

// The boxes a way showed, each as the program writes a box to its error
// output: this process's for lines typed or read, the program's or the
// replay's error output otherwise (which the failure holds).
std::string BoxesShown(Way way, const std::vector<platform::MessageRequest>& shown, const std::string& failure) {
  if (way == Way::NamedAtStart || way == Way::Replay) return failure;
  std::string lines;
  for (const platform::MessageRequest& r : shown) lines += platform::DescribeForLog(r) + "\n";
  return lines;
}

// The boxes among what BoxesShown gives, one line each.
size_t BoxCount(const std::string& shown) {
  size_t count = shown.rfind('[', 0) == 0 ? 1 : 0;
  for (size_t at = shown.find("\n["); at != std::string::npos; at = shown.find("\n[", at + 1)) ++count;
  return count;
}

class RefusedLinesTest : public CommandFileCasesTest {
 protected:
  // Each case's lines given each way: the error, and the box that tells why.
  void GiveEachWay(const std::vector<RefusedLineCase>& cases, const std::string& prefix) {
    int index = 0;
    for (const RefusedLineCase& c : cases) {
      ++index;
      for (Way way : test_support::kEveryWay) {
        SCOPED_TRACE(std::string(c.what) + ", " + test_support::WayName(way));
        Restart();
        boxes_.Clear();
        const std::string folder =
            Folder(prefix + std::to_string(index) + "_" + std::to_string(static_cast<int>(way)));
        const std::string failure = test_support::GiveLines(way, c.lines(folder, way), folder);
        if (c.error == -1) {
          EXPECT_EQ(failure, "");
          EXPECT_TRUE(boxes_.Shown().empty()) << boxes_.LastText();
          continue;
        }
        EXPECT_NE(failure.find(std::to_string(c.error)), std::string::npos) << failure;
        platform::MessageRequest box;
        box.text = c.box(folder);
        box.type = platform::DialogType::Error;
        const std::string shown = BoxesShown(way, boxes_.Shown(), failure);
        EXPECT_NE(shown.find(platform::DescribeForLog(box)), std::string::npos) << shown;
        // One box, however many reads it stops; the program started on the
        // file is stopped at its first box, so its boxes are not counted.
        if (way != Way::NamedAtStart) {
          EXPECT_EQ(BoxCount(shown), 1u) << shown;
        }
      }
    }
  }
};

TEST_F(RefusedLinesTest, EachWayNamesTheFileAReadStopsAtAndWhy) {
  GiveEachWay(std::vector<RefusedLineCase>(std::begin(kRefusedReads), std::end(kRefusedReads)), "r");
}

// DBLOAD of a model file whose second line is the name line given: refused
// in one box that names the file, the line and the rule.
RefusedLineCase LoadOfANameLine(const char* what, const std::string& file, const std::string& nameLine) {
  return {what,
          [file, nameLine](const std::string& f, Way) {
            test_support::WriteCommandFile(f + "/" + file, {"999 Model", nameLine, "5 160"});
            return std::vector<std::string>{"dbload " + Quoted(f + "/" + file)};
          },
          32,
          [file, nameLine](const std::string& f) {
            return "Model file " + f + "/" + file + " not loaded, line 2:\n\"" + nameLine + "\"\n" +
                   models::kModelNameRule;
          }};
}

// A model name the programs cannot use, typed in a DBSELECT line or held by
// a model file's name line, is refused with the rule, also where the words
// of a line would make it another name (a tab becomes a blank, a double
// quote splits it) and where it is blank.
TEST_F(RefusedLinesTest, EachWayRefusesAModelNameWithTheRule) {
  const auto rule = [](const std::string&) { return std::string(models::kModelNameRule); };
  const auto typed = [](std::string line) {
    return [line](const std::string&, Way) { return std::vector<std::string>{line}; };
  };
  const std::vector<RefusedLineCase> cases = {
      {"dbselect of an empty name", typed("dbselect \"\""), 64, rule},
      {"dbselect of a name of one blank", typed("dbselect \" \""), 64, rule},
      {"dbselect of a name with a tab", typed("dbselect \"COCOMO\t85\""), 64, rule},
      {"dbdelete of a name with a tab", typed("dbdelete \"COCOMO\t85\""), 64, rule},
      LoadOfANameLine("dbload of a model file whose name holds a double quote", "quoted.mdl",
                      "1 \"Say \"Hi\"\""),
      LoadOfANameLine("dbload of a model file whose name holds a tab", "tab.mdl", "92 \"Tab\tStop\""),
      LoadOfANameLine("dbload of a model file whose name is blank", "blank.mdl", "92 \" \""),
      LoadOfANameLine("dbload of a model file whose name is longer than 255 characters", "long.mdl",
                      "1 \"" + std::string(256, 'L') + "\""),
  };
  GiveEachWay(cases, "m");
}

// DBLOAD of a link to a device, named as given or without the model file's
// extension: refused at once with error 24, as the window's Open refuses
// it, in the one box that says why; the line fails and no default model
// takes the file's place, nor is a question asked, not even in a file being
// read. (The search for a model file passes a device by, so it is never
// opened.)
TEST_F(RefusedLinesTest, EachWayRefusesDbloadOfALinkToADevice) {
  const auto dbload = [](const std::string& named) {
    return [named](const std::string& f, Way) {
      std::filesystem::create_symlink("/dev/zero", f + "/zero.mdl");
      return std::vector<std::string>{"dbload " + Quoted(f + named)};
    };
  };
  const auto box = [](const std::string& f) { return "Can't open file.  Not a regular file:\r" + f + "/zero.mdl"; };
  GiveEachWay({{"dbload of the link", dbload("/zero.mdl"), 24, box},
               {"dbload of the link named without its extension", dbload("/zero"), 24, box}},
              "z");
}

// A file the user may not read, or one in a folder the user may not enter:
// error 24 with the system's cause, as READ and LOAD find the file from a
// line typed and inside a file read, and as the program is started on it
// (here in this process: the other ways start the program as another process,
// where a test run by root would read the file).
class UnreadableFileTest : public RefusedLinesTest {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    RefusedLinesTest::SetUp();
    fs::create_directory(closed_);
    for (const std::string& path : {locked_ + ".cmd", locked_ + ".pmt", inside_ + ".cmd", inside_ + ".pmt",
                                    locked_ + ".mdl", inside_ + ".mdl"}) {
      test_support::WriteCommandFile(path, {"dsi 100"});
    }
    for (const char* extension : {".cmd", ".pmt", ".mdl"}) fs::permissions(locked_ + extension, fs::perms::none);
    fs::permissions(closed_, fs::perms::none);
  }
  void TearDown() override {
    namespace fs = std::filesystem;
    fs::permissions(closed_, fs::perms::owner_all);
    RefusedLinesTest::TearDown();
  }

  const std::string unreadable_ = Folder("unreadable");
  const std::string locked_ = unreadable_ + "/locked";
  const std::string closed_ = unreadable_ + "/closed";
  const std::string inside_ = closed_ + "/inside";
  const std::string denied_ = "Can't open file.  Permission denied:\r";
};

TEST_F(UnreadableFileTest, ReadAndLoadSayError24WithTheCause) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"read " + Quoted(locked_ + ".cmd"), denied_ + locked_ + ".cmd"},
      {"read " + Quoted(locked_), denied_ + locked_ + ".cmd"},
      {"read " + Quoted(inside_ + ".cmd"), denied_ + inside_ + ".cmd"},
      {"read " + Quoted(inside_), denied_ + inside_},
      {"load " + Quoted(locked_ + ".pmt"), denied_ + locked_ + ".pmt"},
      {"load " + Quoted(locked_), denied_ + locked_ + ".pmt"},
      {"load " + Quoted(inside_ + ".pmt"), denied_ + inside_ + ".pmt"},
      {"load " + Quoted(inside_), denied_ + inside_},
  };
  const std::string outer = CommandFile(unreadable_, "outer.cmd", {});
  for (const auto& [line, box] : cases) {
    for (bool nested : {false, true}) {
      SCOPED_TRACE(line + (nested ? ", inside a file read" : ", typed"));
      test_support::WriteCommandFile(outer, {line});
      boxes_.Clear();
      {
        const test_support::ModesApplyToRoot modes;
        commands::RealDoCommand(nested ? "read " + Quoted(outer) : line);
      }
      EXPECT_EQ(core::LastErrorCode(), 24);
      EXPECT_EQ(BoxTexts(), std::vector<std::string>{box});
    }
  }
}

// DBLOAD of a model file the user may not read, or in a folder that may not
// be entered, says so, as LOAD does.
TEST_F(UnreadableFileTest, DbloadSaysError24WithTheCause) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"dbload " + Quoted(locked_ + ".mdl"), denied_ + locked_ + ".mdl"},
      {"dbload " + Quoted(locked_), denied_ + locked_ + ".mdl"},
      {"dbload " + Quoted(inside_ + ".mdl"), denied_ + inside_ + ".mdl"},
      {"dbload " + Quoted(inside_), denied_ + inside_},
      {"dbload " + Quoted(unreadable_ + "/missing"), "Can't open file.  File not found:\r" + unreadable_ + "/missing"},
  };
  for (const auto& [line, box] : cases) {
    SCOPED_TRACE(line);
    boxes_.Clear();
    {
      const test_support::ModesApplyToRoot modes;
      commands::RealDoCommand(line);
    }
    EXPECT_EQ(core::LastErrorCode(), 24);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{box});
  }
}

TEST_F(UnreadableFileTest, TheProgramStartedOnTheFileSaysTheCause) {
  for (const std::string& file : {locked_ + ".cmd", locked_ + ".pmt", inside_ + ".cmd", inside_ + ".pmt"}) {
    SCOPED_TRACE(file);
    boxes_.Clear();
    {
      const test_support::ModesApplyToRoot modes;
      test_support::StartProgramOn(file);
    }
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{denied_ + file});
  }
}

// The program itself started on a file that it cannot open, or that is not
// there: error 24 with the system's cause, or "File not found"; a file
// larger than a reader takes (20 GB, sparse) with its size, at once; the
// kernel's /proc/self/mem as no regular file; a file with a line longer
// than a line may be, naming the line.
TEST_F(CommandFileCasesTest, TheProgramStartedOnAFileItCannotOpenSaysWhy) {
  const std::string folder = Folder("started");
  const std::string home = folder + "/home";
  std::filesystem::create_directories(home);
  std::filesystem::create_directories(folder + "/a folder.cmd");
  const std::string huge = folder + "/huge.cmd";
  test_support::WriteBytes(huge, "estcreate \"Huge\"\r\n");
  ASSERT_EQ(::truncate(huge.c_str(), 20ll << 30), 0);
  const std::vector<std::pair<std::string, std::string>> cases = {
      {Loop(folder) + "/inside.cmd", kLoopCause},
      {folder + "/missing.cmd", "Can't open file.  File not found:\r"},
      {folder + "/a folder.cmd", "Can't open file.  Is a directory:\r"},
      {folder, "Can't open file.  Is a directory:\r"},
      {huge, "Can't open file.  " + core::TooLargeToRead(20ll << 30) + ":\r"},
      {"/proc/self/mem", "Can't open file.  Not a regular file:\r"},
      {FileWithALineOf(folder, 65537), "Can't open file.  Line 2 holds more than a line may hold (65,536 bytes):\r"},
  };
  for (const auto& [file, cause] : cases) {
    SCOPED_TRACE(file);
    const test_support::ProgramRun run = test_support::RunProgramOnFile(file, home);
    platform::MessageRequest box;
    box.text = cause + file;
    box.type = platform::DialogType::Error;
    EXPECT_NE(run.err.find(platform::DescribeForLog(box)), std::string::npos) << run.err;
  }
}

// pelmar_replay of a file with a line longer than a line may be refuses the
// file naming the line, with the failing status of a file it cannot read:
// a command file in its own words, an estimate file in the program's.
TEST_F(CommandFileCasesTest, TheReplayOfAFileWithALineTooLongNamesTheLine) {
  const std::string folder = Folder("replayed");
  const std::string estimate = folder + "/long.pmt";
  test_support::WriteCommandFile(estimate, {"998 Type:           Halvermont estimate", std::string(65537, ' ')});
  const std::string why = "Line 2 holds more than a line may hold (65,536 bytes)";
  platform::MessageRequest box;
  box.text = "Can't open file.  " + why + ":\r" + estimate;
  box.type = platform::DialogType::Error;
  const std::string command = FileWithALineOf(folder, 65537);
  const std::vector<std::pair<std::string, std::string>> cases = {
      {command, "pelmar_replay: cannot open " + command + ": " + why + "\n"},
      {estimate, platform::DescribeForLog(box)},
  };
  for (const auto& [file, said] : cases) {
    SCOPED_TRACE(file);
    const test_support::ProgramRun run = test_support::RunProgram(PELMAR_REPLAY_TOOL, {file}, folder + "/err");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(said), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
  }
}

}  // namespace
}  // namespace command_file_cases_test
