#include "ResultListActions.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <algorithm>
#include <vector>

#include "ResultModel.h"
#include "Search.h"

namespace lexoran {
namespace {

QString Lines(const ResultWords& words, const std::vector<int>& rows) {
  QString text;
  for (int row : rows) {
    if (!text.isEmpty()) text += QLatin1Char('\n');
    const std::string_view w = words.At(static_cast<std::size_t>(row));
    text += QString::fromLatin1(w.data(), static_cast<qsizetype>(w.size()));
  }
  return text;
}

}  // namespace

ResultListActions::ResultListActions(QListView* list, ResultModel* model, QLabel* count)
    : QObject(list), list_(list), model_(model), count_(count) {
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  copy_ = new QAction(QStringLiteral("Copy"), list_);
  copy_->setShortcut(QKeySequence::Copy);
  // Ctrl+C in the pattern box copies its text, as ever.
  copy_->setShortcutContext(Qt::WidgetShortcut);
  copyAll_ = new QAction(QStringLiteral("Copy all"), list_);
  list_->addAction(copy_);
  list_->addAction(copyAll_);
  list_->setContextMenuPolicy(Qt::ActionsContextMenu);
  connect(copy_, &QAction::triggered, this, [this] {
    if (HoldsWords()) QGuiApplication::clipboard()->setText(SelectedText());
  });
  connect(copyAll_, &QAction::triggered, this, [this] {
    if (HoldsWords()) QGuiApplication::clipboard()->setText(AllText());
  });
  connect(model_, &QAbstractItemModel::modelReset, this, &ResultListActions::ShowCount);
  ShowCount();
}

bool ResultListActions::HoldsWords() const {
  const ResultWords& words = model_->Items();
  // Near misses may follow "No words found": still no word fits.
  return !words.Empty() && words.At(0) != kNoWordsFound;
}

QString ResultListActions::SelectedText() const {
  if (!HoldsWords()) return {};
  std::vector<int> rows;
  for (const QModelIndex& index : list_->selectionModel()->selectedIndexes())
    rows.push_back(index.row());
  std::sort(rows.begin(), rows.end());
  return Lines(model_->Items(), rows);
}

QString ResultListActions::AllText() const {
  if (!HoldsWords()) return {};
  std::vector<int> rows(model_->Items().Size());
  for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<int>(i);
  return Lines(model_->Items(), rows);
}

void ResultListActions::ShowCount() {
  const bool any = HoldsWords();
  copy_->setEnabled(any);
  copyAll_->setEnabled(any);
  const std::size_t n = model_->Items().Size();
  count_->setText(!any ? QString()
                       : QString::number(n) + (n == 1 ? QStringLiteral(" word")
                                                      : QStringLiteral(" words")));
}

}  // namespace lexoran
