// Every distribution table of every built-in model adds up: the development
// phases of the phase tables to 100 percent, and the activities in use of
// every phase that takes part to 100 percent.
#include <cmath>

#include "BuiltinTestSupport.h"

namespace builtin_test {
namespace {

constexpr float kTolerance = 0.001f;

// Phases whose activity shares take part: the requirements phase and
// maintenance in the COCOMO family, the development phases, and the
// transition phase where it is switched on.
std::vector<int> PhasesTakingPart(const ModelRecord& m) {
  const bool cosysmo = m.ModelKind == 3;
  std::vector<int> phases;
  if (!cosysmo) phases.push_back(0);
  for (int p = 1; p <= m.PhaseCount; ++p) phases.push_back(p);
  if (m.TaxPhaseEnabled) phases.push_back(6);
  if (!cosysmo) phases.push_back(7);
  return phases;
}

using models::Arr3;
using PhaseTable = Arr3<float, models::kModeCount, models::kDistPhaseCount, models::kSizeClassCount>;

float DevelopmentSum(const PhaseTable& table, const ModelRecord& m, int mode, int size) {
  float sum = 0;
  for (int p = 1; p <= m.PhaseCount; ++p) sum += table[mode][p][size];
  return sum;
}

using Distributions = CatalogueTest;

TEST_F(Distributions, DevelopmentPhasesShareAHundredPercent) {
  for (const ModelRecord* m = models::ModelList; m != nullptr; m = m->Next) {
    SCOPED_TRACE(Trimmed(m->ShortName));
    for (int mode = 0; mode < 3; ++mode) {
      for (int size = 0; size < 5; ++size) {
        SCOPED_TRACE(testing::Message() << "mode " << mode << " size class " << size);
        EXPECT_NEAR(DevelopmentSum(m->PhaseEffortDistribution, *m, mode, size), 100, kTolerance);
        EXPECT_NEAR(DevelopmentSum(m->PhaseScheduleDistribution, *m, mode, size), 100, kTolerance);
        if (m->ModelKind <= 1) {
          EXPECT_NEAR(DevelopmentSum(m->AdaPhaseEffortAtApm0, *m, mode, size), 100, kTolerance);
          EXPECT_NEAR(DevelopmentSum(m->AdaPhaseScheduleAtApm0, *m, mode, size), 100, kTolerance);
        }
      }
    }
  }
}

TEST_F(Distributions, ActivitiesOfEveryPhaseTakingPartShareAHundredPercent) {
  for (const ModelRecord* m = models::ModelList; m != nullptr; m = m->Next) {
    SCOPED_TRACE(Trimmed(m->ShortName));
    for (int phase : PhasesTakingPart(*m)) {
      for (int mode = 0; mode < 3; ++mode) {
        for (int size = 0; size < 5; ++size) {
          float inUse = 0, beyond = 0;
          for (int a = 1; a <= 36; ++a) {
            (a <= m->ActivityCount ? inUse : beyond) += m->ActivityDistribution[mode][phase][a][size];
          }
          EXPECT_NEAR(inUse, 100, kTolerance)
              << "phase " << phase << " mode " << mode << " size class " << size;
          EXPECT_EQ(beyond, 0.0f) << "phase " << phase << " mode " << mode << " size class " << size;
        }
      }
    }
  }
}

}  // namespace
}  // namespace builtin_test
