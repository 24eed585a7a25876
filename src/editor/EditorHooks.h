#pragma once
// Where the model editor's computing code reaches its windows: the history
// editor, the model identity panel, the active cell and the main window's
// caption (the notebook's pages have their own hooks, PageFrame.h). Every hook starts harmless (it does nothing); the
// editor's window code installs the real ones at start-up.
#include <functional>
#include <string>

namespace editor {

struct EditorHooks {
  std::function<void()> FillHistoryEditForm = [] {};
  std::function<void()> ShowModelIdentity = [] {};
  // Ends the editing of the active cell, committing its value.
  std::function<void()> ReleaseActiveControl = [] {};
  std::function<void(const std::string& caption)> SetMainCaption = [](const std::string&) {};
  // Opens the help-message editor of the current model's sizing worksheet.
  std::function<void()> EditHelpMessages = [] {};
};

EditorHooks& editorHooks();
// Back to the harmless defaults.
void ResetEditorHooks();

}  // namespace editor
