#pragma once
// The model record: one calibrated set of equations, cost drivers, phase and
// activity tables, names and defaults against which an estimate is calculated.
//
// In memory the record is a plain struct. Its raw image (the content of a
// binary model file) is exactly kModelRecordSize bytes, packed and
// little-endian; WriteModelImage and ReadModelImage translate between the two
// field by field at the fixed offsets. The struct's own layout means nothing.
//
// Conventions of the struct:
// - "text n" fields are std::array<char, n>, blank-padded on the right, with no
//   terminator (write them with the Pad... copies of core/PadCopy.h). The
//   names, the process model and the description hold 255 characters of any
//   width (core::Text255); the image keeps their first 255 bytes.
// - "n characters" fields (Marker, Year, PhaseAbbrev ...) are std::array<char, n>,
//   filled completely.
// - "short text n" fields are ShortText<n>: a length byte and n characters.
// - Flags and bytes are uint8_t (a flag holds 0 or 1); int16 is int16_t, int32 is
//   int32_t, unsigned 16 is uint16_t, single is float.
// - Index ranges that start at 1 in the record's description (labour classes
//   1..12, languages 1..12, increments 1..20, activities 1..36, detailed
//   phases 1..5, size drivers 1..8, complexity classes 1..5, reuse classes
//   1..6, size-table titles 1..3, driver groups [1..2][1..3]) keep those
//   numbers as C++ indices: the array has one more slot and slot 0 is unused,
//   stays zero and is not part of the image. Ranges that start at 0 are plain.
// - A new record (value-initialised, or from AllocModelRecord) is all zeros,
//   exactly like a new 43,280-byte image.
// - The two reference slots of the image (Next, HelpTextLists) are always
//   written as zero. Next is the catalogue link. HelpTextLists holds the help
//   texts of the size-driver cells by value: std::nullopt means "none" (the
//   cell shows "No help defined."); a list is the cell's lines. Because they
//   are values, a copied record always owns lists of its own and freeing one
//   record never touches another's lists.
// - Copying a record copies every field, Next included, as a byte copy of the
//   whole record would; whoever links the copy sets Next.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/PadCopy.h"

namespace models {

// Size of the raw image in bytes.
inline constexpr std::size_t kModelRecordSize = 43280;

// Bounds of the record's arrays.
inline constexpr int kDriverCount = 56;          // cost-driver slots 0..55
inline constexpr int kRatingCount = 8;           // ratings 0..7 (7 never used)
// A multiplier of about this value or less stands for a rating the model
// does not define.
inline constexpr float kUndefinedMultiplier = 9.9e-5f;
inline constexpr int kModeCount = 3;             // 0 organic, 1 semidetached, 2 embedded
inline constexpr int kPhaseCount = 8;            // phases 0..7 (RQ PD DD CT IT P5 TX MN)
inline constexpr int kDistPhaseCount = 7;        // phases 0..6 of the distribution tables
inline constexpr int kDetailedPhaseMax = 5;      // detailed multipliers: phases 1..5
inline constexpr int kSizeClassCount = 5;        // size classes 0..4
inline constexpr int kScaleFactorCount = 5;      // PREC FLEX RESL TEAM PMAT
inline constexpr int kApmItemCount = 4;          // APM worksheet items 0..3
inline constexpr int kMnApmItemCount = 2;        // MNAPM worksheet items 0..1
inline constexpr int kAdaptCount = 3;            // 0 CM, 1 DM, 2 IM
inline constexpr int kLaborClassMax = 12;        // labour classes 1..12
inline constexpr int kLaborRateColumnMax = 10;   // rate columns 1..10
inline constexpr int kLaborMixRows = 13;         // labour-mix rows 0..12 (row 0 unused)
inline constexpr int kFpTypeCount = 5;           // function types 0..4
inline constexpr int kFpComplexityCount = 3;     // low, average, high
inline constexpr int kInfluenceRows = 3;         // degrees-of-influence grid 0..2
inline constexpr int kInfluenceColumns = 5;      // ... by 0..4
inline constexpr int kLanguageMax = 12;          // languages 1..12
inline constexpr int kIncrementMax = 20;         // increments 1..20
inline constexpr int kEquationCount = 3;         // 0 effort, 1 schedule, 2 maintenance
inline constexpr int kEquationItemCount = 3;     // 0 coefficient, 1 exponent, 2 exponent factor
inline constexpr int kActivityMax = 36;          // activities 1..36
inline constexpr int kStartPointCount = 4;       // start points 0..3 (SDR SSR PDW PDR)
inline constexpr int kMilestoneCount = 9;        // milestones 0..8
inline constexpr int kProxyMax = 8;              // size drivers 1..8
inline constexpr int kComplexityMax = 5;         // complexity classes 1..5
inline constexpr int kReuseClassMax = 6;         // reuse classes 1..6
inline constexpr int kSizeTableTitleMax = 3;     // size-table titles 1..3
inline constexpr int kVisiblePageCount = 14;     // notebook pages 0..13
inline constexpr int kGroupRowMax = 2;           // driver groups: rows 1..2
inline constexpr int kGroupColumnMax = 3;        // ... columns 1..3

// Widths of the record's texts.
inline constexpr int kText255 = 255;   // Signature, FileName, names, Description
inline constexpr int kDriverNameWidth = 50;
inline constexpr int kLaborNameWidth = 17;
inline constexpr int kPhaseNameWidth = 24;
inline constexpr int kActivityNameWidth = 25;
inline constexpr int kMilestoneNameWidth = 50;
inline constexpr int kProxyNameWidth = 50;
inline constexpr int kProxyAbbrevWidth = 5;
inline constexpr int kComplexityNameWidth = 15;
inline constexpr int kReuseClassWidth = 18;
inline constexpr int kSizeTableTitleWidth = 20;
inline constexpr int kGroupNameWidth = 24;
inline constexpr int kLanguageNameWidth = 14;
inline constexpr int kDriverAbbrevWidth = 4;

template <class T, std::size_t A>
using Arr1 = std::array<T, A>;
template <class T, std::size_t A, std::size_t B>
using Arr2 = std::array<std::array<T, B>, A>;
template <class T, std::size_t A, std::size_t B, std::size_t C>
using Arr3 = std::array<Arr2<T, B, C>, A>;
template <class T, std::size_t A, std::size_t B, std::size_t C, std::size_t D>
using Arr4 = std::array<Arr3<T, B, C, D>, A>;

// A text of exactly N characters, blank-padded, no length and no terminator.
template <std::size_t N>
using FixedText = std::array<char, N>;

// A length byte followed by N characters.
template <std::size_t N>
struct ShortText {
  uint8_t Length = 0;
  std::array<char, N> Chars{};
  bool operator==(const ShortText&) const = default;
};

// The help texts of one size-driver cell: none, or its lines.
using HelpTextList = std::optional<std::vector<std::string>>;

struct ModelRecord {
  FixedText<255> Signature{};            // ".TORMET 9003" for the built-ins
  FixedText<255> FileName{};             // ":" + name for a built-in model
  ModelRecord* Next = nullptr;           // catalogue link; image: always 0
  uint8_t AutoLoaded = 0;                // flag
  uint8_t Modified = 0;                  // flag
  std::array<char, 4> Marker{};          // always "ABCD"
  uint16_t Checksum = 0;
  core::Text255 ShortName{};             // catalogue key
  core::Text255 LongName{};
  core::Text255 ProcessModel{};
  std::array<char, 4> Year{};
  core::Text255 Description{};
  uint8_t DefaultMode = 0;               // 0..2
  uint8_t DefaultCalcModel = 0;          // 0 intermediate, 1 detailed
  uint8_t ModelKind = 0;                 // 0 COCOMO 81, 1 Ada, 2 COCOMO II, 3 COSYSMO
  Arr1<uint8_t, kScaleFactorCount> DefaultScaleRatings{};
  Arr2<float, kScaleFactorCount, kRatingCount> ScaleFactorWeights{};
  ShortText<1> Currency{};
  uint8_t ApmWorksheetDefault = 0;       // flag
  Arr1<uint8_t, kApmItemCount> ApmRatings{};
  Arr1<uint8_t, kMnApmItemCount> MnApmRatings{};
  float ApmValue = 0;
  uint8_t MnApmWorksheetDefault = 0;     // flag
  float MnApmValue = 0;
  int16_t HoursPerPM = 0;
  Arr1<uint8_t, kDriverCount> DriverDefaultRated{};   // flags
  Arr1<uint8_t, kDriverCount> DriverDefaultRating{};
  Arr1<float, kDriverCount> DriverDefaultValue{};
  int16_t Brak = 0;
  uint8_t AaSetting = 0;
  int16_t AaValue = 0;
  uint8_t SuSetting = 0;
  int16_t SuValue = 0;
  uint8_t UnfmSetting = 0;
  float UnfmValue = 0;
  uint8_t MnSuSetting = 0;
  int16_t MnSuValue = 0;
  uint8_t MnUnfmSetting = 0;
  float MnUnfmValue = 0;
  int16_t Pact = 0;
  int16_t Amcf = 0;
  Arr1<int16_t, kAdaptCount> AdaptPercent{};          // 0 CM, 1 DM, 2 IM
  uint8_t Cpi = 0;
  Arr1<int32_t, kPhaseCount> CostPerPM{};
  Arr1<float, kSizeClassCount> SizeClassBounds{};
  Arr1<FixedText<kLaborNameWidth>, kLaborClassMax + 1> LaborClassNames{};       // [1..12]
  Arr2<int32_t, kLaborClassMax + 1, kLaborRateColumnMax + 1> LaborRates{};      // [1..12][1..10]
  Arr2<uint8_t, kLaborMixRows, kPhaseCount> LaborMix{};                         // [0..12][phase]
  Arr2<uint8_t, kFpTypeCount, kFpComplexityCount> FunctionPointWeights{};
  uint8_t PcafFromInfluence = 0;         // flag
  float PcafValue = 0;
  Arr2<float, kInfluenceRows, kInfluenceColumns> DegreesOfInfluence{};
  uint8_t DsiPerFpByLanguage = 0;        // flag
  int16_t DsiPerFp = 0;
  uint8_t DefaultLanguage = 0;           // 1..12
  Arr1<int16_t, kLanguageMax + 1> LanguageDsiPerFp{};                           // [1..12]
  Arr1<ShortText<kLanguageNameWidth>, kLanguageMax + 1> LanguageNames{};        // [1..12]
  Arr2<int16_t, kPhaseCount, kIncrementMax + 1> ModelEffortFilter{};            // [phase][1..20]
  Arr2<int16_t, kPhaseCount, kIncrementMax + 1> ModelScheduleFilter{};          // [phase][1..20]
  // [mode][phase 0..7][activity 1..36][size class]
  Arr4<float, kModeCount, kPhaseCount, kActivityMax + 1, kSizeClassCount> ActivityDistribution{};
  Arr3<float, kModeCount, kDistPhaseCount, kSizeClassCount> PhaseEffortDistribution{};
  // [equation][mode][item]
  Arr3<float, kEquationCount, kModeCount, kEquationItemCount> Equations{};
  Arr3<float, kModeCount, kDistPhaseCount, kSizeClassCount> PhaseScheduleDistribution{};
  // [driver][rating][phase 1..5]
  Arr3<float, kDriverCount, kRatingCount, kDetailedPhaseMax + 1> PhaseMultipliers{};
  Arr2<float, kDriverCount, kRatingCount> MaintMultipliers{};
  Arr2<float, kDriverCount, kRatingCount> DevMultipliers{};
  Arr3<float, kModeCount, kDistPhaseCount, kSizeClassCount> AdaPhaseEffortAtApm0{};
  Arr3<float, kModeCount, kDistPhaseCount, kSizeClassCount> AdaPhaseScheduleAtApm0{};
  Arr2<float, kRatingCount, kDetailedPhaseMax + 1> AdaAcapPhaseAtApm0{};       // [rating][1..5]
  Arr2<float, kRatingCount, kDetailedPhaseMax + 1> AdaPcapPhaseAtApm0{};       // [rating][1..5]
  Arr1<float, kRatingCount> AdaAcapMaintAtApm0{};
  Arr1<float, kRatingCount> AdaPcapMaintAtApm0{};
  Arr1<float, kRatingCount> AdaAcapDevAtApm0{};
  Arr1<float, kRatingCount> AdaPcapDevAtApm0{};
  Arr2<float, kSizeClassCount, kRatingCount> ModpMaintBySize{};                // [size class][rating]
  Arr1<float, kRatingCount> ScedScheduleFactor{};
  Arr1<ShortText<kDriverAbbrevWidth>, kDriverCount> DriverAbbrevFixed{};
  Arr1<ShortText<kDriverAbbrevWidth>, kDriverCount> DriverAbbrev{};
  Arr1<uint8_t, kDriverCount> DriverEnabled{};        // flags
  Arr1<int16_t, kDriverCount> DriverRow{};            // 1..10
  Arr1<int16_t, kDriverCount> DriverColumn{};         // 1..3
  Arr1<FixedText<kDriverNameWidth>, kDriverCount> DriverLongName{};
  Arr1<FixedText<kPhaseNameWidth>, kPhaseCount> PhaseNames{};
  Arr1<std::array<char, 2>, kPhaseCount> PhaseAbbrev{};
  uint8_t PhaseCount = 0;                // 2..5
  uint8_t LastMilestone = 0;             // 4..8
  uint8_t TaxPhaseEnabled = 0;           // flag
  uint8_t PdwStartPermitted = 0;         // flag
  uint8_t DefaultStartPoint = 0;         // 0..3
  uint8_t TimeReportsEnabled = 0;        // flag
  Arr1<FixedText<kActivityNameWidth>, kActivityMax + 1> ActivityNames{};       // [1..36]
  int16_t ActivityCount = 0;             // 1..36
  Arr1<std::array<char, 3>, kStartPointCount> StartPointAbbrev{};
  Arr1<std::array<char, 3>, kMilestoneCount> MilestoneAbbrev{};
  Arr1<FixedText<kMilestoneNameWidth>, kStartPointCount> StartPointNames{};
  int32_t SizeDivisor = 0;               // at least 1
  uint8_t ProxiesEnabled = 0;            // flag
  int16_t ProxyCount = 0;                // 1..8
  int16_t ComplexityCount = 0;           // 1..5
  int16_t ReuseClassCount = 0;           // 1..6
  Arr1<FixedText<kSizeTableTitleWidth>, kSizeTableTitleMax + 1> SizeTableTitles{};  // [1..3]
  Arr1<FixedText<kProxyNameWidth>, kProxyMax + 1> ProxyNames{};                 // [1..8]
  Arr1<std::array<char, kProxyAbbrevWidth>, kProxyMax + 1> ProxyAbbrev{};       // [1..8]
  Arr1<FixedText<kComplexityNameWidth>, kComplexityMax + 1> ComplexityNames{};  // [1..5]
  Arr1<FixedText<kReuseClassWidth>, kReuseClassMax + 1> ReuseClassNames{};      // [1..6]
  Arr2<float, kProxyMax + 1, kComplexityMax + 1> ProxyRowFactor{};              // [1..8][1..5]
  Arr2<HelpTextList, kProxyMax + 1, kComplexityMax + 1> HelpTextLists{};        // [1..8][1..5]; image: 0
  Arr1<uint8_t, kVisiblePageCount> VisiblePages{};    // flags
  Arr2<FixedText<kGroupNameWidth>, kGroupRowMax + 1, kGroupColumnMax + 1> DriverGroupNames{};  // [1..2][1..3]
  uint8_t ReuseWeightsEnabled = 0;       // flag
  // [1..8][1..5][1..6], thousandths (100000 = 100.0)
  Arr3<int32_t, kProxyMax + 1, kComplexityMax + 1, kReuseClassMax + 1> SizeDriverWeights{};
};

// The raw 43,280-byte image of a record.
using ModelImage = std::array<uint8_t, kModelRecordSize>;

// Byte offsets of a few fields in the image that callers need by name.
inline constexpr std::size_t kOffsetChecksum = 526;
inline constexpr std::size_t kChecksumFirstByte = 524;   // first byte the checksum covers
inline constexpr std::size_t kChecksumEndByte = 29854;   // first byte it does not cover

// Writes every field at its offset; reserved bytes and the two reference
// slots are zero.
void WriteModelImage(const ModelRecord& record, ModelImage& image);
ModelImage ModelImageOf(const ModelRecord& record);
// Reads every field from its offset. Next and HelpTextLists become none.
void ReadModelImage(const ModelImage& image, ModelRecord& record);

// The 16-bit sum of the little-endian words at offsets 524, 526, ..., 29852
// of the image, wrapping modulo 65,536, with the Checksum word counted as zero.
uint16_t ModelChecksum(const ModelRecord& record);
uint16_t ImageChecksum(const ModelImage& image);

// Reserves a zero-filled record. When memory is short it returns none and sets
// core::MemoryStatus to -1; after a successful call MemoryStatus is 0.
ModelRecord* AllocModelRecord();
// Frees the record (its help texts with it) when it exists; the caller's
// reference is none afterwards in every case.
void FreeModelRecord(ModelRecord*& record);

// Makes the next `count` calls of AllocModelRecord fail as if memory were
// exhausted (tests of the out-of-memory paths); 0 switches it off.
void SimulateModelAllocationFailures(int count);

}  // namespace models
