#include "WordLevels.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>

#include "ContentHash.h"
#include "Platform.h"

namespace lexoran {
namespace {

constexpr char kMagic[8] = {'L', 'X', 'L', 'E', 'V', 'E', 'L', 'S'};
constexpr std::uint16_t kVersion = 1;
constexpr std::size_t kHeaderSize = 32;
constexpr std::size_t kTrailerSize = 8;

void Put(std::string& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>(value >> (8 * i) & 0xff);
}

std::uint64_t Get(std::string_view in, std::size_t at, int bytes) {
  std::uint64_t value = 0;
  for (int i = 0; i < bytes; ++i)
    value |= std::uint64_t{static_cast<unsigned char>(in[at + i])} << (8 * i);
  return value;
}

std::string BaseName(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.size() > 255) name.resize(255);
  return name;
}

}  // namespace

std::string LevelsFileName(const std::string& dictionary) { return dictionary + ".levels"; }

PackedIdentity IdentityOf(const EntryList& entries) {
  ContentHash hash;
  PackedIdentity id;
  if (entries.LineEndSize() == 2) {
    // Read from a file pack wrote: its lines are those bytes already.
    hash.Add(entries.Data(), entries.Size());
    id.Size = entries.Size();
  } else {
    const std::size_t count = entries.Count();
    std::string chunk;
    for (std::size_t i = 0; i < count; ++i) {
      const std::string_view e = entries[i];
      chunk.append(e);
      chunk += "\r\n";
      if (chunk.size() >= (1u << 16)) {
        hash.Add(chunk);
        chunk.clear();
      }
    }
    hash.Add(chunk);
    id.Size = entries.Size() + count;
  }
  id.Hash = hash.Value();
  return id;
}

std::string EncodeLevels(const EntryList& entries, const WordLevels& levels,
                         const std::string& dictionaryName) {
  const PackedIdentity id = IdentityOf(entries);
  const std::string name = BaseName(dictionaryName);
  std::string out(kMagic, sizeof kMagic);
  Put(out, kVersion, 2);
  Put(out, levels.RareFrom, 1);
  Put(out, name.size(), 1);
  Put(out, entries.Count(), 4);
  Put(out, id.Size, 8);
  Put(out, id.Hash, 8);
  out += name;
  for (std::size_t i = 0; i < entries.Count(); ++i) out += static_cast<char>(levels.Level(i));
  Put(out, HashOf(out), 8);
  return out;
}

void WriteLevelsBeside(FileSystem& files, const EntryList& entries, const WordLevels& levels,
                       const std::string& dictionary) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(dictionary, error)) return;
  const std::string name = LevelsFileName(dictionary);
  if (levels.Present())
    files.WriteFileAtomically(name, EncodeLevels(entries, levels, dictionary));
  else
    std::filesystem::remove(name, error);
}

LevelsStatus DecodeLevels(std::string_view bytes, const EntryList& entries,
                          const std::string& dictionaryName, WordLevels& out) {
  const std::string_view magic(kMagic, sizeof kMagic);
  if (bytes.size() < kHeaderSize)
    return magic.starts_with(bytes.substr(0, magic.size())) ? LevelsStatus::Truncated
                                                            : LevelsStatus::Damaged;
  if (bytes.substr(0, magic.size()) != magic || Get(bytes, 8, 2) != kVersion)
    return LevelsStatus::Damaged;
  const std::size_t nameSize = Get(bytes, 11, 1);
  const std::uint64_t count = Get(bytes, 12, 4);
  const std::uint64_t expected = kHeaderSize + nameSize + count + kTrailerSize;
  if (bytes.size() < expected) return LevelsStatus::Truncated;
  if (bytes.size() > expected) return LevelsStatus::Damaged;
  const std::size_t body = bytes.size() - kTrailerSize;
  if (HashOf(bytes.substr(0, body)) != Get(bytes, body, 8)) return LevelsStatus::Damaged;
  const auto rareFrom = static_cast<std::uint8_t>(Get(bytes, 10, 1));
  const std::string_view levels = bytes.substr(kHeaderSize + nameSize, count);
  // Every byte counted in one pass, which also finds one off the scale;
  // four tables, so that neighbouring bytes of one level do not wait on
  // each other's count.
  std::array<std::array<std::uint32_t, 256>, 4> tally{};
  std::size_t i = 0;
  for (; i + 4 <= levels.size(); i += 4)
    for (std::size_t k = 0; k < 4; ++k) ++tally[k][static_cast<unsigned char>(levels[i + k])];
  for (; i < levels.size(); ++i) ++tally[0][static_cast<unsigned char>(levels[i])];
  std::array<std::size_t, 256> counts{};
  for (std::size_t b = 0; b < 256; ++b)
    counts[b] = std::size_t{tally[0][b]} + tally[1][b] + tally[2][b] + tally[3][b];
  if (rareFrom > kNoneRare ||
      std::any_of(counts.begin() + kMaxLevel + 1, counts.end(), [](std::size_t n) { return n; }))
    return LevelsStatus::Damaged;
  // The same bytes hold the same entries, as many as the file counts: a
  // mapped file need not be scanned to count them.
  const PackedIdentity id = IdentityOf(entries);
  if (id.Size != Get(bytes, 16, 8) || id.Hash != Get(bytes, 24, 8))
    return bytes.substr(kHeaderSize, nameSize) == BaseName(dictionaryName) ? LevelsStatus::Stale
                                                                          : LevelsStatus::Foreign;
  out.Levels.assign(levels.begin(), levels.end());
  out.RareFrom = rareFrom;
  out.Counts.assign(counts.begin(), counts.begin() + kMaxLevel + 1);
  return LevelsStatus::Applied;
}

LevelsRead ReadLevels(FileSystem& files, const std::string& dictionary,
                      const EntryList& entries) {
  LevelsRead read;
  const std::string name = LevelsFileName(dictionary);
  if (dictionary.empty() || !files.FileExists(name)) return read;
  std::string bytes;
  try {
    if (!files.IsRegularFile(name)) throw PlatformError(name + " is not a regular file");
    // No more than the header says the file holds, and one byte to tell
    // a file too long.
    bytes = ReadWholeFile(files, name, kHeaderSize);
    if (bytes.size() == kHeaderSize && bytes.starts_with(std::string_view(kMagic, sizeof kMagic)))
      bytes = ReadWholeFile(files, name,
                            kHeaderSize + Get(bytes, 11, 1) + Get(bytes, 12, 4) + kTrailerSize + 1);
  } catch (const PlatformError& e) {
    read.Status = LevelsStatus::Damaged;
    read.Problem = std::string(e.what()) + "; words have no levels";
    return read;
  }
  read.Status = DecodeLevels(bytes, entries, dictionary, read.Levels);
  switch (read.Status) {
    case LevelsStatus::Applied:
    case LevelsStatus::Missing: break;
    case LevelsStatus::Stale:
      read.Problem = name + " is out of date: " + BaseName(dictionary) +
                     " changed since it was written; words have no levels";
      break;
    case LevelsStatus::Foreign:
      read.Problem = name + " was written for another dictionary; words have no levels";
      break;
    case LevelsStatus::Truncated:
      read.Problem = name + " is cut short; words have no levels";
      break;
    case LevelsStatus::Damaged:
      read.Problem = name + " is damaged; words have no levels";
      break;
  }
  return read;
}

}  // namespace lexoran
