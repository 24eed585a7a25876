#pragma once
// What the Create Estimate Wizard does at Finish, apart from its window: the
// user's choices become a fixed sequence of command lines -- the name, the
// size, the model, the five scale drivers, the cost drivers that are not
// Nominal and the reports asked for -- executed one after the other as if
// typed. The wizard changes nothing before Finish.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace models {
struct ModelRecord;
}

namespace ui::wizard {

inline constexpr int kDriverSlotCount = 56;
inline constexpr uint8_t kNominal = 3;
// One rating 0 (Extra Low) .. 6 (Extra High) per cost-driver slot.
using DriverRatings = std::array<uint8_t, kDriverSlotCount>;
DriverRatings NominalRatings();

// The scale drivers in the order of their pages and of their lines.
inline constexpr std::array<const char*, 5> kScaleDrivers{"PREC", "FLEX", "RESL", "TEAM", "PMAT"};
// The two models the wizard offers.
inline constexpr const char* kTraditionalModel = "COCOMO_II.2000_Waterfall";
inline constexpr const char* kRupModel = "COCOMO_II.2000_MBASE";

struct WizardChoices {
  std::string name;
  bool startupMode = false;  // rename the start-up estimate instead of creating one
  std::string sizeText;      // as the size field shows it
  bool traditional = true;
  std::array<int, 5> scaleRatings{3, 3, 3, 3, 3};  // 6 Extra High .. 1 Very Low; 0: none chosen
  DriverRatings driverRatings = NominalRatings();
  bool detail = false, activity = false, schedule = false;
};

// The name line. From the menu a name that an estimate already bears is
// replaced by the first free "EstimateN", and `message` gets the text that
// tells the user so (else it is left empty).
std::string NameLine(const WizardChoices& choices, std::string& message);
// "DSI " and the field's text as shown when it reads as a 32-bit integer,
// else "DSI 0".
std::string SizeLine(const std::string& sizeText);
std::string ModelLine(bool traditional);
std::vector<std::string> ScaleDriverLines(const std::array<int, 5>& ratings);
// One line per slot whose rating is not Nominal, in slot order, in the words
// of the model (its command keyword and the lower-case level text).
std::vector<std::string> CostDriverLines(const DriverRatings& ratings, const models::ModelRecord& model);
std::vector<std::string> ReportLines(bool detail, bool activity, bool schedule);

// Finish: every line through `execute`, in order, none skipped when one
// fails; the cost-driver lines are built once the model line has run, from
// the model it selected. `inform` shows the renaming message.
void RunWizardCommands(const WizardChoices& choices, const std::function<void(const std::string&)>& execute,
                       const std::function<void(const std::string&)>& inform);

}  // namespace ui::wizard
