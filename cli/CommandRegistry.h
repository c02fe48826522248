#pragma once
// The program's commands, in one list: the parser, the help, the message
// for an unknown command, and through the help the manual page and the
// shell completion, all take them from here.

#include <memory>
#include <vector>

#include "Command.h"

namespace lexoran {

/// A fresh object of every command, in the order the help lists them.
std::vector<std::unique_ptr<Command>> MakeCommands();

}  // namespace lexoran
