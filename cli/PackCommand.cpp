#include "PackCommand.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstring>
#include <ostream>

#include "AccentFold.h"
#include "CliPlatform.h"
#include "Diagnostic.h"
#include "EntriesOfText.h"
#include "EntryCodec.h"
#include "LetterStarts.h"
#include "PackedFileWriter.h"
#include "PhraseCache.h"
#include "PhrasePacking.h"
#include "PlainTextLoader.h"
#include "Unreadable.h"
#include "WordLevels.h"
#include "WordListPacker.h"

namespace lexoran {
namespace {

// A word list may begin with an accented letter, whose first byte is 0x80
// or more as a packed file's is. A packed file's first entry shares nothing
// with a word before it, so its header has p = 0, and the header and its
// letters are never well-formed UTF-8.
bool LooksPacked(const std::string& text) {
  if (text.empty() || static_cast<unsigned char>(text[0]) < kPackedBit) return false;
  if ((static_cast<unsigned char>(text[0]) & kPrefixMask) != 0) return false;
  const std::string_view first(text.data(), std::min(text.find_first_of("\r\n"), text.size()));
  return DetectEncoding(first) == TextEncoding::Latin1;
}

// The bytes already read from a file, then the rest of it: a plain text
// is loaded as it is read, never held whole beside its words.
class ReadOnReader : public ByteReader {
 public:
  ReadOnReader(std::string_view head, ByteReader& rest) : head_(head), rest_(rest) {}
  std::size_t Read(char* buffer, std::size_t size) override {
    if (head_.empty()) return rest_.Read(buffer, size);
    const std::size_t n = std::min(size, head_.size());
    std::memcpy(buffer, head_.data(), n);
    head_.remove_prefix(n);
    return n;
  }
  std::size_t SizeHint() const override { return rest_.SizeHint(); }

 private:
  std::string_view head_;
  ByteReader& rest_;
};

// Some words' warnings are enough to show what went wrong; a list in
// another script would otherwise bury the terminal.
constexpr std::size_t kWarningsShown = 20;

}  // namespace

std::string_view PackCommand::Footer() const {
  return "Accented letters are folded (cafe from café) and the word flagged foreign unless "
         "the lists hold it unaccented too; words with an apostrophe are left out. A packed "
         "INPUT (read as packed unless --word-list is given) keeps its entries and flags, and the "
         "list options add their words to it. A line of a word list holding a space or a "
         "hyphen is a phrase (see Phrases below); one that makes no phrase is left out, with a "
         "count of such lines. INPUT may be OUTPUT.\n\n"
         "Levels: a list whose name ends in a dot and a number from 0 to 100 (english-words.35) "
         "gives its words that level, the lower the commoner; a word takes the lowest level of "
         "the lists it is in. A line \"word;score\" of a --scores list, a higher score a "
         "better word, gives level 100 - score (scores rounded, and taken as 0 to 100). Words "
         "of no list with levels are at 50.\n\n"
         "Scores: a --frequencies list gives each word it holds a score, 1 to 255, from its "
         "share of the list (25 a tenfold); a later list is brought to the first one's scale. "
         "Letters but a and I take no score and a level of 70 at least; of the entries of one "
         "word (Paris, paris) the one of the commonest level takes the score; a name so scored "
         "takes the level of the plain words that score as well, when commoner; a word no list holds scores a tenfold below the "
         "plain words of its level. --order common lists by score.\n\n"
         "The levels (and scores) go to OUTPUT.levels beside OUTPUT, with "
         "what ties them to it; a packed INPUT keeps its own. Without levels, an old "
         "OUTPUT.levels is removed. An OUTPUT.levels that cannot be written fails the pack "
         "before OUTPUT is replaced.\n\n"
         "Phrases: a line of words with a space or a hyphen between them (piece of cake, "
         "x-ray) is a phrase, flagged as the list's words are (a --names or case-flagged "
         "phrase keeps its capitals: New York). The phrases go to OUTPUT.phrases beside "
         "OUTPUT, each at the level of its list, or else of its rarest word; the words in "
         "OUTPUT are the same as without them. A packed INPUT's phrases come along, with "
         "their levels and scores. Without phrases OUTPUT.phrases is left as it was, and one "
         "that cannot be written fails the pack as OUTPUT.levels does.";
}

void PackCommand::AddOptions(CLI::App& command) {
  command.add_flag("--word-list", wordList_,
                   "INPUT holds one word per line; its flags are taken from case "
                   "(Paris capitalized, NATO abbreviation)");
  command.add_option("--words", words_, "A word list of plain words (repeatable)")
      ->allow_extra_args(false)
      ->type_name("FILE");
  command.add_option("--names", names_, "A word list of capitalized words (repeatable)")
      ->allow_extra_args(false)
      ->type_name("FILE");
  command
      .add_option("--abbreviations", abbreviations_,
                  "A word list of abbreviations, in either case (repeatable)")
      ->allow_extra_args(false)
      ->type_name("FILE");
  command
      .add_option("--scores", scores_,
                  "A list of plain words with scores, one \"word;score\" a line, a higher "
                  "score a better word (repeatable)")
      ->allow_extra_args(false)
      ->type_name("FILE");
  command
      .add_option("--frequencies", frequencies_,
                  "A frequency list, one \"word;count\" a line, that gives every word a score "
                  "for --order common; the first list that holds a word gives it (repeatable)")
      ->allow_extra_args(false)
      ->type_name("FILE");
  command.add_option("INPUT", input_, "Text file, word list or packed dictionary")->required();
  command.add_option("OUTPUT", output_, "Packed dictionary to write (replaced in one step)")
      ->required();
}

int PackCommand::Run(const CommandContext& context) {
  std::ostream& err = context.err;
  std::vector<const std::string*> inputs{&input_};
  for (const std::vector<std::string>* list : {&words_, &names_, &abbreviations_, &scores_, &frequencies_})
    for (const std::string& file : *list) inputs.push_back(&file);
  for (const std::string* file : inputs) {
    if (const Result<void> readable = Readable(*file); !readable) {
      Diagnostic(err) << readable.Error() << '\n';
      return 2;
    }
  }
  CliPlatform platform(err);
  WordListPacker packer;
  std::string levelsProblem, phrasesProblem;
  const bool ok = RunEvent(platform, [&] {
    // Everything is read before anything is written, so OUTPUT may be one
    // of the inputs.
    // Read up to the end of the first line first, which tells a packed
    // file; a plain text goes on to be read as it is loaded.
    const auto in = RealFileSystem().OpenRead(input_);
    std::string text;
    const auto readMore = [&] {
      const std::size_t at = text.size();
      text.resize(at + (std::size_t{1} << 16));
      const std::size_t n = in->Read(text.data() + at, text.size() - at);
      text.resize(at + n);
      return n > 0;
    };
    while (text.find_first_of("\r\n") == std::string::npos && readMore()) {
    }
    const auto readAll = [&] {
      // In steps, so that a large file is not copied as the text grows.
      if (const std::size_t hint = in->SizeHint(); hint > text.size()) text.reserve(hint);
      while (readMore()) {
      }
    };
    // Only --word-list says INPUT is words: a Latin-1 list that begins with
    // à would otherwise pass for packed. The list options add to INPUT,
    // whatever it is.
    if (!wordList_ && LooksPacked(text)) {
      readAll();
      const EntryList entries = PackedEntriesOf(text);
      Result<WordLevels> levels = ReadLevels(RealFileSystem(), input_, entries);
      WordLevels none;
      if (!levels) levelsProblem = levels.Error();
      packer.AddEntries(entries, input_, levels ? &*levels : &none);
      // Its phrases come along as its levels do.
      PhraseCache phrases;
      const PhraseStore& kept = phrases.ForFile(input_);
      phrasesProblem = phrases.TakeProblem();
      if (phrasesProblem.empty()) {
        const Result<void> added = AddPhrasesOf(kept, PhrasesFileName(input_), packer);
        if (!added) phrasesProblem = added.Error();
      }
    } else if (wordList_) {
      readAll();
      packer.AddList(text, ListKind::ByCase, input_, ListLevel(input_));
    } else {
      ReadOnReader reader(text, *in);
      EntryList entries;
      LoadPlainText(reader, entries);
      std::string().swap(text);
      WordLevels levels;
      if (const auto level = ListLevel(input_)) levels.Levels.assign(entries.Count(), *level);
      packer.AddEntries(std::move(entries), input_, &levels);
    }
    std::string().swap(text);
    const std::pair<const std::vector<std::string>*, ListKind> lists[] = {
        {&words_, ListKind::Words},
        {&names_, ListKind::Names},
        {&abbreviations_, ListKind::Abbreviations}};
    for (const auto& [files, kind] : lists) {
      for (const std::string& file : *files) {
        packer.AddList(ReadWholeFile(RealFileSystem(), file), kind, file, ListLevel(file));
      }
    }
    for (const std::string& file : scores_) {
      packer.AddScores(ReadWholeFile(RealFileSystem(), file), file);
    }
    for (const std::string& file : frequencies_) {
      packer.AddFrequencies(ReadWholeFile(RealFileSystem(), file), file);
    }
    // An input that gave no words is a mistake, and replacing OUTPUT with
    // an empty dictionary would lose the one it held.
    const EntryList packed = packer.Pack();
    if (packed.Empty())
      throw PlatformError("No words to pack; file \"" + output_ + "\" was not written");
    // The side file first, so that one that cannot be written leaves
    // OUTPUT as it was.
    LevelsBesideWriter levels(RealFileSystem(), packed, packer.Levels(), output_);
    PhrasesBesideWriter phrases(RealFileSystem(), packer.TakePhrases(), packed, packer.Levels(),
                                output_);
    StartsBesideWriter starts(RealFileSystem(), packed, output_);
    WritePackedFile(packed, output_);
    levels.Commit();
    phrases.Commit();
    starts.Commit();
  });
  if (!levelsProblem.empty()) Diagnostic(err) << "warning: " << levelsProblem << '\n';
  if (!phrasesProblem.empty()) Diagnostic(err) << "warning: " << phrasesProblem << '\n';
  const auto& warnings = packer.Warnings();
  for (std::size_t i = 0; i < warnings.size() && i < kWarningsShown; ++i)
    Diagnostic(err) << "warning: " << warnings[i] << '\n';
  if (warnings.size() > kWarningsShown)
    Diagnostic(err) << "warning: " << warnings.size() - kWarningsShown << " more words left out\n";
  return ok ? 0 : 2;
}

}  // namespace lexoran
