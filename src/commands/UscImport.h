#pragma once
// The import of project files of the USC COCOMO II tool. The file is read and
// checked as a whole first; only a file that reads completely is turned into
// command lines, which run through the command executor so that every value
// is checked as if typed. A project with a name becomes a new estimate; when a
// command refuses a value, that estimate is removed again.
#include <array>
#include <cstdint>
#include <functional>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace commands {

inline constexpr std::array<std::string_view, 4> kUscHeaders = {"##USC COCOMO II.1999.0##", "##USC COCOMO II.2000.0##",
                                                                "##USC COCOMO II.2000.2##", "##USC COCOMO II.2000.3##"};

// The version code of a first line: 19990, 20000, 20002, otherwise 20003.
int16_t UscVersionOf(std::string_view firstLine);
bool IsUscHeader(std::string_view line);

// The two number scanners: from the position, skip blanks, take the digits (and
// for a real the points) that follow, and parse "0" followed by them. No digits
// give 0. The position moves past the number; a number that does not parse
// clears ok.
int32_t ScanUscInteger(const std::string& line, size_t& position, bool& ok);
float ScanUscReal(const std::string& line, size_t& position, bool& ok);

inline constexpr int kUscLanguages = 100;

// One module of the project as the file gives it.
struct UscModule {
  std::string name;  // empty when the name line held one character or none
  int32_t linesOfCode = 0;
  int32_t laborRate = 0;
  int16_t language = 0;
  int16_t sizingMethod = 0;  // 0 function points, 1 lines of code, 2 adapted code
  int32_t adaptedLines = 0;
  float assessment = 0, understanding = 0, unfamiliarity = 0;
  float designModified = 0, codeModified = 0, integrationModified = 0;
  std::array<std::array<int32_t, 3>, 5> functionPoints{};  // [function type][low, average, high]
  float requirementsVolatility = 0;
  // The rating digits of the line the project's model uses (7 of the Early
  // Design line, 17 of the post-architecture line); empty when that line is
  // too short to be used.
  std::string ratings;
};

struct UscProject {
  int16_t version = 0;
  std::array<int32_t, kUscLanguages> languageTable{};  // lines of code per function point
  std::string name;                                    // empty: the project goes into the current estimate
  std::string description;                             // versions 20002 and 20003; empty when none
  std::string modelName;                               // "Early_Design.2000_Waterfall" or "COCOMO_II.2000_Waterfall"
  std::vector<UscModule> modules;
  std::string scaleFactors;  // five digits "0".."5": PREC, FLEX, RESL, TEAM, PMAT
};

// Reads and checks the whole file after its header line. False when any line
// is missing or malformed (a read error has shown error 25).
bool ReadUscLanguageTable(std::istream& file, UscProject& project);
bool ReadUscProject(std::istream& file, UscProject& project);

// The whole import; true on success. A failure has shown its boxes and leaves
// the last error at the failing command's error, 32 for a malformed file, 25
// for a read error or 24 for a file that cannot be opened.
bool ImportUSCFile(const std::string& fileName);

// The executor of the import's command lines: RealDoCommand unless a test
// installs another (none goes back to RealDoCommand).
using UscCommandRunner = std::function<void(const std::string& line)>;
void SetUscCommandRunner(UscCommandRunner runner);

}  // namespace commands
