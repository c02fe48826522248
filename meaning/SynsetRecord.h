#pragma once
// One record of a data.POS file and one line of an index.POS file, parsed
// with every count checked against what the line holds.

#include <cstdint>
#include <string_view>
#include <vector>

#include "WordNet.h"

namespace lexoran {

/// The synset offsets of an index line, commonest sense first; empty when
/// the line does not parse.
std::vector<std::uint32_t> IndexLineOffsets(std::string_view line);

/// Reads the record that starts at `offset` of `data` into `sense`. False
/// when there is none there: the offset is past the text, or the line does
/// not start with that offset, or it does not parse.
bool ReadSynset(std::string_view data, std::uint32_t offset, Sense& sense);

}  // namespace lexoran
