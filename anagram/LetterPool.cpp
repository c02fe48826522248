#include "LetterPool.h"

namespace lexoran {

std::optional<LetterPool> LetterPool::Parse(std::string_view text) {
  LetterPool pool;
  for (char c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c | 0x20);
    if (c >= 'a' && c <= 'z') {
      ++pool.Counts[static_cast<unsigned>(c - 'a')];
    } else if (c == '?') {
      ++pool.Blanks;
    } else if (c != ' ') {
      return std::nullopt;
    }
  }
  pool.Size = pool.Blanks;
  for (auto n : pool.Counts) pool.Size += n;
  return pool;
}

}  // namespace lexoran
