#include "WordKey.h"

#include "Letters.h"

namespace lexoran {
namespace {

// Crude on purpose: a clue word is compared with a gloss word, both from
// a sentence, and WordNet's own base forms are found elsewhere.
void DropPlural(std::string& word) {
  const std::size_t n = word.size();
  if (n > 4 && word.ends_with("ies")) {
    word.replace(n - 3, 3, "y");
  } else if (n > 4 && word.ends_with("es") &&
             (word[n - 3] == 's' || word[n - 3] == 'x' || word[n - 3] == 'z' ||
              (word[n - 3] == 'h' && (word[n - 4] == 'c' || word[n - 4] == 's')))) {
    word.resize(n - 2);
  } else if (n > 3 && word.back() == 's' && word[n - 2] != 's' && word[n - 2] != 'u' &&
             word[n - 2] != 'i') {
    word.pop_back();
  }
}

}  // namespace

std::string WordKey(std::string_view text) {
  std::string key, word;
  auto endWord = [&] {
    if (word.empty()) return;
    DropPlural(word);
    if (!key.empty()) key += ' ';
    key += word;
    word.clear();
  };
  for (char c : text) {
    if (IsLetterEitherCase(c)) word += LowerCase(c);
    else if (c == '\'') continue;
    else endWord();
  }
  endWord();
  return key;
}

}  // namespace lexoran
