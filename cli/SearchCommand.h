#pragma once
// `lexoran search`: the words that fit a pattern, as the window's "Search"
// lists them; with --batch, one search per line of a file.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "Command.h"
#include "SearchView.h"

namespace CLI {
class Option;
}

namespace lexoran {

class BatchStores;
class LevelCache;
class PhraseCache;

class SearchCommand : public Command {
 public:
  std::string_view Name() const override { return "search"; }
  std::string_view Description() const override;
  std::string_view Footer() const override;
  void AddOptions(CLI::App& command) override;
  int Run(const CommandContext& context) override;

 private:
  // What a search and a batch set up alike (SearchCommand.cpp).
  struct Session;
  // How one line of a batch was answered.
  enum class Answer { Found, NoneFound, Failed };

  int SearchOne(const CommandContext& context) const;
  int SearchBatch(const CommandContext& context) const;
  // Searches line `number` of a batch (not blank) and writes its answer;
  // `left`: the lines after it, where they are known.
  Answer AnswerLine(Session& session, BatchStores& stores, LevelCache& levels,
                    PhraseCache& phrases, const std::string& line, std::size_t number,
                    std::optional<std::size_t> left) const;
  // The flags the searches let through (AllowedFlags).
  std::uint8_t ShownFlags() const;

  SearchRequest request_;
  bool near_ = false;
  std::string dictFile_;
  bool anagram_ = false;
  bool define_ = false;
  bool lineBuffered_ = false;  // --batch answers end with an empty line, flushed
  std::string batchFile_;  // "-" or empty: standard input
  CLI::App* command_ = nullptr;
  CLI::Option* batch_ = nullptr;
};

}  // namespace lexoran
