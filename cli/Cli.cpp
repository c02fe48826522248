#include "Cli.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>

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
// second one shows it is a word.
class StreamResults : public ResultList {
 public:
  explicit StreamResults(std::ostream& out) : out_(out) {}
  void Clear() override {
    // A search clears only a list it has not written to yet.
    count_ = 0;
    first_.clear();
    used_ = 0;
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
  std::size_t Count() const override { return count_; }
  void EndUpdate() override {
    if (count_ == 1) {
      if (first_ == kNoWordsFound) noWordsFound = true;
      else Put(first_);
    }
    Flush();
  }
  bool noWordsFound = false;

 private:
  // A plain array rather than a string: a word and its line end go in with
  // one copy and one bound test, which with every word of a list written
  // is most of the cost of writing it.
  static constexpr std::size_t kBuffer = 1 << 16;
  void Put(std::string_view item) {
    if (kBuffer - used_ < item.size() + 1) [[unlikely]] {
      Flush();
      if (item.size() + 1 > kBuffer) {
        out_.write(item.data(), static_cast<std::streamsize>(item.size()));
        out_.put('\n');
        return;
      }
    }
    std::memcpy(buffer_.get() + used_, item.data(), item.size());
    used_ += item.size();
    buffer_[used_++] = '\n';
  }
  void Flush() {
    out_.write(buffer_.get(), static_cast<std::streamsize>(used_));
    used_ = 0;
  }
  std::ostream& out_;
  std::size_t count_ = 0;
  std::string first_;
  std::unique_ptr<char[]> buffer_ = std::make_unique<char[]>(kBuffer);
  std::size_t used_ = 0;
};

// The window's dialogs and search view, answered from the command line:
// messages go to stderr, the anagram question is answered by --anagram, no
// chooser; the inputs come from the arguments, the results go to stdout.
class CliPlatform : public Platform, public SearchView {
 public:
  CliPlatform(std::ostream& out, std::ostream& err, SearchInput input, bool anagram)
      : results(out), err_(err), input_(std::move(input)), anagram_(anagram) {}

  void ShowMessage(const std::string& text) override {
    err_ << text << '\n';
    messageShown = true;
  }
  bool Confirm(const std::string&) override { return anagram_; }
  bool ExecuteChooser(const ChooserOptions&) override { return false; }
  std::string ChooserFileName() const override { return {}; }
  void SetBusy(bool) override {}
  void ReportError(const std::string& text) override {
    err_ << "lexoran: " << text << '\n';
    errorReported = true;
  }
  SearchInput ReadSearchInput() override { return input_; }
  ResultList& Results() override { return results; }

  bool messageShown = false;
  bool errorReported = false;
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

}  // namespace

int RunCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
           const std::string& appDir) {
  CLI::App app{"Find the words of a dictionary that fit a pattern.", "lexoran"};
  app.require_subcommand(1);

  SearchInput input;
  std::string dictFile;
  bool anagram = false;
  auto* search = app.add_subcommand(
      "search", "List the words that fit PATTERN, as the window's \"Search\" does");
  search->add_option("--dict", dictFile, "Dictionary file (default: the default dictionary)");
  search->add_option("--exclude", input.Exclude, "Letters the words must not contain");
  search->add_flag("--abbrevs", input.UseAbbrevs, "Include abbreviations");
  search->add_flag("--foreign", input.UseForeign, "Include foreign words");
  search->add_flag("--caps", input.UseCaps, "Include capitalized words");
  search->add_flag("--anagram", anagram,
                   "Answer Yes when a one-missing-letter anagram search is offered");
  search->add_option("PATTERN", input.Pattern,
                     "Known letters; '-', '_', '/', '?' or space for one unknown letter, '*' for "
                     "any run (put '--' before a pattern that begins with '-')")
      ->required();
  search->footer("Exit status: 0 words listed, 1 no words found, 2 error.");

  PackCommand pack(app);

  std::string dumpFile;
  auto* dump = app.add_subcommand("dump", "Print every entry of a dictionary, decoded");
  dump->add_option("FILE", dumpFile, "Dictionary file (default: the default dictionary)");

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    int code = app.exit(e, out, err);
    if (code == 0) return 0;  // --help
    for (int i = 1; i < argc && std::string_view(argv[i]) != "--"; ++i) {
      if (LooksLikePattern(argv[i])) {
        err << "A pattern that begins with '-' goes after '--': lexoran search -- " << argv[i]
            << '\n';
        break;
      }
    }
    return 2;
  }

  if (*search) {
    // The window just clears its list for a blank pattern; a command line
    // says why nothing happened.
    if (NormalizePattern(input.Pattern).empty()) {
      err << "lexoran: the pattern is empty\n";
      return 2;
    }
    CliPlatform platform(out, err, input, anagram);
    TDic dic(appDir, &platform);
    if (!LoadDictionary(dic, platform, dictFile)) return 2;
    TSearchAnagrams anagrams(dic, &platform);
    WordSearch words(dic, platform, platform, &anagrams);
    if (!RunEvent(platform, [&] { words.DoSearch(); })) return 2;
    if (platform.messageShown) return 2;
    out.flush();
    if (platform.results.noWordsFound) {
      err << kNoWordsFound << '\n';
      return 1;
    }
    return 0;
  }

  if (pack.Chosen()) return pack.Run(err, appDir);

  if (*dump) {
    CliPlatform platform(out, err, {}, false);
    TDic dic(appDir, &platform);
    if (!LoadDictionary(dic, platform, dumpFile)) return 2;
    std::string word;
    bool a, f, c;
    std::string line;
    for (std::size_t i = 0; i < dic.Entries.Count(); ++i) {
      UnpackEntry(word, dic.Entries[i], word, a, f, c);
      line.assign(word);
      line += '\t';
      line += FlagLetters(a, f, c);
      line += '\n';
      out << line;
    }
    out.flush();
    return 0;
  }
  return 2;
}

}  // namespace lexoran
