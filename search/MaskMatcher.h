#pragma once
// MatchesMask with the mask prepared once per search instead of once per
// word. Internal to the search library.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lexoran {

/// Gives the same answer as MatchesMask(word, mask) for every word.
class MaskMatcher {
 public:
  explicit MaskMatcher(std::string_view mask);

  bool Matches(std::string_view word) const {
    if (!star_) return word.size() == fixed_ && Fits(head_, word.data());
    if (word.size() < fixed_) return false;
    return (Fits(tail_, word.data() + word.size()) & Fits(head_, word.data())) &&
           (middle_.empty() || Middle(word));
  }

 private:
  // One known byte: a word byte b fits when (b & care) == want. Bytes are
  // compared one at a time on purpose: a wider load of a word just decoded
  // would straddle the decoder's stores and stall until they retire.
  struct Check {
    std::int32_t at;  // from the segment's anchor
    std::uint8_t care, want;
  };
  // Without an early exit: which byte fails is unpredictable, and one
  // mispredicted branch costs more than the few comparisons it would save.
  static bool Fits(const std::vector<Check>& checks, const char* anchor) {
    bool fits = true;
    for (const Check& c : checks)
      fits &= (static_cast<std::uint8_t>(anchor[c.at]) & c.care) == c.want;
    return fits;
  }
  struct Segment {
    std::size_t size = 0;
    std::vector<Check> checks;  // anchored at the segment's first byte
  };
  static Segment MakeSegment(std::string_view text);
  bool Middle(std::string_view word) const;

  bool star_ = false;
  std::size_t fixed_ = 0;         // bytes every fitting word must hold
  std::vector<Check> head_;       // before the first '*' (the whole mask without one)
  std::size_t headSize_ = 0;
  std::vector<Check> tail_;       // after the last '*', anchored at the word's end
  std::size_t tailSize_ = 0;
  std::vector<Segment> middle_;   // between stars, in order
};

}  // namespace lexoran
