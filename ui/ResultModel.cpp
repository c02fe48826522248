#include "ResultModel.h"

namespace lexoran {

void ResultModel::SetItems(ResultWords& items) {
  beginResetModel();
  items_.Swap(items);
  endResetModel();
  items.Clear();
}

int ResultModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(items_.Size());
}

QModelIndex ResultModel::index(int row, int column, const QModelIndex& parent) const {
  if (row < 0 || column != 0 || parent.isValid() || static_cast<std::size_t>(row) >= items_.Size())
    return {};
  return createIndex(row, column);
}

QVariant ResultModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount()) return {};
  const std::string_view item = items_.At(static_cast<std::size_t>(index.row()));
  return QString::fromLatin1(item.data(), static_cast<qsizetype>(item.size()));
}

}  // namespace lexoran
