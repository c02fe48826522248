#pragma once
// The program's icon for its windows and the task bar.

#include <QIcon>

namespace lexoran {

/// Every PNG size of the icon, built into the program, so that no image
/// plugin is needed to show it.
QIcon ProgramIcon();

}  // namespace lexoran
