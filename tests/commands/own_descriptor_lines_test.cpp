// Lines that print a report twice to one of the program's own descriptors,
// given every way lines reach Pelmar (typed, READ, the program started on the
// file, pelmar_replay): "/dev/fd/N", N a file of the test's that the programs
// started inherit, is written through the descriptor each time, at its
// offset, never replaced: the file holds what it held and then both reports,
// in order, and nothing else is made in its folder (no file named after the
// text of the system's link).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "Fixture.h"
#include "support/EveryWay.h"
#include "support/FileBytes.h"
#include "support/TempDir.h"

namespace own_descriptor_lines_test {
namespace {

namespace fs = std::filesystem;
using test_support::Way;

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// The names in the folder but those the way itself makes there (the command
// file and the started program's home).
std::set<std::string> NamesMade(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  names.erase("given.cmd");
  names.erase("home");
  return names;
}

class OwnDescriptorLinesTest : public commands_test::StartedProgram {
 protected:
  OwnDescriptorLinesTest() : StartedProgram({.fixedClock = true, .startupEstimate = true}) {}
  test_support::TempDir folder_{"pelmar_descriptor_lines_"};
};

TEST_F(OwnDescriptorLinesTest, EachWayAReportPrintedTwiceToADescriptorGoesThroughIt) {
  for (const Way way : test_support::kEveryWay) {
    SCOPED_TRACE(test_support::WayName(way));
    Restart();
    const std::string folder = folder_.File(std::to_string(static_cast<int>(way)));
    fs::create_directories(folder);
    const std::string log = folder + "/log.txt", first = folder + "/first.rep", second = folder + "/second.rep";
    // Not closed on exec: the programs started inherit it.
    const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "before;", 7), 7);
    const std::string through = Quoted("/dev/fd/" + std::to_string(fd));
    const std::vector<std::string> lines = {"estcreate \"Alpha\"",
                                            "dsi 12000",
                                            "print details " + through,
                                            "print details " + Quoted(first),
                                            "dsi 15000",
                                            "print details " + through,
                                            "print details " + Quoted(second)};
    EXPECT_EQ(test_support::GiveLines(way, lines, folder), "");
    ::close(fd);
    const std::string reports = test_support::ReadBytes(first) + test_support::ReadBytes(second);
    EXPECT_NE(test_support::ReadBytes(first), test_support::ReadBytes(second));
    EXPECT_EQ(test_support::WithoutClock(test_support::ReadBytes(log)), test_support::WithoutClock("before;" + reports));
    EXPECT_EQ(NamesMade(folder), (std::set<std::string>{"first.rep", "log.txt", "second.rep"}));
  }
}

}  // namespace
}  // namespace own_descriptor_lines_test
