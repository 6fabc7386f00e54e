#pragma once
// A small competition for the scoring table: gymnasts 10 to 13 of one category in one
// subdivision of four rotations, each on one apparatus per rotation, and gymnast 14 resting in
// every rotation. Place in the order of passage: rotation r, apparatus a is (r - 1) * 10 + a,
// the rest (r - 1) * 10 + 5. Gymnast 10: vault 1, floor 14, beam 23, bars 32; 11: bars 2,
// vault 11, floor 24, beam 33; 12: beam 3, bars 12, vault 21, floor 34; 13: floor 4, beam 13,
// bars 22, vault 31.

#include "common/program_state.h"
#include "common/settings.h"
#include "common/texts.h"
#include "ranking_fixture.h"
#include "scoring/score_desk.h"

#include <memory>

namespace kta::test {

class DeskFixture : public RankingFixture {
protected:
    void SetUp() override
    {
        RankingFixture::SetUp();
        resetState();
        Texts::setLanguage(3);
        state().FitxerCompeticio = file;
        state().HiHaJurat = 1;
        for (int a = 1; a <= 4; ++a)
            state().CensJutges[static_cast<size_t>(a)] = {1, 0, 4};
        state().ModeSalt = 1;
        smallCompetition();
        desk = std::make_unique<ScoreDesk>(*db, state());
    }

    void TearDown() override
    {
        desk.reset();
        resetState();
        RankingFixture::TearDown();
    }

    static int gymnastOn(int rotation, int aparell) { return 10 + (aparell - 1 + rotation - 1) % 4; }
    static int placeOf(int rotation, int aparell) { return (rotation - 1) * 10 + aparell; }

    void smallCompetition()
    {
        for (int g = 10; g <= 14; ++g)
            gim(g, {{"Categoria", QStringLiteral("ALEVI")}, {"Club", QStringLiteral("CLUB %1").arg(g % 2)}});
        for (int r = 1; r <= 4; ++r) {
            for (int a = 1; a <= 4; ++a) {
                const int g = gymnastOn(r, a);
                rot(g, a,
                    {{"Subdivisio", 1},
                     {"Rotacio", QString::number(r)},
                     {"OrdrePas", placeOf(r, a)},
                     {"Nom", QStringLiteral("G%1").arg(g, 3, 10, QLatin1Char('0'))},
                     {"Categoria", QStringLiteral("ALEVI")},
                     {"Control", 0}});
            }
            rot(14, 5,
                {{"Subdivisio", 1},
                 {"Rotacio", QString::number(r)},
                 {"OrdrePas", placeOf(r, 5)},
                 {"Nom", QStringLiteral("G014")}});
        }
    }

    // A Rot field of the performance at a place in the order of passage.
    QVariant rotValue(int ordrepas, const char* field)
    {
        return db->scalar(QStringLiteral("SELECT ") + Database::quoted(QString::fromLatin1(field)) +
                              QStringLiteral(" FROM Rot WHERE OrdrePas = ?"),
                          {ordrepas});
    }
    QString rotText(int ordrepas, const char* field) { return rotValue(ordrepas, field).toString(); }
    void setControl(int ordrepas, int control)
    {
        db->exec(QStringLiteral("UPDATE Rot SET Control = ? WHERE OrdrePas = ?"), {control, ordrepas});
    }
    QString gimText(int dorsal, const char* field)
    {
        const QVariant v = value(dorsal, field);
        return v.isNull() ? QStringLiteral("<null>") : v.toString();
    }

    // Types a D, the E values and a penalty into a row of the panel, as the boxes' checks
    // leave them, and recomputes the row.
    void type(int row, const QString& d, std::initializer_list<const char*> e, const QString& penalty = {})
    {
        ScoreRow& r = desk->values().rows[static_cast<size_t>(row)];
        r.d = d;
        r.e = {};
        size_t i = 0;
        for (const char* v : e)
            r.e[i++] = QString::fromLatin1(v);
        r.penalty = penalty;
        desk->recompute(row);
        desk->setNotaModificada(true);
    }

    void useStation(const StationOptions& s) { desk->setStation(s); }
    static StationOptions hiding(std::initializer_list<int> apparatus)
    {
        StationOptions s;
        for (int a : apparatus)
            s.ocult[static_cast<size_t>(a)] = true;
        return s;
    }

    std::unique_ptr<ScoreDesk> desk;
};

} // namespace kta::test
