/*
 * Builds two ready-made databases, a finished competition and a query over three competitions,
 * from one generated set of gymnasts. Both builders call gymnasts(), which starts from a fixed
 * seed, so the same people with the same exercises appear in both files. Each builder deletes the
 * old file, creates a new database, writes its rows in a transaction, commits, and then runs the
 * program's own ranking over the stored rows. That order matters, because rankings and rotation
 * times are worked out from what was inserted. A ranking that fails ends in a DbError.
 */
#include "formats/sample_files.h"

#include "app/create_competition.h"
#include "common/database.h"
#include "common/databases.h"
#include "common/score.h"
#include "passage/order_editor.h"
#include "passage/timetable.h"
#include "ranking/individual_ranks.h"
#include "ranking/teams.h"
#include "rankviews/team_penalties.h"
#include "scoring/exercise_score.h"
#include "scoring/score_checks.h"

#include <QFile>
#include <QStringList>
#include <array>
#include <map>
#include <vector>

namespace kta::formats {

namespace {

// A small deterministic source of numbers, so that every build makes the same samples.
class Numbers {
public:
    explicit Numbers(quint32 seed) : state_(seed) {}
    // Gives a number from 0 to n - 1. n must be above zero, because it is the divisor.
    int below(int n)
    {
        // The unsigned state wraps at 2^32, which the language defines. The low bits of a
        // generator of this kind repeat in short cycles, so the lowest eight are shifted out
        // before the remainder is taken.
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<int>((state_ >> 8) % static_cast<quint32>(n));
    }

private:
    quint32 state_;
};

struct Club {
    const char* name;
    const char* fed;
};
// The names are UTF-8 and must be read with fromUtf8, or the accents are garbled. Gymnast::club
// points into this array, and the code below picks clubs with % 5 and with fixed indexes, so a
// change in its length or order has to be followed there.
const Club Clubs[] = {{"CG Lleida", "CAT"},        {"CE Mataró", "CAT"},        {"Club Gimnàstic Barcelona", "CAT"},
                      {"GA Tarragona", "CAT"},     {"Club Gimnàs Andorra", "AND"}};

// Given and Surnames hold 26 entries each, one for each gymnast that Categories asks for (8 + 8 +
// 10). They are indexed by the running gymnast number without a bounds check, so raising a count
// in Categories needs more names here.
const char* const Given[] = {"Anna",  "Berta", "Carla", "Dolors", "Elna",   "Fina",  "Gemma",  "Helena", "Irene",
                             "Júlia", "Laia",  "Marta", "Núria",  "Olga",   "Paula", "Queralt", "Rita",  "Sílvia",
                             "Teresa", "Úrsula", "Valèria", "Xènia", "Yolanda", "Zoe",  "Aina",   "Bruna"};
const char* const Surnames[] = {"PUIG",  "ROCA",  "SALA",   "VIDAL", "MAS",    "FONT",  "SOLER", "FERRER", "CASALS",
                                "DURAN", "ESTEVE", "BOSCH", "COLOM", "GIRONA", "LLOBET", "MIRÓ", "NADAL", "PRAT",
                                "RIBAS", "SERRA", "TORRES", "VALLS", "BALCELLS", "CODINA", "FIGUERES", "GUELL"};

struct Category {
    const char* name;
    int year;
    int count;
    int subdivision;
};
// The position in this array is also the level handed to exerciseOf, so a later category gets
// higher D values. The first two share subdivision 1 with 16 gymnasts; the third has subdivision 2
// to itself with 10.
const Category Categories[] = {{"Benjamí", 2017, 8, 1}, {"Aleví", 2015, 8, 1}, {"Infantil", 2013, 10, 2}};

const char* const GroupName = "Promeses";

// Values are in thousandths: d 2400, e 8100 and penalty 100 give a total of 10400, that is 10.400.
struct Exercise {
    Milli d = 0, e = 0, penalty = 0;
    Milli total() const { return d + e - penalty; }
};

// ex is in the order vault, bars, beam, floor, so station s of a rotation reads ex[s - 1]. vault2
// is filled for every gymnast but counts only when twoVaults is set.
struct Gymnast {
    int dorsal = 0;
    QString name;
    qint64 licence = 0;
    QString born;
    QString category;
    const Club* club = nullptr;
    QString group;
    bool twoVaults = false;
    int subdivision = 1;
    std::array<Exercise, 4> ex{};
    Exercise vault2;
};

// D runs from 2.000 to 3.500 at level 0 and from 2.800 to 4.300 at level 2; E runs from 6.500 to
// 9.200 at every level. About one exercise in six carries a penalty of 0.100 to 0.300, and only
// then is a further number drawn.
Exercise exerciseOf(Numbers& n, int level)
{
    Exercise x;
    x.d = 2000 + level * 400 + n.below(16) * 100;
    x.e = 6500 + n.below(28) * 100;
    x.penalty = n.below(6) == 0 ? (1 + n.below(3)) * 100 : 0;
    return x;
}

std::vector<Gymnast> gymnasts()
{
    // The sequence of draws is part of the result: adding, removing or moving one call on n
    // changes what is drawn after it, and with that both sample databases.
    Numbers n(2026);
    std::vector<Gymnast> out;
    int dorsal = 101, who = 0;
    for (int c = 0; c < 3; ++c) {
        const Category& cat = Categories[c];
        for (int i = 0; i < cat.count; ++i, ++who) {
            Gymnast g;
            g.dorsal = dorsal++;
            // 7 and 26 have no common factor, so the second surname also runs through the whole
            // list without repeating. It never equals the first: gymnast 0 takes entries 0 and 3
            // and becomes "PUIG VIDAL, Anna".
            g.name = QString::fromUtf8(Surnames[who]) + QStringLiteral(" ") + QString::fromUtf8(Surnames[(who * 7 + 3) % 26]) +
                     QStringLiteral(", ") + QString::fromUtf8(Given[who]);
            g.licence = 30400 + who * 17;
            // Days stop at 28 so that the date exists in every month.
            g.born = QStringLiteral("%1/%2/%3").arg(1 + n.below(28), 2, 10, QLatin1Char('0')).arg(1 + n.below(12), 2, 10, QLatin1Char('0')).arg(cat.year);
            g.category = QString::fromUtf8(cat.name);
            g.club = &Clubs[who % 5];
            // The same remainder chooses the club, so the group is made of five gymnasts of
            // Clubs[2]: numbers 2, 7, 12, 17 and 22, spread over all three categories.
            g.group = who % 5 == 2 ? QString::fromUtf8(GroupName) : QString();
            g.subdivision = cat.subdivision;
            // These are gymnasts 17 and 20, with dorsals 118 and 121.
            g.twoVaults = c == 2 && (i == 1 || i == 4);
            for (Exercise& x : g.ex)
                x = exerciseOf(n, c);
            // Drawn even for gymnasts with one vault, so changing who does two does not shift the
            // numbers of those who follow.
            g.vault2 = exerciseOf(n, c);
            out.push_back(g);
        }
    }
    return out;
}

// A judge's value, a D value or a penalty in the form the entry boxes leave it ("03.500").
QString entry(Milli v) { return ValidarValorNota(formatEntry(v), false).text; }

// names and values must run in parallel, since the n-th value is bound to the n-th column. Values
// travel as bound parameters; table and column names cannot be bound in SQL, so they are quoted
// into the text.
void insert(Database& db, const QString& table, const QStringList& names, const QVariantList& values)
{
    QStringList quoted, marks;
    for (const QString& n : names) {
        quoted << Database::quoted(n);
        marks << QStringLiteral("?");
    }
    db.exec(QStringLiteral("INSERT INTO ") + Database::quoted(table) + QStringLiteral(" (") + quoted.join(QStringLiteral(", ")) +
                QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + QStringLiteral(")"),
            values);
}

const char* const ApparatusNames[] = {"Salt", "Paral-leles", "Barra", "Terra"};

// The E judges' scores of an exercise, spread around its E score so that their mean without
// the highest and the lowest is that score.
std::array<QString, 6> judgesOf(const Exercise& x, int seed)
{
    // For E 8.000 and seed 1, near is 100 and far is 300, and the second row gives 7.700, 8.100,
    // 8.300 and 7.900. Without 7.700 and 8.300 the mean is 8.000 again. far is always larger than
    // near, so the two far marks are the ones dropped. It reaches 400 at most, which keeps every
    // mark between 6.100 and 9.600.
    const Milli near = (seed % 3) * 100;
    const Milli far = near + (1 + seed % 2) * 100;
    const Milli spread[2][4] = {{near, -far, -near, far}, {-far, near, far, -near}};
    // Only four E judges sit on the sample panel; the last two places stay empty strings.
    std::array<QString, 6> out{};
    for (size_t j = 0; j < 4; ++j)
        out[j] = entry(x.e + spread[seed % 2][j]);
    return out;
}

// The stored fields of one exercise (the first vault's, or the second's with the suffix "2"):
// the values as the judges gave them and the totals the entry panel computes from them.
void addExercise(QStringList& names, QVariantList& values, const Exercise& x, int seed, const QString& suffix)
{
    const std::array<QString, 6> judges = judgesOf(x, seed);
    const QString d = entry(x.d);
    const QString penalty = x.penalty ? entry(x.penalty) : QString();
    const ExerciseScore score = calcularExercici(d, judges, penalty, ScoringOptions{});
    // These four names pair with the four values appended just below, in the same order. The
    // suffix goes after the whole field name, so the second vault's first judge is stored in
    // J1EXE2.
    for (const char* field : {"EXPEXE", "TOTALEXE", "PANAL", "TOTAL"})
        names << QString::fromLatin1(field) + suffix;
    values << d << score.totalExe << penalty << score.total;
    for (size_t j = 0; j < 4; ++j) {
        names << QStringLiteral("J%1EXE").arg(j + 1) + suffix;
        values << judges[j];
    }
}

// The day of the competition as the schedule window leaves it: one row per subdivision, its
// parade, warm-up and awards in whole minutes, the start of its first rotation as typed and the
// time per gymnast, each taken from the values the window offers.
struct DaySchedule {
    int subdivision;
    const char* parade;
    const char* warmUp;
    const char* start;
    const char* timing;
    const char* awards;
};
// The subdivision numbers have to match those in Categories, which writeRotations also loops over.
const DaySchedule Day[] = {{1, "10", "10", "9:30", "2'30", "15"}, {2, "10", "10", "16:00", "2'30", "20"}};

void writeSchedule(Database& db)
{
    for (const DaySchedule& d : Day)
        insert(db, QStringLiteral("Horari"),
               {QStringLiteral("Subdivisio"), QStringLiteral("Desfile"), QStringLiteral("HE"), QStringLiteral("HC"),
                QStringLiteral("Timing"), QStringLiteral("Premis")},
               {d.subdivision, QString::fromLatin1(d.parade), QString::fromLatin1(d.warmUp), QString::fromLatin1(d.start),
                QString::fromLatin1(d.timing), QString::fromLatin1(d.awards)});
}

void writeRotations(Database& db, const std::vector<Gymnast>& all)
{
    // Subdivision 1: four groups on the four apparatus, four rotations. Subdivision 2: five
    // groups on the four apparatus and a rest, five rotations. The times of every rotation
    // are stored afterwards from the schedule, as the timing tree stores them.
    // The order of passage numbers every row of the competition, one after the other, as a
    // save of the order-of-passage editor does: by subdivision, rotation and apparatus.
    int order = 0;
    for (int sub = 1; sub <= 2; ++sub) {
        std::vector<const Gymnast*> members;
        for (const Gymnast& g : all)
            if (g.subdivision == sub)
                members.push_back(&g);
        const int stations = sub == 1 ? 4 : 5;
        // Members are dealt out in turn, so group sizes differ by one at most: 16 gymnasts make
        // four groups of four, 10 make five groups of two. The pointers refer to elements of all,
        // which must not change while they are in use.
        std::vector<std::vector<const Gymnast*>> groups(static_cast<size_t>(stations));
        for (size_t i = 0; i < members.size(); ++i)
            groups[i % static_cast<size_t>(stations)].push_back(members[i]);
        for (int rotation = 1; rotation <= stations; ++rotation) {
            for (int station = 1; station <= stations; ++station) { // 5: the rest
                // Each group moves on one station per rotation: group 0 is on station 1 in
                // rotation 1 and on station 2 in rotation 2, while the last group comes round to
                // station 1. After all the rotations every group has been on every station once.
                // Adding stations keeps the left side above zero, because a negative remainder
                // would index outside groups.
                const int g = (station - rotation + stations) % stations; // the group on it
                for (const Gymnast* gym : groups[static_cast<size_t>(g)]) {
                    QStringList names{QStringLiteral("Subdivisio"), QStringLiteral("Rotacio"), QStringLiteral("Aparell"),
                                      QStringLiteral("OrdrePas"),   QStringLiteral("Num"),     QStringLiteral("Nom"),
                                      QStringLiteral("Club"),       QStringLiteral("Categoria"), QStringLiteral("Grup"),
                                      QStringLiteral("DosSalts")};
                    // The counter is not reset between subdivisions: the first writes 16 x 4 = 64
                    // rows, so the second begins at 65 and ends at 114. DosSalts is set only on
                    // the vault row, even for a gymnast who does two vaults.
                    QVariantList values{sub, QString::number(rotation), station, ++order, gym->dorsal, gym->name,
                                        QString::fromUtf8(gym->club->name), gym->category,
                                        gym->group.isEmpty() ? QVariant() : QVariant(gym->group),
                                        station == 1 && gym->twoVaults ? 1 : 0};
                    // Rows for the rest station get an order number like the others but carry no
                    // scores and no validation marks.
                    if (station <= 4) {
                        // Every performance of the finished competition is validated.
                        addExercise(names, values, gym->ex[static_cast<size_t>(station - 1)], gym->dorsal + station, QString());
                        names << QStringLiteral("Veri") << QStringLiteral("Control");
                        values << 1 << 1;
                        if (station == 1 && gym->twoVaults)
                            addExercise(names, values, gym->vault2, gym->dorsal, QStringLiteral("2"));
                    }
                    insert(db, QStringLiteral("Rot"), names, values);
                }
            }
        }
    }
}

} // namespace

// These are bare names. The builders below take a complete path, so joining folder and file is up
// to the caller.
QString samplesFolderName() { return QStringLiteral("Samples"); }
QString sampleCompetitionName() { return QStringLiteral("Sample2.mdb"); }
QString sampleQueryName() { return QStringLiteral("Query.mdb"); }

void buildSampleCompetition(const QString& path)
{
    // An old sample is removed first, so that its rows cannot mix with the new ones.
    QFile::remove(path);
    createDatabase(DatabaseKind::Competition, path);
    auto db = Database::open(path);
    const std::vector<Gymnast> all = gymnasts();
    {
        // The inner block ends the transaction before the timing, penalty and ranking steps start.
        // The commit is its last statement, so it is reached only when every insert has gone
        // through.
        Transaction t(*db);
        // An UPDATE adds no row, so this relies on the new database already having one in Dades.
        db->exec(QStringLiteral("UPDATE \"Dades\" SET \"Titol\" = ?, \"Lloc\" = ?, \"Data\" = ?, \"Concurs\" = 1, "
                                "\"RanquinCat\" = 1, \"Desempat\" = 1, \"NumGm\" = 5, \"NumPar\" = 4, \"NumNt\" = 3, "
                                "\"Compe\" = ?, \"Id_Compe\" = ?"),
                 {QStringLiteral("Campionat Territorial de Gimnàstica Artística"), QStringLiteral("Pavelló Municipal, Lleida"),
                  QStringLiteral("14/03/2026"), QStringLiteral("Campionat Territorial"),
                  // Its own identifier, as every competition has one: the tablets' service
                  // tells competitions apart by it.
                  QStringLiteral("SAMPLE2 14/03/2026 09:00:00")});
        for (const Category& c : Categories)
            insert(*db, QStringLiteral("Concurs"), {QStringLiteral("Categoria"), QStringLiteral("Concurs")},
                   {QString::fromUtf8(c.name), 1});
        insert(*db, QStringLiteral("Grups"), {QStringLiteral("Grup")}, {QString::fromUtf8(GroupName)});
        for (const Gymnast& g : all) {
            // The vault result is the mean of her two vaults when she does two.
            const Milli vault = g.twoVaults ? meanOfTwoVaults(g.ex[0].total(), g.vault2.total()) : g.ex[0].total();
            Milli total = vault;
            for (size_t a = 1; a < 4; ++a)
                total += g.ex[a].total();
            // Salt1 keeps the first vault alone, while TotalSalt holds the result that enters the
            // total. For a gymnast with one vault the two are equal.
            QStringList names{QStringLiteral("Dorsal"),  QStringLiteral("cognoms"), QStringLiteral("Licencia"),
                              QStringLiteral("Dataneix"), QStringLiteral("Categoria"), QStringLiteral("Club"),
                              QStringLiteral("Fed"),     QStringLiteral("Grup"),    QStringLiteral("Salt1"),
                              QStringLiteral("TotalSalt"), QStringLiteral("Parale"), QStringLiteral("Barra"),
                              QStringLiteral("Terra"),   QStringLiteral("Total"),   QStringLiteral("DosSalts")};
            QVariantList values{g.dorsal, g.name, g.licence, g.born, g.category, QString::fromUtf8(g.club->name),
                                QString::fromUtf8(g.club->fed), g.group.isEmpty() ? QVariant() : QVariant(g.group),
                                formatApparatusResult(g.ex[0].total()), formatApparatusResult(vault),
                                formatApparatusResult(g.ex[1].total()), formatApparatusResult(g.ex[2].total()),
                                formatApparatusResult(g.ex[3].total()), formatTotal(total), g.twoVaults ? 1 : 0};
            // The second vault's columns are left out of the insert for gymnasts with a single
            // vault, rather than being written as zero.
            if (g.twoVaults) {
                names << QStringLiteral("Salt2") << QStringLiteral("TotalSalt2");
                values << formatApparatusResult(g.vault2.total())
                       << formatApparatusResult(vault);
            }
            insert(*db, QStringLiteral("gim"), names, values);
        }
        writeRotations(*db, all);
        writeSchedule(*db);
        // The judges' panel: two D and four E judges, the line and time judges.
        const char* const judges[] = {"Montserrat ALSINA", "Pilar BERTRAN", "Rosa CAMPS",  "Eulàlia DALMAU",
                                      "Glòria ESCUDÉ",     "Lourdes FARRÉ", "Isabel GALCERAN", "Mercè HOMS",
                                      "Carme IBARS",       "Judit JOVER",   "Neus LLORENS", "Ona MARCH"};
        int k = 0;
        // The elements of a braced list are evaluated from left to right, so k has already grown
        // when the club is chosen: the first judge gets Clubs[1]. Name and federation use the same
        // k and therefore belong together. If the panel has more than 12 seats, the names start
        // again.
        for (const JudgeSeat& seat : defaultJudgesPanel(2, 4, true, true))
            insert(*db, QStringLiteral("Jutges"),
                   {QStringLiteral("Nom"), QStringLiteral("NumJut"), QStringLiteral("Aparell"), QStringLiteral("NumAparell"),
                    QStringLiteral("Club"), QStringLiteral("Fed")},
                   {QString::fromUtf8(judges[k++ % 12]), seat.seat, seat.apparatusName, seat.apparatus,
                    QString::fromUtf8(Clubs[k % 5].name), QString::fromUtf8(Clubs[k % 5].fed)});
        const char* const coaches[] = {"Jordi PLANAS", "Marta RIERA", "Oriol SANS", "Clara TOMÀS", "Pere VILA", "Sara ARNAU"};
        // With six coaches for five clubs, the last one comes back to Clubs[0], which has two.
        for (int i = 0; i < 6; ++i)
            insert(*db, QStringLiteral("Entrenador"),
                   {QStringLiteral("Entrenador"), QStringLiteral("Equip"), QStringLiteral("Fed"), QStringLiteral("Licencia")},
                   {QString::fromUtf8(coaches[i]), QString::fromUtf8(Clubs[i % 5].name), QString::fromUtf8(Clubs[i % 5].fed),
                    7100 + i});
        // Deductions as the team penalties window writes them.
        insert(*db, QStringLiteral("PenEquip"),
               {QStringLiteral("NumPen"), QStringLiteral("Club"), QStringLiteral("VarPen"), QStringLiteral("descripcio")},
               {QStringLiteral("PEN1"), QString::fromUtf8(Clubs[1].name), QStringLiteral("00.300"),
                QStringLiteral("Mallot de competició no reglamentari")});
        insert(*db, QStringLiteral("PenEquip"),
               {QStringLiteral("NumPen"), QStringLiteral("Club"), QStringLiteral("VarPen"), QStringLiteral("descripcio")},
               {QStringLiteral("PEN2"), QString::fromUtf8(Clubs[3].name), QStringLiteral("00.500"),
                QStringLiteral("Entrenadora fora de la zona permesa")});
        // Two gymnasts who withdrew before the competition.
        const char* const withdrawn[][3] = {{"QUINTANA RIU, Alba", "Aleví", "15/06/2015"}, {"ROVIRA SOLÀ, Carlota", "Infantil", "02/11/2013"}};
        // Dorsals 190 and 191 and licences 39000 and 39001 lie outside the ranges gymnasts() hands
        // out (101 to 126 and 30400 to 30825), so they clash with no competitor. These two get no
        // row in gim or Rot.
        for (int i = 0; i < 2; ++i)
            insert(*db, QStringLiteral("Baixes"),
                   {QStringLiteral("cognoms"), QStringLiteral("categoria"), QStringLiteral("dataneix"), QStringLiteral("club"),
                    QStringLiteral("dorsal"), QStringLiteral("licencia"), QStringLiteral("Fed")},
                   {QString::fromUtf8(withdrawn[i][0]), QString::fromUtf8(withdrawn[i][1]), QString::fromUtf8(withdrawn[i][2]),
                    QString::fromUtf8(Clubs[i + 2].name), 190 + i, 39000 + i, QString::fromUtf8(Clubs[i + 2].fed)});
        t.commit();
    }
    // The warm-up and competition times of every rotation, as the timing window stores them
    // from the schedule.
    {
        // This has to follow writeRotations and writeSchedule, whose rows supply the rotations and
        // the times.
        OrderEditor order;
        order.open(*db);
        OmpliArbre(*db, order.rows());
    }
    // The clubs' penalties reach their gymnasts, as the penalties window leaves them, so that
    // the team results deduct them.
    GravarPenalEquip(*db, PenaltyMarks{true, true});
    RankingOptions ranking;
    ranking.perCategory = true;
    ranking.tieBreak = true;
    // The three steps build on one another: individual ranking, team marks, team ranking. The
    // first failure skips the rest and its error is thrown. The rows were committed earlier, so
    // the file remains at path even then.
    RankingResult r = CrearRanquinIndividual(*db, ranking);
    if (r.ok)
        r = CalcularNotesEquips(*db);
    if (r.ok)
        r = CrearRanquinEquips(*db);
    if (!r.ok)
        throw DbError(DbErrorKind::Other, r.error);
}

void buildSampleQuery(const QString& path)
{
    QFile::remove(path);
    createDatabase(DatabaseKind::Query, path);
    auto db = Database::open(path);
    const std::vector<Gymnast> all = gymnasts();
    struct Competition {
        const char* name;
        const char* place;
        const char* date;
    };
    const Competition competitions[] = {{"Lliga Catalana - 1a fase", "Lleida", "17/01/2026"},
                                        {"Lliga Catalana - 2a fase", "Mataró", "14/02/2026"},
                                        {"Lliga Catalana - Final", "Tarragona", "14/03/2026"}};
    const int points[] = {25, 20, 16, 13, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1};
    Transaction t(*db);
    db->exec(QStringLiteral("UPDATE \"Dades\" SET \"Titol\" = ?, \"SiNoPunts\" = 1, \"TxNum\" = '3', \"Criteri\" = '(Quorix)'"),
             {QStringLiteral("Lliga Catalana 2026")});
    for (int c = 0; c < 3; ++c)
        insert(*db, QStringLiteral("Competicio"),
               {QStringLiteral("Competicio"), QStringLiteral("Lloc"), QStringLiteral("Data"), QStringLiteral("Id_Compe")},
               {QString::fromUtf8(competitions[c].name), QString::fromUtf8(competitions[c].place),
                QString::fromLatin1(competitions[c].date), c + 1});
    // Each competition: the gymnasts' scores varied a little, ranked per category for points.
    Numbers n(77);
    // These maps rely on operator[] creating a missing entry with all its numbers at zero, so +=
    // works from the first competition on. Dorsals are unique and serve as keys.
    std::map<int, std::array<Milli, 5>> sums;        // dorsal -> vault, bars, beam, floor, total
    std::map<int, std::array<double, 5>> pointSums;  // dorsal -> points of each
    std::map<int, std::array<Milli, 4>> dSums;
    for (int c = 0; c < 3; ++c) {
        std::map<int, std::array<Milli, 5>> scores;
        for (const Gymnast& g : all) {
            std::array<Milli, 5> s{};
            for (size_t a = 0; a < 4; ++a) {
                // Each apparatus score moves by -0.400 to +0.400 around the gymnast's own total.
                // The vault here is always the first one, even for those with two. The D value is
                // added unvaried.
                s[a] = g.ex[a].total() + (n.below(9) - 4) * 100;
                s[4] += s[a];
                dSums[g.dorsal][a] += g.ex[a].d;
            }
            scores[g.dorsal] = s;
        }
        // Ranking needs a second pass, because each gymnast is compared with everyone in her
        // category and all the scores must exist first.
        for (const Gymnast& g : all) {
            std::array<int, 5> rank{};
            std::array<double, 5> pts{};
            for (size_t v = 0; v < 5; ++v) {
                // The rank is one more than the number of better scores, so equal scores share it.
                // Two gymnasts tied for first both get rank 1 and 25 points; the next has two
                // above her and gets rank 3 and 16 points.
                int better = 0;
                for (const Gymnast& o : all)
                    if (o.category == g.category && scores[o.dorsal][v] > scores[g.dorsal][v])
                        ++better;
                rank[v] = better + 1;
                // The table has 15 entries; from the 16th place on there would be no points. The
                // largest category has 10 gymnasts.
                pts[v] = better < 15 ? points[better] : 0;
                sums[g.dorsal][v] += scores[g.dorsal][v];
                pointSums[g.dorsal][v] += pts[v];
            }
            const auto& s = scores[g.dorsal];
            // PuntTot is the sum of the four apparatus' points, not the points for the place in
            // the total. Id_Compe is c + 1, the same number written to Competicio above, which
            // ties each row to its competition.
            insert(*db, QStringLiteral("Notes"),
                   {QStringLiteral("cognoms"), QStringLiteral("Licencia"), QStringLiteral("Dataneix"), QStringLiteral("Categoria"),
                    QStringLiteral("Fed"), QStringLiteral("Club"), QStringLiteral("Competicio"), QStringLiteral("Id_Compe"),
                    QStringLiteral("Concurs"), QStringLiteral("Salt"), QStringLiteral("Parale"), QStringLiteral("Barra"),
                    QStringLiteral("Terra"), QStringLiteral("Total"), QStringLiteral("RanSal"), QStringLiteral("RanPar"),
                    QStringLiteral("RanBar"), QStringLiteral("RanTer"), QStringLiteral("RanTot"), QStringLiteral("PuntSal"),
                    QStringLiteral("PuntPar"), QStringLiteral("PuntBar"), QStringLiteral("PuntTer"), QStringLiteral("PuntTot")},
                   {g.name, g.licence, g.born, g.category, QString::fromUtf8(g.club->fed), QString::fromUtf8(g.club->name),
                    QString::fromUtf8(competitions[c].name), c + 1, QStringLiteral("C- I"), formatResult(s[0]),
                    formatResult(s[1]), formatResult(s[2]), formatResult(s[3]), formatTotal(s[4]), QString::number(rank[0]),
                    QString::number(rank[1]), QString::number(rank[2]), QString::number(rank[3]), QString::number(rank[4]),
                    pts[0], pts[1], pts[2], pts[3], pts[0] + pts[1] + pts[2] + pts[3]});
        }
    }
    // The query's result: the mean of the three competitions, the points added up, the D
    // values and their share of the total.
    for (const Gymnast& g : all) {
        const auto& s = sums[g.dorsal];
        const auto& p = pointSums[g.dorsal];
        const auto& d = dSums[g.dorsal];
        QStringList dTexts, perTexts;
        Milli dTotal = 0;
        for (size_t a = 0; a < 4; ++a) {
            // The same D was added in all three competitions, so the division gives back the
            // exercise's own D exactly.
            const Milli mean = d[a] / 3;
            dTotal += mean;
            dTexts << formatDecimals(mean, 1, 1);
            // D as a whole percentage of the mean score s / 3. Adding s / 6, half the divisor,
            // rounds to the nearest: a D of 3000 with s = 31500 gives 305250 / 10500 = 29, where
            // the exact share is 28.57. The divisor cannot be zero, since the lowest possible
            // score in one competition is 7.800.
            perTexts << QString::number((mean * 100 + s[a] / 6) / (s[a] / 3));
        }
        dTexts << formatDecimals(dTotal, 2, 1);
        perTexts << QString::number((dTotal * 100 + s[4] / 6) / (s[4] / 3));
        // The total is the mean of the summed totals, not the sum of the four apparatus means, so
        // what is lost in dividing by three is lost once and not four times.
        insert(*db, QStringLiteral("Gim"),
               {QStringLiteral("cognoms"), QStringLiteral("Licencia"), QStringLiteral("Categoria"), QStringLiteral("Club"),
                QStringLiteral("Fed"), QStringLiteral("Dataneix"), QStringLiteral("TotalSalt"), QStringLiteral("Parale"),
                QStringLiteral("Barra"), QStringLiteral("Terra"), QStringLiteral("Total"), QStringLiteral("NumCom"),
                QStringLiteral("NumSal"), QStringLiteral("NumPar"), QStringLiteral("NumBar"), QStringLiteral("NumTer"),
                QStringLiteral("PuntSal"), QStringLiteral("PuntPar"), QStringLiteral("PuntBar"), QStringLiteral("PuntTer"),
                QStringLiteral("PuntTot"), QStringLiteral("DSalt"), QStringLiteral("DParale"), QStringLiteral("DBarra"),
                QStringLiteral("DTerra"), QStringLiteral("DTotal"), QStringLiteral("PerSalt"), QStringLiteral("PerParale"),
                QStringLiteral("PerBarra"), QStringLiteral("PerTerra"), QStringLiteral("PerTotal")},
               {g.name, g.licence, g.category, QString::fromUtf8(g.club->name), QString::fromUtf8(g.club->fed), g.born,
                formatResult(s[0] / 3), formatResult(s[1] / 3), formatResult(s[2] / 3), formatResult(s[3] / 3),
                formatTotal(s[4] / 3), 3, 3, 3, 3, 3, p[0], p[1], p[2], p[3], p[0] + p[1] + p[2] + p[3], dTexts[0],
                dTexts[1], dTexts[2], dTexts[3], dTexts[4], perTexts[0], perTexts[1], perTexts[2], perTexts[3],
                perTexts[4]});
    }
    // The commit comes before the ranking, which works on the stored rows. Only the individual
    // ranking is run for a query, and isQuery tells it which kind of database it has.
    t.commit();
    RankingOptions ranking;
    ranking.perCategory = true;
    ranking.isQuery = true;
    const RankingResult r = CrearRanquinIndividual(*db, ranking);
    if (!r.ok)
        throw DbError(DbErrorKind::Other, r.error);
}

} // namespace kta::formats
