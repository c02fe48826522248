#include "PackCommand.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <fstream>
#include <ostream>

#include "Platform.h"
#include "UDict.h"

namespace lexoran {
namespace {

void WriteEntries(const EntryList& entries, const std::string& output) {
  std::ofstream out(output, std::ios::binary | std::ios::trunc);
  if (!out) throw PlatformError("Cannot create file \"" + output + "\"");
  for (std::size_t i = 0; i < entries.Count(); ++i) {
    std::string_view e = entries[i];
    out.write(e.data(), static_cast<std::streamsize>(e.size()));
    out.write("\r\n", 2);
  }
  out.flush();
  if (!out) throw PlatformError("Cannot write file \"" + output + "\"");
}

std::size_t PackWordList(const std::string& input, const std::string& output) {
  std::string text = ReadWholeFile(RealFileSystem(), input);
  struct Item {
    std::string word;
    std::uint8_t flags;
  };
  std::vector<Item> items;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + pos, end - pos);
    pos = end + 1;
    if (line.empty()) continue;
    std::size_t upper = 0, lower = 0;
    bool other = false;
    for (char c : line) {
      if (c >= 'a' && c <= 'z') ++lower;
      else if (c >= 'A' && c <= 'Z') ++upper;
      else other = true;
    }
    if (other) continue;
    std::uint8_t flags = 0;
    const bool firstUpper = line[0] >= 'A' && line[0] <= 'Z';
    if (upper == 0) {
      flags = 0;
    } else if (firstUpper && upper == 1) {
      flags = kCapitalizedBit;
    } else if (lower == 0 && line.size() >= 2) {
      flags = kAbbreviationBit;
    } else {
      continue;  // an inner capital
    }
    std::string word(line);
    for (char& c : word) c = static_cast<char>(c | 0x20);
    items.push_back({std::move(word), flags});
  }
  std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    return a.word != b.word ? a.word < b.word : a.flags < b.flags;
  });
  items.erase(std::unique(items.begin(), items.end(),
                          [](const Item& a, const Item& b) {
                            return a.word == b.word && a.flags == b.flags;
                          }),
              items.end());
  EntryList entries;
  std::string prev;
  for (const Item& it : items) {
    entries.Add(PackEntry(prev, it.word, it.flags & kAbbreviationBit, it.flags & kForeignBit,
                          it.flags & kCapitalizedBit));
    prev = it.word;
  }
  WriteEntries(entries, output);
  return entries.Count();
}

// Errors of a pack, reported as the command line reports every error.
class PackPlatform : public Platform {
 public:
  explicit PackPlatform(std::ostream& err) : err_(err) {}
  void ShowMessage(const std::string& text) override { err_ << text << '\n'; }
  bool Confirm(const std::string&) override { return false; }
  bool ExecuteChooser(const ChooserOptions&) override { return false; }
  std::string ChooserFileName() const override { return {}; }
  void SetBusy(bool) override {}
  void ReportError(const std::string& text) override { err_ << "lexoran: " << text << '\n'; }
  SearchInput ReadSearchInput() override { return {}; }
  ResultList& Results() override { return results_; }

 private:
  std::ostream& err_;
  VectorResultList results_;
};

}  // namespace

PackCommand::PackCommand(CLI::App& app) {
  command_ = app.add_subcommand("pack", "Write a packed dictionary");
  command_->add_flag("--word-list", wordList_,
                     "INPUT holds one word per line; flags are taken from its case");
  command_->add_option("INPUT", input_, "Text file or word list")->required();
  command_->add_option("OUTPUT", output_, "Packed dictionary to write")->required();
}

bool PackCommand::Chosen() const { return command_->parsed(); }

int PackCommand::Run(std::ostream& err, const std::string& appDir) {
  PackPlatform platform(err);
  return RunEvent(platform,
                  [&] {
                    if (wordList_) {
                      PackWordList(input_, output_);
                      return;
                    }
                    TDic dic(appDir, &platform);
                    if (!RealFileSystem().FileExists(input_))
                      throw PlatformError("Dictionary file " + input_ + " not found");
                    dic.LoadText(input_);
                    WriteEntries(dic.Entries, output_);
                  })
             ? 0
             : 2;
}

}  // namespace lexoran
