// Pages 2 to 4 of the Archive report: the increment worksheets and the
// breakage effort outside the components, the labor cost worksheet, and the
// custom effort and schedule filters.
#include "core/DisplayNames.h"
#include "core/Estimate.h"
#include "core/EstimateDisplay.h"
#include "core/NumberText.h"
#include "core/Params.h"
#include "core/Results.h"
#include "core/UiState.h"
#include "reports/ArchiveLayout.h"
#include "reports/ReportTexts.h"
#include "reports/text/TextReportSupport.h"

namespace reports {

using platform::Canvas;

namespace {

// Calls f(phase, k) for every development column k.
template <typename F>
void ForColumns(F f) {
  const ArchiveLayout& a = Archive;
  for (int k = 1; k <= a.n; ++k) {
    int p = a.columns[static_cast<size_t>(k)];
    // Only column 1 is tested, so it is skipped when its phase is disabled; later columns reach f
    // without a check.
    if (k > 1 || core::PhaseEnabled(p)) f(p, k);
  }
}

// Moves the shared Archive.Y, so callers holding a reference to Archive see the new position at
// once.
void NextLine() { Archive.Y = Check16(Archive.Y + Archive.LH); }

void VerticalLines(Canvas& canvas, std::initializer_list<int> xs, int from, int to) {
  for (int x : xs) DrawLine(canvas, x, from, x, to);
}

// Depends on the current Y, so it gives the box's lower edge only after ArchiveSectionEnd has
// moved Y past the last row and before anything moves it again.
int BoxBottom() { return Archive.Y + 3 * Archive.G / 2; }

// Writes three heading lines and leaves Y on the third, so that the caller's ArchiveRule rules off
// the whole heading.
void IncrementHeadings(Canvas& canvas) {
  const ArchiveLayout& a = Archive;
  const char* lines[3][3] = {{"", "Incremental", "Milestone"}, {"", "COCOMO", "in previous"},
                             {"Increment", "Breakage", "Increment"}};
  const char* delay[2] = {"Delay", "before"};
  for (int line = 0; line < 3; ++line) {
    TextOutRight(canvas, a.X(0.15), a.Y, lines[line][0]);
    TextOutRight(canvas, a.X(0.32), a.Y, lines[line][1]);
    TextOutRight(canvas, a.X(0.49), a.Y, lines[line][2]);
    ForColumns([&](int p, int) {
      // The first two lines carry the fixed words and the third the phase, so a column reads
      // "Delay before" and then its phase. The test also keeps the index inside the two entries of
      // delay.
      TextOutRight(canvas, a.A[static_cast<size_t>(p)], a.Y, line < 2 ? delay[line] : PhaseAbbrev(p));
    });
    if (line < 2) NextLine();
  }
}

void DrawArchiveIncrementWorksheets(Canvas& canvas) {
  ArchiveLayout& a = Archive;
  const core::EstimateRecord* e = core::curest;
  int top = ArchiveSectionStart(canvas, -a.G, "Increment Phasing & Increment Breakage Worksheets");
  TextOutCentred(canvas, a.M, a.W - a.M, a.Y,
                 "Starting point for each increment:  " + text::StartPointCode(e->startpoint));
  // Taken before ArchiveRule moves Y, so the vertical lines begin below the starting point text
  // instead of cutting through it. Y = 100, G = 4 and LH = 20 give 126.
  int V = a.Y + 3 * a.G / 2 + a.LH;
  ArchiveRule(canvas);
  IncrementHeadings(canvas);
  ArchiveRule(canvas);
  // The worksheet has a fixed number of rows, whatever number of increments the estimate uses.
  // Increment 1 has no predecessor, so its breakage and milestone show dashes.
  for (int i = 1; i <= core::kIncrementMax; ++i) {
    TextOutRight(canvas, a.X(0.15), a.Y, core::FormatInt(i, 2));
    TextOutRight(canvas, a.X(0.32), a.Y, i == 1 ? "--" : core::FormatInt(e->breakage[static_cast<size_t>(i)], 6) + "%");
    TextOutRight(canvas, a.X(0.49), a.Y, i == 1 ? "--" : text::MilestoneCode(core::IncrementStartMilestone(i)));
    ForColumns([&](int p, int) {
      TextOutRight(canvas, a.A[static_cast<size_t>(p)], a.Y,
                   core::FormatReal(6, 1, e->delay[static_cast<size_t>(p)][static_cast<size_t>(i)]));
    });
    // The last row does not advance, because ArchiveSectionEnd itself steps to the line after it.
    if (i < core::kIncrementMax) NextLine();
  }
  ArchiveSectionEnd(canvas, top);
  VerticalLines(canvas, {a.X(0.16), a.X(0.33), a.X(0.50)}, V, BoxBottom());
  ForColumns([&](int p, int k) {
    // The last column needs no line at its edge, as the box closes it on the right.
    if (k < a.n) DrawLine(canvas, a.edge[static_cast<size_t>(p)], V, a.edge[static_cast<size_t>(p)], BoxBottom());
  });
}

// Increment 1 has its own row because its figures come from index 0 of the effort table, for
// phases 0, 1 and, when enabled, 6. With fewer than two increments they print as zero. Y stays on
// the row.
void BreakageRowOne(Canvas& canvas) {
  const ArchiveLayout& a = Archive;
  const core::EstimateRecord* e = core::curest;
  TextOutRight(canvas, a.X(0.15), a.Y, "1");
  for (int p : {0, 1, 6}) {
    if (p == 6 && !a.tx) continue;
    std::string value = e->increments < 2 ? core::FormatEffort(3, 1, 0)
                                          : core::FormatEffortGrouped(7, a.decimals, e->effort[static_cast<size_t>(p)][0]);
    TextOutRight(canvas, a.B[static_cast<size_t>(p)], a.Y, value);
  }
}

void DrawArchiveBreakageEffort(Canvas& canvas) {
  ArchiveLayout& a = Archive;
  const core::EstimateRecord* e = core::curest;
  int top = ArchiveSectionStart(canvas, a.LH, "Breakage Effort -- not Associated with Individual Components");
  TextOutAt(canvas, a.X(0.01), a.Y,
            "Increment 1 may contain " + InitialPhasesInWords() + " effort for " +
                "components developed in later increments.");
  NextLine();
  TextOutAt(canvas, a.X(0.01), a.Y,
            "Increments 2-20 may contain effort caused by Incremental COCOMO style breakage (not REVL).");
  int V = a.Y + 3 * a.G / 2 + a.LH;
  ArchiveRule(canvas);
  TextOutRight(canvas, a.X(0.15), a.Y, "Increment");
  ForColumns([&](int p, int) { TextOutRight(canvas, a.B[static_cast<size_t>(p)], a.Y, PhaseAbbrev(p) + " Effort"); });
  ArchiveRule(canvas);
  BreakageRowOne(canvas);
  for (int i = 2; i <= core::kIncrementMax; ++i) {
    // Advancing comes first here, since BreakageRowOne left Y on its own line; the loop therefore
    // ends on the last row, as ArchiveSectionEnd expects.
    NextLine();
    TextOutRight(canvas, a.X(0.15), a.Y, core::FormatInt(i, 2));
    // An increment beyond the estimate's count prints zeros even if a breakage percentage is
    // stored for it: with 3 increments, rows 4 and up are zero. The count is tested before the
    // percentage.
    bool shown = e->increments >= i && e->breakage[static_cast<size_t>(i)] != 0;
    for (int p = 1; p <= 6; ++p) {
      if (!core::PhaseEnabled(p)) continue;
      std::string value = shown ? core::FormatEffortGrouped(7, a.decimals, core::IncrementBreakageEffort(i, p))
                                : core::FormatEffort(4, a.decimals, 0);
      TextOutRight(canvas, a.B[static_cast<size_t>(p)], a.Y, value);
    }
  }
  ArchiveSectionEnd(canvas, top);
  ForColumns([&](int p, int) {
    DrawLine(canvas, a.B0[static_cast<size_t>(p)], V, a.B0[static_cast<size_t>(p)], BoxBottom());
  });
  // Pulls Y back up by LH less G once the box is finished. It has to follow the vertical lines,
  // because BoxBottom reads Y.
  a.Y = Check16(a.Y - a.LH + a.G);
}

void DrawArchiveLaborCosts(Canvas& canvas) {
  ArchiveLayout& a = Archive;
  const core::EstimateRecord* e = core::curest;
  int top = ArchiveSectionStart(canvas, a.LH, "Labor Cost Worksheet");
  // The divider starts at the rule under the section title, so it also separates the two headings.
  // The value is copied from the shared layout while it still belongs to this section.
  int E = a.titleRule;
  TextOutAt(canvas, a.X(0.01), a.Y, e->modellabor != 0 ? "Names of Labor Classes  *" : "Names of Labor Classes");
  TextOutCentred(canvas, a.X(0.40), a.W - a.M, a.Y, "Cost / " + core::CostUnitName());
  ArchiveRule(canvas);
  int hours = e->model->HoursPerPM;
  for (int k = 1; k <= core::kLaborClasses; ++k) {
    TextOutAt(canvas, a.X(0.01), a.Y, core::LaborClassName(k));
    float rate = 0;
    // Without positive hours the rate stays 0 in both modes, the monthly one included. Otherwise
    // the hourly mode divides: 7600 at 152 hours gives 50.
    if (hours > 0) rate = core::IsCostPerPersonHour() ? static_cast<float>(core::LaborRate(k)) / hours
                                                      : static_cast<float>(core::LaborRate(k));
    TextOutRight(canvas, a.X(0.70), a.Y, core::FormatRealGrouped(6, 0, rate));
    if (k < core::kLaborClasses) NextLine();
  }
  ArchiveSectionEnd(canvas, top);
  DrawLine(canvas, a.X(0.40), E, a.X(0.40), BoxBottom());
}

// Draws two heading rows and hands back where the vertical lines start: V1 above the phase names,
// V2 above the Eff and Sch pair. Y ends on the first data row.
void FilterHeadings(Canvas& canvas, int& V1, int& V2) {
  ArchiveLayout& a = Archive;
  // The distance between the columns of phases 1 and 2 serves as the width for each phase heading,
  // so the layout must keep its phase columns evenly spaced.
  int width = a.D0[2] - a.D0[1];
  V1 = a.Y + 3 * a.G / 2 + a.LH;
  ArchiveRule(canvas);
  ForColumns([&](int p, int) {
    int x = a.D0[static_cast<size_t>(p)];
    TextOutCentred(canvas, x, x + width, a.Y, PhaseAbbrev(p));
  });
  if (a.mn) TextOutCentred(canvas, a.DM, a.W - a.M, a.Y, PhaseAbbrev(7));
  V2 = a.Y + 3 * a.G / 2 + a.LH;
  ArchiveRule(canvas);
  TextOutAt(canvas, a.X(0.01), a.Y, "Increment");
  ForColumns([&](int p, int) {
    int x0 = a.D0[static_cast<size_t>(p)], x1 = a.D1[static_cast<size_t>(p)];
    TextOutCentred(canvas, x0, x0 + a.half, a.Y, "Eff");
    TextOutCentred(canvas, x1, x1 + a.half, a.Y, "Sch");
  });
  if (a.mn) TextOutCentred(canvas, a.DM, a.W - a.M, a.Y, "Eff");
  ArchiveRule(canvas);
}

// Each phase column holds two figures, effort at D0 and schedule at D1, both right-aligned at an
// offset of Q.
void DrawArchiveFilters(Canvas& canvas) {
  ArchiveLayout& a = Archive;
  const core::EstimateRecord* e = core::curest;
  int top = ArchiveSectionStart(canvas, a.LH, "Custom Effort & Schedule Filters");
  TextOutAt(canvas, a.X(0.01), a.Y, "Filters:");
  TextOutAt(canvas, a.X(0.10), a.Y, e->filterson != 0 ? "Enabled" : "Disabled");
  NextLine();
  TextOutAt(canvas, a.X(0.01), a.Y, "Source:");
  TextOutAt(canvas, a.X(0.10), a.Y, e->modelfilters != 0 ? "Model" : "Estimate");
  int V1 = 0, V2 = 0;
  FilterHeadings(canvas, V1, V2);
  for (int i = 1; i <= core::kIncrementMax; ++i) {
    TextOutRight(canvas, a.X(0.10), a.Y, core::FormatInt(i, 2));
    ForColumns([&](int p, int) {
      TextOutRight(canvas, a.D0[static_cast<size_t>(p)] + a.Q, a.Y, core::FormatInt(core::EffortFilter(p, i), 3));
      TextOutRight(canvas, a.D1[static_cast<size_t>(p)] + a.Q, a.Y, core::FormatInt(core::ScheduleFilter(p, i), 3));
    });
    // Maintenance has a single effort filter, read for increment 1 and printed in the first row;
    // the rows below stay blank in that column.
    if (a.mn && i == 1) TextOutRight(canvas, a.DM + a.Q, a.Y, core::FormatInt(core::EffortFilter(7, 1), 3));
    if (i < core::kIncrementMax) NextLine();
  }
  ArchiveSectionEnd(canvas, top);
  ForColumns([&](int p, int) {
    DrawLine(canvas, a.D0[static_cast<size_t>(p)], V1, a.D0[static_cast<size_t>(p)], BoxBottom());
    // The inner line starts at V2 rather than V1, so it splits Eff from Sch without crossing the
    // phase name centred over both.
    DrawLine(canvas, a.D1[static_cast<size_t>(p)], V2, a.D1[static_cast<size_t>(p)], BoxBottom());
  });
  if (a.mn) DrawLine(canvas, a.DM, V1, a.DM, BoxBottom());
}

}  // namespace

// The order matters: the breakage section starts from the Y that the increment worksheets leave
// behind.
void DrawArchivePage2(Canvas& canvas) {
  DrawArchiveIncrementWorksheets(canvas);
  DrawArchiveBreakageEffort(canvas);
}

void DrawArchivePage3(Canvas& canvas) { DrawArchiveLaborCosts(canvas); }

void DrawArchivePage4(Canvas& canvas) { DrawArchiveFilters(canvas); }

}  // namespace reports
