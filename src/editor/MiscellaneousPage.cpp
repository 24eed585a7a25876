/*
 * Turns the page's choices into command lines and reads back the currency symbol. Choices out of
 * range are ignored before a line is picked from its table. Choosing COCOMO II is the one case
 * that also changes the model record directly, after the command is sent.
 */
#include "editor/MiscellaneousPage.h"

#include "core/Messages.h"
#include "core/NumberText.h"
#include "modelfiles/EditorServices.h"
#include "modelfiles/ModelCommandProcessor.h"

namespace editor {

namespace {

constexpr int kQuestionReplaceModeTables = 2;

void Send(const char* line) { modelfiles::TormetCommand(line); }

// COCOMO II keeps one set of tables: the Semidetached ones serve every mode.
void CopySemidetachedTables(models::ModelRecord& m) {
  // Mode 1 is the source and is left as it is; 0 and 2 are overwritten.
  for (int mode : {0, 2}) {
    m.PhaseEffortDistribution[mode] = m.PhaseEffortDistribution[1];
    m.PhaseScheduleDistribution[mode] = m.PhaseScheduleDistribution[1];
    m.ActivityDistribution[mode] = m.ActivityDistribution[1];
    for (auto& equation : m.Equations) equation[mode] = equation[1];
  }
}

}  // namespace

void SetModelKind(int kind) {
  static constexpr const char* kLines[] = {"8 s", "8 8", "8 2", "8 y"};
  if (kind < 0 || kind > 3) return;
  Send(kLines[kind]);
  models::ModelRecord* m = modelfiles::CurrentModel();
  // The order of the tests keeps the question from appearing for other kinds or without a model.
  // Declining it leaves the tables alone, but the kind command has already been sent.
  if (kind == 2 && m != nullptr && core::GetPermission(kQuestionReplaceModeTables)) CopySemidetachedTables(*m);
}

void SetDefaultCalculationMode(int mode) {
  if (mode == 0 || mode == 1) Send(mode == 0 ? "9 i" : "9 d");
}

void SetDefaultDevelopmentMode(int mode) {
  static constexpr const char* kLines[] = {"7 o", "7 s", "7 e"};
  if (mode >= 0 && mode <= 2) Send(kLines[mode]);
}

std::string CurrencySymbol() {
  const models::ModelRecord* m = modelfiles::CurrentModel();
  if (m == nullptr || m->Currency.Length == 0) return {};
  return std::string(1, m->Currency.Chars[0]);
}

std::string CurrencyCodeText() {
  const std::string symbol = CurrencySymbol();
  // The cast keeps bytes above 127 positive where char is signed: the euro sign gives 128, not
  // -128. No symbol gives 0.
  return core::FormatInt(symbol.empty() ? 0 : static_cast<unsigned char>(symbol[0]), 3);
}

}  // namespace editor
