#pragma once
// The model editor's help: its own help pages, shown in the same help window
// as the estimation program's, and the section of them that answers each
// help context the model editor asks for (its menus, the pages of the
// notebook and their cells, its dialogs).
#include <QString>

#include "ui/help/HelpWindow.h"

namespace editor::gui {

// What F1 in the help-message editor asks for.
inline constexpr int kHelpMessagesHelpContext = 700312;

// "qrc:/tormet_help/page.html#anchor"; empty for a context without a page
// (which then gets message 11).
QString TormetHelpSection(int context);
// The book of the help window: caption "Tormet for Halvermont 3.03 Help".
ui::HelpBook TormetHelpBook();

}  // namespace editor::gui
