// The inherited reuse, maintenance and breakage settings that a calculation
// resolves once, top-down: each component's must be what resolving it alone
// (walking up its parents to the model) gives, and reading them must write
// nothing the step-by-step accessors would not write.
#include <array>
#include <vector>

#include "CalcFixture.h"
#include "core/InheritedSettings.h"
#include "core/Params.h"

namespace calctest {
namespace {

// Every setting a resolved row serves, as the accessors give it.
struct Resolved {
  int16_t brak, pact, amcf, cm, dm, im, cpi, aa, su, mnsu;
  float unfm, mnunfm;
  bool operator==(const Resolved&) const = default;
};

Resolved ReadAll(ComponentRecord* c) {
  return {core::ComponentBrak(c),          core::ComponentPact(c),
          core::ComponentAmcf(c),          core::ComponentAdaptPercent(c, 0),
          core::ComponentAdaptPercent(c, 1), core::ComponentAdaptPercent(c, 2),
          core::ComponentCpi(c),           core::ComponentAssessment(c),
          core::ComponentSwUnderstanding(c), core::ComponentMnUnderstanding(c),
          core::ComponentUnfamiliarity(c), core::ComponentMnUnfamiliarity(c)};
}

// Every setting of the component made its own (own) or inherited, with
// values that tell the components apart.
void SetAll(ComponentRecord* c, bool own, int16_t base) {
  const uint8_t inherit = own ? 0 : 1;
  c->brakinherit = inherit, c->brak = base;
  c->pactinherit = inherit, c->pact = static_cast<int16_t>(base + 1);
  c->amcfinherit = inherit, c->amcf = static_cast<int16_t>(base + 2);
  c->cpiinherit = inherit, c->cpi = static_cast<uint8_t>(base % 6);
  for (int k = 0; k < 3; ++k) c->adaptinherit[k] = inherit, c->adaptpercent[k] = static_cast<int16_t>(base + 3 + k);
  const uint8_t user = own ? core::skUserValue : core::skInherit;
  c->aasetting = user, c->aa = static_cast<int16_t>(base % 9);
  c->susetting = user, c->su = static_cast<int16_t>(10 + base % 40);
  c->unfmsetting = user, c->unfm = static_cast<float>(base % 10) / 10.0f;
  c->mnsusetting = own ? core::skSameAsDev : core::skInherit, c->mnsu = 0;
  c->mnunfmsetting = own ? core::skLevelC : core::skInherit, c->mnunfm = 0;
}

class InheritedSettingsTest : public CalcTest {
 protected:
  // top - a - b - leaf, with a second leaf under a and one under the top.
  void SetUp() override {
    CalcTest::SetUp();
    UseModel("COCOMO_II.2000_Waterfall");
    a_ = AddChild(top(), 0);
    b_ = AddChild(a_, 0);
    deep_ = AddChild(b_, 1000);
    middle_ = AddChild(a_, 2000);
    shallow_ = AddChild(top(), 3000);
  }
  std::array<ComponentRecord*, 6> All() { return {top(), a_, b_, deep_, middle_, shallow_}; }

  ComponentRecord *a_ = nullptr, *b_ = nullptr, *deep_ = nullptr, *middle_ = nullptr, *shallow_ = nullptr;
};

// Which components set their settings themselves; the rest inherit.
TEST_F(InheritedSettingsTest, RowsGiveWhatWalkingUpTheParentsGives) {
  struct Case {
    const char* name;
    std::array<bool, 6> own;  // top, a, b, deep, middle, shallow
    bool leafDevelopment = false;  // the leaves type their own SU and UNFM whatever they inherit
  } cases[] = {
      {"everything from the model", {false, false, false, false, false, false}},
      {"the top's for all", {true, false, false, false, false, false}},
      {"a middle parent's for its subtree", {false, true, false, false, false, false}},
      {"the nearest of two setting ancestors", {true, false, true, false, false, false}},
      {"the leaves' own", {false, false, false, true, true, true}},
      {"every component's own", {true, true, true, true, true, true}},
      {"maintenance same as the leaves' own development", {true, false, false, false, false, false}, true},
      {"maintenance same as development two levels up", {false, true, false, false, false, false}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto all = All();
    auto prepare = [&] {
      for (size_t i = 0; i < all.size(); ++i) SetAll(all[i], c.own[i], static_cast<int16_t>(11 * (i + 1)));
      if (!c.leafDevelopment) return;
      for (ComponentRecord* leaf : {deep_, middle_, shallow_}) {
        leaf->susetting = core::skUserValue, leaf->su = static_cast<int16_t>(40 + leaf->level);
        leaf->unfmsetting = core::skUserValue, leaf->unfm = 0.25f * static_cast<float>(leaf->level);
      }
    };
    prepare();
    std::vector<Resolved> alone;
    for (ComponentRecord* k : all) alone.push_back(ReadAll(k));
    prepare();
    core::ListComponentsPreOrder();
    const core::InheritedSettingsScope scope;
    for (size_t i = 0; i < all.size(); ++i) {
      ASSERT_NE(core::ResolvedSettingsOf(core::curest, all[i]), nullptr) << i;
      EXPECT_EQ(all[i]->brak, static_cast<int16_t>(11 * (i + 1))) << "making the rows writes into no record";
      EXPECT_EQ(ReadAll(all[i]), alone[i]) << "component " << i;
    }
  }
}

TEST_F(InheritedSettingsTest, InheritedValuesReachTheLeavesThroughEveryLevel) {
  for (ComponentRecord* k : All()) SetAll(k, false, 0);
  SetAll(top(), true, 10);
  SetAll(b_, true, 30);
  core::ListComponentsPreOrder();
  const core::InheritedSettingsScope scope;
  EXPECT_EQ(core::ComponentBrak(deep_), 30);
  EXPECT_EQ(core::ComponentBrak(middle_), 10);
  EXPECT_EQ(core::ComponentPact(shallow_), 11);
  EXPECT_EQ(core::ComponentSwUnderstanding(deep_), 40);
  EXPECT_EQ(core::ComponentMnUnderstanding(deep_), 40) << "same as development";
  EXPECT_EQ(core::ComponentMnUnderstanding(middle_), 20);
  EXPECT_FLOAT_EQ(core::ComponentMnUnfamiliarity(deep_), 0.4f) << "level c";
  EXPECT_EQ(deep_->brak, 30) << "the accessor writes the leaf's field as always";
}

// Outside a scope, for a component not listed, or for an estimate on another
// model, the accessors resolve step by step.
TEST_F(InheritedSettingsTest, NoRowOutsideTheListedTreeAndModel) {
  core::ListComponentsPreOrder();
  {
    const core::InheritedSettingsScope scope;
    ComponentRecord* loose = core::NewComponent(core::curest);
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(core::ResolvedSettingsOf(core::curest, loose), nullptr);
    const auto other = core::CopyEstimateRecord(*core::curest);
    other->model = models::FindModelByName("COCOMO_85");
    EXPECT_EQ(core::ResolvedSettingsOf(other.get(), deep_), nullptr);
    EXPECT_EQ(core::ResolvedSettingsOf(nullptr, deep_), nullptr);
    core::FreeComponent(loose);
  }
  EXPECT_EQ(core::ResolvedSettingsOf(core::curest, deep_), nullptr);
}

// A calculation's sizes read the settings a leaf inherits from a parent two
// levels up, with Monte Carlo trials (whose passes read the resolved rows)
// and without; the parents' own fields are left as they were.
TEST_F(InheritedSettingsTest, CalculationSizesUseTheInheritedSettings) {
  for (bool trials : {false, true}) {
    SCOPED_TRACE(trials ? "with trials" : "one pass");
    for (ComponentRecord* k : All()) SetAll(k, false, 0);
    SetAll(a_, true, 20);  // CM 23, DM 24, IM 25, CPI 2, AA 2, SU 30, UNFM 0, AMCF 22
    b_->brak = 77;
    deep_->adapted = 1, deep_->adsi = 5000, deep_->ndsi = 100;
    est().useamcf = 1;
    // A size of the top's other leaf uncertain, around the same mean.
    shallow_->slocdist.shape = trials ? core::kShapeTriangular : core::kShapePoint;
    shallow_->slocdist.triangularMin = 2000, shallow_->slocdist.triangularLikely = 3000;
    shallow_->slocdist.triangularMax = 4000;
    core::MonteCarloTrials = core::TrialChoice::Trials500;
    ASSERT_TRUE(Calculate());
    EXPECT_EQ(est().trialcount, trials ? 500 : 1);
    // AAF 26, AAM (2 + 26) / 100: 0.28 x 5,000 + 100 delivered, 20 % breakage.
    EXPECT_EQ(deep_->deliveredsize, 1500.0);
    EXPECT_EQ(deep_->developedsize, 1800.0);
    EXPECT_EQ(deep_->adaptpercent[1], 24);
    // 2,000 x 22 % x (1 + 30 x 0.4 / 100), MNSU same as SU, MNUNFM level c.
    EXPECT_EQ(middle_->maintenancesize, 493.0);
    EXPECT_EQ(b_->brak, 77) << "a parent's own field is not resolved into";
  }
}

}  // namespace
}  // namespace calctest
