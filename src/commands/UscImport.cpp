// Reading a USC COCOMO II project file: the header, the language table on the
// file's last line, the project part, one part per module and the scale
// factors. Nothing here changes an estimate; UscReplay.cpp turns the result
// into command lines.
#include "commands/UscImport.h"

#include <algorithm>

#include "core/NumberText.h"
#include "core/Utf8.h"
#include "core/Utilities.h"

namespace commands {

namespace {

constexpr std::string_view kEarlyDesignModel = "Early_Design.2000_Waterfall";
constexpr std::string_view kPostArchitectureModel = "COCOMO_II.2000_Waterfall";

bool HasDescription(int16_t version) { return version == 20002 || version == 20003; }

// The lines of the file. A missing line ends the read: every part of the file
// is needed, so a file that ends early is malformed.
class UscLines {
 public:
  explicit UscLines(std::istream& file) : file_(file) {}

  bool Next(std::string& line) {
    int count = 0;
    return core::ReadTextLine(file_, line, count) && count >= 0;
  }
  bool Skip(int lines) {
    std::string line;
    for (int k = 0; k < lines; ++k) {
      if (!Next(line)) return false;
    }
    return true;
  }
  // The next line, which must not be empty.
  bool NextFilled(std::string& line) { return Next(line) && !line.empty(); }

 private:
  std::istream& file_;
};

// The digits (and points) from the position on, after the blanks before them.
std::string ScanDigits(const std::string& line, size_t& position, bool withPoint) {
  while (position < line.size() && (line[position] == ' ' || line[position] == '\t')) ++position;
  const size_t start = position;
  while (position < line.size() &&
         ((line[position] >= '0' && line[position] <= '9') || (withPoint && line[position] == '.'))) {
    ++position;
  }
  return std::string("0").append(line, start, position - start);
}

// A name line: the line without its last character; none for a shorter line.
std::string NameOf(const std::string& line) {
  return line.size() > 1 ? line.substr(0, line.size() - 1) : std::string();
}

// The file's last line: after 5 (version 20000) or 10 numbers, up to 100
// lines-of-code-per-function-point values.
bool ScanLanguageTable(const std::string& line, UscProject& project) {
  bool ok = true;
  size_t position = 0;
  const int skipped = project.version == 20000 ? 5 : 10;
  for (int k = 0; k < skipped && ok; ++k) ScanUscInteger(line, position, ok);
  for (int k = 0; k < kUscLanguages && ok && position < line.size(); ++k) {
    project.languageTable[k] = ScanUscInteger(line, position, ok);
  }
  return ok;
}

// ---- Project part ----------------------------------------------------------

// Versions 20002 and 20003: the description line, then lines up to the first
// that is exactly "#".
bool ReadDescription(UscLines& lines, UscProject& project) {
  std::string line;
  if (!lines.Next(line)) return false;
  project.description = std::string(core::TextPrefix(line, 79));
  do {
    if (!lines.Next(line)) return false;
  } while (line != "#");
  return true;
}

bool ReadModelLine(UscLines& lines, UscProject& project) {
  std::string line;
  if (!lines.Next(line)) return false;
  line.erase(std::find_if(line.rbegin(), line.rend(), [](char c) { return c != ' ' && c != '\t'; }).base(), line.end());
  if (line == "0") project.modelName = kEarlyDesignModel;
  if (line == "1") project.modelName = kPostArchitectureModel;
  return !project.modelName.empty();
}

bool ReadProjectPart(UscLines& lines, UscProject& project, int16_t& moduleCount) {
  std::string line;
  if (!lines.Next(line)) return false;
  project.name = NameOf(line);
  if (!lines.Skip(2)) return false;
  if (HasDescription(project.version) && !ReadDescription(lines, project)) return false;
  if (!ReadModelLine(lines, project) || !lines.Skip(8)) return false;
  return lines.NextFilled(line) && core::ParseShortInt(line, moduleCount);
}

// ---- Module part -----------------------------------------------------------

bool ReadModuleHead(UscLines& lines, UscModule& module) {
  std::string line;
  if (!lines.Next(line)) return false;
  module.name = NameOf(line);
  if (!lines.NextFilled(line) || !core::ParseLongInt(line, module.linesOfCode)) return false;
  bool ok = true;
  size_t position = 0;
  if (!lines.NextFilled(line)) return false;
  module.laborRate = ScanUscInteger(line, position, ok);
  if (!ok || !lines.NextFilled(line) || !core::ParseShortInt(line, module.language)) return false;
  return lines.NextFilled(line) && core::ParseShortInt(line, module.sizingMethod);
}

bool ReadAdaptation(UscLines& lines, UscModule& module) {
  std::string line;
  if (!lines.Next(line)) return false;
  bool ok = true;
  size_t position = 0;
  ScanUscReal(line, position, ok);
  module.adaptedLines = ScanUscInteger(line, position, ok);
  float* const values[] = {&module.assessment,     &module.understanding, &module.unfamiliarity,
                           &module.designModified, &module.codeModified,  &module.integrationModified};
  for (float* value : values) *value = ScanUscReal(line, position, ok);
  return ok;
}

bool ReadFunctionPoints(UscLines& lines, UscModule& module) {
  bool ok = true;
  for (size_t type = 0; type < module.functionPoints.size() && ok; ++type) {
    std::string line;
    if (!lines.Next(line)) return false;
    size_t position = 0;
    if (type == 0) {
      ScanUscReal(line, position, ok);
      ScanUscReal(line, position, ok);
    }
    for (int32_t& count : module.functionPoints[type]) count = ScanUscInteger(line, position, ok);
  }
  return ok;
}

// A rating line of `digits` ratings "0".."maxDigit" in the odd columns,
// blanks between them; the first `used` ratings are kept. A line too short to
// hold them is not used; any other character makes the file malformed.
bool ReadRatingLine(const std::string& line, size_t digits, char maxDigit, size_t used, std::string& ratings) {
  if (line.size() < 2 * digits) return true;
  for (size_t k = 0; k < digits; ++k) {
    const char digit = line[2 * k];
    if (digit < '0' || digit > maxDigit) return false;
    if (k + 1 < digits && line[2 * k + 1] != ' ') return false;
    if (k < used) ratings += digit;
  }
  return true;
}

bool ReadRatings(UscLines& lines, const UscProject& project, UscModule& module) {
  const bool earlyDesign = project.modelName.front() == 'E';
  std::string line;
  if (!lines.Next(line)) return false;
  if (earlyDesign && !ReadRatingLine(line, 9, '6', 7, module.ratings)) return false;
  if (!lines.Skip(1) || !lines.Next(line)) return false;
  return earlyDesign || ReadRatingLine(line, 19, '5', 17, module.ratings);
}

bool ReadModulePart(UscLines& lines, const UscProject& project, UscModule& module) {
  if (!ReadModuleHead(lines, module)) return false;
  const int versionSkips = project.version == 20003 ? 3 : project.version == 20002 ? 2 : 0;
  if (!lines.Skip(versionSkips) || !ReadAdaptation(lines, module)) return false;
  if (!ReadFunctionPoints(lines, module) || !lines.Skip(8)) return false;
  std::string line;
  if (!lines.NextFilled(line) || !core::ParseSingle(line, module.requirementsVolatility)) return false;
  return ReadRatings(lines, project, module) && lines.Skip(9);
}

// ---- Scale factors -----------------------------------------------------------

bool ReadScaleFactorPart(UscLines& lines, UscProject& project) {
  std::string line;
  if (!lines.Skip(2) || !lines.Next(line) || line.size() <= 12) return false;
  const size_t step = HasDescription(project.version) ? 6 : 3;
  for (size_t k = 0; k < 5; ++k) {
    const size_t at = k * step;
    if (at >= line.size() || line[at] < '0' || line[at] > '5') return false;
    project.scaleFactors += line[at];
  }
  return true;
}

}  // namespace

int16_t UscVersionOf(std::string_view firstLine) {
  if (firstLine == kUscHeaders[0]) return 19990;
  if (firstLine == kUscHeaders[1]) return 20000;
  if (firstLine == kUscHeaders[2]) return 20002;
  return 20003;
}

bool IsUscHeader(std::string_view line) {
  return std::find(kUscHeaders.begin(), kUscHeaders.end(), line) != kUscHeaders.end();
}

int32_t ScanUscInteger(const std::string& line, size_t& position, bool& ok) {
  int32_t value = 0;
  if (!core::ParseLongInt(ScanDigits(line, position, false), value)) {
    ok = false;
    return 0;
  }
  return value;
}

float ScanUscReal(const std::string& line, size_t& position, bool& ok) {
  float value = 0;
  if (!core::ParseSingle(ScanDigits(line, position, true), value)) {
    ok = false;
    return 0;
  }
  return value;
}

bool ReadUscLanguageTable(std::istream& file, UscProject& project) {
  project.languageTable.fill(0);
  if (project.version == 19990) return true;
  std::string line, last;
  int count = 0;
  for (;;) {
    if (!core::ReadTextLine(file, line, count)) return false;
    if (count < 0) break;
    last = line;
  }
  return ScanLanguageTable(last, project);
}

bool ReadUscProject(std::istream& file, UscProject& project) {
  UscLines lines(file);
  int16_t moduleCount = 0;
  if (!ReadProjectPart(lines, project, moduleCount)) return false;
  for (int i = 1; i <= moduleCount; ++i) {
    UscModule module;
    if (!ReadModulePart(lines, project, module)) return false;
    project.modules.push_back(std::move(module));
  }
  return ReadScaleFactorPart(lines, project);
}

}  // namespace commands
