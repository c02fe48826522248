#pragma once
// The parser's help, without the notes it adds for its own bookkeeping
// ("REQUIRED", "Excludes: --fit", the type of an operand): the usage line
// shows what is required, and each option's text says what it cannot go
// with.

#include <CLI/CLI.hpp>

namespace lexoran {

class HelpFormatter : public CLI::Formatter {
 public:
  std::string make_option_opts(const CLI::Option* option) const override;
};

}  // namespace lexoran
