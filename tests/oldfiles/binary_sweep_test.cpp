// Truncated and corrupted copies of valid older binary estimate files, made
// with a fixed seed: each must either load a sound estimate or end in a
// numbered error with the estimates in memory unchanged (run under the
// sanitizers, this also catches any read outside a record or a table).
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "BinaryFixtures.h"
#include "Program.h"
#include "commands/OldEstimateFiles.h"
#include "core/Component.h"
#include "core/Estimate.h"
#include "core/Messages.h"

namespace {

using namespace oldfiles_test;

std::vector<Record> Sample(Kind kind) {
  std::vector<Record> records = {EstimateRecord(kind, "Sweep"), ComponentRecord(kind, "+", "Top", 1),
                                 ComponentRecord(kind, "Top", "Alpha", 2), ComponentRecord(kind, "Alpha", "Leaf", 3),
                                 ComponentRecord(kind, "Top", "Beta", 2)};
  const ComponentAt& at = ComponentLayoutOf(kind);
  records[3].U8(at.devinherit, 0).U8(at.devrated, 1).U8(at.devrating, 5).U8(at.language, 4);
  records[4].I16(at.increment, 2).U8(at.costinherit + 1, 0).I32(at.costperpm + 4, 15000);
  return records;
}

// The loaded tree is one the rest of the program can work with.
void ExpectSoundTree(const core::EstimateRecord& e) {
  for (core::ComponentRecord* c : core::PreOrder(e.topcomponent)) {
    EXPECT_EQ(c->level, c->parent == nullptr ? 1 : c->parent->level + 1);
    EXPECT_GE(c->increment, 1);
    EXPECT_LE(c->increment, 20);
    EXPECT_GE(c->language, 1);
    EXPECT_LE(c->language, 12);
    for (int d = 0; d < core::kDriverSlots; ++d) EXPECT_LE(c->drivers->devrating[d], 6);
  }
  for (int i = 2; i <= 20; ++i) EXPECT_LE(e.milestone[i], 8);
  EXPECT_LE(e.startpoint, 3);
}

std::string Corrupt(const std::string& valid, std::mt19937& random) {
  std::string file = valid;
  switch (random() % 4) {
    case 0:  // cut anywhere
      return file.substr(0, random() % file.size());
    case 1:  // a few bytes anywhere
      for (int k = 1 + random() % 8; k > 0; --k) file[random() % file.size()] = static_cast<char>(random());
      return file;
    case 2: {  // a few bytes among the first 3,100 of some record, where the fields lie
      const size_t size = file.size() / 6;
      for (int k = 1 + random() % 4; k > 0; --k) {
        file[(random() % 6) * size + random() % std::min<size_t>(size, 3100)] = static_cast<char>(random());
      }
      return file;
    }
    default: {  // one whole record repeated in place of another
      const size_t size = file.size() / 6;
      const size_t from = random() % 6, to = random() % 6;
      file.replace(to * size, size, valid.substr(from * size, size));
      return file;
    }
  }
}

class BinarySweepTest : public StartedProgram {};

TEST_F(BinarySweepTest, DamagedCopiesLoadSoundlyOrFailCleanly) {
  const std::set<int> numbered = {25, 26, 32, 37};
  std::mt19937 random(20240611);
  for (Kind kind : {Kind::Crud, Kind::Version6}) {
    const std::string valid = FileBytes(kind, Sample(kind));
    int loaded = 0, refused = 0;
    for (int run = 0; run < 400; ++run) {
      const std::string file = Corrupt(valid, random);
      const EstimateListState before = CurrentEstimateList();
      std::istringstream in(file);
      core::ClearLastErrorCode();
      const bool ok = commands::ReadOldEstimate(
          in, kind == Kind::Crud ? commands::OldEstimateFormat::Crud : commands::OldEstimateFormat::Version6,
          "damaged.est");
      if (ok) {
        ++loaded;
        EXPECT_TRUE(core::LastErrorCode() == -1 || core::LastErrorCode() == 66) << "run " << run;
        ExpectSoundTree(*core::curest);
        core::DeleteEstimate(core::curest);
      } else {
        ++refused;
        EXPECT_TRUE(numbered.count(core::LastErrorCode()) == 1) << "run " << run << " error " << core::LastErrorCode();
        EXPECT_EQ(CurrentEstimateList(), before) << "run " << run;
      }
    }
    EXPECT_GT(refused, 0);
    EXPECT_GT(loaded, 0) << "damage outside every field still loads";
  }
}

}  // namespace
