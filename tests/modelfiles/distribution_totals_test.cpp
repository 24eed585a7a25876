// A model file whose distribution tables do not total is refused by the
// estimation program's reader, with the file and the table named; every
// table of every model family, one column off by one per cent.
#include "ModelFileTestSupport.h"
#include "modelfiles/DistributionTotals.h"
#include "models/ModelCommands.h"

namespace modelfile_test {
namespace {

constexpr int kMedium = 2;
constexpr int kPD = 1;

// One model of each family, as built in.
std::unique_ptr<ModelRecord> BuiltInCopy(const std::string& name) {
  EXPECT_TRUE(models::BuildBuiltInModels());
  std::unique_ptr<ModelRecord> copy;
  if (ModelRecord* m = models::FindModelByName(name)) {
    copy = std::make_unique<ModelRecord>(*m);
    copy->Next = nullptr;
    modelfiles::SetNoHelpTexts(*copy);
  }
  models::ResetModelCatalogue();
  return copy;
}

struct Change {
  const char* table;  // as the message names it
  std::function<void(ModelRecord&)> apply;
  const char* where;  // the column, as the message names it (COCOMO 81 and Ada COCOMO)
  const char* total;
  bool adaOnly;       // a table that only Ada COCOMO models use
};

// Adds one to a value of a column that totals, so that it totals 101 (the
// labour distribution's PD holds 100 or 0 and becomes 101 or 1).
const std::vector<Change>& Changes() {
  static const std::vector<Change> changes = {
      {"Effort Distribution", [](ModelRecord& m) { m.PhaseEffortDistribution[0][2][kMedium] += 1; },
       " (Organic, Medium)", " totals 101%, not 100%", false},
      {"Schedule Distribution", [](ModelRecord& m) { m.PhaseScheduleDistribution[0][3][kMedium] += 1; },
       " (Organic, Medium)", " totals 101%, not 100%", false},
      {"Ada Effort Distribution at APM 0", [](ModelRecord& m) { m.AdaPhaseEffortAtApm0[0][2][kMedium] += 1; },
       " (Organic, Medium)", " totals 101%, not 100%", true},
      {"Ada Schedule Distribution at APM 0", [](ModelRecord& m) { m.AdaPhaseScheduleAtApm0[0][4][kMedium] += 1; },
       " (Organic, Medium)", " totals 101%, not 100%", true},
      {"Activity Distribution", [](ModelRecord& m) { m.ActivityDistribution[0][kPD][1][kMedium] += 1; },
       " (Organic, PD, Medium)", " totals 101%, not 100%", false},
      {"Labor Distribution", [](ModelRecord& m) { m.LaborMix[1][kPD] += 1; }, " (PD)", " totals ", false},
  };
  return changes;
}

// Every model kind: COCOMO 81 (two), Ada COCOMO, COCOMO II, COSYSMO.
const char* const kFamilies[] = {"COCOMO_85", "ADA_87", "APM_88", "COCOMO_II.2000_Waterfall", "COSYSMO 2.0"};

class DistributionTotals : public ModelFileTest {
 protected:
  // The built-in model with the change, written as a model file.
  std::string WriteChanged(const std::string& family, const Change* change) {
    std::unique_ptr<ModelRecord> model = BuiltInCopy(family);
    EXPECT_NE(model, nullptr) << family;
    if (model == nullptr) return {};
    if (change != nullptr) change->apply(*model);
    const std::string path = dir_.File("changed.mdl");
    EXPECT_TRUE(Write(*model, path));
    return path;
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const auto& box : boxes_.Shown()) texts.push_back(box.text);
    return texts;
  }
};

TEST_F(DistributionTotals, ATableOffByOnePerCentIsRefusedWithTheFileAndTheTableNamed) {
  for (const char* family : kFamilies) {
    for (const Change& change : Changes()) {
      SCOPED_TRACE(std::string(family) + ", " + change.table);
      const std::string path = WriteChanged(family, &change);
      boxes_.Clear();
      models::LoadResult loaded = modelfiles::DBLoad(path);
      if (change.adaOnly && std::string(family) != "APM_88") {
        // A table the model's kind does not use.
        EXPECT_EQ(loaded.error, 0) << boxes_.LastText();
        models::ResetModelCatalogue();
        continue;
      }
      EXPECT_EQ(loaded.error, 32);
      EXPECT_EQ(loaded.model, nullptr);
      EXPECT_EQ(CatalogueSize(), 0);
      ASSERT_EQ(boxes_.Shown().size(), 1u);
      const std::string text = boxes_.LastText();
      EXPECT_EQ(text.rfind("Model file " + path + " not loaded: the " + change.table, 0), 0u) << text;
      EXPECT_NE(text.find(change.total), std::string::npos) << text;
      const bool showsModes = std::string(family) == "COCOMO_85" || std::string(family) == "ADA_87" ||
                              std::string(family) == "APM_88";
      if (showsModes) {
        EXPECT_NE(text.find(change.table + std::string(change.where)), std::string::npos) << text;
      }
    }
  }
}

// The tolerance of "totals 100 %": 99.999 .. 100.001, both ends included.
TEST_F(DistributionTotals, AColumnWithinAThousandthOfAPerCentTotals) {
  struct Case {
    float delta;
    bool loads;
  } cases[] = {{0.0009f, true}, {-0.0009f, true}, {0.002f, false}, {-0.002f, false}};
  for (const Case& c : cases) {
    std::unique_ptr<ModelRecord> model = BuiltInCopy("COCOMO_85");
    model->PhaseEffortDistribution[1][2][0] += c.delta;
    const std::string path = dir_.File("near.mdl");
    ASSERT_TRUE(Write(*model, path));
    EXPECT_EQ(modelfiles::DBLoad(path).error == 0, c.loads) << c.delta;
    models::ResetModelCatalogue();
  }
}

// The total has the decimals that set it apart from what the table should
// total, and no more than the column's values need.
TEST_F(DistributionTotals, TheTotalShowsTheDecimalsThatDiffer) {
  struct Case {
    const char* what;
    std::function<void(ModelRecord&)> apply;
    const char* text;
  };
  const Case cases[] = {
      {"two thousandths over", [](ModelRecord& m) { m.PhaseEffortDistribution[0][2][kMedium] += 0.002f; },
       "the Effort Distribution (Organic, Medium) totals 100.002%, not 100%"},
      {"one and a half thousandths under",
       [](ModelRecord& m) { m.PhaseScheduleDistribution[0][3][kMedium] -= 0.0015f; },
       "the Schedule Distribution (Organic, Medium) totals 99.9985%, not 100%"},
      {"ten over", [](ModelRecord& m) { m.PhaseEffortDistribution[0][2][kMedium] += 10; },
       "the Effort Distribution (Organic, Medium) totals 110%, not 100%"},
      {"six tenths over", [](ModelRecord& m) { m.PhaseEffortDistribution[0][2][kMedium] += 0.6f; },
       "the Effort Distribution (Organic, Medium) totals 100.6%, not 100%"},
      {"a labour phase at 50", [](ModelRecord& m) {
         for (int k = 1; k <= 12; ++k) m.LaborMix[k][kPD] = 0;
         m.LaborMix[1][kPD] = 50;
       },
       "the Labor Distribution (PD) totals 50%, not 0% or 100%"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<ModelRecord> model = BuiltInCopy("COCOMO_85");
    ASSERT_NE(model, nullptr);
    c.apply(*model);
    const std::vector<modelfiles::DistributionFault> faults = modelfiles::DistributionFaults(*model);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(modelfiles::DistributionFaultText(*model, faults.front()), c.text);
  }
  // Totals as they are summed, and what the message shows of them.
  const std::pair<double, const char*> totals[] = {
      {100.0014999, "100.0015"}, {100.00104, "100.00104"}, {99.998, "99.998"}, {0, "0"}, {1, "1"},
      {3600, "3600"},           {100.01, "100.01"},       {100.5, "100.5"}};
  for (const auto& [total, text] : totals) EXPECT_EQ(modelfiles::TotalText(total), text) << total;
}

// The estimation program's ways to a model file: the DBLOAD command and the
// look-up of a model by its file (an estimate's model, the models loaded at
// start). One box tells it all: no bare "Format error in file." follows.
TEST_F(DistributionTotals, DbloadAndTheLookUpByFileRefuseIt) {
  const std::string path = WriteChanged("COCOMO_85", &Changes()[0]);
  models::DbLoadCommand(path);
  EXPECT_EQ(CatalogueSize(), 0);
  const std::vector<std::string> texts = Texts();
  ASSERT_EQ(texts.size(), 1u) << ::testing::PrintToString(texts);
  EXPECT_NE(texts[0].find(path), std::string::npos);
  EXPECT_NE(texts[0].find("the Effort Distribution (Organic, Medium) totals 101%"), std::string::npos);
  EXPECT_EQ(core::LastErrorCode(), 32);

  boxes_.Clear();
  modelfiles::InstallModelFileLoader();
  const models::LoadResult found = models::FindOrLoadModelByFile(path);
  models::SetModelFileLoader({});
  EXPECT_EQ(found.model, nullptr);
  EXPECT_EQ(found.error, 32);
  EXPECT_NE(boxes_.LastText().find("the Effort Distribution"), std::string::npos);
  EXPECT_EQ(CatalogueSize(), 0);
}

}  // namespace
}  // namespace modelfile_test
