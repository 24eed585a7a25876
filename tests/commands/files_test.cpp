// Finding files named in commands, and the report and CSV output files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "commands/ReportFiles.h"
#include "core/FileSearch.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Each test works in a fresh folder made the current directory, so relative names such as
// "MyModel" are looked up there. The report file and the CSV stream belong to the commands
// namespace, not to the fixture, so TearDown has to close them.
class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = test_support::NewTestFolder("pelmar_files_");
    // A directory carrying the model extension: "Sub" matches it by name yet must not be found,
    // and opening it as an output file must fail.
    fs::create_directories(dir_ / "Sub.mdl");
    Touch("MyModel.mdl");
    Touch("plan.cmd.cmd");
    previous_ = fs::current_path();
    fs::current_path(dir_);
  }
  void TearDown() override {
    commands::CloseReportFile();
    commands::CloseCsvStream();
    // The process must leave the folder before it is deleted; otherwise the current_path() call in
    // the next SetUp would ask for a directory that is gone.
    fs::current_path(previous_);
    fs::remove_all(dir_);
  }
  void Touch(const std::string& name) { std::ofstream(dir_ / name) << "x"; }
  std::string Full(const std::string& name) const { return (dir_ / name).string(); }
  // Binary mode keeps each CR LF pair visible to the comparison. A file that cannot be opened
  // gives an empty string.
  static std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }

  fs::path dir_;
  fs::path previous_;
};

TEST_F(FilesTest, FindsByNameOrWithTheDefaultExtensionKeepingTheSpelling) {
  struct FindCase {
    std::string name;
    std::string extension;
    std::string expected;  // empty: not found
  };
  // Trailing blanks go before the extension is tried, and a relative name comes back as a full
  // path. "plan.cmd" does not exist as such, so .cmd is added although the name already ends in
  // it, giving plan.cmd.cmd.
  const std::vector<FindCase> cases = {
      {"MyModel", ".mdl", Full("MyModel.mdl")},
      {"MyModel.mdl", ".mdl", Full("MyModel.mdl")},
      {"MyModel.mdl  ", ".mdl", Full("MyModel.mdl")},
      {"MyModel  ", ".mdl", Full("MyModel.mdl")},  // a padded name
      {Full("MyModel"), ".mdl", Full("MyModel.mdl")},
      {"./MyModel", ".mdl", Full("MyModel.mdl")},
      {"mymodel", ".mdl", ""},  // another spelling is another file here
      {"plan.cmd", ".cmd", Full("plan.cmd.cmd")},
      {"Sub", ".mdl", ""},  // a directory is not a file
      {"/no/such/dir/MyModel", ".mdl", ""},
      {"C:\\MyModel", ".mdl", ""},
      {"", ".mdl", ""},
  };
  for (const auto& c : cases) {
    core::FoundFile result = core::FindFileOnSearchPath(c.name, c.extension);
    EXPECT_EQ(result.found, !c.expected.empty()) << c.name;
    if (result.found) {
      EXPECT_EQ(result.path, c.expected) << c.name;
    }
  }
}

TEST_F(FilesTest, FileNameTailKeepsTheLastCharacters) {
  struct TailCase {
    std::string name;
    int n;
    std::string expected;
  };
  // Trailing blanks are dropped before counting: the last 3 of "abcdef  " are "def", not "f  ".
  const std::vector<TailCase> cases = {
      {"abc", 5, "abc"}, {"abcdef", 3, "def"}, {"abcdef  ", 3, "def"}, {"", 4, ""}, {"abc", 0, ""}};
  for (const auto& c : cases) EXPECT_EQ(core::FileNameTail(c.name, c.n), c.expected) << c.name;
}

TEST_F(FilesTest, ReportFileRewritesAppendsAndEndsLinesWithCrLf) {
  std::string path = Full("out.rep");
  ASSERT_TRUE(commands::RewriteReportFile(path));
  EXPECT_TRUE(commands::WriteReportLine("first"));
  // A part gets no line end, so the form feed stands directly before the CR LF that the empty line
  // adds after the file is reopened for appending.
  EXPECT_TRUE(commands::WriteReportPart("\f"));
  commands::CloseReportFile();
  ASSERT_TRUE(commands::AppendReportFile(path));
  EXPECT_TRUE(commands::WriteReportLine(""));
  commands::CloseReportFile();
  EXPECT_EQ(Bytes(path), "first\r\n\f\r\n");

  ASSERT_TRUE(commands::RewriteReportFile(path));
  commands::CloseReportFile();
  EXPECT_EQ(Bytes(path), "");
}

TEST_F(FilesTest, FailuresAreReportedThroughTheResult) {
  EXPECT_FALSE(commands::RewriteReportFile(Full("missing/dir/out.rep")));
  EXPECT_FALSE(commands::AppendReportFile(Full("Sub.mdl")));
  EXPECT_FALSE(commands::WriteReportLine("nothing open"));
  EXPECT_FALSE(commands::WriteReportPart("nothing open"));
  EXPECT_FALSE(commands::OpenCsvStream(Full("Sub.mdl")));
  EXPECT_FALSE(commands::WriteCsvLine("nothing open"));
  commands::CloseCsvStream();  // closing what is not open is harmless
  commands::CloseReportFile();
}

TEST_F(FilesTest, CsvLinesEndWithCrLfAndOpeningEmptiesTheFile) {
  std::string path = Full("out.csv");
  std::ofstream(path) << "old contents";
  ASSERT_TRUE(commands::OpenCsvStream(path));
  EXPECT_TRUE(commands::WriteCsvLine(""));
  // The line is written as given: commas and quotes are neither escaped nor doubled.
  EXPECT_TRUE(commands::WriteCsvLine("a,\"b\""));
  commands::CloseCsvStream();
  EXPECT_EQ(Bytes(path), "\r\na,\"b\"\r\n");
}

}  // namespace
