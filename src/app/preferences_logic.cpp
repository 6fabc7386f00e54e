#include "preferences_logic.h"

#include "app/app_texts.h"
#include "common/database.h"
#include "common/program_files.h"
#include "common/row_table.h"
#include "common/score.h"
#include "common/texts.h"

#include <QFileInfo>
#include <algorithm>
#include <memory>

namespace kta {

// --- Team values ---

TeamValues readTeamValues(Database& templ)
{
    TeamValues v;
    const std::optional<Row> first =
        templ.firstRow(QStringLiteral("Dades"), {QStringLiteral("NumGm"), QStringLiteral("NumPar"), QStringLiteral("NumNt"),
                                                 QStringLiteral("SelNotesEquips"), QStringLiteral("NumNotesEquips")});
    if (!first)
        return v;
    const Row& r = *first;
    v.NumGm = r.value(QStringLiteral("NumGm")).toInt();
    v.NumPar = r.value(QStringLiteral("NumPar")).toInt();
    v.NumNt = r.value(QStringLiteral("NumNt")).toInt();
    v.SelNotesEquips = r.value(QStringLiteral("SelNotesEquips")).toInt() != 0;
    v.NumNotesEquips = r.value(QStringLiteral("NumNotesEquips")).toInt();
    return v;
}

void writeTeamValues(Database& templ, const TeamValues& v)
{
    Transaction t(templ);
    templ.updateFirstRow(QStringLiteral("Dades"),
                         {QStringLiteral("NumGm"), QStringLiteral("NumPar"), QStringLiteral("NumNt"),
                          QStringLiteral("NumNotesEquips"), QStringLiteral("SelNotesEquips")},
                         {v.NumGm, v.NumPar, v.NumNt, v.NumNotesEquips, v.SelNotesEquips ? 1 : 0});
    t.commit();
}

QList<int> TeamOptionsModel::List::entries() const
{
    QList<int> out;
    for (int i = first; i <= last; ++i)
        out << i;
    return out;
}

void TeamOptionsModel::refill(List& list, int first, int last)
{
    list.first = first;
    list.last = std::max(first, last);
    list.value = std::clamp(list.value, list.first, list.last);
}

TeamOptionsModel::TeamOptionsModel(const TeamValues& stored) : stored_(stored), selectBest_(stored.SelNotesEquips)
{
    notes_.value = stored.NumNotesEquips;
    refill(notes_, 1, 4 * stored.NumNt);
    gm_.value = stored.NumGm;
    refill(gm_, stored.NumPar, 10);
    par_.value = stored.NumPar;
    refill(par_, stored.NumNt, stored.NumGm);
    nt_.value = stored.NumNt;
    refill(nt_, 1, stored.NumPar);
}

void TeamOptionsModel::chooseGymnasts(int value)
{
    gm_.value = std::clamp(value, gm_.first, gm_.last);
    refill(par_, nt_.value, gm_.value);
}

void TeamOptionsModel::chooseCompeting(int value)
{
    par_.value = std::clamp(value, par_.first, par_.last);
    refill(gm_, par_.value, 10);
    refill(nt_, 1, par_.value);
}

void TeamOptionsModel::chooseCounting(int value)
{
    nt_.value = std::clamp(value, nt_.first, nt_.last);
    refill(par_, nt_.value, gm_.value);
    const int previous = notes_.value;
    const int entries = 4 * nt_.value;
    int chosen;
    if (previous >= entries)
        chosen = entries;
    else if (entries < stored_.NumNotesEquips)
        chosen = previous;
    else
        chosen = stored_.NumNotesEquips;
    notes_.value = chosen;
    refill(notes_, 1, entries);
}

void TeamOptionsModel::chooseBest(int value) { notes_.value = std::clamp(value, notes_.first, notes_.last); }

TeamValues TeamOptionsModel::values() const
{
    return TeamValues{gm_.value, par_.value, nt_.value, selectBest_, notes_.value};
}

bool TeamOptionsModel::teamListsChanged() const
{
    return gm_.value != stored_.NumGm || par_.value != stored_.NumPar || nt_.value != stored_.NumNt;
}

// --- Language-dependent stored texts ---

QString noValueText(int language)
{
    return Texts::get(appText::NoneEntry, language);
}

std::optional<QString> relabelNameFormat(const QString& format, int language)
{
    const int code = valWhole<int>(format.left(2));
    if (code < 1 || code > 11)
        return std::nullopt;
    // Codes 1 to 11 carry texts 561 to 571.
    constexpr int FirstLabel = appText::FullNameFormat;
    return QStringLiteral("%1 - ").arg(code, 2) + Texts::get(FirstLabel + code - 1, language);
}

QList<QString> contestNames(int language)
{
    const QString b1 = Texts::get(appText::Contest, language);
    const QString modified = Texts::get(appText::Modified, language);
    const QString b2 = language == 3 ? modified + QLatin1Char(' ') + b1 : b1 + QLatin1Char(' ') + modified;
    return {b1 + QStringLiteral(" I"), b1 + QStringLiteral(" II"), b1 + QStringLiteral(" III"),
            b1 + QStringLiteral(" IV"), b2 + QStringLiteral(" I"), b2 + QStringLiteral(" II")};
}

void translateCompetitionGroups(Database& competition, int language)
{
    const QString target = noValueText(language);
    for (int i = 1; i <= Texts::Languages; ++i) {
        if (i == language)
            continue;
        // (no index keeps the groups of a competition apart: a plain change, which a server takes too)
        competition.exec(QStringLiteral("UPDATE Grups SET Grup = ? WHERE Grup = ?"), {target, noValueText(i)});
    }
    if (!competition.scalar(QStringLiteral("SELECT 1 FROM Grups WHERE Grup = ? LIMIT 1"), {target}).isValid())
        competition.exec(QStringLiteral("INSERT INTO Grups (Grup) VALUES (?)"), {target});
}

void translateTemplateGroups(Database& templ, int oldLanguage, int newLanguage)
{
    templ.exec(QStringLiteral("UPDATE OR IGNORE Grups SET Grup = ? WHERE Grup = ?"),
               {noValueText(newLanguage), noValueText(oldLanguage)});
}

namespace {

struct MasterTable {
    const char* name;
    QList<const char*> flags; // set true on the added no-value row
};

const QList<MasterTable>& masterTables()
{
    static const QList<MasterTable> tables = {
        {"Categoria", {"Fem", "Mas", "Rit", "Air", "Tra"}},
        {"CategoriaEntrena", {"Selec"}},
        {"CategoriaJut", {"Selec"}},
        {"Club", {"Fem", "Mas", "Rit", "Air", "Tra", "Selec"}},
        {"Federacio", {"Selec"}},
    };
    return tables;
}

} // namespace

void translateMasterLists(Database& general, int language)
{
    // The name-format recipe.
    RowTable formats = RowTable::read(general, QStringLiteral("FormatCognoms"), {QStringLiteral("Format")});
    for (int row = 0; row < formats.size(); ++row)
        if (const auto relabelled = relabelNameFormat(formats.text(row, 0), language))
            formats.set(row, 0, *relabelled);
    formats.save(general);

    // The no-value rows.
    const QString target = noValueText(language);
    for (const MasterTable& t : masterTables()) {
        const QString table = Database::quoted(QString::fromLatin1(t.name));
        for (int i = 1; i <= Texts::Languages; ++i) {
            if (i == language)
                continue;
            general.exec(QStringLiteral("UPDATE OR IGNORE ") + table + QStringLiteral(" SET ") + table +
                             QStringLiteral(" = ? WHERE ") + table + QStringLiteral(" = ?"),
                         {target, noValueText(i)});
        }
        if (general.scalar(QStringLiteral("SELECT 1 FROM ") + table + QStringLiteral(" WHERE ") + table +
                               QStringLiteral(" = ? LIMIT 1"),
                           {target})
                .isValid())
            continue;
        QStringList columns{table};
        QStringList marks{QStringLiteral("?")};
        QVariantList values{target};
        for (const char* flag : t.flags) {
            const QString column = QString::fromLatin1(flag);
            if (!general.hasColumn(QString::fromLatin1(t.name), column))
                continue;
            columns << Database::quoted(column);
            marks << QStringLiteral("?");
            values << 1;
        }
        general.exec(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + columns.join(QLatin1Char(',')) +
                         QStringLiteral(") VALUES (") + marks.join(QLatin1Char(',')) + QStringLiteral(")"),
                     values);
    }

    // The six contest names; rows after the sixth stay.
    const QList<QString> names = contestNames(language);
    RowTable contests = RowTable::read(general, QStringLiteral("Concurs"), {QStringLiteral("Concurs")});
    for (int i = 0; i < names.size(); ++i)
        contests.set(i < contests.size() ? i : contests.append(), 0, names[i]);
    contests.save(general);
}

void switchLanguage(const LanguageSwitchFiles& files, int oldLanguage, int newLanguage,
                    const std::function<void(Database& formats, int oldLanguage, int newLanguage)>& formatTranslation)
{
    // Every file is opened and changed inside its own transaction first; the commits come
    // only when all the work succeeded.
    std::unique_ptr<Database> formats, templ, competition, general;
    std::unique_ptr<Transaction> tFormats, tTempl, tCompetition, tGeneral;

    if (formatTranslation && QFileInfo::exists(files.formats)) {
        formats = Database::open(files.formats, files.password);
        tFormats = std::make_unique<Transaction>(*formats);
        formatTranslation(*formats, oldLanguage, newLanguage);
    }
    if (!files.templ.isEmpty()) {
        templ = Database::open(files.templ, files.competitionPassword);
        tTempl = std::make_unique<Transaction>(*templ);
        translateTemplateGroups(*templ, oldLanguage, newLanguage);
    }

    if (!files.competition.isEmpty()) {
        competition = openCompetitionAt(files.competition, files.competitionPassword);
        tCompetition = std::make_unique<Transaction>(*competition);
        translateCompetitionGroups(*competition, newLanguage);
    }

    if (!files.general.isEmpty()) {
        general = Database::open(files.general, files.password);
        tGeneral = std::make_unique<Transaction>(*general);
        translateMasterLists(*general, newLanguage);
    }

    if (tGeneral)
        tGeneral->commit();
    if (tCompetition)
        tCompetition->commit();
    if (tTempl)
        tTempl->commit();
    if (tFormats)
        tFormats->commit();
}

QList<QString> firstRunCategories(int language)
{
    switch (language) {
    case 2:
        return {QStringLiteral("Benjamín"), QStringLiteral("Alevín"), QStringLiteral("Infantil"),
                QStringLiteral("Junior"), QStringLiteral("Senior")};
    case 3:
        return {QStringLiteral("Lavel  8"), QStringLiteral("Lavel  9"), QStringLiteral("Lavel 10"),
                QStringLiteral("Junior"), QStringLiteral("Senior")};
    case 4:
        return {QStringLiteral("Pré-Infantil Iniciante"), QStringLiteral("Pré-Infantil Intermediário"),
                QStringLiteral("Infantil"), QStringLiteral("Juvenil"), QStringLiteral("Adulto")};
    default:
        return {QStringLiteral("Benjamí"), QStringLiteral("Aleví"), QStringLiteral("Infantil"),
                QStringLiteral("Junior"), QStringLiteral("Senior")};
    }
}

void addFirstRunCategories(Database& general, int language)
{
    Transaction t(general);
    for (const QString& name : firstRunCategories(language)) {
        // A name already listed stays as it is (the name is the table's key).
        general.exec(QStringLiteral("INSERT OR IGNORE INTO Categoria (Categoria, Selec, Fem, Grup) VALUES (?, 1, 1, 0)"),
                     {name});
    }
    t.commit();
}

} // namespace kta
