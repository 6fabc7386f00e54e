#pragma once
// ImCate, the group picker of the print window: which values of the chosen sort (teams,
// categories or groups) get pages of their own. A check list with every entry ticked, OK,
// Cancel and a button that selects or clears every entry.

#include <QDialog>
#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;

namespace kta::print {

class SelectAllButton;

class ImCate : public QDialog {
    Q_OBJECT
public:
    // entries: the values offered, every one ticked; heading: the label over the list.
    ImCate(const QStringList& entries, const QString& heading, QWidget* parent = nullptr);

    // The ticked entries, in the list's order.
    QStringList chosen() const;

    QLabel* LbTitol = nullptr;
    QListWidget* LsImSeleccio = nullptr;
    SelectAllButton* BtSelec = nullptr;
    QPushButton* BtAcceptar = nullptr;
    QPushButton* BtCancelar = nullptr;
};

} // namespace kta::print
