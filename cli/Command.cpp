#include "Command.h"

#include "CliPlatform.h"
#include "Diagnostic.h"
#include "LinuxCalls.h"
#include "UDict.h"

namespace lexoran {

bool CommandContext::LoadDictionary(TDic& dic, CliPlatform& platform,
                                    const std::string& file) const {
  // An empty name gets Load's not-found message: this chooser never picks.
  std::string name = file.empty() ? dic.FindDefaultFileName() : file;
  // Mapped, a dictionary costs only the pages a search reads; a file that
  // shrinks under the map ends the program as any read error does.
  GuardFileMaps(kDiagnosticPrefix, 2);
  dic.MapPackedFiles(true);
  bool ok = RunEvent(platform, [&] { dic.Load(name); });
  return ok && !platform.messageShown;
}

}  // namespace lexoran
