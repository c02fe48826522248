#pragma once
// The program's name before every line it writes to stderr, so that a
// script's log shows which program spoke.

#include <ostream>

namespace lexoran {

/// What every line on stderr begins with.
inline constexpr char kDiagnosticPrefix[] = "lexoran: ";

/// Begins a line of `err` with the program's name; the caller writes the
/// rest of it and its line end.
inline std::ostream& Diagnostic(std::ostream& err) { return err << kDiagnosticPrefix; }

}  // namespace lexoran
