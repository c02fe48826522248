#include "ClassMatcher.h"

namespace lexoran {

ClassMatcher::ClassMatcher(const std::vector<PatternToken>& tokens) {
  // The positions as segments between stars; the '?' after a stretch's
  // first '*' add nothing, so they are dropped here.
  std::vector<Segment> parts(1);
  for (std::size_t i = 0; i < tokens.size();) {
    const PatternToken& t = tokens[i];
    if (t.kind == PatternToken::Kind::kStar) {
      star_ = true;
      while (i < tokens.size() && tokens[i].kind != PatternToken::Kind::kLetters) ++i;
      parts.emplace_back();
      continue;
    }
    Segment& s = parts.back();
    if (t.kind == PatternToken::Kind::kLetters) {
      s.checks.push_back({static_cast<std::int32_t>(s.size), t.letters});
    }
    ++s.size;
    ++i;
  }
  head_ = parts.front().checks;
  headSize_ = parts.front().size;
  fixed_ = headSize_;
  if (!star_) return;
  const Segment& tail = parts.back();
  for (const Check& c : tail.checks)
    tail_.push_back({c.at - static_cast<std::int32_t>(tail.size), c.letters});
  tailSize_ = tail.size;
  fixed_ += tailSize_;
  for (std::size_t i = 1; i + 1 < parts.size(); ++i) {
    if (parts[i].size == 0) continue;
    fixed_ += parts[i].size;
    middleChecks_ += parts[i].checks.size() + 1;
    middle_.push_back(std::move(parts[i]));
  }
}

ClassMatcher::Quick ClassMatcher::QuickTest() const {
  Quick quick;
  int fewest = 33;
  auto consider = [&](const Check& c, bool fromEnd) {
    const int count = __builtin_popcount(c.letters);
    if (count >= fewest) return;
    fewest = count;
    quick.at = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(c.at));
    quick.side = fromEnd ? Quick::Side::kEnd : Quick::Side::kStart;
    quick.letters = c.letters;
  };
  // The end first, as Matches looks: endings tell words apart best.
  for (const Check& c : tail_) consider(c, true);
  for (const Check& c : head_) consider(c, false);
  return quick;
}

// Each stretch between stars at its leftmost place after the one before:
// with pieces of fixed length, leftmost is never worse, so no backtracking.
bool ClassMatcher::Middle(std::string_view word) const {
  std::size_t pos = headSize_;
  const std::size_t limit = word.size() - tailSize_;
  for (const Segment& s : middle_) {
    for (;; ++pos) {
      if (pos + s.size > limit) return false;
      if (Fits(s.checks, word.data() + pos)) break;
    }
    pos += s.size;
  }
  return true;
}

}  // namespace lexoran
