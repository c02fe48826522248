#include "MeaningSource.h"

#include "MeaningText.h"

namespace lexoran {

MeaningSource::MeaningSource(std::string folder) : folder_(std::move(folder)) {}

MeaningSource::~MeaningSource() = default;

const WordNet* MeaningSource::Database() {
  if (!opened_) {
    opened_ = true;
    Result<std::unique_ptr<WordNet>> wordNet = WordNet::Open(folder_);
    if (wordNet) wordNet_ = std::move(*wordNet);
    else problem_ = wordNet.Error();
  }
  return wordNet_.get();
}

bool MeaningSource::DroppedWhenDamaged() {
  std::string damage = wordNet_->Damage();
  if (damage.empty()) return false;
  // A file shrank under its map: nothing more is read from any of them.
  problem_ = std::move(damage);
  wordNet_.reset();
  return true;
}

std::string MeaningSource::Summary(std::string_view word) {
  const WordNet* wordNet = Database();
  if (!wordNet) return {};
  // Three senses are all a summary shows: no need to read the rest.
  std::string summary = SenseSummary(wordNet->Lookup(word, 3));
  return DroppedWhenDamaged() ? std::string() : summary;
}

void MeaningSource::ShowBox(Platform& platform, const std::string& word) {
  const WordNet* wordNet = Database();
  std::string text;
  if (wordNet) {
    text = MeaningsText(wordNet->Lookup(word));
    if (!DroppedWhenDamaged()) {
      platform.ShowMeanings(word, text);
      return;
    }
  }
  if (problemShown_) return;
  problemShown_ = true;
  platform.ShowMeanings(word, "No meanings: " + problem_);
}

}  // namespace lexoran
