#include "StreamResults.h"

#include "Search.h"

namespace lexoran {

void StreamResults::AddLines(std::string_view lines, std::size_t count) {
  // The first two one by one, so that the first is held back as Add holds
  // it; the rest in one copy.
  for (; count > 0 && count_ < 2; --count) {
    const std::size_t end = lines.find('\n');
    Add(lines.substr(0, end));
    lines.remove_prefix(end == std::string_view::npos ? lines.size() : end + 1);
  }
  if (count == 0) return;
  if (!prefix_.empty()) {
    ResultList::AddLines(lines, count);
    return;
  }
  out_.PutLines(lines);
  count_ += count;
}

void StreamResults::EndUpdate() {
  try {
    if (failed_) return;
    if (count_ == 1) {
      if (first_ == kNoWordsFound) noWordsFound = true;
      else Put(first_);
    }
    if (prefix_.empty()) out_.Flush();
  } catch (const OutputFailed& failure) {
    failed_ = failure;
  }
}

}  // namespace lexoran
