/*
 * Works out the layout of a plain copy of a competition or query file: which tables and columns
 * go, what the others are called in the chosen language and in which order the columns stand.
 * plainCopyPlan picks one of two sets of tables, written below as literals with a recipe for each
 * name; copyName turns the recipes into names while the plan is built, so a plan holds for one
 * language. copyColumns then fits one table's plan to the columns that are present, settling their
 * order and any name clash. Nothing here opens a database: the functions only hand back plans and
 * lists.
 */
#include "common/copy_layout.h"

#include "common/texts.h"

#include <algorithm>
#include <tuple>

namespace kta {

// Reads a recipe from left to right: four digits stand for a numbered text, a quoted part is taken
// literally and other characters are copied. So "Num_"0278 gives Num_ followed by text 278, and
// 0125_0068 gives texts 125 and 68 joined by an underscore.
QString copyName(const QString& recipe, int language)
{
    QString out;
    for (qsizetype i = 0; i < recipe.size();) {
        const QChar c = recipe.at(i);
        if (c == QLatin1Char('"')) {
            // A quote left open takes the rest of the recipe. Digits meant for the name itself
            // must be quoted, as in 0068"_1", because a bare digit starts a text number.
            const qsizetype end = recipe.indexOf(QLatin1Char('"'), i + 1);
            out += recipe.mid(i + 1, (end < 0 ? recipe.size() : end) - i - 1);
            i = end < 0 ? recipe.size() : end + 1;
        } else if (c.isDigit()) {
            // The number takes exactly four characters, so its leading zeros are needed: 0068 is
            // text 68, but 68_1 would be taken whole and read as 0.
            QString text = Texts::get(recipe.mid(i, 4).toInt(), language);
            i += 4;
            // The marks change only the text just before them, in the order they are written: ~
            // turns its spaces into underscores, & takes out its access key.
            while (i < recipe.size() && (recipe.at(i) == QLatin1Char('~') || recipe.at(i) == QLatin1Char('&'))) {
                if (recipe.at(i) == QLatin1Char('~'))
                    text.replace(QLatin1Char(' '), QLatin1Char('_'));
                else
                    text = Texts::withoutAccessKey(text);
                ++i;
            }
            out += text;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

namespace {

// One column's rule as a literal. A position counts from 1; 0 asks for no place, so the column is
// renamed but sorted by where it already stands.
struct F {
    const char* field;
    int position;
    const char* recipe;
};

// Builds the plan of a table that stays. Columns named in neither list are kept under their own
// names by copyColumns, so a column that must not reach the copy has to be listed in deleted.
TablePlan table(const char* name, std::initializer_list<const char*> deleted, std::initializer_list<F> fields,
                const char* recipe, int language, const char* dropIndex = "")
{
    TablePlan t;
    t.table = QString::fromLatin1(name);
    t.dropIndex = QString::fromLatin1(dropIndex);
    for (const char* d : deleted)
        t.deleted << QString::fromLatin1(d);
    for (const F& f : fields)
        t.fields << FieldPlan{QString::fromLatin1(f.field), f.position, copyName(QString::fromUtf8(f.recipe), language)};
    t.name = recipe ? copyName(QString::fromUtf8(recipe), language) : QString();
    return t;
}

TablePlan dropped(const char* name)
{
    TablePlan t;
    t.table = QString::fromLatin1(name);
    t.drop = true;
    return t;
}

// The gymnasts' identity, the same in the gymnasts' and the withdrawals' tables.
constexpr F kPerson[] = {
    {"Licencia", 1, "0419"}, {"cognoms", 2, "0143"}, {"categoria", 3, "0093"}, {"Dataneix", 4, "0234"},
    {"Club", 5, "0117"},     {"Fed", 6, "0269_0268"}, {"NoEquip", 7, "0471_0472_0117"}, {"Dorsal", 8, "0473"},
    {"Grup", 9, "0235"},
};

// Fills in the plan of a competition file. A table whose list was not asked for is planned as
// dropped rather than left out, so each table named here has an entry either way.
void competition(CopyPlan& p, int l, const CopyLists& k)
{
    p.tables << dropped("Concurs") << dropped("Grups") << dropped("PenEquip");
    p.tables << (k.coaches ? table("Entrenador", {"Licencia"},
                                   {{"Entrenador", 0, "0145"}, {"Equip", 0, "0117"}, {"Federacio", 0, "0268"},
                                    {"Fed", 0, "0269_0268"}},
                                   "0270", l, "Entrenador_Licencia")
                           : dropped("Entrenador"));
    p.tables << (k.judges ? table("Jutges", {"SiNoRes", "TipusCom"},
                                  {{"Nom", 0, "0144"}, {"NumJut", 0, "0093"}, {"Aparell", 0, "0278"},
                                   {"NumAparell", 0, "\"Num_\"0278"}, {"Club", 0, "0117"}, {"Fed", 0, "0269_0268"}},
                                  "0194", l)
                          : dropped("Jutges"));
    // The nine numbered columns are given the front places in this order; Institucio and EXEELE
    // are only renamed.
    p.tables << (k.workingOrder
                     ? table("Rot", {"CTCEXE", "CTCEXE2", "HEscalfament", "HCompeticio"},
                             {{"OrdrePas", 1, "0754~"}, {"Subdivisio", 2, "0319"}, {"Rotacio", 3, "0318"},
                              {"Aparell", 4, "0753"}, {"Num", 5, "0696"}, {"Nom", 6, "0143"}, {"Club", 7, "0117"},
                              {"Categoria", 8, "0093"}, {"Grup", 9, "0235"}, {"Institucio", 0, "0950"},
                              {"EXEELE", 0, "\"Time\""}},
                             "0754~", l)
                     : dropped("Rot"));
    p.tables << (k.timetable ? table("Horari", {},
                                     {{"Subdivisio", 0, "0319"}, {"Rotacio", 0, "0318"}, {"HE", 0, "0756~"},
                                      {"HC", 0, "0757~"}},
                                     "0310", l)
                             : dropped("Horari"));
    if (k.withdrawals) {
        // kPerson is an array and cannot be passed as table's initializer list, so the plan starts
        // without fields and they are added one by one.
        TablePlan t = table("Baixes", {}, {}, "0215&", l);
        for (const F& f : kPerson)
            t.fields << FieldPlan{QString::fromLatin1(f.field), f.position, copyName(QString::fromUtf8(f.recipe), l)};
        p.tables << t;
    } else {
        p.tables << dropped("Baixes");
    }
    // The four lists share this table, so one of them is enough to keep it. Its columns are then
    // the same whichever was asked for.
    if (k.gymnasts || k.individual || k.teams || k.apparatus) {
        TablePlan t = table("gim", {}, {}, "0069", l, "gim_Licencia");
        for (const F& f : kPerson)
            t.fields << FieldPlan{QString::fromLatin1(f.field), f.position, copyName(QString::fromUtf8(f.recipe), l)};
        // The positions go on from kPerson's 1 to 9, so the results follow the identity columns. A
        // field added to kPerson with position 10 would share its place with Salt1.
        const F results[] = {
            {"Salt1", 10, "0068\"_1\""},     {"Salt2", 11, "0068\"_2\""},    {"TotalSalt", 12, "0125_0068"},
            {"Parale", 13, "0067"},          {"Barra", 14, "0066"},          {"Terra", 15, "0065"},
            {"Total", 16, "0125_0143"},      {"RanSal", 17, "0119_0068"},    {"RanPar", 18, "0119_0067"},
            {"RanBar", 19, "0119_0066"},     {"RanTer", 20, "0119_0065"},    {"RanTot", 21, "0119_0125"},
            {"EquipSal", 22, "0117_0068"},   {"EquipPar", 23, "0117_0067"},  {"EquipBar", 24, "0117_0066"},
            {"EquipTer", 25, "0117_0065"},   {"EquipTot", 26, "0143_0125_0117"}, {"EquipTotal", 27, "0475_0117"},
            {"PenEquip", 28, "0474_0117"},   {"ClasMillor", 29, "0125_0117"}, {"RanSal2", 0, "0119_0068\" 2\""},
            {"TotalSalt2", 0, "0125_0068\" 2\""}, {"RanEquip", 0, "0119_0117"}, {"Institucio", 0, "0950"},
            {"Desempat", 0, "\"Time\""},
        };
        for (const F& f : results)
            t.fields << FieldPlan{QString::fromLatin1(f.field), f.position, copyName(QString::fromUtf8(f.recipe), l)};
        p.tables << t;
    } else {
        p.tables << dropped("gim");
    }
    // Kept whatever lists were asked for; only the title, the place and the date get new names.
    p.tables << table("Dades", {"Concurs", "NumGm", "NumNt", "Compe", "TipusRot", "NumPar", "1LogoNom", "Versio", "RanquinCat"},
                      {{"Titol", 0, "0063"}, {"Lloc", 0, "0469"}, {"Data", 0, "0470"}}, "0063", l);
}

// Fills in the plan of a query file. It takes no lists, so the same tables are kept or dropped on
// each call.
void query(CopyPlan& p, int l)
{
    p.tables << dropped("Concurs") << dropped("Vincles");
    p.tables << table("Dades",
                      {"Concurs", "NumGm", "NumNt", "NumPar", "NomAcumulat", "PathAcumulat", "1LogoNom", "Model", "Versio",
                       "SiPuntsCate", "SiPuntsApa", "Criteri", "RanquinCat", "OpNotes", "ChExclou", "ChValor", "TxNum",
                       "Duplicar", "MarcarExcloses"},
                      {{"Titol", 0, "0064"}, {"SiNoPunts", 0, "0477_0123"}}, "0064", l);
    p.tables << table("Competicio", {"Path"},
                      {{"Competicio", 0, "0063"}, {"Lloc", 0, "0469"}, {"Data", 0, "0470"},
                       {"Id_Compe", 0, "\"Id_\"0063"}},
                      "0479", l);
    // No field here has a position, so the columns that stay keep the order they have in the file.
    p.tables << table("Notes", {"Dataneix", "categoria", "Club", "Fed"},
                      {{"Competicio", 0, "0063"},        {"cognoms", 0, "0143"},          {"Concurs", 0, "0478"},
                       {"Salt", 0, "0068"},              {"Parale", 0, "0067"},           {"Barra", 0, "0066"},
                       {"Terra", 0, "0065"},             {"Total", 0, "0125"},            {"PuntSal", 0, "0123_0068"},
                       {"PuntPar", 0, "0123_0067"},      {"PuntBar", 0, "0123_0066"},     {"PuntTer", 0, "0123_0065"},
                       {"PuntTot", 0, "0123_0125"},      {"RanSal", 0, "0119_0068"},      {"RanPar", 0, "0119_0067"},
                       {"RanBar", 0, "0119_0066"},       {"RanTer", 0, "0119_0065"},      {"RanTot", 0, "0119_0125"},
                       {"Licencia", 0, "0419"},          {"Id_Compe", 0, "\"Id_\"0063"},  {"SiNoNotaSal", 0, "0510_0511_0068"},
                       {"SiNoNotaPar", 0, "0510_0511_0067"}, {"SiNoNotaBar", 0, "0510_0511_0066"},
                       {"SiNoNotaTer", 0, "0510_0511_0065"}, {"SiNoNotaTotal", 0, "0510_0511_0125"},
                       {"SiNoPuntsSal", 0, "0510_0123_0068"}, {"SiNoPuntsPar", 0, "0510_0123_0067"},
                       {"SiNoPuntsBar", 0, "0510_0123_0066"}, {"SiNoPuntsTer", 0, "0510_0123_0065"},
                       {"SiNoPuntsTotal", 0, "0510_0123_0125"}, {"Exclou", 0, "0508_0509"}},
                      "0118_0479", l);
    // cognoms has no position and is sorted by where it stands: as the table's first column it
    // gets key 0 and stays ahead of Licencia, whose position 2 gives key 1.
    p.tables << table("gim", {"Dataneix", "EquipTotal", "PenEquip"},
                      {{"cognoms", 0, "0143"},           {"Licencia", 2, "0419"},          {"categoria", 3, "0093"},
                       {"Club", 4, "0117"},              {"Fed", 5, "0269_0268"},          {"TotalSalt", 6, "0068"},
                       {"Parale", 7, "0067"},            {"Barra", 8, "0066"},             {"Terra", 9, "0065"},
                       {"Total", 10, "0125"},            {"RanSal", 11, "0119_0068"},      {"RanPar", 12, "0119_0067"},
                       {"RanBar", 13, "0119_0066"},      {"RanTer", 14, "0119_0065"},      {"RanTot", 15, "0119_0125"},
                       {"EquipSal", 16, "0117_0068"},    {"EquipPar", 17, "0117_0067"},    {"EquipBar", 18, "0117_0066"},
                       {"EquipTer", 19, "0117_0065"},    {"EquipTot", 20, "0143_0125_0117"}, {"ClasMillor", 21, "0125_0117"},
                       {"NumCom", 22, "\"Num_\"0479"},   {"NumSal", 23, "\"Num_\"0068"},   {"NumPar", 24, "\"Num_\"0067"},
                       {"NumBar", 25, "\"Num_\"0066"},   {"NumTer", 26, "\"Num_\"0065"},   {"PuntSal", 27, "0123_0068"},
                       {"PuntPar", 28, "0123_0067"},     {"PuntBar", 29, "0123_0066"},     {"PuntTer", 30, "0123_0065"},
                       {"PuntTot", 31, "0123_0125"},     {"PuntEquipSal", 32, "0123_0117_0068"},
                       {"PuntEquipPar", 33, "0123_0117_0067"}, {"PuntEquipBar", 34, "0123_0117_0066"},
                       {"PuntEquipTer", 35, "0123_0117_0065"}, {"PuntEquipTot", 36, "0123_0143_0117"},
                       {"PuntEquipTotal", 37, "0123_0117_0125"}},
                      "0069", l, "Gim_Licencia");
}

} // namespace

CopyPlan plainCopyPlan(int language, bool isQuery, const CopyLists& lists)
{
    CopyPlan p;
    // The three "Yes_" flags carry the ticks of the gymnasts, withdrawals and coaches boxes, not
    // those of the ranking boxes their names recall: that is what readers of a copy take them for.
    p.flags = {{copyName(QStringLiteral("0477_0113"), language), lists.gymnasts ? 1 : 0},
               {copyName(QStringLiteral("0477_0353"), language), lists.withdrawals ? 1 : 0},
               {copyName(QStringLiteral("0477_0278"), language), lists.coaches ? 1 : 0},
               {copyName(QStringLiteral("0069_0354_0093"), language), lists.perCategory ? 1 : 0}};
    // For a query file the lists show only in the flags above.
    if (isQuery)
        query(p, language);
    else
        competition(p, language, lists);
    return p;
}

// Gives the columns to copy as pairs of old and new name, in their new order. It starts from the
// columns present, so a planned field the table lacks is passed over without an error. Names are
// matched without regard to case.
QList<std::pair<QString, QString>> copyColumns(const TablePlan& plan, const QStringList& present,
                                                QStringList* keptOldNames)
{
    auto same = [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; };
    // key is the place a column asks for, counted from 0. placed is 0 for a column whose plan
    // gives a position and 1 for the others, and index is its place in the file; together they
    // decide the order.
    struct Col {
        QString old, name;
        int key, placed, index;
    };
    std::vector<Col> cols;
    for (int i = 0; i < present.size(); ++i) {
        const QString& c = present[i];
        // A deleted column is left out before names are compared, so another column may take its
        // name. It still counts in i, so the columns after it keep their original index as key.
        if (std::any_of(plan.deleted.begin(), plan.deleted.end(), [&](const QString& d) { return same(d, c); }))
            continue;
        Col col{c, c, i, 1, i};
        for (const FieldPlan& f : plan.fields)
            if (same(f.field, c)) {
                col.name = f.name;
                if (f.position > 0) {
                    // Position 1 becomes key 0, on the same scale as the file's own indexes. With
                    // X, Y, Z present and Z at position 2, the keys are X 0, Y 1 and Z 1; Z is
                    // placed and goes before Y, giving X, Z, Y.
                    col.key = f.position - 1;
                    col.placed = 0;
                }
            }
        cols.push_back(col);
    }
    // At equal keys a placed column goes before one that merely stands there; two fields with the
    // same position fall back to the file's order.
    std::stable_sort(cols.begin(), cols.end(), [](const Col& a, const Col& b) {
        return std::tie(a.key, a.placed, a.index) < std::tie(b.key, b.placed, b.index);
    });
    // A new name that another column bears already keeps the old name.
    QList<std::pair<QString, QString>> out;
    for (const Col& c : cols) {
        QString name = c.name;
        // A new name that differs from the old one only in case cannot clash with the column
        // itself and is taken without the checks below.
        if (!same(name, c.old)) {
            // A name is refused when an earlier column of the result has it, when another column
            // has it and is not to be renamed, even one further on, or when it is blank. A column
            // due for another name does not block its old one. If a and b are both to become Club,
            // a gets it and b stays b.
            const bool clash =
                std::any_of(out.begin(), out.end(), [&](const auto& p) { return same(p.second, name); }) ||
                std::any_of(cols.begin(), cols.end(), [&](const Col& o) { return &o != &c && same(o.old, name) && same(o.name, o.old); }) ||
                name.trimmed().isEmpty();
            if (clash) {
                // The list is optional and is added to, not cleared, so one list can gather the
                // names of several tables.
                if (keptOldNames)
                    *keptOldNames << c.old;
                name = c.old;
            }
        }
        // Columns that keep their name are listed too, because the result is the whole set to copy
        // and not just the renames.
        out << std::pair{c.old, name};
    }
    return out;
}

} // namespace kta
