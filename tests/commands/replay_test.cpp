// Whole scenarios through the replay tool: every folder under
// tests/data/replay holds commands.cmd and the expected echo, expected.txt.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/TestPaths.h"
#include "support/RunProgram.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Reads in binary mode so that line endings reach the comparison as they are on disk. A file that
// can't be opened gives an empty string, not an error.
std::string FileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(ReplayTest, EveryScenarioEchoesAsExpected) {
  fs::path root = fs::path(PELMAR_TEST_DATA) / "replay";
  int scenarios = 0;
  for (const auto& entry : fs::directory_iterator(root)) {
    if (!entry.is_directory()) continue;
    ++scenarios;
    fs::path expected = entry.path() / "expected.txt";
    // ASSERT ends the whole test here, while a wrong echo below is noted and the loop goes on to
    // the next scenario.
    ASSERT_TRUE(fs::exists(expected)) << entry.path() << " has no expected.txt";
    const test_support::TempDir folder("replay_err_");
    std::string errFile = folder.File("stderr");
    test_support::ProgramRun run =
        test_support::RunProgram(PELMAR_REPLAY_TOOL, {(entry.path() / "commands.cmd").string()}, errFile);
    EXPECT_EQ(run.status, 0) << entry.path() << "\n" << run.err;
    EXPECT_EQ(run.out, FileText(expected)) << entry.path();
  }
  // Without this check a root that holds no folders would pass with nothing compared.
  EXPECT_GT(scenarios, 0) << "no scenario folder under " << root;
}

}  // namespace
