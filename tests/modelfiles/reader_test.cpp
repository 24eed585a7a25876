// Reading model files: counts and checksums, bad lines, kinds of files, names
// and paths, and the state a read leaves behind.
#include "ModelFileTestSupport.h"
#include "core/DebugLog.h"
#include "modelfiles/ModelCommandProcessor.h"
#include "support/WideText.h"

namespace modelfile_test {
namespace {

class Reader : public ModelFileTest {
 protected:
  void SetUp() override {
    ModelFileTest::SetUp();
    model_ = FreshCocomo85();
    core::PadCopy("Mine", model_->ShortName);
    path_ = dir_.File("mine.mdl");
    ASSERT_TRUE(Write(*model_, path_));
    lines_ = SplitLines(ReadBytes(path_));
  }
  int Load(const std::vector<std::string>& lines) {
    WriteBytes(path_, JoinLines(lines));
    return modelfiles::DBLoad(path_).error;
  }
  std::size_t IndexOf(const std::string& start) const {
    for (std::size_t k = 0; k < lines_.size(); ++k)
      if (lines_[k].rfind(start, 0) == 0) return k;
    ADD_FAILURE() << "no line " << start;
    return 0;
  }

  std::unique_ptr<ModelRecord> model_;
  std::string path_;
  std::vector<std::string> lines_;
};

TEST_F(Reader, TheFileAsWrittenLoads) {
  models::LoadResult r = modelfiles::DBLoad(path_);
  ASSERT_EQ(r.error, 0);
  EXPECT_EQ(CatalogueSize(), 1);
  EXPECT_EQ(models::ModelList, r.model);
  EXPECT_EQ(Trimmed(r.model->ShortName), "Mine");
  EXPECT_EQ(r.model->Modified, 0);
  EXPECT_EQ(r.model->AutoLoaded, 0);
}

TEST_F(Reader, DamageToTheCountedPartIsAChecksumError) {
  struct Damage {
    std::string what;
    std::function<void(std::vector<std::string>&)> apply;
  };
  const std::vector<Damage> damages = {
      {"one digit changed", [this](auto& l) { l[IndexOf("5 ")] = "5 153"; }},
      {"a line removed", [this](auto& l) { l.erase(l.begin() + static_cast<long>(IndexOf("15  3 2"))); }},
      {"a line added", [this](auto& l) { l.insert(l.begin() + static_cast<long>(IndexOf("5 ")), "6 100"); }},
      {"trailer missing", [this](auto& l) { l.resize(IndexOf("916")); }},
      {"trailer cut short", [this](auto& l) { l[IndexOf("910")] = l[IndexOf("910")].substr(0, 30); }},
      {"header edited", [this](auto& l) { l[IndexOf("0   Written")] += " "; }},
  };
  for (const Damage& d : damages) {
    std::vector<std::string> lines = lines_;
    d.apply(lines);
    EXPECT_EQ(Load(lines), 26) << d.what;
    EXPECT_EQ(CatalogueSize(), 0) << d.what;
  }
}

TEST_F(Reader, ABadLineStopsTheReadWithItsOwnErrorAndTheBadLineMessage) {
  std::vector<std::string> lines = lines_;
  std::size_t at = IndexOf("5 ");
  lines[at] = "5 0";
  RecomputeTrailer(lines);
  boxes_.Clear();
  EXPECT_EQ(Load(lines), 32);
  ASSERT_EQ(boxes_.Shown().size(), 2u);
  EXPECT_NE(boxes_.Shown()[0].text.find("HSM"), std::string::npos);
  std::string lineNumber = std::to_string(at + 1);
  EXPECT_EQ(boxes_.Shown()[1].text, "Error reading model file.  Line " + std::string(5 - lineNumber.size(), ' ') +
                                        lineNumber + " is bad:\n\"5 0\"");
  EXPECT_EQ(CatalogueSize(), 0);
}

TEST_F(Reader, LinesEndWithCrLfLfOrCr) {
  std::string crlf = JoinLines(lines_);
  std::string lf, cr;
  for (const auto& line : lines_) {
    lf += line + "\n";
    cr += line + "\r";
  }
  for (const std::string& bytes : {crlf, lf, cr}) {
    models::ResetModelCatalogue();
    WriteBytes(path_, bytes);
    EXPECT_EQ(modelfiles::DBLoad(path_).error, 0);
  }
}

// A line is read up to a bound above the longest line a program writes; the
// rest of a longer line is neither read nor counted.
TEST_F(Reader, OnlyTheBytesOfALineUpToItsBoundAreReadAndCounted) {
  std::vector<std::string> lines = lines_;
  lines.insert(lines.begin() + 1, "0 " + std::string(modelfiles::kMaxModelLine + 100, 'x'));
  RecomputeTrailer(lines);
  EXPECT_EQ(Load(lines), 0);
}

TEST_F(Reader, KindsOfFiles) {
  struct Kind {
    std::string bytes;
    int error;
  };
  const std::vector<Kind> kinds = {
      {"998 Type: an estimate file\r\n", 52},
      {"99", 52},
      {"9", 52},
      {"", 52},
      {"set auto off\r\n", 52},
      {".PELMAR 6.00 but far too short", 25},
      {std::string("\0\1\2\3\xff\xfe garbage", 15), 52},
  };
  for (const Kind& k : kinds) {
    WriteBytes(path_, k.bytes);
    EXPECT_EQ(modelfiles::DBLoad(path_).error, k.error) << k.bytes.substr(0, 12);
  }
  EXPECT_EQ(modelfiles::DBLoad(dir_.File("missing")).error, 24);
  EXPECT_EQ(modelfiles::DBLoad("").error, 24);
  EXPECT_EQ(CatalogueSize(), 0);
}

TEST_F(Reader, ANameIsFoundWithTheDefaultExtensionAndThePathKeepsItsSpelling) {
  std::string path = dir_.File("Mixed Case.mdl");
  ASSERT_TRUE(Write(*model_, path));
  models::LoadResult r = modelfiles::DBLoad(dir_.File("Mixed Case") + "  ");
  ASSERT_EQ(r.error, 0);
  EXPECT_EQ(Trimmed(r.model->FileName), fs::absolute(path).string());
}

// A model file's name line gives every name the programs can use (of any
// width, punctuation of any kind, a digit first); a name they cannot use is
// refused as the file is read, in one box that names the file, the line and
// the rule, and the file is not loaded.
TEST_F(Reader, ANameLineGivesEveryNameTheProgramsCanUseAndRefusesTheOthersWithTheRule) {
  struct NameCase {
    const char* what;
    std::string name;
    bool taken;
  };
  const NameCase cases[] = {
      {"punctuation", "Bob's R&D {v2} `50%`", true},
      {"a digit first", "2024 calibration", true},
      {"a blank first", "  Indented", true},
      {"short, not ASCII", "Gr\xC3\xBC\xC3\x9F" "e", true},
      {"255 ASCII", test_support::WideText(1, 255), true},
      {"255 of 2 bytes", test_support::WideText(2, 255), true},
      {"255 of 3 bytes", test_support::WideText(3, 255), true},
      {"255 of 4 bytes", test_support::WideText(4, 255), true},
      {"256 ASCII", test_support::WideText(1, 256), false},
      {"256 of 3 bytes", test_support::WideText(3, 256), false},
      {"empty", "", false},
      {"blanks", "   ", false},
      {"a control character", "Tab\x01Stop", false},
      {"a delete character", "Del\x7FKey", false},
      // The words of a line would split these, or make a blank of the tab.
      {"double quotes", "Say \"Hi\"", false},
      {"a lone double quote", "5\" disk", false},
      {"a tab", "Tab\tStop", false},
  };
  for (const NameCase& c : cases) {
    for (const char* code : {"1", "92"}) {
      SCOPED_TRACE(std::string(c.what) + ", code " + code);
      models::ResetModelCatalogue();
      // The name line second, or third.
      std::vector<std::string> lines = {"999 Type", std::string(code) + " \"" + c.name + "\"", "5 160"};
      const std::size_t at = code[0] == '1' ? 1 : 2;
      std::swap(lines[1], lines[at]);
      RecomputeTrailer(lines);
      boxes_.Clear();
      EXPECT_EQ(Load(lines), c.taken ? 0 : 32);
      if (c.taken) {
        ASSERT_EQ(CatalogueSize(), 1);
        EXPECT_EQ(Trimmed(models::ModelList->ShortName), c.name);
        EXPECT_TRUE(boxes_.Shown().empty()) << boxes_.LastText();
      } else {
        // One box names the file, the line and the rule.
        EXPECT_EQ(CatalogueSize(), 0);
        ASSERT_EQ(boxes_.Shown().size(), 1u) << boxes_.LastText();
        EXPECT_EQ(boxes_.Shown()[0].text, "Model file " + fs::absolute(path_).string() + " not loaded, line " +
                                              std::to_string(at + 1) + ":\n\"" + lines[at] + "\"\n" +
                                              models::kModelNameRule);
      }
    }
  }
}

// A name line longer than the reader keeps is shown as far as it was read,
// and the cut is marked inside the quotes; a line that fits is shown whole.
TEST_F(Reader, ARefusedNameLineTooLongToShowWholeEndsInDots) {
  const std::size_t kept = modelfiles::kMaxModelLine;
  for (std::size_t length : {kept, kept + 1, std::size_t{10000}}) {
    SCOPED_TRACE(std::to_string(length) + " bytes");
    models::ResetModelCatalogue();
    // A name with a tab, which no model may carry, and long.
    const std::string line = "92 \"Tab\t" + std::string(length - 9, 'n') + "\"";
    ASSERT_EQ(line.size(), length);
    std::vector<std::string> lines = {"999 Type", line, "5 160"};
    RecomputeTrailer(lines);
    boxes_.Clear();
    EXPECT_EQ(Load(lines), 32);
    ASSERT_EQ(boxes_.Shown().size(), 1u) << boxes_.LastText();
    const std::string shown = length > kept ? line.substr(0, kept) + "..." : line;
    EXPECT_EQ(boxes_.Shown()[0].text, "Model file " + fs::absolute(path_).string() + " not loaded, line 2:\n\"" +
                                          shown + "\"\n" + models::kModelNameRule);
  }
}

// A model keeps the whole path of its file: a path of up to 255 bytes loads,
// a longer one is refused with the rule (error 23), never cut.
TEST_F(Reader, APathOfUpTo255BytesLoadsAndALongerOneIsRefusedWithTheRule) {
  const std::string folder = fs::absolute(fs::path(dir_.File("x")).parent_path()).string();
  for (std::size_t bytes : {254u, 255u, 256u, 300u}) {
    SCOPED_TRACE(std::to_string(bytes) + " bytes");
    models::ResetModelCatalogue();
    // A folder of the path's length less a short file name, in parts that
    // each fit the file system.
    std::string path = folder;
    while (bytes - path.size() > 120) path += "/" + std::string(50, 'd');
    fs::create_directories(path);
    path += "/" + std::string(bytes - path.size() - 1 - 4, 'm') + ".mdl";
    ASSERT_EQ(path.size(), bytes);
    ASSERT_TRUE(Write(*model_, path));
    boxes_.Clear();
    const models::LoadResult r = modelfiles::DBLoad(path);
    if (bytes <= modelfiles::kModelPathLimit) {
      ASSERT_EQ(r.error, 0) << boxes_.LastText();
      EXPECT_EQ(Trimmed(r.model->FileName), path);
      EXPECT_EQ(models::FindModelByFile(path), r.model);
    } else {
      EXPECT_EQ(r.error, 23);
      EXPECT_EQ(CatalogueSize(), 0);
      EXPECT_EQ(boxes_.LastText(), "Invalid filename.  A model file's path holds at most 255 bytes; this one has " +
                                       std::to_string(bytes) + ":\r" + path);
    }
  }
}

TEST_F(Reader, AShortNameThatIsTakenBecomesModelN) {
  ASSERT_EQ(modelfiles::DBLoad(path_).error, 0);
  boxes_.Clear();
  models::LoadResult r = modelfiles::DBLoad(path_);
  ASSERT_EQ(r.error, 0);
  EXPECT_EQ(Trimmed(r.model->ShortName), "Model1");
  EXPECT_EQ(boxes_.LastText(),
            "A model named \"Mine\" already exists.  The new model has been renamed to \"Model1\".");
  EXPECT_EQ(Trimmed(modelfiles::DBLoad(path_).model->ShortName), "Model2");
  EXPECT_EQ(CatalogueSize(), 3);
}

TEST_F(Reader, AReadLeavesTheCurrentModelAsItWas) {
  auto editing = FreshCocomo85();
  modelfiles::SetCurrentModel(editing.get());
  EXPECT_EQ(modelfiles::DBLoad(path_).error, 0);
  EXPECT_EQ(modelfiles::CurrentModel(), editing.get());
  std::vector<std::string> lines = lines_;
  lines[IndexOf("5 ")] = "5 0";
  EXPECT_EQ(Load(lines), 32);
  EXPECT_EQ(modelfiles::CurrentModel(), editing.get());
  EXPECT_TRUE(modelfiles::LogSingleModelCommands());
}

TEST_F(Reader, FieldsTheFileDoesNotCarryKeepTheValuesOfCocomo85) {
  std::vector<std::string> lines = {"999 Type", "92 \"Small\"", "5 160"};
  RecomputeTrailer(lines);
  models::LoadResult r = modelfiles::DBLoad((WriteBytes(path_, JoinLines(lines)), path_));
  ASSERT_EQ(r.error, 0);
  auto expected = FreshCocomo85();
  core::PadCopy("Small", expected->ShortName);
  expected->HoursPerPM = 160;
  expected->FileName = r.model->FileName;
  EXPECT_TRUE(models::ModelImageOf(*expected) == models::ModelImageOf(*r.model));
}

TEST_F(Reader, TheDebugLogShowsTheChecksumsAndTheLoad) {
  core::ResetDebugLog();
  core::DebugEnabled = true;
  ASSERT_EQ(modelfiles::DBLoad(path_).error, 0);
  core::DebugEnabled = false;
  std::string log;
  for (const auto& line : core::DebugLogBufferLines()) log += line + "\n";
  core::ResetDebugLog();
  for (const char* text : {"Checksums from file:   ", "Calculated checksums:  ", "DBLoad() Checksum = ", "Loaded: "})
    EXPECT_NE(log.find(text), std::string::npos) << text;
  EXPECT_EQ(log.find("TormetCommand("), std::string::npos);
}

}  // namespace
}  // namespace modelfile_test
