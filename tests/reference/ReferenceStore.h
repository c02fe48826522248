#pragma once
// The store's enumeration as it is defined, step by step and slow: the
// reference that every faster way of loading and walking is held to. It
// keeps each entry as its own string, builds the index by decoding every
// entry in turn, and decodes one entry per NextWord step.

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "EntryCodec.h"

namespace lexoran::testing {

class ReferenceStore {
 public:
  explicit ReferenceStore(std::vector<std::string> entries) : entries_(std::move(entries)) {
    BuildIndex();
  }

  /// The entries a packed file's bytes give: a byte 0 ends the text, each
  /// run of CR and LF ends a line, and empty lines are no entries.
  static std::vector<std::string> FileLines(std::string_view bytes) {
    bytes = bytes.substr(0, bytes.find('\0'));
    std::vector<std::string> lines;
    std::string line;
    for (char c : bytes) {
      if (c != '\r' && c != '\n') {
        line += c;
      } else if (!line.empty()) {
        lines.push_back(line);
        line.clear();
      }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
  }

  const std::array<std::int32_t, 27>& LetterStart() const { return letterStart_; }
  std::int32_t MaxWordLength() const { return maxWordLength_; }

  void StartRange(char first, std::uint32_t minLength, char last, std::uint32_t maxLength) {
    first = Lower(first);
    last = Lower(last);
    if (first < 'a' || first > 'z' || last < 'a' || last > 'z') {
      cursor_ = Count();
      return;
    }
    lastLetter_ = last;
    minLength_ = minLength;
    maxLength_ = maxLength;
    cursor_ = letterStart_[first - 'a'] - 1;
    prevWord_.clear();
    curWord_.clear();
  }

  bool NextWord(std::string& word, bool& abbreviation, bool& foreign, bool& capitalized) {
    for (;;) {
      prevWord_ = curWord_;
      curWord_.clear();
      ++cursor_;
      const std::int32_t end = lastLetter_ >= 'z' ? Count() : letterStart_[lastLetter_ - 'a' + 1];
      if (cursor_ >= end) return false;
      if (cursor_ >= Count()) return false;
      bool a, f, c;
      UnpackEntry(prevWord_, entries_[cursor_], curWord_, a, f, c);
      // The empty word is never listed.
      if (curWord_.empty()) continue;
      if (static_cast<unsigned char>(curWord_[0]) > static_cast<unsigned char>(lastLetter_))
        return false;
      if (curWord_.size() >= minLength_ && curWord_.size() <= maxLength_) {
        word = curWord_;
        abbreviation = a;
        foreign = f;
        capitalized = c;
        return true;
      }
    }
  }

 private:
  static char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }
  std::int32_t Count() const { return static_cast<std::int32_t>(entries_.size()); }

  // Every entry decoded against the one before it; the initial letter is
  // set where a word shares nothing with the word before, and kept
  // elsewhere. A slot is the first entry whose initial is its letter or a
  // later byte; an initial below 'a' is no letter's.
  void BuildIndex() {
    letterStart_.fill(Count());
    maxWordLength_ = 0;
    std::string prev, word;
    int initial = -1;
    for (std::int32_t i = 0; i < Count(); ++i) {
      bool a, f, c;
      UnpackEntry(prev, entries_[i], word, a, f, c);
      const std::size_t p =
          entries_[i].empty()
              ? 0
              : std::min<std::size_t>(static_cast<unsigned char>(entries_[i][0]) & kPrefixMask,
                                      prev.size());
      if (p == 0 && !word.empty()) initial = static_cast<unsigned char>(word[0]);
      for (int l = 0; l < 26; ++l)
        if (letterStart_[l] == Count() && initial >= 'a' + l) letterStart_[l] = i;
      maxWordLength_ = std::max(maxWordLength_, static_cast<std::int32_t>(word.size()));
      prev = word;
    }
  }

  std::vector<std::string> entries_;
  std::array<std::int32_t, 27> letterStart_{};
  std::int32_t maxWordLength_ = 0;
  char lastLetter_ = 0;
  std::uint32_t minLength_ = 0, maxLength_ = 0;
  std::int32_t cursor_ = -1;
  std::string curWord_, prevWord_;
};

}  // namespace lexoran::testing
