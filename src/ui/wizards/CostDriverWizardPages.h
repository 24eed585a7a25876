#pragma once
// What the Cost Driver Wizard shows, apart from its window: which drivers get
// a page and in which order, the question, hint and level texts of each
// driver, the caption of a driver page, which ratings the model defines, and
// where the progress stars stand. Its pages come from the model the user
// chose in the Create Estimate Wizard, whose Finish sends the ratings in that
// model's words.
#include <array>
#include <string>
#include <vector>

namespace models {
struct ModelRecord;
}

namespace ui::wizard {

// The slots that may get a page, in the order the user sees them.
inline constexpr std::array<int, 32> kDriverPageOrder{0,  1,  6,  19, 20, 21, 15, 4,  31, 32, 5, 33, 13, 22, 9, 10,
                                                      25, 12, 11, 23, 30, 14, 16, 17, 18, 26, 7, 3,  2,  29, 8, 24};
// The slots of the model's enabled drivers, in page order.
std::vector<int> DriverPageSlots(const models::ModelRecord& model);

// Stars 1..17 rise from the bottom of the progress column; a later page has none.
inline constexpr int kStarCount = 17;
inline constexpr int kStarLeft = 12;
inline constexpr int kStarSize = 23;
int StarTop(int star);
// Whether star k shows filled on the page at position `page` (0 = introduction).
bool StarFilled(int star, int page);

// The texts of a driver slot; a slot without its own texts has empty question
// and hint and a single blank for every level (rating 0..7).
const std::string& DriverQuestion(int slot);
const std::string& DriverHint(int slot);
const std::string& DriverLevelText(int slot, int rating);

// The page caption: the model's abbreviation, " -- " and its long name.
std::string DriverCaption(const models::ModelRecord& model, int slot);
std::string DriverAbbreviation(const models::ModelRecord& model, int slot);
// Whether the model holds a multiplier for the rating (development, the
// intermediate calculation that COCOMO II estimates use).
bool RatingDefined(const models::ModelRecord& model, int slot, int rating);

}  // namespace ui::wizard
