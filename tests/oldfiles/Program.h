#pragma once
// A started program for the file tests: the built-in models, the keyword
// table and an empty estimate list, with message boxes scripted and recorded.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/StartedProgram.h"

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

// The started program, its box texts kept as shown.
using StartedProgram = test_support::StartedProgram;

}  // namespace oldfiles_test
