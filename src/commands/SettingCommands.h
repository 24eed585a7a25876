#pragma once
// The commands that set estimate-wide inputs of the current estimate: the
// development mode, the calculation model, the five COCOMO II scale factors
// and the effort and schedule filters.
namespace commands {

void ModeCommand();        // MODE ORGANIC | SEMIDETACHED | EMBEDDED
void CalcModelCommand();   // CALCMODEL Intermediate | Detailed (first letter)
void PrecCommand();        // PREC 0..7
void FlexCommand();        // FLEX 0..7
void ReslCommand();        // RESL 0..7
void TeamCommand();        // TEAM 0..7 (the COCOMO II scale factor)
void PmatCommand();        // PMAT 0..7
// EFILTER + | - | m | e | r | c, or EFILTER phase increment percent.
void EFilterCommand();
// SFILTER phase increment percent.
void SFilterCommand();

// The phase 0..7 of a filter command's phase number: 100..107 (the current
// numbering), or 0..6 in the older numbering without the P5 phase (0..4 RQ to
// IT, 5 TX, 6 MN). -1 for any other number.
int FilterPhaseOfNumber(int number);

}  // namespace commands
