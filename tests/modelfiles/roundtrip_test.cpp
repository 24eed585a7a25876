// Every built-in model written as a model file and read back is the same
// record, and writing it again gives the same bytes.
#include "ModelFileTestSupport.h"
#include "support/WideText.h"

namespace modelfile_test {
namespace {

// The first line in which two files differ, with its number; empty when the
// files are equal.
std::string FirstDifferentLine(const std::string& a, const std::string& b) {
  if (a == b) return "";
  std::vector<std::string> x = SplitLines(a), y = SplitLines(b);
  for (std::size_t k = 0; k < std::max(x.size(), y.size()); ++k) {
    std::string p = k < x.size() ? x[k] : "(none)", q = k < y.size() ? y[k] : "(none)";
    if (p != q) return "line " + std::to_string(k + 1) + ": " + p + " | " + q;
  }
  return "line ends differ";
}

std::vector<std::unique_ptr<ModelRecord>> BuiltInCopies() {
  std::vector<std::unique_ptr<ModelRecord>> copies;
  EXPECT_TRUE(models::BuildBuiltInModels());
  for (ModelRecord* m = models::ModelList; m != nullptr; m = m->Next) {
    auto copy = std::make_unique<ModelRecord>(*m);
    copy->Next = nullptr;
    modelfiles::SetNoHelpTexts(*copy);
    copies.push_back(std::move(copy));
  }
  models::ResetModelCatalogue();
  return copies;
}

using RoundTrip = ModelFileTest;

TEST_F(RoundTrip, EveryBuiltInModelReadsBackAsTheSameRecordAndWritesTheSameBytes) {
  auto copies = BuiltInCopies();
  ASSERT_EQ(copies.size(), 18u);
  for (auto& original : copies) {
    std::string name = Trimmed(original->ShortName);
    SCOPED_TRACE(name);
    std::string first = dir_.File("first.mdl");
    std::string second = dir_.File("second.mdl");
    // Saved under this name, as the editor's save gives the model its path.
    original->FileName = core::PadText255(fs::absolute(first).string());
    ASSERT_TRUE(Write(*original, first));

    models::LoadResult loaded = modelfiles::DBLoad(first);
    ASSERT_EQ(loaded.error, 0) << boxes_.LastText();
    bool reuseOff = original->ReuseWeightsEnabled == 0;
    EXPECT_EQ(Differences(models::ModelImageOf(*original), models::ModelImageOf(*loaded.model), reuseOff), "");

    ASSERT_TRUE(Write(*loaded.model, second));
    EXPECT_EQ(FirstDifferentLine(ReadBytes(first), ReadBytes(second)), "");
    models::ResetModelCatalogue();
  }
}

// With the reuse weights off, a file carries "111 0" alone: the reader's
// record has the reuse tables of a version-8000 file ("900"), and "111 0"
// makes every size driver count whole in one reuse class.
TEST_F(RoundTrip, AModelWithoutReuseWeightsReadsBackWithOneWholeReuseClass) {
  auto model = FreshCocomo85();
  ASSERT_EQ(model->ReuseWeightsEnabled, 0);
  std::string path = dir_.File("c85.mdl");
  ASSERT_TRUE(Write(*model, path));
  models::LoadResult loaded = modelfiles::DBLoad(path);
  ASSERT_EQ(loaded.error, 0);
  const ModelRecord& m = *loaded.model;
  EXPECT_EQ(m.ReuseWeightsEnabled, 0);
  EXPECT_EQ(m.ReuseClassCount, 1);
  const char* titles[] = {"Requirements", "Difficulty", "Type of Reuse"};
  for (int t = 1; t <= 3; ++t) EXPECT_EQ(Trimmed(m.SizeTableTitles[t]), titles[t - 1]);
  const char* classes[] = {"New", "Managed", "Adopted", "Modified", "Deleted", "reuse class"};
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(Trimmed(m.ReuseClassNames[k]), classes[k - 1]);
  for (int i = 1; i <= 8; ++i)
    for (int j = 1; j <= 5; ++j)
      for (int k = 1; k <= 6; ++k) EXPECT_EQ(m.SizeDriverWeights[i][j][k], k == 1 ? 100000 : 0) << i << j << k;
}

// The texts of 255 characters (names, process model, description) hold 255
// characters of any width, however many bytes they take, and read back whole.
TEST_F(RoundTrip, LongTextsOfWideCharactersReadBackWhole) {
  for (int bytes = 1; bytes <= 4; ++bytes) {
    SCOPED_TRACE(std::to_string(bytes) + " bytes a character");
    auto model = FreshCocomo85();
    const std::string text = test_support::WideText(bytes, 255);
    core::PadCopy(test_support::WideText(bytes, 300), model->LongName);
    core::PadCopy(text, model->ProcessModel);
    core::PadCopy(text, model->Description);
    const std::string path = dir_.File("wide.mdl");
    ASSERT_TRUE(Write(*model, path));
    models::LoadResult loaded = modelfiles::DBLoad(path);
    ASSERT_EQ(loaded.error, 0) << boxes_.LastText();
    EXPECT_EQ(Trimmed(loaded.model->LongName), text);
    EXPECT_EQ(Trimmed(loaded.model->ProcessModel), text);
    EXPECT_EQ(Trimmed(loaded.model->Description), text);
    models::ResetModelCatalogue();
  }
}

}  // namespace
}  // namespace modelfile_test
