/*
 * Builds the progress labels by counting rows of the Rot table, first for the whole competition,
 * then for the subdivision and last for the rotation. The wider result wins: a concluded
 * competition or a completed subdivision leaves no rotation text. The counts are separate queries
 * made anew on each call, and nothing is written.
 */
#include "scoring/rotation_progress.h"

#include "common/database.h"
#include "common/score.h"
#include "common/texts.h"
#include "scoring/scoring_texts.h"

namespace kta {

namespace {

// A competing row still to be scored.
const QString Pending = QStringLiteral("COALESCE(Control, 0) = 0 AND Aparell < 5");

// The condition is joined into the SQL as it stands, so it must be fixed text; variable values go
// through the placeholders, in their order.
qint64 count(Database& db, const QString& where, const QVariantList& values)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM Rot WHERE ") + where, values).toLongLong();
}

} // namespace

RotationProgress CONTROLROTACIO(Database& db, std::optional<int> subdivisio, const QString& rotacio)
{
    RotationProgress out;
    const int s = subdivisio.value_or(0);
    // This count covers all subdivisions, and a table without rows also counts as done.
    const bool done = count(db, Pending, {}) == 0;
    if (s == 0 && done) {
        out.subdivision = Texts::get(text::ConcludedCompetition);
        return out;
    }

    bool finished = false;
    if (s == 0) {
        out.subdivision = Texts::get(text::NoSubdivisions);
    } else {
        const int last = db.scalar(QStringLiteral("SELECT MAX(Subdivisio) FROM Rot")).toInt();
        const qint64 pending = count(db, QStringLiteral("Subdivisio = ? AND ") + Pending, {s});
        const QString sub = QString::number(s);
        // The order of these tests matters: when everything is done this subdivision has nothing
        // pending either, and the competition's text must win over the completed one.
        if (done) {
            out.subdivision = Texts::get(text::ConcludedCompetition);
            finished = true;
        } else if (pending == 0) {
            out.subdivision = sub + Texts::get(text::CompletedSubdivision);
            finished = true;
        } else if (s == last) {
            out.subdivision = sub + Texts::get(text::LastSubdivision);
        } else {
            out.subdivision = sub + Texts::get(text::Subdivision);
        }
    }

    // The trimmed copy serves only this test; the queries below compare the rotation exactly as it
    // was passed in.
    const QString r = rotacio.trimmed();
    if (r.isEmpty() || valOf(r) == 0.0) {
        out.rotation = Texts::get(text::NoRotations);
    } else {
        // The last rotation of the subdivision in the stored text's order.
        const QString last =
            db.scalar(QStringLiteral(
                          "SELECT Rotacio FROM Rot WHERE COALESCE(Subdivisio, 0) = ? ORDER BY Rotacio DESC LIMIT 1"),
                      {s})
                .toString();
        const qint64 pending =
            count(db, QStringLiteral("COALESCE(Subdivisio, 0) = ? AND Rotacio = ? AND ") + Pending, {s, rotacio});
        const qint64 total = count(db, QStringLiteral("COALESCE(Subdivisio, 0) = ? AND Rotacio = ?"), {s, rotacio});
        if (pending != 0) {
            out.rotation = rotacio + Texts::get(rotacio == last ? text::LastRotation : text::Rotation);
            out.missing = Texts::get(text::Missing) + QLatin1Char(' ') + QString::number(pending) + QLatin1Char(' ') +
                          Texts::get(text::GymnastsOf) + QLatin1Char(' ') + QString::number(total);
        } else {
            out.rotation = rotacio + Texts::get(text::CompletedRotation);
        }
    }
    // A finished subdivision has no pending rows, so the rotation part above has just set a
    // completed or no-rotations text, which is dropped here.
    if (finished) {
        out.rotation.clear();
        out.missing.clear();
    }
    return out;
}

} // namespace kta
