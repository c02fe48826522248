#include "ClassSearch.h"

#include <algorithm>
#include <type_traits>

#include "ClassMatcher.h"
#include "RangeWalk.h"
#include "ShownWords.h"

namespace lexoran {

bool PatternLengths(const ClassPattern& pattern, const WordFilter& filter, std::uint32_t& min,
                    std::uint32_t& max) {
  const auto n = static_cast<std::uint32_t>(std::min<std::size_t>(pattern.MinLength(), UINT32_MAX));
  min = std::max(n, filter.minLength);
  max = pattern.HasStar() ? filter.maxLength : std::min(n, filter.maxLength);
  return min <= max;
}

namespace {

// The whole match, out of the walk's loop; handed the matcher and the
// filter rather than the test, whose fields the walk then keeps in
// registers.
[[gnu::noinline]] bool WholeMatch(const ClassMatcher& matcher, const WordFilter& filter,
                                  std::string_view word, std::uint8_t header) {
  return matcher.Matches(word) && filter.Admits(word, header);
}

// The pattern's test inside the store's walk. The quick test, held by
// value, turns away most words before the call to the whole match; the
// walk's length bounds are the pattern's, so it need not look at lengths.
template <class Quick>
struct ClassTest {
  Quick quick;
  const ClassMatcher& matcher;
  const WordFilter& filter;

  [[gnu::always_inline]] bool operator()(std::string_view word, std::uint8_t header) const {
    return quick(word) && WholeMatch(matcher, filter, word, header);
  }
};

// The same, telling the walk how early a word it turned away failed: only
// where it can tell, since asking costs the walk for every word turned away.
template <class Quick>
struct ClassPrefixTest : ClassTest<Quick> {
  static constexpr std::size_t kLongest = 15;
  std::size_t FailingPrefix(std::string_view word) const {
    std::size_t k = this->filter.ExcludedPrefix(word, kLongest);
    const std::size_t miss = this->matcher.FailingPrefix(word, kLongest);
    if (miss != 0 && miss < k) k = miss;
    return k <= kLongest ? k : 0;
  }
};

}  // namespace

void SearchClassPattern(TDic& dic, const ClassPattern& pattern, const WordFilter& filter,
                        ResultList& results) {
  std::uint32_t minLength, maxLength;
  if (!PatternLengths(pattern, filter, minLength, maxLength)) return;
  // A first position of letters opens the range from its lowest letter to
  // its highest, leaving out the excluded ones.
  char first = 'a', last = 'z';
  const auto& tokens = pattern.Tokens();
  if (!tokens.empty() && tokens[0].kind == PatternToken::Kind::kLetters) {
    LetterBits letters = tokens[0].letters;
    for (int l = 0; l < 26; ++l)
      if (filter.excluded.Holds(static_cast<char>('a' + l))) letters &= ~(LetterBits{1} << l);
    if (letters != 0) {
      first = static_cast<char>('a' + __builtin_ctz(letters));
      last = static_cast<char>('a' + 31 - __builtin_clz(letters));
    }
  }
  dic.StartRange(first, minLength, last, maxLength);
  const ClassMatcher matcher(tokens);
  std::string_view word;
  bool abbreviation, foreign, capitalized;
  std::string shown;
  auto walk = [&](const auto& test) {
    // The walk's own copy, kept in registers.
    const auto fits = test;
    while (dic.NextWordIf(fits, word, abbreviation, foreign, capitalized))
      results.Add(ShownWord(word, capitalized, shown));
  };
  auto walkOn = [&](const auto& quick) {
    using Quick = std::decay_t<decltype(quick)>;
    if (matcher.HasHead() || filter.excluded.any)
      walk(ClassPrefixTest<Quick>{{quick, matcher, filter}});
    else
      walk(ClassTest<Quick>{quick, matcher, filter});
  };
  using Side = ClassMatcher::Quick::Side;
  const ClassMatcher::Quick quick = matcher.QuickTest();
  switch (quick.side) {
    case Side::kEnd: walkOn(quick.On<Side::kEnd>()); break;
    case Side::kStart: walkOn(quick.On<Side::kStart>()); break;
    case Side::kNone: walkOn(quick.On<Side::kNone>()); break;
  }
}

}  // namespace lexoran
