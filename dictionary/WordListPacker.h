#pragma once
// Builds a packed dictionary from word lists of one word per line, with the
// category flags each list stands for, and from packed dictionaries.
//
// Every word ends up as letters 'a'..'z': accented letters are folded to
// their base letters (AccentFold.h) and such a word is flagged foreign,
// unless the list holds it unaccented too. A word with an apostrophe, a
// digit or any other ASCII sign is left out quietly; one with a character
// that has no plain letter is left out with a warning, never split.
//
// No two entries show alike: the result list shows an entry as its word,
// with a capital when it is flagged capitalized. Of entries that would show
// the same text, a plain one (no flag) is kept alone, since it shows
// whatever the options; flagged ones become one entry with all their flags,
// which shows exactly when one of them would have.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "UDict.h"

namespace lexoran {

/// What the words of one list are.
enum class ListKind {
  /// Flags from case: "paris" plain, "Paris" capitalized, "NATO" and its
  /// forms ("ANSIs", "DECed") abbreviations; a word with a capital inside
  /// its lower case ("McDonald", "TeXes") is left out.
  ByCase,
  Words,          ///< plain, whatever their case
  Names,          ///< capitalized; in capitals throughout (AOL), abbreviations
  Abbreviations,  ///< abbreviations, in either case ("etc", "NATO")
};

class WordListPacker {
 public:
  /// Adds the words of `text`, one per line (CR, LF or both end a line;
  /// blanks around a word are ignored). The encoding is UTF-8 when the
  /// whole text is well-formed UTF-8, else ISO-8859-1. `name` is used in
  /// warnings.
  void AddList(std::string_view text, ListKind kind, const std::string& name);
  /// Adds the words of a packed dictionary with the flags they carry.
  /// Entries that do not decode to letters 'a'..'z' are left out with a
  /// warning.
  void AddEntries(const EntryList& entries, const std::string& name);
  /// The entries, in ascending word order and merged as above; leaves the
  /// packer empty.
  EntryList Pack();

  /// One line per word left out for a character without a plain letter.
  const std::vector<std::string>& Warnings() const { return warnings_; }

 private:
  struct Item {
    std::string word;
    std::uint8_t flags;  // kAbbreviationBit, kForeignBit, kCapitalizedBit
    bool folded;         // made from an accented word
  };
  std::vector<Item> items_;
  std::vector<std::string> warnings_;
};

}  // namespace lexoran
