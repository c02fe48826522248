#include "PackCommand.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <ostream>

#include "AccentFold.h"
#include "CliPlatform.h"
#include "Diagnostic.h"
#include "EntriesOfText.h"
#include "PackedFileWriter.h"
#include "Unreadable.h"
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

// Some words' warnings are enough to show what went wrong; a list in
// another script would otherwise bury the terminal.
constexpr std::size_t kWarningsShown = 20;

}  // namespace

std::string_view PackCommand::Footer() const {
  return "Accented letters are folded (cafe from café) and the word flagged foreign unless "
         "the lists hold it unaccented too; words with an apostrophe are left out. A packed "
         "INPUT keeps its entries and flags. INPUT may be OUTPUT.";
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
  command.add_option("INPUT", input_, "Text file, word list or packed dictionary")->required();
  command.add_option("OUTPUT", output_, "Packed dictionary to write (replaced in one step)")
      ->required();
}

int PackCommand::Run(const CommandContext& context) {
  std::ostream& err = context.err;
  std::vector<const std::string*> inputs{&input_};
  for (const std::vector<std::string>* list : {&words_, &names_, &abbreviations_})
    for (const std::string& file : *list) inputs.push_back(&file);
  for (const std::string* file : inputs) {
    if (const auto problem = Unreadable(*file)) {
      Diagnostic(err) << *problem << '\n';
      return 2;
    }
  }
  CliPlatform platform(err);
  WordListPacker packer;
  const bool ok = RunEvent(platform, [&] {
    // Everything is read before anything is written, so OUTPUT may be one
    // of the inputs.
    const std::string text = ReadWholeFile(RealFileSystem(), input_);
    // A list option says INPUT is words: a Latin-1 list that begins with à
    // would otherwise pass for packed.
    const bool listsGiven =
        wordList_ || !words_.empty() || !names_.empty() || !abbreviations_.empty();
    if (!listsGiven && LooksPacked(text)) packer.AddEntries(PackedEntriesOf(text), input_);
    else if (wordList_) packer.AddList(text, ListKind::ByCase, input_);
    else packer.AddEntries(PlainTextEntriesOf(text), input_);
    const std::pair<const std::vector<std::string>*, ListKind> lists[] = {
        {&words_, ListKind::Words},
        {&names_, ListKind::Names},
        {&abbreviations_, ListKind::Abbreviations}};
    for (const auto& [files, kind] : lists) {
      for (const std::string& file : *files) {
        packer.AddList(ReadWholeFile(RealFileSystem(), file), kind, file);
      }
    }
    // An input that gave no words is a mistake, and replacing OUTPUT with
    // an empty dictionary would lose the one it held.
    const EntryList packed = packer.Pack();
    if (packed.Empty())
      throw PlatformError("No words to pack; file \"" + output_ + "\" was not written");
    WritePackedFile(packed, output_);
  });
  const auto& warnings = packer.Warnings();
  for (std::size_t i = 0; i < warnings.size() && i < kWarningsShown; ++i)
    Diagnostic(err) << "warning: " << warnings[i] << '\n';
  if (warnings.size() > kWarningsShown)
    Diagnostic(err) << "warning: " << warnings.size() - kWarningsShown << " more words left out\n";
  return ok ? 0 : 2;
}

}  // namespace lexoran
