// MatchesMask on arbitrary masks and words (split at the first byte 0),
// against a slow recursive reference when both are short, and against the
// search's prepared matcher always.

#include <cstdint>
#include <string_view>

#include "FuzzSupport.h"
#include "MaskMatcher.h"
#include "Search.h"

using namespace lexoran;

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
  return 0;
}
