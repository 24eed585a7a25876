#pragma once
// HELP (alias ?) and SET AUTOMATIC ON|OFF.

namespace commands {

void HelpCommand();
void SetCommand();

}  // namespace commands
