/*
 * Keeps two calculation flags; switching automatic mode on also requests a recalculation,
 * switching it off leaves a pending request.
 */
#include "commands/Interim.h"
namespace commands::interim {
bool RecalcNeeded = false;
bool AutomaticEstimation = true;
void AutoCalcOn() { AutomaticEstimation = true; RecalcNeeded = true; }
void AutoCalcOff() { AutomaticEstimation = false; }
}  // namespace commands::interim
