// Component sizes: leaf sizes by each sizing method, the adaptation factors,
// roll-ups up the tree, maintenance sizes and the breakage of increments.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Fixture.h"
#include "core/Params.h"
#include "core/Sizes.h"

using namespace core;
using estimates_test::EstimatesTest;
using estimates_test::Names;
using Strings = std::vector<std::string>;

namespace {

// Builds small component trees, sets size fields on their leaves and checks what the sizing
// functions return and store. A roll-up such as SumDevelopedSizes works from the leaves to the
// component it is given, returns that component's size and leaves a result in each checked node,
// so inputs have to be set before it runs. The fixture's estimate est_, the current estimate
// curest and PreOrderList are shared state, and some tests check that sizing leaves the last two
// as they were. Cases that loop over whole estimates reset the module first. Expected numbers are
// worked by hand from the inputs.
class SizesTest : public EstimatesTest {
 protected:
  // A top component T with one leaf L.
  ComponentRecord* StartWithLeaf() {
    StartEstimate();
    est_->topcomponent->name = "T";
    return AddChild(est_->topcomponent, "L");
  }
  // Size-driver tables in a model: two drivers, three classes, two reuse
  // classes, with two filled cells.
  static void UseSizeDrivers(models::ModelRecord& m) {
    // The counts bound which cells take part: with ProxyCount 2, row 3 below is filled but must
    // add nothing. Weights are in thousandths of a percent, so 100000 stands for a factor of 1.
    m.ProxiesEnabled = 1;
    m.ProxyCount = 2;
    m.ComplexityCount = 3;
    m.ReuseClassCount = 2;
    m.SizeDriverWeights[1][2][1] = 100000;  // 100 %
    m.SizeDriverWeights[2][3][2] = 50000;   // 50 %
    m.SizeDriverWeights[3][1][1] = 100000;  // a driver the model does not use
    m.ProxyRowFactor[1][2] = 2.8f;
    m.ProxyRowFactor[2][3] = 6.3f;
    m.ProxyRowFactor[3][1] = 1.0f;
  }
  // Each count is multiplied by its cell's weight and by the row factor for its driver and class:
  // 3 x 100 % x 2.8 = 8.4 and 1.5 x 50 % x 6.3 = 4.725, together 13.125. If the third driver were
  // counted it would add 1000, which no tolerance here would hide.
  static void CountSizeDrivers(ComponentRecord* c) {
    c->sizedriversizing = 1;
    c->sizedrivercount[1][2][1] = 3;
    c->sizedrivercount[2][3][2] = 1.5;
    c->sizedrivercount[3][1][1] = 1000;  // ignored: beyond the model's drivers
  }
};

// Clears the inherit flag along with setting the value, so that the component's own percentage
// counts and not one from its parent.
void OwnBrak(ComponentRecord* c, int16_t brak) {
  c->brakinherit = 0;
  c->brak = brak;
}
// The arguments are in the order CM, DM, IM, and each has its own inherit flag to clear. They
// weigh differently in AAF (0.3, 0.4 and 0.3), so swapping two of them changes the result.
void OwnAdaptation(ComponentRecord* c, int16_t cm, int16_t dm, int16_t im) {
  c->adaptinherit = {0, 0, 0};
  c->adaptpercent = {cm, dm, im};
}
// Marks the three settings as user values, so that the numbers given here are used and not those
// of a rating level, as the maintenance test uses with skLevelD.
void OwnReuse(ComponentRecord* c, int16_t aa, int16_t su, float unfm) {
  c->aasetting = skUserValue;
  c->aa = aa;
  c->susetting = skUserValue;
  c->su = su;
  c->unfmsetting = skUserValue;
  c->unfm = unfm;
}
// The size is count x weight x pcaf x dsiperfp, so 10 points at 100 lines give 10 x 4 x 1.0 x 100
// = 4000. The factor and the lines per point are both made the component's own.
void FunctionPoints(ComponentRecord* c, int16_t count, int16_t dsiPerFp) {
  c->fpsizing = 1;
  c->fpcount[0][1] = count;  // first function type, average complexity: weight 4
  c->pcafinherit = 0;
  c->pcaf = 1.0f;
  c->langinherit = 0;
  c->dsiperfp = dsiPerFp;
}

// Handed to each setup because the lambdas capture nothing. It is filled after StartWithLeaf, so
// estimate points at the estimate of the case being run.
struct Models {
  EstimateRecord* estimate;
  models::ModelRecord* cocomo;
  models::ModelRecord* cosysmo;
};

TEST_F(SizesTest, LeafSizesBySizingMethod) {
  struct Case {
    const char* what;
    std::function<void(const Models&, ComponentRecord*)> setup;
    double delivered;
    double developed;
    double total;
  };
  const Case cases[] = {
      {"10 function points of weight 4 at 100 lines", [](const Models&, ComponentRecord* c) { FunctionPoints(c, 10, 100); },
       4000, 4000, 4000},
      {"the same with BRAK 10",
       [](const Models&, ComponentRecord* c) {
         // BRAK raises only the developed size: 4000 x 1.10 = 4400, while the delivered and total
         // sizes stay at 4000.
         FunctionPoints(c, 10, 100);
         OwnBrak(c, 10);
       },
       4000, 4400, 4000},
      {"10,000 adapted lines at AAM 0.3996",
       [](const Models&, ComponentRecord* c) {
         // AAF is 0.4 x 20 + 0.3 x 30 + 0.3 x 40 = 29, and AAM is (4 + 29 x (1 + 0.02 x 30 x 0.4))
         // / 100 = 0.3996, so 10,000 lines count as 3996. The total size keeps all 10,000.
         c->adapted = 1;
         c->adsi = 10000;
         OwnAdaptation(c, 30, 20, 40);
         OwnReuse(c, 4, 30, 0.4f);
       },
       3996, 3996, 10000},
      {"adapted plus new lines",
       [](const Models&, ComponentRecord* c) {
         c->adapted = 1;
         c->adsi = 10000;
         // New lines are added unscaled: 3996 + 500 = 4496, and 10,500 in the total.
         c->ndsi = 500;
         OwnAdaptation(c, 30, 20, 40);
         OwnReuse(c, 4, 30, 0.4f);
       },
       4496, 4496, 10500},
      {"adapted lines rounded half to even",
       [](const Models&, ComponentRecord* c) {
         c->adapted = 1;
         c->adsi = 5;
         OwnAdaptation(c, 0, 0, 100);  // AAM 0.3: 1.5 lines
       },
       2, 2, 5},
      {"plain lines with BRAK rounded half to even",
       [](const Models&, ComponentRecord* c) {
         c->dsi = 125;
         OwnBrak(c, 2);  // 127.5
       },
       125, 128, 125},
      {"adapted off: only dsi is delivered, all code counts in the total",
       [](const Models&, ComponentRecord* c) {
         // With adapted left unset, adsi and ndsi stay out of the delivered and developed sizes,
         // yet the total is still 100 + 200 + 300.
         c->dsi = 100;
         c->adsi = 200;
         c->ndsi = 300;
       },
       100, 100, 600},
      {"COCOMO size drivers round once, not again after BRAK",
       [](const Models& t, ComponentRecord* c) {
         // The sum 13.125 is rounded to 13 before BRAK, and the product 13 x 1.1 = 14.3 is left
         // alone. Rounding after BRAK would give 14, and not rounding at all 14.4375.
         UseSizeDrivers(*t.cocomo);
         CountSizeDrivers(c);
         OwnBrak(c, 10);
       },
       13, 14.3, 13},
      {"COSYSMO size drivers keep fractions",
       [](const Models& t, ComponentRecord* c) {
         // The estimate is switched to the other model before that model's tables are filled. The
         // same counts now stay at 13.125, and BRAK makes them 14.4375.
         t.estimate->model = t.cosysmo;
         UseSizeDrivers(*t.cosysmo);
         CountSizeDrivers(c);
         OwnBrak(c, 10);
       },
       13.125, 14.4375, 13.125},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Gives each row a new estimate and leaf, so that fields set by one setup do not leak into the
    // next row.
    ResetEstimateModule();
    ComponentRecord* leaf = StartWithLeaf();
    c.setup(Models{est_, cocomo_, cosysmo_}, leaf);
    // With one leaf below it, the top's roll-up equals the leaf's size, and the leaf's stored
    // fields are checked against the same numbers further down. The tolerance leaves room for
    // float inputs such as 2.8f and 0.4f.
    EXPECT_NEAR(SumDeliveredSizes(est_->topcomponent), c.delivered, 1e-5);
    EXPECT_NEAR(SumDevelopedSizes(est_->topcomponent), c.developed, 1e-5);
    EXPECT_NEAR(ComponentTotalSize(est_->topcomponent, false), c.total, 1e-5);
    EXPECT_NEAR(leaf->deliveredsize, c.delivered, 1e-5);
    EXPECT_NEAR(leaf->developedsize, c.developed, 1e-5);
  }
}

TEST_F(SizesTest, AdaptationFactorAndAdjustment) {
  struct Case {
    int16_t cm, dm, im;
    uint8_t cpi;
    int16_t aa, su;
    float unfm;
    double aaf;
    double aam;
  };
  const Case cases[] = {
      {30, 20, 40, 0, 4, 30, 0.4f, 29, 0.3996},      // the first formula (AAF at most 50)
      {30, 20, 40, 2, 4, 30, 0.4f, 31, 0.4244},      // CPI adds to AAF
      {100, 100, 100, 0, 0, 50, 1.0f, 100, 1.5},     // the second formula (AAF above 50)
      {50, 50, 50, 0, 0, 20, 0.5f, 50, 0.6},         // AAF exactly 50
      {0, 0, 100, 0, 0, 50, 1.0f, 30, 0.3},          // DM and CM 0: SU contributes nothing
      {10, 0, 0, 0, 0, 50, 1.0f, 3, 0.06},            // CM alone lets SU count
  };
  ComponentRecord* leaf = StartWithLeaf();
  for (const Case& c : cases) {
    SCOPED_TRACE("CM " + std::to_string(c.cm) + " DM " + std::to_string(c.dm) + " IM " + std::to_string(c.im));
    // One leaf serves all rows, so each row has to set every input again, including CPI and its
    // inherit flag.
    OwnAdaptation(leaf, c.cm, c.dm, c.im);
    leaf->cpiinherit = 0;
    leaf->cpi = c.cpi;
    OwnReuse(leaf, c.aa, c.su, c.unfm);
    EXPECT_DOUBLE_EQ(AdaptationFactor(leaf), c.aaf);
    // Up to an AAF of 50, AAM is (AA + AAF x (1 + 0.02 x SU x UNFM)) / 100; above it, (AA + AAF +
    // SU x UNFM) / 100. For the row of three 100s that is (0 + 100 + 50) / 100 = 1.5.
    EXPECT_NEAR(AdaptationAdjustment(leaf), c.aam, 1e-7);
  }
}

TEST_F(SizesTest, RollUpsSumChildrenAndCountIncrements) {
  BuildSampleTree();
  ComponentRecord* a1 = Named("A1");
  ComponentRecord* a2 = Named("A2");
  ComponentRecord* b = Named("B");
  a1->dsi = 100;
  OwnBrak(a1, 10);
  core::SetIncrement(a1, 2);
  a2->dsi = 200;
  core::SetIncrement(a2, 5);
  b->dsi = 1000;
  core::SetIncrement(b, 2);
  // Fills the shared list before the roll-ups, so that the last check can tell whether they
  // disturbed it.
  ListComponentsPreOrder();

  ComponentRecord* t = est_->topcomponent;
  EXPECT_EQ(SumDeliveredSizes(t), 1300);
  EXPECT_EQ(Named("A")->deliveredsize, 300);
  EXPECT_EQ(SumDevelopedSizes(t), 1310);
  EXPECT_EQ(Named("A")->developedsize, 310);
  EXPECT_EQ(SumDevelopedSizes(Named("A")), 310) << "a subtree roll-up";
  struct Increment {
    int increment;
    double top;
    double a;
  };
  // Increment 0 takes in all leaves, and 3 has none. Increment 2 gives 110 from A1 (100 with BRAK
  // 10) plus 1000 from B, which is 1110 at the top. Each call overwrites incrementsize, so A falls
  // back to 0 for increment 3.
  for (const Increment i : {Increment{0, 1310, 310}, Increment{2, 1110, 110}, Increment{5, 200, 200},
                            Increment{3, 0, 0}}) {
    EXPECT_EQ(SumIncrementSizes(t, i.increment), i.top) << i.increment;
    EXPECT_EQ(Named("A")->incrementsize, i.a) << i.increment;
  }
  EXPECT_EQ(FirstIncrementOf(Named("A")), 2);
  EXPECT_EQ(LastIncrementOf(Named("A")), 5);
  EXPECT_EQ(LastIncrementOf(b), 2) << "a leaf: its own";
  EXPECT_EQ(Names(PreOrderList), (Strings{"T", "A", "A1", "A2", "B"})) << "the shared list is left alone";
}

TEST_F(SizesTest, MaintenanceSizeByAmcfOrPact) {
  ComponentRecord* leaf = StartWithLeaf();
  leaf->dsi = 10000;
  leaf->amcfinherit = 0;
  leaf->amcf = 20;
  leaf->mnsusetting = skLevelD;    // 30
  leaf->mnunfmsetting = skLevelC;  // 0.4
  // The factor 1.12 is 1 + 0.01 x 30 x 0.4, from the SU and UNFM of the two levels. The call also
  // stores the unscaled size in totalsize, which the next line reads.
  EXPECT_EQ(ComponentMaintenanceSize(est_->topcomponent, true), 2240) << "10,000 x 20 % x 1.12";
  EXPECT_EQ(est_->topcomponent->totalsize, 10000);
  EXPECT_EQ(ComponentMaintenanceSize(est_->topcomponent, false), 10000) << "PACT style: the total size";
}

TEST_F(SizesTest, SizeDriverCountsRollUpCellByCell) {
  BuildSampleTree();
  Named("A1")->sizedrivercount[2][3][4] = 1.5;
  Named("A2")->sizedrivercount[2][3][4] = 2;
  Named("B")->sizedrivercount[2][3][4] = 4;
  Named("B")->sizedrivercount[1][1][1] = 9;
  // A gets 1.5 + 2 = 3.5, and B's 4 brings the top to 7.5. The parents' cells are written on the
  // way, but only for the indexes asked for.
  EXPECT_EQ(SumSizeDriverCounts(est_->topcomponent, 2, 3, 4), 7.5);
  EXPECT_EQ(Named("A")->sizedrivercount[2][3][4], 3.5);
  EXPECT_EQ(est_->topcomponent->sizedrivercount[1][1][1], 0) << "only the cell asked for";
  EXPECT_THROW(SumSizeDriverCounts(est_->topcomponent, 9, 1, 1), std::out_of_range);
}

TEST_F(SizesTest, BreakageReworksEarlierIncrements) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, double>> leaves;  // increment, total size
    std::vector<std::pair<int, uint8_t>> breakage;
    double increment3;
    double total;
    int increments;
  };
  const Case cases[] = {
      {"20 % on increment 3", {{1, 10000}, {2, 5000}, {3, 2000}}, {{3, 20}}, 3000, 3000, 3},
      {"and 10 % on increment 2", {{1, 10000}, {2, 5000}, {3, 2000}}, {{2, 10}, {3, 20}}, 3000, 4000, 3},
      {"a single increment", {{1, 10000}, {1, 5000}}, {{2, 50}, {3, 50}}, 0, 0, 1},
      {"rounded half to even", {{1, 25}, {2, 5}}, {{2, 10}}, 0, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetEstimateModule();
    StartEstimate();
    for (const auto& [increment, size] : c.leaves) {
      ComponentRecord* leaf = AddChild(est_->topcomponent, std::string("L").append(std::to_string(increment)));
      core::SetIncrement(leaf, increment);
      leaf->dsi = size;
    }
    for (const auto& [increment, percent] : c.breakage) est_->breakage[increment] = percent;
    // No roll-up is called before this, so the function has to work out the leaf sizes itself. An
    // increment's percentage applies to the code of the increments before it: 20 % of 10,000 +
    // 5000 is 3000, and 10 % on increment 2 adds 1000. In the last case 10 % of 25 is 2.5, which
    // rounds to the even 2.
    EXPECT_EQ(TotalBreakageSize(est_), c.total);
    EXPECT_EQ(est_->increments, c.increments);
    EXPECT_EQ(IncrementBreakageSize(est_, 3), c.increment3);
    // The first increment has nothing before it to rework, so its breakage is 0, as it is for the
    // number 21.
    EXPECT_EQ(IncrementBreakageSize(est_, 1), 0);
    EXPECT_EQ(IncrementBreakageSize(est_, 21), 0);
  }
}

TEST_F(SizesTest, DevelopedSizeOfTheTopIncludesBreakage) {
  StartEstimate();
  ComponentRecord* first = AddChild(est_->topcomponent, "First");
  ComponentRecord* second = AddChild(est_->topcomponent, "Second");
  first->dsi = 10000;
  second->dsi = 5000;
  core::SetIncrement(second, 2);
  // Second's increment reworks 20 % of First's 10,000 lines, so 2000 is added to the plain sum of
  // 15,000.
  est_->breakage[2] = 20;
  SumDevelopedSizes(est_->topcomponent);
  SumDeliveredSizes(est_->topcomponent);
  EXPECT_EQ(EstimateDevelopedSize(est_), 17000);
  // For the top component DevelopedSize includes the breakage, while ComponentDevelopedSize gives
  // the bare roll-up. A lower component such as second gets its own size from either kind of
  // reading.
  EXPECT_EQ(DevelopedSize(est_->topcomponent), 17000);
  EXPECT_EQ(DevelopedSize(second), 5000);
  EXPECT_EQ(ComponentDevelopedSize(est_->topcomponent), 15000);
  EXPECT_EQ(EstComponentDevelopedSize(est_, est_->topcomponent), 17000);
  EXPECT_EQ(EstComponentDeliveredSize(est_, est_->topcomponent), 15000);
  EXPECT_EQ(EstComponentDevelopedSize(nullptr, second), 0);
  EXPECT_EQ(DevelopedSize(nullptr), 0);
  EXPECT_EQ(EstimateDevelopedSize(nullptr), 0);
}

TEST_F(SizesTest, AnyLeafWithoutSizeLooksAtLeavesOnly) {
  BuildSampleTree();
  for (const char* name : {"A1", "A2", "B"}) Named(name)->dsi = 10;
  SumDevelopedSizes(est_->topcomponent);
  EXPECT_FALSE(AnyLeafWithoutSize());
  // A still rolls up to 10 from A1, so only a look at the leaves themselves finds the gap. The
  // roll-up is run again so that the stored sizes follow the change.
  Named("A2")->dsi = 0;
  SumDevelopedSizes(est_->topcomponent);
  EXPECT_TRUE(AnyLeafWithoutSize());
  EXPECT_TRUE(EstAnyLeafWithoutSize(est_));
  EXPECT_FALSE(EstAnyLeafWithoutSize(nullptr));
}

TEST_F(SizesTest, AnotherEstimatesSizesUseItsOwnModel) {
  StartEstimate();
  EstimateRecord* current = est_;
  EstimateRecord* other = NewEstimate(3);
  ASSERT_NE(other, nullptr);
  other->next = EstimateList;
  EstimateList = other;
  // NewFirstComponent works on the current estimate, so curest points at the other one just for
  // this call and is then put back.
  curest = other;
  ASSERT_TRUE(NewFirstComponent());
  curest = current;
  ListComponentsPreOrder();

  UseSizeDrivers(*cosysmo_);
  CountSizeDrivers(other->topcomponent);
  other->topcomponent->brakinherit = 0;
  other->topcomponent->brak = 10;
  // Under the current estimate's COCOMO model the result would be 14.3, so 14.4375 shows that the
  // model of the estimate passed in was used. The checks after it make sure that curest and the
  // component list still belong to the current estimate.
  EXPECT_NEAR(SumDevelopedSizes(other, other->topcomponent), 14.4375, 1e-5) << "COSYSMO: not rounded";
  EXPECT_NEAR(EstimateDevelopedSize(other), 14.4375, 1e-5);
  EXPECT_EQ(curest, current);
  EXPECT_EQ(Names(PreOrderList), (Strings{"Component1"}));
  EXPECT_EQ(GetComponentCount(), 1);
}

}  // namespace
