#pragma once
// A started program for the file tests: the built-in models, the keyword
// table and an empty estimate list, with message boxes scripted and recorded.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/Component.h"
#include "core/Estimate.h"
#include "support/StartedProgram.h"


namespace oldfiles_test {

// Which estimates are loaded, in list order, and which one is current.
struct EstimateListState {
  std::vector<std::pair<const core::EstimateRecord*, std::string>> estimates;
  const core::EstimateRecord* current = nullptr;
  bool operator==(const EstimateListState&) const = default;
};
EstimateListState CurrentEstimateList();

// A fixed-width text without its trailing blanks.
inline std::string Trimmed(const auto& chars) {
  std::string s(chars.data(), chars.size());
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The names of a component's children, in order.
inline std::vector<std::string> ChildNames(const core::ComponentRecord* parent) {
  std::vector<std::string> names;
  for (const core::ComponentRecord* c = parent->firstchild; c != nullptr; c = c->nextsibling) {
    names.push_back(c->name.str());
  }
  return names;
}

// The started program, its box texts kept as shown.
using StartedProgram = test_support::StartedProgram;

}  // namespace oldfiles_test
