#pragma once
// The result list as standard output: words are written as they are found,
// through one buffer, and nothing of the list is kept. "No words found" is
// only ever the single item of a list, so the first item waits until a
// second one shows it is a word. In a batch each line starts with the
// pattern and a tab.

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "Output.h"
#include "SearchView.h"

namespace lexoran {

class StreamResults : public ResultList {
 public:
  explicit StreamResults(std::ostream& out) : out_(out) {}
  void Clear() override {
    // A search clears only a list it has not written to yet.
    count_ = 0;
    first_.clear();
    noWordsFound = false;
  }
  void Add(std::string_view item) override {
    if (++count_ == 1) [[unlikely]] {
      first_.assign(item);
      return;
    }
    if (count_ == 2) [[unlikely]]
      Put(first_);
    Put(item);
  }
  bool TakesLines() const override { return prefix_.empty(); }
  void AddLines(std::string_view lines, std::size_t count) override;
  void ExpectLines(std::size_t bytes) override { out_.Expect(bytes); }
  std::size_t Count() const override { return count_; }
  // Runs in the search's clean-up, also while an OutputFailed thrown by Add
  // unwinds it, so it throws nothing: Flush gives the failure.
  void EndUpdate() override;
  /// Starts every line with `prefix` from now on.
  void SetPrefix(std::string prefix) { prefix_ = std::move(prefix); }
  /// Writes out what is buffered. Throws OutputFailed, also for a failure
  /// met before.
  void Flush() {
    ThrowIfFailed();
    out_.Flush();
  }
  /// Ends one answer of a batch with an empty line, and writes it out.
  void EndAnswer() {
    ThrowIfFailed();
    out_.Put("");
    out_.Flush();
  }
  void ThrowIfFailed() const {
    if (failed_) throw *failed_;
  }
  bool noWordsFound = false;

 private:
  void Put(std::string_view item) {
    if (prefix_.empty()) out_.Put(item);
    else out_.Put(prefix_, item);
  }
  LineWriter out_;
  std::size_t count_ = 0;
  std::string first_;
  std::string prefix_;
  std::optional<OutputFailed> failed_;
};

}  // namespace lexoran
