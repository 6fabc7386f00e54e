/*
 * Builds the table of element types a page can hold, offers those that fit a context, labels them
 * in a language, and turns a picked label back into the code to store. A type carries a code, a
 * key, a condition, and a function giving its recipe, the small text expression that RecipeReader
 * evaluates into the label. The offered lists name types by key, because several types share one
 * code. Label lists run parallel to the table and searches stop at the first hit, so the order in
 * which build() adds the types matters.
 */
#include "formats/element_catalogue.h"

#include "common/texts.h"

#include <QHash>

namespace kta::formats {

using print::FormatPart;
using print::PrintTab;

// ---------------------------------------------------------------------------------------------
// Recipes

namespace {

// Recursive descent over one recipe: sum() joins pieces with plus signs, and piece() reads a
// quoted literal, a text number or a function call whose argument is again a sum. at_ is the
// shared position and ok_ the shared verdict. A failure clears ok_ and nothing sets it again, so
// the inner methods may return a dummy string and leave the decision to read(). One object reads
// its recipe once, since neither member is reset.
class RecipeReader {
public:
    RecipeReader(const QString& recipe, int language) : s_(recipe), l_(language) {}

    // Gives the text only when the whole recipe was consumed. Blanks at the end are allowed, but
    // anything else left over, as in 0068 0067 without a plus sign, fails like a bad piece. An
    // empty recipe fails too, while a recipe of just two quote marks gives a valid empty text.
    std::optional<QString> read()
    {
        QString out = sum();
        skipBlanks();
        if (!ok_ || at_ != s_.size())
            return std::nullopt;
        return out;
    }

private:
    void skipBlanks()
    {
        while (at_ < s_.size() && s_[at_] == QLatin1Char(' '))
            ++at_;
    }
    // Skips blanks first and moves on only when the sign matches, so after a refusal the reader
    // stands before the next real character and the caller can try something else.
    bool take(QChar c)
    {
        skipBlanks();
        if (at_ < s_.size() && s_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    // ok_ is tested before take(), so reading stops at the first bad piece. A plus sign with
    // nothing behind it fails, because piece() then finds the end of the recipe.
    QString sum()
    {
        QString out = piece();
        while (ok_ && take(QLatin1Char('+')))
            out += piece();
        return out;
    }
    // Accepts ASCII digits only: isDigit() alone also takes the digits of other scripts, which the
    // bound of 128 keeps out. Finding no digit is a failure, not a zero. This serves both text
    // numbers and the counts of CUT and LEFT, so the four-digit rule is checked in piece() and not
    // here.
    int number()
    {
        skipBlanks();
        const int start = at_;
        while (at_ < s_.size() && s_[at_].isDigit() && s_[at_].unicode() < 128)
            ++at_;
        if (at_ == start) {
            ok_ = false;
            return 0;
        }
        return s_.mid(start, at_ - start).toInt();
    }
    QString piece()
    {
        skipBlanks();
        if (at_ >= s_.size()) {
            ok_ = false;
            return {};
        }
        const QChar c = s_[at_];
        if (c == QLatin1Char('"')) {
            // The literal runs to the next quote mark and there is no escape, so a literal cannot
            // contain one. Blanks, plus signs and brackets inside it are kept as they are.
            const int end = s_.indexOf(QLatin1Char('"'), at_ + 1);
            if (end < 0) {
                ok_ = false;
                return {};
            }
            const QString literal = s_.mid(at_ + 1, end - at_ - 1);
            at_ = end + 1;
            return literal;
        }
        if (c.isDigit()) {
            const int start = at_;
            const int n = number();
            // A text number needs exactly four digits with its leading zeros: 0068 is read, 68 is
            // refused. The length is taken from the positions because the value n no longer shows
            // the zeros. A text the language does not have fails the whole recipe instead of
            // leaving a gap in the label.
            if (at_ - start != 4 || !Texts::has(n, l_)) {
                ok_ = false;
                return {};
            }
            return Texts::get(n, l_);
        }
        const int start = at_;
        // Whatever is neither a literal nor a number must be a name of letters followed by an
        // opening bracket. A stray sign gives an empty name, which fails at the bracket or, if the
        // sign is itself a bracket, among the unknown names below.
        while (at_ < s_.size() && s_[at_].isLetter())
            ++at_;
        const QString name = s_.mid(start, at_ - start);
        if (!take(QLatin1Char('('))) {
            ok_ = false;
            return {};
        }
        QString inner = sum();
        // The argument is evaluated first and the function then works on its text. AFTERDOT keeps
        // what follows the first dot, a blank included; without a dot indexOf() gives -1, so
        // mid(0) keeps the whole text.
        if (name == QLatin1String("UCASE"))
            inner = inner.toUpper();
        else if (name == QLatin1String("LCASE"))
            inner = inner.toLower();
        else if (name == QLatin1String("AFTERDOT"))
            inner = inner.mid(inner.indexOf(QLatin1Char('.')) + 1);
        else if (name == QLatin1String("BYLANGUAGE")) {
            // Takes four sums parted by semicolons, for languages 1 to 4, the first of them
            // already in inner. With l_ at 3 the loop passes over the sum read at 2 and keeps the
            // next. All four are read whichever is chosen, because the position must reach the
            // closing bracket, so one bad sum fails the recipe in every language. A language
            // outside 1 to 4 gives an empty text.
            QString chosen = l_ == 1 ? inner : QString();
            for (int language = 2; language <= 4; ++language) {
                if (!take(QLatin1Char(';'))) {
                    ok_ = false;
                    return {};
                }
                const QString each = sum();
                if (language == l_)
                    chosen = each;
            }
            inner = chosen;
        } else if (name == QLatin1String("CUT") || name == QLatin1String("LEFT")) {
            if (!take(QLatin1Char(';'))) {
                ok_ = false;
                return {};
            }
            const int n = number();
            // CUT drops n characters from the end, at most the whole text, and LEFT keeps the
            // first n. For a text of 8 characters and a count of 3, CUT leaves 5 characters and
            // LEFT leaves 3.
            if (name == QLatin1String("CUT"))
                inner.chop(std::min(n, static_cast<int>(inner.size())));
            else
                inner = inner.left(n);
        } else {
            // An unknown name is refused only after its argument has been read; the text returned
            // then no longer matters, since read() looks at ok_.
            ok_ = false;
        }
        if (!take(QLatin1Char(')')))
            ok_ = false;
        return inner;
    }

    // A reference, not a copy: the string given to the constructor must outlive the reader, as it
    // does in readRecipe(), where the reader lasts for one expression.
    const QString& s_;
    int l_;
    int at_ = 0;
    bool ok_ = true;
};

} // namespace

std::optional<QString> readRecipe(const QString& recipe, int language)
{
    return RecipeReader(recipe, language).read();
}

// A recipe that fails and one that rightly gives nothing look the same here, both empty, and an
// empty label is left out of the offered entries. Use readRecipe() to tell the two apart.
QString evaluateRecipe(const QString& recipe, int language) { return readRecipe(recipe, language).value_or(QString()); }

// ---------------------------------------------------------------------------------------------
// The catalogue

namespace {

using Ctx = ElementContext;

// The recipe is decoded once, when the table is built. The closure owns its string, so the pointer
// passed in need not last.
std::function<QString(const Ctx&)> fixed(const char* recipe)
{
    const QString r = QString::fromUtf8(recipe);
    return [r](const Ctx&) { return r; };
}
bool always(const Ctx&) { return true; }
bool notMaster(const Ctx& c) { return !c.masterLists(); }
bool master(const Ctx& c) { return c.masterLists(); }
// Wider than passageChosen() below, which accepts opCom 6 but not 7.
bool rotationPage(const Ctx& c) { return !c.masterLists() && (c.opCom == 6 || c.opCom == 7); }

// The classification bodies.

bool teamListing(const Ctx& c) { return c.listing == QLatin1String("FormatEquips"); }
// Does not ask for the body tab, unlike the team half of groupedBody(), so in a judges' query the
// grouped types carry their prefix on the other tabs as well.
bool judgesQuery(const Ctx& c) { return c.query && c.listing == QLatin1String("FormatJutgesses"); }
// A body whose member rows hang under a team or a gymnast: their labels take the grouped prefix.
bool groupedBody(const Ctx& c) { return (c.bodyTab && teamListing(c)) || judgesQuery(c); }
// A recipe fragment that ends in a plus sign, so it is valid only with a recipe behind it. Put
// before 0232 it gives "(" + 0725 + ") " + 0232, which reads as text 0725 in brackets, a blank and
// text 0232.
const QString GroupedPrefix = QStringLiteral("\"(\" + 0725 + \") \" + ");

bool competitionOnly(const Ctx& c) { return !c.masterLists() && !c.query; }
bool queryOnly(const Ctx& c) { return !c.masterLists() && c.query; }

using Recipe = std::function<QString(const Ctx&)>;
using Condition = std::function<bool(const Ctx&)>;

Recipe text(const QString& r)
{
    return [r](const Ctx&) { return r; };
}
// The prefix is decided when a label is asked for, not when the table is built, so one type serves
// both plain and grouped bodies. The wrapped recipe is called in both cases and must not be an
// empty function.
Recipe grouped(Recipe r)
{
    return [r = std::move(r)](const Ctx& c) { return groupedBody(c) ? GroupedPrefix + r(c) : r(c); };
}
Recipe competitionOrQuery(const QString& competition, const QString& query)
{
    return [competition, query](const Ctx& c) { return c.query ? query : competition; };
}

// The text numbers are kept as strings because they are pasted into recipes, where the leading
// zero counts.
struct Apparatus {
    const char* digit;
    const char* name;  // its text
    const char* score; // the text of its score
    const char* abbreviation;
    const char* field; // the field of its score
};
// The position fixes the apparatus number: loops that write n into a code read entry n - 1 here.
// ApparatusNames repeats the four names in the same order, and changing one without the other
// would put labels on the wrong codes.
const Apparatus Apparatuses[] = {{"1", "0068", "0698", "Sal", "TotalSalt"},
                                 {"2", "0067", "0699", "Par", "Parale"},
                                 {"3", "0066", "0700", "Bar", "Barra"},
                                 {"4", "0065", "0701", "Ter", "Terra"}};

// The judges' values of one exercise: digit, suffix of the code, the exercise's name and the
// beginning of each judge's label.
struct JudgesBlock {
    const char* digit;
    const char* suffix;
    const char* exercise;
    const char* judge;
};
// Apparatus 1 has two blocks, the second told apart by the suffix 2. exercise and judge are
// recipes rather than bare numbers, and judge ends with a blank inside its literal: the label of
// judge 1 in the first block becomes 0698 + " nº1 " + 0732 + " 1".
const JudgesBlock JudgesBlocks[] = {{"1", "", "0068 + \" nº1\"", "0698 + \" nº1 \""},
                                    {"1", "2", "0068 + \" nº2\"", "0698 + \" nº2 \""},
                                    {"2", "", "0067", "0699 + \" \""},
                                    {"3", "", "0066", "0700 + \" \""},
                                    {"4", "", "0065", "0701 + \" \""}};

// Gives nine codes in fixed places: 0 is ExpExe, 1 to 6 are the J codes, 7 is TotalExe and 8 is
// Panal. addClassificationTypes() picks them by these places. For the second block of apparatus 1
// they run from $1/ExpExe2 through $1/J1Exe2 to $1/Panal2.
QStringList judgesBlockCodes(const JudgesBlock& b)
{
    const QString at = QStringLiteral("$") + QLatin1String(b.digit) + QStringLiteral("/");
    const QString suffix = QLatin1String(b.suffix);
    QStringList out{at + QStringLiteral("ExpExe") + suffix};
    for (int j = 1; j <= 6; ++j)
        out << at + QStringLiteral("J%1Exe").arg(j) + suffix;
    out << at + QStringLiteral("TotalExe") + suffix << at + QStringLiteral("Panal") + suffix;
    return out;
}

// The query rows of the judges' scores body: code and recipe, in their order.
std::vector<std::pair<QString, QString>> judgesQueryRows()
{
    // The finished list has 42 rows: these 9, then 15 results, 3 further rows, and the same 15
    // results once more under the grouped prefix. The code of a result therefore occurs twice,
    // Salt in rows 10 and 28, and a code alone does not name a row.
    std::vector<std::pair<QString, QString>> rows{
        {"Cognoms", "0232"},   {"Dataneix", "0234"}, {"$Any", "0695"}, {"Licencia", "0419"}, {"categoria", "0093"},
        {"Club", "0117"},      {"Fed", "0268"},      {"NumCom", "0697"}, {"$Classificacio", "0069 + \" \" + LCASE(0064)"}};
    std::vector<std::pair<QString, QString>> results;
    // In these rows the score of the first apparatus is stored as Salt instead of TotalSalt; the
    // other three keep the field of their apparatus.
    for (const Apparatus& a : Apparatuses)
        results.emplace_back(QString::fromLatin1(qstrcmp(a.field, "TotalSalt") == 0 ? "Salt" : a.field), QLatin1String(a.score));
    results.emplace_back(QStringLiteral("Total"), QStringLiteral("0702"));
    for (const Apparatus& a : Apparatuses)
        results.emplace_back(QStringLiteral("Ran") + QLatin1String(a.abbreviation), QStringLiteral("0186 + \" \" + ") + QLatin1String(a.name));
    results.emplace_back(QStringLiteral("RanTot"), QStringLiteral("0186 + \" \" + 0596 + \" \" + 0063"));
    for (const Apparatus& a : Apparatuses)
        results.emplace_back(QStringLiteral("Punt") + QLatin1String(a.abbreviation), QStringLiteral("0123 + \" \" + ") + QLatin1String(a.name));
    results.emplace_back(QStringLiteral("PuntTot"), QStringLiteral("0125 + \" \" + 0123 + \" \" + 0113"));
    rows.insert(rows.end(), results.begin(), results.end());
    rows.emplace_back(QStringLiteral("$Diferencial"), QStringLiteral("0704"));
    rows.emplace_back(QStringLiteral("Competicio"), GroupedPrefix + QStringLiteral("0063"));
    rows.emplace_back(QStringLiteral("Concurs"), GroupedPrefix + QStringLiteral("0478"));
    for (const auto& [code, recipe] : results)
        rows.emplace_back(code, GroupedPrefix + recipe);
    return rows;
}
// Numbers the rows from 1, which gives JudgesQuery10:Salt and JudgesQuery28:Salt for the two rows
// coded Salt. Both the types and the offered list take their keys from here, so inserting a row
// shifts the later numbers in both alike.
QStringList judgesQueryKeys()
{
    QStringList out;
    int i = 0;
    for (const auto& row : judgesQueryRows())
        out << QStringLiteral("JudgesQuery%1:").arg(++i) + row.first;
    return out;
}

// Three parallel arrays of five: entry i of DNames labels entry i of DCodes and of PerCodes. The
// loops that add the types count to 5, so the arrays and those loops must change together.
const char* const DCodes[] = {"DSalt", "DParale", "DBarra", "DTerra", "DTotal"};
const char* const DNames[] = {"0068", "0067", "0066", "0065", "0125"};
const char* const PerCodes[] = {"PerSalt", "PerParale", "PerBarra", "PerTerra", "PerTotal"};

// Ten keys, the D codes in places 0 to 4 and the Per codes in 5 to 9, which is why
// addClassificationTypes() reads keys[5 + i] for the second half. With groupedList, DSalt becomes
// Grouped:DSalt, so the plain and the grouped type of one code stay apart.
QStringList dKeys(bool groupedList)
{
    QStringList out;
    for (const char* code : DCodes)
        out << (groupedList ? QStringLiteral("Grouped:") : QString()) + QLatin1String(code);
    for (const char* code : PerCodes)
        out << (groupedList ? QStringLiteral("Grouped:") : QString()) + QLatin1String(code);
    return out;
}

QStringList codesOf(std::initializer_list<const char*> codes)
{
    QStringList out;
    for (const char* c : codes)
        out << QString::fromUtf8(c);
    return out;
}

// The competition listings.

bool passageChosen(const Ctx& c) { return !c.masterLists() && c.opCom == 6; }
bool timetableChosen(const Ctx& c) { return c.opCom == 9; }

const char* const ApparatusNames[] = {"0068", "0067", "0066", "0065"};
// Each row pairs the end of a code with the text number of its label. The passage and the
// timetable share these four columns.
const char* const ColumnParts[][2] = {{"Num", "0696"}, {"Nom", "0232"}, {"Categoria", "0093"}, {"Club", "0117"}};

// Both arguments are recipe parts. The list UCASE(0068) with the part 0696 gives "(" + UCASE(0068)
// + ") : " + 0696. The list may hold a plus sign of its own, as the last two passage lists do,
// because it simply joins the sum.
QString columnLabel(const QString& list, const char* part)
{
    return QStringLiteral("\"(\" + ") + list + QStringLiteral(" + \") : \" + ") + QLatin1String(part);
}

// Gives 24 codes with the letter changing slowest: #SNum, #SNom, #SCategoria, #SClub, #PNum and so
// on. addListingTypes() takes them by a running index while it walks its six list names, so the
// letters here and the names there must stay in step.
QStringList passageCodes()
{
    QStringList out;
    for (const char* letter : {"S", "P", "B", "T", "D", "H"})
        for (const auto& part : ColumnParts)
            out << QStringLiteral("#") + QLatin1String(letter) + QLatin1String(part[0]);
    return out;
}

QStringList timetableCodes()
{
    // HORARI has to stay first, because listingBodyCodes() leaves it out by removing the first
    // entry.
    QStringList out = codesOf({"HORARI", "Timing", "Subdivisio", "Desfilada", "Rotacio", "Escalfament"});
    for (int n = 1; n <= 4; ++n)
        for (const auto& part : ColumnParts)
            out << QStringLiteral("%1/").arg(n) + QLatin1String(part[0]);
    return out << QStringLiteral("Premis") << QStringLiteral("Final");
}

// The seats of each apparatus's panel: the seat as stored and the recipe of its text.
std::vector<std::pair<QString, QString>> panelSeats(int apparatus)
{
    // Apparatus 1, 2 and 3 have nine seats each and apparatus 4 has eleven. Apparatus 1 has no
    // TEM; its single L-1 uses text 0749 without the last two characters, while apparatus 4 adds
    // L-1 and L-2 with their numbers in the label.
    std::vector<std::pair<QString, QString>> seats{{"D-1", "0748 + \" - 1\""}, {"D-2", "0748 + \" - 2\""}};
    for (int e = 1; e <= 6; ++e)
        seats.emplace_back(QStringLiteral("E-%1").arg(e), QStringLiteral("0732 + \" - %1\"").arg(e));
    if (apparatus == 1)
        seats.emplace_back(QStringLiteral("L-1"), QStringLiteral("CUT(0749; 2)"));
    else
        seats.emplace_back(QStringLiteral("TEM"), QStringLiteral("0750"));
    if (apparatus == 4) {
        seats.emplace_back(QStringLiteral("L-1"), QStringLiteral("0749 + \" - 1\""));
        seats.emplace_back(QStringLiteral("L-2"), QStringLiteral("0749 + \" - 2\""));
    }
    return seats;
}
const char* const SeatParts[][2] = {{"Nom", "0562"}, {"Club", "0117"}, {"Fed", "0268"}};

// Three codes for each of 38 seats, 114 in all, beginning with $1D-1Nom. The apparatus changes
// slowest and the part fastest, and the loops in addListingTypes() that label these codes by a
// running index must nest in the same way.
QStringList panelCodes()
{
    QStringList out;
    for (int a = 1; a <= 4; ++a)
        for (const auto& seat : panelSeats(a))
            for (const auto& part : SeatParts)
                out << QStringLiteral("$%1").arg(a) + seat.first + QLatin1String(part[0]);
    return out;
}

// A type gets its code as its key unless another key is given, which is done where the code
// belongs to another type too. Club, for instance, is the code of a penalty's, a judge's and a
// gymnast's type, so the first two are keyed Penalty:Club and Judge:Club.
void addListingTypes(std::vector<ElementType>& t)
{
    auto add = [&t](const QString& code, const QString& recipe, Condition built, const QString& key = {}) {
        t.push_back({code, key.isEmpty() ? code : key, text(recipe), std::move(built)});
    };
    auto add1 = [&add](const char* code, const char* recipe, const char* key = nullptr) {
        add(QString::fromUtf8(code), QString::fromUtf8(recipe), notMaster, key ? QString::fromLatin1(key) : QString());
    };
    // The order of passage.
    {
        // The names follow the letters S, P, B, T, D, H of passageCodes(). The last two share text
        // 0758 and differ only by the number behind it.
        const QString lists[] = {QStringLiteral("UCASE(0068)"), QStringLiteral("UCASE(0067)"), QStringLiteral("UCASE(0066)"),
                                 QStringLiteral("UCASE(0065)"), QStringLiteral("UCASE(0758) + \" Nº1\""),
                                 QStringLiteral("UCASE(0758) + \" Nº2\"")};
        const QStringList codes = passageCodes();
        int i = 0;
        for (const QString& list : lists)
            for (const auto& part : ColumnParts)
                add(codes[i++], columnLabel(list, part[1]), passageChosen);
    }
    // The timetable.
    add(QStringLiteral("HORARI"), QStringLiteral("UCASE(0310) + \" \" + UCASE(0764) + \" \" + UCASE(0063)"), timetableChosen);
    add(QStringLiteral("Timing"), QStringLiteral("\"Timing\""), timetableChosen);
    add(QStringLiteral("Subdivisio"), QStringLiteral("0319"), timetableChosen);
    add(QStringLiteral("Desfilada"), QStringLiteral("0999"), timetableChosen);
    add(QStringLiteral("Rotacio"), QStringLiteral("0318"), timetableChosen);
    add(QStringLiteral("Escalfament"), QStringLiteral("AFTERDOT(0394)"), timetableChosen);
    for (int n = 1; n <= 4; ++n)
        for (const auto& part : ColumnParts)
            add(QStringLiteral("%1/").arg(n) + QLatin1String(part[0]),
                columnLabel(QStringLiteral("UCASE(") + QLatin1String(ApparatusNames[n - 1]) + QStringLiteral(")"), part[1]),
                timetableChosen);
    add(QStringLiteral("Premis"), QStringLiteral("1000"), timetableChosen);
    add(QStringLiteral("Final"), QStringLiteral("0596 + \" \" + 0063 + \" / \" + 0319"), timetableChosen);
    // The team penalties, the groups, the judges.
    add1("NumPen", "0742");
    add1("Club", "0743", "Penalty:Club");
    add1("VarPen", "0744");
    add1("Descripcio", "0745");
    add1("Grup", "0235", "Group:Grup");
    add1("Nom", "0144");
    add1("Aparell", "0753");
    add1("NumJut", "0747");
    add1("Club", "0117", "Judge:Club");
    add1("Fed", "0268", "Judge:Fed");
    // The judges' panels.
    {
        // The index runs through panelCodes() in step with the loops. The first code, $1D-1Nom,
        // gets the label "[" + UCASE(0068) + "] : " + 0562 + " " + 0748 + " - 1".
        const QStringList codes = panelCodes();
        int i = 0;
        for (int a = 1; a <= 4; ++a)
            for (const auto& seat : panelSeats(a))
                for (const auto& part : SeatParts)
                    add(codes[i++],
                        QStringLiteral("\"[\" + UCASE(") + QLatin1String(ApparatusNames[a - 1]) + QStringLiteral(") + \"] : \" + ") +
                            QLatin1String(part[1]) + QStringLiteral(" + \" \" + ") + seat.second,
                        notMaster);
    }
    // The coaches.
    add1("Entrenador", "0145");
    add1("Licencia", "0419", "Coach:Licencia");
    // The two blanks at the end keep this label apart from the plain 0117 of Judge:Club. A label
    // is turned back into the first type that carries it, so without them Equip would be stored as
    // Club. Coach:Federacio below is kept apart from the 0268 of Judge:Fed in the same way.
    add1("Equip", "0117 + \"  \"");
    add1("Federacio", "0268 + \"  \"", "Coach:Federacio");
    add1("Fed", "0269 + \" \" + 0268", "Coach:Fed");
}

// The entries offered by the competition listings.
QStringList listingBodyCodes(const Ctx& c)
{
    // Gives keys, not codes. Those without a prefix that addListingTypes() does not add, such as
    // Cognoms and Dorsal, come from addClassificationTypes(). A table not named here gives an
    // empty list, which offeredKeys() relies on when it joins this answer to that of
    // classificationBodyCodes().
    const QString& t = c.table;
    if (t == QLatin1String("CosLlistatGim") || t == QLatin1String("CosLlistatBaixes"))
        return codesOf({"Cognoms", "Dataneix", "$Any", "Licencia", "Categoria", "Club", "Fed", "Dorsal", "Grup", "$NoEquip"});
    if (t == QLatin1String("CosLlistatEquip"))
        return codesOf({"Club", "Fed"});
    if (t == QLatin1String("CosLlistatEntrena"))
        return codesOf({"Entrenador", "Coach:Licencia", "Equip", "Coach:Federacio", "Coach:Fed"});
    if (t == QLatin1String("CosLlistatJut"))
        return codesOf({"Nom", "Aparell", "NumJut", "Judge:Club", "Judge:Fed"}) + panelCodes();
    if (t == QLatin1String("CosLlistatGrup"))
        return codesOf({"Group:Grup"});
    if (t == QLatin1String("CosLlistatPenal"))
        return codesOf({"NumPen", "Penalty:Club", "VarPen", "Descripcio"});
    if (t == QLatin1String("CosLlistatPas"))
        return passageCodes();
    if (t == QLatin1String("CosLlistatPaper"))
        return codesOf({"Dorsal", "Cognoms", "Categoria", "Club"});
    if (t == QLatin1String("CosLlistatTiming")) {
        QStringList out = timetableCodes();
        // With bodyRows above 0 the first entry, HORARI, is left out and the other 23 remain.
        if (c.bodyRows > 0)
            out.removeFirst();
        return out;
    }
    return {};
}

// The helpers differ in their recipe: add takes any recipe function, add1 a fixed text, and
// addGrouped a fixed text that gains the prefix in a grouped body. Unless a condition is passed,
// the two short ones build their type everywhere but in the master lists.
void addClassificationTypes(std::vector<ElementType>& t)
{
    auto add = [&t](const QString& code, Recipe recipe, Condition built, const QString& key = {}) {
        t.push_back({code, key.isEmpty() ? code : key, std::move(recipe), std::move(built)});
    };
    auto add1 = [&add](const char* code, const char* recipe, Condition built = notMaster) {
        add(QString::fromUtf8(code), text(QString::fromUtf8(recipe)), std::move(built));
    };
    auto addGrouped = [&add](const char* code, const char* recipe, Condition built = notMaster) {
        add(QString::fromUtf8(code), grouped(text(QString::fromUtf8(recipe))), std::move(built));
    };
    // The judges' values of each exercise.
    for (const JudgesBlock& b : JudgesBlocks) {
        const QString exercise = QString::fromUtf8(b.exercise);
        const QStringList codes = judgesBlockCodes(b);
        add(codes[0], text(QStringLiteral("0734 + \" \" + ") + exercise), notMaster);
        for (int j = 1; j <= 6; ++j)
            add(codes[j], text(QString::fromUtf8(b.judge) + QStringLiteral(" + 0732 + \" %1\"").arg(j)), notMaster);
        add(codes[7], text(QStringLiteral("0219 + \" \" + ") + exercise), notMaster);
        add(codes[8], text(QStringLiteral("0474 + \" \" + ") + exercise), notMaster);
    }
    // The team values.
    const char* teamScores[][3] = {{"@EquipSal@PuntEquipSal", "0714", "0718"},
                                   {"@EquipPar@PuntEquipPar", "0715", "0719"},
                                   {"@EquipBar@PuntEquipBar", "0716", "0720"},
                                   {"@EquipTer@PuntEquipTer", "0717", "0721"}};
    // One code stands for a pair of values. A competition labels it with the first text alone,
    // such as 0714, and a query names both: 0703 + " " + 0714 + "; " + 0718.
    for (const auto& s : teamScores)
        add(QString::fromLatin1(s[0]),
            competitionOrQuery(QString::fromLatin1(s[1]),
                               QStringLiteral("0703 + \" \" + %1 + \"; \" + %2").arg(QLatin1String(s[1]), QLatin1String(s[2]))),
            notMaster);
    add1("@EquipApaAfa", "0511 + \" (5) \" + 0753 + \" \" + 0117", competitionOnly);
    add1("Clasmillor", "0723");
    addGrouped("EquipSal", "0698 + \" \" + 0726");
    addGrouped("EquipPar", "0699 + \" \" + 0726");
    addGrouped("EquipBar", "0700 + \" \" + 0726");
    addGrouped("EquipTer", "0701 + \" \" + 0726");
    addGrouped("EquipTot", "0702 + \" \" + 0726");
    add1("PenEquip", "0128");
    add1("$Diferencial Equip", "0704 + \" \" + 0724");
    addGrouped("PuntEquipSal", "0727", queryOnly);
    addGrouped("PuntEquipPar", "0728", queryOnly);
    addGrouped("PuntEquipBar", "0729", queryOnly);
    addGrouped("PuntEquipTer", "0730", queryOnly);
    addGrouped("PuntEquipTot", "0731", queryOnly);
    add1("PuntEquipTotal", "0722", queryOnly);
    // The combined apparatus columns, beginning with the four apparatus pictures.
    add1("IMATGES APARELLS", "UCASE(0708)");
    add1("NOTES APARELLS", "0710");
    add1("NUM NOTES", "0703 + \" \" + 0712", queryOnly);
    add1("PUNTS APARELLS", "0711", queryOnly);
    add1("[NotaD", "0703 + \" \" + 0511 + \" D\"");
    add1("[NotaE", "0703 + \" \" + 0511 + \" E\"");
    add1("[Penal", "0703 + \" \" + 0474");
    // The query rows of the judges' scores body.
    {
        // These rows must be added before the result types further down. In a judges' query the
        // grouped row Salt and the type TotalSalt both read as the prefix and text 0698, and the
        // first one found decides the stored code, here Salt.
        const auto rows = judgesQueryRows();
        const QStringList keys = judgesQueryKeys();
        for (size_t i = 0; i < rows.size(); ++i)
            add(rows[i].first, text(rows[i].second), judgesQuery, keys[static_cast<int>(i)]);
    }
    // The D values and their share, then the same grouped.
    for (bool groupedList : {false, true}) {
        // Two passes over the same ten codes. The prefix of the second pass is written into the
        // recipe and does not depend on the context, unlike that of addGrouped, so in a query the
        // plain and the grouped label of DSalt exist side by side.
        const QStringList keys = dKeys(groupedList);
        const QString prefix = groupedList ? GroupedPrefix : QString();
        for (int i = 0; i < 5; ++i)
            add(QLatin1String(DCodes[i]), text(prefix + QStringLiteral("0955 + \" \" + ") + QLatin1String(DNames[i])), queryOnly, keys[i]);
        for (int i = 0; i < 5; ++i)
            add(QLatin1String(PerCodes[i]), text(prefix + QStringLiteral("\"% \" + 0955 + \" \" + ") + QLatin1String(DNames[i])),
                queryOnly, keys[5 + i]);
    }
    add1("NOTES D APARELLS", "0957", queryOnly);
    add1("% NOTES D APARELLS", "0958", queryOnly);
    // The gymnast fields.
    addGrouped("Cognoms", "0232");
    addGrouped("Dataneix", "0234");
    addGrouped("$Any", "0695");
    addGrouped("Licencia", "0419");
    addGrouped("Categoria", "0093");
    add1("Club", "0117");
    add1("Fed", "0268");
    addGrouped("Dorsal", "0696");
    add1("$NoEquip", "0736 + \" (\" + 0737 + \"/...)\"");
    addGrouped("Grup", "0235 + \" \" + LCASE(0063)");
    add(QStringLiteral("$Classificacio"),
        competitionOrQuery(QStringLiteral("0069 + \" \" + LCASE(0063)"), QStringLiteral("0069 + \" \" + LCASE(0064)")), notMaster);
    add1("Salt1", "0068 + \" nº1\"");
    add1("Salt2", "0068 + \" nº2\"");
    // Each value of each apparatus, the extra apparatus last.
    const char* values[][2] = {{"D", "0511 + \" D\""}, {"E", "0511 + \" E\""}, {"P", "0474"}, {"R", "0119"}, {"T", "0125"}};
    for (int n = 1; n <= 5; ++n) {
        // Apparatus 5 has no entry in Apparatuses, so its name is spelled out here and its types
        // are built for competitions only. n = 1 with the value D gives the code [1ApaD and the
        // label 0068 + " - " + 0511 + " D".
        const QString name = n < 5 ? QLatin1String(Apparatuses[n - 1].name) : QStringLiteral("\"(5) \" + 0753");
        for (const auto& v : values)
            add(QStringLiteral("[%1Apa").arg(n) + QLatin1String(v[0]), text(name + QStringLiteral(" + \" - \" + ") + QLatin1String(v[1])),
                n < 5 ? Condition(notMaster) : Condition(competitionOnly));
    }
    // The results.
    for (const Apparatus& a : Apparatuses)
        addGrouped(a.field, a.score);
    addGrouped("Total", "0702");
    for (const Apparatus& a : Apparatuses)
        add(QStringLiteral("Ran") + QLatin1String(a.abbreviation), grouped(text(QStringLiteral("0186 + \" \" + ") + QLatin1String(a.name))),
            notMaster);
    addGrouped("RanTot", "0186 + \" \" + 0596 + \" \" + 0063");
    for (const Apparatus& a : Apparatuses) {
        const QString score = QLatin1String(a.score);
        const QString name = QLatin1String(a.name);
        // The recipe grows with the context. In a competition @Sal reads 0703 + " " + 0698 + "; "
        // + 0186 + " " + 0068; a team listing puts 0726 behind the score, and a query adds 0123
        // and the name at the end. score and name are captured by value because the closure
        // outlives the loop.
        add(QStringLiteral("@") + QLatin1String(a.abbreviation), grouped([score, name](const Ctx& c) {
                QString r = QStringLiteral("0703 + \" \" + ") + score;
                if (teamListing(c))
                    r += QStringLiteral(" + \" \" + 0726");
                r += QStringLiteral(" + \"; \" + 0186 + \" \" + ") + name;
                if (c.query)
                    r += QStringLiteral(" + \"; \" + 0123 + \" \" + ") + name;
                return r;
            }),
            notMaster);
    }
    addGrouped("@Afa", "0703 + \" (5) \" + 0753", competitionOnly);
    addGrouped("$Diferencial", "0704");
    // The points of a query.
    addGrouped("NumCom", "0697", queryOnly);
    for (const Apparatus& a : Apparatuses)
        add(QStringLiteral("Punt") + QLatin1String(a.abbreviation), grouped(text(QStringLiteral("0123 + \" \" + ") + QLatin1String(a.name))),
            queryOnly);
    addGrouped("PuntTot", "0125 + \" \" + 0123 + \" \" + 0113", queryOnly);
}

// The entries offered by the classification bodies.
QStringList classificationBodyCodes(const Ctx& c)
{
    // The order of the keys below is the order in which the entries are shown; the order of the
    // table has no say in it. A table not named here gives an empty list.
    const QString& t = c.table;
    const QStringList gymnast = codesOf({"Cognoms", "Dataneix", "$Any", "Licencia", "Categoria", "Club"});
    if (t == QLatin1String("CosIndividual")) {
        if (!c.query) {
            QStringList out = gymnast + codesOf({"Fed", "Dorsal", "Grup", "$Classificacio", "Salt1", "Salt2"});
            for (int n = 1; n <= 5; ++n)
                for (const char* v : {"D", "E", "P", "R", "T"})
                    out << QStringLiteral("[%1Apa").arg(n) + QLatin1String(v);
            return out + codesOf({"Total", "RanTot", "@Sal", "@Par", "@Bar", "@Ter", "@Afa", "$Diferencial"});
        }
        return gymnast + codesOf({"$Classificacio", "NumCom", "TotalSalt", "Parale", "Barra", "Terra", "Total", "RanSal", "RanPar",
                                  "RanBar", "RanTer", "RanTot", "PuntSal", "PuntPar", "PuntBar", "PuntTer", "PuntTot", "@Sal", "@Par",
                                  "@Bar", "@Ter", "$Diferencial"})
            + dKeys(false);
    }
    if (t == QLatin1String("CosAparells")) {
        if (!c.query)
            return gymnast + codesOf({"Fed", "Dorsal", "Grup", "$Classificacio", "NOTES APARELLS", "[NotaD", "[NotaE", "[Penal",
                                      "RanTot", "$Diferencial"});
        return gymnast + codesOf({"$Classificacio", "NUM NOTES", "NOTES APARELLS", "PUNTS APARELLS", "NOTES D APARELLS",
                                  "% NOTES D APARELLS", "RanTot", "$Diferencial"});
    }
    if (t == QLatin1String("CosEquips")) {
        if (!c.query)
            return codesOf({"$Classificacio", "Club", "Fed", "@EquipSal@PuntEquipSal", "@EquipPar@PuntEquipPar",
                            "@EquipBar@PuntEquipBar", "@EquipTer@PuntEquipTer", "@EquipApaAfa", "PenEquip", "Clasmillor",
                            "$Diferencial Equip", "Cognoms", "Dataneix", "$Any", "Licencia", "Categoria", "Dorsal", "Grup",
                            "TotalSalt", "Parale", "Barra", "Terra", "Total", "EquipSal", "EquipPar", "EquipBar", "EquipTer",
                            "RanSal", "RanPar", "RanBar", "RanTer", "RanTot", "@Sal", "@Par", "@Bar", "@Ter", "@Afa", "EquipTot",
                            "$Diferencial"});
        return codesOf({"$Classificacio", "Club", "Fed", "@EquipSal@PuntEquipSal", "@EquipPar@PuntEquipPar",
                        "@EquipBar@PuntEquipBar", "@EquipTer@PuntEquipTer", "Clasmillor", "PuntEquipTotal", "$Diferencial Equip",
                        "Cognoms", "Dataneix", "$Any", "Licencia", "Categoria", "NumCom", "TotalSalt", "Parale", "Barra", "Terra",
                        "Total", "EquipSal", "EquipPar", "EquipBar", "EquipTer", "EquipTot", "RanSal", "RanPar", "RanBar", "RanTer",
                        "RanTot", "PuntSal", "PuntPar", "PuntBar", "PuntTer", "PuntTot", "PuntEquipSal", "PuntEquipPar",
                        "PuntEquipBar", "PuntEquipTer", "PuntEquipTot", "@Sal", "@Par", "@Bar", "@Ter", "$Diferencial"});
    }
    if (t == QLatin1String("CosJutgesses")) {
        // Only numbered or separate keys are used here: 42 rows, then ten plain and ten grouped D
        // keys, 62 in all. The plain key Total would lead to the general type instead of a judges'
        // row.
        if (c.query)
            return judgesQueryKeys() + dKeys(false) + dKeys(true);
        QStringList out = gymnast + codesOf({"Fed", "Dorsal", "Grup"});
        // Entry b is the key that follows judges' block b. The null in place 1 marks the second
        // block of apparatus 1, which is followed by two keys, Salt2 and TotalSalt.
        const char* after[] = {"Salt1", nullptr, "Parale", "Barra", "Terra"};
        for (int b = 0; b < 5; ++b) {
            out << judgesBlockCodes(JudgesBlocks[b]);
            if (after[b])
                out << QLatin1String(after[b]);
            else
                out << QStringLiteral("Salt2") << QStringLiteral("TotalSalt");
        }
        return out + codesOf({"Total", "RanSal", "RanPar", "RanBar", "RanTer", "RanTot", "$Diferencial"});
    }
    return {};
}

// The master lists: single fields, the D reference values, the record cards and the photo.

std::function<bool(const Ctx&)> masterList(int list)
{
    // The list number counts only in the master lists; elsewhere a masterList of 0 does not bring
    // in the types of list 0.
    return [list](const Ctx& c) { return c.masterLists() && c.masterList == list; };
}

// The prefix is needed because the cards repeat their codes: Licencia stands on all four and
// becomes CoachCard:Licencia, JudgeCard:Licencia and so on. The fields are pairs of code and
// recipe, in the order they are offered.
struct Card {
    int list;
    const char* prefix; // of the keys of the card's entries
    std::vector<std::pair<const char*, const char*>> fields;
};
const std::vector<Card>& cards()
{
    // Made on the first call and shared by reference. addMasterListTypes() and cardKeys() both
    // read it, so a field added here gets its type and its offered key together.
    static const std::vector<Card> all{
        {6, "CoachCard:",
         {{"Entrenador", "0781"}, {"Licencia", "0419"}, {"LicenciaFed", "0830"}, {"DNI", "0420"}, {"DataNeix", "0234"},
          {"Categoria", "0093"}, {"Club", "0117"}, {"Fed", "0268"}, {"Direccio", "0421"}, {"Ciutat", "0422"},
          {"CodiPostal", "0423"}, {"Provincia", "0424"}, {"Telefon", "0425"}, {"Email", "0426"}, {"Web", "0427"}}},
        {3, "JudgeCard:",
         {{"Jutges", "0779"}, {"Licencia", "0419"}, {"LicenciaFed", "0830"}, {"Nif", "0420"}, {"DataNeix", "0234"},
          {"Categoria", "0093"}, {"Federacio", "0268"}, {"Fed", "0269 + \" \" + 0430"}, {"Direccio", "0421"}, {"Ciutat", "0422"},
          {"CodiPostal", "0423"}, {"Provincia", "0424"}, {"Telefon1", "0431 + \" \" + 0425"}, {"Telefon2", "0432 + \" \" + 0425"},
          {"Fax", "0429"}, {"Email", "0426"}, {"Web", "0427"}}},
        {1, "ClubCard:",
         {{"Club", "0562 + \" \" + 0117"}, {"Licencia", "0419"}, {"LicenciaFed", "0830"}, {"Nif", "0428"}, {"Federacio", "0268"},
          {"Fed", "0269 + \" \" + 0268"}, {"Territorial", "0430"}, {"Ter", "0269 + \" \" + 0430"}, {"Direccio", "0421"},
          {"Ciutat", "0422"}, {"CodiPostal", "0423"}, {"Provincia", "0424"}, {"Telefon1", "0431 + \" \" + 0425"},
          {"Telefon2", "0432 + \" \" + 0425"}, {"Fax", "0429"}, {"Email", "0426"}, {"Web", "0427"}}},
        {0, "GymnastCard:",
         {{"Gimnasta", "0769"}, {"Licencia", "0419"}, {"LicenciaFed", "0830"}, {"DNI", "0420"}, {"DataNeix", "0234"},
          {"Categoria", "0332 + \" \" + 0093"}, {"Categoria2", "0333 + \" \" + 0093"}, {"Club", "0117"}, {"Fed", "0268"},
          {"Direccio", "0421"}, {"Ciutat", "0422"}, {"CodiPostal", "0423"}, {"Provincia", "0424"}, {"Telefon", "0425"},
          {"Email", "0426"}, {"Web", "0427"}}}};
    return all;
}

// Lists 0, 1, 3 and 6 have a card; another number gives an empty list.
QStringList cardKeys(int list)
{
    QStringList out;
    for (const Card& card : cards())
        if (card.list == list)
            for (const auto& field : card.fields)
                out << QLatin1String(card.prefix) + QLatin1String(field.first);
    return out;
}

// The Master: prefix keeps these keys apart from types with the same code elsewhere: DSalt is also
// a value of the queries, and Categoria a gymnast field.
void addMasterListTypes(std::vector<ElementType>& t)
{
    auto add = [&t](const QString& code, std::function<QString(const Ctx&)> recipe, std::function<bool(const Ctx&)> built) {
        t.push_back({code, QStringLiteral("Master:") + code, std::move(recipe), std::move(built)});
    };
    auto add1 = [&add](const char* code, const char* recipe, std::function<bool(const Ctx&)> built) {
        add(QString::fromLatin1(code), fixed(recipe), std::move(built));
    };
    add1("Categoriajut", "0093 + \" \" + 0194", masterList(5));
    add1("Categoriaentrena", "0093 + \" \" + 0270", masterList(7));
    add1("Federacio", "0268", masterList(4));
    add1("abre", "0269 + \" \" + 0268", masterList(4));
    add1("Categoria", "0093 + \" \" + 0143", masterList(2));
    // The four D types depend on the table itself, whereas Categoria above depends on list 2.
    const auto categories = [](const Ctx& c) { return c.table == QLatin1String("CosGeneralCateGim"); };
    add1("DSalt", "0955 + \" \" + 0068", categories);
    add1("DParale", "0955 + \" \" + 0067", categories);
    add1("DBarra", "0955 + \" \" + 0066", categories);
    add1("DTerra", "0955 + \" \" + 0065", categories);
    for (const Card& card : cards())
        for (const auto& [code, recipe] : card.fields) {
            add1(code, recipe, masterList(card.list));
            // back() is the type just added, so its key has to be replaced before the next add.
            // Otherwise Licencia of all four cards would be keyed Master:Licencia, and typeOfKey()
            // would find only the coach's, whose condition fails on the other lists.
            t.back().key = QLatin1String(card.prefix) + QLatin1String(code);
        }
    // One type serves the picture of four lists, with the label following the list. The default
    // branch is reached by list 0 alone, because the condition lets only 0, 1, 3 and 6 through and
    // the other three have their own case.
    add(QStringLiteral("$FOTOGRAFIA"), [](const Ctx& c) {
        switch (c.masterList) {
        case 1: return QStringLiteral("0778");
        case 3: return QStringLiteral("0780");
        case 6: return QStringLiteral("0782");
        default: return QStringLiteral("0777");
        }
    }, [](const Ctx& c) { return c.masterLists() && (c.masterList == 0 || c.masterList == 1 || c.masterList == 3 || c.masterList == 6); });
}

// The entries offered by the master-list bodies.
QStringList masterListBodyCodes(const Ctx& c)
{
    // The number passed to cardKeys() must be the masterList the context has for that table, or
    // offeredCodes() would drop every entry of the card as not built.
    const QString& t = c.table;
    const QString photo = QStringLiteral("Master:$FOTOGRAFIA");
    if (t == QLatin1String("CosGeneralGim"))
        return QStringList{photo} + cardKeys(0);
    if (t == QLatin1String("CosGeneralEquip"))
        return QStringList{QStringLiteral("$FlagsTer"), photo} + cardKeys(1);
    if (t == QLatin1String("CosGeneralCateGim"))
        return {QStringLiteral("Master:Categoria"), QStringLiteral("Master:DSalt"), QStringLiteral("Master:DParale"),
                QStringLiteral("Master:DBarra"), QStringLiteral("Master:DTerra")};
    if (t == QLatin1String("CosGeneralJutges"))
        return QStringList{photo} + cardKeys(3);
    if (t == QLatin1String("CosGeneralFed"))
        return {QStringLiteral("Master:Federacio"), QStringLiteral("Master:abre")};
    if (t == QLatin1String("CosGeneralCateJut"))
        return {QStringLiteral("Master:Categoriajut")};
    if (t == QLatin1String("CosGeneralEntrena"))
        return QStringList{photo} + cardKeys(6);
    if (t == QLatin1String("CosGeneralCateEnt"))
        return {QStringLiteral("Master:Categoriaentrena")};
    return {};
}

// The helper add makes the key equal to the code. Nothing checks for repeated keys: typeOfKey()
// keeps the first, so a second type with the same key could not be offered. A type that shares a
// code with another needs a key of its own, as the own club's fields get below.
std::vector<ElementType> build()
{
    std::vector<ElementType> t;
    auto add = [&t](const char* code, std::function<QString(const Ctx&)> recipe, std::function<bool(const Ctx&)> built) {
        t.push_back({QString::fromLatin1(code), QString::fromLatin1(code), std::move(recipe), std::move(built)});
    };
    // The extra apparatus's picture and the page number.
    add("ApaAfa", fixed("\"(5) \" + 0753 + \" - \" + 0109"), [](const Ctx& c) { return !c.masterLists() && !c.query; });
    add("NumPagina", fixed("1050"), always);
    // Drawings and pictures, shared by every table.
    add("TEXT", fixed("0663"), always);
    add("IMATGE COMPE", [](const Ctx& c) {
        if (c.masterLists())
            return QStringLiteral("UCASE(0109) + \" \" + UCASE(0146)");
        return c.query ? QStringLiteral("UCASE(0109) + \" \" + UCASE(0064)") : QStringLiteral("UCASE(0109) + \" \" + UCASE(0063)");
    }, always);
    add("LINIA", fixed("UCASE(0674)"), always);
    add("REQUADRE", fixed("UCASE(0675)"), always);
    add("IMATGE", fixed("UCASE(0109)"), always);
    add("$Flags", fixed("1007"), always);
    add("$FlagsTer", fixed("1007 + \" \" + 0430"), always);
    addMasterListTypes(t);
    // The page elements of the master lists and the own club's fields.
    add("$LlistatGeneralTitol", fixed("UCASE(0773) + \" ...\""), master);
    add("$LlistatGeneralOrdre", fixed("0774"), master);
    add("$LlistatGeneralSelec", fixed("0775"), master);
    add("$LlistatGeneralSelecNum", fixed("0776"), master);
    static const std::pair<const char*, const char*> ownClub[] = {
        {"Club", "0562"},       {"Licencia", "0419"},     {"Fed", "0268"},   {"Nif", "0428"},
        {"Direccio", "0421"},   {"Ciutat", "0422"},       {"CodiPostal", "0423"},
        {"1Telefon", "0431 + \" \" + 0425"}, {"2Telefon", "0432 + \" \" + 0425"},
        {"Fax", "0429"},        {"Email", "0426"},        {"Web", "0427"}};
    // The field's recipe goes behind the bracketed text 0146, so Fax reads "[" + 0146 + "] : " +
    // 0429 and differs from the plain 0429 of the cards. The prefix must be a complete recipe
    // part, ending in a plus sign.
    for (const auto& [code, field] : ownClub) {
        add(code, [r = QStringLiteral("\"[\" + 0146 + \"] : \" + ") + QString::fromLatin1(field)](const Ctx&) { return r; },
            master);
        // Club, Fed and others are codes of other types as well. pageCodes() spells the same
        // OwnClub: prefix, and the two must agree for the entries to be found.
        t.back().key = QStringLiteral("OwnClub:") + t.back().code;
    }
    // The page elements of the competition and query listings.
    add("SUBDIVISIO", fixed("0676"), notMaster);
    add("ROTACIO", fixed("0677"), notMaster);
    add("Lloc", fixed("0683"), notMaster);
    add("HORA ACTUAL", fixed("0681"), always);
    add("Data", fixed("0682"), notMaster);
    add("DATA ACTUAL", fixed("0680"), always);
    add("Concurs", [](const Ctx& c) { return c.query ? QStringLiteral("0679") : QStringLiteral("0678"); }, notMaster);
    add("Titol", [](const Ctx& c) { return c.query ? QStringLiteral("0562 + \" \" + 0064") : QStringLiteral("0063"); },
        notMaster);
    add("$nBaixes", fixed("CUT(UCASE(0227); 3)"), notMaster);
    // Codes 1 to 6 take the texts 0684 to 0689. The number is padded to four places because 684
    // would be refused as a text number. The temporary byte array lasts until add returns, and add
    // copies it into a string.
    for (int i = 1; i <= 6; ++i)
        add(QByteArray::number(i).constData(), [r = QString::number(683 + i).rightJustified(4, QLatin1Char('0'))](const Ctx&) { return r; },
            notMaster);
    add("ORDRE", fixed("0690"), notMaster);
    add("VALOR", fixed("0691"), notMaster);
    add("ConsultaCompeticio", fixed("0692"), [](const Ctx& c) { return !c.masterLists() && c.query; });
    add("ConsultaLloc", fixed("0693"), [](const Ctx& c) { return !c.masterLists() && c.query; });
    add("ConsultaDate", fixed("0694"), [](const Ctx& c) { return !c.masterLists() && c.query; });
    add("$Subdivisio", fixed("0319 + \" - \" + 0318"), rotationPage);
    add("$HEscalfament", fixed("0756 + \" \" + 0318"), rotationPage);
    add("$HCompeticio", fixed("0757 + \" \" + 0318"), rotationPage);
    add("$Llistat Categories", fixed("0759"), rotationPage);
    add("$Llistat Equips", fixed("0760"), rotationPage);
    addListingTypes(t);
    addClassificationTypes(t);
    return t;
}

QStringList pageCodes(const Ctx& c)
{
    // Three branches in turn: master lists, queries, competitions. The first two return early, so
    // everything after them concerns competitions only. A key listed here can still be dropped
    // later by the condition of its type.
    QStringList out;
    if (c.table == QLatin1String("FormatAparells") || c.table == QLatin1String("FormatLlistatPaper"))
        out << QStringLiteral("IMATGES APARELLS");
    if (c.masterLists()) {
        out << QStringLiteral("$LlistatGeneralTitol") << QStringLiteral("DATA ACTUAL") << QStringLiteral("HORA ACTUAL");
        // The same four lists that have a record card and a photo.
        if (c.masterList == 0 || c.masterList == 1 || c.masterList == 3 || c.masterList == 6)
            out << QStringLiteral("$LlistatGeneralOrdre") << QStringLiteral("$LlistatGeneralSelec");
        out << QStringLiteral("$LlistatGeneralSelecNum");
        for (const char* code : {"Club", "Licencia", "Fed", "Nif", "Direccio", "Ciutat", "CodiPostal", "1Telefon", "2Telefon",
                                 "Fax", "Email", "Web"})
            out << QStringLiteral("OwnClub:") + QString::fromLatin1(code);
        return out;
    }
    const QStringList options = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                 QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6")};
    if (c.query) {
        out << QStringLiteral("Titol") << QStringLiteral("Concurs") << QStringLiteral("DATA ACTUAL") << QStringLiteral("HORA ACTUAL")
            << options << QStringLiteral("ORDRE");
        if (c.opClas != 1)
            out << QStringLiteral("VALOR");
        out << QStringLiteral("ConsultaCompeticio") << QStringLiteral("ConsultaLloc") << QStringLiteral("ConsultaDate");
        return out;
    }
    const bool judges = c.table == QLatin1String("FormatJutgesses");
    if (!judges && c.table != QLatin1String("FormatAparells") && c.classificationsShown)
        out << QStringLiteral("ApaAfa");
    out << QStringLiteral("Titol");
    if (!judges && c.classificationsShown)
        out << QStringLiteral("SUBDIVISIO") << QStringLiteral("ROTACIO");
    out << QStringLiteral("Concurs") << QStringLiteral("DATA ACTUAL") << QStringLiteral("Data") << QStringLiteral("HORA ACTUAL")
        << QStringLiteral("Lloc");
    if (c.opCom == 8 || c.opCom == 0)
        out << QStringLiteral("$nBaixes");
    if (c.classificationsShown) {
        out << options;
        // In a competition opClas picks at most one entry: 3 offers ORDRE, 1 offers neither, and
        // other values offer VALOR. A query differs, since it offers ORDRE in each case and adds
        // VALOR unless opClas is 1.
        if (c.opClas == 3)
            out << QStringLiteral("ORDRE");
        else if (c.opClas != 1)
            out << QStringLiteral("VALOR");
    } else {
        // The listing alone is not enough for these five: their types are built only under
        // rotationPage(), so with an opCom other than 6 or 7 offeredCodes() drops them again.
        if (c.listing == QLatin1String("FormatLlistatPas") || c.listing == QLatin1String("FormatLlistatPaper"))
            out << QStringLiteral("$Subdivisio") << QStringLiteral("$HEscalfament") << QStringLiteral("$HCompeticio")
                << QStringLiteral("$Llistat Categories") << QStringLiteral("$Llistat Equips");
        out << options;
    }
    return out;
}

} // namespace

// Built on the first call and constant from then on. typeOfKey() keeps pointers into the vector
// and the label lists are matched to it by index, so it must not change while the program runs.
const std::vector<ElementType>& elementTypes()
{
    static const std::vector<ElementType> types = build();
    return types;
}

// Gives one label per type in table order, with an empty string where the type does not exist in
// the context. The gaps must stay, because callers take the position of a label as the position of
// its type. The recipe is asked for only once the condition holds.
QStringList ValorsVariables(const ElementContext& context, int language)
{
    QStringList labels;
    for (const ElementType& type : elementTypes())
        labels << (type.built(context) ? evaluateRecipe(type.recipe(context), language) : QString());
    return labels;
}

namespace {

// Lists candidates in display order before the conditions are applied: the drawing entries first,
// then those of the part. Header and footer return from inside the switch, so only the body
// reaches the page and table lists. A footer outside the body tab gets TEXT, IMATGE COMPE, LINIA,
// REQUADRE, IMATGE and NumPagina.
QStringList offeredKeys(const ElementContext& c)
{
    QStringList out;
    const bool timetableBody = c.bodyTab && c.table == QLatin1String("CosLlistatTiming");
    if (timetableBody) {
        out << QStringLiteral("LINIA");
    } else {
        out << QStringLiteral("TEXT");
        if (!c.bodyTab)
            out << QStringLiteral("IMATGE COMPE");
        out << QStringLiteral("LINIA") << QStringLiteral("REQUADRE") << QStringLiteral("IMATGE");
    }
    switch (c.part) {
    case FormatPart::Header:
        if (c.query)
            out << QStringLiteral("Titol") << QStringLiteral("ConsultaCompeticio") << QStringLiteral("ConsultaLloc")
                << QStringLiteral("ConsultaDate");
        else
            out << QStringLiteral("Titol") << QStringLiteral("Data") << QStringLiteral("Lloc");
        return out;
    case FormatPart::Footer: out << QStringLiteral("NumPagina"); return out;
    case FormatPart::Body: break;
    }
    if (!c.bodyTab)
        return out + pageCodes(c);
    static const QStringList noFlags = {QStringLiteral("CosGeneralCateGim"), QStringLiteral("CosGeneralCateJut"),
                                        QStringLiteral("CosGeneralCateEnt"), QStringLiteral("CosLlistatGrup"),
                                        QStringLiteral("CosLlistatPenal"),   QStringLiteral("CosLlistatTiming")};
    if (!noFlags.contains(c.table))
        out << QStringLiteral("$Flags");
    // Both functions are asked, but at most one answers, since no table is named in both.
    if (!c.masterLists())
        out << classificationBodyCodes(c) << listingBodyCodes(c);
    else
        out << masterListBodyCodes(c);
    return out;
}

const ElementType* typeOfKey(const QString& key)
{
    // Indexes the table by key on first use. The test before the insertion is needed because
    // QHash::insert() replaces an existing value, which would leave the last type with a key
    // instead of the first. An unknown key gives null.
    static const QHash<QString, const ElementType*> first = [] {
        QHash<QString, const ElementType*> h;
        for (const ElementType& t : elementTypes())
            if (!h.contains(t.key))
                h.insert(t.key, &t);
        return h;
    }();
    return first.value(key, nullptr);
}

} // namespace

// Only the entries whose type exists in the context (a column of a listing whose option is not
// chosen does not).
QStringList offeredCodes(const ElementContext& c)
{
    // What is returned are keys, for instance Judge:Club for a type whose code is Club. A key
    // without a type is dropped like one whose condition fails: a CosLlistatPas body with opCom 7
    // loses its 24 passage columns, because passageChosen() asks for 6.
    QStringList out;
    for (const QString& key : offeredKeys(c))
        if (const ElementType* t = typeOfKey(key); t && t->built(c))
            out << key;
    return out;
}

// Finds the label of each offered key through the place of its type in the table, so the entries
// keep the offered order. An entry whose recipe gives nothing, say because the language lacks one
// of its texts, is left out.
QStringList OmplirCbTipus(const ElementContext& context, int language)
{
    const QStringList labels = ValorsVariables(context, language);
    QHash<QString, int> first;
    const auto& types = elementTypes();
    for (int i = 0; i < static_cast<int>(types.size()); ++i)
        if (!first.contains(types[static_cast<size_t>(i)].key))
            first.insert(types[static_cast<size_t>(i)].key, i);
    QStringList out;
    for (const QString& code : offeredCodes(context)) {
        const int at = first.value(code, -1);
        const QString label = at < 0 ? QString() : labels[at];
        if (!label.isEmpty())
            out << label;
    }
    return out;
}

// Searches all types that exist in the context, not just the offered ones, and gives the code of
// the first whose label is exactly this text. The empty text must be turned away beforehand: types
// that are not built have empty labels, and the first of them would match.
std::optional<QString> AssignarCampsALesVariables(const ElementContext& context, int language, const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    const QStringList labels = ValorsVariables(context, language);
    const auto& types = elementTypes();
    for (int i = 0; i < labels.size(); ++i)
        if (labels[i] == text)
            return types[static_cast<size_t>(i)].code;
    return std::nullopt;
}

// A label that matches no type in this context and language leaves the stored code as it was.
QString codeOnSaving(const ElementContext& context, int language, const QString& label, const QString& storedCode)
{
    return AssignarCampsALesVariables(context, language, label).value_or(storedCode);
}

bool groupedByLabel(const ElementContext& context, int language, const QString& label)
{
    // Both lists hold codes and not keys, because looking up a label gives a code. Club and Fed
    // are missing from the team list; their labels never carry the prefix.
    static const QStringList team = codesOf(
        {"Cognoms", "Dataneix", "$Any", "Licencia", "Categoria", "Dorsal", "Grup", "TotalSalt", "Parale", "Barra", "Terra", "Total",
         "EquipSal", "EquipPar", "EquipBar", "EquipTer", "EquipTot", "RanSal", "RanPar", "RanBar", "RanTer", "RanTot", "@Sal", "@Par",
         "@Bar", "@Ter", "@Afa", "$Diferencial", "NumCom", "PuntSal", "PuntPar", "PuntBar", "PuntTer", "PuntTot", "PuntEquipSal",
         "PuntEquipPar", "PuntEquipBar", "PuntEquipTer", "PuntEquipTot"});
    static const QStringList judges =
        codesOf({"Competicio", "Concurs", "Salt", "Parale", "Barra", "Terra", "Total", "RanSal", "RanPar", "RanBar", "RanTer", "RanTot",
                 "PuntSal", "PuntPar", "PuntBar", "PuntTer", "PuntTot", "DSalt", "DParale", "DBarra", "DTerra", "DTotal", "PerSalt",
                 "PerParale", "PerBarra", "PerTerra", "PerTotal"});
    // The body rows of a team or judges' scores listing; where the listing marks its members' fields
    // with the grouped prefix, only a label that carries it is one of them.
    if (!context.bodyTab || !(teamListing(context) || context.listing == QLatin1String("FormatJutgesses")))
        return false;
    // The prefix ends in a plus sign, so an empty literal completes the recipe; the result is text
    // 0725 in brackets and a blank. In a team body the plain 0117 of Club stops here. In the
    // judges' listing of a competition groupedBody() is false, so this test is passed over and the
    // code alone decides.
    if (groupedBody(context) && !label.startsWith(evaluateRecipe(GroupedPrefix + QStringLiteral("\"\""), language)))
        return false;
    const auto code = AssignarCampsALesVariables(context, language, label);
    // A label that matches no type gives no code and counts as not grouped.
    return code && (teamListing(context) ? team : judges).contains(*code);
}

} // namespace kta::formats
