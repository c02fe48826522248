#pragma once
// What the pattern search reads and fills: its inputs and its result list.
// The window answers it from its widgets, the command line from its
// arguments and standard output, the tests from a scripted fake.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lexoran {

/// What a search reads from the window: the two text boxes and the Options
/// check marks.
struct SearchInput {
  std::string Pattern;
  std::string Exclude;
  bool UseAbbrevs = false;
  bool UseForeign = false;
  bool UseCaps = false;
  bool CommonFirst = false;  ///< commonest words first
  bool HideRare = false;     ///< rare words left out
  int MaxLevel = -1;         ///< words above this level left out; -1: none
};

/// A search's options beyond the boxes and the check marks: how the
/// pattern reads, which words it keeps, what follows when none fit; all
/// off by default.
struct SearchOptions {
  /// Letter classes in the pattern ([abc], [!abc], '@', '#').
  bool UseClasses = false;
  /// Near misses after "No words found".
  bool SuggestNear = false;
  /// Phrases beside the words; a space in the pattern then breaks words,
  /// and an enumeration such as "(3,4)" may end it.
  bool UsePhrases = false;
  /// Letters each word holds at least as often as listed here, and its
  /// length limits.
  std::string Include;
  std::uint32_t MinLength = 0;
  std::uint32_t MaxLength = UINT32_MAX;
  /// What turns letter classes on where the search is asked ("--classes"),
  /// named when a pattern holds one while they are off; empty: not named.
  std::string ClassesSwitch;
};

/// Everything a search reads: what the window's boxes and check marks say,
/// and the options beyond them.
struct SearchRequest {
  SearchInput Input;
  SearchOptions Options;
};

/// The result list: items appended in order. A search clears it, appends
/// its words one by one, and ends the update when it is done (also when it
/// ends early), so that a list on screen can show everything in one step
/// and a command line can write the words as they come.
class ResultList {
 public:
  virtual ~ResultList() = default;
  virtual void Clear() = 0;
  virtual void Add(std::string_view item) = 0;
  /// True when AddLines costs less than Add for each line: a search then
  /// hands its words over in batches of lines.
  virtual bool TakesLines() const { return false; }
  /// Adds `count` items given as lines, each ended by '\n' (none holds
  /// one), as Add would one by one.
  virtual void AddLines(std::string_view lines, std::size_t count) {
    for (; count > 0; --count) {
      const std::size_t end = lines.find('\n');
      Add(lines.substr(0, end));
      lines.remove_prefix(end == std::string_view::npos ? lines.size() : end + 1);
    }
  }
  /// The next `bytes` bytes of lines come at once, from a list finished in
  /// memory: a list that writes them out may make room for them first.
  virtual void ExpectLines(std::size_t bytes) { (void)bytes; }
  virtual std::size_t Count() const = 0;
  /// The search has put in all its items.
  virtual void EndUpdate() {}
};

/// A result list kept in memory.
class VectorResultList : public ResultList {
 public:
  void Clear() override { Items.clear(); }
  void Add(std::string_view item) override { Items.emplace_back(item); }
  std::size_t Count() const override { return Items.size(); }
  std::vector<std::string> Items;
};

/// The search's side of the window.
class SearchView {
 public:
  virtual ~SearchView() = default;
  /// The pattern box, the exclusion box, the check marks and the options.
  virtual SearchRequest ReadRequest() = 0;
  /// The result list the search fills.
  virtual ResultList& Results() = 0;
};

}  // namespace lexoran
