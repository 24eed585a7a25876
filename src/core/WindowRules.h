#pragma once
// Rules of the main window that need no window: the first free "EstimateN" or
// "ComponentN" name, the staleness test of the list windows, the kind of a
// file by its first characters, and which reports and report buttons each
// model kind offers (kept as state that the export code reads).
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace core {

struct EstimateRecord;

// The prefix followed by the smallest number n = 1, 2, ... for which no taken
// name matches (names compare as SameName does); an empty text when every
// number up to `limit` is taken.
std::string FirstFreeName(std::string_view prefix, const std::vector<std::string>& taken, int limit = 32767);
// "Estimate" + n among the estimates in memory.
std::string FirstFreeEstimateName();
// "Component" + n among the components of the estimate.
std::string FirstFreeComponentName(const EstimateRecord* estimate);

// The staleness test of a list window: stale when the entry count differs
// from the item count or some entry's name finds no item. The index of the
// first entry whose name finds the current item is reported (-1 for none).
// Each name finds the first item with the same name.
struct ListCheck {
  bool stale = false;
  int currentIndex = -1;
};
ListCheck CheckNameList(const std::vector<std::string>& entries, const std::vector<std::string>& itemNames,
                        int currentItem);

// What opening a file does, by its first (up to 12) characters and its size.
enum class FileKind { TextEstimate, OldEstimate, UscEstimate, Other };
FileKind FileKindOf(std::string_view firstChars, uint64_t fileSize);

// A dialog filter ("Estimate files (*.pmt)|*.pmt|...") whose patterns also
// match the other letter case ("*.pmt;*.PMT"), in the patterns and in the
// description's parentheses (there separated by blanks, as the file dialog
// reads them), for file systems that tell cases apart.
std::string CaseBlindFilter(std::string_view filter);

// One report button of the report tool bar as laid out for a model kind.
struct ReportButtonPlace {
  std::string_view name;     // object name
  std::string_view caption;
  std::string_view command;  // the report word it sends
  bool visible = false;
  int left = 0;              // where a visible button stands
  int width = 0;
};
// Every report button, in the tool bar's order from the left for the kind.
std::vector<ReportButtonPlace> ReportBarLayout(bool cosysmo);
// The Reports menu items that the kind hides.
const std::vector<std::string_view>& HiddenReportMenuItems(bool cosysmo);

// The report words the windows offer for the current model kind (set by the
// report tool bar's layout).
extern std::set<std::string> OfferedReports;
bool ReportOffered(std::string_view command);

}  // namespace core
