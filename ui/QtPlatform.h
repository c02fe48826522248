#pragma once
// The engine's dialogs shown with Qt: the message box, the question, the
// dictionary chooser, the busy cursor, the error report and the meanings
// box.

#include <QPointer>
#include <QWidget>
#include <string>
#include <string_view>

#include "Platform.h"

namespace lexoran {

class TDicForm;

/// The title of every box: the program file's name without its folder, cut
/// at its first '.', its first character as the name has it and the rest
/// lower-case ("/opt/lexoran/lexoran2" gives "lexoran2", "LEXORAN2.EXE"
/// gives "Lexoran2").
std::string ProgramTitle(std::string_view programPath);

class QtPlatform : public Platform {
 public:
  /// The window the boxes stay above (they are centred on its screen, not
  /// on it); may be set after construction.
  void SetOwner(QWidget* owner) { owner_ = owner; }
  /// The chooser's host; until set, the chooser counts as cancelled.
  void SetChooserHost(TDicForm* host) { chooser_ = host; }

  void ShowMessage(const std::string& text) override;
  bool Confirm(const std::string& text) override;
  bool ExecuteChooser(const ChooserOptions& options) override;
  std::string ChooserFileName() const override;
  void SetBusy(bool busy) override;
  void ReportError(const std::string& text) override;
  void ShowMeanings(const std::string& word, const std::string& text) override;

 private:
  QPointer<QWidget> owner_;
  TDicForm* chooser_ = nullptr;
};

}  // namespace lexoran
