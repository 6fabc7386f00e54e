/*
 * Copies elements from one format to another in three ordered steps: chooseKind() sets the source
 * table and lists its formats, chooseFormat() sets the format and lists its elements, and copy()
 * appends the ticked ones to the target. Each choice first clears what the later steps depend on,
 * so the ticks belong to the source now chosen. The target is fixed at construction. Failed reads
 * are only logged, while a failed copy is shown to the user.
 */
#include "formats/copy_elements.h"

#include "common/failure_guard.h"
#include "common/prompter.h"
#include "common/texts.h"
#include "formats/formats_texts.h"

namespace kta::formats {

namespace {

QString t(int n) { return Texts::get(n); }

} // namespace

// Pairs each caption, in language l, with the table it stands for; table names are not translated.
// The order matters to the caller, as chooseKind() finds the table by its place here. Captions are
// put together from single words, so word order and spacing depend on the language: language 3
// puts "individual" before the noun.
std::vector<CopyKind> copyKinds(int l)
{
    auto tx = [l](int n) { return Texts::get(n, l); };
    const QString sp = QStringLiteral(" ");
    const QString contest = tx(formatText::Contest) + QStringLiteral(" : ");
    const QString listingOf = tx(formatText::Listing) + sp + tx(formatText::OfWord) + sp;
    // "d'" is joined to the next word in Catalan only.
    const QString listingOfElided = tx(formatText::Listing) + sp + tx(formatText::OfElided) + (l == 1 ? QString() : sp);
    // Ends after "categories"; the entries that use it add their own second "of", plain or elided,
    // before the people listed.
    const QString categoriesOf = listingOf + tx(formatText::CategoriesWord).toLower() + sp;
    const QString classification = tx(formatText::Classification);
    return {
        {l == 3 ? tx(formatText::Individual) + sp + classification : classification + sp + tx(formatText::Individual),
         QStringLiteral("FormatIndividual")},
        {classification + sp + tx(formatText::Per) + sp + tx(formatText::Apparatuses).toLower(), QStringLiteral("FormatAparells")},
        {classification + sp + tx(formatText::Per) + sp + tx(formatText::Teams).toLower(), QStringLiteral("FormatEquips")},
        {tx(formatText::JudgesScores), QStringLiteral("FormatJutgesses")},
        {contest + tx(formatText::Gymnasts), QStringLiteral("FormatLlistatGim")},
        {contest + tx(formatText::Teams), QStringLiteral("FormatLlistatEquip")},
        {contest + tx(formatText::Coaches), QStringLiteral("FormatLlistatEntrena")},
        {contest + tx(formatText::JudgesWord), QStringLiteral("FormatLlistatJut")},
        {contest + tx(formatText::Groups), QStringLiteral("FormatLlistatGrup")},
        {contest + tx(formatText::TeamPenalties), QStringLiteral("FormatLlistatPenal")},
        {contest + tx(formatText::OrderOfPassage), QStringLiteral("FormatLlistatPas")},
        {contest + tx(formatText::ScoreSheets), QStringLiteral("FormatLlistatPaper")},
        {contest + tx(formatText::Withdrawals), QStringLiteral("FormatLlistatBaixes")},
        {tx(formatText::Contest) + QStringLiteral(" : Timing"), QStringLiteral("FormatLlistatTiming")},
        {listingOf + tx(formatText::Gymnasts).toLower(), QStringLiteral("FormatGeneralGim")},
        {tx(formatText::TeamsListing), QStringLiteral("FormatGeneralEquip")},
        {listingOf + tx(formatText::JudgesWord).toLower(), QStringLiteral("FormatGeneralJutges")},
        {listingOfElided + tx(formatText::Coaches).toLower(), QStringLiteral("FormatGeneralEntrena")},
        {categoriesOf + tx(formatText::OfWord) + sp + tx(formatText::Gymnasts).toLower(), QStringLiteral("FormatGeneralCateGim")},
        {listingOf + tx(formatText::Federations).toLower(), QStringLiteral("FormatGeneralFed")},
        {categoriesOf + tx(formatText::OfWord) + sp + tx(formatText::JudgesWord).toLower(), QStringLiteral("FormatGeneralCateJut")},
        {categoriesOf + tx(formatText::OfElided) + (l == 1 ? QString() : sp) + tx(formatText::Coaches).toLower(),
         QStringLiteral("FormatGeneralCateEnt")},
    };
}

// The captions are built once, in the language in force at this moment; a later change of language
// doesn't reach them. The store is held by reference and must outlive the copier.
ElementCopier::ElementCopier(FormatStore& store, QString targetTable, int targetNumber, QString targetName)
    : store_(store), targetTable_(std::move(targetTable)), targetNumber_(targetNumber), targetName_(std::move(targetName)),
      kinds_(copyKinds(Texts::language()))
{
}

// Entries count from 1, so 3 takes kinds_[2], "FormatEquips". Entry 0, or one past the end, leaves
// no source at all, and copy() then does nothing.
void ElementCopier::chooseKind(int entry)
{
    formatEntries_.clear();
    entries_.clear();
    sourceNumber_.reset();
    sourceTable_.clear();
    if (entry < 1 || entry > static_cast<int>(kinds_.size()))
        return;
    sourceTable_ = kinds_[static_cast<size_t>(entry - 1)].table;
    // A blank first entry stands for no format chosen: numberOf() finds no number in it. It is
    // also the only entry left when the names can't be read.
    formatEntries_ << QStringLiteral(" ");
    try {
        for (const auto& [id, name] : store_.formatNames(sourceTable_))
            formatEntries_ << QStringLiteral(" ") + QString::number(id) + QStringLiteral("  ") + name;
    } catch (const DbError&) {
        reportFailure(QStringLiteral("ElementCopier::chooseKind"), FailureReport::LogOnly);
    }
}

// Reads back the number that chooseKind() wrote into the entry: " 12  Nom" is trimmed, cut at the
// first space and gives 12. The two must change together, and the number must stay first.
std::optional<int> ElementCopier::numberOf(const QString& entry)
{
    const QString s = entry.trimmed();
    if (s.isEmpty())
        return std::nullopt;
    bool ok = false;
    const int n = s.section(QLatin1Char(' '), 0, 0).toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

// An index outside the list reads as an empty text, so it counts as no choice, like the blank
// entry. The source number is set before the rows are read; if that read fails the list is empty,
// and copy() stops there for want of ticked rows.
void ElementCopier::chooseFormat(int index)
{
    entries_.clear();
    selectNone_ = true;
    sourceNumber_ = numberOf(formatEntries_.value(index));
    if (!sourceNumber_)
        return;
    try {
        for (const Row& r : store_.formatRows(sourceTable_, *sourceNumber_))
            if (r.text(QStringLiteral("Tipus")) != print::SettingsTipus)
                entries_.push_back({r.value(QStringLiteral("IdAuto")).toLongLong(), r.text(QStringLiteral("Titol")), true});
    } catch (const DbError&) {
        reportFailure(QStringLiteral("ElementCopier::chooseFormat"), FailureReport::LogOnly);
        entries_.clear();
    }
}

// Gives 0 when there is nothing to copy, without calling the store, and -1 after a failure already
// shown to the user; a caller must tell these two apart. Otherwise the result is that of
// appendElements().
int ElementCopier::copy()
{
    if (!sourceNumber_)
        return 0;
    // Rows are passed by IdAuto, not by their place in the list, so unticked entries between them
    // don't matter.
    std::vector<qint64> rows;
    for (const Item& i : entries_)
        if (i.ticked)
            rows.push_back(i.IdAuto);
    if (rows.empty())
        return 0;
    try {
        return store_.appendElements(sourceTable_, *sourceNumber_, rows, targetTable_, targetNumber_, targetName_);
    } catch (const DbError& e) {
        Prompter::current().error(t(formatText::Control) + QLatin1Char(' ') + t(formatText::Format),
                                  Texts::join({t(formatText::NotSaved), e.message()}));
        return -1;
    }
}

} // namespace kta::formats
