#pragma once
// `lexoran pack`: writes a packed dictionary from a text file, a word list
// or another packed dictionary, with lists of names and abbreviations.

#include <iosfwd>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace lexoran {

class PackCommand {
 public:
  /// Adds the `pack` subcommand to `app`, and its options unless
  /// `withOptions` is false (when another command was named).
  PackCommand(CLI::App& app, bool withOptions);
  /// True when the command line chose `pack`.
  bool Chosen() const;
  /// Runs it; returns the exit status. Errors and warnings go to `err`.
  int Run(std::ostream& err, const std::string& appDir);

 private:
  CLI::App* command_;
  std::string input_, output_;
  bool wordList_ = false;
  std::vector<std::string> words_, names_, abbreviations_;
};

}  // namespace lexoran
