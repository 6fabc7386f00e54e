#include "display/scoreboard.h"

#include "common/score.h"
#include "common/texts.h"
#include "display/display_texts.h"
#include "scoring/gymnast_results.h"

namespace kta {

namespace {

bool isNull(const QVariant& v)
{
    return !v.isValid() || v.isNull() || v.toString().trimmed().isEmpty();
}

QString storedText(const QVariant& v)
{
    return v.toString().trimmed();
}

// A stored score in thousandths; a text that is no number reads 0.
Milli milliOf(const QVariant& v)
{
    if (isNull(v))
        return 0;
    return parseScore(storedText(v)).value_or(0);
}


LabelState shownBy(const QString& text, bool flag)
{
    return LabelState{text, flag};
}

} // namespace

// The stored value in the one-integer-digit form the captions are cut from ("0.300", "5.400",
// "13.250"), whatever number of integer digits the store wrote ("04.500" and "4.500" alike).
std::optional<QString> canonical(const QVariant& stored)
{
    const std::optional<Milli> value = parseScore(storedText(stored));
    if (!value)
        return std::nullopt;
    return formatFixed(*value, 1);
}

std::optional<QString> finalScoreText(const QVariant& stored)
{
    if (isNull(stored))
        return std::nullopt;
    const auto t = canonical(stored);
    if (!t || milliOf(stored) == 0)
        return QStringLiteral("0"); // zero, or a value that cannot be read
    if (t->startsWith(QLatin1Char('0')))
        return t->mid(1, 6);
    return t->left(6);
}

std::optional<QString> difficultyText(const QVariant& stored)
{
    if (isNull(stored))
        return std::nullopt;
    const auto t = canonical(stored);
    if (!t || milliOf(stored) == 0)
        return QStringLiteral("0");
    if (t->startsWith(QLatin1Char('0')))
        return t->mid(1, 4);
    return t->left(5);
}

std::optional<QString> penaltyText(const QVariant& stored)
{
    if (isNull(stored))
        return std::nullopt;
    const QString t = canonical(stored).value_or(storedText(stored));
    return QLatin1Char('-') + (t.startsWith(QLatin1Char('0')) ? t.mid(1, 3) : t.left(3));
}

QString executionText(const QVariant& score, const QVariant& d, const QVariant& penalty)
{
    // From the stored values, not from the shortened captions: a penalty of 1.050 counts
    // whole, where its caption shows "-1.0".
    const Milli e = milliOf(score) - milliOf(d) + milliOf(penalty);
    if (e == 0)
        return QStringLiteral("0");
    return formatFixed(e, 1);
}

QString finalVaultText(const QVariant& total1, const QVariant& total2, int contest,
                       const std::optional<QString>& formula)
{
    const QString t1 = isNull(total1) ? QString() : storedText(total1);
    const QString t2 = isNull(total2) ? QString() : storedText(total2);
    // Without a formula result (its "NO") contest 3 takes the mean, or the one present.
    const VaultResult r = CalcularNotaSalt(t1, t2, contest, false, contest == 3 ? formula : std::nullopt);
    const std::optional<Milli> value = parseScore(r.totalSalt);
    if (!value || *value == 0)
        return QStringLiteral("0");
    QString text = formatResult(*value);
    if (text.startsWith(QLatin1Char('0')))
        text.remove(0, 1);
    return text;
}

RotationCaptions rotationCaptions(const QString& rotacio, int subdivisio, bool anyPending, int language)
{
    RotationCaptions c;
    if (!anyPending) {
        const QString classification = Texts::get(dtext::Classification, language).toUpper();
        const QString final = Texts::get(dtext::Final, language).toUpper();
        if (language == 3) {
            c.rot = classification;
            c.sub = final;
        } else {
            c.sub = classification;
            c.rot = final;
        }
        return c;
    }
    const int r = valWhole(rotacio);
    if (subdivisio == 0) {
        if (r >= 1 && r <= 9)
            c.sub = Texts::get(dtext::First + r - 1, language).toUpper();
        if (r != 0)
            c.rot = Texts::get(dtext::RotationSuffix, language).mid(2);
    } else {
        c.sub = QString::number(subdivisio) + Texts::get(dtext::SubdivisionSuffix, language);
        if (r != 0)
            c.rot = rotacio.trimmed() + Texts::get(dtext::RotationSuffix, language);
    }
    return c;
}

Scoreboard fillScoreboard(const ScoreboardInput& in)
{
    const PerformanceRow& row = in.row;
    Scoreboard b;
    b.nom = QString::number(row.num) + QStringLiteral("  ") + row.nom;
    b.equip = isNull(row.club) ? QString() : row.club.toString();
    b.aparell = row.aparell;
    if (in.gymnast)
        b.fed = in.gymnast->fed;

    // The organizer's timing of this gymnast's exercise.
    if (in.timing.sequenciaNum != 0) {
        if (in.txNum != in.timing.sequenciaNum) {
            b.go = b.time2 = b.time = Show::Hidden;
        } else {
            b.go = Show::Shown;
            if (in.timing.step == TimingStep::GoExercise && in.timing.clockRunning) {
                b.time2 = Show::Shown;
            } else if (row.aparell != 1) {
                const bool end = in.timing.step == TimingStep::EndExercise;
                if ((end && in.timing.clockRunning) || (end && in.timing.paused) ||
                    (in.timing.step == TimingStep::Stop && in.clockNonZero))
                    b.time = Show::Shown;
            }
        }
    }

    // The vault label and which vault the board shows.
    const bool vault = row.aparell == 1;
    const QString firstVault = Texts::get(dtext::Vault) + QStringLiteral(" nº1");
    if (vault && row.control == 1 && !isNull(row.total2)) {
        b.secondVault = true;
        b.salt = shownBy(Texts::get(dtext::Final) + QStringLiteral(" : ") +
                             finalVaultText(row.total, row.total2, in.vaultContest, in.formula),
                         in.flags.nsalt);
    } else if (vault && (row.control == 0 || row.control == 2) && !isNull(row.total)) {
        b.salt = shownBy(firstVault, in.flags.nsalt);
    }
    const QVariant& total = b.secondVault ? row.total2 : row.total;
    const QVariant& d = b.secondVault ? row.expexe2 : row.expexe;
    const QVariant& p = b.secondVault ? row.panal2 : row.panal;

    if (const auto t = finalScoreText(total)) {
        b.punts = shownBy(*t, in.flags.nf);
        // Once a score exists the clock gives way to it.
        b.go = b.time2 = b.time = Show::Hidden;
    }
    if (const auto t = difficultyText(d))
        b.exe = shownBy(*t, in.flags.np);
    if (const auto t = penaltyText(p))
        b.penal = shownBy(*t, in.flags.penal);
    if (!isNull(row.exeele) && valOf(row.exeele.toString()) != 0)
        b.ele = shownBy(row.exeele.toString(), in.flags.elem);
    // E needs a final score to be taken from: without one it would read as a negative E.
    if (!b.exe.text.isEmpty() && !b.punts.text.isEmpty())
        b.jut = shownBy(executionText(total, d, p), in.flags.dnotes);

    // The rank on the apparatus; a first vault of two shows none.
    if (b.salt.text == firstVault)
        return b;
    if (!in.gymnast || b.punts.text.isEmpty())
        return b;
    QVariant rank;
    switch (row.aparell) {
    case 1:
        rank = b.secondVault && in.globalConcurs ? in.gymnast->ranSal2 : in.gymnast->ranSal;
        break;
    case 2:
        rank = in.gymnast->ranPar;
        break;
    case 3:
        rank = in.gymnast->ranBar;
        break;
    case 4:
        rank = in.gymnast->ranTer;
        break;
    default:
        break;
    }
    if (!isNull(rank))
        b.ran = shownBy(QLatin1Char('(') + storedText(rank) + QLatin1Char(')'), in.flags.ranq);
    return b;
}

AccessWalk MirarSiUsuariTeAccesAparell(const std::vector<std::pair<int, int>>& rows, int index, int modeNavegacio,
                                       const std::array<bool, 5>& hidden)
{
    AccessWalk w{index, false};
    const bool anyHidden = hidden[1] || hidden[2] || hidden[3] || hidden[4];
    if (!anyHidden || rows.empty() || index < 0 || index >= static_cast<int>(rows.size()))
        return w;
    std::array<bool, 5> seen{};
    int moves = 0;
    for (;;) {
        const auto [aparell, control] = rows[static_cast<std::size_t>(w.index)];
        const bool shown = aparell >= 1 && aparell <= 4 && !hidden[static_cast<std::size_t>(aparell)];
        if (shown) {
            if (!(modeNavegacio == 1 && control == 1 && !seen[static_cast<std::size_t>(aparell)]))
                return w;
            seen[static_cast<std::size_t>(aparell)] = true;
        }
        if (moves == 10) {
            w.gaveUp = true;
            return w;
        }
        ++moves;
        w.index = (w.index + 1) % static_cast<int>(rows.size());
    }
}

RowChoice chooseRow(const RowChoiceInput& in)
{
    RowChoice c;
    const int n = static_cast<int>(in.rows.size());
    if (n == 0)
        return c;
    auto findAparell = [&](int aparell) {
        for (int i = 0; i < n; ++i)
            if (in.rows[static_cast<std::size_t>(i)].first == aparell)
                return i;
        return -1;
    };
    if (!in.btNumTag.trimmed().isEmpty()) {
        c.index = findAparell(valWhole(in.btNumTag));
        return c;
    }
    if (in.aparellActualitzat == 6 || in.aparellActualitzat == 7) {
        c.index = findAparell(1);
        return c;
    }
    if (in.aparellActualitzat >= 8 && in.aparellActualitzat <= 10) {
        c.index = findAparell(in.aparellActualitzat - 6);
        return c;
    }
    c.index = 0;
    if (!in.txNumTag.trimmed().isEmpty()) {
        c.index = -1;
        const int order = valWhole(in.txNumTag);
        for (int i = 0; i < n && i < static_cast<int>(in.ordrepas.size()); ++i)
            if (in.ordrepas[static_cast<std::size_t>(i)] == order) {
                c.index = i;
                break;
            }
        if (c.index < 0) {
            c.clearTxNumTag = true;
            c.index = 0;
        }
    }
    c.setSeguentOrdrePas = true;
    if (in.modeNavegacio != 4) {
        c.searched = true;
        const AccessWalk w = MirarSiUsuariTeAccesAparell(in.rows, c.index, in.modeNavegacio, in.hidden);
        c.index = w.index;
        c.gaveUp = w.gaveUp;
    }
    return c;
}

} // namespace kta
