/*
 * Moves the elements of a stored print format by a number of millimetres and proposes the moves
 * that would centre them on the page. The free functions do the arithmetic on rows already read;
 * Aligner reads the rows from the store, keeps the list of ticked entries and writes new positions
 * back. It reads the rows afresh for each apply and propose, so the numbers always start from what
 * is stored, while entries_ holds only titles and ticks.
 */
#include "formats/align.h"

#include "common/failure_guard.h"
#include "common/prompter.h"
#include "common/texts.h"
#include "formats/element_editor.h"
#include "formats/format_sheet.h"
#include "formats/formats_texts.h"

#include <algorithm>
#include <cmath>

namespace kta::formats {

namespace {

QString t(int n) { return Texts::get(n); }

// A stored millimetre value in whole millimetres, the fraction dropped; empty counts as 0.
int whole(const QVariant& v)
{
    if (v.isNull() || v.toString().trimmed().isEmpty())
        return 0;
    bool ok = false;
    const double d = v.toDouble(&ok);
    // Text that is no number, an infinite value or one beyond a thousand million counts as 0;
    // converting a double outside the range of int would be undefined. Otherwise 10.7 gives 10 and
    // -10.7 gives -10.
    if (!ok || !std::isfinite(d) || std::fabs(d) > 1e9)
        return 0;
    return static_cast<int>(std::trunc(d));
}

// Keeps an empty position apart from a stored 0, which whole cannot do.
bool hasPosition(const QVariant& v) { return !v.isNull() && !v.toString().trimmed().isEmpty(); }

QString amountShown(double v)
{
    // One decimal with a comma, dropped when it is zero: 7.5 is shown as 7,5 and 7.0 as 7.
    QString s = QString::number(v, 'f', 1);
    if (s.endsWith(QStringLiteral(".0")))
        s.chop(2);
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s;
}

} // namespace

bool AlignRow::isSettings() const { return Tipus == print::SettingsTipus; }

bool AlignRow::isText() const
{
    // The settings row is never text, whatever its NomCamp holds, so this is decided before the
    // family is looked up.
    if (isSettings())
        return false;
    const Family f = familyOfCode(NomCamp);
    return f == Family::UserText || f == Family::DataField || f == Family::FullTimetable;
}

std::vector<MovedRow> movedRows(const std::vector<AlignRow>& rows, const std::vector<qint64>& ticked, MoveAxis axis,
                                MoveSense sense, double amount)
{
    std::vector<MovedRow> out;
    const double delta = sense == MoveSense::Add ? amount : -amount;
    for (const AlignRow& r : rows) {
        if (std::find(ticked.begin(), ticked.end(), r.IdAuto) == ticked.end())
            continue;
        const QVariant& position = axis == MoveAxis::Column ? r.ColumnaInicial : r.LiniaInicial;
        // A row without a position on this axis is left out; otherwise the empty value would count
        // as 0 and the row would be given the bare amount as its position.
        if (!hasPosition(position))
            continue;
        out.push_back({r.IdAuto, position.toDouble() + delta});
    }
    return out;
}

std::optional<double> moveAmount(const QString& text)
{
    // Text that millimetreTyped would change is refused, not corrected, so the rows never move by
    // an amount other than the one typed.
    if (millimetreTyped(text) != text.trimmed() || text.trimmed().isEmpty())
        return std::nullopt;
    const double v = millimetreValue(text.trimmed());
    // Written as a negation so that a value that is not a number is refused along with 0 and
    // negatives. The direction comes from the sense, not from a sign.
    if (!(v > 0))
        return std::nullopt;
    return v;
}

BoundingBox boundingBox(const std::vector<AlignRow>& rows, int width, int height)
{
    // Starts inside out, with the near edges at the far side of the page and the far edges at 0,
    // so that the rows pull them into place. Without rows the opposite edges add up to the page
    // size, and centringProposals then finds nothing to move.
    BoundingBox b{height, width, 0, 0};
    for (const AlignRow& r : rows) {
        const int top = whole(r.LiniaInicial);
        const int left = whole(r.ColumnaInicial);
        b.top = std::min(b.top, top);
        b.left = std::min(b.left, left);
        // For text LiniaFinal is used as the width and no height is counted; for the other rows it
        // is the height and ColumnaFinal the width. With LiniaInicial 20, ColumnaInicial 10 and
        // LiniaFinal 50, text reaches bottom 20 and right 60; another row with ColumnaFinal 30
        // reaches bottom 70 and right 40.
        if (r.isText()) {
            b.bottom = std::max(b.bottom, top);
            b.right = std::max(b.right, left + whole(r.LiniaFinal));
        } else {
            b.bottom = std::max(b.bottom, top + whole(r.LiniaFinal));
            b.right = std::max(b.right, left + whole(r.ColumnaFinal));
        }
    }
    return b;
}

std::vector<CentringProposal> centringProposals(const BoundingBox& box, int width, int height)
{
    std::vector<CentringProposal> out;
    auto propose = [&](MoveAxis axis, int span, int page, int heading, int towardsEnd, int towardsStart) {
        if (span < page) {
            const double f = (page - span) / 2.0;
            // Across, the page part moves by whole millimetres; down, by the half too, so that
            // it ends in the middle.
            const double amount = axis == MoveAxis::Column ? std::trunc(f) : f;
            // A shift of less than one whole millimetre is not worth a proposal.
            if (std::trunc(f) != 0)
                out.push_back({axis, MoveSense::Add, amount, amountShown(amount), heading, formatText::Sum, towardsEnd});
        } else if (span > page) {
            const double f = (span - page) / 2.0;
            if (std::trunc(f) != 0)
                out.push_back({axis, MoveSense::Subtract, f, amountShown(f), heading, formatText::Subtract, towardsStart});
        }
    };
    // Content is centred when the margin before it equals the one after it, that is when left +
    // right equals the page width. On a page 210 wide with left 10 and right 180 the sum is 190,
    // so half the difference, 10, is added: the edges become 20 and 190, with 20 free on both
    // sides.
    propose(MoveAxis::Column, box.left + box.right, width, formatText::CentredHorizontally, formatText::Right,
            formatText::Left);
    propose(MoveAxis::Row, box.top + box.bottom, height, formatText::CentredVertically, formatText::Down, formatText::Up);
    return out;
}

QString proposalText(const CentringProposal& p)
{
    return t(p.heading).toUpper() + QStringLiteral("\t\n") + t(p.senseWord) + QStringLiteral(" : ") + p.amountText +
           QStringLiteral(" m.m  (") + t(p.direction) + QStringLiteral(")");
}

// ---------------------------------------------------------------------------------------------

Aligner::Aligner(FormatStore& store, QString table, int number, bool documentTab)
    : store_(store), table_(std::move(table)), number_(number), documentTab_(documentTab)
{
    // Every entry starts ticked. The settings row is listed under the document body's title, since
    // it stands for the body as a whole.
    for (const AlignRow& r : read())
        entries_.push_back({r.IdAuto, r.isSettings() ? t(formatText::DocumentBody).toUpper() : r.Titol, r.isSettings(), true});
}

std::vector<AlignRow> Aligner::read()
{
    std::vector<AlignRow> out;
    std::vector<Row> rows;
    try {
        rows = store_.formatRows(table_, number_);
    } catch (const DbError&) {
        // The failure goes to the log only, and callers get an empty list, the same as for a
        // format without rows.
        reportFailure(QStringLiteral("Aligner::read"), FailureReport::LogOnly);
        return out;
    }
    for (const Row& r : rows)
        out.push_back({r.value(QStringLiteral("IdAuto")).toLongLong(), r.text(QStringLiteral("Titol")),
                       r.text(QStringLiteral("Tipus")), r.value(QStringLiteral("LiniaInicial")),
                       r.value(QStringLiteral("LiniaFinal")), r.value(QStringLiteral("ColumnaInicial")),
                       r.value(QStringLiteral("ColumnaFinal")), r.text(QStringLiteral("NomCamp"))});
    return out;
}

Aligner::Applied Aligner::apply()
{
    Applied out;
    const std::optional<double> by = moveAmount(amount);
    // Reset before the check, so a typed amount is used up by one call whatever comes of it;
    // applying again without typing moves nothing.
    amount = QStringLiteral("0,0");
    if (!by)
        return out;
    std::vector<qint64> ticked;
    for (const Entry& e : entries_)
        if (e.ticked)
            ticked.push_back(e.IdAuto);
    const std::vector<AlignRow> rows = read();
    const std::vector<MovedRow> moved = movedRows(rows, ticked, axis, sense, *by);
    std::vector<std::pair<qint64, QVariant>> values;
    for (const MovedRow& m : moved)
        values.emplace_back(m.IdAuto, m.value);
    try {
        // The flag tells the store which coordinate the values belong to: true for the line, false
        // for the column. If the write fails, the user is told and the result keeps written at
        // false.
        store_.writePositions(table_, axis == MoveAxis::Row, values);
    } catch (const DbError& e) {
        Prompter::current().error(t(formatText::Control) + QLatin1Char(' ') + t(formatText::Format),
                                  Texts::join({t(formatText::NotSaved), e.message()}));
        return out;
    }
    out.written = true;
    for (const AlignRow& r : rows) {
        if (!r.isSettings() || std::find(ticked.begin(), ticked.end(), r.IdAuto) == ticked.end())
            continue;
        double line = r.LiniaInicial.toDouble();
        double column = r.ColumnaInicial.toDouble();
        for (const MovedRow& m : moved)
            if (m.IdAuto == r.IdAuto)
                (axis == MoveAxis::Row ? line : column) = m.value;
        out.origin = std::make_pair(line, column);
    }
    return out;
}

std::vector<CentringProposal> Aligner::propose(PageMillimetres page)
{
    const BoundingBox box = boundingBox(read(), page.width, page.height);
    // The box covers all rows, so its proposals hold only if all of them move together; hence
    // every entry is ticked again.
    tickAll();
    return centringProposals(box, page.width, page.height);
}

bool Aligner::landscape()
{
    try {
        const std::vector<Row> rows = store_.formatRows(table_, number_);
        // The first row decides: a PosicioPaper beginning with V means upright, and anything else,
        // even an empty text, counts as landscape. Without rows, or when they cannot be read, the
        // answer is false.
        if (!rows.empty())
            return !rows.front().text(QStringLiteral("PosicioPaper")).startsWith(QLatin1Char('V'));
    } catch (const DbError&) {
        reportFailure(QStringLiteral("Aligner::landscape"), FailureReport::LogOnly);
    }
    return false;
}

} // namespace kta::formats
