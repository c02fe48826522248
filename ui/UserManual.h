#pragma once
// Where the footer link finds the user manual.

#include <QUrl>
#include <string>

namespace lexoran {

/// The manual's file name; the build tree keeps a copy of it beside the
/// programs.
inline constexpr const char* kUserManualName = "manual.html";

/// Where the install rules put the manual, seen from `appDir`.
std::string InstalledUserManualPath(const std::string& appDir);

/// The manual for the program in `appDir` (ending in '/'): the installed
/// copy when there is one, else the one beside the program, else the
/// installed place all the same (opening it then fails, which shows
/// nothing).
std::string UserManualPath(const std::string& appDir);

/// UserManualPath as a file: address.
QUrl UserManualUrl(const std::string& appDir);

}  // namespace lexoran
