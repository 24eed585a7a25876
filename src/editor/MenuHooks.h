#pragma once
// The main window's menu commands that other parts of the model editor carry
// out: the model and history items of the File menu and the refresh of the
// calibration results. Each starts harmless (it does nothing); the code that
// owns the work sets it.
#include <functional>

namespace editor {

using MenuAction = std::function<void()>;

struct MenuHooks {
  // File menu: models and command files.
  MenuAction SelectCOCOMOModel1Click = [] {};
  MenuAction OpenModel1Click = [] {};
  MenuAction SaveModel1Click = [] {};
  MenuAction SaveModelAs1Click = [] {};
  MenuAction CopyModel1Click = [] {};
  MenuAction ImportCommands1Click = [] {};
  MenuAction SaveCommandsAs1Click = [] {};
  // File menu: histories and the import of an estimate's results.
  MenuAction OpenHistory1Click = [] {};
  MenuAction SaveHistoryAs1Click = [] {};
  MenuAction SaveAllHistotiesAs1Click = [] {};
  MenuAction ImportPelmarEstimate1Click = [] {};

  // Shows the calibration results again (after a display preference changed).
  MenuAction ShowCalibrationResults = [] {};
};

MenuHooks& menuHooks();
// Back to the harmless defaults.
void ResetMenuHooks();

}  // namespace editor
