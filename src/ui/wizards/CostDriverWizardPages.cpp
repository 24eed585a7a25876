/*
 * Supplies the words, order and geometry behind the cost driver pages without touching a widget.
 * Questions, hints and level texts sit in a fixed table keyed by driver slot, while names, enabled
 * flags and multipliers come from the model passed in. A slot missing from the table falls back to
 * one shared blank record, so a text lookup has something to return for it. These text lookups
 * hand out references to static data, which callers may keep without copying.
 */
#include "ui/wizards/CostDriverWizardPages.h"

#include <algorithm>
#include <map>

#include "core/PadCopy.h"
#include "core/TextHelpers.h"
#include "models/ModelRecord.h"

namespace ui::wizard {

namespace {

constexpr int kRatingCount = 8;

struct DriverTexts {
  std::string question;
  std::string hint;
  std::array<std::string, kRatingCount> levels;  // by rating
};

// Level texts from Very Low up to Extra High; Extra Low is empty for all.
DriverTexts Texts(const char* question, const char* hint, std::array<const char*, 6> fromVeryLow) {
  // Each level starts as a blank, then rating 0 is emptied and 1 to 6 are filled, so rating 7
  // keeps the blank. The third text lands at rating 3, Nominal: for turnover that is "12% turnover
  // per year".
  DriverTexts t{question, hint, {}};
  t.levels.fill(" ");
  t.levels[0].clear();
  for (int r = 1; r <= 6; ++r) t.levels[r] = fromVeryLow[r - 1];
  return t;
}

// Ordered from Very Low to Extra High, six entries as Texts expects; the empty last one leaves
// Extra High without a description. Slots 1, 19 and 20 share this row, slots 0 and 6 the next.
const char* const kYears[] = {"<= 2 months", "6 months", "1 year", "3 years", "6 years", ""};
const char* const kPercentile[] = {"15th percentile",
                                   "35th percentile",
                                   "55th percentile -- about average",
                                   "75th percentile",
                                   "90th percentile -- your best team",
                                   ""};

// A built-in array does not convert to std::array, so the six pointers are copied; the literals
// they point to last for the whole run.
std::array<const char*, 6> Row(const char* const (&texts)[6]) {
  return {texts[0], texts[1], texts[2], texts[3], texts[4], texts[5]};
}

// Built once, at the first call, and constant afterwards. The map sorts by slot, so the order on
// screen comes from kDriverPageOrder and not from here. The hint of slot 24 tells the user to
// click Done, which fits only while that slot comes last in the page order.
const std::map<int, DriverTexts>& TextTable() {
  static const std::map<int, DriverTexts> table{
      {0, Texts("How capable are the analysts for this project?", "On a large project, ACAP will be close to Nominal",
                Row(kPercentile))},
      {1, Texts("How much experience does your team have with this type of application?", "", Row(kYears))},
      {6, Texts("How capable are the programmers for this project?",
                "On a large project, PCAP will be close to Nominal", Row(kPercentile))},
      {19, Texts("How much experience does your team have with the target platform?",
                 "\"Platform\" includes the HW and SW infrastructure (GUI, DBMS, network, etc.)", Row(kYears))},
      {20, Texts("How much experience does your team have with the language and tools?", "", Row(kYears))},
      {21, Texts("What is the annual turnover rate for your organization?", "",
                 {"48% turnover per year", "24% turnover per year", "12% turnover per year", "6% turnover per year",
                  "3% turnover per year", ""})},
      {13,
       Texts("What tools will your team use?", "",
             {"Edit, code, debug tools", "Simple, frontend, backed CASE, little integration",
              "Basic life-cycle tools, moderately integrated", "Strong, mature life-cycle tools, moderately integrated",
              "Mature, proactive life-cycle tools, integrated with processes, methods, reuse", ""})},
      {22,
       Texts(
           "Is the team split among several sites?  How do they communicate?",
           "Consider two factors: collocation & communication support",
           {"International.  Some phone, mail.", "Multi-city and multi-company.  Phone & fax.",
            "Multi-city or multi-company.  E-mail", "Same city or metro area.  Wideband electronic communication.",
            "Same building or complex.  Occasional video conferencing ", "Fully collocated.  Interactive multimedia"})},
      {9, Texts("Is the schedule compressed from the Nominal (default) schedule?",
                "Nominal is the cheapest solution.  Very Low is fastest feasible solution.",
                {"75% of nominal schedule", "85% of nominal schedule", "100% of nominal schedule",
                 "130% of nominal schedule", "160% of nominal schedule", ""})},
      {12, Texts("How much CPU time will your software use?", "TIME is important in real-time projects",
                 {"", "", "<= 50% use of available execution time", "70% use of available execution time",
                  "85% use of available execution time", "95% use of available execution time"})},
      {11, Texts("How much of main memory will your software use?", "STOR is important in real-time projects",
                 {"", "", "<= 50% use of available storage", "70% use of available storage",
                  "85% use of available storage", "95% use of available storage"})},
      {23, Texts("How often will the platform (OS, DBMS, etc.) change?", "",
                 {"", "Major change every 12 months; Minor change every month",
                  "Major change every  6 months; Minor change every 2 weeks",
                  "Major change every  2 months; Minor change every week",
                  "Major change every  2 months; Minor change every 2 days", ""})},
      {7, Texts("What is the consequence of a software failure?", "",
                {"Slight inconvenience", "Low, easily recoverable losses", "Moderate, easily recoverable losses",
                 "High financial loss", "Risk to human life", ""})},
      {3, Texts("How much data is required to test the software?",
                "DATA addresses the issue of the effort required to test the software",
                {"", "(Database bytes / SLOC) <    10", "10  <= (Database bytes / SLOC) <   100",
                 "100 <= (Database bytes / SLOC) <  1000", "(Database bytes / SLOC) >= 1000", ""})},
      {2,
       Texts("How complex will the software be?", "See the Help message for more details about CPLX",
             {"Straight-line code, simple computations, simple I/O",
              "Straightforward coding, some computations, simple GUI",
              "Nested code, standard math routines, multiple files", "Complex code, numerical analysis, physical I/O",
              "Reentrant or real-time code, partial differential equations",
              "Microcode, difficult numerical analysis, natural language interface"})},
      {8,
       Texts("Are you developing your software components to be reused?",
             "Developing for reuse is more expensive (but, you save when you reuse)",
             {"", "None", "Across project", "Across program", "Across product line", "Across multiple product lines"})},
      {24,
       Texts("How much documentation are you creating?",
             "Click DONE to save your changes and exit from the Cost Driver Wizard",
             {"Many life-cycle needs uncovered", "Some life-cycle needs uncovered", "Right-sized to life-cycle needs",
              "Excessive for life-cycle needs", "Very Excessive for life-cycle needs", ""})},
  };
  return table;
}

// Unlike the records in the table, the fallback has a blank at rating 0 as well.
const DriverTexts& TextsOf(int slot) {
  static const DriverTexts none = [] {
    DriverTexts t;
    t.levels.fill(" ");
    return t;
  }();
  auto found = TextTable().find(slot);
  return found != TextTable().end() ? found->second : none;
}

}  // namespace

std::vector<int> DriverPageSlots(const models::ModelRecord& model) {
  std::vector<int> pageSlots;
  // The fixed order is filtered, so slot numbers may fall as well as rise: with only slots 2, 7
  // and 13 enabled the result is 13, 7, 2. An enabled slot that is not listed, such as 27, gets no
  // page, and the result may be empty.
  for (int slot : kDriverPageOrder) {
    if (model.DriverEnabled[slot] != 0) pageSlots.push_back(slot);
  }
  return pageSlots;
}

// Star 1 stands at 417 and star 17 at 440 - 391 = 49; each touches the one below it.
int StarTop(int star) { return 440 - kStarSize * star; }

// Stars show how far the user has paged, not which ratings were changed: page 5 fills 1 to 5, and
// page 20 all 17.
bool StarFilled(int star, int page) { return page > 0 && star <= page; }

const std::string& DriverQuestion(int slot) { return TextsOf(slot).question; }
const std::string& DriverHint(int slot) { return TextsOf(slot).hint; }

const std::string& DriverLevelText(int slot, int rating) {
  static const std::string blank = " ";
  // The range is tested here because indexing levels does no check. The blank is static since the
  // caller receives a reference.
  if (rating < 0 || rating >= kRatingCount) return blank;
  return TextsOf(slot).levels[rating];
}

std::string DriverAbbreviation(const models::ModelRecord& model, int slot) {
  const auto& abbrev = model.DriverAbbrev[slot];
  // The text goes by its stored length, not by a terminator, and the length is capped so that a
  // larger value cannot read past the array.
  return std::string(abbrev.Chars.data(), std::min<size_t>(abbrev.Length, abbrev.Chars.size()));
}

std::string DriverCaption(const models::ModelRecord& model, int slot) {
  // Trailing blanks of the long name are cut, giving for example "ACAP -- Analyst Capability".
  return DriverAbbreviation(model, slot) + " -- " + core::TrimTrailing(core::FieldText(model.DriverLongName[slot]));
}

bool RatingDefined(const models::ModelRecord& model, int slot, int rating) {
  // A multiplier equal to the limit counts as defined, one below it does not. Neither index is
  // checked, so slot and rating must lie within the model's table.
  return model.DevMultipliers[slot][rating] >= models::kUndefinedMultiplier;
}

}  // namespace ui::wizard
