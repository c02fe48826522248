#pragma once
// The letters an anagram must use up: how many of each letter, and blanks
// that stand for any one letter each.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace lexoran {

struct LetterPool {
  std::array<std::uint32_t, 26> Counts{};
  std::uint32_t Blanks = 0;
  /// Letters and blanks together: the length of every anagram.
  std::uint32_t Size = 0;

  /// The pool of `text`: letters in either case, '?' for a blank; spaces
  /// are passed over. Nothing for any other character.
  static std::optional<LetterPool> Parse(std::string_view text);

  /// True when `word` (lower-case letters) can be taken from the pool, a
  /// blank standing in for each letter the pool lacks. `used` (at least 26
  /// zeroes) is scratch space, left holding the word's letter counts.
  bool Fits(std::string_view word, std::uint32_t* used, std::uint32_t& blanksUsed) const {
    blanksUsed = 0;
    for (char c : word) {
      const unsigned i = static_cast<unsigned char>(c) - 'a';
      if (i >= 26) return false;
      if (++used[i] > Counts[i] && ++blanksUsed > Blanks) return false;
    }
    return true;
  }
};

}  // namespace lexoran
