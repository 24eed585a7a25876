// Replays a command file as the program reads one (the file named at its
// start, or READ): every line runs with the rules of a file being read (a
// model selected by the file brings its own calculation model, an estimate
// the file makes again replaces the one loaded) and the windows are not
// refreshed in between. Unlike the program's reader, the replay goes on after
// a failed line and after "set auto on", so that every line's code shows. For
// every line the command window would echo it prints its code ("OK" or the
// error number in three columns), two blanks and the line. Blank lines echo
// nothing. Message boxes go to stderr. An EXIT line ends the run with the
// program's status.
//
//   pelmar_replay commands.cmd
#include <fstream>
#include <iostream>
#include <string>

#include "commands/CommandQueue.h"
#include "commands/FileState.h"
#include "core/Startup.h"
#include "core/Utilities.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: pelmar_replay commands-file\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "pelmar_replay: cannot open " << argv[1] << "\n";
    return 2;
  }
  core::SetProgramArguments({});
  core::InitializeProgram();
  std::string line;
  int count = 0;
  while (core::ReadTextLine(in, line, count) && count >= 0) {
    long long before = commands::LastCommands().echoed;
    commands::ReadingEstimateFile = true;
    commands::RealDoCommand(line);
    const commands::CommandEcho& echo = commands::LastCommands();
    if (echo.echoed == before) continue;
    std::string code = echo.codes.back();
    code.resize(3, ' ');
    std::cout << code << "  " << echo.commands.back() << std::endl;
  }
  return 0;
}
