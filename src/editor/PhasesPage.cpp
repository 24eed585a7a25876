/*
 * Describes the cells of the phases page and turns its choices into numbered command lines for the
 * model command processor. Phases use slots 0 to 7: 0 is the opening phase, 1 to 5 are
 * development, 6 is taxation and 7 is maintenance. The cell builders place one column per slot and
 * link the arrow keys around unused slots. Changing the phase count sends the commands first and
 * then repairs the distributions directly in the model, because the repair reads the model's
 * PhaseCount.
 */
#include "editor/PhasesPage.h"

#include <string>

#include "core/DebugLog.h"
#include "core/NumberText.h"
#include "core/PadCopy.h"
#include "core/TextHelpers.h"
#include "modelfiles/EditorServices.h"
#include "modelfiles/ModelCommandProcessor.h"
#include "models/Catalogue.h"

namespace editor {

namespace {

using Table = models::Arr3<float, models::kModeCount, models::kDistPhaseCount, models::kSizeClassCount>;

constexpr float kSmallest = 0.0001f;
// The total may be off by about 0.01 either way, so float rounding alone does not count as a
// needed repair.
constexpr float kLowTotal = 99.99f;
constexpr float kHighTotal = 100.01f;
constexpr int kLastLowerable = 4;  // PD, DD, CT and IT may give up the excess
constexpr int kLastDevelopmentSlot = 5;

// One column of one table; true when it needed repair.
bool RepairColumn(Table& table, int mode, int size, int n) {
  bool changed = false;
  for (int p = 1; p <= n; ++p) {
    // Raised before the total is taken, so the added 1 is part of the sum. Going from two phases
    // of 20 and 80 to three sets slot 3 to 1, which makes 101, and slot 1 then drops to 19.
    if (table[mode][p][size] < kSmallest) {
      table[mode][p][size] = 1;
      changed = true;
    }
  }
  float before = 0;
  for (int p = 1; p < n; ++p) before += table[mode][p][size];
  const float total = before + table[mode][n][size];
  if (total < kLowTotal) {
    // The last phase takes up the whole shortfall. With 20, 30, 25, 25 cut to two phases, the
    // total is 50 and slot 2 becomes 100 - 20 = 80.
    table[mode][n][size] = 100 - before;
    changed = true;
  } else if (total > kHighTotal) {
    changed = true;
    for (int p = 1; p <= kLastLowerable; ++p) {
      if (table[mode][p][size] > 3) {
        // The first phase found above 3 gives up the entire excess: 45, 40, 20 total 105, so slot
        // 1 falls to 40.
        table[mode][p][size] -= total - 100;
        break;
      }
    }
  }
  // Stops at slot 5, so the taxation and maintenance slots keep their values.
  for (int p = n + 1; p <= kLastDevelopmentSlot; ++p) table[mode][p][size] = 0;
  return changed;
}

void Send(const std::string& line) { modelfiles::TormetCommand(line); }

constexpr int kTax = 6;
constexpr int kMaintenance = 7;

const char* PhaseHint(int slot) {
  if (slot == 0) return "There is always a Requirements/Inception phase";
  if (slot == kTax) return "The 'Taxation' phase is optional";
  if (slot == kMaintenance) return "There's always a Maintenance phase";
  return "You can define from 2 to 5 development phases";
}

// The commands number taxation 100 and maintenance 200; other slots go out unchanged.
int PhaseCode(int slot) { return slot == kTax ? 100 : slot == kMaintenance ? 200 : slot; }

CellSetup TextCell(int row, int column, int maxLength, int left, int top, std::string command, std::string hint) {
  CellSetup c;
  c.row = row;
  c.column = column;
  c.picture = std::string("T");
  c.maxLength = maxLength;
  // Eight units per character plus a margin of 8: a 24-character name cell is 200 wide.
  c.width = 8 * maxLength + 8;
  c.left = left;
  c.top = top;
  c.command = std::move(command);
  c.hint = std::move(hint);
  c.helpContext = kPhasesHelpContext;
  return c;
}

// Milestone n + 2 ends development and 8 ends taxation, so the arrows skip the unused ones
// between. With n = 4 and taxation, 6 leads down to 8 and 8 leads back up to 6; without taxation,
// 6 is the bottom and points to itself.
std::array<int, 2> MilestoneNeighbours(int k, int n, bool tax) {
  int above = k == 0 ? 0 : k - 1;
  if (k == 8) above = n + 2;
  int below = k == 8 ? 8 : k + 1;
  if (k == n + 2) below = tax ? 8 : k;
  return {above, below};
}

// The phase whose end milestone k is; milestone 0 opens the first phase.
int PhaseClosedBy(int k) { return k <= 1 ? k - 1 : k <= 3 ? 1 : k - 2; }

void AddPhaseCells(std::vector<CellSetup>& cells, const models::ModelRecord& m, bool tax) {
  const bool cosysmo = m.ModelKind == models::kModelKindCOSYSMO;
  for (int slot = 0; slot <= kMaintenance; ++slot) {
    const std::string code = core::FormatInt(PhaseCode(slot), 3);
    const std::array<int, 2> nb = PhaseRowNeighbours(slot, m.PhaseCount, tax);
    for (int row : {kPhaseNameRow, kPhaseAbbrevRow}) {
      CellSetup c = row == kPhaseNameRow
                        ? TextCell(row, slot + 1, 24, 76, 123 + 40 * slot, "80 " + code, PhaseHint(slot))
                        : TextCell(row, slot + 1, 2, 36, 123 + 40 * slot, "81 " + code, "Define a Phase Name Abbreviation");
      c.enabled = modelfiles::ModelPhaseEnabled(m, slot);
      c.visible = !cosysmo || (slot != 0 && slot != kTax && slot != kMaintenance);
      // Neighbours are slots from 0, grid columns start at 1, hence the + 1.
      c.above = {row, nb[0] + 1};
      c.below = {row, nb[1] + 1};
      cells.push_back(c);
    }
  }
}

void AddMilestoneCells(std::vector<CellSetup>& cells, const models::ModelRecord& m, bool tax) {
  for (int k = 0; k <= 8; ++k) {
    // Milestones sit halfway between the phase rows, 40 apart. Milestone 2 is the extra one at
    // 168, so from 3 on the step is counted from k - 1: milestone 3 lands at 183.
    const int top = k <= 1 ? 103 + 40 * k : k == 2 ? 168 : 103 + 40 * (k - 1);
    CellSetup c = TextCell(kMilestoneRow, k + 1, 3, k == 2 ? 358 : 296, top, "82 " + core::FormatInt(k, 2),
                           k == 2 ? "PDW is 75% through Product Design" : "Define a Milestone Abbreviation");
    // The k == 0 test must stay first, as it keeps slot -1 away from ModelPhaseEnabled.
    c.enabled = k == 0 || modelfiles::ModelPhaseEnabled(m, PhaseClosedBy(k));
    c.visible = m.ModelKind != models::kModelKindCOSYSMO;
    const std::array<int, 2> nb = MilestoneNeighbours(k, m.PhaseCount, tax);
    c.above = {kMilestoneRow, nb[0] + 1};
    c.below = {kMilestoneRow, nb[1] + 1};
    cells.push_back(c);
  }
}

}  // namespace

// With n = 4, slot 4 leads down to 6 when there is taxation and straight to 7 when not, and the
// way up mirrors this. The two end slots point to themselves.
std::array<int, 2> PhaseRowNeighbours(int slot, int n, bool tax) {
  int above = slot == 0 ? 0 : slot - 1;
  if (slot == kTax) above = n;
  if (slot == kMaintenance) above = tax ? kTax : n;
  int below = slot + 1;
  if (slot == n) below = tax ? kTax : kMaintenance;
  if (slot == kMaintenance) below = kMaintenance;
  return {above, below};
}

std::vector<CellSetup> PhasesCells() {
  std::vector<CellSetup> cells;
  const models::ModelRecord* m = modelfiles::CurrentModel();
  if (m == nullptr) return cells;
  const bool tax = modelfiles::ModelPhaseEnabled(*m, kTax);
  AddPhaseCells(cells, *m, tax);
  AddMilestoneCells(cells, *m, tax);
  CellSetup scheme = TextCell(kSchemeRow, 1, 16, 480, 103, "83", "Assign a name to your Phasing Scheme");
  scheme.above = scheme.below = {kSchemeRow, 1};
  cells.push_back(scheme);
  return cells;
}

std::string PhasesCellText(int row, int column) {
  const models::ModelRecord* m = modelfiles::CurrentModel();
  if (m == nullptr) return {};
  const int i = column - 1;
  if (row == kPhaseNameRow && i >= 0 && i <= kMaintenance) return core::TrimTrailing(core::FieldText(m->PhaseNames[i]));
  if (row == kPhaseAbbrevRow && i >= 0 && i <= kMaintenance) return core::TrimTrailing(core::FieldText(m->PhaseAbbrev[i]));
  if (row == kMilestoneRow && i >= 0 && i <= 8) return core::TrimTrailing(core::FieldText(m->MilestoneAbbrev[i]));
  if (row == kSchemeRow && column == 1) return core::TrimTrailing(core::FieldText(m->ProcessModel));
  return {};
}

bool RepairPhaseDistributions(models::ModelRecord& model) {
  // Clamped to 1..5 so that the column loops stay within the development slots even when the model
  // holds another count.
  const int n = model.PhaseCount < 1 ? 1 : model.PhaseCount > 5 ? 5 : model.PhaseCount;
  bool changed = false;
  for (Table* table : {&model.PhaseEffortDistribution, &model.PhaseScheduleDistribution})
    for (int mode = 0; mode < models::kModeCount; ++mode)
      for (int size = 0; size < models::kSizeClassCount; ++size) changed = RepairColumn(*table, mode, size, n) || changed;
  if (changed && core::DebugEnabled) core::DebugLog("PostMessage(DisplayMessageSoon2)");
  return changed;
}

// False covers both a refused call (no model, or a count outside 2..5) and a change that needed no
// repair.
bool ChooseDevelopmentPhases(int count) {
  models::ModelRecord* model = modelfiles::CurrentModel();
  if (model == nullptr || count < 2 || count > 5) return false;
  Send("84 " + std::to_string(count));
  // The closing milestone is n + 2, sent with 100 added: four phases send "85 106".
  Send("85 " + std::to_string(100 + count + 2));
  return RepairPhaseDistributions(*model);
}

void ChooseTaxationPhase(bool included) { Send(included ? "86 1" : "86 0"); }

// TimeReportsEnabled is the field that holds the flag. A command goes out only on a difference, so
// repeated calls on a model already in step send nothing.
void KeepWaterfallFlag() {
  const models::ModelRecord* m = modelfiles::CurrentModel();
  if (m == nullptr) return;
  const bool waterfall = m->PhaseCount == 4 && m->TaxPhaseEnabled == 0 && m->ModelKind != models::kModelKindCOSYSMO;
  if (waterfall && m->TimeReportsEnabled == 0) Send("88 1");
  if (!waterfall && m->TimeReportsEnabled != 0) Send("88 0");
}

}  // namespace editor
