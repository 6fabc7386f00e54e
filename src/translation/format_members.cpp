/*
 * Turns tab-separated rows into members: named, ordered lists of recipes, each tied to a table
 * index and its columns. readTranslationRows parses the text and lays out groups and judge seats;
 * translationMembers runs it on the built-in file, arranges the result by memberOrder and keeps it
 * for later calls. memberStatements then evaluates each recipe in the old and the new language,
 * giving the text pairs to run. Tables travel as indexes into formatTableNames, so that list and
 * the rows must agree.
 */
#include "translation/format_members.h"

#include "translation/translation_texts.h"

#include <QFile>
#include <QHash>

namespace kta {

namespace {

// The printout kinds whose formats are stored in a "Format" and a "Cos" table.
constexpr const char* Kinds[] = {
    "Individual",     "Aparells",       "Equips",         "Jutgesses",     "LlistatGim",    "LlistatEquip",
    "LlistatEntrena", "LlistatJut",     "LlistatGrup",    "LlistatPenal",  "LlistatPas",    "LlistatPaper",
    "GeneralGim",     "GeneralEquip",   "GeneralCateGim", "GeneralJutges", "GeneralFed",    "GeneralCateJut",
    "GeneralEntrena", "GeneralCateEnt", "LlistatBaixes",  "LlistatTiming"};

QString recipeText(int number) { return QStringLiteral("text %1").arg(number, 4, 10, QLatin1Char('0')); }

// Inverse of columnName, found by trying each listed column, with regard to letter case. A new
// enum value must be added to this list too, or rows that name it are refused.
FormatColumn columnNamed(const QString& name)
{
    for (FormatColumn c : {FormatColumn::Nom, FormatColumn::PosicioPaper, FormatColumn::Titol, FormatColumn::Tipus})
        if (columnName(c) == name)
            return c;
    throw RecipeError(QStringLiteral("unknown column: %1").arg(name).toStdString());
}

// A group's rows, to be laid on the table of the row that names it.
struct GroupRow {
    QList<FormatColumn> columns;
    TextRecipe recipe;
};

} // namespace

QString columnName(FormatColumn column)
{
    switch (column) {
    case FormatColumn::Nom:
        return QStringLiteral("Nom");
    case FormatColumn::PosicioPaper:
        return QStringLiteral("PosicioPaper");
    case FormatColumn::Titol:
        return QStringLiteral("Titol");
    case FormatColumn::Tipus:
        return QStringLiteral("Tipus");
    }
    return {};
}

const QStringList& formatTableNames()
{
    // The position matters: the two fixed names take 0 and 1, and kind k takes 2 + 2k for its
    // Format table and 3 + 2k for its Cos table. So FormatIndividual is 2, CosIndividual 3 and
    // FormatAparells 4; with 22 kinds the last index is 45.
    static const QStringList names = [] {
        QStringList n{QStringLiteral("FormatCap"), QStringLiteral("FormatPeu")};
        for (const char* k : Kinds)
            n << QStringLiteral("Format") + QLatin1String(k) << QStringLiteral("Cos") + QLatin1String(k);
        return n;
    }();
    return names;
}

const QStringList& memberOrder()
{
    // A member of the rows file whose name is not in this list, letter for letter, is left out by
    // translationMembers without an error. The order also affects the result, because a later
    // statement on the same table sees the texts that earlier ones wrote.
    static const QStringList order{
        QStringLiteral("Encapçalament"),
        QStringLiteral("PeuDePagina"),
        QStringLiteral("ClassificacioIndividual"),
        QStringLiteral("ClassificacioAparells"),
        QStringLiteral("ClassificacioEquips"),
        QStringLiteral("ClassificacioNotesJutgesses"),
        QStringLiteral("CompeticioLlistatGimnastes"),
        QStringLiteral("CompeticioLlistatBaixes"),
        QStringLiteral("CompeticioLlistatEquips"),
        QStringLiteral("CompeticioLlistatEntrenadors"),
        QStringLiteral("CompeticioLlistatJutgesses"),
        QStringLiteral("CompeticioLlistatGrups"),
        QStringLiteral("CompeticioLlistatPenal"),
        QStringLiteral("CompeticioOrdreDePas"),
        QStringLiteral("CompeticioTiming"),
        QStringLiteral("CompeticioActesDePuntuacio"),
        QStringLiteral("GeneralLlistatGimnastes"),
        QStringLiteral("GeneralLlistatEquips"),
        QStringLiteral("GeneralLlistatJutgesses"),
        QStringLiteral("GeneralLlistatEntrenadors"),
        QStringLiteral("GeneralLlistatCategoriesGimnastes"),
        QStringLiteral("GeneralLlistatFederacions"),
        QStringLiteral("GeneralLlistatCategoriaJutgesses"),
        QStringLiteral("GeneralLlistatCategoriaEsntrenadors"),
    };
    return order;
}

QList<TextRecipe> judgeSeatRecipes()
{
    using namespace translationText;
    QList<TextRecipe> out;
    const int apparatus[] = {Vault, Bars, Beam, Floor};
    const int fields[] = {Name, Team, Federation};
    for (int a : apparatus) {
        const int seats = a == Floor ? 11 : 9;
        for (int seat = 1; seat <= seats; ++seat) {
            QString seatText;
            // Seats map to roles in blocks: 1 and 2 are expert judges 1 and 2, 3 to 8 are judges 1
            // to 6, 9 is the line judge on vault and the time judge elsewhere, and 10 and 11,
            // reached on floor alone, are line judges 1 and 2.
            if (seat <= 2)
                seatText = QStringLiteral("%1 & \" - %2\"").arg(recipeText(OfExpertJudge)).arg(seat);
            else if (seat <= 8)
                seatText = QStringLiteral("%1 & \" - %2\"").arg(recipeText(OfJudgeNumber)).arg(seat - 2);
            else if (seat == 9 && a == Vault) // the line judge without its number sign
                seatText = QStringLiteral("Left(%1, Len(%1) - 2)").arg(recipeText(OfLineJudge));
            else if (seat == 9)
                seatText = recipeText(OfTimeJudge);
            else
                seatText = QStringLiteral("%1 & \" - %2\"").arg(recipeText(OfLineJudge)).arg(seat - 9);
            // Seat 3 on bars with the name field becomes "[" & UCase(text 0067) & "] : " & text
            // 0562 & " " & text 0732 & " - 1", in English "[BARS] : Name of the Judge nº - 1".
            for (int f : fields)
                out << TextRecipe::parse(QStringLiteral("\"[\" & UCase(%1) & \"] : \" & %2 & \" \" & %3")
                                             .arg(recipeText(a), recipeText(f), seatText));
        }
    }
    return out;
}

QList<TranslationMember> readTranslationRows(const QString& text)
{
    // Filled during the same pass that uses it, so a group's @ rows must stand above the first row
    // that names the group.
    QHash<QString, QList<GroupRow>> groups;
    QList<TranslationMember> members;
    const QStringList& tables = formatTableNames();
    int lineNumber = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        ++lineNumber;
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList f = line.split(QLatin1Char('\t'));
        if (f.size() < 5)
            throw RecipeError(QStringLiteral("line %1: too few fields").arg(lineNumber).toStdString());
        const QString& member = f[0];
        const QString& columns = f[2];
        const bool systemOnly = f[3] == QLatin1String("system");
        if (!f[3].isEmpty() && !systemOnly)
            throw RecipeError(QStringLiteral("line %1: unknown limit").arg(lineNumber).toStdString());

        QList<FormatColumn> cols;
        // The words group and seats are keywords in this field, not column names; columnNamed
        // would throw on them.
        if (columns != QLatin1String("group") && columns != QLatin1String("seats"))
            for (const QString& c : columns.split(QLatin1Char(' ')))
                cols << columnNamed(c);

        if (member.startsWith(QLatin1Char('@'))) {
            groups[member.mid(1)].append(GroupRow{cols, TextRecipe::parse(f[4])});
            continue;
        }

        const int table = static_cast<int>(tables.indexOf(f[1]));
        if (table < 0)
            throw RecipeError(QStringLiteral("line %1: unknown table %2").arg(lineNumber).arg(f[1]).toStdString());
        // Only neighbouring rows with the same name share an entry. A name that returns after
        // another member starts a second entry, and translationMembers joins the two.
        if (members.isEmpty() || members.last().name != member)
            members.append(TranslationMember{member, {}});
        QList<TranslationRow>& rows = members.last().rows;

        if (columns == QLatin1String("group")) {
            if (!groups.contains(f[4]))
                throw RecipeError(QStringLiteral("line %1: unknown group %2").arg(lineNumber).arg(f[4]).toStdString());
            for (const GroupRow& g : groups.value(f[4]))
                rows.append(TranslationRow{table, g.columns, false, g.recipe, {}});
        } else if (columns == QLatin1String("seats")) {
            for (const TextRecipe& r : judgeSeatRecipes())
                rows.append(TranslationRow{table, {FormatColumn::Titol, FormatColumn::Tipus}, systemOnly, r, {}});
        } else {
            rows.append(TranslationRow{table, cols, systemOnly, TextRecipe::parse(f[4]), f.value(5)});
        }
    }
    return members;
}

const QList<TranslationMember>& translationMembers()
{
    // Built on the first call. If a row throws RecipeError the static stays unset, and the next
    // call reads the file again. When the resource cannot be opened, each name still gets an
    // entry, with no rows.
    static const QList<TranslationMember> members = [] {
        QFile file(QStringLiteral(":/translation/format_texts.tsv"));
        QList<TranslationMember> read;
        if (file.open(QIODevice::ReadOnly))
            read = readTranslationRows(QString::fromUtf8(file.readAll()));
        QList<TranslationMember> ordered;
        for (const QString& name : memberOrder()) {
            TranslationMember m{name, {}};
            for (const TranslationMember& r : read)
                if (r.name == name)
                    m.rows += r.rows;
            ordered.append(m);
        }
        return ordered;
    }();
    return members;
}

const TranslationMember* translationMember(const QString& name)
{
    for (const TranslationMember& m : translationMembers())
        if (m.name == name)
            return &m;
    return nullptr;
}

QList<FormatStatement> memberStatements(const TranslationMember& member, int oldLanguage, int newLanguage)
{
    QList<FormatStatement> out;
    for (const TranslationRow& row : member.rows) {
        // Both texts are worked out once for the row and shared by its columns, so a row on Titol
        // and Tipus gives two statements, Titol first. An empty old text is passed on here and
        // skipped by runFormatStatements.
        const QString newText = row.recipe.evaluate(newLanguage);
        const QString oldText = row.recipe.evaluate(oldLanguage);
        for (FormatColumn c : row.columns)
            out.append(FormatStatement{row.table, c, row.systemOnly, newText, oldText});
    }
    return out;
}

} // namespace kta
