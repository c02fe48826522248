#pragma once
// `lexoran pack`: writes a packed dictionary from a text file, a word list
// or another packed dictionary.

#include <iosfwd>
#include <string>

namespace CLI {
class App;
}

namespace lexoran {

class PackCommand {
 public:
  /// Adds the `pack` subcommand and its options to `app`.
  explicit PackCommand(CLI::App& app);
  /// True when the command line chose `pack`.
  bool Chosen() const;
  /// Runs it; returns the exit status. Errors go to `err`.
  int Run(std::ostream& err, const std::string& appDir);

 private:
  CLI::App* command_;
  std::string input_, output_;
  bool wordList_ = false;
};

}  // namespace lexoran
