#include "calibration/HistoryEditor.h"

#include "calibration/History.h"
#include "core/TextHelpers.h"

namespace calibration {

void SetCurrentHistoryMode(uint8_t mode) {
  HistoryRecord* h = CurrentHistory();
  if (h == nullptr || mode > 2) return;
  SetCalibrationMode(mode);
  h->Mode = mode;
  h->Modified = 1;
}

void SetCurrentHistoryScaleRating(int factor, uint8_t rating) {
  HistoryRecord* h = CurrentHistory();
  if (h == nullptr || factor < 0 || factor > 4 || rating < 1 || rating > 6) return;
  h->ScaleRatings[factor] = rating;
  h->Modified = 1;
}

std::vector<std::string> LoadHistoryDescription() {
  std::vector<std::string> lines;
  const HistoryRecord* h = CurrentHistory();
  if (h == nullptr) return lines;
  for (int k = 0; k < kDescriptionLines; ++k)
    lines.push_back(core::TrimTrailing(std::string(h->Description.data() + k * kDescriptionLineWidth,
                                                   kDescriptionLineWidth)));
  return lines;
}

void SaveHistoryDescription(const std::vector<std::string>& lines) {
  HistoryRecord* h = CurrentHistory();
  if (h == nullptr) return;
  std::array<char, kDescriptionSize> description;
  description.fill(' ');
  for (std::size_t k = 0; k < lines.size() && k < kDescriptionLines; ++k)
    lines[k].copy(description.data() + k * kDescriptionLineWidth,
                  std::min<std::size_t>(lines[k].size(), kDescriptionLineWidth));
  if (description == h->Description) return;
  h->Description = description;
  h->Modified = 1;
}

}  // namespace calibration
