// The two Archive pages of a component: its sizing (sizing summary, reuse,
// function points, maintenance settings) and its drivers (parent and
// description, cost-driver settings, results, phase costs, labor
// distribution).
#include <algorithm>

#include "core/DisplayNames.h"
#include "core/Estimate.h"
#include "core/EstimateDisplay.h"
#include "core/NumberText.h"
#include "core/Params.h"
#include "core/Results.h"
#include "core/Sizes.h"
#include "core/TextHelpers.h"
#include "core/UiState.h"
#include "reports/ArchiveLayout.h"
#include "reports/PageReports.h"
#include "reports/ReportTexts.h"

namespace reports {

using core::ComponentRecord;
using platform::Canvas;

namespace {

// Copies by the stored length, capped at the array's size, so the text needs no terminator and a
// larger length does not read past the array.
template <size_t N>
std::string ShortTextString(const models::ShortText<N>& text) {
  return std::string(text.Chars.data(), std::min<size_t>(text.Length, N));
}

// Moves the drawing position that all sections share in Archive. At and Right draw at it without
// moving it, so several pieces of text can go on one line.
void NextLine(int lines = 1) { Archive.Y = Check16(Archive.Y + lines * Archive.LH); }

// The position f is a fraction that Archive.X turns into a coordinate; here the text starts there,
// while in Right it ends there.
void At(Canvas& canvas, double f, const std::string& text) { TextOutAt(canvas, Archive.X(f), Archive.Y, text); }
void Right(Canvas& canvas, double f, const std::string& text) { TextOutRight(canvas, Archive.X(f), Archive.Y, text); }

std::string Size8(double size) { return core::FormatSizeGrouped(8, size); }

// ---- Sizing page ----------------------------------------------------------------

void DrawSizingSummary(Canvas& canvas, ComponentRecord* c) {
  ArchiveLayout& a = Archive;
  // The page's first section passes a negative gap; the later ones pass G plus a line to stand
  // clear of the section above.
  int top = ArchiveSectionStart(canvas, -a.G, "Sizing Summary");
  // Padding is trimmed because the left column prints this text from its left edge, where leading
  // blanks would push the number out of line.
  std::string D = core::TrimLeading(Size8(core::ComponentDeliveredSize(c)));
  bool parent = c->firstchild != nullptr, fp = c->fpsizing != 0, reuse = c->adapted != 0;
  bool sloc = !parent && !fp && !reuse;
  bool distribution = !parent && c->slocdist.shape != core::kShapePoint;
  // The first case that holds names the method: a component with children is sized from them
  // whatever its other flags say, then function points come before reuse, and SLOC is what
  // remains.
  const char* method = parent ? "Subcomponents" : fp ? "Function Points" : reuse ? "Reuse" : "SLOC";
  int r0 = a.Y;
  // Each row carries its line number from the section's top, so a number left out makes a blank
  // line and both columns can be drawn one after the other from the same r0.
  struct Row {
    int line;
    const char* label;
    std::string value;
  } left[] = {
      {0, "Sizing Method:", method},
      {2, "Size from SLOC:", sloc ? D : "n/a"},
      {3, "Size from Reuse:", reuse ? D : "n/a"},
      {4, "Size from Function Points:", fp ? D : "n/a"},
      {5, "Size from Subcomponents:", parent ? D : "n/a"},
      {6, "Size Distribution:", distribution ? FormatSizeDistribution(c) : "n/a"},
  };
  for (const Row& row : left) {
    a.Y = r0 + row.line * a.LH;
    At(canvas, 0.01, row.label);
    At(canvas, 0.31, row.value);
  }
  core::EstimateRecord* e = core::curest;
  // The breakage figure belongs to the estimate as a whole, so only the top component shows it;
  // the others print dashes.
  Row right[] = {
      {0, "Size before REVL (Delivered SLOC):", D},
      {1, "Requirements Evolution & Volatility:", core::FormatInt(core::ComponentBrak(c), 3)},
      {3, "Size after REVL:", Size8(core::ComponentDevelopedSize(c))},
      {4, "Increment Breakage SLOC:", c == e->topcomponent ? Size8(core::TotalBreakageSize(e)) : "      --"},
      {5, "Developed SLOC:", Size8(core::DevelopedSize(c))},
  };
  for (const Row& row : right) {
    a.Y = r0 + row.line * a.LH;
    At(canvas, 0.50, row.label);
    Right(canvas, 0.99, row.value);
    // The asterisk marks an inherited value, here and beside the other settings that have an
    // inherit flag.
    if (row.line == 1 && c->brakinherit != 0) At(canvas, 0.92, "*");
  }
  a.Y = r0 + 6 * a.LH;
  ArchiveSectionEnd(canvas, top);
}

// The descriptions of the reuse settings by their kind 0..8 (none: "").
constexpr const char* kAssessment[9] = {"*",
                                        "",
                                        "",
                                        "No Assessment or Assimilation Required",
                                        "Basic module Search and Documentation",
                                        "Some module Test & Evaluation, Documentation",
                                        "Considerable module Test, Evaluation, Documentation",
                                        "Extensive module Test & Evaluation, Documentation",
                                        ""};
constexpr const char* kUnderstanding[9] = {"*",
                                           "",
                                           "",
                                           "",
                                           "Strong Modularity, high cohesion, information hiding.",
                                           "High cohesion, low coupling, well commented.",
                                           "Reasonable structure, moderately good comments.",
                                           "Low cohesion, high coupling, some useful comments.",
                                           "Very low cohesion, spaghetti code, obscure code."};
constexpr const char* kUnfamiliarity[9] = {"*",  "", "", "Completely familiar", "Mostly familiar", "Somewhat familiar",
                                           "Considerably familiar", "Mostly unfamiliar", "Completely unfamiliar"};

// Drops the setting's high bit before the lookup, so 0x84 and 0x04 both give entry 4. The
// maintenance case is tested before the table, and a kind beyond the nine entries gives an empty
// text instead of reading past the end.
std::string Described(const char* const (&table)[9], uint8_t setting, bool maintenance) {
  int kind = setting & 0x7F;
  if (maintenance && kind == core::skSameAsDev) return "Same as Development Mode";
  return kind < 9 ? table[kind] : "";
}

// Draws on the current line and leaves the position there; the caller moves on, which lets it
// choose the spacing between rows.
void DescribedRow(Canvas& canvas, const char* label, const std::string& value, bool percent,
                  const std::string& description) {
  At(canvas, 0.01, label);
  Right(canvas, 0.38, value);
  if (percent) At(canvas, 0.39, "%");
  At(canvas, 0.42, description);
}

void DrawReuse(Canvas& canvas, ComponentRecord* c) {
  ArchiveLayout& a = Archive;
  int top = ArchiveSectionStart(canvas, a.G + a.LH, "Reuse");
  int r0 = a.Y;
  struct Percent {
    const char* label;
    int value;
    bool inherited;
  } percents[] = {
      {"Percent Design Modified:", core::ComponentAdaptPercent(c, 1), c->adaptinherit[1] != 0},
      {"Percent Code Modified:", core::ComponentAdaptPercent(c, 0), c->adaptinherit[0] != 0},
      {"Percent Integration Required:", core::ComponentAdaptPercent(c, 2), c->adaptinherit[2] != 0},
      {"Conversion Planning Increment:", core::ComponentCpi(c), c->cpiinherit != 0},
  };
  // Each row ends by moving down, so the NextLine after the loop leaves one blank line before the
  // described settings.
  for (const Percent& p : percents) {
    At(canvas, 0.01, p.label);
    if (p.inherited) At(canvas, 0.39, "*");
    Right(canvas, 0.45, core::TrimLeading(core::FormatInt(p.value, 3)));
    At(canvas, 0.46, "%");
    NextLine();
  }
  NextLine();
  DescribedRow(canvas, "Assessment & Assimilation:", core::FormatInt(core::ComponentAssessment(c), 2), true,
               Described(kAssessment, c->aasetting, false));
  NextLine();
  DescribedRow(canvas, "Software Understanding:", core::FormatInt(core::ComponentSwUnderstanding(c), 2), true,
               Described(kUnderstanding, c->susetting, false));
  NextLine();
  DescribedRow(canvas, "Unfamiliarity with Software:", core::FormatReal(4, 2, core::ComponentUnfamiliarity(c)), false,
               Described(kUnfamiliarity, c->unfmsetting, false));
  // The right column starts again at the section's top and is shorter than the left. The saved
  // position is put back afterwards, or the section would close across the left column's rows.
  int end = a.Y;
  a.Y = r0;
  At(canvas, 0.50, "Lines Being Adapted:");
  Right(canvas, 0.99, Size8(c->adsi));
  NextLine();
  At(canvas, 0.50, "Newly Created Lines:");
  Right(canvas, 0.99, Size8(c->ndsi));
  a.Y = end;
  ArchiveSectionEnd(canvas, top);
}

// Prints the five types by three complexity classes. The order of kTypes has to match the first
// index of fpcount, and kColumns has to match the right edges of the three headings. Moving down
// comes before each row, so the position ends on the last row.
void FunctionPointCounts(Canvas& canvas, ComponentRecord* c) {
  static const char* const kTypes[5] = {"External Input", "External Output", "Logical Internal File",
                                        "External Interface File", "External Inquiry"};
  const double kColumns[3] = {0.55, 0.77, 0.99};
  Right(canvas, 0.55, "Simple");
  Right(canvas, 0.77, "Average");
  Right(canvas, 0.99, "Complex");
  for (int t = 0; t < 5; ++t) {
    NextLine();
    At(canvas, 0.01, kTypes[t]);
    for (int k = 0; k < 3; ++k) {
      Right(canvas, kColumns[k], core::FormatInt(c->fpcount[static_cast<size_t>(t)][static_cast<size_t>(k)], 3));
    }
  }
}

void FunctionPointFactors(Canvas& canvas, ComponentRecord* c) {
  // Both factors are kept for the lines below: a count of 200 with an adjustment factor of 1.10
  // prints 220 adjusted points.
  float count = static_cast<float>(core::FunctionPointCount(c)), pcaf = core::ComponentPcaf(c);
  At(canvas, 0.01, "UnAdjusted Function Points:");
  Right(canvas, 0.45, core::FormatRealGrouped(6, 0, count));
  NextLine();
  At(canvas, 0.01, "Complexity Adjustment Factor:");
  Right(canvas, 0.45, core::FormatReal(4, 2, pcaf));
  if (c->pcafinherit != 0) Right(canvas, 0.47, "*");
  if (c->pcaffromdi != 0) At(canvas, 0.55, "From Processing Complexity Factors");
  NextLine();
  At(canvas, 0.01, "Adjusted Function Points:");
  Right(canvas, 0.45, core::FormatRealGrouped(6, 0, count * pcaf));
  NextLine();
  At(canvas, 0.01, "Lines per Function Point:");
  Right(canvas, 0.45, core::FormatInt(core::ComponentDsiPerFP(c), 3));
  if (c->langinherit != 0) Right(canvas, 0.47, "*");
  const models::ModelRecord* m = core::curest->model;
  // The language is checked against 1..kLanguageMax before it indexes the names, so an unset or
  // out-of-range number prints no language.
  if (c->bylanguage != 0 && c->language >= 1 && c->language <= models::kLanguageMax) {
    At(canvas, 0.55, "Language: " + ShortTextString(m->LanguageNames[c->language]));
  }
}

void DegreesOfInfluence(Canvas& canvas, ComponentRecord* c) {
  // Each row pairs two factors by their place in degreeofinfluence, the group j first and the item
  // i second. Groups 0 and 1 fill five rows side by side; the four items of group 2 are split, 0
  // and 1 on the left, 2 and 3 on the right.
  struct Row {
    const char* left;
    int lj, li;
    const char* right;
    int rj, ri;
  } rows[] = {
      {"Data Communications", 0, 0, "Online Update", 1, 0},
      {"Distributed Function", 0, 1, "Complex Processing", 1, 1},
      {"Performance", 0, 2, "Code Reusability", 1, 2},
      {"Heavily Used Config", 0, 3, "Installation Ease", 1, 3},
      {"High Transaction Rate", 0, 4, "Operational Ease", 1, 4},
      {"Online Data Entry", 2, 0, "Multiple Sites", 2, 2},
      {"End User Efficiency", 2, 1, "Facilitate Change", 2, 3},
  };
  auto value = [c](int j, int i) {
    return core::FormatReal(4, 2, c->degreeofinfluence[static_cast<size_t>(j)][static_cast<size_t>(i)]);
  };
  for (size_t r = 0; r < std::size(rows); ++r) {
    // Moves down between rows only, so the position stays on the last row, as ArchiveSectionEnd
    // gets it from the other sections too.
    if (r > 0) NextLine();
    At(canvas, 0.01, rows[r].left);
    Right(canvas, 0.45, value(rows[r].lj, rows[r].li));
    At(canvas, 0.50, rows[r].right);
    Right(canvas, 0.99, value(rows[r].rj, rows[r].ri));
  }
}

void DrawFunctionPoints(Canvas& canvas, ComponentRecord* c) {
  ArchiveLayout& a = Archive;
  int top = ArchiveSectionStart(canvas, a.G + a.LH, "Function Points");
  // The height of the rule under the section title, where the vertical lines between the count
  // columns begin.
  int V = a.titleRule;
  FunctionPointCounts(canvas, c);
  // Worked out while the position is still on the last count row, before ArchiveRule is called, so
  // that the vertical lines have their lower end.
  int rule = a.Y + 3 * a.G / 2 + a.LH;
  ArchiveRule(canvas);
  for (double f : {0.36, 0.58, 0.80}) DrawLine(canvas, a.X(f), V, a.X(f), rule);
  FunctionPointFactors(canvas, c);
  ArchiveRule(canvas);
  DegreesOfInfluence(canvas, c);
  ArchiveSectionEnd(canvas, top);
}

void DrawMaintenance(Canvas& canvas, ComponentRecord* c) {
  ArchiveLayout& a = Archive;
  core::EstimateRecord* e = core::curest;
  int top = ArchiveSectionStart(canvas, a.G + a.LH, core::PhaseName(7));
  At(canvas, 0.01, "Size of Component being Maintained:");
  // The estimate's useamcf flag chooses both how the size is computed and which style is named
  // beside it, so the two have to be changed together.
  Right(canvas, 0.54, core::TrimLeading(Size8(core::ComponentTotalSize(c, e->useamcf != 0))));
  At(canvas, 0.58, e->useamcf != 0 ? "COCOMO II style Calculations." : "COCOMO 81 style Calculations.");
  NextLine(2);
  // Passing true lets a setting that follows development be described as such; the reuse section
  // passes false for its own settings.
  DescribedRow(canvas, "Software Understanding:", core::FormatInt(core::ComponentMnUnderstanding(c), 2), true,
               Described(kUnderstanding, c->mnsusetting, true));
  NextLine();
  DescribedRow(canvas, "Unfamiliarity with Software:", core::FormatReal(4, 2, core::ComponentMnUnfamiliarity(c)),
               false, Described(kUnfamiliarity, c->mnunfmsetting, true));
  NextLine();
  DescribedRow(canvas, "Annual Maint. Change Factor:", core::FormatInt(core::ComponentAmcf(c), 3), true,
               c->amcfinherit != 0 ? "*" : "");
  NextLine(2);
  At(canvas, 0.01, "Percentage Annual Change Traffic (PACT):");
  Right(canvas, 0.54, core::FormatInt(core::ComponentPact(c), 3));
  At(canvas, 0.55, "%");
  if (c->pactinherit != 0) At(canvas, 0.58, "*");
  ArchiveSectionEnd(canvas, top);
  // Takes back 2 * G after the section has closed, so whatever is drawn next from the shared
  // position starts that much higher.
  a.Y = Check16(a.Y - 2 * a.G);
}

}  // namespace

// The sections have no positions of their own: each starts from where the one before left
// Archive.Y, so this order is the order on the page, and leaving one out moves up those after it.
void DrawArchiveComponentSizing(Canvas& canvas, ComponentRecord* component) {
  DrawSizingSummary(canvas, component);
  DrawReuse(canvas, component);
  DrawFunctionPoints(canvas, component);
  DrawMaintenance(canvas, component);
}

}  // namespace reports
