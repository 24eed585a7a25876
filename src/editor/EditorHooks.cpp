/*
 * Holds the one set of hooks that callers share, created on first use.
 */
#include "editor/EditorHooks.h"

namespace editor {

EditorHooks& editorHooks() {
  static EditorHooks hooks;
  return hooks;
}

void ResetEditorHooks() { editorHooks() = EditorHooks(); }

}  // namespace editor
