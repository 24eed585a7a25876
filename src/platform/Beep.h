#pragma once
// The system beep. Every beep is counted (tests read the count); the sound
// itself comes from the installed player, none until the window code installs
// one.
#include <functional>

namespace platform {

void Beep();
// Beeps since the start or the last ResetBeepCount().
int BeepCount();
void ResetBeepCount();
// What sounds the beep; none plays nothing.
void InstallBeepPlayer(std::function<void()> player);

}  // namespace platform
