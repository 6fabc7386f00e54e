#pragma once
// Copying page elements from any format of any kind into the format being edited, without the
// window: the kinds offered, the formats of a kind, the elements of a format with their ticks,
// and the copy, which takes the target's own fields from the target and every element field
// from the source by name.

#include "formats/format_store.h"
#include "formats/ticked_entries.h"

#include <QString>
#include <vector>

namespace kta::formats {

// One kind offered as a source: its label in the language and its page table.
struct CopyKind {
    QString label;
    QString table;
};
// The 22 kinds in the order of the kind list (its empty first entry not included).
std::vector<CopyKind> copyKinds(int language);

// One element of a source format, ticked to be copied.
struct CopyItem {
    qint64 IdAuto = 0;
    QString Titol;
    bool ticked = true;
};

// The copy window's state and work; its list's ticks and select button are those of
// TickedEntries.
class ElementCopier : public TickedEntries<CopyItem> {
public:
    // The target: the page table of the printout being edited and the format of the sheet.
    ElementCopier(FormatStore& store, QString targetTable, int targetNumber, QString targetName);

    const std::vector<CopyKind>& kinds() const { return kinds_; }
    // CbLlistat: 0 is the empty entry (no formats, no elements), 1 to 22 the kinds.
    void chooseKind(int entry);
    const QString& sourceTable() const { return sourceTable_; }
    // CbFormat: a first entry of one blank, then " number  name" per format.
    const QStringList& formatEntries() const { return formatEntries_; }
    void chooseFormat(int index);
    // The number an entry begins with; none for the blank entry.
    static std::optional<int> numberOf(const QString& entry);

    // The elements of the chosen format (never its settings row), each ticked at first.
    using Item = CopyItem;
    const std::vector<Item>& items() const { return entries_; }

    // Appends the ticked elements to the target format, in list order; one transaction. Gives
    // the rows added, or -1 when the database refused the copy (reported, nothing added).
    int copy();

private:
    FormatStore& store_;
    QString targetTable_;
    int targetNumber_;
    QString targetName_;
    std::vector<CopyKind> kinds_;
    QString sourceTable_;
    std::optional<int> sourceNumber_;
    QStringList formatEntries_;
};

} // namespace kta::formats
