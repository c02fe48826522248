#include "CommonOptions.h"

#include <CLI/CLI.hpp>

namespace lexoran {

void AddDictOption(CLI::App& command, std::string& file) {
  command
      .add_option("--dict", file,
                  "Dictionary file, plain text or packed (default: the default dictionary)")
      ->type_name("FILE");
}

void AddFilterOptions(CLI::App& command, std::string& exclude, bool& abbrevs, bool& foreign,
                      bool& caps) {
  command.add_option("--exclude", exclude, "Letters the words must not contain")
      ->type_name("LETTERS");
  command.add_flag("--abbrevs", abbrevs, "Include abbreviations");
  command.add_flag("--foreign", foreign, "Include foreign words");
  command.add_flag("--caps", caps, "Include capitalized words (shown with a capital)");
}

}  // namespace lexoran
