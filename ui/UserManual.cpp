#include "UserManual.h"

#include <QFile>
#include <QFileInfo>

namespace lexoran {

std::string InstalledUserManualPath(const std::string& appDir) {
  // The install rules put the manual under the data folder; the path from
  // the programs' folder to it is fixed when the build is configured.
  return appDir + LEXORAN_MANUAL_FROM_APPDIR;
}

std::string UserManualPath(const std::string& appDir) {
  const std::string installed = InstalledUserManualPath(appDir);
  const std::string beside = appDir + kUserManualName;
  for (const std::string& path : {installed, beside})
    if (QFileInfo(QFile::decodeName(path.c_str())).isFile()) return path;
  return installed;
}

QUrl UserManualUrl(const std::string& appDir) {
  return QUrl::fromLocalFile(QFileInfo(QFile::decodeName(UserManualPath(appDir).c_str()))
                                 .absoluteFilePath());
}

}  // namespace lexoran
