#include "PlainTextLoader.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "WordCollector.h"

namespace lexoran {

namespace {
constexpr std::size_t kBlock = 1 << 20;
constexpr char kCtrlZ = 26;

// 1..26 for a letter of either case, 0 for every other byte.
constexpr std::array<std::uint8_t, 256> kLetterCode = [] {
  std::array<std::uint8_t, 256> codes{};
  for (int c = 0; c < 26; ++c) {
    codes[static_cast<std::size_t>('a' + c)] = static_cast<std::uint8_t>(c + 1);
    codes[static_cast<std::size_t>('A' + c)] = static_cast<std::uint8_t>(c + 1);
  }
  return codes;
}();
std::uint8_t CodeOf(const char* p) { return kLetterCode[static_cast<unsigned char>(*p)]; }
}  // namespace

void LoadPlainText(ByteReader& in, EntryList& entries) {
  WordCollector words;
  // Two bytes after the text stop both scans without a bound check: a
  // letter ends the skip over separators, the byte after it ends a word.
  std::vector<char> block(kBlock + 2);
  std::string pending;  // a word cut by the block boundary
  bool stopped = false;
  while (!stopped) {
    const std::size_t n = in.Read(block.data(), kBlock);
    if (n == 0) break;
    char* p = block.data();
    char* end = p + n;
    if (char* z = static_cast<char*>(std::memchr(p, kCtrlZ, n))) {
      end = z;
      stopped = true;
    }
    end[0] = 'a';
    end[1] = '\0';
    if (!pending.empty()) {
      char* start = p;
      while (CodeOf(p)) ++p;
      if (p > end) {
        pending.append(start, end);
        continue;
      }
      pending.append(start, p);
      words.Add(pending.data(), pending.size());
      pending.clear();
    }
    for (;;) {
      while (!CodeOf(p)) ++p;
      if (p == end) break;
      char* start = p;
      std::uint64_t codes = 0;
      while (std::uint8_t code = CodeOf(p)) {
        codes = codes << 5 | code;
        ++p;
      }
      if (p > end) {  // ran into the guard: the word goes on in the next block
        pending.assign(start, end);
        break;
      }
      const auto length = static_cast<std::size_t>(p - start);
      if (length <= WordCollector::kKeyLetters)
        words.AddKey(WordCollector::KeyFromCodes(codes, length));
      else
        words.Add(start, length);
    }
  }
  if (!pending.empty()) words.Add(pending.data(), pending.size());
  entries = words.Finish();
}

}  // namespace lexoran
