// The effort adjustment worked out once per calculation against the
// step-by-step path: for estimates the reference table does not hold (a
// failing rating or product deep in a tree, leaves whose own fields hold
// stale settings or costs, a tree calculated again), passes run with the
// per-calculation cache and without it leave the same states and the same
// results and component fields, to the bit, also where a pass fails part way.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "calcdiff/CalcCases.h"
#include "core/Calculate.h"
#include "core/Component.h"
#include "core/EafCache.h"
#include "core/Enumerations.h"
#include "core/Equations.h"
#include "core/Estimate.h"
#include "core/MonteCarlo.h"
#include "core/Sizes.h"
#include "support/CalculationWorld.h"

namespace {

using core::ComponentRecord;

struct CacheCase {
  std::string name;
  std::string base;                    // a case of the reference table
  std::function<void()> change;        // applied to the built estimate
  uint8_t state = core::kCalcOk;       // what every pass must end in
  int passes = 1;                      // passes within one calculation
  int calculations = 1;                // calculations of the same tree
};

std::vector<ComponentRecord*> Leaves() {
  std::vector<ComponentRecord*> leaves;
  for (ComponentRecord* c : core::PreOrder(core::curest->topcomponent)) {
    if (c->firstchild == nullptr) leaves.push_back(c);
  }
  return leaves;
}

// The deepest leaf, the last of the deepest in pre-order.
ComponentRecord* DeepestLeaf() {
  ComponentRecord* deepest = nullptr;
  for (ComponentRecord* c : Leaves()) {
    if (deepest == nullptr || c->level >= deepest->level) deepest = c;
  }
  return deepest;
}

ComponentRecord* LeafAt(double share) {
  std::vector<ComponentRecord*> leaves = Leaves();
  return leaves[static_cast<size_t>(share * static_cast<double>(leaves.size() - 1))];
}

// Typed multipliers on the first enabled drivers but SCED.
void TypedMultipliers(ComponentRecord* c, int count, float value) {
  const models::ModelRecord& m = *core::curest->model;
  for (int d = 0; d < models::kDriverCount && count > 0; ++d) {
    if (m.DriverEnabled[d] == 0 || d == core::cdSCED) continue;
    c->drivers.Edit().devinherit[d] = 0, c->drivers.Edit().devrated[d] = 0, c->drivers.Edit().devvalue[d] = value;
    --count;
  }
}

// Junk in the fields a calculation resolves the inherited settings and costs
// into; the component's own settings stay.
void StaleDevelopment(ComponentRecord* c) {
  core::DriverSettings& s = c->drivers.Edit();
  for (int d = 0; d < models::kDriverCount; ++d) {
    if (s.devinherit[d] != 0) s.devrated[d] = 1, s.devrating[d] = 6, s.devvalue[d] = -0.0f;
  }
}

void StaleMaintenance(ComponentRecord* c) {
  core::DriverSettings& s = c->drivers.Edit();
  for (int d = 0; d < models::kDriverCount; ++d) {
    if (s.mninherit[d] != 0) s.mnsameasdev[d] = 0;
    if (s.mninherit[d] != 0 || s.mnsameasdev[d] != 0) s.mnrated[d] = 0, s.mnrating[d] = 2, s.mnvalue[d] = 7.5f;
  }
}

void StaleCosts(ComponentRecord* c) {
  for (int p = 0; p < core::kPhaseSlots; ++p) {
    if (c->costinherit[p] != 0 || c->labormix[p] != 0) c->costperpm[p] = 123456;
  }
}

void StaleFields(ComponentRecord* c) {
  StaleDevelopment(c);
  StaleMaintenance(c);
  StaleCosts(c);
}

// A calculation resolves every field; then one kind goes stale in every leaf.
std::function<void()> CalculatedThenStale(void (*stale)(ComponentRecord*)) {
  return [stale] {
    bool failed = false;
    core::CalculateEstimate(failed);
    for (ComponentRecord* leaf : Leaves()) stale(leaf);
  };
}

const std::vector<CacheCase> kCacheCases = {
    {"undefined_rating_deep", "tree-1000-deep",
     [] {
       core::DriverSettings& s = DeepestLeaf()->drivers.Edit();
       s.devinherit[0] = 0, s.devrated[0] = 1, s.devrating[0] = 6;
     },
     core::kCalcUndefinedRating},
    {"undefined_rating_on_a_parent", "tree-200",
     [] {
       core::DriverSettings& s = LeafAt(0.7)->parent->drivers.Edit();
       s.devinherit[0] = 0, s.devrated[0] = 1, s.devrating[0] = 9;
     },
     core::kCalcUndefinedRating},
    {"undefined_maintenance_rating", "tree-1000",
     [] {
       core::DriverSettings& s = LeafAt(0.5)->drivers.Edit();
       s.mninherit[0] = 0, s.mnsameasdev[0] = 0, s.mnrated[0] = 1, s.mnrating[0] = 8;
     },
     core::kCalcUndefinedRating},
    {"eaf_too_small_mid_tree", "tree-200", [] { TypedMultipliers(LeafAt(0.5), 6, 2e-4f); },
     core::kCalcEafTooSmall},
    {"eaf_too_small_in_maintenance", "tree-1000",
     [] {
       core::DriverSettings& s = LeafAt(0.4)->drivers.Edit();
       const models::ModelRecord& m = *core::curest->model;
       for (int d = 0, n = 0; d < models::kDriverCount && n < 6; ++d) {
         if (m.DriverEnabled[d] == 0 || d == core::cdSCED || d == core::cdMODP) continue;
         s.mninherit[d] = 0, s.mnsameasdev[d] = 0, s.mnrated[d] = 0, s.mnvalue[d] = 2e-4f;
         ++n;
       }
     },
     core::kCalcEafTooSmall},
    {"eaf_too_small_on_a_parent_its_leaves_take", "tree-1000-deep",
     [] {
       ComponentRecord* parent = DeepestLeaf()->parent;
       TypedMultipliers(parent, 6, 2e-4f);
       for (ComponentRecord* c = parent->firstchild; c != nullptr; c = c->nextsibling) {
         c->drivers.Edit().devinherit.fill(1), c->drivers.Edit().mninherit.fill(1);
       }
     },
     core::kCalcEafTooSmall},
    {"stale_leaf_fields", "tree-1000",
     [] {
       for (ComponentRecord* leaf : Leaves()) StaleFields(leaf);
     }},
    {"stale_fields_under_shared_settings", "labour",
     [] {
       for (ComponentRecord* leaf : Leaves()) {
         leaf->drivers.Edit().devinherit.fill(1), leaf->drivers.Edit().mninherit.fill(1);
         StaleFields(leaf);
       }
     },
     core::kCalcOk, 3},
    {"stale_leaf_fields_ada", "maintenance-ada",
     [] {
       for (ComponentRecord* leaf : Leaves()) StaleFields(leaf);
     },
     core::kCalcOk, 2},
    {"stale_development_fields_only", "tree-1000", CalculatedThenStale(StaleDevelopment)},
    {"stale_maintenance_fields_only", "tree-1000", CalculatedThenStale(StaleMaintenance)},
    {"stale_costs_only", "labour", CalculatedThenStale(StaleCosts)},
    {"leaves_sharing_one_settings_block_under_different_parents", "tree-200",
     [] {
       // Leaves made alike share one block of settings until a change; here
       // with stale values the calculation resolves over, and under parents
       // that rate the first driver differently, so that leaves side by side
       // take different rows.
       core::SharedValue<core::DriverSettings> alike;
       core::DriverSettings& s = alike.Edit();
       s.devinherit.fill(1), s.mninherit.fill(1), s.devrated.fill(1), s.devrating.fill(6), s.mnrating.fill(2);
       const models::ModelRecord& m = *core::curest->model;
       int first = 0;
       while (m.DriverEnabled[first] == 0 || first == core::cdSCED) ++first;
       int parents = 0;
       for (ComponentRecord* c : core::PreOrder(core::curest->topcomponent)) {
         if (c->firstchild == nullptr) {
           c->drivers = alike;
           continue;
         }
         core::DriverSettings& own = c->drivers.Edit();
         own.devinherit[first] = 0, own.devrated[first] = 1, own.devrating[first] = 2 + parents++ % 3;
       }
     },
     core::kCalcOk, 2},
    {"calculated_again", "tree-200", [] {}, core::kCalcOk, 2, 2},
    {"failing_calculated_again", "tree-200", [] { TypedMultipliers(LeafAt(0.3), 6, 2e-4f); },
     core::kCalcEafTooSmall, 2, 2},
};

class EafCacheTest : public ::testing::TestWithParam<CacheCase> {
 protected:
  void SetUp() override { ASSERT_TRUE(test_support::StartCalculationWorld()); }
  void TearDown() override { test_support::EndCalculationWorld(); }

  // The results and component fields after the case's calculations, each of
  // its passes with or without the cache; every pass's state is checked.
  static std::string Calculated(const CacheCase& c, bool cached) {
    for (const calcdiff::CalcCase& k : calcdiff::Cases()) {
      if (k.name == c.base) calcdiff::BuildCase(k);
    }
    c.change();
    for (int calculation = 0; calculation < c.calculations; ++calculation) {
      core::ListComponentsPreOrder();
      core::ListComponentsPostOrder();
      std::optional<core::EafCacheScope> scope;
      if (cached) scope.emplace();
      for (int pass = 0; pass < c.passes; ++pass) {
        ComponentRecord* top = core::curest->topcomponent;
        core::SetInputsToMeans();
        core::SumDevelopedSizes(top);
        core::SumDeliveredSizes(top);
        core::SumIncrementSizes(top, 0);
        EXPECT_EQ(core::RunCalculationPass(), c.state) << (cached ? "cached" : "step by step") << " pass " << pass;
      }
    }
    return calcdiff::ResultText(false, 0);
  }
};

TEST_P(EafCacheTest, CachedPassesEqualTheStepByStepPath) {
  const CacheCase& c = GetParam();
  const std::string stepByStep = Calculated(c, false);
  // Each run in a world of its own.
  test_support::EndCalculationWorld();
  ASSERT_TRUE(test_support::StartCalculationWorld());
  const std::string cached = Calculated(c, true);
  EXPECT_TRUE(stepByStep == cached) << c.name << ": " << calcdiff::FirstDifference(stepByStep, cached);
}

INSTANTIATE_TEST_SUITE_P(Table, EafCacheTest, ::testing::ValuesIn(kCacheCases),
                         [](const auto& info) { return info.param.name; });

}  // namespace
