// No model file, however damaged, crashes the reader or changes the
// catalogue: truncated and randomly corrupted copies of a valid model file
// (fixed seed) end in one of the reader's numbered errors.
#include "ModelFileTestSupport.h"

namespace modelfile_test {
namespace {

// Each test damages copies of the one valid file that SetUp writes and hands them to Check, which
// overwrites that file and loads it.
class DamagedFiles : public ModelFileTest {
 protected:
  void SetUp() override {
    ModelFileTest::SetUp();
    ASSERT_TRUE(models::BuildBuiltInModels());
    ModelRecord source = *models::FindModelByName("COSYSMO 2.0");
    // The copied record still links to its successor in the catalogue, so the link is cut.
    source.Next = nullptr;
    modelfiles::SetNoHelpTexts(source);
    source.HelpTextLists[1][1] = std::vector<std::string>{std::string(600, 'h'), "second line"};
    path_ = dir_.File("valid.mdl");
    ASSERT_TRUE(Write(source, path_));
    valid_ = ReadBytes(path_);
    catalogue_ = CatalogueSize();
  }

  // Loads the bytes; a failure must leave the catalogue and the current
  // model as they were.
  void Check(const std::string& bytes, const std::string& what) {
    WriteBytes(path_, bytes);
    boxes_.Clear();
    models::LoadResult r = modelfiles::DBLoad(path_);
    EXPECT_EQ(modelfiles::CurrentModel(), nullptr) << what;
    // Damage can leave a loadable file, for instance when a byte is replaced by itself. The added
    // model is then deleted, so that catalogue_ still holds for the next copy.
    if (r.error == 0) {
      EXPECT_EQ(CatalogueSize(), catalogue_ + 1) << what;
      models::DeleteModelByName(core::FieldText(r.model->ShortName));
      return;
    }
    EXPECT_TRUE(r.model == nullptr) << what;
    EXPECT_TRUE(r.error == 25 || r.error == 26 || r.error == 32 || r.error == 52) << what << ": " << r.error;
    EXPECT_EQ(CatalogueSize(), catalogue_) << what;
  }

  std::string path_;
  std::string valid_;
  int catalogue_ = 0;
};

TEST_F(DamagedFiles, TruncatedCopies) {
  // Also keeps the unsigned subtractions below from wrapping around.
  ASSERT_GT(valid_.size(), 1000u);
  std::vector<std::size_t> cuts = {0, 1, 2, 3, 11, 12, 13, valid_.size() - 1, valid_.size() - 2, valid_.size() - 40};
  // Adds cuts at 50, 1581, 3112 and so on, up to the file's end.
  for (std::size_t cut = 50; cut < valid_.size(); cut += 1531) cuts.push_back(cut);
  for (std::size_t cut : cuts) Check(valid_.substr(0, cut), "cut at " + std::to_string(cut));
}

TEST_F(DamagedFiles, RandomlyCorruptedCopies) {
  std::mt19937 random(20240305);
  // Both bounds are inclusive, hence size() - 1.
  std::uniform_int_distribution<std::size_t> position(0, valid_.size() - 1);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int copy = 0; copy < 200; ++copy) {
    std::string bytes = valid_;
    // One to eight changes: copy 0 gets 1, copy 7 gets 8, copy 8 gets 1 again. Positions may
    // repeat, so fewer bytes may differ.
    int changes = 1 + copy % 8;
    for (int k = 0; k < changes; ++k) bytes[position(random)] = static_cast<char>(byte(random));
    Check(bytes, "copy " + std::to_string(copy));
  }
}

TEST_F(DamagedFiles, InsertedRunsAndOverLongLines) {
  std::mt19937 random(77);
  // Starting at 12 leaves the first 12 bytes in place.
  std::uniform_int_distribution<std::size_t> position(12, valid_.size() - 1);
  const std::vector<std::string> runs = {std::string(4000, 'x'), std::string(300, ' '), std::string(500, '"'),
                                         std::string(70, '\0'), std::string(1000, '\r'), "\n\n\n",
                                         "5 " + std::string(400, '9'), "106 1 1 1 \"" + std::string(600, 'q')};
  for (int copy = 0; copy < 40; ++copy) {
    std::string bytes = valid_;
    // Eight runs over 40 copies: each goes in five times, at a newly drawn position; copy 9 takes
    // the 300 spaces.
    bytes.insert(position(random), runs[copy % runs.size()]);
    Check(bytes, "insert " + std::to_string(copy));
  }
}

}  // namespace
}  // namespace modelfile_test
