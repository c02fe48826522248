#include "MeaningBox.h"

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lexoran {

MeaningBox::MeaningBox(const QString& word, const QString& text, QWidget* owner)
    : QDialog(owner), text_(new QPlainTextEdit(this)) {
  setWindowTitle(word);
  text_->setObjectName(QStringLiteral("MeaningText"));
  text_->setReadOnly(true);
  text_->setPlainText(text);
  // Each sense wraps under its own number rather than running off the side.
  text_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  ok->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text_);
  layout->addWidget(buttons);
  resize(560, 380);
  // The focus on the button, so that Enter closes the box at once.
  ok->setFocus();
}

QString MeaningBox::Text() const { return text_->toPlainText(); }

}  // namespace lexoran
