#pragma once
// What the main window shows of the current estimate and component: the
// caption, names, IDs, comments, size, model name, mode, calculation model
// and scale factors. Installed as the core's hooks, so that every command
// that changes one of them redraws it.
namespace ui {

class TMainPelmarForm;

void InstallMainWindowHooks(TMainPelmarForm& form);

}  // namespace ui
