#include "LevelOrder.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "Letters.h"
#include "RangeWalk.h"
#include "ShownWords.h"

namespace lexoran {
namespace {

// A shown word as the store keeps it: its first letter lower-cased.
struct Key {
  std::string_view shown;
  std::size_t item;
  char first() const { return LowerCase(shown[0]); }
};

// Compares the store's form of a shown word with a stored word, byte by
// byte as the store orders them.
int CompareStored(std::string_view shown, std::string_view stored) {
  const auto a = static_cast<unsigned char>(LowerCase(shown[0]));
  const auto b = static_cast<unsigned char>(stored[0]);
  if (a != b) return a < b ? -1 : 1;
  return shown.substr(1).compare(stored.substr(1));
}

bool KeyLess(const Key& x, const Key& y) {
  const auto a = static_cast<unsigned char>(x.first());
  const auto b = static_cast<unsigned char>(y.first());
  if (a != b) return a < b;
  return x.shown.substr(1) < y.shown.substr(1);
}

bool ShowsAs(std::string_view shown, std::string_view stored, bool capitalized) {
  if (shown.size() != stored.size()) return false;
  return shown[0] == ShownFirst(stored[0], capitalized) && shown.substr(1) == stored.substr(1);
}

char RangeLetter(char c, char otherwise) {
  c = LowerCase(c);
  return IsLowerLetter(c) ? c : otherwise;
}

}  // namespace

void HeldResults::Clear() {
  lines_.clear();
  starts_.clear();
}

void HeldResults::Add(std::string_view item) {
  starts_.push_back(lines_.size());
  lines_.append(item);
  lines_ += '\n';
}

void HeldResults::AddLines(std::string_view lines, std::size_t count) {
  std::size_t at = lines_.size();
  lines_.append(lines);
  for (; count > 0; --count) {
    starts_.push_back(at);
    at = lines_.find('\n', at) + 1;
  }
}

std::vector<ItemLevel> LevelsOfItems(TDic& dic, const WordLevels& levels,
                                     const HeldResults& held) {
  const std::size_t n = held.Count();
  if (!levels.Present() || n == 0) return std::vector<ItemLevel>(n);
  // A word the store does not hold: the middle level, and the rarest key
  // when keys are scores.
  const ItemLevel missing{kMiddleLevel,
                          static_cast<std::uint8_t>(levels.Scored() ? kMaxScore : kMiddleLevel),
                          static_cast<std::uint32_t>(levels.Scored() ? kMaxScore : kMiddleLevel)};
  std::vector<ItemLevel> itemLevels(n, ItemLevel{0, 0, 0});
  std::vector<Key> keys;
  keys.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    std::string_view item = held.Item(i);
    // A phrase's words, each looked up.
    for (std::size_t space; (space = item.find(' ')) != std::string_view::npos;
         item.remove_prefix(space + 1))
      if (space > 0) keys.push_back({item.substr(0, space), i});
    if (!item.empty()) keys.push_back({item, i});
  }
  if (keys.empty()) return std::vector<ItemLevel>(n);
  // A search's words come in list order already.
  if (!std::is_sorted(keys.begin(), keys.end(), KeyLess))
    std::stable_sort(keys.begin(), keys.end(), KeyLess);
  std::size_t minLength = keys[0].shown.size(), maxLength = minLength;
  for (const Key& k : keys) {
    minLength = std::min(minLength, k.shown.size());
    maxLength = std::max(maxLength, k.shown.size());
  }
  // Each word's entry, once found.
  std::vector<std::int64_t> entryOf(keys.size(), -1);
  RangeCursor cursor;
  dic.OpenRange(cursor, RangeLetter(keys.front().first(), 'a'),
                static_cast<std::uint32_t>(minLength), RangeLetter(keys.back().first(), 'z'),
                static_cast<std::uint32_t>(std::min<std::size_t>(maxLength, UINT32_MAX)));
  std::string_view word;
  bool abbreviation, foreign, capitalized;
  std::size_t j = 0;
  auto any = [](std::string_view, std::uint8_t) { return true; };
  while (j < keys.size() && cursor.NextWordIf(any, word, abbreviation, foreign, capitalized)) {
    while (j < keys.size() && CompareStored(keys[j].shown, word) < 0) ++j;
    // Entries that show alike in both ways (plain and capitalized) lie
    // side by side in either order.
    for (std::size_t k = j; k < keys.size() && CompareStored(keys[k].shown, word) == 0; ++k)
      if (ShowsAs(keys[k].shown, word, capitalized)) entryOf[k] = cursor.Entry();
  }
  for (std::size_t k = 0; k < keys.size(); ++k) {
    ItemLevel word = missing;
    if (entryOf[k] >= 0) {
      const auto e = static_cast<std::size_t>(entryOf[k]);
      word = {levels.Level(e), levels.OrderKey(e), levels.OrderKey(e)};
    }
    ItemLevel& item = itemLevels[keys[k].item];
    item.Level = std::max(item.Level, word.Level);
    item.Key = std::max(item.Key, word.Key);
    item.KeySum += word.KeySum;
  }
  return itemLevels;
}

void PutInLevelOrder(TDic& dic, const WordLevels& levels, const LevelChoice& choice,
                     const HeldResults& held, ResultList& to) {
  const std::size_t n = held.Count();
  if (n == 0) return;
  const std::vector<ItemLevel> itemLevels = LevelsOfItems(dic, levels, held);
  const int rareFrom = levels.Present() ? levels.RareFrom : kNoneRare;
  std::vector<std::uint32_t> kept;
  kept.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    const int l = itemLevels[i].Level;
    if (choice.Keeps(l, rareFrom)) kept.push_back(static_cast<std::uint32_t>(i));
  }
  if (kept.size() == n && !choice.CommonFirst) {
    to.ExpectLines(held.Lines().size());
    to.AddLines(held.Lines(), n);
    return;
  }
  if (choice.CommonFirst)
    std::stable_sort(kept.begin(), kept.end(), [&](std::uint32_t a, std::uint32_t b) {
      if (choice.LongestFirst && held.Item(a).size() != held.Item(b).size())
        return held.Item(a).size() > held.Item(b).size();
      const ItemLevel& x = itemLevels[a];
      const ItemLevel& y = itemLevels[b];
      if (x.Key != y.Key) return x.Key < y.Key;
      return x.KeySum < y.KeySum;
    });
  std::string out;
  for (std::uint32_t i : kept) {
    out.append(held.Item(i));
    out += '\n';
  }
  if (kept.empty()) return;
  to.ExpectLines(out.size());
  to.AddLines(out, kept.size());
}

}  // namespace lexoran
