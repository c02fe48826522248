// The meaning reader over arbitrary database texts and words. The input is
// split at 0x01 bytes into an index text, a data text, an exception text
// and words to look up, one a line; every part of speech gets the same
// texts. Where the index's first fields are strictly sorted, the binary
// search must find what a scan of the lines finds.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "MeaningText.h"
#include "SortedLines.h"
#include "WordNet.h"

using namespace lexoran;

namespace {

std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (;;) {
    const std::size_t end = text.find(separator);
    parts.push_back(text.substr(0, end));
    if (end == std::string_view::npos) return parts;
    text.remove_prefix(end + 1);
  }
}

std::string_view FirstField(std::string_view line) { return line.substr(0, line.find(' ')); }

// The line a scan finds, and whether the first fields are strictly sorted.
std::string_view ScanFor(std::string_view text, std::string_view key, bool& sorted) {
  sorted = true;
  std::string_view found, previous;
  bool first = true;
  for (std::string_view line : Split(text, '\n')) {
    if (!first && FirstField(line) <= previous) sorted = false;
    first = false;
    previous = FirstField(line);
    if (found.empty() && !key.empty() && FirstField(line) == key) found = line;
  }
  return found;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> parts = Split(input, '\x01');
  parts.resize(4);
  const PartFiles files{parts[0], parts[1], parts[2]};
  const WordNet wordNet(WordNetFiles{files, files, files, files});

  for (std::string_view word : Split(parts[3], '\n')) {
    bool sorted = false;
    const std::string_view scanned = ScanFor(parts[0], word, sorted);
    const std::string_view found = FindSortedLine(parts[0], word);
    if (!found.empty()) {
      FUZZ_CHECK(FirstField(found) == word);
      FUZZ_CHECK(found.data() >= parts[0].data() &&
                 found.data() + found.size() <= parts[0].data() + parts[0].size());
    }
    if (sorted) FUZZ_CHECK(found == scanned);

    const Meanings meanings = wordNet.Lookup(word);
    for (const SenseGroup& group : meanings.Groups) FUZZ_CHECK(!group.Senses.empty());
    const std::string text = MeaningsText(meanings);
    FUZZ_CHECK(!text.empty() && text.back() == '\n');
    const std::string summary = SenseSummary(meanings);
    std::size_t lines = 0;
    for (std::string_view line : Split(summary, '\n')) {
      FUZZ_CHECK(line.size() <= 80);
      ++lines;
    }
    FUZZ_CHECK(lines <= 3);
    FUZZ_CHECK(wordNet.Lookup(word, 1).Groups.size() <= 1);
  }
  return 0;
}
