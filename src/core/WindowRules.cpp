/*
 * Works out names, list states, file kinds, dialog filters and the report tool bar from plain
 * values, without touching a window. Name comparisons go through NameKey, so the free-name search
 * and the list check agree on which names are the same. The tool bar comes from one button table:
 * ButtonOrder arranges pointers into it for the model kind, and ReportBarLayout turns these into
 * positions. OfferedReports is the only state here that changes, and the functions here only read
 * it.
 */
#include "core/WindowRules.h"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <unordered_set>

#include "core/Component.h"
#include "core/Estimate.h"
#include "core/TextHelpers.h"

namespace core {

// Starts empty, so ReportOffered answers false for each word until the set is filled.
// ReportBarLayout returns the places but does not fill it.
std::set<std::string> OfferedReports;

namespace {

// Names that SameName takes for one: trailing blanks and controls dropped,
// ASCII letters folded.
std::string NameKey(std::string_view name) { return ToLowerAscii(TrimTrailing(name)); }

// The two flags are independent: a button hidden for one kind keeps its row and still appears in
// the layout, marked not visible.
struct ButtonDesign {
  const char* name;
  const char* caption;
  const char* command;
  bool cosysmo;        // offered for COSYSMO
  bool cocomo;         // offered for the COCOMO family
  int cocomoWidth;
};

// In the COCOMO family's order from the left.
constexpr std::array<ButtonDesign, 25> kButtons{{
    {"ACTSpeedButton", "ACT", "ACTIVITY", true, true, 29},
    {"ARCSpeedButton", "ARC", "REPARCHIVE", true, true, 29},
    {"CBRSpeedButton", "CBR", "CBR", false, true, 29},
    {"CDFSpeedButton", "CDF", "GCDF", true, true, 29},
    {"CDRSpeedButton", "CDR", "CDREPORT", true, true, 29},
    {"CMPSpeedButton", "CMP", "ESTCOMPARE", true, true, 29},
    {"CSTSpeedButton", "CST", "REPCOST", true, true, 29},
    {"DETSpeedButton", "DET", "DETAIL", true, true, 29},
    {"EBRSpeedButton", "EBR", "EBR", false, true, 29},
    {"EFFSpeedButton", "EFF", "REPEFFORT", true, true, 29},
    {"EQSSpeedButton", "EQS", "EQUATION", true, true, 29},
    {"GCSSpeedButton", "GCS", "GCOST", true, true, 29},
    {"MSTSpeedButton", "GMI", "GMILESTONE", false, true, 29},
    {"STFSpeedButton", "GST", "GSTAFF", true, true, 29},
    {"IDTSpeedButton", "IDT", "INCDETAIL", false, true, 29},
    {"ISMSpeedButton", "ISM", "INCSUMMARY", false, true, 29},
    {"MSZSpeedButton", "MSZ", "MAINTSIZE", false, true, 30},
    {"NAMSpeedButton", "NAM", "NAMES", true, true, 30},
    {"PDFSpeedButton", "PDF", "GPDF", true, true, 29},
    {"RSKSpeedButton", "RSK", "REPRISK", true, true, 29},
    {"SCHSpeedButton", "SCH", "SCHEDULE", true, true, 29},
    {"SZDSpeedButton", "SIZ", "REPREUSE", true, false, 29},
    {"SIZSpeedButton", "SIZ", "SIZING", false, true, 29},
    {"SSMSpeedButton", "SSM", "SIZESUMMARY", true, true, 29},
    {"STRSpeedButton", "STR", "STRUCTURE", true, true, 29},
}};

// COSYSMO places GMI and MSZ after NAM; both are hidden there, so only the
// order of the hidden buttons differs.
constexpr std::array<const char*, 6> kCosysmoMiddle{"STFSpeedButton", "IDTSpeedButton", "ISMSpeedButton",
                                                    "NAMSpeedButton", "MSTSpeedButton", "MSZSpeedButton"};

// The pointers lead into the constant table, so they stay valid for the whole run.
std::vector<const ButtonDesign*> ButtonOrder(bool cosysmo) {
  std::vector<const ButtonDesign*> order;
  for (const ButtonDesign& b : kButtons) order.push_back(&b);
  if (!cosysmo) return order;
  // The name must be in the table: the search result is dereferenced without a test for the end.
  auto at = [](std::string_view name) {
    return &*std::find_if(kButtons.begin(), kButtons.end(), [name](const ButtonDesign& b) { return b.name == name; });
  };
  // Index 12 is MSTSpeedButton, and the six names are exactly those of rows 12 to 17 in another
  // order. A change to the table's rows must keep this so, or a button would appear twice and
  // another be lost.
  for (size_t i = 0; i < kCosysmoMiddle.size(); ++i) order[12 + i] = at(kCosysmoMiddle[i]);
  return order;
}

}  // namespace

// Gaps are filled first: with "Estimate1" and "ESTIMATE3 " taken the answer is "Estimate2", and
// with that taken too, "Estimate4".
std::string FirstFreeName(std::string_view prefix, const std::vector<std::string>& taken, int limit) {
  std::unordered_set<std::string> keys;
  for (const std::string& name : taken) keys.insert(NameKey(name));
  for (int n = 1; n <= limit; ++n) {
    std::string candidate = std::string(prefix) + std::to_string(n);
    if (keys.count(NameKey(candidate)) == 0) return candidate;
  }
  return {};
}

std::string FirstFreeEstimateName() {
  std::vector<std::string> names;
  for (EstimateRecord* e = EstimateList; e != nullptr; e = e->next) names.push_back(e->name.str());
  return FirstFreeName("Estimate", names);
}

std::string FirstFreeComponentName(const EstimateRecord* estimate) {
  std::vector<std::string> names;
  // Without an estimate nothing is taken, so the answer is "Component1".
  if (estimate != nullptr) {
    for (ComponentRecord* c : PreOrder(estimate->topcomponent)) names.push_back(c->name.str());
  }
  return FirstFreeName("Component", names);
}

ListCheck CheckNameList(const std::vector<std::string>& entries, const std::vector<std::string>& itemNames,
                        int currentItem) {
  std::unordered_map<std::string, int> firstItem;
  // emplace leaves an existing key alone, which makes the first of several items with the same
  // name the one found.
  for (int i = 0; i < static_cast<int>(itemNames.size()); ++i) firstItem.emplace(NameKey(itemNames[i]), i);
  ListCheck check;
  check.stale = entries.size() != itemNames.size();
  // The loop ends at the first unknown name, so currentIndex may already be set when the list is
  // stale; test stale first.
  for (int i = 0; i < static_cast<int>(entries.size()) && !check.stale; ++i) {
    auto found = firstItem.find(NameKey(entries[i]));
    // With items "A", "B", "a" and current item 2, the entry "a" finds item 0, so no entry is
    // reported as current.
    if (found == firstItem.end()) check.stale = true;
    else if (found->second == currentItem && check.currentIndex < 0) check.currentIndex = i;
  }
  return check;
}

// Only the 998 and 997 tests look at a prefix; the others compare the whole view, so the caller
// must pass no more than the first 12 characters.
FileKind FileKindOf(std::string_view first, uint64_t fileSize) {
  if (first.substr(0, 3) == "998" || first.substr(0, 3) == "997") return FileKind::TextEstimate;
  // At exactly 22344 bytes a file with this signature matches no later test either and ends as
  // Other.
  if (first == ".PELMAR 6.00" && fileSize != 22344) return FileKind::OldEstimate;
  if (first == ".PELMAR 7.00") return FileKind::OldEstimate;
  if (first == "##USC COCOMO") return FileKind::UscEstimate;
  return FileKind::Other;
}

namespace {

std::vector<std::string> Split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator, start)) {
    parts.emplace_back(text.substr(start, at - start));
    start = at + 1;
  }
  // The rest after the last separator is always added, even when empty, so an empty text gives one
  // empty part.
  parts.emplace_back(text.substr(start));
  return parts;
}

std::string Join(const std::vector<std::string>& parts, char separator) {
  std::string joined;
  for (const std::string& p : parts) joined += (joined.empty() ? "" : std::string(1, separator)) + p;
  return joined;
}

std::string ToUpperAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// "*.pmt;*.est" becomes "*.pmt;*.PMT;*.est;*.EST". A pattern without letters, such as "*.*", gives
// the same text twice and is kept once. A mixed spelling like "*.Pmt" is replaced by its lower and
// upper forms.
std::string BothCases(std::string_view patterns) {
  std::vector<std::string> both;
  for (const std::string& p : Split(patterns, ';')) {
    for (const std::string& variant : {ToLowerAscii(p), ToUpperAscii(p)}) {
      if (std::find(both.begin(), both.end(), variant) == both.end()) both.push_back(variant);
    }
  }
  return Join(both, ';');
}

}  // namespace

std::string CaseBlindFilter(std::string_view filter) {
  std::vector<std::string> parts = Split(filter, '|');
  // Parts go in pairs, description then patterns; a last part without a partner is left as it is.
  for (size_t i = 0; i + 1 < parts.size(); i += 2) {
    // The patterns are widened first because the description's parentheses are filled from them:
    // "Estimate files (*.pmt)|*.pmt" becomes "Estimate files (*.pmt *.PMT)|*.pmt;*.PMT".
    parts[i + 1] = BothCases(parts[i + 1]);
    size_t open = parts[i].find('(');
    size_t close = parts[i].rfind(')');
    if (open != std::string::npos && close != std::string::npos && close > open) {
      parts[i] = parts[i].substr(0, open + 1) + Join(Split(parts[i + 1], ';'), ' ') + parts[i].substr(close);
    }
  }
  return Join(parts, '|');
}

std::vector<ReportButtonPlace> ReportBarLayout(bool cosysmo) {
  std::vector<ReportButtonPlace> places;
  int x = 1;
  for (const ButtonDesign* b : ButtonOrder(cosysmo)) {
    ReportButtonPlace place{b->name, b->caption, b->command, cosysmo ? b->cosysmo : b->cocomo, 0,
                            cosysmo ? 32 : b->cocomoWidth};
    // A hidden button keeps left at 0 and takes no room. For COSYSMO, ACT stands at 1, ARC at 33
    // and, with CBR hidden, CDF at 65.
    if (place.visible) {
      place.left = x;
      x += place.width;
    }
    places.push_back(place);
  }
  return places;
}

const std::vector<std::string_view>& HiddenReportMenuItems(bool cosysmo) {
  // Both lists are static, so the returned reference stays valid after the call.
  static const std::vector<std::string_view> kCosysmo{"MaintenanceReport",     "SizingReport",
                                                      "GraphMilestones",       "CostBreakageReport",
                                                      "EffortBreakageReport",  "IncrementDetailReport",
                                                      "IncrementSummaryReport1"};
  static const std::vector<std::string_view> kCocomo{"SizeDetailReport"};
  return cosysmo ? kCosysmo : kCocomo;
}

// The word must match exactly, letter case included.
bool ReportOffered(std::string_view command) { return OfferedReports.count(std::string(command)) != 0; }

}  // namespace core
