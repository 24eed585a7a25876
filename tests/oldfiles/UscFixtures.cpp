/*
 * Writes a project as the text lines of a USC file, in the order a reader would meet them.
 * UscFileText puts out the project's head, then AddModule for each module, then the scale factors
 * and the language table. The header string decides which extra lines appear and how wide some of
 * them are. Lines without a tested meaning are numbered filler, so that a reader off by one line
 * meets text where it expects a value.
 */
#include "UscFixtures.h"

namespace oldfiles_test {

namespace {

bool Later(const std::string& header) { return header == kHeader2002 || header == kHeader2003; }

void Add(std::string& text, const std::string& line) { text += line + "\r\n"; }

void Skip(std::string& text, int lines, const std::string& filler = "skip") {
  for (int k = 0; k < lines; ++k) Add(text, filler + std::to_string(k));
}

void AddModule(std::string& text, const std::string& header, const UscModuleSpec& m) {
  Add(text, m.name + " ");
  Add(text, m.linesOfCode);
  Add(text, m.laborRate.empty() ? std::string() : m.laborRate + " 0 0");
  Add(text, m.language);
  Add(text, m.method);
  // The 2003 header has three more lines here and the 2002 header two; the earlier headers go
  // straight on to the adaptation line.
  if (Later(header)) Skip(text, header == kHeader2003 ? 3 : 2, "extra");
  Add(text, m.adaptation);
  for (const std::string& line : m.functionPoints) Add(text, line);
  Skip(text, 8);
  Add(text, m.volatility);
  Add(text, m.earlyDesign + " ");  // the tool ends these lines with a blank
  Add(text, "between the rating lines");
  Add(text, m.postArchitecture + " ");
  Skip(text, 9);
}

std::string LanguageLine(const UscProjectSpec& project) {
  std::string line;
  // The language values begin after five numbers with the 2000 header and after ten with the later
  // ones; the 9s stand in those places.
  const int skipped = project.header == kHeader2000 ? 5 : 10;
  for (int k = 0; k < skipped; ++k) line += "9 ";
  for (int value : project.languageTable) line += std::to_string(value) + " ";
  return line + project.languageTail;
}

}  // namespace

// Each rating is a single digit at the start of a column three or six characters wide, so ratings
// must be 0 to 9. With a width of 3, {3, 2} gives "3  2  ".
std::string ScaleFactorLine(const std::string& header, const std::vector<int>& ratings) {
  const size_t step = Later(header) ? 6 : 3;
  std::string line(step * ratings.size(), ' ');
  for (size_t k = 0; k < ratings.size(); ++k) line[k * step] = static_cast<char>('0' + ratings[k]);
  return line;
}

std::string UscFileText(const UscProjectSpec& project) {
  std::string text;
  Add(text, project.header);
  Add(text, project.name + " ");
  Skip(text, 2);
  if (Later(project.header)) {
    Add(text, project.description);
    Add(text, "notes");
    Add(text, "#");
  }
  Add(text, project.model);
  Skip(text, 8);
  // A given count is written even when it differs from the number of modules that follow.
  Add(text, project.moduleCount.empty() ? std::to_string(project.modules.size()) : project.moduleCount);
  for (const UscModuleSpec& m : project.modules) AddModule(text, project.header, m);
  Skip(text, 2);
  Add(text, ScaleFactorLine(project.header, project.scaleFactors));
  if (project.header != kHeader1999) Add(text, LanguageLine(project));
  return text;
}

}  // namespace oldfiles_test
