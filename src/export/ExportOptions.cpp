/*
 * Decides from a report's code which export choices it offers and which word PRINT knows it by,
 * using fixed lists of codes. LegacyReportWord feeds ExportLegacyText, which stops on its "ERROR"
 * result. That export passes its arguments and gets its outcome through shared command and error
 * state, so the order of its steps matters.
 */
#include "export/ExportOptions.h"

#include <array>
#include <utility>

#include "commands/ReportCodes.h"
#include "commands/ReportCommands.h"
#include "commands/Tokenizer.h"
#include "core/Messages.h"
#include "core/TextHelpers.h"
#include "core/Utf8.h"

namespace exports {

namespace {

bool IsGraph(int code) { return code == 32 || code == 40 || (code >= 82 && code <= 86) || code == 152; }

// Reports without a legacy text form. Size Detail (149) is among them: the
// text form PRINT would be asked for does not exist.
bool HasNoLegacyText(int code) {
  for (int none : {30, 64, 82, 85, 131, 132, 136, 149, 150}) {
    if (code == none) return true;
  }
  return false;
}

// The size must match the rows: a larger one would add {0, nullptr} entries, and a null word
// cannot become a std::string. Words repeat (40 and 83 both give "Cost"), so a word does not lead
// back to one code.
constexpr std::array<std::pair<int, const char*>, 20> kLegacyWords{{
    {1, "Activity"},   {8, "RepArchive"}, {32, "Milestone"}, {37, "EstCompar"},   {38, "CLEF"},
    {40, "Cost"},      {41, "CBR"},       {61, "EBR"},       {83, "Cost"},        {84, "Staff"},
    {86, "Milestone"}, {92, "IncDetail"}, {93, "IncSummary"}, {100, "MaintSize"}, {110, "Names"},
    {135, "Detail"},   {143, "Schedule"}, {151, "Sizing"},   {152, "Staff"},      {155, "Structure"},
}};

}  // namespace

ExportChoices InitialExportChoices(int code, bool waterfallModel) {
  ExportChoices choices;
  choices.bitmap = true;
  if (IsGraph(code)) {
    choices.selected = ExportChoice::Bitmap;
  } else {
    choices.workbook = choices.allReports = choices.csv = choices.updatePolicy = true;
  }
  // Set for graphs too: code 83 with the waterfall flag gets bitmap and legacyText, while 82 gets
  // bitmap alone.
  choices.legacyText = waterfallModel && !HasNoLegacyText(code);
  return choices;
}

bool UpdatePolicyEnabled(ExportChoice choice) { return choice == ExportChoice::Workbook; }

std::string LegacyReportWord(int code) {
  for (const auto& [wordCode, word] : kLegacyWords) {
    if (wordCode == code) return word;
  }
  return "ERROR";
}

std::string DefaultExportFileName(const std::string& estimateName, int code, const std::string& extension) {
  return core::FitCp1252FileName(core::SanitizeFileName(estimateName) + " " + commands::ReportShortName(code), extension);
}

bool ExportLegacyText(int code, const std::string& path) {
  const std::string word = LegacyReportWord(code);
  if (word == "ERROR" || path.empty()) {
    core::Error(word == "ERROR" ? 30 : 31);
    return false;
  }
  // Success is read from the last error code, so an earlier command's error must not remain.
  core::ClearLastErrorCode();
  commands::Argv[1] = "PRINT";
  commands::Argv[2] = word;
  commands::Argv[3] = path;
  commands::Argc = 3;
  commands::PrintCommand();
  return core::LastErrorCode() == -1;
}

}  // namespace exports
