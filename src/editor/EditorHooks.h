#pragma once
// Where the model editor's computing code reaches its windows: the active
// notebook page, the history editor, the model identity panel and the main
// window's caption. Every hook starts harmless (it does nothing); the
// editor's window code installs the real ones at start-up.
#include <functional>
#include <string>

namespace editor {

struct EditorHooks {
  // Refills the active notebook page (with a new layout when asked).
  std::function<void(bool relayout)> FillInTopPage = [](bool) {};
  // Runs the active page's leave check and refills it.
  std::function<void()> RefreshTopPage = [] {};
  std::function<void()> FillHistoryEditForm = [] {};
  std::function<void()> ShowModelIdentity = [] {};
  // Ends the editing of the active cell, committing its value.
  std::function<void()> ReleaseActiveControl = [] {};
  std::function<void(const std::string& caption)> SetMainCaption = [](const std::string&) {};
};

EditorHooks& editorHooks();
// Back to the harmless defaults.
void ResetEditorHooks();

}  // namespace editor
