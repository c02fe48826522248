#include "AnagramCommand.h"

#include <ostream>

#include "LetterPool.h"
#include "Output.h"
#include "PhraseAnagrams.h"
#include "Search.h"

namespace lexoran {
namespace {

class WriterResults : public ResultList {
 public:
  explicit WriterResults(LineWriter& out) : out_(out) {}
  void Clear() override {}
  void Add(std::string_view item) override {
    out_.Put(item);
    ++count_;
  }
  std::size_t Count() const override { return count_; }

 private:
  LineWriter& out_;
  std::size_t count_ = 0;
};

// The --fit pattern as the search rewrites it: '*' kept, letters kept,
// every other allowed character one unknown letter.
std::string FitMask(const std::string& fit) {
  std::string mask = NormalizePattern(fit);
  for (char& c : mask)
    if (c != '*' && (c < 'a' || c > 'z')) c = '?';
  return mask;
}

}  // namespace

std::string CheckAnagramRequest(const AnagramRequest& request) {
  std::optional<LetterPool> pool = LetterPool::Parse(request.Letters);
  if (!pool)
    return "the letters may be only 'a'..'z', '?' for any one letter, and spaces: '" +
           request.Letters + "'";
  if (pool->Size == 0) return "no letters given";
  // Each word of a phrase is a level of the search's recursion.
  if (request.Words == 0 || request.Words > kMaxPhraseWords)
    return "--words takes a number from 1 to " + std::to_string(kMaxPhraseWords);
  if (!request.Fit.empty()) {
    const std::string fit = NormalizePattern(request.Fit);
    if (fit.empty()) return "the --fit pattern is empty";
    if (!IsValidPattern(fit)) return kInvalidPatternMessage;
  }
  return {};
}

int RunAnagramCommand(TDic& dic, const AnagramRequest& request, std::ostream& out,
                      std::ostream& err) {
  const LetterPool pool = *LetterPool::Parse(request.Letters);
  LineWriter writer(out);
  WriterResults results(writer);
  if (request.Words > 1) {
    if (!FindPhraseAnagrams(dic, pool, request.Filter, request.Words, results)) {
      writer.Flush();
      err << "lexoran: the phrase search was stopped after " << kPhraseSearchBudget
          << " tries in a row found no phrase: ask for fewer words or blanks\n";
      return 2;
    }
  } else
    FindLetterAnagrams(dic, pool, request.Filter,
                       request.Fit.empty() ? std::string() : FitMask(request.Fit), results);
  writer.Flush();
  if (results.Count() == 0) {
    err << "lexoran: " << kNoWordsFound << '\n';
    return 1;
  }
  return 0;
}

}  // namespace lexoran
