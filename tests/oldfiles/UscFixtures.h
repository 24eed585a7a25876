#pragma once
// A small generator of USC COCOMO II project files for the tests, line by line
// in the layout the tool writes for each of its four header versions.
#include <string>
#include <vector>

namespace oldfiles_test {

inline const std::string kHeader1999 = "##USC COCOMO II.1999.0##";
inline const std::string kHeader2000 = "##USC COCOMO II.2000.0##";
inline const std::string kHeader2002 = "##USC COCOMO II.2000.2##";
inline const std::string kHeader2003 = "##USC COCOMO II.2000.3##";

struct UscModuleSpec {
  std::string name = "Module";  // written with one trailing blank, which the reader drops
  std::string linesOfCode = "1000";
  std::string laborRate = "5000";
  std::string language = "3";
  std::string method = "1";  // 0 function points, 1 lines of code, 2 adapted code
  // One ignored real, the adapted lines, then AA, SU, UNFM, DM, CM, IM.
  std::string adaptation = "0.0 0 0.0 0.0 0.0 0.0 0.0 0.0";
  // Five lines; the first begins with two ignored reals.
  std::vector<std::string> functionPoints = {"1.0 2.0 0 0 0", "0 0 0", "0 0 0", "0 0 0", "0 0 0"};
  std::string volatility = "0";
  std::string earlyDesign = "3 3 3 3 3 3 3 3 3";                           // nine ratings 0..6
  std::string postArchitecture = "2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2";  // nineteen ratings 0..5
};

struct UscProjectSpec {
  std::string header = kHeader2000;
  std::string name = "Imported";  // written with one trailing blank
  std::string description = "A project from the USC tool";
  std::string model = "1";  // 0 Early Design, 1 post-architecture
  std::vector<UscModuleSpec> modules = {UscModuleSpec{}};
  std::string moduleCount{};  // empty: the number of modules
  std::vector<int> scaleFactors = {3, 2, 4, 1, 5};
  // The lines of code per function point of languages 0, 1, 2 ...
  std::vector<int> languageTable = {0, 53, 128, 91, 55};
  std::string languageTail{};  // written after the table
};

// The file's text, lines ended by CR LF.
std::string UscFileText(const UscProjectSpec& project);
// The scale-factor line of the header's version.
std::string ScaleFactorLine(const std::string& header, const std::vector<int>& ratings);

}  // namespace oldfiles_test
