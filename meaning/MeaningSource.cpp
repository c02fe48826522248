#include "MeaningSource.h"

#include "MeaningText.h"

namespace lexoran {

MeaningSource::MeaningSource(std::string folder) : folder_(std::move(folder)) {}

MeaningSource::~MeaningSource() = default;

const WordNet* MeaningSource::Database() {
  if (!opened_) {
    opened_ = true;
    wordNet_ = WordNet::Open(folder_, problem_);
  }
  return wordNet_.get();
}

std::string MeaningSource::Summary(std::string_view word) {
  const WordNet* wordNet = Database();
  // Three senses are all a summary shows: no need to read the rest.
  return wordNet ? SenseSummary(wordNet->Lookup(word, 3)) : std::string();
}

void MeaningSource::ShowBox(Platform& platform, const std::string& word) {
  const WordNet* wordNet = Database();
  if (!wordNet) {
    if (problemShown_) return;
    problemShown_ = true;
    platform.ShowMeanings(word, "No meanings: " + problem_);
    return;
  }
  platform.ShowMeanings(word, MeaningsText(wordNet->Lookup(word)));
}

}  // namespace lexoran
