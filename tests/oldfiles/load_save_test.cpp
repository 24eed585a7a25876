// The older binary files through the commands: LOAD reads them into a new
// estimate that SAVE then writes as commands, and WRITE over a version-6 file
// keeps that file under ".pv6" or stops.
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "BinaryFixtures.h"
#include "Program.h"
#include "commands/CommandQueue.h"
#include "commands/EstimateFileReader.h"
#include "core/Estimate.h"
#include "core/Hooks.h"
#include "core/Messages.h"
#include "modelfiles/CountedWriter.h"
#include "platform/MessageBoxes.h"
#include "support/EveryWay.h"
#include "support/TempDir.h"

namespace {

using namespace oldfiles_test;
namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

class LoadSaveTest : public StartedProgram {
 protected:
  void SetUp() override {
    StartedProgram::SetUp();
    commands::RealDoCommand("");  // the start-up estimate
    folder_ = test_support::NewTestFolder("pelmar_oldfiles_");
  }
  void TearDown() override {
    fs::remove_all(folder_);
    StartedProgram::TearDown();
  }
  std::string Put(const std::string& name, const std::string& bytes) const {
    std::ofstream(folder_ / name, std::ios::binary) << bytes;
    return (folder_ / name).string();
  }
  std::string PathOf(const std::string& name) const { return (folder_ / name).string(); }
  static int Run(const std::string& line) {
    commands::RealDoCommand(line);
    return core::LastErrorCode();
  }
  static std::string Contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The command section of a saved estimate file: after the 8 header lines,
  // up to "set auto on".
  static Lines CommandSection(const std::string& bytes) {
    Lines lines;
    size_t start = 0;
    for (size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
      lines.push_back(bytes.substr(start, end - start));
    }
    const auto last = std::find(lines.begin(), lines.end(), "set auto on");
    return Lines(lines.begin() + std::min<size_t>(8, lines.size()), last);
  }

  fs::path folder_;
};

// An estimate with a top component rated ACAP high and two sized children.
std::vector<Record> SmallCrudEstimate() {
  std::vector<Record> records = {EstimateRecord(Kind::Crud, "Crudest"), ComponentRecord(Kind::Crud, "+", "Top", 1),
                                 ComponentRecord(Kind::Crud, "Top", "Alpha", 2),
                                 ComponentRecord(Kind::Crud, "Top", "Beta", 2)};
  records[0].Text(515, 4, "CR1").U8(1748, 2);
  records[1].U8(783, 0).U8(839, 1).U8(895, 4);
  records[2].F64(1800, 1000);
  records[3].F64(1800, 2000).U8(1624, 0).I16(1626, 10).I16(526, 2);
  return records;
}

TEST_F(LoadSaveTest, ALoadedOlderFileSavesAsTheCommandsThatRebuildIt) {
  const std::string path = Put("crud.pmt", FileBytes(Kind::Crud, SmallCrudEstimate()));
  ASSERT_EQ(Run("load \"" + path + "\""), -1);
  ASSERT_EQ(core::curest->name.str(), "Crudest");
  EXPECT_EQ(core::curest->filename.str(), path);
  ASSERT_EQ(Run("save \"" + PathOf("saved.pmt") + "\""), -1);
  const Lines expected = {
      "estcreate \"Crudest\"",
      "dbselect \"COCOMO_II.2000_Waterfall\"",
      "estid \"CR1\"",
      "calcmodel intermediate",
      "prec 3",
      "flex 3",
      "resl 3",
      "team 3",
      "pmat 3",
      "wsname *",
      "pact *",
      "wsstartpoint 2",
      "rename \"Top\"",
      "ACAP     high",
      "goto \"Top\"",
      "subcomp \"Alpha\"",
      "wsslocdist y  0 1        1000",
      "increment 1",
      "goto \"Top\"",
      "subcomp \"Beta\"",
      "brak 10",
      "wsslocdist y  0 1        2000",
      "increment 2",
  };
  EXPECT_EQ(CommandSection(Contents(PathOf("saved.pmt"))), expected);

  // Read back, the saved file rebuilds the same estimate in place of the
  // loaded one: the loaded estimate goes (a text it holds only in memory goes
  // with it) and the one read takes its name and its place in the list.
  core::curest->comment = "only in memory";
  const size_t estimates = CurrentEstimateList().estimates.size();
  modelfiles::SetEstimateFileMode();
  commands::ReadTextEstimateFile(PathOf("saved.pmt"));
  ASSERT_EQ(core::LastErrorCode(), -1);
  const core::EstimateRecord& e = *core::curest;
  EXPECT_EQ(e.comment.str(), "");
  EXPECT_EQ(CurrentEstimateList().estimates.size(), estimates);
  EXPECT_EQ(core::FindEstimate("Crudest"), &e);
  EXPECT_EQ(e.id.str(), "CR1");
  const core::ComponentRecord* top = e.topcomponent;
  EXPECT_EQ(top->name.str(), "Top");
  EXPECT_EQ(top->drivers->devrating[0], 4);
  ASSERT_NE(top->firstchild, nullptr);
  const core::ComponentRecord* beta = top->firstchild->nextsibling;
  ASSERT_NE(beta, nullptr);
  EXPECT_EQ(top->firstchild->dsi, 1000);
  EXPECT_EQ(beta->name.str(), "Beta");
  EXPECT_EQ(beta->brak, 10);
  EXPECT_EQ(beta->increment, 2);
}

TEST_F(LoadSaveTest, LoadTellsTheOlderFilesApart) {
  struct LoadCase {
    std::string file;
    std::string bytes;
    int error;
    std::string lastBox;  // empty: no box
  };
  const std::vector<LoadCase> cases = {
      {"six.pmt", FileBytes(Kind::Version6, {EstimateRecord(Kind::Version6, "Six")}), -1,
       "Loaded a Pelmar 6.00 format file: \r"},
      {"crud.pmt", FileBytes(Kind::Crud, {EstimateRecord(Kind::Crud, "Crud")}), -1, ""},
      {"bad.pmt", FileBytes(Kind::Crud, {EstimateRecord(Kind::Crud, "Bad")}, 5), 26, ""},
  };
  for (const LoadCase& c : cases) {
    const std::string path = Put(c.file, c.bytes);
    const EstimateListState before = CurrentEstimateList();
    boxes_.Clear();
    EXPECT_EQ(Run("load \"" + path + "\""), c.error) << c.file;
    if (c.error == -1) {
      EXPECT_EQ(core::curest->filename.str(), path) << c.file;
      EXPECT_EQ(CurrentEstimateList().estimates.size(), before.estimates.size() + 1) << c.file;
    } else {
      EXPECT_EQ(CurrentEstimateList(), before) << c.file;
    }
    if (!c.lastBox.empty()) { EXPECT_EQ(boxes_.LastText(), c.lastBox + path) << c.file; }
  }
}

// LOAD of an older file with a value out of its range, each way a line
// reaches the program: one box names the file, the record, the field, its
// value and its range.
TEST_F(LoadSaveTest, EachWayALoadedValueOutOfRangeIsToldWithTheFileAndTheField) {
  std::vector<Record> records = {EstimateRecord(Kind::Crud, "Spoiled"), ComponentRecord(Kind::Crud, "+", "Top", 1)};
  records[1].I16(1626, 1000);  // BRAK
  const std::string bytes = FileBytes(Kind::Crud, records);
  for (test_support::Way way : test_support::kEveryWay) {
    SCOPED_TRACE(test_support::WayName(way));
    const fs::path folder = folder_ / std::to_string(static_cast<int>(way));
    fs::create_directories(folder);
    const std::string path = (folder / "spoiled.pmt").string();
    std::ofstream(path, std::ios::binary) << bytes;
    boxes_.Clear();
    const std::string failure = test_support::GiveLines(way, {"load \"" + path + "\""}, folder.string());
    EXPECT_NE(failure.find("32"), std::string::npos) << failure;
    platform::MessageRequest box;
    box.text = " Format error in file.  In component record 1, BRAK is 1000; it must lie between 0 and 999:\r" + path;
    box.type = platform::DialogType::Error;
    if (way == test_support::Way::Typed || way == test_support::Way::Read) {
      EXPECT_EQ(BoxTexts(), std::vector<std::string>{box.text});
    } else {
      EXPECT_NE(failure.find(platform::DescribeForLog(box)), std::string::npos) << failure;
    }
  }
}

TEST_F(LoadSaveTest, WritingOverAVersion6FileKeepsItOrStops) {
  const std::string old = FileBytes(Kind::Version6, {EstimateRecord(Kind::Version6, "Six")});
  const std::string path = Put("six.pmt", old);
  boxes_.Answer(platform::mrOk);  // overwrite
  ASSERT_EQ(Run("save \"" + path + "\""), -1);
  EXPECT_EQ(Contents(PathOf("six.pv6")), old);
  EXPECT_EQ(Contents(path).substr(0, 3), "998");

  const std::string other = Put("other.pmt", old);
  core::hooks().RenameToOldExtension = [](const std::string&) { return false; };
  boxes_.Answer(platform::mrOk);
  EXPECT_EQ(Run("save \"" + other + "\""), 29);
  EXPECT_EQ(Contents(other), old) << "the old file is never overwritten";
}

}  // namespace
