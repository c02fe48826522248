#pragma once
// Gathers the distinct words of a plain text, then sorts and front-codes
// them. Internal to the dictionary library.

#include <cstdint>
#include <string_view>
#include <vector>

#include "UDict.h"

namespace lexoran {

/// A byte that belongs to a word once the text is lower-cased.
inline bool IsWordByte(char c) {
  return static_cast<unsigned char>((c | 0x20) - 'a') < 26;
}

class WordCollector {
 public:
  WordCollector();
  /// Adds the word in `text` (letters in either case), once.
  void Add(const char* text, std::size_t length);
  std::size_t Count() const { return words_.size(); }
  /// Sorts bytewise and appends the packed entries (flags clear) to `out`;
  /// leaves the collector empty.
  void PackInto(TEntryList& out);

 private:
  struct Word {
    std::uint64_t offset;
    std::uint32_t length;
  };
  std::string_view View(const Word& w) const {
    return {arena_.data() + w.offset, w.length};
  }
  void Grow();

  std::vector<char> arena_;
  std::vector<Word> words_;
  std::vector<std::uint32_t> table_;  // open addressing: index + 1, 0 = free
  std::string scratch_;
};

}  // namespace lexoran
