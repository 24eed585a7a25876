#pragma once
// The worksheet commands: they carry the values of the main window's
// worksheets into the current estimate and its current component.
//   labour classes:     WSNAME * | class [name], WSCOST class column rate, WSCSTPH class hourly
//   increment phasing:  WSSTARTPOINT s, WSMILESTONE increment code, WSBREAKAGE increment percent,
//                       WSDELAY increment row months
//   COSYSMO schedule:   WSSCHEDULE e|t|p, WSSCHEDULE t months, WSSCHEDULE 101..105 months
//   Ada process model:  APM v, MNAPM v, WSAPM attribute rating
//   function points:    WSPCAF *|factor, WSCA column row degree, WSDSIPFP *|n, WSLANGUAGE n,
//                       WSFP type complexity count
//   size drivers:       WSPROXY driver row count, WSSIZE driver row column count,
//                       WSSZDIST flag driver row column shape parameter value,
//                       WSSLOCDIST flag shape parameter value
//   labour mix:         WSDISTRIB phase m1 .. m12
//   distribution dialogs: WZSLOCDIST n shape parameter value,
//                       WZSZDIST n driver row column shape parameter value
#include <cstdint>
#include <functional>
#include <string>

#include "core/DistributionRecord.h"

namespace core {
struct EstimateRecord;
}  // namespace core

namespace commands {

void WsNameCommand();
void WsCostCommand();
void WsCstPhCommand();
void WsStartPointCommand();
void WsMilestoneCommand();
void WsBreakageCommand();
void WsDelayCommand();
void WsScheduleCommand();
void ApmCommand();
void MnApmCommand();
void WsApmCommand();
void WsPcafCommand();
void WsCaCommand();
void WsDsiPfpCommand();
void WsLanguageCommand();
void WsFpCommand();
void WsProxyCommand();
void WsSizeCommand();
void WsSzDistCommand();
void WsSlocDistCommand();
void WsDistribCommand();

// Parameters of a distribution shape: point 1, uniform 2, triangular 3,
// trapezoidal 4, normal 2; 0 for an unknown shape.
int DistributionParameterCount(int shape);
// Sets the record's shape, clears the fields of the other shapes and, for a
// parameter number 1..count, stores the value as that parameter.
void SetDistribution(int shape, int parameter, core::DistributionRecord& record, double value);

// ---- Distribution dialogs ----------------------------------------------------
// The working copy of an open SLOC or Size Distribution dialog: the dialog-only
// commands WZSLOCDIST and WZSZDIST change nothing else, and are refused while
// no such dialog is open.
struct DistributionDialogState {
  bool open = false;
  core::DistributionRecord working;
  std::function<void()> showValues = [] {};  // the dialog shows the working copy again
};
DistributionDialogState& SlocDistributionDialog();
DistributionDialogState& SizeDistributionDialog();
void WzSlocDistCommand();
void WzSzDistCommand();
// The parameters of the record's shape are in order (a normal distribution
// and a point always are; an unknown shape never is).
bool DistributionOrderValid(const core::DistributionRecord& d);
// The message shown when they are not.
std::string DistributionRulesText();
// Writes the distribution into the current component as its size in source
// lines (or into one size-driver cell), after the user agreed to delete its
// subcomponents; false when the user declined and nothing changed.
bool ApplySLOCDistribution(const core::DistributionRecord& working);
bool ApplySizeDistribution(int proxy, int sizeClass, int reuse, const core::DistributionRecord& working);

// After a start-point change: every milestone of increments 2..20 raised to
// at least the start point, and the delays that the start point rules out
// cleared.
void NormalizeIncrementPhasing(core::EstimateRecord& estimate);
// Only the delays part of that: the delays of increments 2..20 that the start
// point rules out cleared, the milestones left as they are.
void ClearDelaysRuledOutByStartPoint(core::EstimateRecord& estimate);

// The milestone of a milestone code (0..6, 7 for milestone 8, 100..108); -1
// for any other code.
int MilestoneOfCode(int code);
// The phase row 0..6 of a delay row code (0..4, 5 for row 6, 100..106); -1
// for any other code.
int DelayRowOfCode(int code);
// The phase 0..7 of a labour-mix phase code (0..5, 100..106, 200..207); -1
// for any other code.
int PhaseOfLaborMixCode(int code);

}  // namespace commands
