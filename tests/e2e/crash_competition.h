#pragma once
// The competition of the crash test, shared by the test and by the program it kills: six
// gymnasts of one category on floor and beam, a jury of a D-1 judge and two E judges (their
// values typed as deductions from 10), the finalists designated by the competition (the best
// three all-around, one reserve, no maximum per club). The scores are typed in two sessions:
// after the first the organizer is closed as usual (its ranks are stored); the second is typed
// and the program is killed before any ranking run.

#include "common/database.h"
#include "common/databases.h"

#include <QApplication>
#include <QString>
#include <QVariantList>

namespace kta::test::crash {

struct Gymnast {
    int number;
    const char* name;
    const char* club;
};

const Gymnast Gymnasts[] = {
    {10, "PUIG, Anna", "CG Vic"},   {11, "ROCA, Berta", "CG Reus"}, {12, "SALA, Carla", "CG Lleida"},
    {13, "VIDAL, Dora", "CG Olot"}, {14, "MAS, Elna", "CG Sort"},   {15, "FONT, Fina", "CG Tona"},
};

// One exercise as typed: D and the two E judges' deductions; total = D + 10 - their mean.
struct Typed {
    int number;
    int apparatus; // 3 beam, 4 floor
    const char* d;
    const char* e1;
    const char* e2;
    const char* total; // by hand
    int session;
};

const Typed Exercises[] = {
    {10, 4, "4", "1", "1.2", "12.900", 1},     {11, 4, "4.2", "1.4", "1.6", "12.700", 1},
    {12, 4, "3.5", "1", "1", "12.500", 1},     {13, 4, "4.4", "1.2", "1.4", "13.100", 1},
    {14, 4, "3.9", "1.3", "1.5", "12.500", 1}, {10, 3, "4", "1.4", "1.6", "12.500", 1},
    {11, 3, "4.5", "1.9", "2.1", "12.500", 1}, {12, 3, "3.8", "1.7", "1.9", "12.000", 1},
    // Typed after the organizer was closed and opened again; then the program is killed.
    {13, 3, "4.2", "1.6", "1.8", "12.500", 2}, {14, 3, "4", "1.5", "1.5", "12.500", 2},
    {15, 4, "4.6", "1", "1", "13.600", 2},     {15, 3, "4.6", "1", "1.2", "13.500", 2},
};

// Ranks by hand once every score is in: all-around, floor and beam (equal scores share a rank,
// tie-breaks off).
struct Ranks {
    int number;
    const char* total;
    const char* ranTot;
    const char* ranTer;
    const char* ranBar;
    int finalist; // QTot: 1 finalist, 2 reserve, 0 neither
};

const Ranks ByHand[] = {
    {15, " 27.100", "1", "1", "1", 1}, {13, " 25.600", "2", "2", "2", 1}, {10, " 25.400", "3", "3", "2", 1},
    {11, " 25.200", "4", "4", "2", 2}, {14, " 25.000", "5", "5", "2", 0}, {12, " 24.500", "6", "5", "6", 0},
};

// Lets the window events run, and the windows closed go.
inline void settle()
{
    for (int i = 0; i < 4; ++i)
        QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The competition file, as the program finds it before the first score.
inline void build(const QString& file)
{
    createDatabase(DatabaseKind::Competition, file);
    auto db = Database::open(file);
    db->exec(QStringLiteral("UPDATE Dades SET Titol = 'TROFEU DE TARDOR', Lloc = 'Lleida', Data = '14/11/2026', "
                            "RanquinCat = 1, Desempat = 0, Qualificacio = 1, QInd = 3, QIndMax = 0, QIndRes = 1"));
    int order = 0;
    for (const Gymnast& g : Gymnasts) {
        db->exec(QStringLiteral("INSERT INTO gim (Dorsal, cognoms, Categoria, Club) VALUES (?, ?, 'Aleví', ?)"),
                 {g.number, QString::fromUtf8(g.name), QString::fromUtf8(g.club)});
        for (const int apparatus : {4, 3})
            db->exec(QStringLiteral("INSERT INTO Rot (Num, Nom, Aparell, OrdrePas, Subdivisio, Rotacio, Control, Categoria) "
                                    "VALUES (?, ?, ?, ?, 0, '1', 0, 'Aleví')"),
                     {g.number, QString::fromUtf8(g.name), apparatus, ++order});
    }
    int judge = 0;
    for (const int apparatus : {3, 4})
        for (const char* seat : {"D-1", "E-1", "E-2"})
            db->exec(QStringLiteral("INSERT INTO Jutges (Nom, NumJut, NumAparell) VALUES (?, ?, ?)"),
                     {QStringLiteral("Jutgessa %1").arg(++judge), QString::fromLatin1(seat), apparatus});
}

} // namespace kta::test::crash
