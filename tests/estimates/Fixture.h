#pragma once
// Small hand-built models and trees for the estimate, component, parameter
// and size tests.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Component.h"
#include "core/Estimate.h"
#include "models/ModelRecord.h"

namespace estimates_test {

template <std::size_t N>
void PutText(std::array<char, N>& field, const std::string& text) {
  field.fill(' ');
  for (std::size_t i = 0; i < text.size() && i < N; ++i) field[i] = text[i];
}

// A new catalogue record of the given kind with a few recognisable values in
// the fields the estimate copies and the accessors read; everything else is
// zero. The caller hands it to the catalogue or frees it.
models::ModelRecord* MakeModel(int kind, const std::string& name);

class EstimatesTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A fresh current estimate with its top component "Component1".
  core::EstimateRecord* StartEstimate();
  // A new component named `name`, linked as the last child of `parent`.
  core::ComponentRecord* AddChild(core::ComponentRecord* parent, const std::string& name,
                                  core::EstimateRecord* estimate = nullptr);
  // Builds T{A{A1,A2},B} in the current estimate; T is the top component.
  void BuildSampleTree();
  core::ComponentRecord* Named(const std::string& name) const;

  // The catalogue's two default models (it owns them).
  models::ModelRecord* cocomo_ = nullptr;
  models::ModelRecord* cosysmo_ = nullptr;
  core::EstimateRecord* est_ = nullptr;
};

std::vector<std::string> Names(const core::WalkList& list);
template <class Walk>
std::vector<std::string> WalkNames(Walk&& walk) {
  std::vector<std::string> names;
  for (core::ComponentRecord* c : walk) names.push_back(c->name.str());
  return names;
}

}  // namespace estimates_test
