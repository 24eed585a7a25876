// Splitting model command lines into words, reading reals to the nearest
// single, and the history record's layout.
#include "ModelFileTestSupport.h"
#include "modelfiles/CommandWords.h"
#include "modelfiles/TextHelpers.h"
#include "calibration/HistoryDescription.h"
#include "support/WideText.h"

namespace modelfile_test {
namespace {

// Outside quotes blanks and tabs separate words and a parenthesis is a word of its own. A quote at
// the start of a word keeps blanks and parentheses and runs to the next quote or the end of the
// line, while one inside a word is dropped: ab"cd ef gives abcd and ef.
TEST(CommandWordsTest, SplittingByTheRulesOfTheCommandLanguage) {
  struct Case {
    std::string line;
    // Only the words listed here are compared, so the rows of 14 and 15 words, which list none,
    // check count and ok alone.
    std::vector<std::string> words;
    int count;
    bool ok;
  };
  // 255 characters is the longest word that still passes. One more makes the split fail with count
  // 1, the words finished before it, whereas a fifteenth word fails with count 15.
  const std::string w255(255, 'w');
  const std::vector<Case> cases = {
      {"acap   high", {"acap", "high"}, 2, true},
      {"\tacap\thigh ", {"acap", "high"}, 2, true},
      {"106  1  1 1 \"two  blanks\"", {"106", "1", "1", "1", "two  blanks"}, 5, true},
      {"4 \"\"", {"4", ""}, 2, true},
      {"ACAP(HIGH)", {"ACAP", "(", "HIGH", ")"}, 4, true},
      {"x \"(a)\"", {"x", "(a)"}, 2, true},
      {"\"ab\"cd", {"ab", "cd"}, 2, true},
      {"ab\"cd ef", {"abcd", "ef"}, 2, true},
      {"3 \"open to the end", {"3", "open to the end"}, 2, true},
      {"1 2 3 4 5 6 7 8 9 10 11 12 13 14", {}, 14, true},
      {"1 2 3 4 5 6 7 8 9 10 11 12 13 14 15", {}, 15, false},
      {"5 " + w255, {"5", w255}, 2, true},
      {"5 " + w255 + "w", {"5"}, 1, false},
      {"", {}, 0, true},
  };
  for (const Case& c : cases) {
    modelfiles::CommandWords w = modelfiles::SplitCommandWords(c.line);
    EXPECT_EQ(w.count, c.count) << c.line;
    EXPECT_EQ(w.ok, c.ok) << c.line;
    // CommandWords numbers its words from 1, so the first listed word, k = 0, is compared with
    // w[1].
    for (std::size_t k = 0; k < c.words.size(); ++k) EXPECT_EQ(w[static_cast<int>(k) + 1], c.words[k]) << c.line;
  }
}

TEST(ValuesTest, RealWordsReadAsTheNearestSingle) {
  struct Case {
    std::string word;
    bool ok;
    float value;
  };
  // Text after a blank may be ignored, as in "1.5 x", but a blank inside a number, a second point,
  // an exponent, a lone point and 13 digits in a row are all refused.
  const std::vector<Case> cases = {
      {"0.86", true, 0.86f},   {"1.1700", true, 1.17f},    {".5", true, 0.5f},   {"-.25", true, -0.25f},
      {"+7", true, 7.0f},      {"1.5 x", true, 1.5f},      {"0.2536184", true, 0.2536184f},
      {"9.99991", true, 9.99991f}, {"", false, 0},         {".", false, 0},      {"1 .5", false, 0},
      {"1.2.3", false, 0},     {"1234567890123", false, 0}, {"1e5", false, 0},
  };
  for (const Case& c : cases) {
    // No row expects -1, so a parse that reports success without storing a value fails the
    // comparison below.
    float v = -1;
    EXPECT_EQ(modelfiles::ParseSingleExact(c.word, v), c.ok) << c.word;
    // The comparison has no tolerance: a result one step away from the nearest single fails.
    if (c.ok) { EXPECT_EQ(v, c.value) << c.word; }
  }
}

TEST(HistoryRecordTest, FieldsStandAtTheirOffsets) {
  calibration::HistoryRecord h{};
  calibration::InitHistoryRecord(h, 2);
  h.Name.fill(' ');
  h.Name[0] = 'H';
  // The two bytes differ, so the checks at 518 and 519 show the order: 0x98, the low byte, comes
  // first.
  h.HoursPerPM = 0x0198;
  h.Mode = 2;
  h.ScaleRatings = {1, 2, 3, 4, 5};
  h.EffortCoefficient = 1.0f;
  h.EstimatedSize = 2.0;
  h.ActualEffort = -2.0f;
  h.ActualSize = 1.0;
  h.Description[0] = 'D';
  calibration::HistoryImage image = calibration::HistoryImageOf(h);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(image.data()), 12), ".TORMET 8000");
  EXPECT_EQ(image[255], 'H');
  EXPECT_EQ(image[517], 2);
  EXPECT_EQ(image[518], 0x98);
  EXPECT_EQ(image[519], 0x01);
  EXPECT_EQ(image[520], 2);
  EXPECT_EQ(image[521], 1);
  // The five ratings take one byte each, 521 to 525, so checking the first and the last fixes the
  // whole run.
  EXPECT_EQ(image[525], 5);
  // Singles and doubles, little-endian: 1.0f = 00 00 80 3F, 2.0 = ... 00 40,
  // -2.0f = 00 00 00 C0, 1.0 = ... F0 3F.
  EXPECT_EQ(image[531], 0x3F);
  EXPECT_EQ(image[530], 0x80);
  EXPECT_EQ(image[583], 0x40);
  EXPECT_EQ(image[607], 0xC0);
  EXPECT_EQ(image[623], 0x3F);
  EXPECT_EQ(image[622], 0xF0);
  EXPECT_EQ(image[591], 0x3F);  // product of the multipliers, 1.0
  EXPECT_EQ(image[603], 0x3F);  // stretch-out, 1.0
  EXPECT_EQ(image[624], 'D');
  EXPECT_EQ(image[6623], ' ');
  calibration::HistoryRecord back{};
  calibration::ReadHistoryImage(image, back);
  // Images are compared rather than fields, so a field that ReadHistoryImage skips shows up as a
  // byte still zero from the empty record.
  EXPECT_TRUE(calibration::HistoryImageOf(back) == image);
}

// The copy adds neither a terminator nor padding: the dots after "abc" stay, and an empty text
// leaves the earlier "abc" in place.
TEST(HistoryRecordTest, DescriptionTextIsCopiedOverTheStart) {
  std::array<char, calibration::kDescriptionSize> area;
  area.fill('.');
  calibration::CopyTextToChars("abc", area);
  EXPECT_EQ(std::string(area.data(), 5), "abc..");
  calibration::CopyTextToChars("", area);
  EXPECT_EQ(std::string(area.data(), 5), "abc..");
}

// An imported comment longer than a line goes on in the next line: a line
// takes 150 characters of any width, and the last part goes over the start
// of its line, which keeps the characters after it.
TEST(HistoryRecordTest, DescriptionTextGoesOnInTheNextLineAfter150Characters) {
  for (int bytes = 1; bytes <= 4; ++bytes) {
    SCOPED_TRACE(std::to_string(bytes) + " bytes a character");
    std::array<char, calibration::kDescriptionSize> area;
    area.fill('.');
    // 153 characters fill one line of 150 and leave 3 for the next.
    const std::string text = test_support::WideText(bytes, 153);
    calibration::CopyTextToChars(text, area);
    const std::vector<std::string> lines = calibration::DescriptionLines(area);
    const std::string first = test_support::WideText(bytes, 150);
    EXPECT_EQ(lines[0], first);
    // The cut is made in bytes, 150 times the width of a character. The 3 characters left over and
    // 147 untouched dots make up the second line.
    EXPECT_EQ(lines[1], text.substr(first.size()) + std::string(147, '.'));
    EXPECT_EQ(lines[2], std::string(150, '.'));
  }
}

using FileLines = ModelFileTest;

// The first reuse class name tells which defaults the reader took: "New" for version 8000, "reuse
// class" otherwise. Extra text after the number, or a line without the word File, does not count
// as version 8000.
TEST_F(FileLines, ReuseDefaultsOnlyForVersion8000AndTrailerLinesAnywhere) {
  struct Case {
    std::string versionLine;
    std::string firstReuseClass;
  };
  const std::vector<Case> cases = {{"900 File Version:   8000", "New"},
                                   {"900 File Version:   7000", "reuse class"},
                                   {"900 File Version: 8000 x", "reuse class"},
                                   {"900 Version: 8000", "reuse class"}};
  for (const Case& c : cases) {
    std::vector<std::string> lines = {"999 Type", c.versionLine, "915 Date", "92 \"Versioned\""};
    RecomputeTrailer(lines);
    std::string path = dir_.File("v.mdl");
    WriteBytes(path, JoinLines(lines));
    // Cleared for each row, so that the count of one box below belongs to this load alone.
    boxes_.Clear();
    models::LoadResult r = modelfiles::DBLoad(path);
    ASSERT_EQ(r.error, 0) << c.versionLine;
    EXPECT_EQ(Trimmed(r.model->ReuseClassNames[1]), c.firstReuseClass) << c.versionLine;
    EXPECT_EQ(boxes_.Shown().size(), 1u) << "the 915 line shows error 2 once";
    models::ResetModelCatalogue();
  }
}

// The loader must be installed before the first look-up. The second look-up names the file by its
// absolute path and must give the same record, with the catalogue still holding one, so nothing
// was loaded twice.
TEST_F(FileLines, TheCatalogueLoadsModelFilesThroughTheReader) {
  auto model = FreshCocomo85();
  core::PadCopy("ByFile", model->ShortName);
  std::string path = dir_.File("byfile.mdl");
  ASSERT_TRUE(Write(*model, path));
  modelfiles::InstallModelFileLoader();
  models::LoadResult first = models::FindOrLoadModelByFile(path);
  ASSERT_EQ(first.error, 0);
  EXPECT_EQ(Trimmed(first.model->ShortName), "ByFile");
  models::LoadResult again = models::FindOrLoadModelByFile(fs::absolute(path).string());
  EXPECT_EQ(again.model, first.model);
  EXPECT_EQ(CatalogueSize(), 1);
}

}  // namespace
}  // namespace modelfile_test
