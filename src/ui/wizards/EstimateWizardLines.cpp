/*
 * Turns the choices made in the wizard into command text and hands the lines to a callback.
 * RunWizardCommands drives the other functions: it takes a line or a list of lines from one
 * builder, executes it and moves on to the next. The builders keep no state, though NameLine asks
 * core whether the name is taken. The cost-driver step reads core::curest partway through, so the
 * model line has to run before it.
 */
#include "ui/wizards/EstimateWizardLines.h"

#include <algorithm>

#include "core/DebugLog.h"
#include "core/DisplayNames.h"
#include "core/Estimate.h"
#include "core/NumberText.h"
#include "core/TextHelpers.h"
#include "core/WindowRules.h"
#include "models/Catalogue.h"
#include "models/ModelRecord.h"

namespace ui::wizard {

namespace {

void Log(const std::string& text) {
  if (core::DebugEnabled) core::DebugLog(text);
}

std::string Quoted(const std::string& name) {
  std::string quoted;
  core::QuoteText(name.substr(0, 255), quoted);
  return quoted;
}

std::string Keyword(const models::ModelRecord& model, int slot) {
  const auto& fixed = model.DriverAbbrevFixed[slot];
  // The stored length is capped at the array's size, so a length that is too large cannot read
  // past the characters. A word that is blank after trimming falls back to the general keyword for
  // the slot.
  std::string word =
      core::TrimTrailing(std::string_view(fixed.Chars.data(), std::min<size_t>(fixed.Length, fixed.Chars.size())));
  return word.empty() ? core::CostDriverKeyword(slot) : word;
}

}  // namespace

DriverRatings NominalRatings() {
  DriverRatings ratings{};
  ratings.fill(kNominal);
  return ratings;
}

std::string NameLine(const WizardChoices& choices, std::string& message) {
  message.clear();
  std::string name = choices.name.substr(0, 255);
  if (choices.startupMode) return "ESTNAME " + Quoted(name);
  if (core::FindEstimate(name) != nullptr) {
    const std::string entered = name;
    name = core::FirstFreeEstimateName();
    message = "An estimate named \"" + entered + "\" already exists.\rYour new estimate has been renamed to " + name;
  }
  return "ESTCREATE " + Quoted(name);
}

std::string SizeLine(const std::string& sizeText) {
  int32_t value = 0;
  // The parsed value is not used further: it decides between the two lines, and the text itself is
  // sent with its leading blanks, so " 1200" becomes "DSI  1200".
  if (core::ParseLongInt(core::TrimLeading(sizeText), value)) return "DSI " + sizeText;
  return "DSI 0";
}

std::string ModelLine(bool traditional) {
  return std::string("DBSELECT ") + (traditional ? kTraditionalModel : kRupModel);
}

std::vector<std::string> ScaleDriverLines(const std::array<int, 5>& ratings) {
  std::vector<std::string> lines;
  for (size_t i = 0; i < kScaleDrivers.size(); ++i) {
    // A rating outside 1 to 6, such as 0 for none chosen, yields no line; 4 for the first driver
    // yields "PREC 4".
    if (ratings[i] >= 1 && ratings[i] <= 6)
      lines.push_back(std::string(kScaleDrivers[i]) + " " + std::to_string(ratings[i]));
  }
  return lines;
}

std::vector<std::string> CostDriverLines(const DriverRatings& ratings, const models::ModelRecord& model) {
  std::vector<std::string> lines;
  for (int slot = 0; slot < kDriverSlotCount; ++slot) {
    if (ratings[slot] == kNominal) continue;
    const std::string line = Keyword(model, slot) + " " + core::RatingLevelNameLower(ratings[slot], true);
    // The line is cut to 13 characters, so a four-letter keyword and its space leave eight for the
    // level text.
    lines.push_back(line.substr(0, 13));
  }
  return lines;
}

std::vector<std::string> ReportLines(bool detail, bool activity, bool schedule) {
  std::vector<std::string> lines;
  if (detail) lines.emplace_back("DETAIL");
  if (activity) lines.emplace_back("ACTIVITY");
  if (schedule) lines.emplace_back("SCHEDULE");
  return lines;
}

void RunWizardCommands(const WizardChoices& choices, const std::function<void(const std::string&)>& execute,
                       const std::function<void(const std::string&)>& inform) {
  Log("Starting wizard commands...");
  std::string message;
  const std::string nameLine = NameLine(choices, message);
  if (!message.empty()) inform(message);
  execute(nameLine);
  execute(SizeLine(choices.sizeText));
  execute(ModelLine(choices.traditional));
  for (const std::string& line : ScaleDriverLines(choices.scaleRatings)) execute(line);
  const models::ModelRecord* model = core::curest != nullptr ? core::curest->model : nullptr;
  // Without a current estimate or model there are no driver keywords to use, so this step is left
  // out and the report lines still follow.
  if (model != nullptr) {
    for (const std::string& line : CostDriverLines(choices.driverRatings, *model)) execute(line);
  }
  for (const std::string& line : ReportLines(choices.detail, choices.activity, choices.schedule)) execute(line);
  Log("...finished wizard commands");
}

}  // namespace ui::wizard
