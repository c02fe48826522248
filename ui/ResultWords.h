#pragma once
// The result list's words packed end to end in one buffer, with where each
// ends: a list of every word in the dictionary is then two growing arrays
// rather than one string per word, and clearing it keeps both buffers for
// the next search.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lexoran {

class ResultWords {
 public:
  void Add(std::string_view word) {
    text_.append(word);
    ends_.push_back(text_.size());
  }
  std::size_t Size() const { return ends_.size(); }
  bool Empty() const { return ends_.empty(); }
  /// Valid until the next Add, Clear or Swap.
  std::string_view At(std::size_t i) const {
    const std::size_t begin = i == 0 ? 0 : ends_[i - 1];
    return std::string_view(text_).substr(begin, ends_[i] - begin);
  }
  /// Empties the list; its memory stays for the next one.
  void Clear() {
    text_.clear();
    ends_.clear();
  }
  void Swap(ResultWords& other) noexcept {
    text_.swap(other.text_);
    ends_.swap(other.ends_);
  }

 private:
  std::string text_;
  std::vector<std::size_t> ends_;
};

}  // namespace lexoran
