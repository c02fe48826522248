#include "DumpCommand.h"

#include <CLI/CLI.hpp>

#include "CliPlatform.h"
#include "Output.h"
#include "UDict.h"

namespace lexoran {
namespace {

std::string FlagLetters(bool a, bool f, bool c) {
  std::string s;
  if (a) s += 'a';
  if (f) s += 'f';
  if (c) s += 'c';
  return s;
}

}  // namespace

std::string_view DumpCommand::Description() const {
  return "Print every entry of a dictionary, decoded: the word, a tab and its flags "
         "(a abbreviation, f foreign, c capitalized)";
}

std::string_view DumpCommand::Footer() const {
  return "Exit status: 0 when the entries were printed, 2 on an error.";
}

void DumpCommand::AddOptions(CLI::App& command) {
  command.add_option("FILE", file_, "Dictionary file (default: the default dictionary)")
      ->type_name("");
}

int DumpCommand::Run(const CommandContext& context) {
  CliPlatform platform(context.err);
  TDic dic(context.appDir, &platform);
  if (!context.LoadDictionary(dic, platform, file_)) return 2;
  LineWriter writer(context.out);
  std::string word;
  bool a, f, c;
  for (std::size_t i = 0; i < dic.Entries.Count(); ++i) {
    UnpackEntry(word, dic.Entries[i], word, a, f, c);
    writer.Put(word, "\t" + FlagLetters(a, f, c));
  }
  writer.Flush();
  return 0;
}

}  // namespace lexoran
