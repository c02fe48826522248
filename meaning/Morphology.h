#pragma once
// Base forms of an inflected word: WordNet's exception lists for irregular
// forms, then the regular detachment rules of each part of speech.
//   noun       -s, -ses>-s, -xes>-x, -zes>-z, -ches>-ch, -shes>-sh,
//              -men>-man, -ies>-y; "-ful" compounds inflect before the
//              "ful" (boxesful > boxful); no rule for words in -ss or of
//              two letters or fewer
//   verb       -s, -ies>-y, -es>-e, -es, -ed>-e, -ed, -ing>-e, -ing
//   adjective  -er, -est, -er>-e, -est>-e
//   adverb     exceptions only

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "WordNet.h"

namespace lexoran {

/// The base forms of the folded lemma `word` in `part`: every base its
/// exception list gives when it lists `word`, else the first rule whose
/// result `isLemma` accepts. Never `word` itself; no base twice.
std::vector<std::string> BaseForms(std::string_view word, PartOfSpeech part,
                                   std::string_view exceptions,
                                   const std::function<bool(std::string_view)>& isLemma);

}  // namespace lexoran
