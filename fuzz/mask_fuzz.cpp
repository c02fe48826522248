// MatchesMask on arbitrary masks and words (split at the first byte 0),
// against a slow recursive reference when both are short, and against the
// search's prepared matcher always. The prepared matcher is checked again
// on the input with every byte repeated, which turns short pieces of the
// mask into stretches of one and more 64-bit words and words into long
// near-matches of them.

#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "MaskMatcher.h"
#include "Search.h"

using namespace lexoran;

namespace {

std::string Stretched(std::string_view text, std::size_t times) {
  std::string out;
  out.reserve(text.size() * times);
  for (char c : text) out.append(times, c);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::size_t cut = input.find('\0');
  std::string_view mask = input.substr(0, cut);
  std::string_view word = cut == std::string_view::npos ? std::string_view{} : input.substr(cut + 1);
  bool got = MatchesMask(word, mask);
  FUZZ_CHECK(MaskMatcher(mask).Matches(word) == got);
  if (mask.size() <= 10 && word.size() <= 14) FUZZ_CHECK(got == fuzz::MaskReference(word, mask));
  // The mask always matches itself read as a word when it holds no wildcard.
  if (mask.find_first_of("*?") == std::string_view::npos) FUZZ_CHECK(MatchesMask(mask, mask));

  // Repeat counts from the input itself, each side of 64 and 128, so that
  // the fuzzer steers them; the reference's cost bounds the sizes.
  const std::size_t times = 1 + (size == 0 ? 0 : data[size - 1] % 140);
  if (times > 1 && (mask.size() + word.size()) * times <= 3000) {
    const std::string longMask = Stretched(mask, times), longWord = Stretched(word, times);
    FUZZ_CHECK(MaskMatcher(longMask).Matches(longWord) == MatchesMask(longWord, longMask));
  }
  return 0;
}
