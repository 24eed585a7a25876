// Command files as a user writes them, given to Pelmar every way lines reach
// it (typed, READ, the program started on the file, pelmar_replay): an
// estimate the file renamed, sized or saved is kept when the file makes
// another, and a READ of a file that is not there is passed over without a
// word, while a READ of what is no file still fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Fixture.h"
#include "platform/MessageBoxes.h"
#include "support/EveryWay.h"
#include "support/FileBytes.h"
#include "support/TempDir.h"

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

}  // namespace
}  // namespace command_file_cases_test
