#include "QtPlatform.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

#include "DicForm.h"
#include "MeaningBox.h"
#include "Letters.h"

namespace lexoran {

namespace {


QString Title() {
  return QString::fromUtf8(
      ProgramTitle(QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString()));
}

}  // namespace

std::string ProgramTitle(std::string_view programPath) {
  std::string_view name = programPath;
  if (auto slash = name.rfind('/'); slash != std::string_view::npos) name.remove_prefix(slash + 1);
  name = name.substr(0, name.find('.'));
  std::string title(name);
  // The first character stays as the file name has it.
  for (std::size_t i = 1; i < title.size(); ++i) title[i] = LowerCase(title[i]);
  return title;
}

namespace {

// A box that stays above its owner but opens centred on the screen, where a
// dialog would otherwise open centred on its owner.
class ScreenCentredBox : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;

 protected:
  void showEvent(QShowEvent* event) override {
    // The box takes its final size here, before it is mapped.
    QMessageBox::showEvent(event);
    if (event->spontaneous()) return;
    QScreen* on = parentWidget() ? parentWidget()->screen() : screen();
    QRect frame = frameGeometry();
    frame.moveCenter(on->availableGeometry().center());
    move(frame.topLeft());
  }
};

// A box titled with the program's title and one "OK" that Enter and Esc press.
void ShowOkBox(QMessageBox::Icon icon, const std::string& text, QWidget* owner) {
  ScreenCentredBox box(icon, Title(), QString::fromUtf8(text), QMessageBox::NoButton, owner);
  box.setTextFormat(Qt::PlainText);
  QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
  box.setDefaultButton(ok);
  box.setEscapeButton(ok);
  box.exec();
}

}  // namespace

void QtPlatform::ShowMessage(const std::string& text) {
  ShowOkBox(QMessageBox::NoIcon, text, owner_);
}

bool QtPlatform::Confirm(const std::string& text) {
  ScreenCentredBox box(QMessageBox::Question, QStringLiteral("Confirm"),
                       QString::fromUtf8(text), QMessageBox::NoButton, owner_);
  box.setTextFormat(Qt::PlainText);
  QPushButton* yes = box.addButton(QStringLiteral("&Yes"), QMessageBox::YesRole);
  QPushButton* no = box.addButton(QStringLiteral("&No"), QMessageBox::NoRole);
  box.setDefaultButton(yes);
  // The escape button is also what closing the box presses.
  box.setEscapeButton(no);
  box.exec();
  return box.clickedButton() == yes;
}

bool QtPlatform::ExecuteChooser(const ChooserOptions& options) {
  return chooser_ && chooser_->Execute(options);
}

std::string QtPlatform::ChooserFileName() const {
  return chooser_ ? chooser_->FileName() : std::string();
}

void QtPlatform::SetBusy(bool busy) {
  if (busy) {
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  } else {
    QApplication::restoreOverrideCursor();
  }
}

void QtPlatform::ReportError(const std::string& text) {
  ShowOkBox(QMessageBox::Critical, text, owner_);
}

void QtPlatform::ShowMeanings(const std::string& word, const std::string& text) {
  MeaningBox box(QString::fromUtf8(word), QString::fromUtf8(text), owner_);
  box.exec();
}

}  // namespace lexoran
