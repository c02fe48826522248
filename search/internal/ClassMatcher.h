#pragma once
// The whole-word match of a pattern given as positions (ClassPattern), with
// the plain matcher's rules: '?' one byte, '*' any run, and in a stretch of
// wildcards holding a '*', a '?' after its first '*' adds nothing. A
// position of letters takes each of them in either case. Internal to the
// search library.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "ClassPattern.h"

namespace lexoran {

class ClassMatcher {
 public:
  explicit ClassMatcher(const std::vector<PatternToken>& tokens);

  bool Matches(std::string_view word) const {
    if (!star_) return word.size() == fixed_ && Fits(head_, word.data());
    if (word.size() < fixed_) return false;
    // The end first: endings tell words apart best.
    return Fits(tail_, word.data() + word.size()) && Fits(head_, word.data()) &&
           (middle_.empty() || Middle(word));
  }

  /// At least the letter checks a Matches call on a word of `size` bytes
  /// may make: each stretch between stars may be tried at every place.
  std::uint64_t MostChecks(std::size_t size) const {
    std::uint64_t checks = head_.size() + tail_.size();
    if (!middle_.empty() && size >= fixed_) checks += (size - fixed_ + 1) * middleChecks_;
    return checks;
  }

  /// A test every word that Matches passes, cheap enough to run inline on
  /// every word of a walk before the whole match: the one position of
  /// letters (from the start or, after the last '*', from the end) that
  /// takes the fewest letters. Only for a word of a length Matches may take
  /// (the walk's length bounds see to that), so the byte is always there.
  struct Quick {
    enum class Side : std::uint8_t { kNone, kStart, kEnd };
    Side side = Side::kNone;  // kNone without a position of letters
    std::size_t at = 0;  // from the start, or added to the size (wrapping) from the end
    LetterBits letters = kAnyByte;

    /// The test with its side fixed, so that the walk keeps two registers
    /// for it: the place and the letters.
    template <Side kSide>
    struct At {
      std::size_t at;
      LetterBits letters;
      [[gnu::always_inline]] bool operator()(std::string_view word) const {
        if constexpr (kSide == Side::kNone) {
          return true;
        } else {
          const std::size_t i = kSide == Side::kEnd ? word.size() + at : at;
          return (kLetterBitOf[static_cast<unsigned char>(word[i])] & letters) != 0;
        }
      }
    };
    template <Side kSide>
    At<kSide> On() const {
      return {at, letters};
    }
  };
  Quick QuickTest() const;

  /// Whether a position of letters comes before the first '*'.
  bool HasHead() const { return !head_.empty(); }

  /// For a word that fails: the length of its shortest start that every
  /// word beginning with it fails too, found by the positions before the
  /// first '*' within the first `longest` bytes; 0 when none tells.
  std::size_t FailingPrefix(std::string_view word, std::size_t longest) const {
    for (const Check& c : head_) {
      const auto at = static_cast<std::size_t>(c.at);
      if (at >= longest || at >= word.size()) break;
      if (!(kLetterBitOf[static_cast<unsigned char>(word[at])] & c.letters)) return at + 1;
    }
    return 0;
  }

 private:
  // A position of letters: a byte fits when its bit is among `letters`.
  struct Check {
    std::int32_t at;  // from the segment's anchor
    LetterBits letters;
  };
  struct Segment {
    std::size_t size = 0;
    std::vector<Check> checks;  // anchored at the segment's first byte
  };
  // Without an early exit: which position fails is unpredictable, and a
  // mispredicted branch costs more than the few lookups it would save.
  static bool Fits(const std::vector<Check>& checks, const char* anchor) {
    bool fits = true;
    for (const Check& c : checks)
      fits &= (kLetterBitOf[static_cast<unsigned char>(anchor[c.at])] & c.letters) != 0;
    return fits;
  }
  bool Middle(std::string_view word) const;

  bool star_ = false;
  std::size_t fixed_ = 0;    // bytes every fitting word holds
  std::vector<Check> head_;  // before the first '*' (the whole pattern without one)
  std::size_t headSize_ = 0;
  std::vector<Check> tail_;  // after the last '*', anchored at the word's end
  std::size_t tailSize_ = 0;
  std::vector<Segment> middle_;  // between stars, in order
  std::uint64_t middleChecks_ = 0;  // their checks, one more each for the move
};

}  // namespace lexoran
