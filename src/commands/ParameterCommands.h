#pragma once
// The commands that set the reuse, maintenance and cost parameters of the
// current component. Each value may be "*": inherit from the parent component
// and, at the top, from the model.
namespace commands {

// Percentages and counts: PACT, AMCF, BRAK, CM/DM/IM (0 CM, 1 DM, 2 IM), CPI.
void PactCommand();
void AmcfCommand();
void BrakCommand();
void CmDmImCommand(int which);
void CpiCommand();

// Levels: a letter, a number, "*", and for the maintenance forms "=".
void AssessmentCommand();
void SwUnderstandCommand();
void UnfamiliarCommand();
void MnUnderstandCommand();
void MnUnfamiliarCommand();

// Cost per person-month of phase 0..7 (RQCOST ... MNCOST).
void PhaseCostCommand(int phase);
// CSTPH phase cost: the cost per person-hour of one phase.
void CstPhCommand();

}  // namespace commands
