// NextLineWord over arbitrary lines and LoadText over arbitrary files, both
// against a naive scan for runs of letters.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "LineWords.h"
#include "UDict.h"

using namespace lexoran;
using lexoran::fuzz::MemoryFileSystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view line(reinterpret_cast<const char*>(data), size);

  // NextLineWord sees a lower-cased line, so only 'a'..'z' make words here.
  std::vector<std::string> got, want;
  std::size_t position = 1;
  std::size_t calls = 0;
  while (position > 0 && position <= line.size()) {
    std::size_t before = position;
    std::string word = NextLineWord(line, position);
    FUZZ_CHECK(position == 0 || position > before);
    FUZZ_CHECK(++calls <= line.size() + 1);
    if (!word.empty()) got.push_back(word);
  }
  std::string run;
  for (std::size_t i = 0; i <= line.size(); ++i) {
    char c = i < line.size() ? line[i] : ',';
    if (c >= 'a' && c <= 'z') {
      run += c;
    } else if (!run.empty()) {
      want.push_back(run);
      run.clear();
    }
  }
  FUZZ_CHECK(got == want);
  // A start past the line finds nothing; a start of 0 is "no more words".
  std::size_t past = line.size() + 2;
  FUZZ_CHECK(NextLineWord(line, past).empty());
  std::size_t zero = 0;
  FUZZ_CHECK(NextLineWord(line, zero).empty() && zero == 0);

  // The same bytes as a file read as text whatever its first byte.
  MemoryFileSystem fs;
  fs.chunk = 1 + size % 13;
  fs.files["/mem/t.txt"] = std::string(line);
  TDic dic("/mem/", SilentPlatform::Instance(), &fs);
  dic.LoadText("/mem/t.txt");
  std::vector<std::string> words;
  dic.StartRange('a', 0, 'z', UINT32_MAX);
  std::string_view w;
  bool a, f, c;
  while (dic.NextWord(w, a, f, c)) {
    FUZZ_CHECK(!a && !f && !c);
    words.emplace_back(w);
  }
  FUZZ_CHECK(words == fuzz::PlainWordsReference(line));
  return 0;
}
