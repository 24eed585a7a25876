/*
 * Counts each beep before passing it to the installed player, so the count rises even with no
 * player set.
 */
#include "platform/Beep.h"

#include <atomic>
#include <utility>

namespace platform {

namespace {
std::atomic<int> beeps{0};
std::function<void()> player;
}  // namespace

void Beep() {
  ++beeps;
  if (player) player();
}

int BeepCount() { return beeps.load(); }

void ResetBeepCount() { beeps.store(0); }

void InstallBeepPlayer(std::function<void()> newPlayer) { player = std::move(newPlayer); }

}  // namespace platform
