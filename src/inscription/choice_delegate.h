#pragma once
// A grid cell chosen from a drop-down list (no typing): the list opens on the cell's value and
// the entry picked is written into the cell as it is picked. A caption given heads the list.

#include "input/cell_lists.h"
#include "input/cell_refusal.h"

#include <QComboBox>
#include <QStringList>
#include <QStyledItemDelegate>

namespace kta {

class ChoiceDelegate : public QStyledItemDelegate {
public:
    ChoiceDelegate(QStringList choices, QObject* parent, QString caption = {})
        : QStyledItemDelegate(parent), choices_(std::move(choices)), caption_(std::move(caption))
    {
        cellLists::markListDelegate(this); // F4 and Alt+Down drop the list
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* box = new QComboBox(parent);
        box->setObjectName(QStringLiteral("SdCate"));
        if (!caption_.isEmpty())
            cellLists::showInColumns(box, {{caption_}});
        box->addItems(choices_);
        cellLists::passTabs(box);
        cellLists::storeEachPick(box, const_cast<ChoiceDelegate*>(this));
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* box = static_cast<QComboBox*>(editor);
        box->setCurrentIndex(box->findText(index.data(Qt::EditRole).toString()));
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        auto* box = static_cast<QComboBox*>(editor);
        if (cellRefusal::pending(box))
            return;
        const cellRefusal::CommitScope scope(box, index); // a refusal of the write is told once
        if (box->currentIndex() >= 0 && box->currentText() != index.data(Qt::EditRole).toString())
            model->setData(index, box->currentText(), Qt::EditRole);
    }

private:
    QStringList choices_;
    QString caption_;
};

} // namespace kta
