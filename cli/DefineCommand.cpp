#include "DefineCommand.h"

#include <CLI/CLI.hpp>
#include <ostream>

#include "Diagnostic.h"
#include "MeaningText.h"
#include "Output.h"
#include "PrintableText.h"
#include "WordNet.h"

namespace lexoran {

std::string_view DefineCommand::Description() const {
  return "Print every sense WordNet holds for each WORD, grouped by part of speech, with "
         "the synonyms; an inflected form gives its base form's senses";
}

std::string_view DefineCommand::Footer() const {
  return "A blank line parts the words. WordNet's files are read from "
         "$LEXORAN_WORDNET_DIR when it is set.\n\n"
         "Exit status: 0 when a meaning was found, 1 when none was, 2 on an error such as "
         "WordNet's data missing.\n\n"
         "Examples:\n"
         "  lexoran define oranges\n"
         "  lexoran define fringe prince";
}

void DefineCommand::AddOptions(CLI::App& command) {
  command.add_option("WORD", words_, "A word to look up; case does not matter")
      ->required()
      ->type_name("");
}

int DefineCommand::Run(const CommandContext& context) {
  // A file that shrinks under its map ends the program as any read error does.
  WordNet::EndOnFault(kDiagnosticPrefix, 2);
  const Result<std::unique_ptr<WordNet>> opened = WordNet::Open(WordNetFolder());
  if (!opened) {
    Diagnostic(context.err) << opened.Error() << '\n';
    return 2;
  }
  const WordNet* const wordNet = opened->get();
  LineWriter out(context.out);
  bool found = false;
  for (const std::string& word : words_) {
    const Meanings meanings = wordNet->Lookup(word);
    if (meanings.Empty()) {
      // What came before stays before the message in a shared terminal.
      out.Flush();
      Diagnostic(context.err) << "no meaning found for '" << PrintableText(word) << "'\n";
      continue;
    }
    if (found) out.Put("");
    found = true;
    out.PutLines(MeaningsText(meanings));
  }
  out.Flush();
  return found ? 0 : 1;
}

}  // namespace lexoran
