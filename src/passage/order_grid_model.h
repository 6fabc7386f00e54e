#pragma once
// The seven-column grid of the order-of-passage editor: a view model over the editor's typed
// rows, rendered in the current language with the row styles of headers.

#include <QAbstractTableModel>

namespace kta {

class OrderEditor;

class OrderGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit OrderGridModel(OrderEditor& editor, QObject* parent = nullptr);

    // The editor's rows changed: every row is shown again.
    void refresh();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    OrderEditor& editor_;
};

} // namespace kta
