#pragma once
// The list of tickable entries of the align and the copy windows, filled from the entries' texts
// and ticks (a click on an entry and Enter tick or untick it: print::entriesToggleByClickAndEnter).

#include <QStringList>
#include <vector>

class QListWidget;

namespace kta::formats {

// Fills the list anew, one tickable row per text with its tick, the first row current; the
// list's signals are held meanwhile, so no change is reported back.
void showTickedEntries(QListWidget& list, const QStringList& texts, const std::vector<bool>& ticks);

// The same from entries with a `ticked` field, each shown by its text.
template <typename Entries, typename TextOf>
void showTickedEntries(QListWidget& list, const Entries& entries, TextOf textOf)
{
    QStringList texts;
    std::vector<bool> ticks;
    for (const auto& e : entries) {
        texts << textOf(e);
        ticks.push_back(e.ticked);
    }
    showTickedEntries(list, texts, ticks);
}

} // namespace kta::formats
