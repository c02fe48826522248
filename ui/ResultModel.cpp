#include "ResultModel.h"

namespace lexoran {

void ResultModel::SetItems(std::vector<std::string> items) {
  beginResetModel();
  items_.swap(items);
  endResetModel();
}

int ResultModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(items_.size());
}

QVariant ResultModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount()) return {};
  const std::string& item = items_[static_cast<std::size_t>(index.row())];
  return QString::fromLatin1(item.data(), static_cast<qsizetype>(item.size()));
}

}  // namespace lexoran
