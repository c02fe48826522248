#include "CliPlatform.h"

#include "Diagnostic.h"

namespace lexoran {

void CliPlatform::ShowMessage(const std::string& text) {
  Diagnostic(err_) << context << text << '\n';
  messageShown = true;
}

void CliPlatform::ReportError(const std::string& text) {
  Diagnostic(err_) << context << text << '\n';
  errorReported = true;
}

}  // namespace lexoran
