#pragma once
// The engine's dialogs: the message, the question, the dictionary chooser,
// the busy cursor, the error report and the meanings box. Qt implements
// them for the window, the command-line program with stderr, the tests with
// a scripted fake. The engine never talks to a toolkit directly. What the
// search reads and fills is the other half of the seam, SearchView.h.

#include <stdexcept>
#include <string>
#include <utility>

namespace lexoran {

/// Settings of the dictionary chooser for one showing.
struct ChooserOptions {
  std::string Title;
  std::string Filter;      ///< "Description|mask|Description|mask..."
  std::string DefaultExt;
  std::string InitialDir;  ///< empty: wherever the chooser opened last
};

/// An error of a service the engine relies on (file reading, the settings
/// writer). It ends the current user event; the event's caller shows it
/// through Platform::ReportError.
class PlatformError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Platform {
 public:
  virtual ~Platform() = default;

  /// Plain message box with one OK button.
  virtual void ShowMessage(const std::string& text) = 0;
  /// Yes/No confirmation; true only for Yes (closing the box is No).
  virtual bool Confirm(const std::string& text) = 0;
  /// Shows the dictionary chooser. True when the user confirmed a name.
  /// The chooser keeps the name chosen in it last across showings, and
  /// accepts the name of a file that does not exist.
  virtual bool ExecuteChooser(const ChooserOptions& options) = 0;
  /// The name chosen in the chooser last; empty until the first choice.
  virtual std::string ChooserFileName() const = 0;
  /// Busy cursor on or off; calls nest as a stack.
  virtual void SetBusy(bool busy) = 0;
  /// The standard error report for an error that ended an event.
  virtual void ReportError(const std::string& text) = 0;
  /// The box with a word's meanings, one sense a line. A platform with no
  /// box of its own shows them as a message.
  virtual void ShowMeanings(const std::string& word, const std::string& text) {
    (void)word;
    ShowMessage(text);
  }
};

/// The text an error report shows: a full stop is added when the last
/// character sorts after '.' (so "...)" gets none).
inline std::string ErrorReportText(std::string text) {
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
  return text;
}

/// Runs one user event: an error raised inside it ends the event and goes
/// to the error report; what the event did before the error stays.
/// Returns false when the event ended in an error.
template <class Fn>
bool RunEvent(Platform& platform, Fn&& event) {
  try {
    std::forward<Fn>(event)();
    return true;
  } catch (const std::exception& e) {
    platform.ReportError(ErrorReportText(e.what()));
    return false;
  }
}

/// Busy cursor for the lifetime of the object, restored on every exit path.
class BusyCursor {
 public:
  explicit BusyCursor(Platform& platform) : platform_(platform) { platform_.SetBusy(true); }
  ~BusyCursor() { platform_.SetBusy(false); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;

 private:
  Platform& platform_;
};

}  // namespace lexoran
