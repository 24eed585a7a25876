/*
 * Keeps one shared set of menu actions, created on first use.
 */
#include "editor/MenuHooks.h"

namespace editor {

MenuHooks& menuHooks() {
  static MenuHooks hooks;
  return hooks;
}

void ResetMenuHooks() { menuHooks() = MenuHooks(); }

}  // namespace editor
