#include "ClueDialog.h"

#include <QHeaderView>
#include <QTreeWidgetItem>

#include "MeaningSource.h"
#include "ui_ClueDialog.h"

namespace lexoran {

ClueDialog::ClueDialog(std::function<Result<ClueReading>(const std::string&)> read,
                       MeaningSource& meanings, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::ClueDialog>()), read_(std::move(read)),
      meanings_(meanings) {
  ui->setupUi(this);
  ui->AnswerList->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  connect(ui->ReadBtn, &QPushButton::clicked, this, &ClueDialog::ReadBtnClick);
  connect(ui->ClueEdt, &QLineEdit::returnPressed, this, &ClueDialog::ReadBtnClick);
}

ClueDialog::~ClueDialog() = default;

void ClueDialog::Present() {
  show();
  raise();
  activateWindow();
  ui->ClueEdt->setFocus(Qt::OtherFocusReason);
  ui->ClueEdt->selectAll();
}

void ClueDialog::ReadBtnClick() {
  ui->AnswerList->clear();
  const Result<ClueReading> read = read_(ui->ClueEdt->text().toUtf8().toStdString());
  if (!read) {
    ui->MessageLbl->setText(QString::fromUtf8(read.Error()));
    return;
  }
  const ClueReading& reading = *read;
  if (reading.Answers.empty()) {
    ui->MessageLbl->setText(QString::fromUtf8(kNoWordplayFound));
    return;
  }
  ui->MessageLbl->setText(reading.Answers.size() == 1
                              ? QStringLiteral("1 answer")
                              : QStringLiteral("%1 answers").arg(reading.Answers.size()));
  QList<QTreeWidgetItem*> rows;
  for (const ClueAnswer& answer : reading.Answers) {
    auto* row = new QTreeWidgetItem(
        {QString::fromUtf8(answer.Answer), QString::fromUtf8(std::string(DeviceName(answer.Kind))),
         QString::fromUtf8(answer.How), QString::fromUtf8(answer.Definition)});
    const std::string senses = meanings_.Summary(answer.Answer);
    if (!senses.empty())
      for (int column = 0; column < row->columnCount(); ++column)
        row->setToolTip(column, QString::fromUtf8(senses));
    rows << row;
  }
  ui->AnswerList->addTopLevelItems(rows);
  // The list repaints only the columns whose width changed; after a
  // selection the rest of the old answers would stay on screen.
  ui->AnswerList->viewport()->update();
}

}  // namespace lexoran
