#pragma once
// Temporary stand-ins until the shared user-interface state lands.
namespace commands::interim {
extern bool RecalcNeeded;
extern bool AutomaticEstimation;
void AutoCalcOn();
void AutoCalcOff();
}  // namespace commands::interim
