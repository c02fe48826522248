#include "Cli.h"

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>

#include "AnagramCommand.h"
#include "BatchStores.h"
#include "FdInputBuffer.h"
#include "LinuxCalls.h"
#include "Output.h"
#include "PackCommand.h"
#include "Platform.h"
#include "SearchView.h"
#include "Search.h"
#include "UDict.h"
#include "USearchAnagrams.h"

namespace lexoran {
namespace {

// The result list as standard output: words are written as they are found,
// through one buffer, and nothing of the list is kept. "No words found" is
// only ever the single item of a list, so the first item waits until a
// second one shows it is a word. In a batch each line starts with the
// pattern and a tab.
class StreamResults : public ResultList {
 public:
  explicit StreamResults(std::ostream& out) : out_(out) {}
  void Clear() override {
    // A search clears only a list it has not written to yet.
    count_ = 0;
    first_.clear();
    noWordsFound = false;
  }
  void Add(std::string_view item) override {
    if (++count_ == 1) [[unlikely]] {
      first_.assign(item);
      return;
    }
    if (count_ == 2) [[unlikely]]
      Put(first_);
    Put(item);
  }
  bool TakesLines() const override { return prefix_.empty(); }
  void AddLines(std::string_view lines, std::size_t count) override {
    // The first two one by one, so that the first is held back as Add holds
    // it; the rest in one copy.
    for (; count > 0 && count_ < 2; --count) {
      const std::size_t end = lines.find('\n');
      Add(lines.substr(0, end));
      lines.remove_prefix(end == std::string_view::npos ? lines.size() : end + 1);
    }
    if (count == 0) return;
    if (!prefix_.empty()) {
      ResultList::AddLines(lines, count);
      return;
    }
    out_.PutLines(lines);
    count_ += count;
  }
  std::size_t Count() const override { return count_; }
  // Runs in the search's clean-up, also while an OutputFailed thrown by Add
  // unwinds it, so it throws nothing: Flush gives the failure.
  void EndUpdate() override {
    try {
      if (failed_) return;
      if (count_ == 1) {
        if (first_ == kNoWordsFound) noWordsFound = true;
        else Put(first_);
      }
      if (prefix_.empty()) out_.Flush();
    } catch (const OutputFailed& failure) {
      failed_ = failure;
    }
  }
  /// Starts every line with `prefix` from now on.
  void SetPrefix(std::string prefix) { prefix_ = std::move(prefix); }
  /// Writes out what is buffered. Throws OutputFailed, also for a failure
  /// met before.
  void Flush() {
    ThrowIfFailed();
    out_.Flush();
  }
  void ThrowIfFailed() const {
    if (failed_) throw *failed_;
  }
  bool noWordsFound = false;

 private:
  void Put(std::string_view item) {
    if (prefix_.empty()) out_.Put(item);
    else out_.Put(prefix_, item);
  }
  LineWriter out_;
  std::size_t count_ = 0;
  std::string first_;
  std::string prefix_;
  std::optional<OutputFailed> failed_;
};

// The window's dialogs and search view, answered from the command line:
// messages go to stderr, the anagram question is answered by --anagram, no
// chooser; the inputs come from the arguments, the results go to stdout.
class CliPlatform : public Platform, public SearchView {
 public:
  CliPlatform(std::ostream& out, std::ostream& err, SearchInput input, bool anagram)
      : results(out), err_(err), input_(std::move(input)), anagram_(anagram) {}

  void ShowMessage(const std::string& text) override {
    err_ << "lexoran: " << context << text << '\n';
    messageShown = true;
  }
  bool Confirm(const std::string&) override {
    asked = true;
    return anagram_;
  }
  bool ExecuteChooser(const ChooserOptions&) override { return false; }
  std::string ChooserFileName() const override { return {}; }
  void SetBusy(bool) override {}
  void ReportError(const std::string& text) override {
    err_ << "lexoran: " << context << text << '\n';
    errorReported = true;
  }
  SearchInput ReadSearchInput() override { return input_; }
  ResultList& Results() override { return results; }
  void SetPattern(std::string pattern) { input_.Pattern = std::move(pattern); }

  bool messageShown = false;
  bool errorReported = false;
  /// The anagram question came up.
  bool asked = false;
  /// Put before each message, after the program's name: "line 3: ".
  std::string context;
  StreamResults results;

 private:
  std::ostream& err_;
  SearchInput input_;
  bool anagram_;
};

bool LooksLikePattern(const std::string& arg) {
  return arg.size() > 1 && arg[0] == '-' && arg.find('=') == std::string::npos &&
         IsValidPattern(NormalizePattern(arg)) && !arg.starts_with("--");
}

// Loads `file`, or the default dictionary when it is empty, without ever
// asking or writing the settings file. False when the load failed (already
// reported).
bool LoadDictionary(TDic& dic, CliPlatform& platform, const std::string& file) {
  // An empty name gets Load's not-found message: this chooser never picks.
  std::string name = file.empty() ? dic.FindDefaultFileName() : file;
  // Mapped, a dictionary costs only the pages a search reads; a file that
  // shrinks under the map ends the program as any read error does.
  GuardFileMaps("lexoran: ", 2);
  dic.MapPackedFiles(true);
  bool ok = RunEvent(platform, [&] { dic.Load(name); });
  return ok && !platform.messageShown;
}

std::string FlagLetters(bool a, bool f, bool c) {
  std::string s;
  if (a) s += 'a';
  if (f) s += 'f';
  if (c) s += 'c';
  return s;
}

constexpr const char* kAnagramHint =
    "--anagram would look for words that rearrange the known letters plus any one letter";

struct SearchRequest {
  SearchInput input;
  std::string dictFile;
  bool anagram = false;
  bool batch = false;
  std::string batchFile;  // "-" or empty: standard input
};

int SearchOne(const SearchRequest& request, std::ostream& out, std::ostream& err,
              const std::string& appDir) {
  // The window just clears its list for a blank pattern; a command line
  // says why nothing happened.
  if (NormalizePattern(request.input.Pattern).empty()) {
    err << "lexoran: the pattern is empty\n";
    return 2;
  }
  CliPlatform platform(out, err, request.input, request.anagram);
  TDic dic(appDir, platform);
  if (!LoadDictionary(dic, platform, request.dictFile)) return 2;
  TSearchAnagrams anagrams(dic, platform);
  WordSearch words(dic, platform, platform, &anagrams);
  if (!RunEvent(platform, [&] { words.DoSearch(); })) return 2;
  if (platform.messageShown) return 2;
  platform.results.Flush();
  if (platform.results.noWordsFound) {
    err << "lexoran: " << kNoWordsFound << '\n';
    if (platform.asked && !request.anagram) err << "lexoran: " << kAnagramHint << '\n';
    return 1;
  }
  return 0;
}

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

// One search per line, in one process. A pattern that fits nothing writes
// nothing, not even "No words found" or the --anagram hint: a script asking
// thousands of questions reads the answers from stdout and takes any line
// on stderr for a fault. With --anagram such a pattern's rearrangements
// come under the pattern as its words would.
int SearchBatch(const SearchRequest& request, std::ostream& out, std::ostream& err,
                const std::string& appDir) {
  std::ifstream file;
  FdInputBuffer stdinBuffer(STDIN_FILENO);
  std::istream standardInput(&stdinBuffer);
  std::istream* in = &standardInput;
  const bool fromFile = !request.batchFile.empty() && request.batchFile != "-";
  if (fromFile) {
    file.open(request.batchFile, std::ios::binary);
    if (!file) {
      err << "lexoran: cannot read \"" << request.batchFile << "\": " << std::strerror(errno)
          << '\n';
      return 2;
    }
    in = &file;
  }
  CliPlatform platform(out, err, request.input, request.anagram);
  TDic dic(appDir, platform);
  if (!LoadDictionary(dic, platform, request.dictFile)) return 2;
  BatchStores stores(dic);
  bool anyFound = false, anyFailed = false;
  std::string line;
  bool tooLong = false;
  for (std::size_t number = 1; ReadLine(*in, line, kMaxBatchLine, tooLong); ++number) {
    if (tooLong) {
      platform.results.Flush();
      err << "lexoran: line " << number << ": longer than " << kMaxBatchLine
          << " bytes; the batch stops here\n";
      return 2;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (NormalizePattern(line).empty()) continue;  // blank lines ask nothing
    platform.SetPattern(line);
    platform.context = "line " + std::to_string(number) + ": ";
    platform.messageShown = false;
    platform.results.SetPrefix(line + '\t');
    const bool ok = RunEvent(platform, [&] {
      const std::string pattern = NormalizePattern(line);
      TDic& store = IsValidPattern(pattern) ? stores.For(pattern, request.anagram) : dic;
      TSearchAnagrams anagrams(store, platform);
      WordSearch(store, platform, platform, &anagrams).DoSearch();
    });
    platform.results.ThrowIfFailed();
    if (!ok || platform.messageShown) {
      anyFailed = true;
      continue;
    }
    if (platform.results.Count() != 0 && !platform.results.noWordsFound) anyFound = true;
  }
  platform.results.Flush();
  if (in->bad()) {
    err << "lexoran: cannot read "
        << (fromFile ? "\"" + request.batchFile + "\"" : std::string("the standard input"))
        << ": " << std::strerror(errno) << '\n';
    return 2;
  }
  return anyFailed ? 2 : anyFound ? 0 : 1;
}

int RunAnagram(const AnagramRequest& request, const std::string& dictFile, std::ostream& out,
               std::ostream& err, const std::string& appDir) {
  if (std::string problem = CheckAnagramRequest(request); !problem.empty()) {
    err << "lexoran: " << problem << '\n';
    return 2;
  }
  CliPlatform platform(out, err, {}, false);
  TDic dic(appDir, platform);
  if (!LoadDictionary(dic, platform, dictFile)) return 2;
  return RunAnagramCommand(dic, request, out, err);
}

void CheckOutput(std::ostream& out) {
  out.flush();
  if (!out) throw OutputFailed{OutputErrorOf(out)};
}

constexpr const char* kFilterHelp[] = {
    "Letters the words must not contain",
    "Include abbreviations",
    "Include foreign words",
    "Include capitalized words (shown with a capital)",
};

int RunCommand(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
               const std::string& appDir) {
  // Named here, before the parser, which would call it an extra argument,
  // and before the commands are built.
  if (argc > 1 && argv[1][0] != '-') {
    const std::string_view name = argv[1];
    if (name != "search" && name != "anagram" && name != "pack" && name != "dump") {
      err << "lexoran: unknown command '" << name << "'\n"
          << "lexoran: the commands are search, anagram, pack and dump; see 'lexoran --help'\n";
      return 2;
    }
  }

  // Only the command named first gets its options: building all of them
  // takes longer than a search of one letter. With no command named, every
  // command has them.
  const std::string_view chosen = argc > 1 && argv[1][0] != '-' ? argv[1] : "";
  const auto built = [&](std::string_view name) { return chosen.empty() || chosen == name; };

  CLI::App app{
      "Find the words of a dictionary that fit a pattern, or that use up a set of letters.",
      "lexoran"};
  app.require_subcommand(1);
  const std::string version = std::string("lexoran ") + LEXORAN_VERSION;
  app.set_version_flag("-V,--version", version, "Print the version and exit");

  SearchRequest search;
  auto* searchCmd = app.add_subcommand(
      "search", "List the words that fit PATTERN, as the window's \"Search\" does");
  CLI::Option* batchOpt = nullptr;
  if (built("search")) {
    searchCmd->add_option("--dict", search.dictFile,
                          "Dictionary file, plain text or packed (default: the default dictionary)")
        ->type_name("FILE");
    searchCmd->add_option("--exclude", search.input.Exclude, kFilterHelp[0])->type_name("LETTERS");
    searchCmd->add_flag("--abbrevs", search.input.UseAbbrevs, kFilterHelp[1]);
    searchCmd->add_flag("--foreign", search.input.UseForeign, kFilterHelp[2]);
    searchCmd->add_flag("--caps", search.input.UseCaps, kFilterHelp[3]);
    searchCmd->add_flag("--anagram", search.anagram,
                        "When a pattern with exactly one unknown letter fits nothing, list the "
                        "words that rearrange its known letters plus any one letter");
    batchOpt =
        searchCmd
            ->add_option("--batch", search.batchFile,
                         "Read the patterns one per line from FILE (default, or '-': standard "
                         "input) and print PATTERN<TAB>WORD lines")
            ->expected(0, 1)
            ->type_name("[FILE]");
    searchCmd->add_option("PATTERN", search.input.Pattern,
                          "Known letters; '-', '_', '/', '?' or space for one unknown letter, '*' "
                          "for any run (put '--' before a pattern that begins with '-')")
        ->type_name("");
  }
  searchCmd->footer(
      "Exit status: 0 words listed, 1 no words found, 2 error.\n\n"
      "With --batch each pattern is searched as a single search would search it; blank lines "
      "are passed over. A pattern that fits nothing prints nothing (with --anagram, its "
      "rearrangements if any). A bad line gets its message on stderr as \"lexoran: line N: "
      "...\" and the batch goes on. Exit status: 0 when any pattern found words, 1 when none "
      "did, 2 when any line failed.\n\n"
      "Examples:\n"
      "  lexoran search _a_o_n_\n"
      "  lexoran search --exclude aeo '*ing'\n"
      "  lexoran search --anagram 'aenrst?'\n"
      "  printf 'c?t\\n_a_o_n_\\n' | lexoran search --batch");

  AnagramRequest anagram;
  std::string anagramDict;
  auto* anagramCmd = app.add_subcommand(
      "anagram", "List the words, or phrases of up to N words, that use up LETTERS");
  std::string anagramExclude;
  if (built("anagram")) {
    anagramCmd->add_option("--dict", anagramDict,
                           "Dictionary file, plain text or packed (default: the default "
                           "dictionary)")
        ->type_name("FILE");
    anagramCmd->add_option("--exclude", anagramExclude, kFilterHelp[0])->type_name("LETTERS");
    anagramCmd->add_flag("--abbrevs", anagram.Filter.UseAbbrevs, kFilterHelp[1]);
    anagramCmd->add_flag("--foreign", anagram.Filter.UseForeign, kFilterHelp[2]);
    anagramCmd->add_flag("--caps", anagram.Filter.UseCaps, kFilterHelp[3]);
    auto* wordsOpt = anagramCmd->add_option(
        "--words", anagram.Words,
        "List every way to split the letters into at most N words (1 to 64), each phrase once: "
        "its words in dictionary order, the phrases in dictionary order");
    wordsOpt->type_name("N");
    anagramCmd
        ->add_option("--fit", anagram.Fit,
                     "List only the words that also fit PATTERN (the search's pattern syntax)")
        ->type_name("PATTERN")
        ->excludes(wordsOpt);
    anagramCmd
        ->add_option("LETTERS", anagram.Letters,
                     "The letters to use up, in any order; each '?' stands for any one letter; "
                     "spaces are passed over")
        ->required()
        ->type_name("");
  }
  anagramCmd->footer(
      "Words are listed in dictionary order, with the same category options as the search; "
      "capitalized words are shown with a capital.\n\n"
      "Exit status: 0 words listed, 1 no words found, 2 error.\n\n"
      "Examples:\n"
      "  lexoran anagram aenrst\n"
      "  lexoran anagram 'aenrst?\?'\n"
      "  lexoran anagram --words 2 dictionary\n"
      "  lexoran anagram --fit 'b?n??\?' aaabnn");

  PackCommand pack(app, built("pack"));

  std::string dumpFile;
  auto* dump = app.add_subcommand(
      "dump", "Print every entry of a dictionary, decoded: the word, a tab and its flags "
              "(a abbreviation, f foreign, c capitalized)");
  if (built("dump"))
    dump->add_option("FILE", dumpFile, "Dictionary file (default: the default dictionary)")
        ->type_name("");

  // Set after the commands are added, which would take it as theirs.
  app.footer(
      "Without --dict, the dictionary is the one named in Dic.ini beside the program "
      "(section Files, key Default Dictionary), else Full.Dic beside the program; lexoran "
      "never writes Dic.ini.\n\n"
      "Exit status: 0 when words were listed, 1 when none were found, 2 on an error. Every "
      "line lexoran writes to stderr begins with \"lexoran: \".\n\n"
      "Run 'lexoran COMMAND --help' for the options of a command.\n\n"
      "Examples:\n"
      "  lexoran search _a_o_n_\n"
      "  lexoran search --anagram 'aenrst?'\n"
      "  lexoran search --batch patterns.txt\n"
      "  lexoran anagram --words 2 dictionary\n"
      "  lexoran anagram --fit 'b?n??\?' aaabnn\n"
      "  lexoran pack --word-list words.txt words.dic\n"
      "  lexoran dump words.dic");
  dump->footer("Exit status: 0 when the entries were printed, 2 on an error.");

  // The parser answers --help and --version by throwing, and in a program
  // linked statically the first throw sorts the whole unwind table, which
  // costs more than a search. Their plain forms are answered here with the
  // text the parser's answer prints; any other use goes through the parser.
  const auto isHelp = [](std::string_view arg) { return arg == "--help" || arg == "-h"; };
  const auto isVersion = [](std::string_view arg) { return arg == "--version" || arg == "-V"; };
  if (argc == 2 && isVersion(argv[1])) {
    app.exit(CLI::CallForVersion(version, 0), out, err);
    CheckOutput(out);
    return 0;
  }
  if (argc == 2 && isHelp(argv[1])) {
    app.exit(CLI::CallForHelp(), out, err);
    CheckOutput(out);
    return 0;
  }
  if (argc == 3 && argv[1][0] != '-' && isHelp(argv[2])) {
    // As the parser's answer does: the chosen command's help, under the
    // program's name.
    out << app.get_subcommand(argv[1])->help(app.get_name());
    CheckOutput(out);
    return 0;
  }

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    if (e.get_exit_code() == 0) {  // --help, --version
      app.exit(e, out, err);
      CheckOutput(out);
      return 0;
    }
    std::string text = e.what();
    for (std::size_t pos = 0; pos < text.size();) {
      std::size_t end = text.find('\n', pos);
      if (end == std::string::npos) end = text.size();
      if (end > pos) err << "lexoran: " << std::string_view(text).substr(pos, end - pos) << '\n';
      pos = end + 1;
    }
    for (int i = 1; i < argc && std::string_view(argv[i]) != "--"; ++i) {
      if (LooksLikePattern(argv[i])) {
        err << "lexoran: a pattern that begins with '-' goes after '--': lexoran search -- "
            << argv[i] << '\n';
        break;
      }
    }
    err << "lexoran: see 'lexoran --help'\n";
    return 2;
  }

  if (*searchCmd) {
    search.batch = batchOpt->count() > 0;
    if (search.batch && !search.input.Pattern.empty()) {
      err << "lexoran: --batch reads the patterns: give no PATTERN\n";
      return 2;
    }
    if (!search.batch && searchCmd->count("PATTERN") == 0) {
      err << "lexoran: PATTERN is required (or --batch)\n";
      return 2;
    }
    return search.batch ? SearchBatch(search, out, err, appDir)
                        : SearchOne(search, out, err, appDir);
  }

  if (*anagramCmd) {
    for (char c : NormalizePattern(anagramExclude))
      if (c >= 'a' && c <= 'z') anagram.Filter.Exclude.set(static_cast<unsigned char>(c));
    return RunAnagram(anagram, anagramDict, out, err, appDir);
  }

  if (pack.Chosen()) return pack.Run(err, appDir);

  if (*dump) {
    CliPlatform platform(out, err, {}, false);
    TDic dic(appDir, platform);
    if (!LoadDictionary(dic, platform, dumpFile)) return 2;
    LineWriter writer(out);
    std::string word;
    bool a, f, c;
    for (std::size_t i = 0; i < dic.Entries.Count(); ++i) {
      UnpackEntry(word, dic.Entries[i], word, a, f, c);
      writer.Put(word, "\t" + FlagLetters(a, f, c));
    }
    writer.Flush();
    return 0;
  }
  return 2;
}

}  // namespace

int RunCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
           const std::string& appDir) {
  try {
    return RunCommand(argc, argv, out, err, appDir);
  } catch (const OutputFailed& failure) {
    const std::string message = OutputFailureMessage(failure.error);
    if (message.empty()) return kBrokenPipeStatus;
    err << message << '\n';
    return 2;
  }
}

}  // namespace lexoran
