#pragma once
// The meanings box: every sense of one word, in a read-only text that
// scrolls, with one "OK" that Enter and Esc press.

#include <QDialog>

class QPlainTextEdit;

namespace lexoran {

class MeaningBox : public QDialog {
  Q_OBJECT

 public:
  MeaningBox(const QString& word, const QString& text, QWidget* owner);
  QString Text() const;

 private:
  QPlainTextEdit* text_;
};

}  // namespace lexoran
