#include "Command.h"

#include "CliPlatform.h"
#include "Diagnostic.h"
#include "LinuxCalls.h"
#include "UDict.h"
#include "Unreadable.h"

namespace lexoran {

bool CommandContext::LoadDictionary(TDic& dic, CliPlatform& platform,
                                    const std::string& file) const {
  const std::string name = file.empty() ? dic.FindDefaultFileName() : file;
  // Said here with its reason (no such file, a folder, a link loop, no
  // permission); the window's fixed text would call each "not found".
  if (const Result<void> readable = Readable(name); !readable) {
    Diagnostic(err) << readable.Error() << '\n';
    return false;
  }
  // Mapped, a dictionary costs only the pages a search reads; a file that
  // shrinks under the map ends the program as any read error does.
  GuardFileMaps(kDiagnosticPrefix, 2);
  dic.MapPackedFiles(true);
  bool ok = RunEvent(platform, [&] { dic.Load(name); });
  return ok && !platform.messageShown;
}

}  // namespace lexoran
