/*
 * Sets up what the tests work on: throwaway folders, dictionaries, random word lists and readers
 * that break off partway. Words go into a TDic through StoreFiller, and Enumerate reads them back
 * as text that a test can compare with a plain list. FailingFileSystem forwards to the real file
 * system and wraps just the reader of one path in a FailingReader, so the error comes after real
 * data.
 */
#include "TestFiles.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <stdexcept>

#include "Platform.h"
#include "StoreFiller.h"

namespace lexoran::testing {

TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "lexoran-test-XXXXXX").string();
  // mkdtemp writes the chosen name over the X's in place, so it needs the string's own buffer, and
  // tmpl holds the real folder name afterwards.
  if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl + "/";
}

TempDir::~TempDir() {
  std::error_code ec;
  // Tests may take away permissions; give them back so the folder goes.
  for (auto& e : std::filesystem::recursive_directory_iterator(path_, ec))
    std::filesystem::permissions(e.path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
  // The iterator yields only what lies inside, so the folder itself needs its own turn.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

std::string TempDir::Write(const std::string& name, const std::string& contents) const {
  std::string path = path_ + name;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
  return path;
}

std::string TempDir::Read(const std::string& name) const {
  std::ifstream in(path_ + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void FillDictionary(TDic& dic, const std::vector<std::string>& words) {
  std::vector<FlaggedWord> flagged;
  for (const auto& w : words) flagged.push_back({w});
  FillDictionary(dic, flagged);
}

void FillDictionary(TDic& dic, const std::vector<FlaggedWord>& words) {
  StoreFiller filler(dic);
  for (const auto& w : words) filler.Add(w.word, w.abbreviation, w.foreign, w.capitalized);
  // Comes once, after the last Add.
  filler.Finish();
}

std::vector<std::string> GeneratedWords(std::mt19937& rng, int maxCount) {
  std::set<std::string> unique;
  const int count = std::uniform_int_distribution<>(0, maxCount)(rng);
  const int alphabet = std::uniform_int_distribution<>(2, 26)(rng);
  for (int i = 0; i < count; ++i) {
    std::string w;
    // About one word in three starts as a copy of an earlier one. At least one letter is added
    // below, so it differs from its base and no word is empty; a chance duplicate is dropped by
    // the set, leaving fewer than `count`.
    if (!unique.empty() && rng() % 3 == 0) w = *std::next(unique.begin(), rng() % unique.size());
    const int extra = std::uniform_int_distribution<>(1, 20)(rng);
    for (int k = 0; k < extra; ++k) w += static_cast<char>('a' + rng() % alphabet);
    unique.insert(w);
  }
  return {unique.begin(), unique.end()};
}

std::vector<std::string> Enumerate(TDic& dic, char first, unsigned minLength, char last,
                                   unsigned maxLength) {
  std::vector<std::string> out;
  dic.StartRange(first, minLength, last, maxLength);
  std::string_view word;
  bool a, f, c;
  while (dic.NextWord(word, a, f, c)) {
    std::string item(word);
    // "pas" with the first two flags becomes "pas/af"; a word without flags gets no slash.
    if (a || f || c) {
      item += '/';
      if (a) item += 'a';
      if (f) item += 'f';
      if (c) item += 'c';
    }
    out.push_back(item);
  }
  return out;
}

namespace {
class FailingReader : public ByteReader {
 public:
  FailingReader(std::unique_ptr<ByteReader> inner, std::size_t left, std::string path)
      : inner_(std::move(inner)), left_(left), path_(std::move(path)) {}
  std::size_t Read(char* buffer, std::size_t size) override {
    if (left_ == 0) throw PlatformError("Read error on file \"" + path_ + "\". Input/output error");
    // Capped so that no more than the allowance is handed out: with 10 bytes left and full reads
    // of 8, the calls give 8, then 2, and the third throws. A file of exactly 10 bytes fails too,
    // on the read that would have found its end.
    std::size_t n = inner_->Read(buffer, std::min(size, left_));
    left_ -= n;
    return n;
  }

 private:
  std::unique_ptr<ByteReader> inner_;
  std::size_t left_;
  std::string path_;
};
}  // namespace

bool FailingFileSystem::FileExists(const std::string& path) {
  return RealFileSystem().FileExists(path);
}

std::unique_ptr<ByteReader> FailingFileSystem::OpenRead(const std::string& path) {
  auto reader = RealFileSystem().OpenRead(path);
  // Compared as text, so the test must name the file exactly as the code under test opens it.
  if (path != failingPath_) return reader;
  return std::make_unique<FailingReader>(std::move(reader), failAfter_, path);
}

void FailingFileSystem::WriteFileAtomically(const std::string& path, const std::string& contents) {
  RealFileSystem().WriteFileAtomically(path, contents);
}

std::vector<std::string> Listing(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* d = ::opendir(dir.c_str())) {
    while (dirent* e = ::readdir(d))
      if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
    ::closedir(d);
  }
  // readdir promises no order; sorting lets tests compare with a fixed list.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace lexoran::testing
