#pragma once
// Shared pieces of the fuzz targets: an in-memory file system, a silent
// platform, and naive references the engine is checked against.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "FileSystem.h"
#include "Platform.h"
#include "SearchView.h"

namespace lexoran::fuzz {

/// Stops the run with a message libFuzzer shows beside the crashing input.
[[noreturn]] inline void Fail(const char* what) {
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}
#define FUZZ_CHECK(cond) \
  do {                   \
    if (!(cond)) ::lexoran::fuzz::Fail(#cond); \
  } while (0)

/// Files held in memory. Readers hand out short, uneven chunks so that
/// every block boundary of the loaders gets crossed.
class MemoryFileSystem : public FileSystem {
 public:
  std::map<std::string, std::string> files;
  std::size_t chunk = 7;  // the largest read handed out; at least 1

  bool FileExists(const std::string& path) override { return files.count(path) != 0; }

  std::unique_ptr<ByteReader> OpenRead(const std::string& path) override {
    auto it = files.find(path);
    if (it == files.end()) throw PlatformError("Cannot open file \"" + path + "\"");
    return std::make_unique<Reader>(it->second, chunk);
  }

  void WriteFileAtomically(const std::string& path, const std::string& contents) override {
    files[path] = contents;
  }

 private:
  class Reader : public ByteReader {
   public:
    Reader(std::string_view data, std::size_t chunk) : data_(data), chunk_(chunk ? chunk : 1) {}
    std::size_t Read(char* buffer, std::size_t size) override {
      // Sizes cycle 1..chunk: short reads are legal and find cut words.
      std::size_t n = std::min({size, data_.size() - at_, 1 + turn_++ % chunk_});
      std::copy_n(data_.data() + at_, n, buffer);
      at_ += n;
      return n;
    }

   private:
    std::string_view data_;
    std::size_t chunk_;
    std::size_t at_ = 0;
    std::size_t turn_ = 0;
  };
};

/// Answers every question from a script of bits and records the results.
class ScriptedPlatform : public Platform, public SearchView {
 public:
  SearchRequest request;
  bool confirm = false;
  std::vector<std::string> results;  // as of the last end of an update
  std::vector<std::string> messages;
  std::vector<std::string> errors;
  int busy = 0;

  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  bool Confirm(const std::string&) override { return confirm; }
  bool ExecuteChooser(const ChooserOptions&) override { return false; }
  std::string ChooserFileName() const override { return {}; }
  void SetBusy(bool on) override { busy += on ? 1 : -1; }
  void ReportError(const std::string& text) override { errors.push_back(text); }
  SearchRequest ReadRequest() override { return request; }
  ResultList& Results() override { return list_; }

 private:
  struct List : VectorResultList {
    explicit List(ScriptedPlatform& owner) : owner(owner) {}
    void EndUpdate() override { owner.results = Items; }
    ScriptedPlatform& owner;
  } list_{*this};
};

inline char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
inline char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

/// The mask rules written out the slow way: each stretch of wildcards that
/// holds a '*' becomes its leading '?'s and one '*', then a plain recursive
/// glob. Exponential, so only for short inputs.
inline std::string CanonicalMask(std::string_view mask) {
  std::string out;
  for (std::size_t i = 0; i < mask.size();) {
    if (mask[i] != '*' && mask[i] != '?') {
      out += mask[i++];
      continue;
    }
    std::size_t j = i;
    while (j < mask.size() && (mask[j] == '*' || mask[j] == '?')) ++j;
    std::string_view stretch = mask.substr(i, j - i);
    std::size_t star = stretch.find('*');
    if (star == std::string_view::npos) {
      out.append(stretch);
    } else {
      out.append(star, '?');
      out += '*';
    }
    i = j;
  }
  return out;
}

inline bool GlobReference(std::string_view word, std::string_view mask) {
  if (mask.empty()) return word.empty();
  if (mask[0] == '*')
    for (std::size_t k = 0; k <= word.size(); ++k)
      if (GlobReference(word.substr(k), mask.substr(1))) return true;
  if (mask[0] == '*') return false;
  if (word.empty()) return false;
  if (mask[0] != '?' && UpperAscii(mask[0]) != UpperAscii(word[0])) return false;
  return GlobReference(word.substr(1), mask.substr(1));
}

inline bool MaskReference(std::string_view word, std::string_view mask) {
  return GlobReference(word, CanonicalMask(mask));
}

/// The distinct words of a plain text, sorted: maximal runs of letters
/// (either case, lower-cased), up to the first byte 26.
inline std::vector<std::string> PlainWordsReference(std::string_view text) {
  text = text.substr(0, text.find('\x1a'));
  std::vector<std::string> words;
  std::string run;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    char c = i < text.size() ? LowerAscii(text[i]) : ',';
    if (c >= 'a' && c <= 'z') {
      run += c;
    } else if (!run.empty()) {
      words.push_back(run);
      run.clear();
    }
  }
  std::sort(words.begin(), words.end());
  words.erase(std::unique(words.begin(), words.end()), words.end());
  return words;
}

/// The lines of a packed file: CR, LF and CR LF end a line, empty lines are
/// dropped, a byte 0 ends the text.
inline std::vector<std::string> PackedLinesReference(std::string_view text) {
  text = text.substr(0, text.find('\0'));
  std::vector<std::string> lines;
  std::string line;
  for (char c : text) {
    if (c == '\r' || c == '\n') {
      if (!line.empty()) lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace lexoran::fuzz
