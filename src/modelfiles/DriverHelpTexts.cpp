/*
 * Builds rich-text help for size-driver cells from a fixed table of titles, definitions and
 * three-column rows. BuildDriverHelpTexts chooses by model kind; for a COSYSMO model it asks
 * CosysmoDriverHelpText for a document per cell, which looks up the driver's entry and turns its
 * texts into styled paragraphs, each a line of its own. The helpers nest: styled runs are joined
 * into a paragraph, and a table row is a paragraph of one or two runs. The table is constant, so
 * calls may come in any order.
 */
#include "modelfiles/DriverHelpTexts.h"

#include "modelfiles/EditorServices.h"
#include "models/Catalogue.h"
#include "platform/RtfCanonical.h"

namespace modelfiles {

namespace {

using platform::rtf::ParaStyle;
using platform::rtf::RunStyle;

struct DriverText {
  const char* title;
  const char* definition;
  // Tab stops where the Nominal and Difficult columns begin; Easy starts at the margin and needs
  // none. A longer text in a column needs a wider gap here or a continuation row.
  std::vector<int> tabs;
  // One entry per line: Easy, Nominal and Difficult separated by tabs; a
  // line starting with a tab continues the row above it.
  std::vector<const char*> rows;
};

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid.
const DriverText& Driver(int driver) {
  static const DriverText kDrivers[] = {
      {"Number of System Requirements",
       "This driver represents the number of requirements for the system-of-interest at a specific level of design. "
       "The quantity of requirements includes those related to the effort involved in system engineering the system "
       "interfaces, system specific algorithms, and operational scenarios. Requirements may be functional, "
       "performance, feature, or service-oriented in nature depending on how the requirements are written. "
       "System requirements can typically be quantified by counting the number of applicable shalls, wills, shoulds "
       "and mays in the system or marketing requirements documents.",
       {3000, 6000},
       {"Simple to implement\tFamiliar\tComplex to implement or", "\t\tengineer",
        "Traceable to source\tCan be traced to source with\tHard to trace to source", "\tsome effort",
        "Little requirements overlap\tSome overlap\tHigh degree of requirements", "\t\toverlap"}},
      {"Number of System Interfaces",
       "This driver represents the number of shared physical and logical boundaries between system components or "
       "functions (internal interfaces) and those external to the system (external interfaces). These interfaces "
       "typically can be quantified by counting the number of external and internal system interfaces among the "
       "defined system elements.",
       {2500, 5000},
       {"Simple message\tModerate complexity\tComplex protocol(s)", "Uncoupled\tLoosely coupled\tHighly coupled",
        "Strong consensus\tModerate consensus\tLow consensus", "Well behaved\tPredictable behavior\tPoorly behaved"}},
      {"Number of System-Specific Algorithms",
       "This driver represents the number of newly defined or significantly altered functions that require unique "
       "mathematical algorithms to be derived in order to achieve the system performance requirements. The number "
       "can be quantified by counting the number of unique algorithms needed to realize the requirements specified "
       "in the system requirements or mode description document.",
       {3000, 6000},
       {"Algebraic\tStraightforward calculus\tComplex constrained", "\t\toptimization; pattern recognition",
        "Straightforward structure\tNested structure with\tRecursive in structure with", "\tdecision logic\tdistributed control",
        "Simple data\tRelational data\tPersistent data", "Timing not an issue\tTiming a constraint\tDynamic, with time and",
        "\t\tuncertainty issues", "Library-based solution\tSome modeling involved\tSimulation and modeling",
        "\t\tinvolved"}},
      {"Number of Operational Scenarios",
       "This driver represents the number of operational scenarios that a system must satisfy. Such scenarios "
       "include both the nominal stimulus-response thread plus all of the off-nominal threads resulting from bad or "
       "missing data, unavailable processes, network connections, or other exception-handling cases. The number of "
       "scenarios can typically be quantified by counting the number of system test thread packages or unique "
       "end-to-end tests used to validate the system functionality and performance.",
       {2600, 6000},
       {"Well defined\tLoosely defined\tIll defined", "Loosely coupled\tModerately coupled\tTightly coupled or many",
        "\t\tdependencies", "Timelines not an issue\tTimelines a constraint\tTight timelines through",
        "\t\tscenario network", "Few, simple off-nominal\tModerate number or\tMany or very complex",
        "threads\tcomplexity of off-nominal\toff-nominal threads"}},
  };
  // Drivers 1 to 3 take entries 0 to 2, and any other number takes entry 3: driver 2 gives the
  // interfaces, while 0, 4 and 8 all give the operational scenarios. No number can index outside
  // the table.
  return kDrivers[driver >= 1 && driver <= 3 ? driver - 1 : 3];
}

// In RTF a blank after a control word ends it and is not shown, so the text cannot run into the
// last control. Only the text is escaped; escaping the controls too would turn them into visible
// characters.
std::string Run(const RunStyle& style, const std::string& text) {
  return platform::rtf::RunControls(style) + " " + platform::rtf::EscapedBytes(text);
}

// Takes runs that are already RTF and adds them unchanged, so plain text must go through Run
// first. With empty runs the result is a blank line.
std::string Paragraph(const ParaStyle& para, const std::string& runs) {
  return platform::rtf::ParagraphControls(para) + runs + "\\par";
}

// Precondition: the row is not empty, since its first character is read to tell a new row from a
// continuation.
std::string RowLine(const std::vector<int>& tabs, const std::string& row) {
  const RunStyle text{4, 24, 0};
  const RunStyle bullet{1, 24, 0};
  ParaStyle para{platform::rtf::Align::Left, 0, 0, tabs};
  // A continuation gets no bullet and keeps its leading tabs, which carry it to its column:
  // "\t\tengineer" passes two stops and lands under Difficult.
  if (row.front() == '\t') return Paragraph(para, Run(text, row));
  // The bullet is a run of its own because its style differs from the text's; the blank before the
  // row sets the words apart from it.
  return Paragraph(para, Run(bullet, "\xb7") + Run(text, " " + row));
}

}  // namespace

std::vector<std::string> CosysmoDriverHelpText(int driver) {
  const DriverText& d = Driver(driver);
  // RTF wants the font and colour tables ahead of the text that refers to them, so these lines
  // stay first.
  std::vector<std::string> lines{platform::rtf::FontTableLine(platform::rtf::StandardFonts()),
                                 platform::rtf::ColourTableLine(platform::rtf::StandardColours()),
                                 platform::rtf::kLanguageLine};
  lines.push_back(Paragraph(ParaStyle{platform::rtf::Align::Left, 100, 0, {}}, Run(RunStyle{2, 28, 1}, d.title)));
  lines.push_back(Paragraph(ParaStyle{}, Run(RunStyle{4, 24, 0}, d.definition)));
  lines.push_back(Paragraph(ParaStyle{}, ""));
  const RunStyle heading{4, 24, 0, true, false, true};
  // The heading uses the same stops as the rows below, which keeps the three titles above their
  // columns.
  lines.push_back(Paragraph(ParaStyle{platform::rtf::Align::Left, 0, 0, d.tabs}, Run(heading, "Easy\tNominal\tDifficult")));
  for (const char* row : d.rows) lines.push_back(RowLine(d.tabs, row));
  lines.push_back(Paragraph(ParaStyle{}, ""));
  lines.push_back(Paragraph(ParaStyle{}, ""));
  lines.push_back(Paragraph(ParaStyle{}, Run(RunStyle{4, 16, 0}, "Size driver definitions of the COSYSMO model.")));
  // Closes the group that encloses an RTF document, so paragraphs must be added before this line.
  lines.emplace_back("}");
  return lines;
}

void BuildDriverHelpTexts(models::ModelRecord& model) {
  if (model.ModelKind != models::kModelKindCOSYSMO) {
    SetNoHelpTexts(model);
    return;
  }
  // Cells count from 1 in both directions; slot 0 is left untouched. Drivers 4 and up all receive
  // the operational scenarios text.
  for (int d = 1; d <= models::kProxyMax; ++d) {
    // Each cell gets a list of its own, so a later edit of one column's help does not change the
    // others.
    for (int c = 1; c <= models::kComplexityMax; ++c) model.HelpTextLists[d][c] = CosysmoDriverHelpText(d);
  }
}

}  // namespace modelfiles
