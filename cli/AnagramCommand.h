#pragma once
// `lexoran anagram`: the words, or phrases of up to N words, that use up
// the given letters.

#include <cstdint>
#include <string>

#include "Command.h"
#include "LevelOrder.h"
#include "LetterAnagrams.h"
#include "Result.h"

namespace CLI {
class Option;
}

namespace lexoran {

/// The most words a phrase may be asked to have.
inline constexpr unsigned kMaxPhraseWords = 64;
/// The shortest word of a phrase unless --min-length says otherwise: the
/// letters, and the two-letter words that are mostly abbreviations, make
/// phrases nobody asked for ("e lints").
inline constexpr std::uint32_t kPhraseMinLength = 3;

class AnagramCommand : public Command {
 public:
  std::string_view Name() const override { return "anagram"; }
  std::string_view Description() const override;
  std::string_view Footer() const override;
  void AddOptions(CLI::App& command) override;
  int Run(const CommandContext& context) override;

 private:
  /// The letters and the --fit pattern checked before any dictionary is
  /// read: fails with the message when they are not fine, with `usage`
  /// set when it is a misused option, which the command's help explains.
  Result<void> Check(bool& usage) const;
  /// Writes the anagrams found in the loaded `dic`; returns the exit status.
  int Find(TDic& dic, const CommandContext& context) const;
  /// Whether the --fit pattern is read as the phrase search reads one.
  bool PhrasalFit() const;

  std::string letters_;  // letters, '?' for any one letter, spaces passed over
  std::string dictFile_;
  std::string exclude_;
  AnagramFilter filter_;
  unsigned words_ = 1;  // at most this many words to a phrase
  std::string fit_;     // a pattern every word must fit too; empty: none
  bool sub_ = false;    // words of some of the letters, longest first
  bool phrases_ = false;  // the bundled phrases too
  std::uint32_t minLength_ = 0;
  CLI::Option* minLengthOption_ = nullptr;  // given at all
  LevelChoice levels_;
  CLI::Option* fitOption_ = nullptr;  // given at all, be it empty
};

}  // namespace lexoran
