/*
 * Holds the rules of the worksheets apart from their widgets: settings are copied out of a
 * component and back, choices become command lines, and labor columns are checked and stored. The
 * functions that make a line return an empty string when there is nothing to send, which SendLine
 * drops. Those for the reuse factors share one table indexed by factor, and those for languages
 * share the row list from LanguageRows. Labor cells and totals pass through LaborCellValue, so
 * what is shown, checked and stored comes from the same reading of the text.
 */
#include "ui/worksheets/WorksheetRules.h"

#include <cmath>
#include <cstring>

#include "core/NumberText.h"
#include "core/Params.h"
#include "core/TextHelpers.h"
#include "models/ModelRecord.h"

namespace ui::worksheets {

namespace {

// Pointers to members let one function serve all five factors. In each row exactly one of whole
// and real is set, and that also decides whether the user's value is written as an integer or with
// decimals.
struct ReuseFields {
  uint8_t core::ComponentRecord::*kind;
  int16_t core::ComponentRecord::*whole;
  float core::ComponentRecord::*real;
  const char* word;
  bool sameAsDev;  // has kind 1
  int firstLevel, lastLevel;
};

const ReuseFields& Fields(int factor) {
  using C = core::ComponentRecord;
  static const ReuseFields table[kReuseFactorCount] = {
      {&C::aasetting, &C::aa, nullptr, "ASSESSMENT", false, core::skLevelA, core::skLevelE},
      {&C::susetting, &C::su, nullptr, "SWUNDERSTAND", false, core::skLevelB, core::skLevelF},
      {&C::mnsusetting, &C::mnsu, nullptr, "MNUNDERSTAND", true, core::skLevelB, core::skLevelF},
      {&C::unfmsetting, nullptr, &C::unfm, "UNFAMILIAR", false, core::skLevelA, core::skLevelF},
      {&C::mnunfmsetting, nullptr, &C::mnunfm, "MNUNFAMILIAR", true, core::skLevelA, core::skLevelF},
  };
  // A factor out of range gets row 0 instead of reading past the table, so a wrong number acts on
  // the first factor without notice.
  return table[factor >= 0 && factor < kReuseFactorCount ? factor : 0];
}

}  // namespace

// Only the value the factor has is filled in; the other keeps the default of ReuseSetting. The
// kind is copied whole, with its top bit.
ReuseSetting ReadReuseSetting(const core::ComponentRecord& c, int factor) {
  const ReuseFields& f = Fields(factor);
  ReuseSetting s;
  s.kind = c.*f.kind;
  if (f.whole != nullptr) s.whole = c.*f.whole;
  if (f.real != nullptr) s.real = c.*f.real;
  return s;
}

// Must be given the factor the setting was read with. It writes the fields and nothing else, so
// asking for a recalculation is left to the caller.
void WriteReuseSetting(core::ComponentRecord& c, int factor, const ReuseSetting& s) {
  const ReuseFields& f = Fields(factor);
  c.*f.kind = s.kind;
  if (f.whole != nullptr) c.*f.whole = s.whole;
  if (f.real != nullptr) c.*f.real = s.real;
}

const char* ReuseCommandWord(int factor) { return Fields(factor).word; }

std::string ReuseChoiceLine(int factor, int currentKind, int kind) {
  const ReuseFields& f = Fields(factor);
  // The top bit of the stored kind is ignored in the comparison: 0x83 counts as kind 3, and
  // choosing kind 3 again sends nothing.
  if ((currentKind & 0x7F) == kind) return {};
  const std::string word = f.word;
  if (kind == core::skInherit) return word + " *";
  if (kind == core::skSameAsDev) return f.sameAsDev ? word + " =" : std::string();
  // A value of the user's own starts at zero, as in "UNFAMILIAR 0.00" or "SWUNDERSTAND 0".
  if (kind == core::skUserValue) return word + (f.real != nullptr ? " 0.00" : " 0");
  if (kind < f.firstLevel || kind > f.lastLevel) return {};
  // The letter counts from skLevelA for every factor. SU starts at skLevelB, so its first level
  // sends "SWUNDERSTAND b" and there is no "a" for it.
  return word + " " + static_cast<char>('a' + (kind - core::skLevelA));
}

FPAdjustSetting ReadFPAdjust(const core::ComponentRecord& c) {
  return {c.pcafinherit, c.pcaffromdi, c.pcaf, c.degreeofinfluence};
}

void WriteFPAdjust(core::ComponentRecord& c, const FPAdjustSetting& s) {
  c.pcafinherit = s.inherit;
  c.pcaffromdi = s.derive;
  c.pcaf = s.pcaf;
  c.degreeofinfluence = s.influence;
}

LinesPerFPSetting ReadLinesPerFP(const core::ComponentRecord& c) {
  return {c.langinherit, c.bylanguage, c.dsiperfp, c.language};
}

void WriteLinesPerFP(core::ComponentRecord& c, const LinesPerFPSetting& s) {
  c.langinherit = s.inherit;
  c.bylanguage = s.byLanguage;
  c.dsiperfp = s.lines;
  c.language = s.language;
}

int InfluenceItem(float v) {
  static constexpr float bounds[6] = {4.5f, 3.5f, 2.75f, 2.25f, 1.5f, 0.5f};
  for (int item = 0; item < 6; ++item) {
    if (v > bounds[item]) return item;
  }
  return 6;
}

std::string InfluenceSuffix(int item) {
  static constexpr const char* suffixes[kInfluenceItems] = {" 5", " 4", " 3", " 2.5", " 2", " 1", " 0"};
  return item >= 0 && item < kInfluenceItems ? suffixes[item] : "";
}

// Accepts only words like "WSCA 3 1", which gives i = 3 and j = 1. The length is tested first, so
// the later positions exist; i and j are left untouched on failure.
bool FPComboIndices(const std::string& word, int& i, int& j) {
  if (word.size() != 8 || word.compare(0, 5, "WSCA ") != 0 || word[6] != ' ') return false;
  if (word[5] < '0' || word[5] > '4' || word[7] < '0' || word[7] > '2') return false;
  i = word[5] - '0';
  j = word[7] - '0';
  return true;
}

std::string LanguageName(const models::ModelRecord& model, int language) {
  if (language < 1 || language > models::kLanguageMax) return {};
  const auto& chars = model.LanguageNames[language].Chars;
  // A name that fills its array may have no terminating zero, so strnlen stops at the array's
  // size. Trimming makes a name of blanks empty, and LanguageRows then leaves it out.
  return core::TrimTrailing(std::string(chars.data(), strnlen(chars.data(), chars.size())));
}

// Languages without a name get no row, so a row and a language number can drift apart: with names
// at 1, 2 and 4 the list is {1, 2, 4}, language 4 is in row 2, and LanguageLine sends the number 3
// for it.
std::vector<int> LanguageRows(const models::ModelRecord& model) {
  std::vector<int> rows;
  for (int k = 1; k <= models::kLanguageMax; ++k) {
    if (!LanguageName(model, k).empty()) rows.push_back(k);
  }
  return rows;
}

int RowOfLanguage(const std::vector<int>& rows, int language) {
  for (size_t row = 0; row < rows.size(); ++row) {
    if (rows[row] == language) return static_cast<int>(row);
  }
  return -1;
}

std::string LanguageLine(const std::vector<int>& rows, int row) {
  if (row < 0 || row >= static_cast<int>(rows.size())) return {};
  // The command counts the model's languages from 0.
  return "WSLANGUAGE " + core::FormatInt(rows[static_cast<size_t>(row)] - 1, 3);
}

// Steps by 0.01 between 0 and 0.30. The limits are tested a little inside the range because a
// float seldom holds hundredths exactly: 0.29 still goes up to 0.30, while 0.30 itself gives no
// line. Going down, the result is held at 0.
std::string ApmStepLine(const std::string& word, float value, bool up) {
  if (up) return value < 0.2999f ? word + " " + core::FormatReal(4, 2, value + 0.01) : std::string();
  if (value <= 0.0001f) return {};
  return word + " " + core::FormatReal(4, 2, std::max(0.0, static_cast<double>(value) - 0.01));
}

// Makes the value the component's own by sending it back unchanged; if it no longer comes from the
// attributes, there is nothing to switch. ApmAttributesLine is the way back and is empty in the
// opposite case.
std::string ApmEnterLine(const std::string& word, bool fromAttributes, float value) {
  return fromAttributes ? word + " " + core::FormatReal(4, 2, value) : std::string();
}

std::string ApmAttributesLine(int firstAttribute, bool fromAttributes, int rating) {
  if (fromAttributes) return {};
  return "WSAPM " + std::to_string(firstAttribute) + " " + core::FormatInt(rating, 1);
}

// Text that does not parse as a 16-bit number counts as 0, so a cell never makes the total fail;
// it only adds nothing to it.
int LaborCellValue(const std::string& text) {
  int16_t value = 0;
  return core::ParseShortInt(core::KeepDigits(text), value) ? value : 0;
}

std::string LaborCellText(const std::string& text) { return core::FormatInt(LaborCellValue(text), 3); }

std::string LaborTotalText(const std::array<std::string, kLaborRows>& column) {
  int sum = 0;
  for (const std::string& cell : column) sum += LaborCellValue(cell);
  return core::FormatInt(sum, 3);
}

namespace {

// The column's percentages (none: all zero) become the phase's mix; the
// phase no longer inherits its cost nor keeps a cost of its own. A column of
// zeros leaves the mix flag as it was: set, the phase then costs nothing.
void WriteMix(core::ComponentRecord& c, int phase, const LaborColumn* column) {
  auto& percents = c.labormixpercent[static_cast<size_t>(phase)];
  for (int k = 1; k <= kLaborRows; ++k) {
    // The percentages are counted from 1 and the cells from 0, so cell 0 goes to percentage 1.
    percents[static_cast<size_t>(k)] =
        column != nullptr ? static_cast<uint8_t>(LaborCellValue(column->cells[static_cast<size_t>(k - 1)])) : 0;
  }
  if (column != nullptr) c.labormix[static_cast<size_t>(phase)] = 1;
  c.costinherit[static_cast<size_t>(phase)] = 0;
  c.costperpm[static_cast<size_t>(phase)] = 0;
}

}  // namespace

// Works in two passes so that a bad column changes nothing: all totals and phases are checked
// before the first write. With an empty list it succeeds and leaves the component as it was.
LaborOutcome ApplyLaborDistribution(core::ComponentRecord& c, const std::vector<LaborColumn>& columns,
                                    uint8_t& needsCalc, uint8_t& modified) {
  LaborOutcome out;
  for (const LaborColumn& column : columns) {
    const std::string total = LaborTotalText(column.cells);
    // Compares the formatted text, so the two blanks before the 0 belong to the test: they are the
    // padding to three characters from LaborTotalText.
    if (total != "100" && total != "  0") return out;
    if (column.phase < 0 || column.phase >= static_cast<int>(c.labormix.size())) return out;
  }
  out.ok = true;
  for (const LaborColumn& column : columns) {
    const size_t p = static_cast<size_t>(column.phase);
    const bool full = LaborTotalText(column.cells) == "100";
    // A column of zeros is written only where a mix was in force. For a phase without one, writing
    // would wipe its inherited cost or its own cost although the user entered nothing.
    if (full || c.labormix[p] != 0) {
      WriteMix(c, column.phase, full ? &column : nullptr);
      needsCalc = 1;
      modified = 1;
      ++out.refreshLines;
    }
    // Every column's phase is listed for refreshing, even one left unwritten, while refreshLines
    // counts only the phases written.
    out.refreshPhases.push_back(column.phase);
  }
  return out;
}

}  // namespace ui::worksheets
