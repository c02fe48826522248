// Loading plain-text and packed dictionary files, and the default dictionary.

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <optional>

#include "IniFile.h"
#include "UDict.h"
#include "WordCollector.h"

namespace lexoran {

namespace {
constexpr std::size_t kBlock = 1 << 20;
constexpr char kCtrlZ = 26;
}  // namespace

std::string NextLineWord(std::string_view line, std::size_t& position) {
  if (line.empty() || position == 0) return {};
  // The line behaves as if it ended in ',', so the last run always ends.
  const std::size_t length = line.size() + (line.back() == ',' ? 0 : 1);
  auto at = [&](std::size_t i) { return i <= line.size() ? line[i - 1] : ','; };
  std::size_t i = position;
  while (i <= length && !(at(i) >= 'a' && at(i) <= 'z')) ++i;
  if (i > length) {
    position = 0;
    return {};
  }
  std::size_t start = i;
  while (i <= length && at(i) >= 'a' && at(i) <= 'z') ++i;
  position = i + 1;
  return std::string(line.substr(start - 1, i - start));
}

namespace {
// 1..26 for a letter of either case, 0 for every other byte.
constexpr std::array<std::uint8_t, 256> kLetterCode = [] {
  std::array<std::uint8_t, 256> codes{};
  for (int c = 0; c < 26; ++c) {
    codes[static_cast<std::size_t>('a' + c)] = static_cast<std::uint8_t>(c + 1);
    codes[static_cast<std::size_t>('A' + c)] = static_cast<std::uint8_t>(c + 1);
  }
  return codes;
}();
std::uint8_t CodeOf(const char* p) { return kLetterCode[static_cast<unsigned char>(*p)]; }
}  // namespace

void TDic::LoadPlain(ByteReader& in) {
  WordCollector words;
  // Two bytes after the text stop both scans without a bound check: a
  // letter ends the skip over separators, the byte after it ends a word.
  std::vector<char> block(kBlock + 2);
  std::string pending;  // a word cut by the block boundary
  bool stopped = false;
  while (!stopped) {
    const std::size_t n = in.Read(block.data(), kBlock);
    if (n == 0) break;
    char* p = block.data();
    char* end = p + n;
    if (char* z = static_cast<char*>(std::memchr(p, kCtrlZ, n))) {
      end = z;
      stopped = true;
    }
    end[0] = 'a';
    end[1] = '\0';
    if (!pending.empty()) {
      char* start = p;
      while (CodeOf(p)) ++p;
      if (p > end) {
        pending.append(start, end);
        continue;
      }
      pending.append(start, p);
      words.Add(pending.data(), pending.size());
      pending.clear();
    }
    for (;;) {
      while (!CodeOf(p)) ++p;
      if (p == end) break;
      char* start = p;
      std::uint64_t codes = 0;
      while (std::uint8_t code = CodeOf(p)) {
        codes = codes << 5 | code;
        ++p;
      }
      if (p > end) {  // ran into the guard: the word goes on in the next block
        pending.assign(start, end);
        break;
      }
      const auto length = static_cast<std::size_t>(p - start);
      if (length <= WordCollector::kKeyLetters)
        words.AddKey(WordCollector::KeyFromCodes(codes, length));
      else
        words.Add(start, length);
    }
  }
  if (!pending.empty()) words.Add(pending.data(), pending.size());
  words.PackInto(Entries);
}

void TDic::Load(const std::string& fileName) { LoadFile(fileName, Form::Detect); }

void TDic::LoadText(const std::string& fileName) { LoadFile(fileName, Form::Plain); }

void TDic::LoadFile(const std::string& fileName, Form form) {
  Entries.Clear();
  std::string name = fileName;
  if (name.empty() && platform_) {
    platform_->ExecuteChooser(DictionaryChooser({}));
    name = platform_->ChooserFileName();
  }
  if (!files_->FileExists(name)) {
    if (platform_) platform_->ShowMessage("Dictionary file " + name + " not found");
    return;
  }
  auto in = files_->OpenRead(name);
  // The first byte decides the form; the loaders get it back in front of
  // the rest.
  char first = 0;
  std::size_t got = in->Read(&first, 1);
  std::optional<BusyCursor> busy;
  if (platform_) busy.emplace(*platform_);
  bool indexed = false;
  try {
    struct Replay : ByteReader {
      ByteReader& rest;
      char first;
      bool pending;
      Replay(ByteReader& r, char f, bool p) : rest(r), first(f), pending(p) {}
      std::size_t SizeHint() const override { return rest.SizeHint() + pending; }
      std::size_t Read(char* buffer, std::size_t size) override {
        if (pending && size) {
          pending = false;
          buffer[0] = first;
          return 1 + rest.Read(buffer + 1, size - 1);
        }
        return rest.Read(buffer, size);
      }
    } replay(*in, first, got == 1);
    if (form == Form::Detect && got == 1 && (static_cast<unsigned char>(first) & kPackedBit))
      indexed = LoadPacked(replay);
    else
      LoadPlain(replay);
    // Positions in the lines stay as they are: the index holds.
    Entries.ShrinkToFit();
  } catch (...) {
    Entries.Clear();
    throw;
  }
  if (!indexed) BuildIndex();
  Loaded = true;
  FileName = name;
}

std::string TDic::FindDefaultFileName() const {
  IniFile ini(AppDir + kSettingsFileName, *files_);
  return ini.ReadString(kSettingsSection, kSettingsKey, AppDir + kDefaultDictionaryName);
}

void TDic::LoadDefault() {
  DefaultFileName = FindDefaultFileName();
  if (!files_->IsRegularFile(DefaultFileName) && platform_) {
    if (platform_->ExecuteChooser(DictionaryChooser(AppDir))) {
      DefaultFileName = platform_->ChooserFileName();
      IniFile(AppDir + kSettingsFileName, *files_)
          .WriteString(kSettingsSection, kSettingsKey, DefaultFileName);
    }
  }
  Load(DefaultFileName);
}

}  // namespace lexoran
