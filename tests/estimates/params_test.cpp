// Parameter accessors: inheritance up the tree and from the model, reuse
// setting kinds, cost-driver settings and multipliers, model-level values,
// filters, milestones and phases.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Fixture.h"
#include "core/InheritedSettings.h"
#include "core/Params.h"

using namespace core;
using estimates_test::EstimatesTest;

namespace {

// Holds a three-level component tree for the tests below. The three pointers stay null until a
// test calls BuildChain, so a test that only calls StartEstimate must reach components through
// est_ instead.
class ParamsTest : public EstimatesTest {
 protected:
  // T (top) -> A -> A1, three levels.
  void BuildChain() {
    // The estimate has to be started first, because its top component becomes T and the other two
    // levels hang from it.
    StartEstimate();
    top_ = est_->topcomponent;
    top_->name = "T";
    a_ = AddChild(top_, "A");
    a1_ = AddChild(a_, "A1");
  }
  ComponentRecord* top_ = nullptr;
  ComponentRecord* a_ = nullptr;
  ComponentRecord* a1_ = nullptr;
};

// One inheritable setting: how the model and a component set their own value,
// and how it is resolved.
struct Setting {
  // Each row is a recipe: set the value at the model, set it at one component, then ask for the
  // resolved result. The inheritance test can then run one loop over settings that are stored in
  // quite different ways.
  const char* name;
  // The four numbers differ within each setting, so a result shows which level it came from. Index
  // 0 is the model's, which puts a component at depth k at index k + 1.
  double values[4];  // the model's, T's, A's, A1's
  std::function<void(models::ModelRecord&, double)> setModel;
  // Has to end inheritance as well as store the number. A value written while the component still
  // inherits would not count as its own.
  std::function<void(ComponentRecord*, double)> setOwn;
  std::function<double(ComponentRecord*)> resolve;
};

// Settings come in two shapes. Some pair an inherit flag with a value; others have a setting kind,
// where skUserValue means the typed number applies. Where a value could also be derived, as with
// DSI per FP by language or PCAF from influence, the setters switch that off too, so that the
// typed number is what resolves.
std::vector<Setting> InheritableSettings() {
  return {
      {"BRAK", {11, 22, 33, 44}, [](auto& m, double v) { m.Brak = v; },
       [](ComponentRecord* c, double v) { c->brakinherit = 0, c->brak = v; },
       [](ComponentRecord* c) { return ComponentBrak(c); }},
      {"PACT", {11, 22, 33, 44}, [](auto& m, double v) { m.Pact = v; },
       [](ComponentRecord* c, double v) { c->pactinherit = 0, c->pact = v; },
       [](ComponentRecord* c) { return ComponentPact(c); }},
      {"AMCF", {11, 22, 33, 44}, [](auto& m, double v) { m.Amcf = v; },
       [](ComponentRecord* c, double v) { c->amcfinherit = 0, c->amcf = v; },
       [](ComponentRecord* c) { return ComponentAmcf(c); }},
      {"CPI", {1, 2, 3, 4}, [](auto& m, double v) { m.Cpi = v; },
       [](ComponentRecord* c, double v) { c->cpiinherit = 0, c->cpi = v; },
       [](ComponentRecord* c) { return ComponentCpi(c); }},
      {"CM", {11, 22, 33, 44}, [](auto& m, double v) { m.AdaptPercent[0] = v; },
       [](ComponentRecord* c, double v) { c->adaptinherit[0] = 0, c->adaptpercent[0] = v; },
       [](ComponentRecord* c) { return ComponentAdaptPercent(c, 0); }},
      {"DM", {11, 22, 33, 44}, [](auto& m, double v) { m.AdaptPercent[1] = v; },
       [](ComponentRecord* c, double v) { c->adaptinherit[1] = 0, c->adaptpercent[1] = v; },
       [](ComponentRecord* c) { return ComponentAdaptPercent(c, 1); }},
      {"IM", {11, 22, 33, 44}, [](auto& m, double v) { m.AdaptPercent[2] = v; },
       [](ComponentRecord* c, double v) { c->adaptinherit[2] = 0, c->adaptpercent[2] = v; },
       [](ComponentRecord* c) { return ComponentAdaptPercent(c, 2); }},
      {"DSI per FP", {53, 64, 71, 128}, [](auto& m, double v) { m.DsiPerFpByLanguage = 0, m.DsiPerFp = v; },
       [](ComponentRecord* c, double v) { c->langinherit = 0, c->bylanguage = 0, c->dsiperfp = v; },
       [](ComponentRecord* c) { return ComponentDsiPerFP(c); }},
      {"PCAF", {0.5, 0.75, 1.25, 1.5}, [](auto& m, double v) { m.PcafFromInfluence = 0, m.PcafValue = v; },
       [](ComponentRecord* c, double v) { c->pcafinherit = 0, c->pcaffromdi = 0, c->pcaf = v; },
       [](ComponentRecord* c) { return ComponentPcaf(c); }},
      {"cost of DD", {1100, 2200, 3300, 4400}, [](auto& m, double v) { m.CostPerPM[2] = v; },
       [](ComponentRecord* c, double v) { c->costinherit[2] = 0, c->costperpm[2] = v; },
       [](ComponentRecord* c) { return CostPerPersonMonth(c, 2); }},
      {"AA", {1, 3, 5, 7}, [](auto& m, double v) { m.AaSetting = skUserValue, m.AaValue = v; },
       [](ComponentRecord* c, double v) { c->aasetting = skUserValue, c->aa = v; },
       [](ComponentRecord* c) { return ComponentAssessment(c); }},
      {"SU", {15, 25, 35, 45}, [](auto& m, double v) { m.SuSetting = skUserValue, m.SuValue = v; },
       [](ComponentRecord* c, double v) { c->susetting = skUserValue, c->su = v; },
       [](ComponentRecord* c) { return ComponentSwUnderstanding(c); }},
      {"UNFM", {0.25, 0.5, 0.75, 1}, [](auto& m, double v) { m.UnfmSetting = skUserValue, m.UnfmValue = v; },
       [](ComponentRecord* c, double v) { c->unfmsetting = skUserValue, c->unfm = v; },
       [](ComponentRecord* c) { return ComponentUnfamiliarity(c); }},
      {"MNSU", {15, 25, 35, 45}, [](auto& m, double v) { m.MnSuSetting = skUserValue, m.MnSuValue = v; },
       [](ComponentRecord* c, double v) { c->mnsusetting = skUserValue, c->mnsu = v; },
       [](ComponentRecord* c) { return ComponentMnUnderstanding(c); }},
      {"MNUNFM", {0.25, 0.5, 0.75, 1}, [](auto& m, double v) { m.MnUnfmSetting = skUserValue, m.MnUnfmValue = v; },
       [](ComponentRecord* c, double v) { c->mnunfmsetting = skUserValue, c->mnunfm = v; },
       [](ComponentRecord* c) { return ComponentMnUnfamiliarity(c); }},
      {"CPLX rating", {1, 2, 4, 5},
       [](auto& m, double v) { m.DriverEnabled[2] = 1, m.DriverDefaultRated[2] = 1, m.DriverDefaultRating[2] = v; },
       [](ComponentRecord* c, double v) {
         // Driver settings are written through Edit() and read through the arrow. Ending
         // inheritance, marking the driver as rated and giving the rating belong together: without
         // devrated the rating would not be used.
         DriverSettings& s = c->drivers.Edit();
         s.devinherit[2] = 0, s.devrated[2] = 1, s.devrating[2] = v;
       },
       [](ComponentRecord* c) {
         bool same = false, rated = false;
         // Starts at a rating no row expects, so an output that was never written cannot pass for
         // a right answer.
         uint8_t rating = 99;
         float value = 0;
         EffectiveDriverRating(c, 2, true, same, rated, rating, value);
         // An unrated result becomes -1, which matches none of the expected ratings 1, 2, 4 and 5.
         return rated ? rating : -1.0;
       }},
  };
}

TEST_F(ParamsTest, InheritanceThroughThreeLevelsEndsAtTheModel) {
  // Which of T, A, A1 hold their own value, and whose value A1 and T resolve to
  // (0 the model, 1 T, 2 A, 3 A1).
  struct Case {
    bool own[3];
    int atA1;
    int atTop;
  };
  // In the third case only A has its own value, so A1 must give A's number while T still gives the
  // model's. That shows the search goes upwards only. The last two cases show that A1's own value
  // wins whatever its ancestors hold.
  const Case cases[] = {
      {{false, false, false}, 0, 0}, {{true, false, false}, 1, 1}, {{false, true, false}, 2, 0},
      {{true, true, false}, 2, 1},   {{false, false, true}, 3, 0}, {{true, true, true}, 3, 1},
  };
  for (const Setting& s : InheritableSettings()) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(s.name) + " own at T/A/A1: " + std::to_string(c.own[0]) + std::to_string(c.own[1]) +
                   std::to_string(c.own[2]));
      // Each combination gets a new tree, so that levels given their own value in one case do not
      // still hold it in the next.
      ResetEstimateModule();
      BuildChain();
      s.setModel(*cocomo_, s.values[0]);
      ComponentRecord* levels[3] = {top_, a_, a1_};
      for (int k = 0; k < 3; ++k) {
        // Levels skipped here keep the state of a newly added component, which is to inherit.
        if (c.own[k]) s.setOwn(levels[k], s.values[k + 1]);
      }
      // A1 is resolved before T, so T's answer is checked after a walk that passed through the
      // whole chain. The cast to float loses nothing, as the table's numbers all convert exactly.
      EXPECT_DOUBLE_EQ(s.resolve(a1_), static_cast<float>(s.values[c.atA1]));
      EXPECT_DOUBLE_EQ(s.resolve(top_), static_cast<float>(s.values[c.atTop]));
    }
  }
}

// While the lines of a file run, what A1 resolves is kept for A1 and A; each
// way its breakage can change afterwards must reach the next look-up.
TEST_F(ParamsTest, KeptBreakageFollowsEveryChangeThatIsTold) {
  struct Case {
    const char* name;
    // The lambdas capture this rather than the component pointers, because the table is built
    // before BuildChain runs. The members are read only when the change is carried out.
    std::function<void()> change;
    int16_t expected;  // A1's breakage after the change
  };
  const Case cases[] = {
      {"the model's breakage", [this] { cocomo_->Brak = 30; }, 30},
      {"A sets its own",
       [this] {
         // Writing the fields is not enough while breakage is being kept: BreakageSettingChanged
         // has to follow the write, or A1 could go on giving the old 10.
         a_->brakinherit = 0, a_->brak = 50;
         BreakageSettingChanged(a_);
       },
       50},
      {"A's settings reset while T has its own",
       [this] {
         // T's new value is not announced by a call of its own. Resetting A afterwards is what
         // must make the next look-up pass A and find T's 60.
         top_->brakinherit = 0, top_->brak = 60;
         ResetComponentDefaults(a_);
       },
       60},
      {"A1 moved under T, which has its own",
       [this] {
         // ComponentTreeChanged comes after both the unlinking and the relinking, when the tree is
         // whole again. A1 then has T as its parent and no longer passes through A.
         top_->brakinherit = 0, top_->brak = 70;
         UnlinkComponent(a1_);
         LinkAsLastChild(top_, a1_);
         ComponentTreeChanged();
       },
       70},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetEstimateModule();
    cocomo_->Brak = 10;
    BuildChain();
    // Opened once per case and closed at the end of the loop body, so nothing kept in one case
    // reaches the next.
    const KeptBreakageScope scope;
    // This look-up is part of the set-up: it fills the kept value with the model's 10. Without it
    // there would be nothing stale for the change to replace. It is an ASSERT because the later
    // check means nothing if the start is wrong.
    ASSERT_EQ(ComponentBrak(a1_), 10);
    c.change();
    EXPECT_EQ(ComponentBrak(a1_), c.expected);
  }
  // The last case leaves 10 as the model's breakage, so it is set back to zero.
  cocomo_->Brak = 0;
}

TEST_F(ParamsTest, ResolvedValuesAreCachedButTheInheritFlagStays) {
  BuildChain();
  // No KeptBreakageScope is open in this test, so a plain write to A's field is enough for the
  // next look-up to see it.
  a_->brakinherit = 0;
  a_->brak = 20;
  EXPECT_EQ(ComponentBrak(a1_), 20);
  EXPECT_EQ(a1_->brak, 20);
  // The resolved 20 is stored in A1's own field, yet the flag still says inherited. If the copy
  // cleared the flag, A1 would hold on to 20 and miss A's later change to 10.
  EXPECT_EQ(a1_->brakinherit, 1);
  a_->brak = 10;
  EXPECT_EQ(ComponentBrak(a1_), 10) << "the next resolution walks again";

  struct Cached {
    const char* name;
    std::function<void()> set;
    std::function<double()> resolve;
    // Reads the raw field of A1. It is a function so that the read happens after resolving, when
    // the copy has been made.
    std::function<double()> field;
  };
  const Cached cached[] = {
      {"PACT", [&] { a_->pactinherit = 0, a_->pact = 7; }, [&] { return ComponentPact(a1_); },
       [&] { return a1_->pact; }},
      {"AMCF", [&] { a_->amcfinherit = 0, a_->amcf = 8; }, [&] { return ComponentAmcf(a1_); },
       [&] { return a1_->amcf; }},
      {"CPI", [&] { a_->cpiinherit = 0, a_->cpi = 4; }, [&] { return ComponentCpi(a1_); }, [&] { return a1_->cpi; }},
      {"IM", [&] { a_->adaptinherit[2] = 0, a_->adaptpercent[2] = 9; }, [&] { return ComponentAdaptPercent(a1_, 2); },
       [&] { return a1_->adaptpercent[2]; }},
      {"DSI per FP", [&] { a_->langinherit = 0, a_->dsiperfp = 61; }, [&] { return ComponentDsiPerFP(a1_); },
       [&] { return a1_->dsiperfp; }},
      {"PCAF", [&] { a_->pcafinherit = 0, a_->pcaf = 1.25f; }, [&] { return ComponentPcaf(a1_); },
       [&] { return a1_->pcaf; }},
      {"cost of MN", [&] { a_->costinherit[7] = 0, a_->costperpm[7] = 5000; },
       [&] { return CostPerPersonMonth(a1_, 7); }, [&] { return a1_->costperpm[7]; }},
  };
  for (const Cached& c : cached) {
    c.set();
    const double resolved = c.resolve();
    // Guards the next check: a resolver that returned 0 and wrote nothing could otherwise match a
    // field that is still 0.
    EXPECT_NE(resolved, 0) << c.name;
    EXPECT_EQ(c.field(), resolved) << c.name;
  }
}

TEST_F(ParamsTest, LanguageAndInfluenceChooseTheirValues) {
  BuildChain();
  cocomo_->LanguageDsiPerFp[4] = 91;
  cocomo_->LanguageDsiPerFp[6] = 29;
  // The default language picks the entry of the model's table, so 6 gives 29. The entry for
  // language 4 is filled as well, to show later that the choice really changes.
  cocomo_->DefaultLanguage = 6;
  cocomo_->DsiPerFpByLanguage = 1;
  EXPECT_EQ(ComponentDsiPerFP(a1_), 29) << "the model's default language";
  // A supplies only the choice of language. The number itself still comes from the model's table,
  // so A1 gets 91 through A's language 4.
  a_->langinherit = 0;
  a_->bylanguage = 1;
  a_->language = 4;
  EXPECT_EQ(ComponentDsiPerFP(a1_), 91) << "the ancestor's language";

  cocomo_->PcafFromInfluence = 1;
  // With every degree at 1, the fourteen that count add up to 14 and the factor is 0.65 + 0.14 =
  // 0.79. The 5 put in the extra cell below would raise the result to 0.84 if it were added in.
  for (auto& row : cocomo_->DegreesOfInfluence) row.fill(1.0f);
  cocomo_->DegreesOfInfluence[2][4] = 5.0f;  // not one of the fourteen
  EXPECT_FLOAT_EQ(ComponentPcaf(a1_), 0.79f) << "0.65 + 14 / 100";
  a_->pcafinherit = 0;
  // A now works from its own degrees of influence, which this test leaves at their starting 2.5.
  // Fourteen of them make 35, so the factor is 0.65 + 0.35 = 1.0.
  a_->pcaffromdi = 1;
  EXPECT_FLOAT_EQ(ComponentPcaf(a1_), 1.0f) << "fourteen degrees of 2.5";
}

TEST_F(ParamsTest, ReuseSettingKindsGiveTheirValues) {
  BuildChain();
  struct Case {
    uint8_t kind;
    int aa;
    int su;
    float unfm;
  };
  // From level B to level E each step adds 2 to AA, 10 to SU and 0.2 to UNFM. Level F carries SU
  // and UNFM on to 50 and 1.0, but its AA is 0 and not 10.
  const Case cases[] = {
      {skSameAsDev, 0, 0, 0.0f}, {skLevelA, 0, 0, 0.0f},  {skLevelB, 2, 10, 0.2f},
      {skLevelC, 4, 20, 0.4f},   {skLevelD, 6, 30, 0.6f}, {skLevelE, 8, 40, 0.8f},
      {skLevelF, 0, 50, 1.0f},   {skNoSetting, 0, 0, 0.0f},
      {0x80 | skLevelC, 4, 20, 0.4f},  // the top bit is ignored
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind));
    a1_->aasetting = c.kind;
    a1_->susetting = c.kind;
    a1_->unfmsetting = c.kind;
    // Decoy typed values. None of the kinds in the table is skUserValue, so 77 and 0.9 must never
    // come back.
    a1_->aa = a1_->su = 77;
    a1_->unfm = 0.9f;
    EXPECT_EQ(ComponentAssessment(a1_), c.aa);
    EXPECT_EQ(ComponentSwUnderstanding(a1_), c.su);
    EXPECT_FLOAT_EQ(ComponentUnfamiliarity(a1_), c.unfm);
    // For maintenance this kind points back at the development settings instead of naming a value,
    // so it is left to the next test.
    if (c.kind == skSameAsDev) continue;
    a1_->mnsusetting = c.kind;
    a1_->mnunfmsetting = c.kind;
    EXPECT_EQ(ComponentMnUnderstanding(a1_), c.su);
    EXPECT_FLOAT_EQ(ComponentMnUnfamiliarity(a1_), c.unfm);
  }
}

TEST_F(ParamsTest, MaintenanceReuseSameAsDevelopmentFollowsTheComponentsOwnSetting) {
  BuildChain();
  // Only A is told to follow development. A1 still inherits its maintenance settings, so it gets
  // the rule from A but has to apply it to itself.
  a_->mnsusetting = skSameAsDev;
  a_->mnunfmsetting = skSameAsDev;
  a_->susetting = skLevelB;     // A's SU 10
  a1_->susetting = skLevelD;    // A1's SU 30
  a1_->unfmsetting = skLevelE;  // A1's UNFM 0.8
  EXPECT_EQ(ComponentMnUnderstanding(a_), 10);
  EXPECT_EQ(ComponentMnUnderstanding(a1_), 30) << "A1 inherits \"=\": its own SU";
  EXPECT_FLOAT_EQ(ComponentMnUnfamiliarity(a1_), 0.8f);

  // The rule now sits on the model and is reached through three inheriting levels. SU is looked up
  // separately from A1: first it stops at A's level B, giving 10, and once A inherits too it ends
  // at the model's level F, giving 50.
  a_->mnsusetting = skInherit;
  cocomo_->MnSuSetting = skSameAsDev;
  cocomo_->SuSetting = skLevelF;
  a1_->susetting = skInherit;
  EXPECT_EQ(ComponentMnUnderstanding(a1_), 10) << "the model's \"=\" with SU inherited from A";
  a_->susetting = skInherit;
  EXPECT_EQ(ComponentMnUnderstanding(a1_), 50) << "and from the model";
}

TEST_F(ParamsTest, DriverSettingsComeFromTheModelWhenEveryLevelInherits) {
  BuildChain();
  cocomo_->DriverEnabled[2] = 1;
  // Unrated means the default is a typed multiplier, so the result is the 1.23 and not an entry of
  // a rating table.
  cocomo_->DriverDefaultRated[2] = 0;
  cocomo_->DriverDefaultValue[2] = 1.23f;
  // Both flags start true, so the call has to clear them itself for the checks below to pass.
  bool same = true, rated = true;
  uint8_t rating = 99;
  float value = 0;
  EffectiveDriverRating(a1_, 2, true, same, rated, rating, value);
  EXPECT_FALSE(same);
  EXPECT_FALSE(rated);
  EXPECT_FLOAT_EQ(value, 1.23f) << "typed default";
  EXPECT_FLOAT_EQ(a1_->drivers->devvalue[2], 1.23f) << "copied into the component";

  // The top's maintenance settings follow development, so the leaf's
  // maintenance setting is the model's development default too.
  EffectiveDriverRating(a1_, 2, false, same, rated, rating, value);
  EXPECT_TRUE(same);
  EXPECT_FALSE(rated);
  EXPECT_FLOAT_EQ(value, 1.23f);

  // A maintenance setting of its own on A, inherited by A1.
  a_->drivers.Edit().mninherit[2] = 0;
  // All of these are needed for a rating of A's own. With mnsameasdev still set, the development
  // setting would be used and the 5 ignored.
  a_->drivers.Edit().mnsameasdev[2] = 0;
  a_->drivers.Edit().mnrated[2] = 1;
  a_->drivers.Edit().mnrating[2] = 5;
  EffectiveDriverRating(a1_, 2, false, same, rated, rating, value);
  EXPECT_FALSE(same);
  EXPECT_TRUE(rated);
  EXPECT_EQ(rating, 5);
  EXPECT_EQ(a1_->drivers->mnrating[2], 5);
  // As with breakage, the rating is copied down to A1 but the flag stays, so a later change on A
  // still reaches A1.
  EXPECT_EQ(a1_->drivers->mninherit[2], 1);

  // A disabled driver does not apply: the rating output is left alone.
  cocomo_->DriverEnabled[2] = 0;
  // A marker value. The flags and the value are cleared for a disabled driver but the rating is
  // not, so a caller must look at rated before it uses rating.
  rating = 42;
  EffectiveDriverRating(a1_, 2, true, same, rated, rating, value);
  EXPECT_FALSE(same);
  EXPECT_FALSE(rated);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(rating, 42);
}

TEST_F(ParamsTest, DriverMultipliersByCalculationModelAndKind) {
  BuildChain();
  models::ModelRecord& m = *cocomo_;
  // Driver 3 is left disabled on purpose; the table below expects its multiplier to be 0, not a
  // neutral 1.
  for (int d : {0, 2, 5, 8, 9}) m.DriverEnabled[d] = 1;
  m.DevMultipliers[2][4] = 1.15f;
  m.PhaseMultipliers[2][4][3] = 1.3f;
  m.MaintMultipliers[2][4] = 1.1f;
  // These entries must not be used. Drivers 8 and 9 are enabled and rated 4, so an ordinary table
  // look-up would give 1.4 and 1.5 where the cases expect 1.0.
  m.MaintMultipliers[8][4] = 1.4f;
  m.MaintMultipliers[9][4] = 1.5f;
  for (int d : {2, 8, 9}) {
    a1_->drivers.Edit().devinherit[d] = 0;
    a1_->drivers.Edit().devrated[d] = 1;
    a1_->drivers.Edit().devrating[d] = 4;
  }
  struct Case {
    const char* what;
    int driver;
    bool development;
    uint8_t calcmodel;
    float expected;
  };
  const Case cases[] = {
      {"intermediate", 2, true, 0, 1.15f}, {"detailed", 2, true, 1, 1.3f},
      {"maintenance", 2, false, 0, 1.1f},  {"RUSE in maintenance", 8, false, 0, 1.0f},
      {"SCED in maintenance", 9, false, 0, 1.0f}, {"disabled driver", 3, true, 0, 0.0f},
  };
  for (const Case& c : cases) {
    est_->calcmodel = c.calcmodel;
    // All calls ask for phase 3. The intermediate model reads DevMultipliers by driver and rating,
    // giving 1.15, while the detailed one reads PhaseMultipliers by phase as well, giving 1.3.
    EXPECT_FLOAT_EQ(DriverMultiplier(a1_, c.driver, c.development, 3), c.expected) << c.what;
  }
  // Once unrated, the driver gives its typed 0.87 as it stands, even under the detailed model, and
  // neither table is consulted.
  a1_->drivers.Edit().devrated[2] = 0;
  a1_->drivers.Edit().devvalue[2] = 0.87f;
  est_->calcmodel = 1;
  EXPECT_FLOAT_EQ(DriverMultiplier(a1_, 2, true, 3), 0.87f) << "typed multiplier";
  // CurrentDriverMultiplier takes no component and works on the estimate's current one, so that
  // has to be set first.
  est_->curcomponent = a1_;
  EXPECT_FLOAT_EQ(CurrentDriverMultiplier(2, true, 3), 0.87f);
}

TEST_F(ParamsTest, AdaModelsInterpolateAcapPcapAndDropModpMaintenance) {
  BuildChain();
  models::ModelRecord& m = *cocomo_;
  m.ModelKind = 1;
  for (int d : {0, 5, 6}) m.DriverEnabled[d] = 1;
  m.DevMultipliers[0][2] = 1.2f;
  m.AdaAcapDevAtApm0[2] = 1.4f;
  m.PhaseMultipliers[6][2][1] = 1.0f;
  m.AdaPcapPhaseAtApm0[2][1] = 1.6f;
  m.MaintMultipliers[0][2] = 1.1f;
  m.AdaAcapMaintAtApm0[2] = 1.3f;
  // With the worksheets off, the typed apm and mnapm are used. They differ so that a mix-up shows:
  // maintenance worked out with the development figure would give 1.2 instead of 1.25.
  est_->apmworksheet = 0;
  est_->apm = 0.08f;    // halfway to 0.16
  est_->mnapmworksheet = 0;
  est_->mnapm = 0.04f;  // a quarter of the way
  est_->calcmodel = 0;
  // The AtApm0 table holds the value at 0 and the ordinary table the one at 0.16, with a straight
  // line between. Halfway from 1.4 to 1.2 is 1.3.
  EXPECT_NEAR(DriverValueAtRating(0, 1, 2), 1.3, 1e-6);
  est_->calcmodel = 1;
  EXPECT_NEAR(DriverValueAtRating(6, 1, 2), 1.3, 1e-6);
  // A quarter of the way from 1.3 down to 1.1 is 1.25.
  EXPECT_NEAR(MaintDriverValueAtRating(0, 2), 1.25, 1e-6);
  // The bare value is a neutral 1.0, while the calls below, which ask whether the driver applies,
  // give 0. A driver that does not apply also counts as the same as development.
  EXPECT_EQ(MaintDriverValueAtRating(5, 2), 1.0f);
  EXPECT_EQ(DriverValueIfEnabled(5, false, 1, 2), 0.0f) << "MODP does not apply to Ada maintenance";
  EXPECT_EQ(DriverMultiplier(a1_, 5, false, 1), 0.0f);
  EXPECT_TRUE(MaintenanceSameAsDevelopment(a1_, 5));
}

TEST_F(ParamsTest, ModpMaintenanceFollowsTheEstimatesTotalSize) {
  StartEstimate();
  models::ModelRecord& m = *cocomo_;
  m.DriverEnabled[5] = 1;
  // Each bound pairs with the table entry of the same index, and sizes in between are
  // interpolated. 5000 lies midway between 2000 and 8000, so it gives 1.15, midway between 1.2 and
  // 1.1. Sizes beyond either end take the end value, so 1000 gives 1.2 and 600000 gives 0.8.
  m.SizeClassBounds = {2000, 8000, 32000, 128000, 512000};
  const float table[5] = {1.2f, 1.1f, 1.0f, 0.9f, 0.8f};
  for (int c = 0; c < 5; ++c) m.ModpMaintBySize[c][3] = table[c];
  struct Case {
    double size;
    double expected;
  };
  const Case cases[] = {
      {1000, 1.2},   {2000, 1.2},    {5000, 1.15},  {8000, 1.1},
      {20000, 1.05}, {512000, 0.8},  {600000, 0.8},
  };
  for (const Case& c : cases) {
    est_->topcomponent->dsi = c.size;
    EXPECT_NEAR(MaintDriverValueAtRating(5, 3), c.expected, 1e-6) << c.size;
  }
  est_->topcomponent->dsi = 1000;
  // While this object lives its size replaces the top component's. The top's 1000 would give 1.2;
  // 20000 is midway between 8000 and 32000 and gives 1.05.
  ModpTotalSizeScope pass(20000);
  EXPECT_NEAR(MaintDriverValueAtRating(5, 3), 1.05, 1e-6) << "a pass's total size";
}

TEST_F(ParamsTest, MaintenanceSameAsDevelopmentComparesTheSettings) {
  BuildChain();
  cocomo_->DriverEnabled[2] = 1;
  struct Case {
    const char* what;
    bool mnRated;
    int mnRating;
    float mnValue;
    bool devRated;
    int devRating;
    float devValue;
    bool same;
  };
  // Two typed values count as equal within a small tolerance: a gap of 0.00005 passes and one of
  // 0.0002 does not. In the last case the numbers agree on both sides, but one side is rated and
  // the other typed, so the settings differ.
  const Case cases[] = {
      {"equal ratings", true, 4, 0, true, 4, 0, true},
      {"different ratings", true, 4, 0, true, 5, 0, false},
      {"close values", false, 0, 1.00005f, false, 0, 1.0f, true},
      {"distant values", false, 0, 1.0002f, false, 0, 1.0f, false},
      {"rating and value", true, 3, 1.0f, false, 3, 1.0f, false},
  };
  for (const Case& c : cases) {
    // Every field that takes part is rewritten for each case. Inheritance and mnsameasdev are off
    // on A1, so the comparison itself decides the answer.
    a1_->drivers.Edit().devinherit[2] = 0;
    a1_->drivers.Edit().devrated[2] = c.devRated;
    a1_->drivers.Edit().devrating[2] = c.devRating;
    a1_->drivers.Edit().devvalue[2] = c.devValue;
    a1_->drivers.Edit().mninherit[2] = 0;
    a1_->drivers.Edit().mnsameasdev[2] = 0;
    a1_->drivers.Edit().mnrated[2] = c.mnRated;
    a1_->drivers.Edit().mnrating[2] = c.mnRating;
    a1_->drivers.Edit().mnvalue[2] = c.mnValue;
    EXPECT_EQ(MaintenanceSameAsDevelopment(a1_, 2), c.same) << c.what;
  }
  // The last case left settings that differ, so the flag alone makes this true. It is cleared
  // again below, so that the disabled driver alone accounts for the final result.
  a1_->drivers.Edit().mnsameasdev[2] = 1;
  EXPECT_TRUE(MaintenanceSameAsDevelopment(a1_, 2)) << "same as development";
  cocomo_->DriverEnabled[2] = 0;
  a1_->drivers.Edit().mnsameasdev[2] = 0;
  EXPECT_TRUE(MaintenanceSameAsDevelopment(a1_, 2)) << "a driver that does not apply";
}

TEST_F(ParamsTest, ModelLevelValuesByModelKind) {
  // Has to come before StartEstimate, as it checks the kind reported while there is no estimate.
  EXPECT_EQ(ModelKind(), 3) << "no current estimate";
  StartEstimate();
  models::ModelRecord& m = *cocomo_;
  // Each triple is the coefficient, the base exponent, and the weight by which the kind's
  // adjustment is added to that exponent.
  m.Equations[0][1] = {2.8f, 1.1f, 0.5f};  // effort, semidetached
  m.Equations[1][1] = {2.5f, 0.3f, 0.2f};  // schedule
  m.Equations[2][1] = {3.0f, 1.0f, 0.25f};  // maintenance
  // The five weights are 1 to 5, so with every factor at index 3 they add up to 15, and the scale
  // factor sum is 0.15.
  for (int f = 0; f < 5; ++f) m.ScaleFactorWeights[f][3] = 1.0f + f;  // at nominal
  est_->prec = est_->flex = est_->resl = est_->team = est_->pmat = 3;
  est_->apmworksheet = 1;
  est_->apmrating = {1, 2, 3, 4, 2, 1};
  est_->mnapmworksheet = 1;
  struct Case {
    int kind;
    float scaleSum;
    float effort, schedule, maintenance;
  };
  // Kind 1 adjusts the exponents by the worksheet figures, 0.10 for development and 0.07 for
  // maintenance; kind 2 uses the scale factor sum for all three. For effort that makes 1.1 + 0.05
  // = 1.15 and 1.1 + 0.075 = 1.175. Kinds 0 and 3 keep the base exponents.
  const Case cases[] = {
      {0, 0.0f, 1.1f, 0.3f, 1.0f},
      {1, 0.0f, 1.1f + 0.5f * 0.10f, 0.3f + 0.2f * 0.10f, 1.0f + 0.25f * 0.07f},
      {2, 0.15f, 1.1f + 0.5f * 0.15f, 0.3f + 0.2f * 0.15f, 1.0f + 0.25f * 0.15f},
      {3, 0.0f, 1.1f, 0.3f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind));
    m.ModelKind = c.kind;
    EXPECT_EQ(ModelKind(), c.kind);
    EXPECT_FLOAT_EQ(ScaleFactorSum(), c.scaleSum);
    EXPECT_FLOAT_EQ(EffortCoefficient(), 2.8f);
    EXPECT_FLOAT_EQ(ScheduleCoefficient(), 2.5f);
    EXPECT_FLOAT_EQ(MaintenanceCoefficient(), 3.0f);
    EXPECT_FLOAT_EQ(EffortExponent(), c.effort);
    EXPECT_FLOAT_EQ(ScheduleExponent(), c.schedule);
    EXPECT_FLOAT_EQ(MaintenanceExponent(), c.maintenance);
  }
  m.ModelKind = 1;
  // Cleared so that the 0.10 found in the field afterwards must have been stored by the AdaApm
  // call.
  est_->apm = 0;
  EXPECT_FLOAT_EQ(AdaApm(), 0.10f);
  EXPECT_FLOAT_EQ(est_->apm, 0.10f) << "the worksheet's result is stored";
  EXPECT_FLOAT_EQ(AdaMnApm(), 0.07f) << "(3 x 2 + 1) / 100";
  est_->apmworksheet = 0;
  est_->apm = 0.21f;
  EXPECT_FLOAT_EQ(AdaApm(), 0.21f) << "the typed value";
  m.ModelKind = 2;
  // The typed 0.21 is still in the estimate, but it counts for kind 1 and not for kind 2.
  EXPECT_EQ(AdaApm(), 0.0f);
}

TEST_F(ParamsTest, ScheduleConstraintFactorFollowsTheTopsSced) {
  StartEstimate();
  models::ModelRecord& m = *cocomo_;
  ComponentRecord* top = est_->topcomponent;
  // Indexed by rating. The entries used here, 1.3 and 1.1, differ from each other, from the
  // neutral 1.0 and from the typed 0.9, so each step below shows its source.
  m.ScedScheduleFactor = {0, 1.3f, 1.1f, 1.0f, 1.0f, 1.0f, 0, 0};
  m.DriverDefaultRating[9] = 2;
  est_->scedfactor = 0.9f;
  EXPECT_FLOAT_EQ(ScheduleConstraintFactor(), 1.0f) << "SCED not enabled";
  m.DriverEnabled[9] = 1;
  EXPECT_FLOAT_EQ(ScheduleConstraintFactor(), 1.1f) << "inherited: the model's default rating";
  top->drivers.Edit().devinherit[9] = 0;
  top->drivers.Edit().devrated[9] = 1;
  top->drivers.Edit().devrating[9] = 1;
  EXPECT_FLOAT_EQ(ScheduleConstraintFactor(), 1.3f) << "rated";
  // The driver still has its own setting but no rating, so the factor comes from the estimate's
  // scedfactor instead of the table.
  top->drivers.Edit().devrated[9] = 0;
  EXPECT_FLOAT_EQ(ScheduleConstraintFactor(), 0.9f) << "typed: the user's fraction";
}

TEST_F(ParamsTest, LaborRatesAndNamesComeFromModelOrEstimate) {
  StartEstimate();
  EXPECT_EQ(LaborRate(3), 3001);
  EXPECT_EQ(LaborClassName(3), "Class 3");
  EXPECT_EQ(LaborClassNamePadded(3), "Class 3          ");
  // Switches both rates and names from the model to the estimate's own tables.
  est_->modellabor = 0;
  est_->laborrate[3][1] = 4200;
  est_->laborname[3] = "Analyst";
  EXPECT_EQ(LaborRate(3), 4200);
  EXPECT_EQ(LaborClassName(3), "Analyst");
  // Labor classes run from 1 to 12; these are the nearest numbers outside.
  for (int bad : {0, 13}) {
    EXPECT_THROW(LaborRate(bad), std::out_of_range) << bad;
    EXPECT_THROW(LaborClassName(bad), std::out_of_range) << bad;
  }
}

TEST_F(ParamsTest, LaborMixCostRoundsHalvesToEven) {
  BuildChain();
  est_->modellabor = 0;
  est_->laborrate[1][1] = 10000;
  est_->laborrate[2][1] = 12001;
  // The mix belongs to A, so A1 gets a cost worked out from an inherited mix and not an inherited
  // number.
  a_->costinherit[3] = 0;
  a_->labormix[3] = 1;
  a_->labormixpercent[3][1] = 50;
  a_->labormixpercent[3][2] = 50;
  // Half of 10,000 plus half of 12,001 is 11,000.5. Rounding halves up would give 11,001, so this
  // case and the next are both needed to tell the two rules apart.
  EXPECT_EQ(CostPerPersonMonth(a1_, 3), 11000) << "11,000.5 rounds to the even neighbour";
  est_->laborrate[2][1] = 12003;
  EXPECT_EQ(CostPerPersonMonth(a1_, 3), 11002) << "11,001.5 rounds up";

  // Row 0 switches the mix on for the phase, and the rows after it hold each labor class's
  // percentage. The rates still come from the estimate, as modellabor is 0.
  cocomo_->LaborMix[0][4] = 1;
  cocomo_->LaborMix[1][4] = 25;
  cocomo_->LaborMix[2][4] = 75;
  EXPECT_EQ(CostPerPersonMonth(a1_, 4), 11502) << "the model's mix: 2,500 + 9,002.25";
  EXPECT_THROW(CostPerPersonMonth(a1_, 8), std::out_of_range);
}

TEST_F(ParamsTest, FiltersChooseTheirTableAndMaintenanceHasOne) {
  StartEstimate();
  // Every filter gets a different number, so a result tells which table was read.
  cocomo_->ModelEffortFilter[2][5] = 80;
  cocomo_->ModelEffortFilter[7][1] = 70;
  cocomo_->ModelScheduleFilter[2][5] = 90;
  est_->efilter[2][5] = 60;
  est_->efilter[7][1] = 50;
  est_->sfilter[2][5] = 40;
  struct Case {
    const char* what;
    uint8_t on;
    uint8_t fromModel;
    int phase;
    int increment;
    int effort;
    int schedule;
  };
  // Maintenance has a single effort filter, stored under increment 1: asking for increment 9 or 20
  // gives the same figure. It has no schedule filter, so that stays at 100, as does everything
  // when filters are off.
  const Case cases[] = {
      {"model", 1, 1, 2, 5, 80, 90},        {"estimate", 1, 0, 2, 5, 60, 40},
      {"maintenance, model", 1, 1, 7, 9, 70, 100}, {"maintenance, estimate", 1, 0, 7, 20, 50, 100},
      {"off", 0, 1, 2, 5, 100, 100},        {"off, estimate", 0, 0, 7, 1, 100, 100},
  };
  for (const Case& c : cases) {
    est_->filterson = c.on;
    est_->modelfilters = c.fromModel;
    EXPECT_EQ(EffortFilter(c.phase, c.increment), c.effort) << c.what;
    EXPECT_EQ(ScheduleFilter(c.phase, c.increment), c.schedule) << c.what;
  }
  // Valid phases are 0 to 7 and valid increments 1 to 20, and each pair steps just outside one
  // limit.
  for (auto [phase, increment] : {std::pair{2, 0}, std::pair{2, 21}, std::pair{8, 1}, std::pair{-1, 1}}) {
    EXPECT_THROW(EffortFilter(phase, increment), std::out_of_range);
    EXPECT_THROW(ScheduleFilter(phase, increment), std::out_of_range);
  }
  EXPECT_THROW(IncrementDelay(est_, 0, 21), std::out_of_range);
  // Delays stop at phase 6, one short of the filters, so 7 is already out of range here.
  EXPECT_THROW(IncrementDelay(est_, 7, 1), std::out_of_range);
  est_->delay[6][20] = 2.5f;
  EXPECT_FLOAT_EQ(IncrementDelay(est_, 6, 20), 2.5f);
}

TEST_F(ParamsTest, MilestonesOfIncrementsAndTheirListPositions) {
  StartEstimate();
  cocomo_->LastMilestone = 6;
  struct Start {
    int milestone;
    int expected;
  };
  // A start after the last milestone is pulled back to it, so 7 becomes 6. Milestone 8 is exempt
  // and stays 8, which a plain minimum would get wrong.
  for (const Start s : {Start{3, 3}, Start{6, 6}, Start{7, 6}, Start{8, 8}}) {
    est_->milestone[4] = s.milestone;
    EXPECT_EQ(IncrementStartMilestone(4), s.expected) << s.milestone;
  }
  // Increment 1 is refused as well as 21; the accessor serves increments 2 to 20.
  EXPECT_THROW(IncrementStartMilestone(1), std::out_of_range);
  EXPECT_THROW(IncrementStartMilestone(21), std::out_of_range);

  struct Position {
    bool pdw;
    int milestone;
    int position;
  };
  // With PdwStartPermitted, milestone 3 is at position 2. Without it, 3 moves up to position 1
  // while 4 is at 3. Milestones 6 and 7 share position 5, so a position does not always lead back
  // to the milestone it came from.
  const Position positions[] = {
      {true, 0, 0}, {true, 2, 1}, {true, 3, 2}, {true, 6, 5}, {true, 7, 5}, {true, 8, 6},
      {false, 3, 1}, {false, 4, 3},
  };
  for (const Position& p : positions) {
    cocomo_->PdwStartPermitted = p.pdw;
    EXPECT_EQ(MilestoneListPosition(p.milestone), p.position) << p.pdw << " " << p.milestone;
  }
  struct Back {
    bool pdw;
    bool tx;
    int position;
    int milestone;
  };
  // Position 6 depends on TaxPhaseEnabled: it means milestone 8 when that is on and 6 when it is
  // off. Without PdwStartPermitted, positions 1 and 2 both give milestone 3.
  const Back backs[] = {
      {true, true, 0, 1}, {true, true, 1, 2}, {true, true, 5, 6}, {true, true, 6, 8},
      {true, false, 6, 6}, {false, true, 1, 3}, {false, true, 2, 3},
  };
  for (const Back& b : backs) {
    cocomo_->PdwStartPermitted = b.pdw;
    cocomo_->TaxPhaseEnabled = b.tx;
    EXPECT_EQ(MilestoneAtListPosition(b.position), b.milestone) << b.pdw << b.tx << " " << b.position;
  }
}

TEST_F(ParamsTest, PhasesTakingPart) {
  StartEstimate();
  struct Case {
    int kind;
    int phaseCount;
    bool tx;
    std::array<bool, 8> enabled;
  };
  // Phases 1 to 5 take part up to PhaseCount, and phase 6 follows TaxPhaseEnabled. Kind 3 also
  // loses phases 0 and 7, which the other two kinds here keep.
  const Case cases[] = {
      {2, 4, true, {true, true, true, true, true, false, true, true}},
      {0, 5, false, {true, true, true, true, true, true, false, true}},
      {3, 2, false, {false, true, true, false, false, false, false, false}},
  };
  for (const Case& c : cases) {
    cocomo_->ModelKind = c.kind;
    cocomo_->PhaseCount = c.phaseCount;
    cocomo_->TaxPhaseEnabled = c.tx;
    for (int p = 0; p < 8; ++p) {
      EXPECT_EQ(PhaseEnabled(p), c.enabled[p]) << "kind " << c.kind << " phase " << p;
      // The same answer is expected whether the estimate is the current one or is passed in.
      EXPECT_EQ(EstPhaseEnabled(est_, p), c.enabled[p]);
    }
  }
  // A null estimate is allowed and has no phases taking part.
  EXPECT_FALSE(EstPhaseEnabled(nullptr, 1));
}

}  // namespace
