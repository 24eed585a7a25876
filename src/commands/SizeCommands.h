#pragma once
// The commands that give the current component its size: DSI (EDSI) the new
// code directly, NDSI and ADSI the new and the adapted part of code sized with
// reuse, and INCREMENT the increment of a leaf. Giving a size makes the
// component a leaf (its subcomponents go, after a confirmation) and switches
// every other way of sizing it off.
namespace commands {

// The largest total developed size of an estimate, and of a typed size.
inline constexpr double kMaxTotalSize = 99999999;

void DsiCommand();
void NdsiCommand();
void AdsiCommand();
void IncrementCommand();

}  // namespace commands
