// Writing a text estimate over an existing file: a version-6 file is first
// kept under the ".pv6" extension, and when that rename fails the write must
// stop with an error instead of destroying the old file.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "BinaryFixtures.h"
#include "Program.h"
#include "commands/OldEstimateFiles.h"
#include "core/Hooks.h"
#include "core/Messages.h"
#include "support/TempDir.h"

namespace {

using namespace oldfiles_test;
namespace fs = std::filesystem;

// Fixture that gives a test its own folder, made once the program has started and removed with its
// contents before the program shuts down.
class MoveAsideTest : public StartedProgram {
 protected:
  void SetUp() override {
    StartedProgram::SetUp();
    folder_ = test_support::NewTestFolder("pelmar_move_aside_");
  }
  void TearDown() override {
    fs::remove_all(folder_);
    StartedProgram::TearDown();
  }
  std::string Put(const std::string& name, const std::string& bytes) const {
    const fs::path path = folder_ / name;
    // The stream is a temporary, so it is flushed and closed when this statement ends. Binary mode
    // keeps "\r\n" and record bytes as given.
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }
  // A file that can't be opened reads as an empty string, so a comparison with real content fails.
  static std::string Contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  fs::path folder_;
};

// The content decides, not the extension: "six" without one is renamed, while "old.pmt" with Crud
// content stays.
TEST_F(MoveAsideTest, OnlyAVersion6FileIsRenamed) {
  struct AsideCase {
    std::string name;
    std::string bytes;
    bool renamed;
  };
  const std::string version6 = FileBytes(Kind::Version6, {EstimateRecord(Kind::Version6, "Six")});
  const std::string crud = FileBytes(Kind::Crud, {EstimateRecord(Kind::Crud, "Old")});
  const std::vector<AsideCase> cases = {
      {"six.pmt", version6, true},
      {"six", version6, true},
      {"old.pmt", crud, false},
      {"text.pmt", "998 Type:           Halvermont estimate\r\n", false},
  };
  for (const AsideCase& c : cases) {
    const std::string path = Put(c.name, c.bytes);
    core::ClearLastErrorCode();
    EXPECT_TRUE(commands::MoveOldEstimateAside(path)) << c.name;
    EXPECT_EQ(core::LastErrorCode(), -1) << c.name;
    // "six.pmt" and "six" both become "six.pv6", so the kept file has to be removed before the
    // next case runs.
    const fs::path kept = fs::path(path).replace_extension(".pv6");
    EXPECT_EQ(fs::exists(path), !c.renamed) << c.name;
    EXPECT_EQ(fs::exists(kept), c.renamed) << c.name;
    if (c.renamed) { EXPECT_EQ(Contents(kept), c.bytes) << c.name; }
    fs::remove(kept);
  }
  // With no old file there is nothing to keep, and that counts as success.
  EXPECT_TRUE(commands::MoveOldEstimateAside((folder_ / "missing.pmt").string()));
}

TEST_F(MoveAsideTest, AFailedRenameStopsWithAnErrorAndKeepsTheFile) {
  const std::string version6 = FileBytes(Kind::Version6, {EstimateRecord(Kind::Version6, "Six")});
  const std::string path = Put("six.pmt", version6);
  // The hook reports failure without touching the disk, so the old file must still hold its bytes
  // afterwards.
  core::hooks().RenameToOldExtension = [](const std::string&) { return false; };
  core::ClearLastErrorCode();
  EXPECT_FALSE(commands::MoveOldEstimateAside(path));
  EXPECT_EQ(core::LastErrorCode(), 29);
  EXPECT_EQ(Contents(path), version6);
}

}  // namespace
