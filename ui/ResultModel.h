#pragma once
// The result list's items as a list model: the words of one search, swapped
// in whole, so that a list of every word in the dictionary appears in one
// model reset rather than one row insertion per word.

#include <QAbstractListModel>

#include "ResultWords.h"

namespace lexoran {

class ResultModel : public QAbstractListModel {
  Q_OBJECT

 public:
  using QAbstractListModel::QAbstractListModel;

  /// Shows `items` in one reset; `items` gets the old list, emptied.
  void SetItems(ResultWords& items);
  const ResultWords& Items() const { return items_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  // The view asks for an index of every row when it lays out a new list;
  // the base class's bounds check costs three virtual calls each time.
  QModelIndex index(int row, int column = 0, const QModelIndex& parent = {}) const override;
  /// Items are single-byte text, shown as Latin-1.
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

 private:
  ResultWords items_;
};

}  // namespace lexoran
