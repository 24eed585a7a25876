// The Cost Driver report: each component's EAF and the development setting
// of every cost driver that some component of the page defines, one narrow
// column per driver.
#include <algorithm>
#include <string>
#include <vector>

#include "core/Component.h"
#include "core/DisplayNames.h"
#include "core/Estimate.h"
#include "core/NumberText.h"
#include "core/Params.h"
#include "reports/PageReports.h"
#include "reports/ReportTexts.h"
#include "reports/TablePage.h"

namespace reports {

using platform::Canvas;

namespace {
constexpr float kUndefined = 0.000099f;
}  // namespace

// The development setting of a driver as the page shows it; blank when the
// component leaves it undefined.
std::string DriverSetting(core::ComponentRecord* c, int slot, int width, int decimals) {
  bool sameasdev = false, rated = false;
  uint8_t rating = 0;
  float value = 0;
  core::EffectiveDriverRating(c, slot, true, sameasdev, rated, rating, value);
  if (rated) {
    if (core::DriverMultiplier(c, slot, true, 1) < kUndefined) return "";
    return core::RatingLevelAbbrev(rating);
  }
  return value < kUndefined ? "" : core::FormatReal(width, decimals, value);
}

std::vector<int> ShownDriverSlots(const std::vector<core::ComponentRecord*>& components) {
  std::vector<int> slots;
  for (int slot = 0; slot < core::kDriverSlots; ++slot) {
    for (core::ComponentRecord* c : components) {
      if (!DriverSetting(c, slot, 6, 4).empty()) {
        slots.push_back(slot);
        break;
      }
    }
  }
  return slots;
}

std::string DriverAbbreviation(int slot) {
  const auto& a = core::curest->model->DriverAbbrev[slot];
  return std::string(a.Chars.data(), a.Length > a.Chars.size() ? a.Chars.size() : a.Length);
}

namespace {

// Blank pixels kept between the EAF and the rules on either side of it.
constexpr int kRuleGap = 2;

struct DriverColumns {
  int e = 0, d0 = 0, cw = 0;
  std::vector<int> slots, start;
  int width = 2, decimals = 0;
};

std::vector<int> ShownDrivers(const TablePage& t) {
  std::vector<core::ComponentRecord*> rows;
  for (int row = t.first; row <= t.last; ++row) rows.push_back(RowComponent(t, row));
  return ShownDriverSlots(rows);
}

DriverColumns Layout(Canvas& canvas, const TablePage& t) {
  const ReportGeometry& g = Geometry;
  DriverColumns c;
  c.e = Check16(AtWidth(0.2) + g.M / 6);
  // The EAF is drawn in the smaller font; where that is as wide as the body
  // font (the screen's smallest size), the column widens to keep it off the
  // rules on both sides.
  const int bodyWidth = canvas.TextWidth("1.2345");
  SetSmallerTextFont(canvas);
  const int eafWidth = canvas.TextWidth("1.2345");
  SetReportTextFont(canvas);
  c.d0 = Check16(c.e + std::max(bodyWidth + 2, eafWidth + 2 * kRuleGap + 1));
  c.slots = ShownDrivers(t);
  const int s = static_cast<int>(c.slots.size());
  // A page on which no component defines a driver has no driver columns.
  if (s == 0) return c;
  const int area = g.W - g.M - c.d0;
  c.cw = area / s;
  for (int j = 1; j <= s; ++j) c.start.push_back(Check16(c.d0 + (area * (j - 1)) / s));
  SetSmallerTextFont(canvas);
  const struct {
    const char* sample;
    int width, decimals;
  } formats[] = {{"0.2345", 6, 4}, {"0.234", 5, 3}, {"0.23", 4, 2}, {"0.2", 3, 1}};
  for (const auto& f : formats) {
    if (canvas.TextWidth(f.sample) <= c.cw - 1) {
      c.width = f.width;
      c.decimals = f.decimals;
      break;
    }
  }
  SetReportTextFont(canvas);
  return c;
}

void Titles(Canvas& canvas, TablePage& t, const DriverColumns& c) {
  const ReportGeometry& g = Geometry;
  for (size_t j = 0; j < c.slots.size(); ++j) {
    std::string abbrev = DriverAbbreviation(c.slots[j]);
    for (size_t i = 0; i < abbrev.size() && i < 4; ++i) {
      TextOutCentred(canvas, c.start[j], c.start[j] + c.cw, t.y + static_cast<int>(i) * g.LH,
                     std::string(1, abbrev[i]));
    }
  }
  int y4 = Check16(t.y + 3 * g.LH);
  TextOutAt(canvas, g.M, y4, "Component Name");
  TextOutCentred(canvas, c.e, c.d0, y4, "EAF");
  RuleUnderTitles(canvas, t, y4);
}

std::string EafText(double eaf) {
  int decimals = eaf <= 9.99 ? 4 : (eaf <= 99.9 ? 3 : 2);
  return core::FormatReal(6, decimals, eaf);
}

void Row(Canvas& canvas, TablePage& t, const DriverColumns& c, core::ComponentRecord* k) {
  const ReportGeometry& g = Geometry;
  t.y = Check16(t.y + g.LH);
  TextOutAt(canvas, g.M, t.y, FittedName(canvas, k, AtWidth(0.2) - g.M));
  SetSmallerTextFont(canvas);
  TextOutCentred(canvas, c.e, c.d0 + 1, t.y + 1, EafText(ComponentEaf(k)));
  for (size_t j = 0; j < c.slots.size(); ++j) {
    TextOutCentred(canvas, c.start[j], c.start[j] + c.cw + 2, t.y + 1,
                   DriverSetting(k, c.slots[j], c.width, c.decimals));
  }
  SetReportTextFont(canvas);
}

}  // namespace

void DrawCostDriverPage(Canvas& canvas, const PageRequest& request, PageResult& result) {
  TablePage t = BeginTablePage(canvas, request, 30, result);
  const ReportGeometry& g = Geometry;
  DriverColumns c = Layout(canvas, t);
  Titles(canvas, t, c);
  const int titleRule = Check16(t.y - 3 * g.G + (3 * g.G) / 2 + g.LH);
  for (int slot = t.first; slot <= t.last; ++slot) Row(canvas, t, c, RowComponent(t, slot));
  const int bottom = Check16(t.y + (3 * g.G) / 2 + g.LH);
  for (int x : c.start) DrawLine(canvas, x, t.H, x, bottom);
  if (!c.start.empty()) DrawLine(canvas, c.start.back() + c.cw, t.H, c.start.back() + c.cw, bottom);
  DrawLine(canvas, c.e, titleRule, c.e, bottom);
  EndTablePage(canvas, t, result);
}

}  // namespace reports
