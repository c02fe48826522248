#pragma once
// The platform of a store or search that has no one to ask: it shows
// nothing, answers every question No and has no chooser, so the engine
// needs no test for a missing platform.

#include <string>

#include "Platform.h"

namespace lexoran {

class SilentPlatform final : public Platform {
 public:
  /// The one shared instance; it holds no state.
  static Platform& Instance() {
    static SilentPlatform silent;
    return silent;
  }

  void ShowMessage(const std::string&) override {}
  bool Confirm(const std::string&) override { return false; }
  bool ExecuteChooser(const ChooserOptions&) override { return false; }
  std::string ChooserFileName() const override { return {}; }
  void SetBusy(bool) override {}
  void ReportError(const std::string&) override {}
};

}  // namespace lexoran
