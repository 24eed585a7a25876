#pragma once
// The hourglass cursor of the core's waits (core::Hooks::ShowHourglass):
// both programs install it when their main window starts.
namespace core {

void InstallHourglassCursor();

}  // namespace core
