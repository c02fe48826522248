#pragma once
// The command-line companion: the window's search, anagrams, packing and
// dumping of dictionaries, on the same engine. The commands themselves are
// listed in CommandRegistry.cpp.

#include <iosfwd>
#include <string>

namespace lexoran {

/// Runs `lexoran` with its arguments. `appDir` is where the default
/// dictionary and Dic.ini are looked for. Returns the exit status.
int RunCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
           const std::string& appDir);

}  // namespace lexoran
