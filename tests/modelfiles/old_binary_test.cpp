// Old binary model files (".PELMAR 6.00"): checksum, conversion, and the
// refusal of records whose counts, indices or values the current record
// cannot take.
#include <algorithm>
#include <bit>

#include "ModelFileTestSupport.h"
#include "modelfiles/OldBinaryModel.h"

namespace modelfile_test {
namespace {

using modelfiles::OldBinaryRecord;

// An old record made from a model by the layout of the old format (written
// here from that layout, independently of the converter).
class OldRecord {
 public:
  // Copies the model into the old layout field by field. A test may then overwrite single fields
  // before it calls Bytes.
  explicit OldRecord(const ModelRecord& m) { Fill(m); }

  void U8(std::size_t at, int v) { b_[at] = static_cast<uint8_t>(v); }
  // Low byte first, as in the other multi-byte fields: 1000 is written as E8 03.
  void I16(std::size_t at, int v) {
    b_[at] = static_cast<uint8_t>(v);
    b_[at + 1] = static_cast<uint8_t>(v >> 8);
  }
  // The value is made unsigned before it is shifted, so negative numbers and float patterns with
  // the sign bit set are cut into bytes like the rest.
  void I32(std::size_t at, int32_t v) {
    for (int k = 0; k < 4; ++k) b_[at + k] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * k));
  }
  // Stores the bit pattern of the float, not its value rounded to an integer, so NaN and infinity
  // can be written too.
  void F32(std::size_t at, float v) { I32(at, std::bit_cast<int32_t>(v)); }
  // Writes the characters alone, without a length byte. Fields that carry a length write it
  // separately with U8.
  template <std::size_t N>
  void Chars(std::size_t at, const std::array<char, N>& text) {
    // The old record's texts take at most 255 bytes.
    for (std::size_t k = 0; k < std::min<std::size_t>(N, 255); ++k) b_[at + k] = static_cast<uint8_t>(text[k]);
  }

  // The record with its checksum word set.
  std::string Bytes() {
    // Adds the 16-bit words from byte 260 to byte 22337, low byte first, and lets the sum wrap at
    // 65536. The checksum word at 258 lies outside that range, so storing it doesn't change the
    // sum, and calling Bytes again gives the same result.
    uint16_t sum = 0;
    for (std::size_t at = 260; at <= 22336; at += 2) sum = static_cast<uint16_t>(sum + b_[at] + (b_[at + 1] << 8));
    I16(258, sum);
    return std::string(reinterpret_cast<const char*>(b_.data()), b_.size());
  }

 private:
  // The old format has seven phases and the current one eight. Index 5 has no old counterpart, so
  // old phases 5 and 6 correspond to current phases 6 and 7.
  static constexpr int kPhase[7] = {0, 1, 2, 3, 4, 6, 7};

  // Each number is a byte offset in the old record, and the tests below change fields at these
  // same offsets. An offset altered here has to be altered there as well.
  void Fill(const ModelRecord& m) {
    Chars(0, core::PadText255(".PELMAR 6.00 old model"));
    Chars(260, core::PadName255("OLD_MODEL"));
    Chars(515, m.LongName);
    Chars(770, m.ProcessModel);
    Chars(1025, m.Year);
    Chars(1029, m.Description);
    U8(1544, m.DefaultMode);
    U8(1545, m.DefaultCalcModel);
    U8(1546, m.ModelKind);
    for (int i = 0; i < 5; ++i) U8(1547 + i, m.DefaultScaleRatings[i]);
    // Five factors of eight ratings, 4 bytes each, take 160 bytes, so the table ends at 1712,
    // where the next field starts.
    for (int i = 0; i < 5; ++i)
      for (int r = 0; r < 8; ++r) F32(1552 + 4 * (8 * i + r), m.ScaleFactorWeights[i][r]);
    U8(1712, m.Currency.Length);
    U8(1713, m.Currency.Chars[0]);
    for (int i = 0; i < 4; ++i) U8(1715 + i, m.ApmRatings[i]);
    for (int i = 0; i < 2; ++i) U8(1719 + i, m.MnApmRatings[i]);
    F32(1724, m.ApmValue);
    F32(1732, m.MnApmValue);
    I16(1736, m.HoursPerPM);
    // Three parallel tables of 44 slots. The current record has 56 slots, and the last 12 have no
    // place in the old layout.
    for (int d = 0; d < 44; ++d) {
      U8(1738 + d, m.DriverDefaultRated[d]);
      U8(1782 + d, m.DriverDefaultRating[d]);
      F32(1828 + 4 * d, m.DriverDefaultValue[d]);
    }
    U8(2006, m.AaSetting);
    U8(2010, m.SuSetting);
    U8(2014, m.UnfmSetting);
    U8(2020, m.MnSuSetting);
    U8(2024, m.MnUnfmSetting);
    // Not the model's own costs but a different figure for each phase, so the conversion test can
    // see where each one lands: the sixth, 6000, must turn up at index 6.
    for (int p = 0; p < 7; ++p) I32(2044 + 4 * p, 1000 * (p + 1));
    for (int c = 0; c < 5; ++c) F32(2072 + 4 * c, m.SizeClassBounds[c]);
    // The current record counts labour classes from 1 and the file from 0, hence k - 1 in the
    // offset.
    for (int k = 1; k <= 12; ++k) Chars(2092 + 17 * (k - 1), m.LaborClassNames[k]);
    for (int t = 0; t < 5; ++t)
      for (int j = 0; j < 3; ++j) U8(2867 + 3 * t + j, m.FunctionPointWeights[t][j]);
    F32(2884, m.PcafValue);
    // Fifteen values in a row become three groups of five: value 7 is element [1][2].
    for (int i = 0; i < 15; ++i) F32(2888 + 4 * i, m.DegreesOfInfluence[i / 5][i % 5]);
    I16(2950, m.DsiPerFp);
    U8(2952, m.DefaultLanguage);
    for (int k = 1; k <= 12; ++k) {
      I16(2954 + 2 * (k - 1), m.LanguageDsiPerFp[k]);
      // Each name takes 15 bytes, a length byte and then 14 characters. The length is written as
      // the full 14, so blanks at the end count as part of the name.
      U8(2978 + 15 * (k - 1), 14);
      for (int c = 0; c < 14; ++c) U8(2979 + 15 * (k - 1) + c, m.LanguageNames[k].Chars[c]);
    }
    FillTables(m);
    FillDrivers(m);
    FillPhases(m);
  }

  void FillTables(const ModelRecord& m) {
    // The offset runs through mode, phase, activity and column, with the last changing fastest.
    // For mode 1, phase 2, activity 3 and column 4 it is ((7 + 2) * 12 + 2) * 5 + 4 = 554 floats,
    // which gives byte 3160 + 2216 = 5376.
    for (int mode = 0; mode < 3; ++mode)
      for (int p = 0; p < 7; ++p)
        for (int a = 1; a <= 12; ++a)
          for (int c = 0; c < 5; ++c)
            F32(3160 + 4 * (((7 * mode + p) * 12 + a - 1) * 5 + c), m.ActivityDistribution[mode][kPhase[p]][a][c]);
    // These four tables hold six phases, not seven, so kPhase is used only up to current phase 6.
    // They share one shape, and one cell offset serves them all: 3 * 6 * 5 floats, or 360 bytes
    // each.
    for (int mode = 0; mode < 3; ++mode)
      for (int p = 0; p < 6; ++p)
        for (int c = 0; c < 5; ++c) {
          std::size_t cell = 4 * ((6 * mode + p) * 5 + c);
          F32(8200 + cell, m.PhaseEffortDistribution[mode][kPhase[p]][c]);
          F32(8668 + cell, m.PhaseScheduleDistribution[mode][kPhase[p]][c]);
          F32(17476 + cell, m.AdaPhaseEffortAtApm0[mode][kPhase[p]][c]);
          F32(17836 + cell, m.AdaPhaseScheduleAtApm0[mode][kPhase[p]][c]);
        }
    // Splits the flat index into three indices of 0 to 2: value 14 is element [1][1][2].
    for (int i = 0; i < 27; ++i) F32(8560 + 4 * i, m.Equations[i / 9][(i / 3) % 3][i % 3]);
    for (int r = 0; r < 8; ++r) {
      // The file holds phases 1 to 4 without a slot for index 0, hence p - 1 in the offsets.
      for (int p = 1; p <= 4; ++p) {
        F32(18196 + 4 * (4 * r + p - 1), m.AdaAcapPhaseAtApm0[r][p]);
        F32(18324 + 4 * (4 * r + p - 1), m.AdaPcapPhaseAtApm0[r][p]);
      }
      F32(18452 + 4 * r, m.AdaAcapMaintAtApm0[r]);
      F32(18484 + 4 * r, m.AdaPcapMaintAtApm0[r]);
      F32(18516 + 4 * r, m.AdaAcapDevAtApm0[r]);
      F32(18548 + 4 * r, m.AdaPcapDevAtApm0[r]);
      F32(18740 + 4 * r, m.ScedScheduleFactor[r]);
      // Here the size class is the outer index and the rating the inner one, so the offset is 8 *
      // c + r.
      for (int c = 0; c < 5; ++c) F32(18580 + 4 * (8 * c + r), m.ModpMaintBySize[c][r]);
    }
  }

  void FillDrivers(const ModelRecord& m) {
    for (int d = 0; d < 44; ++d) {
      for (int r = 0; r < 8; ++r) {
        // Four phases for each rating. The current record also has an index 5, for which the old
        // layout has no value.
        for (int p = 1; p <= 4; ++p) F32(9028 + 4 * ((8 * d + r) * 4 + p - 1), m.PhaseMultipliers[d][r][p]);
        F32(14660 + 4 * (8 * d + r), m.MaintMultipliers[d][r]);
        F32(16068 + 4 * (8 * d + r), m.DevMultipliers[d][r]);
      }
      // Two tables of the same shape, first the fixed abbreviations and then the current ones. An
      // entry is a length byte and four characters, so 44 entries take 220 bytes and the second
      // table starts right after the first.
      for (std::size_t at : {18772u, 18992u}) {
        const auto& abbrev = at == 18772u ? m.DriverAbbrevFixed[d] : m.DriverAbbrev[d];
        U8(at + 5 * d, abbrev.Length);
        for (int c = 0; c < 4; ++c) U8(at + 5 * d + 1 + c, abbrev.Chars[c]);
      }
      U8(19212 + d, m.DriverEnabled[d]);
      // Rows and columns are 16-bit values, so their offsets step by 2.
      I16(19256 + 2 * d, m.DriverRow[d]);
      I16(19344 + 2 * d, m.DriverColumn[d]);
      Chars(19432 + 50 * d, m.DriverLongName[d]);
    }
  }

  void FillPhases(const ModelRecord& m) {
    // Names and abbreviations are taken through kPhase, so nothing is written for current phase 5,
    // and the converter has to supply its texts.
    for (int p = 0; p < 7; ++p) {
      Chars(21632 + 24 * p, m.PhaseNames[kPhase[p]]);
      Chars(21800 + 2 * p, m.PhaseAbbrev[kPhase[p]]);
    }
    U8(21814, m.PhaseCount);
    U8(21815, 7);  // becomes milestone 8
    U8(21817, m.PdwStartPermitted);
    U8(21818, m.DefaultStartPoint);
    U8(21819, m.TimeReportsEnabled);
    for (int a = 1; a <= 12; ++a) Chars(21820 + 25 * (a - 1), m.ActivityNames[a]);
    I16(22120, m.ActivityCount);
    for (int i = 0; i < 4; ++i) Chars(22122 + 3 * i, m.StartPointAbbrev[i]);
    // Milestones 0 to 6 keep their index. The eighth entry, at 22134 + 21 = 22155, comes from
    // current milestone 8, because milestone 7 has no old counterpart.
    for (int i = 0; i < 7; ++i) Chars(22134 + 3 * i, m.MilestoneAbbrev[i]);
    Chars(22155, m.MilestoneAbbrev[8]);
    for (int i = 0; i < 4; ++i) Chars(22158 + 50 * i, m.StartPointNames[i]);
  }

  // Starts as zeros, so the fields that Fill leaves out, such as PACT at 2032 and the labour mix
  // at 2776, hold 0 until a test writes them.
  OldBinaryRecord b_{};
};

// A test builds an OldRecord from the built-in COCOMO_85, changes what it needs, and passes it to
// Load, which writes it to path_ and reads it with the same DBLoad that reads text models. source_
// stays as it was and serves as the reference for the converted values.
class OldBinary : public ModelFileTest {
 protected:
  void SetUp() override {
    ModelFileTest::SetUp();
    source_ = FreshCocomo85();
    path_ = dir_.File("old.db");
  }
  // Bytes computes the checksum after the test has made its changes, so an altered field is judged
  // by its value and not refused for a wrong sum. Bytes also writes into the record, which is why
  // it is passed by non-const reference.
  models::LoadResult Load(OldRecord& old, const std::string& tail = "") {
    WriteBytes(path_, old.Bytes() + tail);
    return modelfiles::DBLoad(path_);
  }
  std::unique_ptr<ModelRecord> source_;
  std::string path_;
};

TEST_F(OldBinary, ARecordIsConvertedWithTheDefaultsOfWhatItLacks) {
  OldRecord old(*source_);
  // The tail follows the complete record and must have no effect on the result.
  models::LoadResult r = Load(old, "a second record is never read");
  ASSERT_EQ(r.error, 0) << boxes_.LastText();
  const ModelRecord& m = *r.model;
  EXPECT_EQ(Trimmed(m.ShortName), "OLD_MODEL");
  EXPECT_EQ(Trimmed(m.Signature), ".PELMAR 6.00 old model");
  EXPECT_EQ(Trimmed(m.PhaseNames[5]), "Unused Phase 5");
  EXPECT_EQ(std::string(m.PhaseAbbrev[5].data(), 2), "P5");
  EXPECT_EQ(Trimmed(m.PhaseNames[6]), "Unused Tax");
  // The old phases are spread around the unused phase 5, which costs nothing.
  EXPECT_EQ(m.CostPerPM, (std::array<int32_t, 8>{1000, 2000, 3000, 4000, 5000, 0, 6000, 7000}));
  // The record says 7. With a milestone inserted at index 7, the old last one moves up to 8.
  EXPECT_EQ(m.LastMilestone, 8);
  EXPECT_EQ(std::string(m.MilestoneAbbrev[7].data(), 3), "p5M");
  EXPECT_EQ(Trimmed(m.ActivityNames[13]), "unused activity");
  EXPECT_EQ(m.SizeDivisor, 1000);
  EXPECT_EQ(m.ProxyCount, 1);
  EXPECT_EQ(m.ComplexityCount, 1);
  EXPECT_EQ(m.ReuseClassCount, 1);
  EXPECT_EQ(m.ProxiesEnabled, 0);
  EXPECT_EQ(Trimmed(m.ReuseClassNames[6]), "reuse flavor");
  EXPECT_EQ(m.VisiblePages[5], 0);
  EXPECT_EQ(m.VisiblePages[12], 0);
  EXPECT_EQ(m.VisiblePages[11], 1);
  EXPECT_EQ(m.ModelEffortFilter[7][20], 100);
  // Phase 5 didn't exist in the old record, so it must get no share of the effort in any mode or
  // column.
  for (int mode = 0; mode < 3; ++mode)
    for (int c = 0; c < 5; ++c) EXPECT_EQ(m.PhaseEffortDistribution[mode][5][c], 0);
  // Driver slots 44 to 55 keep the values of COCOMO_85.
  for (int d = 44; d < 56; ++d) {
    EXPECT_EQ(m.DevMultipliers[d], source_->DevMultipliers[d]) << d;
    EXPECT_EQ(m.DriverLongName[d], source_->DriverLongName[d]) << d;
  }
  EXPECT_EQ(m.DevMultipliers[0], source_->DevMultipliers[0]);
  // Phase 4 is copied from the record, while phase 5, which the record lacks, is 0.
  EXPECT_EQ(m.PhaseMultipliers[0][1][5], 0);
  EXPECT_EQ(m.PhaseMultipliers[0][1][4], source_->PhaseMultipliers[0][1][4]);
  // The model keeps the absolute path of its file, padded to the length of the field.
  EXPECT_EQ(m.FileName, core::PadText255(fs::absolute(path_).string()));
}

TEST_F(OldBinary, AConvertedModelIsSavedAndReadBackUnchanged) {
  OldRecord old(*source_);
  models::LoadResult r = Load(old);
  ASSERT_EQ(r.error, 0);
  // A copy, so its link, checksum and file name can be changed for the comparison, and it does not
  // depend on the catalogue that is emptied below.
  ModelRecord converted = *r.model;
  converted.Next = nullptr;
  converted.Checksum = 0;  // the stored word of the binary record; text files do not carry it
  // Emptied so that the model read back doesn't meet its twin of the same name in the catalogue.
  models::ResetModelCatalogue();
  std::string text = dir_.File("converted.mdl");
  // The record read back names the text file as its source, so the copy must name it too, or the
  // images would differ in that field.
  core::PadCopy(fs::absolute(text).string(), converted.FileName);
  ASSERT_TRUE(Write(converted, text));
  models::LoadResult back = modelfiles::DBLoad(text);
  ASSERT_EQ(back.error, 0) << boxes_.LastText();
  EXPECT_EQ(Differences(models::ModelImageOf(converted), models::ModelImageOf(*back.model), true), "");
}

TEST_F(OldBinary, AWrongChecksumOrAShortFileIsRefused) {
  OldRecord old(*source_);
  std::string bytes = old.Bytes();
  // Flips the lowest bit of one byte inside the summed range after the checksum was stored. The
  // sum changes by 1 and no longer matches.
  bytes[5000] ^= 1;
  WriteBytes(path_, bytes);
  EXPECT_EQ(modelfiles::DBLoad(path_).error, 26);
  // Computed anew from the unaltered record, so the checksum is right and only the length is at
  // fault.
  WriteBytes(path_, old.Bytes().substr(0, 22359));
  EXPECT_EQ(modelfiles::DBLoad(path_).error, 25);
  EXPECT_EQ(CatalogueSize(), 0);
}

// A field out of its bounds refuses the file with error 32, told in one box
// that names the file, the field, its value and what it may hold (a name the
// programs cannot use: the file and the rule).
TEST_F(OldBinary, FieldsOutOfTheirBoundsRefuseTheFileWithError32) {
  // An empty why stands for a name that breaks the naming rule, where the box shows that rule in
  // place of a field and its range.
  struct Fault {
    std::string what;
    std::function<void(OldRecord&)> apply;
    std::string why;  // after "Model file <path> not loaded: "
  };
  const std::string range = "; it must lie between ";
  // The messages count in two ways. Cost driver slots start at 0, so offset 2 * 3 is slot 3, but
  // table values start at 1, so 16068 + 40, the float with index 10, is multiplier 11. Bounds are
  // also compared in whole thousands: 7900 for class 1 rounds to 8000, which leaves the 8000 of
  // class 2 no longer above it.
  const std::vector<Fault> faults = {
      {"phase count 9", [](OldRecord& o) { o.U8(21814, 9); }, "the number of phases is 9" + range + "2 and 4"},
      {"phase count 1", [](OldRecord& o) { o.U8(21814, 1); }, "the number of phases is 1" + range + "2 and 4"},
      {"phase count 5, which would become 6", [](OldRecord& o) { o.U8(21814, 5); },
       "the number of phases is 5" + range + "2 and 4"},
      {"last milestone 3", [](OldRecord& o) { o.U8(21815, 3); }, "the last milestone is 3" + range + "4 and 7"},
      {"last milestone 200", [](OldRecord& o) { o.U8(21815, 200); }, "the last milestone is 200" + range + "4 and 7"},
      {"no activities", [](OldRecord& o) { o.I16(22120, 0); }, "the number of activities is 0" + range + "1 and 12"},
      {"13 activities", [](OldRecord& o) { o.I16(22120, 13); }, "the number of activities is 13" + range + "1 and 12"},
      {"driver row 11", [](OldRecord& o) { o.I16(19256 + 2 * 3, 11); },
       "the row of cost driver slot 3 is 11" + range + "1 and 10"},
      {"driver column 0", [](OldRecord& o) { o.I16(19344 + 2 * 40, 0); },
       "the column of cost driver slot 40 is 0" + range + "1 and 3"},
      {"default rating 7", [](OldRecord& o) { o.U8(1782 + 2, 7); },
       "the default rating of cost driver slot 2 is 7" + range + "0 and 6"},
      {"scale-factor rating 0", [](OldRecord& o) { o.U8(1547 + 4, 0); },
       "the default rating of scale factor 5 is 0" + range + "1 and 6"},
      {"APM rating 6", [](OldRecord& o) { o.U8(1715, 6); }, "APM worksheet rating 1 is 6" + range + "0 and 5"},
      {"hours per month 0", [](OldRecord& o) { o.I16(1736, 0); },
       "the hours per person-month is 0" + range + "1 and 999"},
      {"model kind 4", [](OldRecord& o) { o.U8(1546, 4); }, "the model kind is 4" + range + "0 and 3"},
      {"mode 3", [](OldRecord& o) { o.U8(1544, 3); }, "the default development mode is 3" + range + "0 and 2"},
      {"calculation model 2", [](OldRecord& o) { o.U8(1545, 2); },
       "the default calculation model is 2" + range + "0 and 1"},
      {"default language 13", [](OldRecord& o) { o.U8(2952, 13); }, "the default language is 13" + range + "1 and 12"},
      {"bounds descending", [](OldRecord& o) { o.F32(2072 + 8, 1000); },
       "the bound of size class 3 is 1000; it must be above the bound before it"},
      {"bounds equal in thousands", [](OldRecord& o) { o.F32(2072, 7900); },
       "the bound of size class 2 is 8000; in whole thousands it must be above the bound before it"},
      {"a bound that is not a number", [](OldRecord& o) { o.F32(2072 + 16, std::nanf("")); },
       "the bound of size class 5 is not a number; it must be at least 500 and below 32767500"},
      {"an infinite multiplier", [](OldRecord& o) { o.F32(16068 + 40, INFINITY); },
       "development multiplier 11 is infinite; it must be a number"},
      {"currency of two characters", [](OldRecord& o) { o.U8(1712, 2); },
       "the length of the currency symbol is 2" + range + "0 and 1"},
      {"language name of 15 characters", [](OldRecord& o) { o.U8(2978, 15); },
       "the length of the name of language 1 is 15" + range + "0 and 14"},
      {"abbreviation of 5 characters", [](OldRecord& o) { o.U8(18992 + 5 * 6, 5); },
       "the length of the abbreviation of cost driver slot 6 is 5" + range + "0 and 4"},
      {"start point PDW without PDW starts", [](OldRecord& o) { o.U8(21817, 0); o.U8(21818, 2); },
       "the default start point is 2, a start that the model does not permit"},
      {"a multiplier of 10", [](OldRecord& o) { o.F32(16068 + 4 * 9, 10); },
       "development multiplier 10 is 10" + range + "0 and 9.99991"},
      {"a percentage of 1000", [](OldRecord& o) { o.I16(2032, 1000); }, "PACT is 1000" + range + "0 and 999"},
      {"a share of 0 in a phase in use", [](OldRecord& o) { o.F32(8200 + 4 * 5, 0); },
       "phase effort distribution value 6 is 0" + range + "0.0009 and 100.0001"},
      {"a schedule factor of 0", [](OldRecord& o) { o.F32(18740 + 4 * 2, 0); },
       "SCED schedule factor 3 is 0" + range + "0.000099 and 9.99991"},
      {"a labour mix of 101", [](OldRecord& o) { o.U8(2776 + 7 * 3, 101); },
       "labour mix value 15 is 101" + range + "0 and 100"},
      {"SU setting 3", [](OldRecord& o) { o.U8(2010, 3); }, "the SU setting is 3; it must be 2 or lie between 4 and 8"},
      {"two drivers with one abbreviation", [](OldRecord& o) { o.U8(18992 + 5 * 1 + 1, 'A'); o.U8(18992 + 5 * 1 + 2, 'C');
                                                                 // Together these writes spell ACAP, the abbreviation
                                                                 // of slot 0, into slot 1. The length byte before the
                                                                 // letters keeps its value.
                                                                 o.U8(18992 + 5 * 1 + 3, 'A'); o.U8(18992 + 5 * 1 + 4, 'P'); },
       "the abbreviations of cost driver slots 0 and 1 are both \"ACAP\"; enabled drivers have abbreviations of their "
       "own"},
      // A name the programs cannot use, told with the rule.
      {"a double quote in the name", [](OldRecord& o) { o.Chars(260, core::PadText255("Say \"hi\"")); }, ""},
      {"a blank name", [](OldRecord& o) { o.Chars(260, core::PadText255("")); }, ""},
  };
  for (const Fault& f : faults) {
    // A new record for each fault, so that no earlier fault remains and the message can only
    // concern this one.
    OldRecord old(*source_);
    f.apply(old);
    boxes_.Clear();
    const models::LoadResult loaded = Load(old);
    EXPECT_EQ(loaded.error, 32) << f.what;
    EXPECT_EQ(CatalogueSize(), 0) << f.what;
    // One box, which names the file; the caller adds none.
    const std::string file = "Model file " + fs::absolute(path_).string() + " not loaded";
    EXPECT_EQ(boxes_.Shown().size(), 1u) << f.what;
    // A broken name rule follows a colon and a line break, while any other reason follows on the
    // same line and ends with a full stop.
    EXPECT_EQ(boxes_.LastText(), f.why.empty() ? file + ":\n" + models::kModelNameRule : file + ": " + f.why + ".")
        << f.what;
    // Tells the caller that the user has already seen the reason.
    EXPECT_TRUE(loaded.told) << f.what;
  }
}

}  // namespace
}  // namespace modelfile_test
