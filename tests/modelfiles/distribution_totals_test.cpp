// A model file whose distribution tables do not total is refused by the
// estimation program's reader, with the file and the table named; every
// table of every model family, one column off by one per cent.
#include "ModelFileTestSupport.h"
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
};

// Adds one to a value of a column that totals, so that it totals 101 (the
// labour distribution's PD holds 100 or 0 and becomes 101 or 1).
const std::vector<Change>& Changes() {
  static const std::vector<Change> changes = {
      {"Effort Distribution", [](ModelRecord& m) { m.PhaseEffortDistribution[0][2][kMedium] += 1; },
       " (Organic, Medium)", " totals 101.00%, not 100%"},
      {"Schedule Distribution", [](ModelRecord& m) { m.PhaseScheduleDistribution[0][3][kMedium] += 1; },
       " (Organic, Medium)", " totals 101.00%, not 100%"},
      {"Activity Distribution", [](ModelRecord& m) { m.ActivityDistribution[0][kPD][1][kMedium] += 1; },
       " (Organic, PD, Medium)", " totals 101.00%, not 100%"},
      {"Labor Distribution", [](ModelRecord& m) { m.LaborMix[1][kPD] += 1; }, " (PD)", " totals "},
  };
  return changes;
}

const char* const kFamilies[] = {"COCOMO_85", "ADA_87", "COCOMO_II.2000_Waterfall", "COSYSMO 2.0"};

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
      EXPECT_EQ(loaded.error, 32);
      EXPECT_EQ(loaded.model, nullptr);
      EXPECT_EQ(CatalogueSize(), 0);
      ASSERT_EQ(boxes_.Shown().size(), 1u);
      const std::string text = boxes_.LastText();
      EXPECT_EQ(text.rfind("Model file " + path + " not loaded: the " + change.table, 0), 0u) << text;
      EXPECT_NE(text.find(change.total), std::string::npos) << text;
      const bool showsModes = std::string(family) == "COCOMO_85" || std::string(family) == "ADA_87";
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

// The estimation program's ways to a model file: the DBLOAD command and the
// look-up of a model by its file (an estimate's model, the models loaded at
// start).
TEST_F(DistributionTotals, DbloadAndTheLookUpByFileRefuseIt) {
  const std::string path = WriteChanged("COCOMO_85", &Changes()[0]);
  models::DbLoadCommand(path);
  EXPECT_EQ(CatalogueSize(), 0);
  const std::vector<std::string> texts = Texts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_NE(texts[0].find(path), std::string::npos);
  EXPECT_NE(texts[0].find("the Effort Distribution (Organic, Medium) totals 101.00%"), std::string::npos);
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
