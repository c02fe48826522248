#include "SearchCommand.h"

#include <sys/stat.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>

#include "BatchStores.h"
#include "CliPlatform.h"
#include "CommonOptions.h"
#include "DefiningResults.h"
#include "Diagnostic.h"
#include "FdInputBuffer.h"
#include "NearMisses.h"
#include "Search.h"
#include "ShownWords.h"
#include "StreamResults.h"
#include "UDict.h"
#include "Unreadable.h"
#include "USearchAnagrams.h"
#include "WordNet.h"

namespace lexoran {
namespace {

// The search's inputs from the arguments, its results to stdout.
class CliSearchView : public SearchView {
 public:
  CliSearchView(std::ostream& out, SearchRequest request)
      : results(out), request_(std::move(request)) {}
  SearchRequest ReadRequest() override { return request_; }
  ResultList& Results() override {
    return definitions ? static_cast<ResultList&>(*definitions) : results;
  }
  void SetPattern(std::string pattern) { request_.Input.Pattern = std::move(pattern); }

  StreamResults results;
  std::unique_ptr<DefiningResults> definitions;  // --define

 private:
  SearchRequest request_;
};

// After a search that found nothing: its near misses as N<TAB>WORD items in
// place of "No words found". False when there are none.
bool ListNearMisses(WordSearch& search, StreamResults& results) {
  const std::vector<NearMissGroup> groups = search.NearMisses();
  if (groups.empty()) return false;
  results.Clear();
  std::string item;
  for (const NearMissGroup& group : groups)
    for (const std::string& word : group.words) {
      item = std::to_string(group.position) + '\t';
      item += word;
      results.Add(item);
    }
  results.EndUpdate();
  return true;
}

// --define: WordNet is opened before the search, so that a database that
// cannot be read fails the command before any line is written.
bool AddDefinitions(CliSearchView& view, std::unique_ptr<WordNet>& wordNet, std::ostream& err) {
  // A file that shrinks under its map ends the program as any read error does.
  WordNet::EndOnFault(kDiagnosticPrefix, 2);
  Result<std::unique_ptr<WordNet>> opened = WordNet::Open(WordNetFolder());
  if (!opened) {
    Diagnostic(err) << opened.Error() << '\n';
    return false;
  }
  wordNet = std::move(*opened);
  view.definitions = std::make_unique<DefiningResults>(view.results, *wordNet);
  return true;
}

constexpr const char* kAnagramHint =
    "--anagram would look for words that rearrange the known letters plus any one letter";

// No pattern comes near this; a longer line is a file that is no list of
// patterns, such as a device with no line end that would fill the memory.
constexpr std::size_t kMaxBatchLine = 1 << 20;

// std::getline, reading no more than `limit` bytes of a line: `tooLong`
// when the line has more.
bool ReadLine(std::istream& in, std::string& line, std::size_t limit, bool& tooLong) {
  line.clear();
  tooLong = false;
  std::streambuf& buffer = *in.rdbuf();
  try {
    for (;;) {
      const int c = buffer.sbumpc();
      if (c == std::char_traits<char>::eof()) {
        in.setstate(line.empty() ? std::ios::eofbit | std::ios::failbit : std::ios::eofbit);
        return !line.empty();
      }
      if (c == '\n') return true;
      if (line.size() == limit) {
        tooLong = true;
        return true;
      }
      line += static_cast<char>(c);
    }
  } catch (...) {
    // A read error (a folder, say), as std::getline reports it.
    in.setstate(std::ios::badbit);
    return false;
  }
}

// Opens the --batch file: a device such as /dev/urandom never ends, and no
// line of it is a pattern, so it is refused, as --dict refuses it; pipes
// and files are read. False, with the reason on stderr, when it cannot be.
bool OpenBatchFile(const std::string& path, std::ifstream& file, std::ostream& err) {
  struct stat st;
  if (::stat(path.c_str(), &st) == 0 && (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))) {
    Diagnostic(err) << NotFileOrPipe(path) << '\n';
    return false;
  }
  file.open(path, std::ios::binary);
  if (!file) {
    Diagnostic(err) << CannotRead(path, errno) << '\n';
    return false;
  }
  return true;
}

// The line ends of a regular file; nothing for anything else.
std::optional<std::size_t> LinesOfRegularFile(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  std::size_t lines = 0;
  std::ifstream again(path, std::ios::binary);
  char block[1 << 16];
  while (again.read(block, sizeof block) || again.gcount() > 0)
    lines += static_cast<std::size_t>(std::count(block, block + again.gcount(), '\n'));
  return lines;
}

}  // namespace

std::string_view SearchCommand::Description() const {
  return "List the words that fit PATTERN, as the window's \"Search\" does";
}

std::string_view SearchCommand::Footer() const {
  return "Exit status: 0 words listed, 1 no words found, 2 error.\n\n"
         "With --batch each pattern is searched as a single search would search it; blank "
         "lines are passed over. A pattern that fits nothing prints nothing (with --anagram, "
         "its rearrangements if any). A bad line gets its message on stderr as \"lexoran: line "
         "N: ...\" and the batch goes on. With --line-buffered every pattern's answer, words "
         "or none, ends with an empty line and is written out at once. Exit status: 0 when "
         "any pattern found words, 1 when none did, 2 when any line failed.\n\n"
         "With --classes a pattern may also hold letter classes, one letter each: [abc] one "
         "of a, b, c; [a-e] a range; [!abc] or [^abc] none of them; '@' a vowel (a e i o u); "
         "'#' a consonant (y included).\n\n"
         "With --near, a pattern that fits nothing lists instead the words that fit with one "
         "of its known letters (or classes) changed, as N<TAB>WORD lines grouped by N, the "
         "position counted among the pattern's letters ('*' counts for none), and exit "
         "status 0 when there are any.\n\n"
         "With --phrases the phrases bundled beside the dictionary (piece of cake, New York) "
         "are listed among the words, by their letters with the spaces and hyphens removed: "
         "p???e?f?a?e finds piece of cake. A space in PATTERN then marks a break between "
         "words, and an enumeration at its end gives the words' lengths: '?e? ?o?k', "
         "'??????? (3,4)', 'n??y??? (3,4)' and '(3,4)' all ask for a word of three letters "
         "then one of four; (4-3) for two joined by a hyphen. A pattern with breaks or an "
         "enumeration lists only phrases of that shape; '(7)' lists words of seven letters. "
         "Names need --caps, as words do.\n\n"
         "Examples:\n"
         "  lexoran search _a_o_n_\n"
         "  lexoran search --exclude aeo '*ing'\n"
         "  lexoran search --classes 'c@#e'\n"
         "  lexoran search --include re '?\?\?\?\?'\n"
         "  lexoran search --near crome\n"
         "  lexoran search --phrases '(5,2,4)'\n"
         "  lexoran search --phrases 'n??y??? (3,4)'\n"
         "  lexoran search --anagram 'aenrst?'\n"
         "  printf 'c?t\\n_a_o_n_\\n' | lexoran search --batch";
}

void SearchCommand::AddOptions(CLI::App& command) {
  SearchInput& input = request_.Input;
  SearchOptions& options = request_.Options;
  options.ClassesSwitch = "--classes";
  command_ = &command;
  AddDictOption(command, dictFile_);
  AddFilterOptions(command, input.Exclude, input.UseAbbrevs, input.UseForeign, input.UseCaps);
  AddLevelOptions(command, input.CommonFirst, input.MaxLevel);
  command.add_flag("--anagram", anagram_,
                   "When a pattern with exactly one unknown letter fits nothing, list the "
                   "words that rearrange its known letters plus any one letter (--exclude plays "
                   "no part in them; the other options do)");
  command.add_flag("--classes", options.UseClasses,
                   "Read letter classes in the pattern: [abc], [a-e], [!abc] or [^abc], '@' "
                   "for a vowel, '#' for a consonant");
  command.add_option("--include", options.Include,
                     "Letters the words must contain, each at least as often as listed")
      ->check(LettersOnly())
      ->type_name("LETTERS");
  command.add_option("--min-length", options.MinLength, "List only words of at least N letters")
      ->type_name("N");
  command.add_option("--max-length", options.MaxLength, "List only words of at most N letters")
      ->type_name("N");
  command.add_flag("--phrases", options.UsePhrases,
                   "List phrases beside the words; a space in PATTERN then breaks words, and an "
                   "enumeration may end it: (3,4), (5,2,4), (4-3)");
  command.add_flag("--near", near_,
                   "When the pattern fits nothing, list the words that fit with one known "
                   "letter changed, as N<TAB>WORD lines");
  batch_ = command
               .add_option("--batch", batchFile_,
                           "Read the patterns one per line from FILE (default, or '-': standard "
                           "input) and print PATTERN<TAB>WORD lines")
               ->expected(0, 1)
               ->type_name("[FILE]");
  command.add_flag("--line-buffered", lineBuffered_,
                   "With --batch: end each pattern's answer with an empty line and write it "
                   "out at once, for a program that waits for it");
  command.add_flag("--define", define_,
                   "Follow each word with a tab and the definition of its first sense in "
                   "WordNet (nothing after the tab when it has none)");
  command
      .add_option("PATTERN", input.Pattern,
                  "Known letters; '-', '_', '/', '?' or space for one unknown letter, '*' "
                  "for any run (put '--' before a pattern that begins with '-')")
      ->type_name("");
}

int SearchCommand::Run(const CommandContext& context) {
  const bool batch = batch_->count() > 0;
  if (batch && !request_.Input.Pattern.empty()) {
    Diagnostic(context.err) << "--batch reads the patterns: give no PATTERN\n";
    return 2;
  }
  if (lineBuffered_ && !batch) {
    Diagnostic(context.err) << "--line-buffered goes with --batch\n";
    return 2;
  }
  if (!batch && command_->count("PATTERN") == 0) {
    Diagnostic(context.err) << "PATTERN is required (or --batch)\n";
    return 2;
  }
  return batch ? SearchBatch(context) : SearchOne(context);
}

struct SearchCommand::Session {
  Session(const CommandContext& context, const SearchCommand& command)
      : err(context.err),
        platform(context.err, command.anagram_),
        view(context.out, command.request_),
        dic(context.appDir, platform) {}
  // WordNet for --define, then the dictionary: false, with the reason on
  // stderr, when either cannot be read.
  bool Open(const CommandContext& context, const SearchCommand& command) {
    if (command.define_ && !AddDefinitions(view, wordNet, context.err)) return false;
    return context.LoadDictionary(dic, platform, command.dictFile_);
  }

  std::ostream& err;
  CliPlatform platform;
  CliSearchView view;
  std::unique_ptr<WordNet> wordNet;
  TDic dic;
};

std::uint8_t SearchCommand::ShownFlags() const {
  const SearchInput& input = request_.Input;
  return AllowedFlags(input.UseAbbrevs, input.UseForeign, input.UseCaps);
}

int SearchCommand::SearchOne(const CommandContext& context) const {
  std::ostream& err = context.err;
  // The window just clears its list for a blank pattern; a command line
  // says why nothing happened.
  if (NormalizePattern(request_.Input.Pattern).empty()) {
    Diagnostic(err) << "the pattern is empty\n";
    return 2;
  }
  Session session(context, *this);
  if (!session.Open(context, *this)) return 2;
  CliPlatform& platform = session.platform;
  CliSearchView& view = session.view;
  TSearchAnagrams anagrams(session.dic, platform);
  anagrams.AllowFlags(ShownFlags());
  WordSearch words(session.dic, platform, view, &anagrams);
  const bool ran = RunEvent(platform, [&] { words.DoSearch(); });
  if (std::string problem = words.LevelSource().TakeProblem(); !problem.empty())
    Diagnostic(err) << problem << '\n';
  if (std::string problem = words.PhraseSource().TakeProblem(); !problem.empty())
    Diagnostic(err) << problem << '\n';
  if (!ran) return 2;
  if (platform.messageShown) return 2;
  if (view.results.noWordsFound && near_) {
    const bool listed = ListNearMisses(words, view.results);
    // Stopped early: what was found is listed, and the status says it is
    // not all.
    if (listed || platform.messageShown) {
      view.results.Flush();
      return platform.messageShown ? 2 : 0;
    }
  }
  view.results.Flush();
  if (view.results.noWordsFound) {
    Diagnostic(err) << kNoWordsFound << '\n';
    if (platform.asked && !anagram_) Diagnostic(err) << kAnagramHint << '\n';
    return 1;
  }
  return 0;
}

// One search per line, in one process. A pattern that fits nothing writes
// nothing, not even "No words found" or the --anagram hint: a script asking
// thousands of questions reads the answers from stdout and takes any line
// on stderr for a fault. With --anagram such a pattern's rearrangements
// come under the pattern as its words would.
int SearchCommand::SearchBatch(const CommandContext& context) const {
  std::ostream& err = context.err;
  std::ifstream file;
  FdInputBuffer stdinBuffer(STDIN_FILENO);
  std::istream standardInput(&stdinBuffer);
  const bool fromFile = !batchFile_.empty() && batchFile_ != "-";
  if (fromFile && !OpenBatchFile(batchFile_, file, err)) return 2;
  std::istream& in = fromFile ? static_cast<std::istream&>(file) : standardInput;
  // A file's lines are counted first, so that the copies are made only
  // when the patterns left are expected to repay them; a pipe's cannot be.
  const std::optional<std::size_t> counted =
      fromFile ? LinesOfRegularFile(batchFile_) : std::nullopt;
  const std::size_t lines = counted.value_or(0);
  Session session(context, *this);
  if (!session.Open(context, *this)) return 2;
  StreamResults& results = session.view.results;
  BatchStores stores(session.dic, BatchStores::kMachineLimit, ShownFlags());
  LevelCache levels;
  PhraseCache phrases;
  bool anyFound = false, anyFailed = false;
  std::string line;
  bool tooLong = false;
  for (std::size_t number = 1; ReadLine(in, line, kMaxBatchLine, tooLong); ++number) {
    if (tooLong) {
      results.Flush();
      Diagnostic(err) << "line " << number << ": longer than " << kMaxBatchLine
                      << " bytes; the batch stops here\n";
      return 2;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (NormalizePattern(line).empty()) continue;  // blank lines ask nothing
    // A dictionary written over in place meanwhile gives answers of neither
    // version: the next pattern is not searched in it. The read error is
    // told as the command ends, when the map is given back.
    if (session.dic.Entries.MappedFileChanged()) {
      results.Flush();
      return 2;
    }
    std::optional<std::size_t> left;
    if (counted) left = lines > number ? lines - number : 0;
    const Answer answer = AnswerLine(session, stores, levels, phrases, line, number, left);
    anyFailed |= answer == Answer::Failed;
    anyFound |= answer == Answer::Found;
  }
  results.Flush();
  if (in.bad()) {
    if (fromFile) Diagnostic(err) << CannotRead(batchFile_, errno) << '\n';
    else Diagnostic(err) << "cannot read the standard input: " << std::strerror(errno) << '\n';
    return 2;
  }
  return anyFailed ? 2 : anyFound ? 0 : 1;
}

SearchCommand::Answer SearchCommand::AnswerLine(Session& session, BatchStores& stores,
                                                LevelCache& levels, PhraseCache& phrases,
                                                const std::string& line, std::size_t number,
                                                std::optional<std::size_t> left) const {
  CliPlatform& platform = session.platform;
  CliSearchView& view = session.view;
  if (line.find('\t') != std::string::npos) {
    // Echoed before each word, it would part the line in the wrong place.
    view.results.Flush();
    Diagnostic(session.err) << "line " << number
                             << ": a tab parts a pattern from its words in the output; no "
                                "pattern may hold one\n";
    if (lineBuffered_) view.results.EndAnswer();
    return Answer::Failed;
  }
  view.SetPattern(line);
  platform.context = "line " + std::to_string(number) + ": ";
  platform.messageShown = false;
  view.results.SetPrefix(line + '\t');
  const bool ok = RunEvent(platform, [&] {
    const std::string pattern = NormalizePattern(line);
    if (left) stores.PatternsLeft(*left);
    TDic& store =
        BatchStores::Serves(pattern, near_) ? stores.For(pattern, anagram_) : session.dic;
    TSearchAnagrams anagrams(store, platform);
    anagrams.AllowFlags(ShownFlags());
    WordSearch search(store, platform, view, &anagrams);
    search.UseLevelsOf(session.dic, levels);
    search.UsePhrasesOf(session.dic, phrases);
    search.DoSearch();
    if (near_ && view.results.noWordsFound && !platform.messageShown)
      ListNearMisses(search, view.results);
  });
  for (std::string problem : {levels.TakeProblem(), phrases.TakeProblem()}) {
    if (problem.empty()) continue;
    view.results.Flush();
    Diagnostic(session.err) << problem << '\n';
  }
  view.results.ThrowIfFailed();
  if (lineBuffered_) view.results.EndAnswer();
  if (!ok || platform.messageShown) return Answer::Failed;
  return view.results.Count() != 0 && !view.results.noWordsFound ? Answer::Found
                                                                 : Answer::NoneFound;
}

}  // namespace lexoran
