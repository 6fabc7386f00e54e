#include "printing/check_list.h"

#include "common/texts.h"
#include "printing/printing_texts.h"

#include <QEvent>
#include <QKeyEvent>
#include <QListWidget>

namespace kta::print {

namespace {

class EnterToggles : public QObject {
public:
    explicit EnterToggles(QListWidget* list) : QObject(list), list_(list) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != list_ || event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        if (QListWidgetItem* item = list_->currentItem())
            item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        return true;
    }

private:
    QListWidget* list_;
};

} // namespace

SelectAllButton::SelectAllButton(QWidget* parent) : QPushButton(parent)
{
    setAutoDefault(false);
    offerClearing(true);
}

void SelectAllButton::offerClearing(bool clears)
{
    clears_ = clears;
    setText(clears ? Texts::get(printText::NoneWord) + QStringLiteral(" &") + Texts::get(printText::SelectedWord)
                   : QStringLiteral("&") + Texts::get(printText::Select) + QLatin1Char(' ') + Texts::get(printText::AllWord));
}

void enterTogglesCurrentEntry(QListWidget* list)
{
    list->installEventFilter(new EnterToggles(list));
}

void backToFirstEntry(QListWidget* list)
{
    if (list->count() > 0)
        list->setCurrentRow(0);
    list->setFocus();
}

} // namespace kta::print
