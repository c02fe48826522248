// The settings file: ReadString on arbitrary bytes, then WriteString and
// reading back. Input: the value to write, a '\n', then the file.

#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "IniFile.h"
#include "Platform.h"

using namespace lexoran;

namespace {

// A write may only add bytes or swap the bytes of one line: between the
// shared start and end of the old and new text, the old text holds no
// line end.
bool DiffersInOnePlace(std::string_view before, std::string_view after) {
  std::size_t head = 0;
  while (head < before.size() && head < after.size() && before[head] == after[head]) ++head;
  std::size_t tail = 0;
  while (tail < before.size() - head && tail < after.size() - head &&
         before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
    ++tail;
  // What changed in the old text is within one line: no line end in it.
  return before.substr(head, before.size() - head - tail).find_first_of("\r\n") ==
         std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::size_t cut = input.find('\n');
  if (cut == std::string_view::npos) return 0;
  const std::string value(input.substr(0, cut));
  const std::string file(input.substr(cut + 1));

  fuzz::MemoryFileSystem fs;
  fs.files["/app/Dic.ini"] = file;
  IniFile ini("/app/Dic.ini", fs);
  const std::string before = ini.ReadString("Files", "Default Dictionary", "(fallback)");
  FUZZ_CHECK(before.find('\0') == std::string::npos);
  // Another key of the same file is not disturbed by the write.
  const std::string other = ini.ReadString("Files", "Other", "(fallback)");

  bool refused = false;
  try {
    ini.WriteString("Files", "Default Dictionary", value);
  } catch (const PlatformError&) {
    refused = true;
  }
  const std::string& written = fs.files["/app/Dic.ini"];
  FUZZ_CHECK(refused == (value.find_first_of(std::string_view("\r\0", 2)) != std::string::npos));
  if (refused) {
    FUZZ_CHECK(written == file);
    return 0;
  }
  FUZZ_CHECK(ini.ReadString("Files", "Default Dictionary", "(fallback)") == value);
  FUZZ_CHECK(ini.ReadString("Files", "Other", "(fallback)") == other);
  FUZZ_CHECK(DiffersInOnePlace(file, written));
  // Writing the same value again changes nothing.
  const std::string once = written;
  ini.WriteString("Files", "Default Dictionary", value);
  FUZZ_CHECK(fs.files["/app/Dic.ini"] == once);
  return 0;
}
