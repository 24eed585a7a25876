#pragma once
// A started program for the file tests: the built-in models, the keyword
// table and an empty estimate list, with message boxes scripted and recorded.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/DebugOutput.h"
#include "platform/ScriptedMessageBoxes.h"

namespace core {
struct EstimateRecord;
}

namespace oldfiles_test {

// Which estimates are loaded, in list order, and which one is current.
struct EstimateListState {
  std::vector<std::pair<const core::EstimateRecord*, std::string>> estimates;
  const core::EstimateRecord* current = nullptr;
  bool operator==(const EstimateListState&) const = default;
};
EstimateListState CurrentEstimateList();

class StartedProgram : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Texts of the boxes shown since SetUp.
  std::vector<std::string> BoxTexts() const;

  platform::ScriptedMessageBoxes boxes_;
  platform::ScopedMessageBoxes scope_{boxes_};
  platform::RecordingDebugOutput debugOutput_;
};

}  // namespace oldfiles_test
