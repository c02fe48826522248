#pragma once
// The window's dialogs, answered from the command line: messages go to
// stderr, the anagram question is answered by a flag, there is no chooser.

#include <iosfwd>
#include <string>

#include "Platform.h"

namespace lexoran {

class CliPlatform : public Platform {
 public:
  /// `anagram` answers the question whether to look for rearrangements.
  explicit CliPlatform(std::ostream& err, bool anagram = false) : err_(err), anagram_(anagram) {}

  void ShowMessage(const std::string& text) override;
  bool Confirm(const std::string&) override {
    asked = true;
    return anagram_;
  }
  bool ExecuteChooser(const ChooserOptions&) override { return false; }
  std::string ChooserFileName() const override { return {}; }
  void SetBusy(bool) override {}
  void ReportError(const std::string& text) override;

  bool messageShown = false;
  bool errorReported = false;
  /// The anagram question came up.
  bool asked = false;
  /// Put before each message, after the program's name: "line 3: ".
  std::string context;

 private:
  std::ostream& err_;
  bool anagram_;
};

}  // namespace lexoran
