/*
 * Prints the order of passage, the score sheets and the timetables of a competition from the
 * tables "Rot" and "Horari". The printouts leave without a page when there is no database or the
 * body format does not open. For each selected entry they first write the entry into the job state
 * and then start its page, because the page part reads that state. Body rows go through BodyLoop,
 * which asks a callback for the text of each element. The complete timetable is the exception: it
 * draws the lines of the timing tree on the canvas itself. Clock values are seconds of one day and
 * wrap at midnight.
 */
#include "printing/passage_printouts.h"

#include "common/failure_guard.h"
#include "common/row_table.h"
#include "common/texts.h"
#include "common/dates.h"
#include "passage/order_editor.h"
#include "passage/timetable.h"
#include "printing/body_loop.h"
#include "printing/printing_texts.h"

#include <QDebug>
#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <map>

namespace kta::print {

namespace timing {

// Reads a duration written as one digit of minutes, an apostrophe and up to two digits of seconds:
// "2'30" gives 150 and "3'" gives 180. Empty text, "0" or text without an apostrophe gives the
// default of 180.
int performanceSeconds(const QString& Timing)
{
    const QString s = Timing.trimmed();
    if (s.isEmpty() || s == QLatin1String("0") || !s.contains(QLatin1Char('\'')))
        return 180;
    const int minutes = s.at(0).isDigit() ? s.at(0).digitValue() : 0;
    if (s.size() <= 2)
        return 60 * minutes;
    // Takes only the leading digits, so a closing mark after a single digit does no harm: the
    // seconds of "1'5" followed by a quotation mark are 5, 65 in all.
    static const QRegularExpression digits(QStringLiteral("^\\s*(\\d+)"));
    const auto m = digits.match(s.mid(2, 2));
    return 60 * minutes + (m.hasMatch() ? m.captured(1).toInt() : 0);
}

// Accepts hours alone or hours and minutes: "9" gives 32400 and "9:30" gives 34200. Anything else,
// "24:00" included, gives nothing, which is not the same as 0: midnight is a valid start, while
// nothing makes the timetable print without times.
std::optional<int> startSeconds(const QString& HC)
{
    static const QRegularExpression time(QStringLiteral("^(\\d{1,2})(?::(\\d{1,2}))?$"));
    const auto m = time.match(HC.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const int hours = m.captured(1).toInt();
    const int minutes = m.captured(2).isEmpty() ? 0 : m.captured(2).toInt();
    if (hours > 23 || minutes > 59)
        return std::nullopt;
    return hours * 3600 + minutes * 60;
}

// Reads the one to four digits at the start, so "15 min" gives 15. Null and text that does not
// start with a number give 0, which the timetable takes as a part that does not take place.
int scheduleMinutes(const QVariant& value)
{
    if (value.isNull())
        return 0;
    static const QRegularExpression digits(QStringLiteral("^\\s*(\\d{1,4})"));
    const auto m = digits.match(value.toString());
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

int wrapped(qint64 seconds)
{
    constexpr qint64 day = 24 * 3600;
    // The remainder of a negative number is negative in C++, hence the added day: -600 becomes
    // 85800, ten minutes before midnight.
    return static_cast<int>(((seconds % day) + day) % day);
}

// Hours have no leading zero, minutes and seconds have two digits: 34205 gives "9:30:05".
QString clockText(int seconds)
{
    const int s = wrapped(seconds);
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600)
        .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

} // namespace timing

namespace {

using Text = std::optional<QString>;

// An empty text becomes no value, so both count alike as nothing to print.
Text some(const QString& s) { return s.isEmpty() ? std::nullopt : Text(s); }

// A field of a row: nothing when the row lacks it, or it is Null or empty.
Text fieldOf(const Row& row, const QString& name) { return storedField(row, name); }

QString upper(int text) { return Texts::get(text).toUpper(); }

// The pages of the entries of one printout: the first page part begins the document (or a
// new page of a document already begun), every later entry starts on a new page.
class EntryPages {
public:
    // Keeps references only; job and loop must outlive it.
    EntryPages(PrintJob& job, BodyLoop& loop) : job_(job), loop_(loop) {}
    void start()
    {
        if (first_) {
            // The flag is passed as an earlier printout of the same document left it, and set only
            // afterwards. Setting it first would make a new document look like one already begun.
            loop_.firstPage(job_.state.DocumentComencat);
            job_.state.DocumentComencat = true;
            first_ = false;
        } else {
            loop_.nextEntryPage();
        }
    }

private:
    PrintJob& job_;
    BodyLoop& loop_;
    bool first_ = true;
};

// A failed query is logged and read as no rows, so the printout goes on with the next entry. The
// callers check that there is a database before they get here.
std::vector<Row> rowsOf(PrintJob& job, const QString& sql, const QVariantList& values)
{
    try {
        return job.sources.data->select(sql, values);
    } catch (const DbError&) {
        reportFailure(QStringLiteral("rowsOf"), FailureReport::LogOnly);
        return {};
    }
}

// The times of every rotation as the timetable gives them now, by subdivision and rotation.
// The times stored in Rot are written only when the timing window builds its tree: a timetable
// filled in or changed since then would print no times, or old ones.
using ScheduleTimes = std::map<std::pair<int, QString>, RotationTimes>;

// Works the times out from the current order and timetable, keyed by subdivision and rotation. A
// database failure leaves the map without entries, and takeTimes then falls back on the stored
// times.
ScheduleTimes scheduleTimes(PrintJob& job)
{
    ScheduleTimes out;
    try {
        OrderEditor order;
        order.open(*job.sources.data);
        for (const RotationTimes& t : OmpliArbre(*job.sources.data, order.rows(), false).times)
            out[{t.subdivision, t.rotation}] = t;
    } catch (const DbError&) {
        reportFailure(QStringLiteral("scheduleTimes"), FailureReport::LogOnly);
    }
    return out;
}

// The times of the order of passage for the page part: those of the timetable when it gives
// the rotation a start, else those stored with the first row of the entry.
void takeTimes(PrintJob& job, const std::vector<Row>& rows, const ScheduleTimes& times, const RotationEntry& entry)
{
    if (rows.empty())
        return;
    // The stored times go in first and are replaced below only when the timetable has a start for
    // this rotation.
    job.state.HoraEscalfament = fieldOf(rows.front(), QStringLiteral("HEscalfament")).value_or(QString());
    job.state.HoraCompeticio = fieldOf(rows.front(), QStringLiteral("HCompeticio")).value_or(QString());
    const auto it = times.find({entry.subdivision, entry.rotation.trimmed()});
    if (it == times.end() || isNullValue(it->second.competition))
        return;
    // Once the timetable gives the start, both times come from it. A missing warm-up is then left
    // blank instead of being mixed with a stored one.
    job.state.HoraEscalfament = isNullValue(it->second.warmup) ? QString() : it->second.warmup.toString();
    job.state.HoraCompeticio = it->second.competition.toString();
}

// The index is the position among all entries, not just the selected ones, since the page part
// uses it to look up the text of the entry.
void setEntry(PrintJob& job, size_t index, const RotationEntry& entry)
{
    job.state.EntradaSeleccio = static_cast<int>(index);
    job.state.SubdivisioActual = QString::number(entry.subdivision);
    job.state.RotacioActual = entry.rotation;
}

// The list a column code of the order of passage belongs to ("#S" vault ... "#H" second rest).
int listOfCode(const QString& code)
{
    // The position of the second letter gives the number: "#BNom" is list 3 and its field is
    // "Nom". A code needs at least three characters, or no field name would follow; other codes
    // give 0, which belongs to no list.
    static const QString prefixes = QStringLiteral("SPBTDH");
    if (code.size() < 3 || code.at(0) != QLatin1Char('#'))
        return 0;
    const qsizetype i = prefixes.indexOf(code.at(1));
    return i < 0 ? 0 : static_cast<int>(i) + 1;
}

// Any number other than 0 counts as true; Null and text that is no number count as false.
bool isTrue(const QVariant& v) { return !v.isNull() && v.toInt() != 0; }

} // namespace

void IMPRIMIRORDREDEPAS(PrintJob& job)
{
    if (!job.sources.data)
        return;
    BodyLoop loop(job);
    if (!loop.open())
        return;
    EntryPages pages(job, loop);
    const auto& entries = job.choices.rotationEntries;
    // Worked out once for the whole printout, before the entries, as it goes through the entire
    // order of passage.
    const ScheduleTimes times = scheduleTimes(job);
    for (size_t i = 0; i < entries.size(); ++i) {
        const RotationEntry& entry = entries[i];
        if (!entry.selected)
            continue;
        // Entry and times must be in the state before pages.start, which draws the page part that
        // shows them.
        setEntry(job, i, entry);
        // Ordered by apparatus first, because the loop below recognises a new list by the change
        // of number.
        const std::vector<Row> rows = rowsOf(job,
                                             QStringLiteral("SELECT * FROM \"Rot\" WHERE \"Subdivisio\" = ? AND \"Rotacio\" = ? "
                                                            "ORDER BY \"Aparell\", \"OrdrePas\""),
                                             {entry.subdivision, entry.rotation});
        takeTimes(job, rows, times, entry);
        pages.start();
        // Empty until the first row, so the first list also starts from the body origin, whatever
        // its number.
        std::optional<int> list;
        for (const Row& row : rows) {
            const int apparatus = row.value(QStringLiteral("Aparell")).toInt();
            if (!list || *list != apparatus) {
                // The next list goes beside the earlier ones, from the body origin.
                loop.restartRows();
                list = apparatus;
            }
            const BodyValue value = [&](const FormatElement& e) -> Text {
                if (e.NomCamp == QLatin1String("$Flags"))
                    return fieldOf(row, QStringLiteral("Fed"));
                // An element prints only for rows of its own list: for a row of apparatus 2,
                // "#PNom" shows the name and "#SNom" stays blank, so the row fills just its own
                // columns.
                const int of = listOfCode(e.NomCamp);
                return of != 0 && of == apparatus ? fieldOf(row, e.NomCamp.mid(2)) : std::nullopt;
            };
            // A false result ends the rows of this entry; the next entry still gets its page.
            if (!loop.row(value))
                break;
        }
    }
}

// Prints one sheet for each selected entry, which here stands for a subdivision, a rotation and
// one apparatus. Some codes of the format have other names than the columns of "Rot" and are
// translated in the callback.
void IMPRIMIRACTESDEPUNTUACIO(PrintJob& job)
{
    if (!job.sources.data)
        return;
    BodyLoop loop(job);
    if (!loop.open())
        return;
    EntryPages pages(job, loop);
    const auto& entries = job.choices.rotationEntries;
    // The row of a second vault: only its lines and its flag.
    const BodyFilter secondVault = [](const FormatElement& e) {
        return e.NomCamp == QLatin1String("LINIA") || e.NomCamp == QLatin1String("$Flags");
    };
    const ScheduleTimes times = scheduleTimes(job);
    for (size_t i = 0; i < entries.size(); ++i) {
        const RotationEntry& entry = entries[i];
        if (!entry.selected)
            continue;
        setEntry(job, i, entry);
        // Entries count the apparatus from 1 and the pictures of the page part from 0, so vault
        // goes from 1 to 0. It is set before the page starts, as the page part draws the picture.
        job.state.AparellImpres = entry.apparatus - 1;
        const std::vector<Row> rows = rowsOf(job,
                                             QStringLiteral("SELECT * FROM \"Rot\" WHERE \"Subdivisio\" = ? AND \"Rotacio\" = ? "
                                                            "AND \"Aparell\" = ? ORDER BY \"OrdrePas\""),
                                             {entry.subdivision, entry.rotation, entry.apparatus});
        takeTimes(job, rows, times, entry);
        pages.start();
        for (const Row& row : rows) {
            const BodyValue value = [&](const FormatElement& e) -> Text {
                const QString& code = e.NomCamp;
                if (code == QLatin1String("$Flags"))
                    return fieldOf(row, QStringLiteral("Fed"));
                if (code == QLatin1String("Dorsal"))
                    return fieldOf(row, QStringLiteral("Num"));
                if (code == QLatin1String("Cognoms"))
                    return fieldOf(row, QStringLiteral("Nom"));
                if (code == QLatin1String("$Any")) {
                    // Only the year of the birth date is printed; a date that cannot be read
                    // leaves the place blank.
                    const Text born = fieldOf(row, QStringLiteral("Dataneix"));
                    if (!born)
                        return std::nullopt;
                    if (const auto date = dateOfText(*born))
                        return QString::number(date->year());
                    return std::nullopt;
                }
                return fieldOf(row, code);
            };
            if (!loop.row(value))
                break;
            // On vault, a row marked with two vaults gets a second body row right below it,
            // limited by the filter to lines and flag, so that both attempts have their space.
            if (entry.apparatus == 1 && isTrue(row.value(QStringLiteral("DosSalts"))))
                loop.row(value, {}, {}, secondVault);
        }
    }
}

namespace {

// The timetable of one subdivision (0: a competition without subdivisions).
class SubdivisionTimetable {
public:
    SubdivisionTimetable(PrintJob& job, BodyLoop& loop, bool subdivided)
        : job_(job), loop_(loop), subdivided_(subdivided)
    {
    }

    // Prints the headings and performances of one subdivision while clock_ moves along with them.
    // The start in "Horari" is that of the first performance; parade and warm-up are counted back
    // from it, everything later is added to it.
    void print(int subdivision)
    {
        const std::vector<Row> rotations =
            rowsOf(job_,
                   QStringLiteral("SELECT \"Rotacio\" FROM \"Rot\" WHERE \"Subdivisio\" = ? GROUP BY \"Rotacio\" "
                                  "ORDER BY \"Rotacio\""),
                   {subdivision});
        const std::vector<Row> schedule =
            subdivision == 0
                ? rowsOf(job_, QStringLiteral("SELECT * FROM \"Horari\" ORDER BY ") + Database::storedOrder(), {})
                : rowsOf(job_,
                         QStringLiteral("SELECT * FROM \"Horari\" WHERE \"Subdivisio\" = ? ORDER BY ") +
                             Database::storedOrder(),
                         {subdivision});
        // These values hold when "Horari" has no row for the subdivision: no parade, warm-up or
        // awards. A row without a usable start likewise leaves every time blank, though its
        // headings still print.
        int parade = 0, warmup = 0, awards = 0, slot = 180;
        std::optional<int> start;
        if (!schedule.empty()) {
            const Row& s = schedule.front();
            parade = timing::scheduleMinutes(s.value(QStringLiteral("Desfile")));
            warmup = timing::scheduleMinutes(s.value(QStringLiteral("HE")));
            awards = timing::scheduleMinutes(s.value(QStringLiteral("Premis")));
            slot = timing::performanceSeconds(s.text(QStringLiteral("Timing")));
            start = timing::startSeconds(s.text(QStringLiteral("HC")));
        }
        timed_ = start.has_value();
        clock_ = start.value_or(0);

        const QString Timing = QStringLiteral("Timing");
        // Without subdivisions the text is empty, and header gives the row back.
        header({{QStringLiteral("Subdivisio"),
                 subdivided_ ? TransNumString(QString::number(subdivision)) + QLatin1Char(' ') + upper(printText::Subdivision)
                             : QString()}});
        // With a start at 10:00, a parade of 10 minutes and a warm-up of 20, the parade stands at
        // 9:30:00 and the warm-up at 9:40:00.
        if (parade > 0)
            header({{Timing, timeAt(clock_ - 60 * (parade + warmup))},
                    {QStringLiteral("Desfilada"), upper(printText::Parade)}});
        for (const Row& r : rotations) {
            const QString rotation = r[0].toString();
            job_.state.RotacioActual = rotation;
            // One list per apparatus, 1 to 4 at positions 0 to 3. The four are printed side by
            // side, so the longest decides the number of rows.
            std::array<std::vector<Row>, 4> lists;
            size_t longest = 0;
            for (int a = 1; a <= 4; ++a) {
                lists[static_cast<size_t>(a - 1)] =
                    rowsOf(job_,
                           QStringLiteral("SELECT * FROM \"Rot\" WHERE \"Subdivisio\" = ? AND \"Rotacio\" = ? AND "
                                          "\"Aparell\" = ? ORDER BY \"OrdrePas\""),
                           {subdivision, rotation, a});
                longest = std::max(longest, lists[static_cast<size_t>(a - 1)].size());
            }
            header({{QStringLiteral("Rotacio"), TransNumString(rotation) + QLatin1Char(' ') + upper(printText::Rotation)}});
            if (warmup > 0)
                header({{Timing, timeAt(clock_ - 60 * warmup)}, {QStringLiteral("Escalfament"), warmupWord()}});
            for (size_t i = 0; i < longest; ++i) {
                // Taken before the clock advances, so each row shows when its performances begin.
                // The apparatus work at the same time, and one row uses one slot.
                const QString at = timeAt(clock_);
                advance(slot);
                const BodyValue value = [&](const FormatElement& e) -> Text {
                    const QString& code = e.NomCamp;
                    if (code == Timing)
                        return some(at);
                    // In "2/Nom" the digit picks the list of apparatus 2 and the rest is the
                    // field. A list that has already ended leaves its columns blank.
                    if (code.size() > 2 && code.at(1) == QLatin1Char('/') && code.at(0) >= QLatin1Char('1') &&
                        code.at(0) <= QLatin1Char('4')) {
                        const auto& list = lists[static_cast<size_t>(code.at(0).digitValue() - 1)];
                        return i < list.size() ? fieldOf(list[i], code.mid(2)) : std::nullopt;
                    }
                    return std::nullopt;
                };
                // When the row cannot be placed, the rest of the subdivision is dropped, closing
                // headings included.
                if (!loop_.row(value, {}, {}, drawn))
                    return;
            }
            // Leaves two minutes and the warm-up before the next rotation. If the last performance
            // ends at 10:24 and the warm-up takes 20 minutes, the clock goes to 10:46 and the next
            // warm-up heading shows 10:26:00.
            advance(60 * (warmup + 2));
        }
        // Back to the end of the last performance.
        if (!rotations.empty())
            advance(-60 * (warmup + 2));
        if (awards > 0) {
            // The awards begin one minute after the last performance and the closing line shows
            // their end: from 10:24, awards of 15 minutes stand at 10:25:00 and the end at
            // 10:40:00.
            advance(60);
            const QString at = timeAt(clock_);
            advance(60 * awards);
            header({{Timing, at}, {QStringLiteral("Premis"), upper(printText::Awards)}});
        }
        header({{Timing, timeAt(clock_)},
                {QStringLiteral("Final"), upper(printText::Final) + QLatin1Char(' ') +
                                              upper(subdivided_ ? printText::Subdivision : printText::CompetitionWord)}});
    }

    // The elements a timetable row draws: its texts and its lines.
    static bool drawn(const FormatElement& e)
    {
        const QString& code = e.NomCamp;
        return code != QLatin1String("TEXT") && code != QLatin1String("IMATGE") && code != QLatin1String("REQUADRE") &&
               code != QLatin1String("$Flags");
    }

private:
    // Accepts values before midnight or past the end of the day, as the headings subtract from the
    // clock without wrapping.
    QString timeAt(qint64 seconds) const { return timed_ ? timing::clockText(timing::wrapped(seconds)) : QString(); }
    void advance(int seconds)
    {
        if (timed_)
            clock_ = timing::wrapped(static_cast<qint64>(clock_) + seconds);
    }
    static QString warmupWord()
    {
        // Uses what follows the first dot of the text, or the whole text when it has none.
        const QString w = Texts::get(printText::WarmUpHour);
        const qsizetype dot = w.indexOf(QLatin1Char('.'));
        return (dot >= 0 ? w.mid(dot + 1) : w).toUpper();
    }

    // A heading row: taken back when none of its texts printed.
    void header(const std::map<QString, QString>& texts)
    {
        // Prints one body row in which only the codes given in texts have a value. The format may
        // lack those codes or the texts may be empty, for instance times without a start; such a
        // row would leave a gap.
        bool printed = false;
        const BodyValue value = [&](const FormatElement& e) -> Text {
            const auto it = texts.find(e.NomCamp);
            return it == texts.end() ? std::nullopt : some(it->second);
        };
        // Runs after an element has been placed and sees the text it was given, which is how the
        // row learns whether anything printed.
        const BodyAfter after = [&](const FormatElement&, const ElementActual& placed) {
            printed = printed || !placed.value.isEmpty();
        };
        loop_.row(value, {}, after, drawn);
        if (!printed)
            loop_.takeBack();
    }

    PrintJob& job_;
    BodyLoop& loop_;
    bool subdivided_ = false;
    // False when the timetable gives no start; timeAt then returns an empty text and advance does
    // nothing.
    bool timed_ = false;
    // Seconds since midnight, kept from 0 to 86399 by wrapped.
    int clock_ = 0;
};

// The lines of the timing tree, one or two rows each, at the body origin in plain black.
void completeTimetable(PrintJob& job, BodyLoop& loop, bool subdivided)
{
    // Stays empty when the database fails, in which case a page without timetable lines is
    // printed.
    TimingTree tree;
    try {
        OrderEditor order;
        order.open(*job.sources.data);
        tree = OmpliArbre(*job.sources.data, order.rows(), false);
    } catch (const DbError&) {
        reportFailure(QStringLiteral("completeTimetable"), FailureReport::LogOnly);
    }
    PrintJobState& st = job.state;
    loop.firstPage(st.DocumentComencat);
    st.DocumentComencat = true;
    const QString competition = upper(printText::CompetitionWord);
    const QString subdivisionWord = upper(printText::Subdivision);
    const QString rotationWord = upper(printText::Rotation);
    const QString awardsWord = upper(printText::Awards);
    const QString finalWord = Texts::get(printText::Final);
    const size_t lines = std::min<size_t>(tree.nodes.size(), 6000);
    auto newPage = [&] {
        loop.breakPage();
        // The position of each line is worked out from this count, so it must go back to 0 with
        // every new page.
        st.FilesPagina = 0;
    };
    for (size_t n = 0; n < lines; ++n) {
        const QString& node = tree.nodes[n].text;
        // The kind of a node is recognised by its first or second word, compared with the words in
        // the current language. The texts of the tree must therefore use these same words in
        // capitals.
        const QString first = node.section(QLatin1Char(' '), 0, 0);
        const QString second = node.section(QLatin1Char(' '), 1, 1);
        QString text;
        int rows = 1;
        if (first == competition) {
            text = node;
            // The competition heading takes two rows, which leaves a blank one below it.
            rows = 2;
        } else if (second == subdivisionWord) {
            // A subdivision starts only where five rows are free, so its heading is not left alone
            // at the foot. With 40 rows to a page it stays at row 35 and moves to a new page at
            // 36.
            if (st.FilesPagina + 5 > loop.rowsPerPage())
                newPage();
            text = QString(5, QLatin1Char(' ')) + node;
        } else if (second == rotationWord || first == awardsWord) {
            // Rotations and awards stand one step further in than a subdivision, or at the first
            // step when there are none.
            text = QString(subdivided ? 10 : 5, QLatin1Char(' ')) + node;
        } else if (node != finalWord) {
            // Other nodes are left out. The closing word passes this test with its text still
            // empty, so it draws nothing but takes a row, which separates one block from the next.
            continue;
        }
        // Checks both the height that remains and the number of rows, and starts a new page when
        // either is used up.
        if (!loop.fitsAt(st.FilesPagina * st.AlcadaFila, st.AlcadaFila) || st.FilesPagina + 1 > loop.rowsPerPage())
            newPage();
        ElementActual a;
        a.left = loop.originColumn() + st.DesplacamentX;
        a.top = st.FilesPagina * st.AlcadaFila + loop.originLine() + st.DesplacamentY;
        a.horizontal = 160;
        a.style = {st.LletraCos, st.TemanyCos, false, false, false};
        a.value = text;
        if (!text.isEmpty() && a.top < st.AlcadaPagina) {
            st.element = a;
            DIBUIXATEXTICAMPS(job.canvas, a);
        }
        st.FilesPagina += rows;
    }
}

} // namespace

void IMPRIMIRTIMING(PrintJob& job)
{
    if (!job.sources.data)
        return;
    BodyLoop loop(job);
    if (!loop.open())
        return;
    const auto& entries = job.choices.rotationEntries;
    // Depends on whether there are entries at all, not on whether one is selected: with entries
    // and no selection nothing is printed.
    const bool subdivided = !entries.empty();
    const QString completeTitle = upper(printText::Schedule) + QLatin1Char(' ') + upper(printText::Complete) +
                                  QLatin1Char(' ') + upper(printText::CompetitionWord);
    const auto& elements = loop.elements();
    // The title of the first body element chooses the layout. It must equal the three words in
    // capitals in the current language; any other title gives the timetable by subdivision.
    if (!elements.empty() && elements.front().hasTitol && elements.front().Titol == completeTitle) {
        completeTimetable(job, loop, subdivided);
        return;
    }
    EntryPages pages(job, loop);
    SubdivisionTimetable timetable(job, loop, subdivided);
    if (!subdivided) {
        job.state.EntradaSeleccio = 0;
        // Subdivision 0 stands for the whole competition; print then reads "Horari" without a
        // condition on the subdivision.
        job.state.SubdivisioActual = QStringLiteral("0");
        pages.start();
        timetable.print(0);
        return;
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        const RotationEntry& entry = entries[i];
        if (!entry.selected)
            continue;
        // The rotation is not set here, since one page covers all those of the subdivision; print
        // sets it as it reaches each one.
        job.state.EntradaSeleccio = static_cast<int>(i);
        job.state.SubdivisioActual = QString::number(entry.subdivision);
        pages.start();
        timetable.print(entry.subdivision);
    }
}

} // namespace kta::print
