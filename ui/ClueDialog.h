#pragma once
// "Read a clue…": a box for a cryptic clue and the list of the answers its
// own letters give, each with its device, how it is made and the definition
// found; a row's tooltip holds the answer's first senses, as the main
// list's does. The reading itself is the engine's, handed in by the window.

#include <QDialog>
#include <functional>
#include <memory>
#include <string>

#include "ClueReader.h"

namespace Ui {
class ClueDialog;
}

namespace lexoran {

class MeaningSource;

class ClueDialog : public QDialog {
  Q_OBJECT

 public:
  /// `read` reads a clue (UTF-8) as the command line would, with the
  /// window's dictionary and check marks; `meanings` gives the tooltips.
  /// Both must outlive the dialog.
  ClueDialog(std::function<Result<ClueReading>(const std::string&)> read, MeaningSource& meanings,
             QWidget* parent = nullptr);
  ~ClueDialog() override;

  /// Shows the dialog in front with the focus in the clue box, its text
  /// selected so that typing replaces it, wherever the focus was left.
  void Present();

  /// "Read" (or Enter in the clue box): the answers, or the reason there
  /// are none in the message line.
  void ReadBtnClick();

 private:
  std::unique_ptr<Ui::ClueDialog> ui;
  std::function<Result<ClueReading>(const std::string&)> read_;
  MeaningSource& meanings_;
};

}  // namespace lexoran
