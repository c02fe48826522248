#pragma once
// The command line run in the test's own process, as the program runs with
// `args` after its name, with what it wrote and how it ended.

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "Cli.h"

namespace lexoran::testing {

struct CliRun {
  int status;
  std::string out, err;
};

/// Runs `lexoran ARGS...` with `appDir` as the program's folder. With `out`
/// given, standard output goes there and `CliRun::out` stays empty.
inline CliRun RunLexoran(std::vector<std::string> args, const std::string& appDir,
                         std::ostream* out = nullptr) {
  args.insert(args.begin(), "lexoran");
  std::vector<const char*> argv;
  for (auto& a : args) argv.push_back(a.c_str());
  std::ostringstream kept, err;
  const int status =
      RunCli(static_cast<int>(argv.size()), argv.data(), out ? *out : kept, err, appDir);
  return {status, kept.str(), err.str()};
}

}  // namespace lexoran::testing
