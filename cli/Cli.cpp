#include "Cli.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <iostream>

#include "CommandRegistry.h"
#include "Diagnostic.h"
#include "HelpFormatter.h"
#include "Letters.h"
#include "LinuxCalls.h"
#include "Output.h"
#include "Search.h"

namespace lexoran {
namespace {

bool LooksLikePattern(const std::string& arg) {
  return arg.size() > 1 && arg[0] == '-' && arg.find('=') == std::string::npos &&
         IsValidPattern(NormalizePattern(arg)) && !arg.starts_with("--");
}

// "The following..." or "A subcommand...", but not a name such as "LETTERS".
bool OpensWithAnOrdinaryWord(std::string_view line) {
  const std::string_view word = line.substr(0, line.find(' '));
  if (word.empty() || word[0] < 'A' || word[0] > 'Z') return false;
  if (word.size() == 1) return word == "A";
  return std::all_of(word.begin() + 1, word.end(), IsLowerLetter);
}

// The commands' names as a sentence lists them: "search, anagram, ... and
// clue", in the registry's order.
std::string NamesOf(const std::vector<std::unique_ptr<Command>>& commands) {
  std::string names;
  for (std::size_t i = 0; i < commands.size(); ++i) {
    if (i > 0) names += i + 1 == commands.size() ? " and " : ", ";
    names += commands[i]->Name();
  }
  return names;
}

void CheckOutput(std::ostream& out) {
  out.flush();
  if (!out) throw OutputFailed{OutputErrorOf(out)};
}

// Set after the commands are added, which would take it as theirs.
constexpr const char* kProgramFooter =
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
    "  lexoran dump words.dic";

bool IsHelpFlag(std::string_view arg) { return arg == "--help" || arg == "-h"; }
bool IsVersionFlag(std::string_view arg) { return arg == "--version" || arg == "-V"; }

// The parser answers --help and --version by throwing, and in a program
// linked statically the first throw sorts the whole unwind table, which
// costs more than a search. The plain forms of --help are answered here
// with the text the parser's answer prints (the plain --version before the
// parser is built); false for any other use, which goes through the
// parser.
bool AnsweredPlainly(CLI::App& app, int argc, const char* const* argv, bool named,
                     std::ostream& out, std::ostream& err) {
  if (argc == 2 && IsHelpFlag(argv[1])) {
    app.exit(CLI::CallForHelp(), out, err);
  } else if (argc == 3 && named && IsHelpFlag(argv[2])) {
    // As the parser's answer does: the chosen command's help, under the
    // program's name.
    out << app.get_subcommand(argv[1])->help(app.get_name());
  } else {
    return false;
  }
  CheckOutput(out);
  return true;
}

// The parser's message, a line at a time: its sentences begin with a
// capital, the program's own do not.
void WriteParseMessage(const std::string& text, std::ostream& err) {
  for (std::size_t pos = 0; pos < text.size();) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    if (end > pos) {
      std::string line = text.substr(pos, end - pos);
      if (OpensWithAnOrdinaryWord(line)) line[0] = LowerCase(line[0]);
      Diagnostic(err) << line << '\n';
    }
    pos = end + 1;
  }
}

// What the arguments the parser refused most likely meant: a pattern that
// begins with '-', or one with spaces that the shell split.
void HintAtPatterns(CLI::App& app, int argc, const char* const* argv, std::string_view chosen,
                    std::ostream& err) {
  for (int i = 1; i < argc && std::string_view(argv[i]) != "--"; ++i) {
    if (LooksLikePattern(argv[i])) {
      Diagnostic(err) << "a pattern that begins with '-' goes after '--': lexoran search -- "
                      << argv[i] << '\n';
      break;
    }
  }
  if (chosen != "search") return;
  // `lexoran search new york`: the shell split a pattern with a space.
  CLI::App* search = app.get_subcommand("search");
  const CLI::Option* pattern = search->get_option_no_throw("PATTERN");
  const std::vector<std::string> extras = search->remaining();
  if (pattern && pattern->count() == 1 && !extras.empty() &&
      std::none_of(extras.begin(), extras.end(),
                   [](const std::string& arg) { return arg.starts_with('-'); })) {
    std::string whole = pattern->results().front();
    for (const std::string& extra : extras) whole += ' ' + extra;
    if (IsValidPattern(NormalizePattern(whole)))
      Diagnostic(err) << "a pattern with spaces goes in quotes: lexoran search '" << whole
                      << "'\n";
  }
}

// Runs the command the arguments chose.
int RunChosen(const std::vector<std::unique_ptr<Command>>& commands,
              const std::vector<CLI::App*>& parsers, const CommandContext& context) {
  for (std::size_t i = 0; i < commands.size(); ++i) {
    if (!parsers[i] || !parsers[i]->parsed()) continue;
    const int status = commands[i]->Run(context);
    // A dictionary changed in place while it was mapped may have shown
    // words of neither version, with no fault to tell.
    if (const std::string changed = TakeChangedMapMessage(); !changed.empty()) {
      Diagnostic(context.err) << changed;
      return 2;
    }
    return status;
  }
  return 2;
}

}  // namespace

int RunCommand(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
               const std::string& appDir) {
  const std::vector<std::unique_ptr<Command>> commands = MakeCommands();

  // Named here, before the parser, which would call it an extra argument,
  // and before the commands are built.
  const bool named = argc > 1 && argv[1][0] != '-';
  const std::string_view chosen = named ? argv[1] : "";
  if (named && std::none_of(commands.begin(), commands.end(),
                            [&](const auto& command) { return command->Name() == chosen; })) {
    Diagnostic(err) << "unknown command '" << chosen << "'\n";
    Diagnostic(err) << "the commands are " << NamesOf(commands) << "; see 'lexoran --help'\n";
    return 2;
  }

  const std::string version = std::string("lexoran ") + LEXORAN_VERSION;
  if (argc == 2 && IsVersionFlag(argv[1])) {
    // As the parser's answer prints it, without building the parser.
    out << version << std::endl;
    CheckOutput(out);
    return 0;
  }

  CLI::App app{
      "Find the words of a dictionary that fit a pattern, or that use up a set of letters.",
      "lexoran"};
  // Before the commands are added, which take the count of commands and
  // the formatter from it.
  app.require_subcommand(1);
  app.formatter(std::make_shared<HelpFormatter>());
  app.set_version_flag("-V,--version", version, "Print the version and exit");

  // Only the command named first is built, with its options: building all
  // of them takes longer than a search of one letter, and once a command is
  // named, another's name is only an operand. With no command named, every
  // command is there (the program's help lists them), and has its options
  // unless the program's help is all that is asked.
  const bool helpOnly = argc == 2 && IsHelpFlag(argv[1]);
  std::vector<CLI::App*> parsers;
  for (const auto& command : commands) {
    if (named && chosen != command->Name()) {
      parsers.push_back(nullptr);
      continue;
    }
    CLI::App* parser =
        app.add_subcommand(std::string(command->Name()), std::string(command->Description()));
    if (!helpOnly) command->AddOptions(*parser);
    parser->footer(std::string(command->Footer()));
    parsers.push_back(parser);
  }
  app.footer(kProgramFooter);

  if (AnsweredPlainly(app, argc, argv, named, out, err)) return 0;
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    if (e.get_exit_code() == 0) {  // --help, --version
      app.exit(e, out, err);
      CheckOutput(out);
      return 0;
    }
    WriteParseMessage(e.what(), err);
    HintAtPatterns(app, argc, argv, chosen, err);
    Diagnostic(err) << "see 'lexoran " << (named ? std::string(chosen) + " " : "")
                    << "--help'\n";
    return 2;
  }
  return RunChosen(commands, parsers, CommandContext{out, err, appDir});
}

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
