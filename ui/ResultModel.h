#pragma once
// The result list's items as a list model: one vector of byte strings,
// swapped in whole, so that a list of every word in the dictionary appears
// in one model reset rather than one row insertion per word.

#include <QAbstractListModel>
#include <string>
#include <vector>

namespace lexoran {

class ResultModel : public QAbstractListModel {
  Q_OBJECT

 public:
  using QAbstractListModel::QAbstractListModel;

  /// Replaces every item in one reset.
  void SetItems(std::vector<std::string> items);
  const std::vector<std::string>& Items() const { return items_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  /// Items are single-byte text, shown as Latin-1.
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

 private:
  std::vector<std::string> items_;
};

}  // namespace lexoran
