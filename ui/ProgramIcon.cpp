#include "ProgramIcon.h"

#include <QString>

namespace lexoran {

QIcon ProgramIcon() {
  QIcon icon;
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
    icon.addFile(QStringLiteral(":/icons/lexoran2-%1.png").arg(size), QSize(size, size));
  return icon;
}

}  // namespace lexoran
