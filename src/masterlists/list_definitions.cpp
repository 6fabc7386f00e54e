/*
 * Describes the eight master lists as data and builds the captions shown for them. build fills a
 * table once, at the first call of listDefinition, and its readers take columns, sort entries and
 * toolbar numbers from it by list number. The table holds field names and text numbers, not texts;
 * the caption functions look the texts up at each call, so they follow the current language. Field
 * names are compared without regard to case, since the same field is spelled in several ways here.
 */
#include "masterlists/list_definitions.h"

#include "common/texts.h"
#include "masterlists/master_texts.h"

#include <array>

namespace kta {

namespace {

using K = MasterColumnKind;

// Starting point of a column: visible, not centred, without a length limit. hidden, centred and
// the code in build change a copy where a list needs otherwise.
MasterColumn col(const char* field, int width = 0, K kind = K::Text)
{
    return MasterColumn{QString::fromLatin1(field), width, kind, true, false, 0};
}

MasterColumn hidden(const char* field)
{
    MasterColumn c = col(field);
    c.visible = false;
    return c;
}

MasterColumn centred(MasterColumn c)
{
    c.centred = true;
    return c;
}

QList<MasterSortEntry> sorts(std::initializer_list<const char*> fields)
{
    QList<MasterSortEntry> out;
    for (const char* f : fields)
        out << MasterSortEntry{QString::fromLatin1(f)};
    return out;
}

// The fields every person table keeps out of its list.
QList<MasterColumn> personTail()
{
    // Appended after the visible columns, so the indexes that build relies on, such as
    // currentColumnField, do not move.
    return {hidden("Cognom1"), hidden("Nom"), hidden("BuscarCognom"), hidden("BuscarCognom2"),
            hidden("Fem"),     hidden("Mas"), hidden("Rit"),          hidden("Air"),
            hidden("Tra")};
}

// Each definition is written in place at the index of its own list constant, so listDefinition can
// look it up directly and `number` must equal that index. The array has eight places: a ninth list
// needs a larger array and a change in isListNumber.
std::array<ListDefinition, 8> build()
{
    std::array<ListDefinition, 8> lists;

    ListDefinition& g = lists[ListGymnasts];
    g.number = ListGymnasts;
    g.table = g.nameField = QStringLiteral("Gimnasta");
    g.cards = true;
    g.toolbarButton = 1;
    g.menuEntry = QStringLiteral("MnuLlistatsGim");
    // An index into `columns`: 0 is licencia here, while lists that open with a tick column need a
    // higher one.
    g.currentColumnField = 0;
    g.hasFem = g.hasCode = true;
    g.modify = g.inscribe = g.ageRules = g.substitution = true;
    g.columns = {col("licencia"),        col("Gimnasta"),         col("LicenciaFed", 1200),
                 col("DNI", 1200),       col("Dataneix", 1500, K::Date),
                 col("categoria", 1700), col("categoria2", 1700), col("club", 2000),
                 col("fed", 1000),       col("Direccio"),         col("ciutat"),
                 col("CodiPostal"),      col("Provincia"),        col("telefon", 1500),
                 col("email", 2500),     col("web", 2500)};
    g.columns += personTail();
    // The name field has to come first: sortEntryCaption captions entry 0 from the list number
    // without looking at the field.
    g.sorts = sorts({"gimnasta", "licencia", "licenciaFed", "DNI", "Dataneix", "categoria", "categoria2", "club",
                     "Direccio", "ciutat", "CodiPostal", "Provincia", "telefon", "email", "web"});
    g.filterField = QStringLiteral("club");
    g.noFilterText = mltext::AllMasculine;
    g.pluralText = mltext::Gymnasts;

    ListDefinition& c = lists[ListClubs];
    c.number = ListClubs;
    c.table = c.nameField = QStringLiteral("Club");
    c.cards = true;
    c.toolbarButton = 2;
    c.menuEntry = QStringLiteral("MnuLlistatsEquips");
    c.currentColumnField = 1; // the code, as in the person lists
    c.selecField = QStringLiteral("selec");
    c.hasFem = c.hasCode = true;
    c.modify = c.selectCommands = c.substitution = true;
    // The tick column at 0 pushes licencia to 1, the value of currentColumnField above; a column
    // put before it would have to move that number too.
    c.columns = {col("selec", 500, K::Check), col("licencia"),       col("Club"),
                 col("LicenciaFed", 1200),    col("NIF", 1500),      col("Federacio"),
                 col("Fed", 750),             col("Territorial"),    col("ter", 750),
                 col("Direccio"),             col("ciutat"),         col("codipostal"),
                 col("Provincia"),            col("telefon1", 1500), col("telefon2", 1500),
                 col("Fax", 1500),            col("email", 2500),    col("web", 2500),
                 hidden("Fem"),               hidden("Mas"),         hidden("Rit"),
                 hidden("Air"),               hidden("Tra")};
    c.sorts = sorts({"club", "licencia", "licenciaFed", "NIF", "Federacio", "Territorial", "Direccio", "ciutat",
                     "CodiPostal", "Provincia", "telefon1", "telefon2", "fax", "email", "web"});
    c.filterField = QStringLiteral("federacio");
    c.noFilterText = mltext::AllFeminine;
    c.pluralText = mltext::Teams;

    ListDefinition& k = lists[ListCategories];
    k.number = ListCategories;
    k.table = k.nameField = QStringLiteral("Categoria");
    k.toolbarButton = 5;
    k.menuEntry = QStringLiteral("MnuLlistatsCategories");
    k.currentColumnField = 1;
    k.selecField = QStringLiteral("Selec");
    k.hasFem = true;
    k.selectCommands = k.groups = true;
    k.columns = {col("Selec", 500, K::Check),        col("Categoria", 4500),
                 centred(col("DSalt", 1500)),        centred(col("DParale", 1500)),
                 centred(col("DBarra", 1500)),       centred(col("DTerra", 1500)),
                 hidden("Grup"),                     hidden("Fem")};
    // Columns 2 to 5 are DSalt, DParale, DBarra and DTerra, and three characters hold a value such
    // as "4.5". The loop goes by position, so a column inserted before them shifts the limit onto
    // the wrong ones.
    for (int i = 2; i <= 5; ++i)
        k.columns[i].maxLength = 3;
    k.pluralText = mltext::Categories;

    ListDefinition& j = lists[ListJudges];
    j.number = ListJudges;
    j.table = j.nameField = QStringLiteral("Jutges");
    j.cards = true;
    j.toolbarButton = 3;
    j.menuEntry = QStringLiteral("MnuLlistatsJut");
    j.hasFem = j.hasCode = true;
    j.modify = j.inscribe = j.substitution = true;
    j.columns = {col("licencia"),         col("Jutges"),         col("LicenciaFed", 1200),
                 col("Nif", 1500),        col("Dataneix", 1500, K::Date),
                 col("categoria", 2000),  col("Federacio"),
                 col("fed", 800),         col("Direccio"),        col("ciutat"),
                 col("codipostal"),       col("Provincia"),       col("telefon1", 1500),
                 col("telefon2", 1500),   col("Fax", 1500),       col("email", 2500),
                 col("web", 2500)};
    j.columns += personTail();
    j.sorts = sorts({"jutges", "licencia", "licenciaFed", "nif", "Dataneix", "categoria", "Federacio", "Direccio",
                     "ciutat", "CodiPostal", "Provincia", "telefon1", "telefon2", "fax", "email", "web"});
    // Judges have no club column, so the list is filtered by category, and the entry for no filter
    // takes the feminine form.
    j.filterField = QStringLiteral("Categoria");
    j.noFilterText = mltext::AllFeminine;
    j.pluralText = mltext::Judges;

    ListDefinition& f = lists[ListFederations];
    f.number = ListFederations;
    f.table = QStringLiteral("Federacio");
    f.nameField = QStringLiteral("Federacio");
    f.toolbarButton = 6;
    f.menuEntry = QStringLiteral("MnuLlistatsFed");
    f.defaultRowHeight = 360;
    // Index 2 is Federacio, behind the tick and the logo.
    f.currentColumnField = 2;
    f.selecField = QStringLiteral("selec");
    f.selectCommands = true;
    // Limited before it is copied into the columns below; a change to `abre` after that line would
    // not reach the list.
    MasterColumn abre = col("abre", 1000);
    abre.maxLength = 4;
    f.columns = {col("selec", 500, K::Check), centred(col("Logo", 500, K::Logo)), col("Federacio", 3500), abre};
    f.pluralText = mltext::Federations;

    ListDefinition& jc = lists[ListJudgeCategories];
    jc.number = ListJudgeCategories;
    jc.table = jc.nameField = QStringLiteral("CategoriaJut");
    jc.toolbarButton = 7;
    jc.menuEntry = QStringLiteral("MnuLlistatsCategoriaJutges");
    jc.currentColumnField = 1;
    jc.selecField = QStringLiteral("selec");
    jc.selectCommands = true;
    // Two columns and no sort entries, so sortEntryCaptions gives an empty list for it.
    jc.columns = {col("selec", 500, K::Check), col("CategoriaJut", 4500)};
    jc.pluralText = mltext::Categories;

    ListDefinition& e = lists[ListCoaches];
    e.number = ListCoaches;
    e.table = e.nameField = QStringLiteral("Entrenador");
    e.cards = true;
    e.toolbarButton = 4;
    e.menuEntry = QStringLiteral("MnuLlistatsEntrena");
    e.currentColumnField = 0;
    e.hasFem = e.hasCode = true;
    e.modify = e.inscribe = e.substitution = true;
    e.columns = {col("licencia"),         col("Entrenador"),      col("LicenciaFed", 1200),
                 col("DNI", 1200),        col("Dataneix", 1500, K::Date),
                 col("categoria", 1700),  col("club", 2000),      col("fed", 1000),
                 col("Direccio"),         col("ciutat"),          col("codipostal"),
                 col("Provincia"),        col("telefon", 1500),   col("email", 2500),
                 col("web", 2500)};
    e.columns += personTail();
    e.sorts = sorts({"entrenador", "licencia", "licenciaFed", "DNI", "Dataneix", "categoria", "club", "Direccio",
                     "ciutat", "CodiPostal", "Provincia", "telefon", "email", "web"});
    e.filterField = QStringLiteral("club");
    e.noFilterText = mltext::AllMasculine;
    e.pluralText = mltext::Coaches;

    ListDefinition& ec = lists[ListCoachCategories];
    ec.number = ListCoachCategories;
    ec.table = ec.nameField = QStringLiteral("CategoriaEntrena");
    ec.toolbarButton = 8;
    ec.menuEntry = QStringLiteral("MnuLlistatsCategoriaEntrena");
    ec.currentColumnField = 1;
    ec.selecField = QStringLiteral("selec");
    ec.selectCommands = true;
    ec.columns = {col("selec", 500, K::Check), col("CategoriaEntrena", 4500)};
    ec.pluralText = mltext::Categories;
    return lists;
}

// Looks the text up in the current language at every call; storing the result in the static table
// would freeze the language of the first call.
QString t(int number) { return Texts::get(number); }
QString lower(int number) { return Texts::get(number).toLower(); }
QString sp() { return QStringLiteral(" "); }

// "Primera Categoria", "Primer Telèfon" and the like.
QString pair(int first, int second) { return t(first) + sp() + t(second); }

} // namespace

const ListDefinition& listDefinition(int list)
{
    // Built on first use and kept until the program ends, so the reference returned stays valid
    // and can be held.
    static const std::array<ListDefinition, 8> lists = build();
    // A number out of range gets the gymnasts' definition instead of an exception from at(), so a
    // caller that must tell the difference asks isListNumber first.
    return lists.at(static_cast<size_t>(isListNumber(list) ? list : ListGymnasts));
}

// Relies on the list constants being consecutive, with the gymnasts first and the coach categories
// last.
bool isListNumber(int list) { return list >= ListGymnasts && list <= ListCoachCategories; }

// The same four lists for which gridKey lets keys through; the two conditions have to change
// together, or a list would count as edited in its grid while its cells discard typing.
bool isGridEdited(int list)
{
    return list == ListCategories || list == ListFederations || list == ListJudgeCategories ||
           list == ListCoachCategories;
}

// The first column with the whole name wins, hidden ones included: in the clubs list "TER" gives 8
// and not 7, the index of Territorial. An unknown field gives -1, which must not be used as an
// index.
int columnOfField(const ListDefinition& def, const QString& field)
{
    for (int c = 0; c < def.columns.size(); ++c)
        if (def.columns[c].field.compare(field, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

QString listWindowCaption(int list)
{
    const bool catalan = Texts::language() == 1;
    const QString listingOf = t(mltext::Listing) + sp() + t(mltext::Of) + sp();
    switch (list) {
    case ListGymnasts: return listingOf + lower(mltext::Gymnasts);
    case ListClubs: return t(mltext::TeamsListing);
    case ListCategories: return listingOf + lower(mltext::Categories) + sp() + t(mltext::Of) + sp() + lower(mltext::Gymnasts);
    case ListJudges: return listingOf + lower(mltext::Judges);
    case ListFederations: return listingOf + lower(mltext::Federations);
    case ListJudgeCategories: return listingOf + lower(mltext::Categories) + sp() + t(mltext::Of) + sp() + lower(mltext::Judges);
    case ListCoaches:
        // Only the Catalan "d'" joins the next word without a blank.
        return t(mltext::Listing) + sp() + t(mltext::OfElided) + (catalan ? QString() : sp()) + lower(mltext::Coaches);
    // Two prepositions: the plain one before the categories, the elided one before the coaches,
    // whose blank depends on the language as above.
    case ListCoachCategories:
        return listingOf + lower(mltext::Categories) + sp() + t(mltext::OfElided) + (catalan ? QString() : sp()) +
               lower(mltext::Coaches);
    default: return {};
    }
}

QString columnCaption(int list, const QString& f)
{
    // Whole-name comparison, so "categoria" does not catch "categoria2" and the order of the tests
    // matters only where one name serves two lists.
    auto is = [&](const char* name) { return f.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    if (is("licencia")) return t(mltext::Code);
    if (is("Gimnasta")) return t(mltext::Gymnast);
    if (is("Jutges")) return t(mltext::Judge);
    if (is("Entrenador")) return t(mltext::Coach);
    if (is("LicenciaFed")) return t(mltext::Licence);
    // The clubs' tax number and the judges' identity number share a field name but for its letters.
    if (is("NIF") && list == ListClubs) return t(mltext::TaxNumber);
    if (is("DNI") || is("Nif")) return t(mltext::IdNumber);
    if (is("Dataneix")) return t(mltext::BirthDate);
    if (is("categoria2")) return pair(mltext::SecondFeminine, mltext::Category);
    if (is("club")) return t(mltext::Team);
    if (is("Direccio")) return t(mltext::Address);
    if (is("ciutat")) return t(mltext::Town);
    if (is("CodiPostal")) return t(mltext::PostalCode);
    if (is("Provincia")) return t(mltext::Province);
    if (is("telefon")) return t(mltext::Telephone);
    if (is("telefon1")) return pair(mltext::FirstMasculine, mltext::Telephone);
    if (is("telefon2")) return pair(mltext::SecondMasculine, mltext::Telephone);
    if (is("Fax")) return t(mltext::Fax);
    if (is("email")) return t(mltext::Email);
    if (is("web")) return t(mltext::Web);
    if (is("Territorial")) return t(mltext::Territorial);
    if (is("abre")) return t(mltext::Initials);
    if (is("DSalt")) return t(mltext::DScores) + sp() + lower(mltext::Vault);
    if (is("DParale")) return t(mltext::DScores) + sp() + lower(mltext::Bars);
    if (is("DBarra")) return t(mltext::DScores) + sp() + lower(mltext::Beam);
    if (is("DTerra")) return t(mltext::DScores) + sp() + lower(mltext::Floor);
    if (is("CategoriaJut")) return t(mltext::Category) + sp() + lower(mltext::Judge);
    if (is("CategoriaEntrena")) return t(mltext::Category) + sp() + lower(mltext::Coach);
    // Three meanings by list: the gymnasts' first category, beside categoria2; the name of a
    // gymnast category in its own list; and the single category of judges and coaches.
    if (is("categoria")) {
        if (list == ListGymnasts) return pair(mltext::FirstFeminine, mltext::Category);
        if (list == ListCategories) return t(mltext::Category) + sp() + lower(mltext::Gymnast);
        return t(mltext::Category);
    }
    if (is("Federacio")) return t(mltext::Federation);
    // Gymnasts and coaches have no Federacio column, so here the abbreviation carries the caption;
    // clubs and judges have both, and Federacio is captioned.
    if (is("fed")) // the abbreviation beside a federation's name has no caption of its own
        return list == ListGymnasts || list == ListCoaches ? t(mltext::Federation) : QString();
    // Fields without a caption end here, such as selec, Logo, ter and the hidden columns.
    return {};
}

QString sortEntryCaption(int list, int entry)
{
    const ListDefinition& def = listDefinition(list);
    if (entry < 0 || entry >= def.sorts.size())
        return {};
    const QString& f = def.sorts[entry].field;
    // The coach text is the last case because four lists have sort entries and the other three are
    // named before it.
    if (entry == 0)
        return t(list == ListGymnasts ? mltext::Gymnast
                 : list == ListClubs  ? mltext::Team
                 : list == ListJudges ? mltext::Judge
                                      : mltext::Coach);
    // Must precede the plain "categoria" test below, which would give the gymnasts' first category
    // the caption without its ordinal. categoria2 matches neither and is captioned by
    // columnCaption.
    if (f.compare(QLatin1String("categoria"), Qt::CaseInsensitive) == 0 && list == ListGymnasts)
        return pair(mltext::FirstFeminine, mltext::Category);
    if (f.compare(QLatin1String("club"), Qt::CaseInsensitive) == 0)
        return t(mltext::Team);
    if (f.compare(QLatin1String("categoria"), Qt::CaseInsensitive) == 0)
        return t(mltext::Category);
    return columnCaption(list, f);
}

QStringList sortEntryCaptions(int list)
{
    QStringList out;
    // A caption's position equals its entry number, so a choice in a box filled from this can go
    // straight back to listDefinition(list).sorts.
    for (int i = 0; i < listDefinition(list).sorts.size(); ++i)
        out << sortEntryCaption(list, i);
    return out;
}

QString noFilterEntry(int list)
{
    const int n = listDefinition(list).noFilterText;
    // 0 stands for a list without a filter, and gives an empty entry.
    return n ? t(n) : QString();
}

QString inscriptionCaption(int list)
{
    const int plural = list == ListJudges ? mltext::Judges : list == ListCoaches ? mltext::Coaches : mltext::Gymnasts;
    // The leading & marks the access key; toolbarTooltip strips it, since a tooltip would show the
    // sign.
    return QStringLiteral("&") + t(mltext::Inscription) + sp() + lower(plural) + sp() + lower(mltext::Competition);
}

QString substitutionCaption(int list)
{
    const int plural = list == ListJudges  ? mltext::Judges
                       : list == ListCoaches ? mltext::Coaches
                       : list == ListClubs   ? mltext::Teams
                                             : mltext::Gymnasts;
    return t(mltext::ReplaceValues) + sp() + t(plural);
}

// Buttons are numbered apart from the lists, so the definitions are searched: 5 gives the
// categories, and a command button such as 10 gives ListNone.
int listOfButton(int button)
{
    for (int l = ListGymnasts; l <= ListCoachCategories; ++l)
        if (listDefinition(l).toolbarButton == button)
            return l;
    return ListNone;
}

QString toolbarTooltip(int button, int list)
{
    const QString withoutKey = [] (QString s) { return s.remove(QLatin1Char('&')); }(inscriptionCaption(
        list == ListJudges || list == ListCoaches ? list : ListGymnasts));
    // Cases 1 to 8 repeat the toolbarButton numbers of build and have to change with them; the
    // rest are commands, and an unlisted number gives an empty tooltip.
    switch (button) {
    case 1: return t(mltext::Gymnasts);
    case 2: return t(mltext::Teams);
    case 3: return t(mltext::Judges);
    case 4: return t(mltext::Coaches);
    case 5: return t(mltext::Categories) + sp() + lower(mltext::Gymnasts);
    case 6: return t(mltext::Federations);
    case 7: return t(mltext::Categories) + sp() + lower(mltext::Judges);
    case 8: return t(mltext::Categories) + sp() + lower(mltext::Coaches);
    case 10: return t(mltext::New);
    case 11: return t(mltext::Modify);
    case 12: return t(mltext::Delete);
    case 14: return t(mltext::SortListing);
    case 16: return t(mltext::RemoveSelection);
    case 17: return t(mltext::Select);
    case 19: return withoutKey;
    case 20: return t(mltext::CategoryGroups);
    case 22: return t(mltext::Print);
    case 24: return t(mltext::Close);
    default: return {};
    }
}

} // namespace kta
