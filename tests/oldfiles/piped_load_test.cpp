// LOAD of a named pipe reads it as it comes: it waits for a writer that
// starts after it and reads until the writer closes the pipe (its look at
// the file's kind and its read of the content take the one stream). A pipe
// with no writer yet is not empty.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "BinaryFixtures.h"
#include "Program.h"
#include "commands/CommandQueue.h"
#include "core/Estimate.h"
#include "support/PipeWriter.h"
#include "support/TempDir.h"

namespace oldfiles_test {
namespace {

class PipedLoadTest : public StartedProgram {
 protected:
  void SetUp() override {
    StartedProgram::SetUp();
    commands::RealDoCommand("");  // the start-up estimate
  }
  test_support::TempDir folder_{"pelmar_piped_load_"};
};

TEST_F(PipedLoadTest, LoadReadsAPipeAsItComes) {
  const std::vector<Record> records = {EstimateRecord(Kind::Crud, "Piped"), ComponentRecord(Kind::Crud, "+", "Top", 1)};
  const std::string path = folder_.File("piped.pmt");
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  const size_t before = CurrentEstimateList().estimates.size();
  test_support::PipeWriter writer(path, FileBytes(Kind::Crud, records));
  commands::RealDoCommand("load \"" + path + "\"");
  EXPECT_TRUE(writer.Written());
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
  EXPECT_EQ(CurrentEstimateList().estimates.size(), before + 1);
  EXPECT_NE(core::FindEstimate("Piped"), nullptr);
}

}  // namespace
}  // namespace oldfiles_test
