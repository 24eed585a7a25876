#pragma once
// The "LOC per FP" page as computing code: twelve languages with their lines
// of code per function point, and the model's default conversion: one of
// the languages, or a number entered directly.
#include <string>
#include <vector>

#include "editor/EquationsPage.h"

namespace editor {

inline constexpr int kLanguagesHelpContext = 7;
inline constexpr int kLanguageRows = 6;
inline constexpr int kDefaultFactorColumn = 5;

// Languages 1..6 in columns 1 (name) and 2 (factor), 7..12 in columns 3 and
// 4, rows 1..6; the default factor in cell (1, 5), disabled while the
// default is a language's.
std::vector<CellSetup> LanguageCells();
std::string LanguageCellText(int row, int column);
// The language (1..12) that is the default; 0 when the default is entered.
int DefaultLanguage();
// "48 " + the language in two characters; the language becomes the default.
void ChooseDefaultLanguage(int language);
// "54 0": the entered default is used again.
void ChooseEnteredDefault();

}  // namespace editor
