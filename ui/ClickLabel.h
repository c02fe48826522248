#pragma once
// A label that reports a click, for the footer link.

#include <QLabel>
#include <QMouseEvent>

namespace lexoran {

class ClickLabel : public QLabel {
  Q_OBJECT

 public:
  using QLabel::QLabel;

 signals:
  /// A left-button press and release inside the label.
  void clicked();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
      emit clicked();
  }
};

}  // namespace lexoran
