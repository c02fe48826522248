#pragma once
// A pattern as a list of positions, each the set of letters it allows: the
// form letter classes ([abc], [a-e], [!abc], '@', '#') need, and that
// --include, the length limits and the near misses work on for any pattern.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Result.h"

namespace lexoran {

inline constexpr const char* kInvalidClassPatternMessage =
    "Words may contain only letters, '_ - / ? \"space\" or *' characters, letter classes "
    "such as [abc] [a-e] [!abc], '@' for a vowel or '#' for a consonant";

/// Bit i stands for the letter 'a' + i.
using LetterBits = std::uint32_t;
inline constexpr LetterBits kAllLetters = (LetterBits{1} << 26) - 1;
inline constexpr LetterBits kVowels = (1u << 0) | (1u << 4) | (1u << 8) | (1u << 14) | (1u << 20);

constexpr LetterBits LetterBit(char c) { return LetterBits{1} << (c - 'a'); }

/// A byte of a word as the bit its letter has, either case; every other
/// byte as kOtherByte, which no set of letters holds.
inline constexpr LetterBits kOtherByte = LetterBits{1} << 31;
inline constexpr auto kLetterBitOf = [] {
  std::array<LetterBits, 256> bits{};
  for (int b = 0; b < 256; ++b) bits[static_cast<std::size_t>(b)] = kOtherByte;
  for (int l = 0; l < 26; ++l) {
    bits[static_cast<std::size_t>('a' + l)] = LetterBits{1} << l;
    bits[static_cast<std::size_t>('A' + l)] = LetterBits{1} << l;
  }
  return bits;
}();
/// What a single unknown letter takes: every byte.
inline constexpr LetterBits kAnyByte = ~LetterBits{0};

struct PatternToken {
  enum class Kind : std::uint8_t { kStar, kAny, kLetters };
  Kind kind = Kind::kAny;
  /// kLetters: the letters the position allows, compared without case.
  LetterBits letters = 0;
  /// Written as a class rather than as one letter.
  bool isClass = false;
};

class ClassPattern {
 public:
  /// Reads a trimmed, lower-case pattern. With `classes`, '[...]', '@' and
  /// '#' are letter classes; without, the characters are those of the plain
  /// search. A fault gives its message, whose positions count the
  /// pattern's first character as `first`: the place it had in what the
  /// user typed, before the trimming.
  static Result<ClassPattern> Parse(std::string_view pattern, bool classes,
                                    std::size_t first = 1);
  /// The pattern from its positions, as the parser would give them.
  explicit ClassPattern(std::vector<PatternToken> tokens);

  const std::vector<PatternToken>& Tokens() const { return tokens_; }
  /// Positions other than '*': the shortest word that can fit.
  std::size_t MinLength() const { return minLength_; }
  bool HasStar() const { return hasStar_; }
  /// Any position written as a class.
  bool HasClass() const { return hasClass_; }
  /// Letters, '?' and '*', as the plain search rewrites a pattern; a class
  /// becomes '?'. The plain search's form when !HasClass().
  std::string Rewritten() const;

 private:
  std::vector<PatternToken> tokens_;
  std::size_t minLength_ = 0;
  bool hasStar_ = false;
  bool hasClass_ = false;
};

}  // namespace lexoran
