#include "IniFile.h"

// Bytes in, bytes out: a settings file is never refused for its encoding.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION  // this packaging keeps the template bodies behind it
#include <SimpleIni.h>

#include "Platform.h"

namespace lexoran {
namespace {

// Settings files are small; anything past this is not a settings file we
// would rewrite.
constexpr std::size_t kMaxSettingsBytes = 16u << 20;

void Configure(CSimpleIniA& ini) {
  ini.SetUnicode(false);
  ini.SetMultiKey(false);
  ini.SetQuotes(true);
}

}  // namespace

std::string TIniFile::ReadString(const std::string& section, const std::string& key,
                                 const std::string& fallback) const {
  std::string text;
  try {
    if (!files_.FileExists(path_)) return fallback;
    text = ReadWholeFile(files_, path_, kMaxSettingsBytes + 1);
  } catch (const PlatformError&) {
    return fallback;
  }
  if (text.size() > kMaxSettingsBytes) return fallback;
  CSimpleIniA ini;
  Configure(ini);
  if (ini.LoadData(text.data(), text.size()) < 0) return fallback;
  const char* value = ini.GetValue(section.c_str(), key.c_str(), nullptr);
  return value ? std::string(value) : fallback;
}

void TIniFile::WriteString(const std::string& section, const std::string& key,
                           const std::string& value) {
  CSimpleIniA ini;
  Configure(ini);
  if (files_.FileExists(path_)) {
    std::string text = ReadWholeFile(files_, path_, kMaxSettingsBytes + 1);
    if (text.size() > kMaxSettingsBytes)
      throw PlatformError("Settings file \"" + path_ + "\" is too large to update");
    if (ini.LoadData(text.data(), text.size()) < 0)
      throw PlatformError("Settings file \"" + path_ + "\" cannot be parsed");
  }
  if (ini.SetValue(section.c_str(), key.c_str(), value.c_str()) < 0)
    throw PlatformError("Cannot update settings file \"" + path_ + "\"");
  std::string out;
  if (ini.Save(out) < 0) throw PlatformError("Cannot update settings file \"" + path_ + "\"");
  files_.WriteFileAtomically(path_, out);
}

}  // namespace lexoran
