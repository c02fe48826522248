// Opening a dictionary: the name typed, chosen or found through Dic.ini, and
// the form the first byte decides.

#include <string>

#include "DictionarySettings.h"
#include "EntryCodec.h"
#include "EntryListInternal.h"
#include "IniFile.h"
#include "LetterStarts.h"
#include "LinuxCalls.h"
#include "PackedLoader.h"
#include "PlainTextLoader.h"
#include "UDict.h"

namespace lexoran {

namespace {
// Entry numbers are 32-bit; a file past this is read as any other.
constexpr std::size_t kLargestMap = std::size_t{1} << 32;
}  // namespace

void TDic::Load(const std::string& fileName) { LoadFile(fileName, Form::Detect); }

void TDic::LoadText(const std::string& fileName) { LoadFile(fileName, Form::Plain); }

void TDic::LoadFile(const std::string& fileName, Form form) {
  // A load that finds no file keeps the index as it was: its longest word
  // too, which must be found while its entries are still there.
  MaxWordLength();
  Entries.Clear();
  fileStarts_.reset();
  startsUnread_ = false;
  std::string name = fileName;
  if (name.empty()) {
    platform_->ExecuteChooser(DictionaryChooser({}));
    name = platform_->ChooserFileName();
  }
  if (!files_->FileExists(name)) {
    platform_->ShowMessage("Dictionary file " + name + " not found");
    return;
  }
  auto in = files_->OpenRead(name);
  // The first byte decides the form; the loaders get it back in front of
  // the rest.
  char first = 0;
  std::size_t got = in->Read(&first, 1);
  BusyCursor busy(*platform_);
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
    if (form == Form::Detect && got == 1 && (static_cast<unsigned char>(first) & kPackedBit)) {
      const FileMap map =
          mapPacked_ ? MapFile(in->Descriptor(), name, detail::EntryLines::kMapPad, kLargestMap)
                     : FileMap{};
      indexed = map.bytes ? LoadPackedMap(map, Entries, index_, *starts_)
                          : LoadPacked(replay, Entries, index_);
      // Lines left to scan may be skipped where the file's starts tell,
      // read once a range asks for them.
      if (detail::EntryLines::ScanPending(Entries)) {
        startsUnread_ = true;
        startsOf_ = name;
      }
    } else {
      LoadPlainText(replay, Entries);
    }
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
  IniFile ini(appDir_ + kSettingsFileName, *files_);
  return ini.ReadString(kSettingsSection, kSettingsKey, appDir_ + kDefaultDictionaryName);
}

void TDic::LoadDefault() {
  DefaultFileName = FindDefaultFileName();
  if (!files_->IsRegularFile(DefaultFileName)) {
    if (platform_->ExecuteChooser(DictionaryChooser(appDir_))) {
      DefaultFileName = platform_->ChooserFileName();
      IniFile(appDir_ + kSettingsFileName, *files_)
          .WriteString(kSettingsSection, kSettingsKey, DefaultFileName);
    }
  }
  Load(DefaultFileName);
}

}  // namespace lexoran
