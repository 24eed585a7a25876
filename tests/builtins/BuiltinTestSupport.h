#pragma once
// Helpers of the built-in model tests. Reference values are written as the
// rows of the published tables ("1.46 1.19 1 0.86 0.71 —", "0.9/0.9/0.9/0.97
// (P5 1)") and parsed here, so that a test reads like the table it checks.
#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "models/BuiltinCocomo85.h"
#include "models/BuiltinModels.h"
#include "models/Catalogue.h"
#include "models/ModelRecord.h"

namespace builtin_test {

using models::ModelRecord;

// The fixed keywords of the 56 cost-driver slots.
inline constexpr std::array<std::string_view, 56> kSlotKeywords = {
    "ACAP", "AEXP", "CPLX", "DATA", "LEXP", "MODP", "PCAP", "RELY", "RUSE", "SCED",
    "SECU", "STOR", "TIME", "TOOL", "TURN", "VEXP", "VIRT", "VMVH", "VMVT", "CD00",
    "CD01", "CD02", "CD03", "CD04", "CD05", "CD06", "CD07", "CD08", "CD09", "CD90",
    "CD91", "CD92", "CD93", "CD94", "CD95", "USR1", "USR2", "USR3", "USR4", "USR5",
    "USR6", "USR7", "USR8", "TEAM", "PEXP", "PROC", "SITE", "INST", "MIGR", "RQMT",
    "ARCH", "TRSK", "LSCV", "RECU", "DOCU", "CD99"};

inline int Slot(std::string_view keyword) {
  for (int i = 0; i < static_cast<int>(kSlotKeywords.size()); ++i) {
    if (kSlotKeywords[i] == keyword) return i;
  }
  ADD_FAILURE() << "no driver slot " << keyword;
  return 0;
}

template <std::size_t N>
std::string Trimmed(const std::array<char, N>& field) {
  std::string text(field.data(), N);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

template <std::size_t N>
std::string Whole(const std::array<char, N>& field) {
  return std::string(field.data(), N);
}

inline std::string ShownText(const models::ShortText<4>& abbrev) {
  return std::string(abbrev.Chars.data(), abbrev.Length);
}

// One number of a table: "—" (or "-") is 0.
inline float Number(const std::string& token) {
  if (token == "\u2014" || token == "-") return 0.0f;
  std::size_t used = 0;
  const float value = std::stof(token, &used);
  EXPECT_EQ(used, token.size()) << "bad number " << token;
  return value;
}

// The numbers of a row, separated by blanks or "|".
inline std::vector<float> Numbers(std::string_view row) {
  std::string text(row);
  for (char& c : text) {
    if (c == '|') c = ' ';
  }
  std::istringstream in(text);
  std::vector<float> values;
  for (std::string token; in >> token;) values.push_back(Number(token));
  return values;
}

// A detailed-multiplier cell "PD/DD/CT/IT" with an optional "(P5 x)"; the P5
// entry equals IT when not given. "—" is all five 0.
inline std::array<float, 5> PhaseCell(std::string cell) {
  while (!cell.empty() && cell.front() == ' ') cell.erase(0, 1);
  while (!cell.empty() && cell.back() == ' ') cell.pop_back();
  if (cell == "\u2014") return {0, 0, 0, 0, 0};
  std::string p5;
  if (const auto open = cell.find("(P5 "); open != std::string::npos) {
    p5 = cell.substr(open + 4, cell.find(')', open) - open - 4);
    cell = cell.substr(0, open);
  }
  std::array<float, 5> values{};
  std::istringstream in(cell);
  std::string token;
  for (int i = 0; i < 4; ++i) {
    std::getline(in, token, '/');
    while (!token.empty() && token.back() == ' ') token.pop_back();
    values[i] = Number(token);
  }
  values[4] = p5.empty() ? values[3] : Number(p5);
  return values;
}

// The cells of a row "a/b/c/d | ... ", one per rating.
inline std::vector<std::array<float, 5>> PhaseCells(std::string_view row) {
  std::vector<std::array<float, 5>> cells;
  std::string text(row);
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t bar = text.find('|', start);
    const std::string cell = text.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
    cells.push_back(PhaseCell(cell));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  return cells;
}

using Builder = void (*)(ModelRecord&);

// A fresh COCOMO_85 taken through the given builders, in order, as the
// start-up does, but without the catalogue's blanking of disabled drivers.
inline std::unique_ptr<ModelRecord> Chain(const std::vector<Builder>& builders) {
  auto model = std::make_unique<ModelRecord>();
  models::BuildCOCOMO85Model(*model);
  for (Builder build : builders) build(*model);
  return model;
}

// The builder chains of the Post-Architecture models.
inline const std::vector<Builder> kPost1997 = {models::BuildCOCOMO87Model, models::BuildCOCOMOII1997Model};
inline const std::vector<Builder> kPost2000 = {models::BuildCOCOMO87Model, models::BuildCOCOMOII1997Model,
                                               models::BuildCOCOMOII2000Model};

// The catalogue built once for a whole test suite.
class CatalogueTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(models::BuildBuiltInModels()); }
  static void TearDownTestSuite() { models::ResetModelCatalogue(); }

  static const ModelRecord& Model(std::string_view name) {
    const ModelRecord* model = models::FindModelByName(name);
    if (model == nullptr) {
      ADD_FAILURE() << "no model " << name;
      static const ModelRecord empty{};
      return empty;
    }
    return *model;
  }
};

}  // namespace builtin_test

namespace builtin_test {

// Copies every per-slot field of a cost driver.
inline void CopyDriver(ModelRecord& to, const ModelRecord& from, int d) {
  to.DriverDefaultRated[d] = from.DriverDefaultRated[d];
  to.DriverDefaultRating[d] = from.DriverDefaultRating[d];
  to.DriverDefaultValue[d] = from.DriverDefaultValue[d];
  to.PhaseMultipliers[d] = from.PhaseMultipliers[d];
  to.MaintMultipliers[d] = from.MaintMultipliers[d];
  to.DevMultipliers[d] = from.DevMultipliers[d];
  to.DriverAbbrevFixed[d] = from.DriverAbbrevFixed[d];
  to.DriverAbbrev[d] = from.DriverAbbrev[d];
  to.DriverEnabled[d] = from.DriverEnabled[d];
  to.DriverRow[d] = from.DriverRow[d];
  to.DriverColumn[d] = from.DriverColumn[d];
  to.DriverLongName[d] = from.DriverLongName[d];
}

// Copies the names and the three model-wide codes.
inline void CopyIdentity(ModelRecord& to, const ModelRecord& from) {
  to.FileName = from.FileName;
  to.ShortName = from.ShortName;
  to.LongName = from.LongName;
  to.ProcessModel = from.ProcessModel;
  to.Year = from.Year;
  to.Description = from.Description;
  to.DefaultMode = from.DefaultMode;
  to.DefaultCalcModel = from.DefaultCalcModel;
  to.ModelKind = from.ModelKind;
}

// The byte offsets at which two records' images differ (at most a few, for
// a readable failure message).
inline std::vector<std::size_t> ImageDifferences(const ModelRecord& a, const ModelRecord& b) {
  const models::ModelImage x = models::ModelImageOf(a);
  const models::ModelImage y = models::ModelImageOf(b);
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i < x.size() && offsets.size() < 8; ++i) {
    if (x[i] != y[i]) offsets.push_back(i);
  }
  return offsets;
}

}  // namespace builtin_test
