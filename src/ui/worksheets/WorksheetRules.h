#pragma once
// What the worksheet dialogs decide, apart from their widgets: the line each
// choice sends, the setting a dialog puts back on Cancel, the rows of the
// language list, the degree-of-influence items, the process-model steps and
// the labour distribution's columns. Plain routines over the core's records;
// no window is needed to run them.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Component.h"

namespace models {
struct ModelRecord;
}

namespace ui::worksheets {

// ---- Reuse factors ------------------------------------------------------------

// The five factors, in the order of the open-worksheet table.
enum ReuseFactor { kAA, kSU, kMNSU, kUNFM, kMNUNFM, kReuseFactorCount };

// A factor's kind (top bit cleared) and value; the integer factors keep their
// value in whole, the real ones in real.
struct ReuseSetting {
  uint8_t kind = 0;
  int16_t whole = 0;
  float real = 0;
  bool operator==(const ReuseSetting&) const = default;
};
ReuseSetting ReadReuseSetting(const core::ComponentRecord& c, int factor);
void WriteReuseSetting(core::ComponentRecord& c, int factor, const ReuseSetting& s);
const char* ReuseCommandWord(int factor);
// The line the button of that kind sends; empty when the component already
// has that kind (or the factor has no such kind).
std::string ReuseChoiceLine(int factor, int currentKind, int kind);

// ---- Saved settings (Cancel) ----------------------------------------------------

struct FPAdjustSetting {
  uint8_t inherit = 0, derive = 0;
  float pcaf = 0;
  std::array<std::array<float, 5>, 3> influence{};
  bool operator==(const FPAdjustSetting&) const = default;
};
struct LinesPerFPSetting {
  uint8_t inherit = 0, byLanguage = 0;
  int16_t lines = 0;
  uint8_t language = 0;
  bool operator==(const LinesPerFPSetting&) const = default;
};
FPAdjustSetting ReadFPAdjust(const core::ComponentRecord& c);
void WriteFPAdjust(core::ComponentRecord& c, const FPAdjustSetting& s);
LinesPerFPSetting ReadLinesPerFP(const core::ComponentRecord& c);
void WriteLinesPerFP(core::ComponentRecord& c, const LinesPerFPSetting& s);

// Cancel of a worksheet: when the component's setting differs from the one
// saved when the dialog was first shown, the saved one is written back, the
// estimate is marked for recalculation and true is returned (the caller then
// sends the refresh line).
template <class Setting, class Read, class Write>
bool RestoreSaved(core::ComponentRecord& c, const Setting& saved, Read read, Write write, uint8_t& needsCalc) {
  if (read(c) == saved) return false;
  write(c, saved);
  needsCalc = 1;
  return true;
}

// ---- Function points --------------------------------------------------------------

inline constexpr int kInfluenceItems = 7;
// The item (0 "5.0 Strong" .. 6 "0.0 None") that shows a degree of influence.
int InfluenceItem(float degree);
// What choosing an item adds to the box's command word: " 5", " 4", ...
std::string InfluenceSuffix(int item);
// The column i and row j of a "WSCA i j" command word; false for any other.
bool FPComboIndices(const std::string& word, int& i, int& j);

// The model's languages as the list shows them: for each row, the language
// number (1..12); names of blanks only are left out.
std::vector<int> LanguageRows(const models::ModelRecord& model);
std::string LanguageName(const models::ModelRecord& model, int language);  // trailing blanks removed
int RowOfLanguage(const std::vector<int>& rows, int language);  // -1: not listed
// The line a click on a row sends; empty for a row outside the list.
std::string LanguageLine(const std::vector<int>& rows, int row);

// ---- Ada process model -----------------------------------------------------------

// One arrow of a spin button: the line it sends, empty at the bound.
std::string ApmStepLine(const std::string& word, float value, bool up);
// "Enter" chosen: the line that makes the value from the attributes the
// entered one; empty when the value is entered already.
std::string ApmEnterLine(const std::string& word, bool fromAttributes, float value);
// "Set Attributes" chosen: the line that re-sends the first attribute;
// empty when the attributes are in use already.
std::string ApmAttributesLine(int firstAttribute, bool fromAttributes, int rating);

// ---- Labour distribution ------------------------------------------------------------

inline constexpr int kLaborRows = 12;
// A cell's value: its digits only; none or unreadable is 0.
int LaborCellValue(const std::string& text);
// The three-wide text of a cell's value and of a column's total.
std::string LaborCellText(const std::string& text);
std::string LaborTotalText(const std::array<std::string, kLaborRows>& column);

struct LaborColumn {
  int phase = 0;
  std::array<std::string, kLaborRows> cells;
};
struct LaborOutcome {
  bool ok = false;
  std::vector<int> refreshPhases;  // the phases whose cost rows to refresh
  int refreshLines = 0;            // how many "goto .c" to send
};
// Writes each column that totals 100 into the component as its phase's
// labour mix; a column of zeros clears the percentages and the cost of a
// phase that had a mix and leaves it a mix (of zeros). Each column written
// gives one "goto .c" to send, which recalculates the estimate and refreshes
// the totals. Nothing is written unless every column totals 0 or 100.
LaborOutcome ApplyLaborDistribution(core::ComponentRecord& c, const std::vector<LaborColumn>& columns,
                                    uint8_t& needsCalc, uint8_t& modified);

}  // namespace ui::worksheets
