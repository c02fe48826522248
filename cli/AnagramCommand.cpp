/*
 * Turns parsed command-line options into an anagram search and writes what it finds. AddOptions
 * must run before Run, since it binds the members the parser fills and keeps the option handles
 * that Check and Find count. Run checks the input first, loads the dictionary, then hands over to
 * Find, which relies on that check and parses the same text again. Results either go straight to
 * the output or are held until they can be put in order, and one counter on the final writer
 * decides between exit status 0 and 1.
 */
#include "AnagramCommand.h"

#include <CLI/CLI.hpp>
#include <ostream>
#include <set>

#include "CliPlatform.h"
#include "CommonOptions.h"
#include "Diagnostic.h"
#include "LetterPool.h"
#include "Letters.h"
#include "LevelCache.h"
#include "LevelOrder.h"
#include "Output.h"
#include "BundledPhraseAnagrams.h"
#include "PhraseAnagrams.h"
#include "PhraseCache.h"
#include "PhrasePattern.h"
#include "PrintableText.h"
#include "Search.h"
#include "SubAnagrams.h"
#include "UDict.h"

namespace lexoran {
namespace {

// Sends each result on at once and keeps only a count, so the output need not fit in memory.
class WriterResults : public ResultList {
 public:
  explicit WriterResults(LineWriter& out) : out_(out) {}
  // What was put cannot be taken back, so clearing leaves the count alone too.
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

// Passes on what `to` takes, but no item listed already.
class UnlistedResults : public ResultList {
 public:
  // Copies `listed` but only refers to `to`, which must outlive this object.
  UnlistedResults(ResultList& to, const std::vector<std::string>& listed)
      : to_(to), listed_(listed.begin(), listed.end()) {}
  void Clear() override {}
  void Add(std::string_view item) override {
    if (!listed_.contains(std::string(item))) to_.Add(item);
  }
  // The target's count, which includes what was written to it before this filter was set up.
  std::size_t Count() const override { return to_.Count(); }

 private:
  ResultList& to_;
  std::set<std::string> listed_;
};

}  // namespace

std::string_view AnagramCommand::Description() const {
  return "List the words, or phrases of up to N words, that use up LETTERS";
}

// One question mark in each run is written as an escape because two of them before an apostrophe
// form a trigraph, which some language modes would replace; the printed text is the same.
std::string_view AnagramCommand::Footer() const {
  return "Words are listed in dictionary order, with the same category options as the "
         "search; capitalized words are shown with a capital. With --order common the "
         "commonest words come first; a phrase goes by its rarest word, then by all its "
         "words' commonness, and with --max-level is as common as its rarest word. The words "
         "of a phrase have at least 3 letters unless --min-length says otherwise.\n\n"
         "With --sub, the words made from some of the letters, each used at most as often as "
         "given: the longest first, words of one length in dictionary order (with --order "
         "common, the commonest first).\n\n"
         "Exit status: 0 words listed, 1 no words found, 2 error.\n\n"
         "Examples:\n"
         "  lexoran anagram aenrst\n"
         "  lexoran anagram --sub aenrstl\n"
         "  lexoran anagram 'aenrst?\?'\n"
         "  lexoran anagram --words 2 dictionary\n"
         "  lexoran anagram --fit 'b?n??\?' aaabnn\n"
         "  lexoran anagram --fit '(5,2,4)' aceefikoe?c";
}

void AnagramCommand::AddOptions(CLI::App& command) {
  AddDictOption(command, dictFile_);
  AddFilterOptions(command, exclude_, filter_.UseAbbrevs, filter_.UseForeign, filter_.UseCaps);
  AddLevelOptions(command, levels_.CommonFirst, levels_.MaxLevel);
  auto* words = command.add_option(
      "--words", words_,
      "List every way to split the letters into at most N words (1 to 64), each phrase once: "
      "its words in dictionary order, the phrases in dictionary order (not with --fit or --sub)");
  words->type_name("N");
  // The handle is kept because the bound string alone cannot tell an absent option from an empty
  // one. Exclusion goes by presence, so even --words 1 is refused beside --fit.
  fitOption_ = command
                   .add_option("--fit", fit_,
                               "List only the words that also fit PATTERN (the search's "
                               "pattern syntax; not with --words or --sub)")
                   ->type_name("PATTERN")
                   ->excludes(words);
  auto* phrases = command.add_flag(
      "--phrases", phrases_,
      "Also list the phrases bundled beside the dictionary whose letters fit (not with --sub)");
  // Declared last of the four because it needs the handles of the options it excludes; each
  // exclusion holds both ways.
  auto* sub = command
                  .add_flag("--sub", sub_,
                            "List the words made from some of the letters, each used at most "
                            "as often as given, the longest first (not with --words or --fit)")
                  ->excludes(words)
                  ->excludes(fitOption_)
                  ->excludes(phrases);
  // Kept so that a typed 0 still counts as given and replaces the default of 3 for phrases.
  minLengthOption_ =
      command
          .add_option("--min-length", minLength_,
                      "With --sub, only words of at least N letters; with --words, only "
                      "phrases whose every word has at least N letters (default 3)")
          ->type_name("N");
  (void)sub;
  command
      .add_option("LETTERS", letters_,
                  "The letters to use up, in any order; each '?' stands for any one letter; "
                  "spaces are passed over")
      ->required()
      ->type_name("");
}

int AnagramCommand::Run(const CommandContext& context) {
  // The parser fills only the text, so the filter has to be completed here before any search uses
  // it.
  filter_.Excluded = ExcludedBytes::OfText(exclude_);
  bool usage = false;
  // Comes before the dictionary is loaded, so bad input fails without that cost.
  if (const Result<void> checked = Check(usage); !checked) {
    Diagnostic(context.err) << checked.Error() << '\n';
    if (usage) Diagnostic(context.err) << "see 'lexoran anagram --help'\n";
    return 2;
  }
  CliPlatform platform(context.err);
  TDic dic(context.appDir, platform);
  if (!context.LoadDictionary(dic, platform, dictFile_)) return 2;
  return Find(dic, context);
}

// `usage` is assigned anew by each option rule and is false again once the pattern is looked at,
// so a faulty pattern gets its message without the pointer to the help.
Result<void> AnagramCommand::Check(bool& usage) const {
  std::optional<LetterPool> pool = LetterPool::Parse(letters_);
  if (!pool)
    return Failure{"the letters may be only 'a'..'z', '?' for any one letter, and spaces: '" +
                   PrintableText(letters_) + "'"};
  if (pool->Size == 0) return Failure{"no letters given"};
  // Each word of a phrase is a level of the search's recursion.
  usage = words_ == 0 || words_ > kMaxPhraseWords;
  if (usage)
    return Failure{"--words takes a number from 1 to " + std::to_string(kMaxPhraseWords)};
  // With words_ at its default of 1 and no --sub, no search below would read the minimum.
  usage = minLengthOption_->count() > 0 && !sub_ && words_ < 2;
  if (usage) return Failure{"--min-length requires --sub or --words with 2 or more"};
  if (fitOption_->count() > 0) {
    const std::string fit = NormalizePattern(fit_);
    if (fit.empty()) return Failure{"the --fit pattern is empty"};
    if (PhrasalFit()) {
      const Result<PhrasePattern> shape = ParsePhrasePattern(fit);
      if (!shape) return Failure{shape.Error()};
      std::size_t total = 0;
      for (const PhraseWord& w : shape->enumeration) total += w.letters;
      // For example, (5,2,4) adds up to 11, which matches the 11 characters of aceefikoe?c, the
      // blank included; a different total could never use up the letters.
      if (!shape->enumeration.empty() && total != pool->Size)
        return Failure{"the --fit enumeration counts " + std::to_string(total) +
                       " letters, but " + std::to_string(pool->Size) + " are given"};
      if (!IsValidPattern(shape->letters)) return Failure{kInvalidPatternMessage};
      for (const std::string& word : shape->words)
        if (!IsValidPattern(word)) return Failure{kInvalidPatternMessage};
    } else if (!IsValidPattern(fit)) {
      return Failure{kInvalidPatternMessage};
    }
  }
  return {};
}

// True for --phrases even without a pattern, so callers that need a pattern also test that --fit
// was given.
bool AnagramCommand::PhrasalFit() const {
  // An enumeration is no pattern of the word search's: it asks for phrases.
  return phrases_ || (fitOption_->count() > 0 && fit_.find_first_of("()") != std::string::npos);
}

int AnagramCommand::Find(TDic& dic, const CommandContext& context) const {
  // Dereferenced untested because Check has already parsed the same letters.
  const LetterPool pool = *LetterPool::Parse(letters_);
  LineWriter writer(context.out);
  WriterResults written(writer);
  LevelCache cache;
  // Reads the levels only when an option asks for them; otherwise hands out an empty static. A
  // problem in reading is reported and the run goes on.
  auto levels = [&]() -> const WordLevels& {
    static const WordLevels none;
    if (!levels_.Any()) return none;
    const WordLevels& read = cache.For(dic);
    if (std::string problem = cache.TakeProblem(); !problem.empty())
      Diagnostic(context.err) << problem << '\n';
    return read;
  };
  LevelChoice choice = levels_;
  // The words of a rack stay longest first.
  choice.LongestFirst = sub_;
  // The phrases, read once they are asked for.
  std::optional<PhrasePattern> shape;
  if (fitOption_->count() > 0 && PhrasalFit()) {
    if (Result<PhrasePattern> parsed = ParsePhrasePattern(NormalizePattern(fit_)))
      shape = std::move(*parsed);
  }
  // A pattern that asks for a single word turns the bundled phrases off, even with --phrases.
  const bool withPhrases = (phrases_ || shape) && !(shape && shape->OneWord());
  PhraseCache phraseCache;
  std::vector<std::size_t> bundled;
  // Doubles as the flag for bundled phrases in the branches below. It points into phraseCache,
  // which therefore has to live as long.
  const PhraseStore* store = nullptr;
  if (withPhrases && !sub_) {
    store = &phraseCache.For(dic);
    if (std::string problem = phraseCache.TakeProblem(); !problem.empty())
      Diagnostic(context.err) << problem << '\n';
    std::optional<PhraseMatcher> matcher;
    if (shape) {
      Result<PhraseMatcher> made = PhraseMatcher::Make(*shape, false);
      if (made) matcher = std::move(*made);
    }
    bundled = FindBundledPhraseAnagrams(*store, pool, filter_, matcher ? &*matcher : nullptr);
  }
  if (words_ > 1) {
    // The bundled phrases of at most N words first, then every split.
    std::vector<std::string> listed;
    if (store) {
      // With --words 2, a bundled phrase of three words is dropped here, before the listing and
      // the duplicate filter see it.
      std::erase_if(bundled, [&](std::size_t i) { return store->WordCount(i) > words_; });
      // The empty HeldResults stands for the single words, since the splits are searched only
      // afterwards.
      PutWordsAndPhrases(dic, levels(), levels_, HeldResults(), *store, bundled, written);
      for (std::size_t i : bundled) listed.push_back(ShownPhrase(*store, i));
    }
    UnlistedResults unlisted(written, listed);
    // With nothing listed, the filter and its string copy for each result are bypassed.
    ResultList& out = listed.empty() ? static_cast<ResultList&>(written) : unlisted;
    // Without levels the splits go out as they are found.
    HeldResults held;
    const std::uint32_t minLength = minLengthOption_->count() > 0 ? minLength_ : kPhraseMinLength;
    const bool whole =
        FindPhraseAnagrams(dic, pool, filter_, words_, levels_.Any() ? held : out, minLength);
    if (levels_.Any()) PutInLevelOrder(dic, levels(), choice, held, out);
    // Phrases found before the search gave up are still written, ahead of the message; the status
    // is then 2 whatever was found.
    writer.Flush();
    if (!whole) {
      Diagnostic(context.err) << "the phrase search was stopped after " << kPhraseSearchBudget
                              << " tries in a row found no phrase: ask for fewer words or "
                                 "blanks\n";
      return 2;
    }
  } else {
    // Asked for levels or phrases, the words are held until all are found.
    HeldResults held;
    const bool hold = levels_.Any() || store;
    ResultList& results = hold ? static_cast<ResultList&>(held) : written;
    if (sub_) {
      FindSubAnagrams(dic, pool, filter_, minLength_, results);
    } else if (!(shape && shape->Shaped())) {
      // The phrase parser's letters take the place of the raw text when there is a shape, because
      // the word search knows no enumeration.
      const std::string mask =
          fit_.empty() ? std::string() : RewrittenPattern(NormalizePattern(shape ? shape->letters : fit_));
      FindLetterAnagrams(dic, pool, filter_, mask, results);
    }
    // Bundled phrases are merged with the held words; levels alone only reorder them; with
    // neither, the words have already gone out.
    if (store) PutWordsAndPhrases(dic, levels(), choice, held, *store, bundled, written);
    else if (hold) PutInLevelOrder(dic, levels(), choice, held, written);
    writer.Flush();
  }
  // Counts what reached the output, bundled phrases included, so results held but dropped while
  // ordering do not make the run a success.
  if (written.Count() == 0) {
    Diagnostic(context.err) << kNoWordsFound << '\n';
    return 1;
  }
  return 0;
}

}  // namespace lexoran
