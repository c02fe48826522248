/*
 * Plays the user for the tests: each question or chooser takes the next queued answer, and each
 * call is recorded in the shared log, which keeps the order across kinds. Calls are recorded
 * before the queue is looked at, so unanswered ones show up too.
 */
#include "FakePlatform.h"

namespace lexoran::testing {

void FakePlatform::ShowMessage(const std::string& text) {
  messages.push_back(text);
  log.push_back("message: " + text);
}

bool FakePlatform::Confirm(const std::string& text) {
  questions.push_back(text);
  log.push_back("confirm: " + text);
  if (confirmAnswers.empty()) return false;
  bool answer = confirmAnswers.front();
  confirmAnswers.pop_front();
  return answer;
}

bool FakePlatform::ExecuteChooser(const ChooserOptions& options) {
  choosers.push_back(options);
  log.push_back("chooser: " + options.InitialDir);
  if (chooserAnswers.empty()) return false;
  ChooserAnswer answer = chooserAnswers.front();
  chooserAnswers.pop_front();
  // A cancelled showing leaves the earlier name in place.
  if (answer.confirm) chooserName = answer.name;
  return answer.confirm;
}

void FakePlatform::SetBusy(bool busy) {
  // Back at zero once each "on" has had its "off"; busyCalls counts only the "on" calls.
  busyDepth += busy ? 1 : -1;
  if (busy) ++busyCalls;
  log.push_back(busy ? "busy: on" : "busy: off");
}

void FakePlatform::ReportError(const std::string& text) {
  errors.push_back(text);
  log.push_back("error: " + text);
}

void FakePlatform::ShowMeanings(const std::string& word, const std::string& text) {
  meanings.push_back(word + ": " + text);
  log.push_back("meanings: " + word);
}

void FakePlatform::RecordingList::EndUpdate() {
  owner.results = Items;
  owner.log.push_back("results: " + std::to_string(Items.size()));
}

}  // namespace lexoran::testing
