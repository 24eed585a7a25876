#pragma once
// What the estimation program's start-up installs for the export: the export
// hooks of the computing code, and live updates posted as queued calls on the
// window thread that run under the hourglass cursor.
namespace exports::gui {

void InstallExportServices();

}  // namespace exports::gui
