// The raw image of the model record: field offsets, the round trip and the
// checksum over its fixed byte range.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/Globals.h"
#include "models/BuiltinCocomo85.h"
#include "models/ModelRecord.h"

namespace {

using models::ModelImage;
using models::ModelRecord;

// Pins the byte layout of the model record and the rules around it. A table of cases sets one
// field at a time, and ModelImageOf and ReadModelImage are checked against it and against each
// other. Further tests fix what stays out of the image, which bytes the checksum counts, and how
// records are allocated, copied and freed. A checksum must be computed before it is stored and the
// image taken after that. The allocation tests also share the failure counter and
// core::MemoryStatus, so the order of their calls matters.
struct OffsetCase {
  const char* field;
  // Receives a zero record and changes a single field, so each nonzero byte in the image must come
  // from that field.
  std::function<void(ModelRecord&)> set;
  // Position of the first expected byte, counted from the start of the image; offset plus byte
  // count must stay within the image.
  std::size_t offset;
  // Expected bytes in image order, low byte first: 152 becomes 0x98 0x00, and -2 in a 16-bit field
  // becomes 0xFE 0xFF. Trailing zeros may be left out, since the rest is expected to be zero
  // anyway.
  std::vector<uint8_t> bytes;
};

// Each case writes one value into a zero record; the image must hold exactly
// the given bytes at the documented offset and nothing anywhere else.
std::vector<OffsetCase> OffsetCases() {
  // Cases at the first and last element of a table fix its size and index base. PhaseMultipliers
  // starts at 22124 with phase 1, so phase 0 has no place in the image. With 8 ratings, 5 phases
  // and 4 bytes a cell, [55][7][5] lies ((55 * 8 + 7) * 5 + 4) * 4 = 8956 bytes further, at 31080.
  // The next table, MaintMultipliers, begins at 31084, which puts its [0][1] at 31088.
  return {
      {"Signature first", [](ModelRecord& r) { r.Signature[0] = '.'; }, 0, {0x2E}},
      {"FileName last", [](ModelRecord& r) { r.FileName[254] = 'z'; }, 509, {'z'}},
      {"AutoLoaded", [](ModelRecord& r) { r.AutoLoaded = 1; }, 516, {1}},
      {"Modified", [](ModelRecord& r) { r.Modified = 1; }, 517, {1}},
      {"Marker", [](ModelRecord& r) { r.Marker = {'A', 'B', 'C', 'D'}; }, 521, {'A', 'B', 'C', 'D'}},
      {"Checksum", [](ModelRecord& r) { r.Checksum = 0x1234; }, 526, {0x34, 0x12}},
      {"ShortName first", [](ModelRecord& r) { r.ShortName[0] = 'C'; }, 528, {'C'}},
      {"LongName registered sign", [](ModelRecord& r) { r.LongName[6] = '\xAE'; }, 789, {0xAE}},
      {"ProcessModel first", [](ModelRecord& r) { r.ProcessModel[0] = 'W'; }, 1038, {'W'}},
      {"Year", [](ModelRecord& r) { r.Year = {'1', '9', '8', '5'}; }, 1293, {'1', '9', '8', '5'}},
      {"Description last", [](ModelRecord& r) { r.Description[254] = 'x'; }, 1551, {'x'}},
      {"DefaultMode", [](ModelRecord& r) { r.DefaultMode = 2; }, 1552, {2}},
      {"ModelKind", [](ModelRecord& r) { r.ModelKind = 3; }, 1554, {3}},
      {"DefaultScaleRatings[4]", [](ModelRecord& r) { r.DefaultScaleRatings[4] = 6; }, 1559, {6}},
      {"ScaleFactorWeights[1][2]", [](ModelRecord& r) { r.ScaleFactorWeights[1][2] = 1.0f; },
       1600, {0x00, 0x00, 0x80, 0x3F}},
      {"Currency", [](ModelRecord& r) { r.Currency = {1, {'$'}}; }, 1720, {0x01, '$'}},
      {"ApmRatings[3]", [](ModelRecord& r) { r.ApmRatings[3] = 5; }, 1726, {5}},
      {"MnApmRatings[1]", [](ModelRecord& r) { r.MnApmRatings[1] = 5; }, 1728, {5}},
      {"ApmValue", [](ModelRecord& r) { r.ApmValue = 2.0f; }, 1732, {0x00, 0x00, 0x00, 0x40}},
      {"MnApmValue", [](ModelRecord& r) { r.MnApmValue = -2.0f; }, 1740, {0x00, 0x00, 0x00, 0xC0}},
      {"HoursPerPM", [](ModelRecord& r) { r.HoursPerPM = 152; }, 1744, {0x98, 0x00}},
      {"DriverDefaultRating[55]", [](ModelRecord& r) { r.DriverDefaultRating[55] = 6; }, 1857, {6}},
      {"DriverDefaultValue[55]", [](ModelRecord& r) { r.DriverDefaultValue[55] = -1.0f; }, 2080,
       {0x00, 0x00, 0x80, 0xBF}},
      {"Brak", [](ModelRecord& r) { r.Brak = 999; }, 2084, {0xE7, 0x03}},
      {"AaValue negative", [](ModelRecord& r) { r.AaValue = -2; }, 2088, {0xFE, 0xFF}},
      {"MnUnfmSetting", [](ModelRecord& r) { r.MnUnfmSetting = 8; }, 2104, {8}},
      {"MnUnfmValue", [](ModelRecord& r) { r.MnUnfmValue = 1.0f; }, 2108, {0x00, 0x00, 0x80, 0x3F}},
      {"AdaptPercent[2]", [](ModelRecord& r) { r.AdaptPercent[2] = 300; }, 2120, {0x2C, 0x01}},
      {"Cpi", [](ModelRecord& r) { r.Cpi = 5; }, 2122, {5}},
      {"CostPerPM[7]", [](ModelRecord& r) { r.CostPerPM[7] = 999999; }, 2152, {0x3F, 0x42, 0x0F, 0x00}},
      {"LaborClassNames[1] first", [](ModelRecord& r) { r.LaborClassNames[1][0] = 'P'; }, 2176, {'P'}},
      {"LaborClassNames[12] last", [](ModelRecord& r) { r.LaborClassNames[12][16] = 'q'; }, 2379, {'q'}},
      {"LaborRates[1][1]", [](ModelRecord& r) { r.LaborRates[1][1] = 0x01020304; }, 2380,
       {0x04, 0x03, 0x02, 0x01}},
      {"LaborRates[12][10]", [](ModelRecord& r) { r.LaborRates[12][10] = -1; }, 2856,
       {0xFF, 0xFF, 0xFF, 0xFF}},
      {"LaborMix[12][7]", [](ModelRecord& r) { r.LaborMix[12][7] = 55; }, 2963, {55}},
      {"FunctionPointWeights[4][2]", [](ModelRecord& r) { r.FunctionPointWeights[4][2] = 25; }, 2978, {25}},
      {"PcafFromInfluence", [](ModelRecord& r) { r.PcafFromInfluence = 1; }, 2979, {1}},
      {"DegreesOfInfluence[2][4]", [](ModelRecord& r) { r.DegreesOfInfluence[2][4] = 2.5f; }, 3040,
       {0x00, 0x00, 0x20, 0x40}},
      {"DsiPerFp", [](ModelRecord& r) { r.DsiPerFp = 100; }, 3046, {0x64, 0x00}},
      {"DefaultLanguage", [](ModelRecord& r) { r.DefaultLanguage = 12; }, 3048, {12}},
      {"LanguageDsiPerFp[1]", [](ModelRecord& r) { r.LanguageDsiPerFp[1] = 125; }, 3050, {0x7D, 0x00}},
      {"LanguageDsiPerFp[12]", [](ModelRecord& r) { r.LanguageDsiPerFp[12] = 27; }, 3072, {0x1B, 0x00}},
      {"LanguageNames[1]", [](ModelRecord& r) { r.LanguageNames[1] = {14, {'C'}}; }, 3074, {0x0E, 'C'}},
      {"LanguageNames[12]", [](ModelRecord& r) { r.LanguageNames[12] = {14, {'V'}}; }, 3239, {0x0E, 'V'}},
      {"ModelEffortFilter[0][1]", [](ModelRecord& r) { r.ModelEffortFilter[0][1] = 100; }, 3254, {0x64, 0}},
      {"ModelEffortFilter[7][20]", [](ModelRecord& r) { r.ModelEffortFilter[7][20] = 100; }, 3572, {0x64, 0}},
      {"ModelScheduleFilter[0][1]", [](ModelRecord& r) { r.ModelScheduleFilter[0][1] = 100; }, 3574, {0x64, 0}},
      {"ActivityDistribution first", [](ModelRecord& r) { r.ActivityDistribution[0][0][1][0] = 1.0f; },
       3896, {0x00, 0x00, 0x80, 0x3F}},
      {"ActivityDistribution last", [](ModelRecord& r) { r.ActivityDistribution[2][7][36][4] = 1.0f; },
       21172, {0x00, 0x00, 0x80, 0x3F}},
      {"PhaseEffortDistribution first", [](ModelRecord& r) { r.PhaseEffortDistribution[0][0][0] = 1.0f; },
       21176, {0x00, 0x00, 0x80, 0x3F}},
      {"Equations schedule exponent embedded", [](ModelRecord& r) { r.Equations[1][2][1] = 1.0f; },
       21660, {0x00, 0x00, 0x80, 0x3F}},
      {"PhaseScheduleDistribution last", [](ModelRecord& r) { r.PhaseScheduleDistribution[2][6][4] = 1.0f; },
       22120, {0x00, 0x00, 0x80, 0x3F}},
      {"PhaseMultipliers[0][0][1]", [](ModelRecord& r) { r.PhaseMultipliers[0][0][1] = 1.0f; }, 22124,
       {0x00, 0x00, 0x80, 0x3F}},
      {"PhaseMultipliers[55][7][5]", [](ModelRecord& r) { r.PhaseMultipliers[55][7][5] = 1.0f; }, 31080,
       {0x00, 0x00, 0x80, 0x3F}},
      {"MaintMultipliers[0][1]", [](ModelRecord& r) { r.MaintMultipliers[0][1] = 1.0f; }, 31088,
       {0x00, 0x00, 0x80, 0x3F}},
      {"DevMultipliers[55][7]", [](ModelRecord& r) { r.DevMultipliers[55][7] = 1.0f; }, 34664,
       {0x00, 0x00, 0x80, 0x3F}},
      {"AdaPhaseEffortAtApm0 first", [](ModelRecord& r) { r.AdaPhaseEffortAtApm0[0][0][0] = 1.0f; }, 34668,
       {0x00, 0x00, 0x80, 0x3F}},
      {"AdaPhaseScheduleAtApm0 first", [](ModelRecord& r) { r.AdaPhaseScheduleAtApm0[0][0][0] = 1.0f; },
       35088, {0x00, 0x00, 0x80, 0x3F}},
      {"AdaAcapPhaseAtApm0[7][5]", [](ModelRecord& r) { r.AdaAcapPhaseAtApm0[7][5] = 1.0f; }, 35664,
       {0x00, 0x00, 0x80, 0x3F}},
      {"AdaPcapPhaseAtApm0[0][1]", [](ModelRecord& r) { r.AdaPcapPhaseAtApm0[0][1] = 1.0f; }, 35668,
       {0x00, 0x00, 0x80, 0x3F}},
      {"AdaAcapMaintAtApm0[0]", [](ModelRecord& r) { r.AdaAcapMaintAtApm0[0] = 1.0f; }, 35828,
       {0x00, 0x00, 0x80, 0x3F}},
      {"AdaPcapMaintAtApm0[0]", [](ModelRecord& r) { r.AdaPcapMaintAtApm0[0] = 1.0f; }, 35860,
       {0x00, 0x00, 0x80, 0x3F}},
      {"AdaAcapDevAtApm0[0]", [](ModelRecord& r) { r.AdaAcapDevAtApm0[0] = 1.0f; }, 35892,
       {0x00, 0x00, 0x80, 0x3F}},
      {"AdaPcapDevAtApm0[7]", [](ModelRecord& r) { r.AdaPcapDevAtApm0[7] = 1.0f; }, 35952,
       {0x00, 0x00, 0x80, 0x3F}},
      {"ModpMaintBySize[4][7]", [](ModelRecord& r) { r.ModpMaintBySize[4][7] = 1.0f; }, 36112,
       {0x00, 0x00, 0x80, 0x3F}},
      {"ScedScheduleFactor[6]", [](ModelRecord& r) { r.ScedScheduleFactor[6] = 1.0f; }, 36140,
       {0x00, 0x00, 0x80, 0x3F}},
      {"DriverAbbrevFixed[0]", [](ModelRecord& r) { r.DriverAbbrevFixed[0] = {4, {'A', 'C', 'A', 'P'}}; },
       36148, {4, 'A', 'C', 'A', 'P'}},
      {"DriverAbbrev[55]", [](ModelRecord& r) { r.DriverAbbrev[55] = {4, {'C', 'D', '9', '9'}}; }, 36703,
       {4, 'C', 'D', '9', '9'}},
      {"DriverEnabled[55]", [](ModelRecord& r) { r.DriverEnabled[55] = 1; }, 36763, {1}},
      {"DriverRow[0]", [](ModelRecord& r) { r.DriverRow[0] = 10; }, 36764, {10, 0}},
      {"DriverColumn[55]", [](ModelRecord& r) { r.DriverColumn[55] = 3; }, 36986, {3, 0}},
      {"DriverLongName[55] first", [](ModelRecord& r) { r.DriverLongName[55][0] = 'U'; }, 39738, {'U'}},
      {"PhaseNames[7] first", [](ModelRecord& r) { r.PhaseNames[7][0] = 'M'; }, 39956, {'M'}},
      {"PhaseAbbrev[7]", [](ModelRecord& r) { r.PhaseAbbrev[7] = {'M', 'N'}; }, 39994, {'M', 'N'}},
      {"PhaseCount", [](ModelRecord& r) { r.PhaseCount = 4; }, 39996, {4}},
      {"LastMilestone", [](ModelRecord& r) { r.LastMilestone = 6; }, 39997, {6}},
      {"TaxPhaseEnabled", [](ModelRecord& r) { r.TaxPhaseEnabled = 1; }, 39998, {1}},
      {"PdwStartPermitted", [](ModelRecord& r) { r.PdwStartPermitted = 1; }, 39999, {1}},
      {"DefaultStartPoint", [](ModelRecord& r) { r.DefaultStartPoint = 3; }, 40000, {3}},
      {"TimeReportsEnabled", [](ModelRecord& r) { r.TimeReportsEnabled = 1; }, 40001, {1}},
      {"ActivityNames[1] first", [](ModelRecord& r) { r.ActivityNames[1][0] = 'R'; }, 40002, {'R'}},
      {"ActivityNames[36] first", [](ModelRecord& r) { r.ActivityNames[36][0] = 'u'; }, 40877, {'u'}},
      {"ActivityCount", [](ModelRecord& r) { r.ActivityCount = 36; }, 40902, {36, 0}},
      {"StartPointAbbrev[3]", [](ModelRecord& r) { r.StartPointAbbrev[3] = {'P', 'D', 'R'}; }, 40913,
       {'P', 'D', 'R'}},
      {"MilestoneAbbrev[8]", [](ModelRecord& r) { r.MilestoneAbbrev[8] = {'T', 'A', 'X'}; }, 40940,
       {'T', 'A', 'X'}},
      {"StartPointNames[3] first", [](ModelRecord& r) { r.StartPointNames[3][0] = 'P'; }, 41093, {'P'}},
      {"SizeDivisor", [](ModelRecord& r) { r.SizeDivisor = 1000; }, 41144, {0xE8, 0x03, 0, 0}},
      {"ProxiesEnabled", [](ModelRecord& r) { r.ProxiesEnabled = 1; }, 41148, {1}},
      {"ProxyCount", [](ModelRecord& r) { r.ProxyCount = 8; }, 41150, {8, 0}},
      {"ComplexityCount", [](ModelRecord& r) { r.ComplexityCount = 5; }, 41152, {5, 0}},
      {"ReuseClassCount", [](ModelRecord& r) { r.ReuseClassCount = 6; }, 41154, {6, 0}},
      {"SizeTableTitles[3] first", [](ModelRecord& r) { r.SizeTableTitles[3][0] = 'T'; }, 41196, {'T'}},
      {"ProxyNames[8] first", [](ModelRecord& r) { r.ProxyNames[8][0] = 'p'; }, 41566, {'p'}},
      {"ProxyAbbrev[8]", [](ModelRecord& r) { r.ProxyAbbrev[8] = {'a', 'b', 'b', 'r', 'v'}; }, 41651,
       {'a', 'b', 'b', 'r', 'v'}},
      {"ComplexityNames[5] first", [](ModelRecord& r) { r.ComplexityNames[5][0] = 'c'; }, 41716, {'c'}},
      {"ReuseClassNames[6] last", [](ModelRecord& r) { r.ReuseClassNames[6][17] = 'r'; }, 41838, {'r'}},
      {"ProxyRowFactor[8][5]", [](ModelRecord& r) { r.ProxyRowFactor[8][5] = 1.0f; }, 41996,
       {0x00, 0x00, 0x80, 0x3F}},
      {"VisiblePages[13]", [](ModelRecord& r) { r.VisiblePages[13] = 1; }, 42173, {1}},
      {"DriverGroupNames[2][3] first", [](ModelRecord& r) { r.DriverGroupNames[2][3][0] = 'U'; }, 42294, {'U'}},
      {"ReuseWeightsEnabled", [](ModelRecord& r) { r.ReuseWeightsEnabled = 1; }, 42318, {1}},
      {"SizeDriverWeights[1][1][1]", [](ModelRecord& r) { r.SizeDriverWeights[1][1][1] = 100000; }, 42320,
       {0xA0, 0x86, 0x01, 0x00}},
      {"SizeDriverWeights[8][5][6]", [](ModelRecord& r) { r.SizeDriverWeights[8][5][6] = 100000; }, 43276,
       {0xA0, 0x86, 0x01, 0x00}},
  };
}

TEST(ModelImage, EachFieldLandsAtItsOffsetAndNowhereElse) {
  for (const OffsetCase& c : OffsetCases()) {
    SCOPED_TRACE(c.field);
    // A fresh record for each case; reusing one would leave earlier fields set and break the
    // comparison with a nearly empty image.
    auto record = std::make_unique<ModelRecord>();
    c.set(*record);
    // Starts as zeros over the full length, so comparing whole images also finds a byte written to
    // a wrong place, not just a missing one.
    ModelImage expected{};
    for (std::size_t i = 0; i < c.bytes.size(); ++i) expected[c.offset + i] = c.bytes[i];
    const ModelImage image = models::ModelImageOf(*record);
    EXPECT_EQ(image, expected);

    // The way back is judged by writing the second record out again. A field read from the wrong
    // offset would reappear elsewhere or be lost.
    auto back = std::make_unique<ModelRecord>();
    models::ReadModelImage(image, *back);
    EXPECT_EQ(models::ModelImageOf(*back), expected);
  }
}

TEST(ModelImage, LinksAndHelpTextsStayOutOfTheImage) {
  auto record = std::make_unique<ModelRecord>();
  auto other = std::make_unique<ModelRecord>();
  // A plain pointer: other keeps ownership of the record it points to.
  record->Next = other.get();
  record->HelpTextLists[1][1] = std::vector<std::string>{"No help defined."};
  // A list that is present but empty, which differs from having no list. Neither this nor the
  // filled one above may leave a trace in the image.
  record->HelpTextLists[8][5] = std::vector<std::string>{};
  EXPECT_EQ(models::ModelImageOf(*record), ModelImage{});

  auto read = std::make_unique<ModelRecord>();
  // The target gets a link and a help text first, because on a fresh record the checks below would
  // pass even if the reader left both untouched.
  read->Next = other.get();
  read->HelpTextLists[2][3] = std::vector<std::string>{"stale"};
  models::ReadModelImage(models::ModelImageOf(*record), *read);
  // Reading clears the link and the help texts, since the image carries neither. A caller that
  // wants to keep them has to save them before the read and restore them afterwards.
  EXPECT_EQ(read->Next, nullptr);
  EXPECT_FALSE(read->HelpTextLists[2][3].has_value());
}

// Reserved bytes and the two reference slots, from the record's layout table.
const std::vector<std::pair<std::size_t, std::size_t>> kAlwaysZero = {
    {510, 2},  {512, 4},  {518, 3},  {525, 1},  {1729, 3}, {1737, 3},   {1858, 2},
    {2087, 1}, {2091, 1}, {2095, 1}, {2101, 1}, {2105, 3}, {2123, 1},   {3045, 1},
    {3049, 1}, {3894, 2}, {41143, 1}, {41149, 1}, {41839, 1}, {42000, 160}, {42319, 1}};

TEST(ModelImage, AnyImageWithZeroReservedBytesRoundTrips) {
  // The fixed seed gives the same bytes on each run, so a failing trial can be repeated.
  std::mt19937 random(20240611);
  for (int trial = 0; trial < 3; ++trial) {
    ModelImage image;
    // Random bytes also produce flag values other than 0 and 1 and floats that are not numbers.
    // The record must carry them through unchanged.
    for (auto& b : image) b = static_cast<uint8_t>(random());
    // Each pair is a start offset and a length. One example is {3894, 2}: ModelScheduleFilter
    // begins at 3574 and takes 8 * 20 * 2 = 320 bytes, so it ends at 3894, while
    // ActivityDistribution starts at 3896. A field added in one of these gaps must have its bytes
    // removed from the list.
    for (auto [at, n] : kAlwaysZero)
      for (std::size_t i = 0; i < n; ++i) image[at + i] = 0;
    auto record = std::make_unique<ModelRecord>();
    models::ReadModelImage(image, *record);
    // Compares bytes and not fields, because a float that is not a number never equals itself.
    EXPECT_EQ(models::ModelImageOf(*record), image);
  }
}

TEST(ModelImage, NewRecordIsAllZeroWithChecksumZero) {
  ModelRecord* record = models::AllocModelRecord();
  // Stops the test here if allocation failed, as the next lines dereference the pointer.
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(models::ModelImageOf(*record), ModelImage{});
  EXPECT_EQ(models::ModelChecksum(*record), 0);
  // Takes the pointer by reference and sets it to null, so the caller is not left holding a
  // dangling address.
  models::FreeModelRecord(record);
  EXPECT_EQ(record, nullptr);
}

// ---------------------------------------------------------------- checksum

TEST(ModelChecksum, HandWorkedSum) {
  // Marker "ABCD" at 521..524: only the "D" (0x44) at 524 lies in the range,
  // as the low byte of the word at 524 (byte 525 is reserved, zero).
  // HoursPerPM = -1 at 1744: the word 0xFFFF.
  // DefaultCalcModel = 1 at the odd offset 1553: the high byte of the word at 1552.
  // PhaseMultipliers[48][2][3] = 0.1f (0x3DCCCCCD) at 29852: only its low
  // word 0xCCCD is covered; the high word at 29854 is outside.
  // 0x44 + 0xFFFF + 0x0100 + 0xCCCD = 68 + 65535 + 256 + 52429 = 118288
  // 118288 mod 65536 = 52752. The stored Checksum word counts as zero.
  auto record = std::make_unique<ModelRecord>();
  record->Marker = {'A', 'B', 'C', 'D'};
  record->HoursPerPM = -1;
  record->DefaultCalcModel = 1;
  // The offset follows from the table start: 22124 + ((48 * 8 + 2) * 5 + 2) * 4 = 22124 + 7728 =
  // 29852. That is the last word inside the covered range, so the value straddles its end.
  record->PhaseMultipliers[48][2][3] = 0.1f;
  // A nonzero stored value is needed to show that the word is left out. If it were counted, 0xBEEF
  // = 48879 would be added and the result would be 101631 mod 65536 = 36095.
  record->Checksum = 0xBEEF;
  EXPECT_EQ(models::ModelChecksum(*record), 52752);
}

TEST(ModelChecksum, CoversExactlyOffsets524To29853) {
  auto base = std::make_unique<ModelRecord>();
  // A filled record gives a nontrivial starting sum, so the flips below act on real data and not
  // only on zeros.
  models::BuildCOCOMO85Model(*base);
  const ModelImage image = models::ModelImageOf(*base);
  const uint16_t sum = models::ImageChecksum(image);
  struct Case {
    std::size_t offset;
    // Whether a change at this offset must alter the checksum.
    bool counts;
  };
  // Offsets come in pairs on either side of each border: 523 and 524 at the start, 525 to 528
  // around the stored checksum, 29853 and 29854 at the end. Offset 525 is a reserved byte but
  // still counts when it is not zero.
  const Case cases[] = {{0, false},     {254, false},   {523, false},   {524, true},
                        {525, true},    {526, false},   {527, false},   {528, true},
                        {1553, true},   {29852, true},  {29853, true},  {29854, false},
                        {36988, false}, {41216, false}, {43279, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    // Starts again from the untouched image, so each case differs from it in one byte.
    ModelImage changed = image;
    // Flipping bits changes the byte by a nonzero amount below 256. In a low byte the sum moves by
    // that amount, in a high byte by 256 times as much, which is still below 65536. The 16-bit sum
    // therefore cannot wrap back to its old value, and a counted byte is sure to show.
    changed[c.offset] ^= 0x5A;
    EXPECT_EQ(models::ImageChecksum(changed) != sum, c.counts);
  }
}

TEST(ModelChecksum, DriverAndProxyNamesAreNotCovered) {
  auto record = std::make_unique<ModelRecord>();
  models::BuildCOCOMO85Model(*record);
  // Reference value for the whole test. The edits below add up in the same record, so each check
  // covers the earlier edits as well.
  const uint16_t sum = models::ModelChecksum(*record);
  record->DriverLongName[0][0] = 'X';
  record->ProxyNames[1][0] = 'X';
  // An unchanged checksum does not prove that a record is unchanged: edits to names and to the
  // tables behind the covered range go unnoticed. Compare images where that matters.
  EXPECT_EQ(models::ModelChecksum(*record), sum);
  record->DevMultipliers[0][1] = 2.0f;  // starts at 32,876, past the covered range
  EXPECT_EQ(models::ModelChecksum(*record), sum);
  // Lies at 1802, since slot 55 is at 1857 with one byte per slot. The built-in default is 3, so
  // the low byte of that word grows by 1 and so does the sum.
  record->DriverDefaultRating[0] = 4;
  EXPECT_NE(models::ModelChecksum(*record), sum);
}

TEST(ModelChecksum, WrittenRecordReadsBackWithoutChecksumError) {
  // Values left over in the checksum field, including both extremes, must not affect the newly
  // computed one.
  for (uint16_t stale : {uint16_t{0}, uint16_t{0xFFFF}, uint16_t{0x1234}}) {
    auto record = std::make_unique<ModelRecord>();
    models::BuildCOCOMO85Model(*record);
    record->Checksum = stale;
    // Storing the result in the record does not disturb it, because the sum skips its own word.
    // Without that, the check after reading would include the stored value and no longer agree.
    // Fields inside the covered range must not be changed between this line and the writing of the
    // image.
    record->Checksum = models::ModelChecksum(*record);
    auto read = std::make_unique<ModelRecord>();
    models::ReadModelImage(models::ModelImageOf(*record), *read);
    // The stored word survives the trip and is compared with a sum recomputed from the fields just
    // read.
    EXPECT_EQ(read->Checksum, models::ModelChecksum(*read));
  }
}

// ---------------------------------------------------------------- allocation

TEST(ModelAllocation, FailureReturnsNoneAndSetsMemoryStatus) {
  // Makes one allocation fail. The first call below uses it up and the second succeeds, so no
  // pending failure is left for a later test.
  models::SimulateModelAllocationFailures(1);
  ModelRecord* failed = models::AllocModelRecord();
  EXPECT_EQ(failed, nullptr);
  // Failure is reported twice, by the null result and by this global. Read the global before
  // allocating again.
  EXPECT_EQ(core::MemoryStatus, -1);
  ModelRecord* record = models::AllocModelRecord();
  ASSERT_NE(record, nullptr);
  // A successful allocation sets the status back to 0, so it describes the latest attempt and does
  // not keep an earlier failure.
  EXPECT_EQ(core::MemoryStatus, 0);
  models::FreeModelRecord(record);
  models::FreeModelRecord(failed);  // freeing none is harmless
  EXPECT_EQ(failed, nullptr);
}

TEST(ModelCopy, FreeingACopyLeavesTheSourceHelpTextsIntact) {
  ModelRecord* source = models::AllocModelRecord();
  ModelRecord* copy = models::AllocModelRecord();
  // Both pointers are dereferenced below, so the test cannot go on without them.
  ASSERT_TRUE(source && copy);
  // Set before the assignment that follows, so that the copy receives a list of its own to change.
  source->HelpTextLists[3][2] = std::vector<std::string>{"line one", "line two"};
  *copy = *source;
  // Changes the copy's list after copying. If the two records shared their text, the third line
  // would also appear in the source.
  copy->HelpTextLists[3][2]->push_back("only in the copy");
  // Freed before the source is examined, so that the checks below run when the copy's lists are
  // already gone.
  models::FreeModelRecord(copy);
  // Confirms that the list is present before the next line dereferences it.
  ASSERT_TRUE(source->HelpTextLists[3][2].has_value());
  EXPECT_EQ(*source->HelpTextLists[3][2], (std::vector<std::string>{"line one", "line two"}));
  models::FreeModelRecord(source);
}

}  // namespace
