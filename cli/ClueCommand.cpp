#include "ClueCommand.h"

#include <CLI/CLI.hpp>
#include <ostream>

#include "CliPlatform.h"
#include "CommonOptions.h"
#include "Diagnostic.h"
#include "LevelCache.h"
#include "Output.h"
#include "UDict.h"
#include "WordNet.h"

namespace lexoran {

std::string_view ClueCommand::Description() const {
  return "List the answers that a cryptic CLUE's own letters give (hidden, hidden reversed, "
         "anagram, first letters, alternate letters, reversed), with how each is made, best "
         "first";
}

std::string_view ClueCommand::Footer() const {
  return "The clue ends with its enumeration in brackets: (4), (3,4) or (5-3). Each line holds "
         "the answer, a tab, the device, a tab and the clue words used with the letters taken "
         "in brackets; when WordNet ties the answer to words at the clue's start or end, a tab "
         "and \"def:\" with those words. An answer with a definition comes first, then one "
         "whose indicator stands next to its letters, then the commoner. For an enumeration of "
         "several parts an answer is a phrase of the dictionary's phrases of that shape, or a "
         "word of the dictionary for each part.\n\n"
         "Exit status: 0 answers listed, 1 no wordplay found, 2 error (no enumeration, an "
         "empty clue, an enumeration no word can have).\n\n"
         "Examples:\n"
         "  lexoran clue 'Farmyard houses soldiers (4)'\n"
         "  lexoran clue \"Reckless person's crazy road speed (9)\"\n"
         "  lexoran clue 'Returning regal drink (5)'";
}

void ClueCommand::AddOptions(CLI::App& command) {
  AddDictOption(command, dictFile_);
  AddCategoryOptions(command, options_.Filter.UseAbbrevs, options_.Filter.UseForeign,
                     options_.Filter.UseCaps);
  AddMaxLevelOption(command, options_.MaxLevel);
  command
      .add_option("CLUE", clue_,
                  "The clue as printed, its enumeration in brackets at the end; quote it")
      ->required()
      ->type_name("");
}

int ClueCommand::Run(const CommandContext& context) {
  CliPlatform platform(context.err);
  TDic dic(context.appDir, platform);
  if (!context.LoadDictionary(dic, platform, dictFile_)) return 2;
  // A file that shrinks under its map ends the program as any read error does.
  WordNet::EndOnFault(kDiagnosticPrefix, 2);
  // Without WordNet the answers are still found, only not ranked by their
  // definitions.
  const Result<std::unique_ptr<WordNet>> opened = WordNet::Open(WordNetFolder());
  if (!opened) Diagnostic(context.err) << opened.Error() << "; definitions are not looked for\n";
  const WordNet* const wordNet = opened ? opened->get() : nullptr;
  LevelCache levels;
  PhraseCache phrases;
  const Result<ClueReading> read = ReadClue({dic, levels, phrases, wordNet}, options_, clue_);
  if (!read) {
    Diagnostic(context.err) << read.Error() << '\n';
    return 2;
  }
  const ClueReading& reading = *read;
  for (std::string sideProblem : {levels.TakeProblem(), phrases.TakeProblem()})
    if (!sideProblem.empty()) Diagnostic(context.err) << sideProblem << '\n';
  if (reading.Answers.empty()) {
    Diagnostic(context.err) << kNoWordplayFound << '\n';
    return 1;
  }
  LineWriter out(context.out);
  for (const ClueAnswer& answer : reading.Answers) out.Put(AnswerLine(answer));
  out.Flush();
  return 0;
}

}  // namespace lexoran
