#pragma once
// `lexoran define`: every sense WordNet holds for each word, as the
// window's meanings box shows them.

#include <string>
#include <vector>

#include "Command.h"

namespace lexoran {

class DefineCommand : public Command {
 public:
  std::string_view Name() const override { return "define"; }
  std::string_view Description() const override;
  std::string_view Footer() const override;
  void AddOptions(CLI::App& command) override;
  int Run(const CommandContext& context) override;

 private:
  std::vector<std::string> words_;
};

}  // namespace lexoran
