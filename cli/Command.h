#pragma once
// One command of the program (`lexoran search`, `lexoran pack`, ...): its
// name and help, the options it adds to the parser, and its run.

#include <iosfwd>
#include <string>
#include <string_view>

namespace CLI {
class App;
}

namespace lexoran {

class CliPlatform;
class TDic;

/// What a command's run is given: where it writes, and how it reaches the
/// dictionaries.
struct CommandContext {
  std::ostream& out;
  std::ostream& err;
  /// Where the default dictionary and Dic.ini are looked for.
  const std::string& appDir;

  /// Loads `file` into `dic`, or the default dictionary when `file` is
  /// empty, without ever asking or writing the settings file. False when
  /// the load failed; `platform`, the dictionary's, has said why.
  bool LoadDictionary(TDic& dic, CliPlatform& platform, const std::string& file) const;
};

class Command {
 public:
  virtual ~Command() = default;
  /// The word that chooses the command, and its line in the program's help.
  virtual std::string_view Name() const = 0;
  virtual std::string_view Description() const = 0;
  /// The closing notes of the command's help.
  virtual std::string_view Footer() const = 0;
  /// Adds the command's options and operands to `command`, the parser's
  /// subcommand, which keeps pointers to this object's members.
  virtual void AddOptions(CLI::App& command) = 0;
  /// Runs the command as parsed; returns the exit status. Throws
  /// OutputFailed when a write to `context.out` fails.
  virtual int Run(const CommandContext& context) = 0;
};

}  // namespace lexoran
