// Damaged estimate files: truncated and corrupted copies of a valid file,
// made with a fixed seed. Each read ends either in a complete estimate or in
// a numbered error with the estimates in memory as they were; none crashes.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "Fixture.h"
#include "commands/EstimateFileReader.h"
#include "core/Estimate.h"
#include "core/Messages.h"

namespace {

using namespace estfiles_test;

class DamagedFileTest : public StartedProgram {
 protected:
  void SetUp() override {
    StartedProgram::SetUp();
    ASSERT_EQ(RunAll(RichEstimateCommands()), -1);
    ASSERT_EQ(Run("save \"" + PathOf("good.pmt") + "\""), -1);
    good_ = ReadBytes(PathOf("good.pmt"));
    std::vector<std::string> lines = CrLfLines(good_);
    // Byte offsets where the trailer's first line and its 915 line begin.
    size_t offset = 0;
    for (const std::string& line : lines) {
      if (line.rfind("910 ", 0) == 0) trailerStart_ = offset;
      if (line.rfind("915 ", 0) == 0) checksum3Start_ = offset;
      offset += line.size() + 2;
    }
    Restart();
    before_ = EstimateNames();
    current_ = core::curest;
  }

  // Reads the damaged bytes; answers the error and checks the invariant.
  int ReadDamaged(const std::string& bytes, const std::string& what) {
    WriteBytes(PathOf("damaged.pmt"), bytes);
    commands::ReadTextEstimateFile(PathOf("damaged.pmt"));
    int error = core::LastError;
    if (error == -1) {
      // A complete estimate came in: take it out again for the next copy.
      EXPECT_NE(core::FindEstimate("Source"), nullptr) << what;
      EXPECT_EQ(Run("estdelete Source"), -1) << what;
      EXPECT_EQ(Run("estselect Estimate1"), -1) << what;
    } else {
      EXPECT_GT(error, 0) << what;
      EXPECT_EQ(EstimateNames(), before_) << what;
      EXPECT_EQ(core::curest, current_) << what;
    }
    return error;
  }

  std::string good_;
  size_t trailerStart_ = 0;
  size_t checksum3Start_ = 0;
  std::vector<std::string> before_;
  core::EstimateRecord* current_ = nullptr;
};

// Cut anywhere before the last trailer line is complete enough to be
// found, a copy fails the checksum; cut later, only result lines are lost.
TEST_F(DamagedFileTest, TruncatedCopies) {
  ASSERT_GT(checksum3Start_, trailerStart_);
  std::vector<size_t> lengths;
  for (size_t n = 0; n < trailerStart_; n += 37) lengths.push_back(n);
  for (size_t n = trailerStart_; n < good_.size(); n += 3) lengths.push_back(n);
  for (size_t n : lengths) {
    int error = ReadDamaged(good_.substr(0, n), "length " + std::to_string(n));
    EXPECT_EQ(error, n <= checksum3Start_ ? 26 : -1) << n;
  }
}

// One byte replaced: anywhere in the counted part that is a checksum error.
TEST_F(DamagedFileTest, OneByteChanged) {
  std::mt19937 random(20240305);
  std::uniform_int_distribution<size_t> position(0, good_.size() - 1);
  std::uniform_int_distribution<int> value(1, 255);
  for (int round = 0; round < 300; ++round) {
    std::string bytes = good_;
    size_t at = position(random);
    bytes[at] = static_cast<char>(static_cast<unsigned char>(bytes[at]) ^ value(random));
    int error = ReadDamaged(bytes, "byte " + std::to_string(at));
    if (at < trailerStart_) {
      EXPECT_EQ(error, 26) << "byte " << at;
    }
  }
}

// Several bytes replaced, inserted or removed, line ends among them.
TEST_F(DamagedFileTest, SeveralBytesChanged) {
  std::mt19937 random(977);
  const std::string kinds = "\r\n\"()9 x\xff";
  for (int round = 0; round < 150; ++round) {
    std::string bytes = good_;
    int changes = 2 + static_cast<int>(random() % 6);
    for (int k = 0; k < changes && !bytes.empty(); ++k) {
      size_t at = random() % bytes.size();
      char c = (random() % 2 == 0) ? kinds[random() % kinds.size()] : static_cast<char>(random() % 256);
      switch (random() % 3) {
        case 0: bytes[at] = c; break;
        case 1: bytes.insert(at, 1, c); break;
        default: bytes.erase(at, 1); break;
      }
    }
    ReadDamaged(bytes, "round " + std::to_string(round));
  }
}

}  // namespace
