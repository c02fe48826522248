#include "WordLevels.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

#include "ContentHash.h"
#include "LinuxCalls.h"
#include "LittleEndian.h"
#include "Platform.h"

namespace lexoran {
namespace {

constexpr char kMagic[8] = {'L', 'X', 'L', 'E', 'V', 'E', 'L', 'S'};
constexpr std::uint16_t kVersion = 2;
constexpr std::size_t kHeaderSize = 40;
constexpr std::size_t kTrailerSize = 8;

std::string BaseName(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.size() > 255) name.resize(255);
  return name;
}

}  // namespace

std::array<std::uint8_t, kMaxLevel + 1> OrderKeysOfLevels(const WordLevels& levels) {
  std::array<std::uint8_t, kMaxLevel + 1> keys{};
  for (int l = 0; l <= kMaxLevel; ++l) keys[l] = static_cast<std::uint8_t>(l);
  if (!levels.Scored()) return keys;
  // How many entries of each level have each key: the middle one then
  // comes from the counts.
  std::vector<std::array<std::uint32_t, kMaxScore + 1>> counts(kMaxLevel + 1);
  for (std::size_t i = 0; i < levels.Levels.size(); ++i)
    ++counts[levels.Levels[i]][levels.OrderKey(i)];
  std::array<bool, kMaxLevel + 1> known{};
  for (int l = 0; l <= kMaxLevel; ++l) {
    std::uint64_t total = 0;
    for (std::uint32_t c : counts[l]) total += c;
    if (total == 0) continue;
    std::uint64_t seen = 0;
    for (int k = 0; k <= kMaxScore; ++k) {
      seen += counts[l][k];
      if (2 * seen >= total) {
        keys[l] = static_cast<std::uint8_t>(k);
        break;
      }
    }
    known[l] = true;
  }
  std::array<std::uint8_t, kMaxLevel + 1> filled = keys;
  for (int l = 0; l <= kMaxLevel; ++l) {
    if (known[l]) continue;
    for (int d = 1; d <= kMaxLevel; ++d) {
      if (l - d >= 0 && known[l - d]) { filled[l] = keys[l - d]; break; }
      if (l + d <= kMaxLevel && known[l + d]) { filled[l] = keys[l + d]; break; }
    }
  }
  return filled;
}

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
  PutLittleEndian(out, kVersion, 2);
  PutLittleEndian(out, levels.RareFrom, 1);
  PutLittleEndian(out, name.size(), 1);
  PutLittleEndian(out, entries.Count(), 4);
  PutLittleEndian(out, id.Size, 8);
  PutLittleEndian(out, id.Hash, 8);
  PutLittleEndian(out, levels.Scored() ? 2 : 1, 1);
  PutLittleEndian(out, 0, 7);
  out += name;
  for (std::size_t i = 0; i < entries.Count(); ++i) out += static_cast<char>(levels.Level(i));
  if (levels.Scored())
    for (std::size_t i = 0; i < entries.Count(); ++i) out += static_cast<char>(levels.Score(i));
  PutLittleEndian(out, HashOf(out), 8);
  return out;
}

LevelsBesideWriter::LevelsBesideWriter(FileSystem& files, const EntryList& entries,
                                       const WordLevels& levels, const std::string& dictionary)
    : name_(LevelsFileName(dictionary)) {
  std::error_code error;
  // Only a regular file has a side file; one not there yet becomes one.
  const auto type = std::filesystem::status(dictionary, error).type();
  if (type != std::filesystem::file_type::regular && type != std::filesystem::file_type::not_found)
    return;
  if (!levels.Present()) {
    removeOld_ = true;
    return;
  }
  const std::string bytes = EncodeLevels(entries, levels, dictionary);
  out_ = files.ReplaceFile(name_);
  out_->Write(bytes.data(), bytes.size());
}

LevelsBesideWriter::~LevelsBesideWriter() = default;

void LevelsBesideWriter::Commit() {
  std::error_code error;
  if (removeOld_) std::filesystem::remove(name_, error);
  if (!out_) return;
  try {
    out_->Commit();
  } catch (const PlatformError&) {
    // An old side file would not fit the new dictionary.
    std::filesystem::remove(name_, error);
    throw;
  }
}

namespace {

// Every entry takes at least its header byte and CR LF.
constexpr std::uint64_t kLeastEntrySize = 3;

std::uint64_t PackedSizeOf(const EntryList& entries) {
  return entries.LineEndSize() == 2 ? entries.Size() : entries.Size() + entries.Count();
}

// What a header (and the name after it, when `bytes` holds it) tells alone,
// so that a file is not read whole to learn that it cannot apply: Damaged
// for more entries than its own size can hold, Stale or OtherDictionary when it was
// written for a dictionary of another size; Applied when only the body can
// tell.
LevelsStatus HeaderStatus(std::string_view bytes, const EntryList& entries,
                          const std::string& dictionaryName) {
  const std::uint64_t count = GetLittleEndian(bytes, 12, 4);
  const std::uint64_t size = GetLittleEndian(bytes, 16, 8);
  if (count > size / kLeastEntrySize) return LevelsStatus::Damaged;
  if (size == PackedSizeOf(entries)) return LevelsStatus::Applied;
  const std::size_t nameSize = GetLittleEndian(bytes, 11, 1);
  if (bytes.size() < kHeaderSize + nameSize) return LevelsStatus::Truncated;
  return bytes.substr(kHeaderSize, nameSize) == BaseName(dictionaryName) ? LevelsStatus::Stale
                                                                        : LevelsStatus::OtherDictionary;
}

// The columns a header names: 1 or 2, or 0 when that is not one of them.
std::size_t Columns(std::string_view header) {
  const std::uint64_t columns = GetLittleEndian(header, 32, 1);
  return columns == 1 || columns == 2 ? columns : 0;
}

// What the sizes leave to check of a side file in its pieces: the header
// and name, the levels, the scores (empty for one column), and the hash
// the trailer holds. On Applied, sets `out`'s RareFrom.
LevelsStatus CheckBody(std::string_view head, std::string_view levels, std::string_view scores,
                       std::uint64_t hash, const EntryList& entries,
                       const std::string& dictionaryName, WordLevels& out) {
  ContentHash whole;
  whole.Add(head);
  whole.Add(levels);
  whole.Add(scores);
  if (whole.Value() != hash) return LevelsStatus::Damaged;
  const auto rareFrom = static_cast<std::uint8_t>(GetLittleEndian(head, 10, 1));
  // One pass for a byte off the scale, which the compiler does many bytes
  // at a time.
  std::uint8_t highest = 0;
  for (char c : levels) highest = std::max(highest, static_cast<std::uint8_t>(c));
  if (rareFrom > kNoneRare || highest > kMaxLevel) return LevelsStatus::Damaged;
  std::uint8_t lowest = kMaxScore;
  for (char c : scores) lowest = std::min(lowest, static_cast<std::uint8_t>(c));
  if (lowest == 0) return LevelsStatus::Damaged;
  // The same bytes hold the same entries, as many as the file counts: a
  // mapped file need not be scanned to count them.
  const PackedIdentity id = IdentityOf(entries);
  if (id.Size != GetLittleEndian(head, 16, 8) || id.Hash != GetLittleEndian(head, 24, 8))
    return head.substr(kHeaderSize) == BaseName(dictionaryName) ? LevelsStatus::Stale
                                                               : LevelsStatus::OtherDictionary;
  out.RareFrom = rareFrom;
  return LevelsStatus::Applied;
}

// Checks `bytes` as DecodeLevels does; on Applied, fills all of `out` but
// its levels and scores, which are the `columns` runs of `count` bytes from
// `levelsAt` on.
LevelsStatus CheckLevels(std::string_view bytes, const EntryList& entries,
                         const std::string& dictionaryName, WordLevels& out,
                         std::size_t& levelsAt, std::size_t& count, std::size_t& columns) {
  const std::string_view magic(kMagic, sizeof kMagic);
  // A file of the first version is shorter than this one's header.
  if (bytes.size() >= 10 && bytes.starts_with(magic) && GetLittleEndian(bytes, 8, 2) < kVersion)
    return LevelsStatus::OldVersion;
  if (bytes.size() < kHeaderSize)
    return magic.starts_with(bytes.substr(0, magic.size())) ? LevelsStatus::Truncated
                                                            : LevelsStatus::Damaged;
  columns = Columns(bytes);
  if (bytes.substr(0, magic.size()) != magic || GetLittleEndian(bytes, 8, 2) != kVersion ||
      columns == 0 || GetLittleEndian(bytes, 33, 7) != 0)
    return LevelsStatus::Damaged;
  const std::size_t nameSize = GetLittleEndian(bytes, 11, 1);
  count = GetLittleEndian(bytes, 12, 4);
  if (count > GetLittleEndian(bytes, 16, 8) / kLeastEntrySize) return LevelsStatus::Damaged;
  const std::uint64_t expected = kHeaderSize + nameSize + columns * count + kTrailerSize;
  if (bytes.size() < expected) return LevelsStatus::Truncated;
  if (bytes.size() > expected) return LevelsStatus::Damaged;
  levelsAt = kHeaderSize + nameSize;
  const std::size_t body = bytes.size() - kTrailerSize;
  return CheckBody(bytes.substr(0, levelsAt), bytes.substr(levelsAt, count),
                   bytes.substr(levelsAt + count, columns == 2 ? count : 0),
                   GetLittleEndian(bytes, body, 8), entries, dictionaryName, out);
}

// Reads from `in` into `to` until `to` is full or the file ends; returns
// the bytes read.
std::size_t ReadInto(ByteReader& in, std::uint8_t* to, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const std::size_t n = in.Read(reinterpret_cast<char*>(to) + done, size - done);
    if (n == 0) break;
    done += n;
  }
  return done;
}

// What a read with `status` gives, for the side file `name` of
// `dictionary`: `found` when it applies (moved, never copied: levels and
// scores and all), none when there is no side file, else the problem the
// status names.
Result<WordLevels> Outcome(LevelsStatus status, WordLevels& found, const std::string& name,
                           const std::string& dictionary) {
  switch (status) {
    case LevelsStatus::Applied: return std::move(found);
    case LevelsStatus::Missing: break;
    case LevelsStatus::Stale:
      return Failure{name + " is out of date: " + BaseName(dictionary) +
                     " changed since it was written; words have no levels"};
    case LevelsStatus::OtherDictionary:
      return Failure{name + " was written for another dictionary; words have no levels"};
    case LevelsStatus::Truncated: return Failure{name + " is cut short; words have no levels"};
    case LevelsStatus::Damaged: return Failure{name + " is damaged; words have no levels"};
    case LevelsStatus::OldVersion:
      return Failure{name + " was written by an older version of lexoran; pack " +
                     BaseName(dictionary) + " again to use it; words have no levels"};
  }
  return WordLevels{};
}

}  // namespace

LevelsStatus DecodeLevels(std::string_view bytes, const EntryList& entries,
                          const std::string& dictionaryName, WordLevels& out) {
  std::size_t at = 0, count = 0, columns = 0;
  const LevelsStatus status =
      CheckLevels(bytes, entries, dictionaryName, out, at, count, columns);
  if (status == LevelsStatus::Applied) {
    const std::string_view levels = bytes.substr(at, count);
    out.Levels.assign(levels.begin(), levels.end());
    if (columns == 2) {
      const std::string_view scores = bytes.substr(at + count, count);
      out.Scores.assign(scores.begin(), scores.end());
    }
  }
  return status;
}

Result<WordLevels> ReadLevels(FileSystem& files, const std::string& dictionary,
                              const EntryList& entries) {
  const std::string name = LevelsFileName(dictionary);
  if (dictionary.empty()) return WordLevels{};
  if (!files.FileExists(name)) {
    // A folder, a link loop or a link to nothing is no side file either,
    // and is told as a FIFO is.
    std::error_code error;
    if (std::filesystem::symlink_status(name, error).type() ==
        std::filesystem::file_type::not_found)
      return WordLevels{};
    return Failure{name + " is not a regular file; words have no levels"};
  }
  WordLevels found;
  // The levels and scores are read straight into the vectors that keep
  // them: a search that orders every word pays for each fresh page.
  std::vector<std::uint8_t> bytes;
  try {
    if (!files.IsRegularFile(name)) throw PlatformError(name + " is not a regular file");
    auto in = files.OpenRead(name);
    bytes.resize(kHeaderSize);
    bytes.resize(ReadInto(*in, bytes.data(), kHeaderSize));
    const auto header = [&] {
      return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    };
    if (bytes.size() == kHeaderSize &&
        header().starts_with(std::string_view(kMagic, sizeof kMagic)) &&
        GetLittleEndian(header(), 8, 2) == kVersion && Columns(header()) != 0 &&
        GetLittleEndian(header(), 33, 7) == 0) {
      // The name, then what the header tells before the body is read.
      const std::size_t named = kHeaderSize + GetLittleEndian(header(), 11, 1);
      bytes.resize(named);
      bytes.resize(kHeaderSize + ReadInto(*in, bytes.data() + kHeaderSize, named - kHeaderSize));
      if (const LevelsStatus told = HeaderStatus(header(), entries, dictionary);
          told != LevelsStatus::Applied)
        return Outcome(told, found, name, dictionary);
      if (bytes.size() < named) return Outcome(LevelsStatus::Truncated, found, name, dictionary);
      const std::size_t count = GetLittleEndian(header(), 12, 4);
      const std::size_t columns = Columns(header());
      const std::size_t body = named + columns * count + kTrailerSize;
      // A file shorter than its header says asks for no memory it lacks.
      const std::size_t hint = in->SizeHint();
      if (hint > 0 && hint < body) return Outcome(LevelsStatus::Truncated, found, name, dictionary);
      std::vector<std::uint8_t>& levels = found.Levels;
      std::vector<std::uint8_t>& scores = found.Scores;
      // Their pages mapped in by one call, not a fault each.
      levels.reserve(count);
      scores.reserve(columns == 2 ? count : 0);
      PrefaultForWrite(reinterpret_cast<char*>(levels.data()), levels.capacity());
      PrefaultForWrite(reinterpret_cast<char*>(scores.data()), scores.capacity());
      levels.resize(count);
      scores.resize(columns == 2 ? count : 0);
      std::uint8_t trailer[kTrailerSize + 1];
      const bool whole = ReadInto(*in, levels.data(), levels.size()) == levels.size() &&
                         ReadInto(*in, scores.data(), scores.size()) == scores.size() &&
                         ReadInto(*in, trailer, kTrailerSize) == kTrailerSize;
      const bool longer = whole && ReadInto(*in, trailer + kTrailerSize, 1) == 1;
      const auto view = [](const std::vector<std::uint8_t>& v) {
        return std::string_view(reinterpret_cast<const char*>(v.data()), v.size());
      };
      const LevelsStatus status =
          !whole ? LevelsStatus::Truncated
          : longer
              ? LevelsStatus::Damaged
              : CheckBody(header(), view(levels), view(scores),
                          GetLittleEndian(std::string_view(reinterpret_cast<const char*>(trailer),
                                                           kTrailerSize),
                                          0, 8),
                          entries, dictionary, found);
      return Outcome(status, found, name, dictionary);
    }
  } catch (const PlatformError& e) {
    return Failure{std::string(e.what()) + "; words have no levels"};
  }
  // Not this version's header: it says which.
  std::size_t at = 0, count = 0, columns = 0;
  const LevelsStatus status = CheckLevels(
      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), entries,
      dictionary, found, at, count, columns);
  WordLevels none;
  return Outcome(status, none, name, dictionary);
}

}  // namespace lexoran
