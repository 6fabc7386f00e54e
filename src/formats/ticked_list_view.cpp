#include "formats/ticked_list_view.h"


#include <QListWidget>
#include <QSignalBlocker>

namespace kta::formats {

void showTickedEntries(QListWidget& list, const QStringList& texts, const std::vector<bool>& ticks)
{
    list.setUpdatesEnabled(false);
    {
        const QSignalBlocker block(&list);
        list.clear();
        for (int i = 0; i < texts.size(); ++i) {
            auto* item = new QListWidgetItem(texts[i], &list);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
            const bool ticked = static_cast<size_t>(i) < ticks.size() && ticks[static_cast<size_t>(i)];
            item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
        }
        if (list.count() > 0)
            list.setCurrentRow(0);
    }
    list.setUpdatesEnabled(true);
}

} // namespace kta::formats
