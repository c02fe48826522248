#pragma once
// The words a search finds, gathered as lines and put in the result list a
// batch at a time: one call per batch instead of one per word, which with
// every word of a list fitting is most of the cost of listing them.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "SearchView.h"
#include "ShortCopy.h"

namespace lexoran {

class ResultBatch {
 public:
  explicit ResultBatch(ResultList& list) : list_(list) {}

  /// Adds `word`, its first letter raised when `raiseFirst`. Inlined into
  /// the walk's loop, where it runs for every word of the list.
  [[gnu::always_inline]] void Add(std::string_view word, bool raiseFirst) {
    if (kBytes - used_ < word.size() + 1) [[unlikely]] {
      AddPastRoom(word, raiseFirst);
      return;
    }
    Append(word, raiseFirst);
  }
  /// Puts the words gathered so far in the list.
  void Flush() {
    if (count_ == 0) return;
    const std::string_view lines(bytes_.get(), used_);
    const std::size_t count = count_;
    used_ = count_ = 0;
    list_.AddLines(lines, count);
  }

 private:
  [[gnu::noinline]] void AddPastRoom(std::string_view word, bool raiseFirst) {
    Flush();
    if (word.size() + 1 > kBytes) {
      std::string alone(word);
      if (raiseFirst) alone[0] = static_cast<char>(alone[0] - 32);
      list_.Add(alone);
      return;
    }
    Append(word, raiseFirst);
  }
  [[gnu::always_inline]] void Append(std::string_view word, bool raiseFirst) {
    char* to = bytes_.get() + used_;
    CopyShort(to, word.data(), word.size());
    if (raiseFirst) to[0] = static_cast<char>(to[0] - 32);
    used_ += word.size();
    bytes_[used_++] = '\n';
    ++count_;
  }

  static constexpr std::size_t kBytes = std::size_t{1} << 16;
  ResultList& list_;
  std::unique_ptr<char[]> bytes_ = std::make_unique<char[]>(kBytes);
  std::size_t used_ = 0;
  std::size_t count_ = 0;
};

}  // namespace lexoran
