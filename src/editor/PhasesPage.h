#pragma once
// The "Phases" page's commands as computing code: the number of development
// phases with the repair of the phase distributions that follows it, the
// taxation phase and the waterfall flag kept in step.
#include <string>
#include <vector>

#include "editor/EquationsPage.h"
#include "models/ModelRecord.h"

namespace editor {

inline constexpr int kPhasesHelpContext = 600700;
// Rows of the frame's grid the page uses: names, abbreviations, milestones,
// the scheme name.
inline constexpr int kPhaseNameRow = 1;
inline constexpr int kPhaseAbbrevRow = 2;
inline constexpr int kMilestoneRow = 3;
inline constexpr int kSchemeRow = 4;

// The page's 26 cells for the current model: places, commands, hints, which
// are enabled and shown, and the arrow neighbours for the phases it has.
std::vector<CellSetup> PhasesCells();
// The arrow neighbours (above, below) of phase slot 0..7 as slots, for every
// page whose rows are the eight phases: the TX row sits under the last
// development phase n, MN under TX when there is one.
std::array<int, 2> PhaseRowNeighbours(int slot, int n, bool tax);
// The text of a cell of the page (trailing blanks removed).
std::string PhasesCellText(int row, int column);

// Makes every column of both phase distributions, in every mode, total 100 %
// over the development phases 1..n again; phases past n become 0. True when
// a column needed repair (a phase raised to 1, the last phase reset, a phase
// lowered, or a column left over 100); clearing phases past n alone is none.
bool RepairPhaseDistributions(models::ModelRecord& model);

// "Two Phases" .. "Five Phases": sends "84 n" and "85 1xx" (the milestone
// closing development) and repairs the distributions; true when the user is
// to be told that they were changed.
bool ChooseDevelopmentPhases(int count);
// "Include 'Taxation' Phase": sends "86 1" or "86 0".
void ChooseTaxationPhase(bool included);
// Sends "88 1" or "88 0" when the waterfall flag (four development phases,
// no taxation, not COSYSMO) differs from what the model holds.
void KeepWaterfallFlag();

}  // namespace editor
