#pragma once
// The hourglass cursor of the core's waits (core::Hooks::ShowHourglass), and
// the windows painted during them (core::Hooks::PaintWhileWaiting, which
// takes no input), and the mark that the program has windows (core::Hooks::
// HasWindows): both programs install them when their main window starts.
namespace core {

void InstallHourglassCursor();

}  // namespace core
