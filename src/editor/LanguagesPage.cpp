/*
 * Lays out the language table in two blocks side by side and reads its texts from the current
 * model. LanguageOf ties a cell to its language, and both the cell commands and the texts depend
 * on it, so an edit reaches the language that is displayed. ByLanguage decides in one place
 * whether the default factor is taken from a language or from the entered number. Changes leave as
 * command lines; nothing is stored here.
 */
#include "editor/LanguagesPage.h"

#include "core/NumberText.h"
#include "core/TextHelpers.h"
#include "editor/CellSetupMaker.h"
#include "modelfiles/EditorServices.h"
#include "modelfiles/ModelCommandProcessor.h"

namespace editor {

namespace {

// The range test matters as much as the flag: callers use DefaultLanguage as an index once this is
// true. A number out of range counts as an entered default.
bool ByLanguage(const models::ModelRecord& m) {
  return m.DsiPerFpByLanguage != 0 && m.DefaultLanguage >= 1 && m.DefaultLanguage <= models::kLanguageMax;
}

// Row 2 is language 2 in columns 1 and 2, and language 8 in columns 3 and 4.
int LanguageOf(int row, int column) { return column <= 2 ? row : row + kLanguageRows; }

}  // namespace

std::vector<CellSetup> LanguageCells() {
  std::vector<CellSetup> cells;
  const models::ModelRecord* m = modelfiles::CurrentModel();
  if (m == nullptr) return cells;
  for (int column = 1; column <= 4; ++column) {
    const bool name = column % 2 == 1;
    // Gives left edges 103, 263, 405 and 565 for columns 1 to 4.
    const int left = (column <= 2 ? 103 : 405) + (name ? 0 : 160);
    for (int r = 1; r <= kLanguageRows; ++r) {
      const std::string k = core::FormatInt(LanguageOf(r, column), 2);
      CellSetup c = name ? MakeCell({r, column, left, 35 * r + 149}, "T", 14, "44 " + k + " ",
                                    "Enter the name of a language", kLanguagesHelpContext)
                         : MakeCell({r, column, left, 35 * r + 149}, "I", 3, "45 " + k + " ",
                                    "Enter the conversion factor for this language", kLanguagesHelpContext);
      LinkColumn(c, 1, kLanguageRows);
      cells.push_back(c);
    }
  }
  CellSetup entered = MakeCell({1, kDefaultFactorColumn, 490, 104}, "I", 3, "41 ",
                               "Enter the default conversion factor", kLanguagesHelpContext);
  entered.enabled = !ByLanguage(*m);
  cells.push_back(entered);
  return cells;
}

std::string LanguageCellText(int row, int column) {
  const models::ModelRecord* m = modelfiles::CurrentModel();
  if (m == nullptr) return {};
  // Must come before the range test below, which refuses column 5.
  if (row == 1 && column == kDefaultFactorColumn)
    return core::FormatInt(ByLanguage(*m) ? m->LanguageDsiPerFp[m->DefaultLanguage] : m->DsiPerFp, 3);
  if (row < 1 || row > kLanguageRows || column < 1 || column > 4) return {};
  const int k = LanguageOf(row, column);
  if (column % 2 == 0) return core::FormatInt(m->LanguageDsiPerFp[k], 3);
  const auto& text = m->LanguageNames[k];
  // The stored length is capped at the array's size, so a length that is too large cannot read
  // past the characters.
  const std::size_t length = text.Length < text.Chars.size() ? text.Length : text.Chars.size();
  return core::TrimTrailing(std::string(text.Chars.data(), length));
}

int DefaultLanguage() {
  const models::ModelRecord* m = modelfiles::CurrentModel();
  return m != nullptr && ByLanguage(*m) ? m->DefaultLanguage : 0;
}

void ChooseDefaultLanguage(int language) {
  if (language >= 1 && language <= models::kLanguageMax)
    modelfiles::TormetCommand("48 " + core::FormatInt(language, 2));
}

void ChooseEnteredDefault() { modelfiles::TormetCommand("54 0"); }

}  // namespace editor
