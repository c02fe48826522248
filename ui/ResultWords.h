#pragma once
// The result list's words packed end to end in one buffer, with where each
// ends: a list of every word in the dictionary is then two growing arrays
// rather than one string per word, and clearing it keeps both buffers for
// the next search.

#include <cstddef>
#include <cstring>
#include <string_view>
#include <vector>

namespace lexoran {

class ResultWords {
 public:
  // Called once per listed word: a bounds check and one copy, with the
  // rare growth out of line.
  void Add(std::string_view word) {
    const std::size_t end = used_ + word.size();
    if (end > text_.size()) Grow(end);
    if (!word.empty()) std::memcpy(text_.data() + used_, word.data(), word.size());
    used_ = end;
    ends_.push_back(end);
  }
  std::size_t Size() const { return ends_.size(); }
  bool Empty() const { return ends_.empty(); }
  /// Valid until the next Add, Clear or Swap.
  std::string_view At(std::size_t i) const {
    const std::size_t begin = i == 0 ? 0 : ends_[i - 1];
    return {text_.data() + begin, ends_[i] - begin};
  }
  /// Empties the list; its memory stays for the next one.
  void Clear() {
    used_ = 0;
    ends_.clear();
  }
  void Swap(ResultWords& other) noexcept {
    text_.swap(other.text_);
    ends_.swap(other.ends_);
    std::swap(used_, other.used_);
  }

 private:
  void Grow(std::size_t atLeast);

  // Only the first used_ bytes are words; the rest is room to grow into.
  std::vector<char> text_;
  std::size_t used_ = 0;
  std::vector<std::size_t> ends_;
};

}  // namespace lexoran
