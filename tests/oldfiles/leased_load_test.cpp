// LOAD of an older binary estimate file that another process holds a write
// lease on (a file server's, for a client that has the file open): it waits
// once for the holder, under the hourglass, and loads the file once the
// lease is given back; a holder that keeps the lease past the wait is named.
// It never fails at once while the holder is told to let go, nor waits in
// the kernel for the whole time the system lets a holder take.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BinaryFixtures.h"
#include "Program.h"
#include "commands/CommandQueue.h"
#include "core/Estimate.h"
#include "support/HoldingProcess.h"
#include "support/TempDir.h"

namespace {

using namespace oldfiles_test;
namespace fs = std::filesystem;

class LeasedLoadTest : public StartedProgram {
 protected:
  void SetUp() override {
    StartedProgram::SetUp();
    commands::RealDoCommand("");  // the start-up estimate
    folder_ = test_support::NewTestFolder("pelmar_leased_load_");
  }
  void TearDown() override {
    fs::remove_all(folder_);
    StartedProgram::TearDown();
  }
  fs::path folder_;
};

TEST_F(LeasedLoadTest, LoadWaitsOnceForTheLeaseHolderAndNamesOneThatKeepsIt) {
  std::vector<Record> records = {EstimateRecord(Kind::Crud, "Crudest"), ComponentRecord(Kind::Crud, "+", "Top", 1)};
  for (const bool givesBack : {true, false}) {
    SCOPED_TRACE(givesBack ? "the lease given back" : "the lease kept");
    const std::string path = (folder_ / (givesBack ? "given.pmt" : "kept.pmt")).string();
    std::ofstream(path, std::ios::binary) << FileBytes(Kind::Crud, records);
    boxes_.Clear();
    const size_t before = CurrentEstimateList().estimates.size();
    const test_support::LeasedOpen leased =
        test_support::OpenUnderWriteLease(path, givesBack, [&path] { commands::RealDoCommand("load \"" + path + "\""); });
    EXPECT_EQ(leased.holderSaw, "told to give it back");
    EXPECT_EQ(CurrentEstimateList().estimates.size(), before + (givesBack ? 1 : 0));
    if (givesBack) {
      EXPECT_EQ(core::curest->name.str(), "Crudest");
      EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
      EXPECT_LE(leased.waits, 1);
    } else {
      EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Can't open file.  The file is held open by another process "
                                                     "that did not let it go:\r" +
                                                     path});
      EXPECT_EQ(leased.waits, 1);
    }
  }
}

}  // namespace
