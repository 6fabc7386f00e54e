/*
 * Walks the rows of table Notes one step per call to find identity differences, and stores the
 * corrections. BuscarErrors keeps its place between calls in position_, marks_ and recorded_, so
 * each call goes on from the last stop, and forget clears all three together. An edit passes
 * through accepted, is saved in the work file, and only then may reach GravarBaseDades, behind
 * ChDades and its warnings. rows_ is the copy that is read and compared; BtExclou and close change
 * the table by other ways and so have to load it again.
 */
#include "queries/data_check.h"

#include "common/database.h"
#include "common/dates.h"
#include "common/failure_guard.h"
#include "common/program_files.h"
#include "common/prompter.h"
#include "common/score.h"
#include "common/texts.h"
#include "queries/queries_texts.h"

#include <QFileInfo>
#include <algorithm>
#include <limits>

namespace kta {

namespace {

// The order must match the enum Column, because rows_ is addressed with those values: a name moved
// here alone would make the checks read the wrong field.
const QStringList& gridColumns()
{
    static const QStringList c = {QStringLiteral("Competicio"), QStringLiteral("Exclou"),  QStringLiteral("cognoms"),
                                  QStringLiteral("Licencia"),   QStringLiteral("Dataneix"), QStringLiteral("Categoria"),
                                  QStringLiteral("Club"),       QStringLiteral("Fed"),      QStringLiteral("Id_Compe")};
    return c;
}

// The checked columns in the order their differences are shown.
constexpr int kCompared[] = {QueryDataCheck::Name, QueryDataCheck::Licence, QueryDataCheck::BirthDate,
                             QueryDataCheck::Category, QueryDataCheck::Club, QueryDataCheck::Fed};

// A birth date as the competitions keep it: "yyyy-mm-dd" (copied from the master lists) or day
// first as typed in the organizer ("dd/mm/yyyy").
bool isIsoDate(const QString& text)
{
    const QString t = text.trimmed();
    // Only the first ten characters have to be a date, so "2010-03-05 00:00:00" passes;
    // "2010-13-05" has its dash in place but no such month, and fails.
    return t.size() >= 10 && t.at(4) == QLatin1Char('-') && QDate::fromString(t.left(10), Qt::ISODate).isValid();
}

std::optional<QDate> birthDateOf(const QString& text)
{
    if (isIsoDate(text))
        return QDate::fromString(text.trimmed().left(10), Qt::ISODate);
    return dateFromText(text);
}

// Two birth dates are the same when they name one day, whichever form each is kept in.
bool sameBirthDate(const QString& a, const QString& b)
{
    // Equal texts are settled before any parsing, so two empty cells, or one unreadable text
    // twice, are no difference.
    if (a == b)
        return true;
    const std::optional<QDate> da = birthDateOf(a);
    const std::optional<QDate> db = birthDateOf(b);
    // Both have to be dates: a date against an empty cell is a difference, while "2010-03-05" and
    // "05/03/2010" are the same day.
    return da && db && *da == *db;
}

bool sameValue(int column, const QString& a, const QString& b)
{
    // A licence is its number: none and 0 are alike, as the closing counts them.
    if (column == QueryDataCheck::Licence)
        return valWhole<qint64>(a) == valWhole<qint64>(b);
    return column == QueryDataCheck::BirthDate ? sameBirthDate(a, b) : a == b;
}

} // namespace

QString QueryDataCheck::shown(int row, int column) const
{
    return shownValue(column, rows_.text(row, column));
}

QString QueryDataCheck::shownValue(int column, const QString& stored)
{
    if (column != BirthDate)
        return stored;
    const std::optional<QDate> d = birthDateOf(stored);
    return d ? d->toString(QStringLiteral("dd/MM/yyyy")) : stored;
}

// Three results are kept apart: an empty string clears the date, no value refuses the text, any
// other string goes into the row. Typing 5/3/2010 over "01/02/2009" gives "05/03/2010"; over
// "2009-02-01" or an empty cell it gives "2010-03-05".
std::optional<QString> QueryDataCheck::storedBirthDate(const QString& typed, const QString& old)
{
    const QString t = typed.trimmed();
    if (t.isEmpty())
        return QString();
    const std::optional<QDate> d = birthDateOf(t);
    if (!d)
        return std::nullopt;
    // The row keeps the form it had; a row without a date takes the master lists' form.
    const bool dayFirst = !old.trimmed().isEmpty() && !isIsoDate(old);
    return dayFirst ? d->toString(QStringLiteral("dd/MM/yyyy")) : d->toString(Qt::ISODate);
}

QueryDataCheck::QueryDataCheck(Database& work, QStringList competitions, bool subTeams)
    : work_(work), competitions_(std::move(competitions)), subTeams_(subTeams)
{
    load();
}

// BuscarErrors compares neighbouring rows and relies on this order, which brings the rows of one
// name together. A row number kept from before a load may mean another row afterwards.
void QueryDataCheck::load()
{
    rows_ = RowTable::read(work_, QStringLiteral("Notes"), gridColumns(), {},
                           QStringLiteral("\"cognoms\" COLLATE UNOCASE, \"Licencia\", \"Id_Compe\""));
}

void QueryDataCheck::forget()
{
    marks_.fill(false);
    position_ = 0;
    recorded_.clear();
}

qint64 QueryDataCheck::licenceOf(int row) const { return valWhole<qint64>(rows_.text(row, Licence)); }

// The band flips between 0 and 1 where the licence number changes: licences 12, 12, 15, 0 give 0,
// 0, 1, 0. Neighbouring rows without a licence share a band whatever their names.
std::vector<int> QueryDataCheck::bands() const
{
    std::vector<int> out;
    int band = 0;
    for (int r = 0; r < rows_.size(); ++r) {
        if (r > 0 && licenceOf(r) != licenceOf(r - 1))
            band = 1 - band;
        out.push_back(band);
    }
    return out;
}

// Each call runs to the next difference and returns its cell. The reference row lives for one call
// only: after a stop the next call begins at position_ without one, so the row it stopped at can
// become the new reference. recorded_ outlives the calls and catches a licence that turns up again
// further down.
QueryDataCheck::Step QueryDataCheck::BuscarErrors(const Follower& follower)
{
    Step step;
    // Differences still to be shown in the row where the check stopped.
    for (int c : {Licence, BirthDate, Category, Club, Fed}) {
        // A row that differs in category and club takes two calls: the first returns Category and
        // leaves Club marked, the second returns Club from here. Name needs no turn, since it
        // comes first in kCompared and is cleared as soon as it is marked.
        if (marks_[static_cast<size_t>(c)]) {
            marks_[static_cast<size_t>(c)] = false;
            step.row = position_;
            step.column = c;
            return step;
        }
    }
    bool hasReference = false;
    std::array<QString, Columns> reference{};
    for (int r = position_; r < rows_.size(); ++r) {
        if (follower.visiting)
            follower.visiting(r);
        position_ = r;
        step.row = r;
        // Rows without a licence (none, or 0, as the closing counts them) are one gymnast only
        // under one name, as the closing numbers them: two gymnasts without one are not one
        // gymnast under two names, and one name without one in two competitions is one gymnast,
        // whose rows are compared, not one name under two licences.
        const qint64 rowLicence = licenceOf(r);
        const QString name = rows_.text(r, Name);
        if (hasReference && rowLicence == valWhole<qint64>(reference[Licence]) &&
            (rowLicence != 0 || name == reference[Name])) {
            bool any = false;
            for (int c : kCompared)
                if (!sameValue(c, rows_.text(r, c), reference[static_cast<size_t>(c)])) {
                    marks_[static_cast<size_t>(c)] = true;
                    any = true;
                }
            if (any) {
                for (int c : kCompared)
                    if (marks_[static_cast<size_t>(c)]) {
                        marks_[static_cast<size_t>(c)] = false;
                        step.column = c;
                        break;
                    }
                return step;
            }
            // The row agrees, so the reference stays as it is and the gymnast is not recorded a
            // second time.
            continue;
        }
        const QString licence = rows_.text(r, Licence);
        // The sorting puts a second licence of one name next to the first. The next call starts
        // without a reference, so this test does not stop it at the same row again.
        if (hasReference && name == reference[Name]) {
            step.column = Licence; // one name under two licences
            return step;
        }
        bool reported = false;
        if (r > 0) {
            // In a list sorted by name, one licence under two names can lie far apart, so the row
            // is held against every gymnast recorded so far. A reported row is not recorded and
            // position_ stays on it: further calls report it again as long as the names differ.
            for (const Group& g : recorded_) {
                if (rowLicence != 0 && g.licence == licence && g.name != name) {
                    Prompter::current().error(Texts::get(queryText::NameControl),
                                              Texts::get(queryText::TheCodeNumber) + QLatin1Char(' ') + licence +
                                                  QLatin1Char(' ') + Texts::get(queryText::BelongsToGymnast) +
                                                  QLatin1Char(' ') + g.name.toUpper() + QLatin1Char('.'));
                    reported = true;
                }
            }
        }
        if (reported) {
            step.column = Licence;
            return step;
        }
        recorded_.push_back({licence, name});
        for (int c = 0; c < Columns; ++c)
            reference[static_cast<size_t>(c)] = rows_.text(r, c);
        hasReference = true;
    }
    // The check is wound back before the message, so the next call is a new walk from row 0. The
    // callback must come after load, because it makes the window show the rows just read.
    position_ = 0;
    recorded_.clear();
    load();
    if (follower.restarted)
        follower.restarted();
    Prompter::current().information(QStringLiteral("Quorix"), Texts::get(queryText::CompetitionsChecked) + QLatin1Char('.'));
    step.row = 0;
    step.column = Name;
    step.finished = true;
    return step;
}

std::optional<QString> QueryDataCheck::accepted(int row, int column, const QString& typed) const
{
    const QString old = rows_.text(row, column);
    QString value = typed;
    // An apostrophe is kept as "´" however it came in (typed, pasted or dropped).
    if (column == Name || column == Category || column == Club || column == Fed)
        value.replace(QLatin1Char('\''), QChar(0x00B4));
    if (column == BirthDate) {
        const std::optional<QString> stored = storedBirthDate(typed, old);
        if (!stored) {
            // Nothing is written: neither the query nor the competition.
            Prompter::current().error(Texts::get(queryText::CorrectCaption), Texts::get(queryText::BirthDateNotADate));
            return std::nullopt;
        }
        value = *stored;
    }
    if (column == Licence) {
        // A licence is a whole number of the field's range: anything else would be cut to its
        // leading digits and land on another gymnast's number, here and in the competition.
        value = typed.trimmed();
        bool ok = true;
        // isDigit also accepts the digits of other scripts; the limit of 128 leaves 0 to 9. Signs,
        // points and inner spaces are refused too.
        for (const QChar c : value)
            ok = ok && c.isDigit() && c.unicode() < 128;
        // At most ten digits keep toLongLong from overflowing; the value is then held to
        // 2147483647, so 2147483648 is refused. An empty text passes and means no licence.
        if (ok && !value.isEmpty())
            ok = value.size() <= 10 && value.toLongLong() <= std::numeric_limits<qint32>::max();
        if (!ok) {
            Prompter::current().error(Texts::get(queryText::CorrectCaption), Texts::get(queryText::LicenceNotAWholeNumber));
            return std::nullopt;
        }
    }
    return value;
}

// False comes only from accepted, before anything is changed. A cancelled warning still gives
// true, since the query has kept the value by then.
bool QueryDataCheck::edit(int row, int column, const QString& typed)
{
    const QString old = rows_.text(row, column);
    const std::optional<QString> checked = accepted(row, column, typed);
    if (!checked)
        return false;
    const QString value = *checked;
    if (column == Name) {
        // recorded_ has to follow the new name, or a later row with the same licence and the new
        // name would be reported against the old one.
        const QString licence = rows_.text(row, Licence);
        for (Group& g : recorded_)
            if (g.licence == licence && g.name == old) {
                g.name = value;
                break;
            }
    }
    // The competition still knows the gymnast by the licence or name from before the edit, so the
    // key is taken before rows_ changes. With licence 0 the name has to serve.
    const qint64 keyLicence = valWhole<qint64>(column == Licence ? old : rows_.text(row, Licence));
    const QString keyName = keyLicence == 0 ? (column == Name ? old : rows_.text(row, Name)) : QString();

    // The edit stays in the query.
    if ((column == Licence || column == BirthDate) && value.isEmpty())
        rows_.set(row, column, QVariant());
    else if (column == Licence || column == Exclou)
        rows_.set(row, column, valWhole<qint64>(value));
    else
        rows_.set(row, column, textValue(value));
    {
        Transaction t(work_);
        rows_.saveRow(work_, row);
        t.commit();
    }

    // GravarBaseDades has no field for these three columns; returning here also spares the user
    // the warnings.
    if (!ChDades || column == Exclou || column == Competicio || column == IdCompe)
        return true;
    const QString title = Texts::get(queryText::ModifyControl);
    if (!modifyAccepted_) {
        const QString text = Texts::get(queryText::CompetitionsWillChange) + QStringLiteral("\t\n\n") +
                             Texts::get(queryText::NotShownAgain);
        if (Prompter::current().warningOkCancel(title, text, Answer::Cancel) != Answer::Ok) {
            ChDades = false;
            return true;
        }
        modifyAccepted_ = true;
    }
    if ((column == Category || column == Club) && !classificationAccepted_) {
        const QString text = Texts::get(queryText::ClassificationsMayChange) + QStringLiteral("\t\n\n") +
                             Texts::get(queryText::NotShownAgain);
        if (Prompter::current().warningOkCancel(title, text, Answer::Cancel) != Answer::Ok) {
            ChDades = false;
            return true;
        }
        classificationAccepted_ = true;
    }
    GravarBaseDades(row, column, value, keyLicence, keyName);
    return true;
}

void QueryDataCheck::GravarBaseDades(int row, int column, const QString& value, qint64 keyLicence, const QString& keyName)
{
    // Competitions are numbered from 1, so Id_Compe 3 is entry 2 of the list. An empty cell gives
    // -1 and stops at the range check.
    const int index = rows_.value(row, IdCompe).toInt() - 1;
    if (index < 0 || index >= competitions_.size())
        return;
    const QString file = competitions_[index];
    if (file.isEmpty() || !QFileInfo::exists(file))
        return;
    static const char* const fields[Columns] = {nullptr, nullptr, "cognoms", "Licencia", "Dataneix",
                                                "Categoria", nullptr, "Fed", nullptr};
    QString field = fields[column] ? QString::fromLatin1(fields[column]) : QString();
    if (column == Club)
        field = subTeams_ ? QStringLiteral("Club") : QStringLiteral("Institucio");
    if (field.isEmpty())
        return;
    try {
        auto db = openCompetitionAt(file, {});
        // A licence taken away (emptied or 0) is no licence another gymnast can already have.
        if (column == Licence && valWhole<qint64>(value) != 0) {
            const qint64 wanted = valWhole<qint64>(value);
            if (db->scalar(QStringLiteral("SELECT count(*) FROM \"gim\" WHERE \"Licencia\" = ?"), {wanted}).toInt() > 0) {
                Prompter::current().error(Texts::get(queryText::CodesControl),
                                          Texts::get(queryText::GymnastWithCode) + QLatin1Char(' ') + value +
                                              QLatin1Char(' ') + Texts::get(queryText::AlreadyInCompetition) +
                                              QLatin1Char(' ') + rows_.text(row, Competicio));
                // edit has already saved the new licence in the query, so the former one is put
                // back, or null when there was none; otherwise query and competition would
                // disagree.
                rows_.set(row, Licence, keyLicence == 0 ? QVariant() : QVariant(keyLicence));
                Transaction t(work_);
                rows_.saveRow(work_, row);
                t.commit();
                return;
            }
        }
        SqlCondition which = keyLicence != 0
                                 ? SqlCondition{QStringLiteral("\"Licencia\" = ?"), {keyLicence}}
                                 : SqlCondition{QStringLiteral("\"cognoms\" = ?"), {keyName}};
        RowTable gim = RowTable::read(*db, QStringLiteral("gim"), {field}, which);
        if (keyLicence != 0 && gim.size() == 0)
            return;
        // A name is a sufficient key only when exactly one row bears it; with none or several,
        // nothing is written.
        if (keyLicence == 0 && gim.size() != 1) {
            Prompter::current().error(Texts::get(queryText::CodesControl),
                                      Texts::get(queryText::NameNotSingle) + QLatin1Char(' ') + keyName);
            return;
        }
        if (column == Licence)
            gim.set(0, 0, value.isEmpty() ? QVariant() : QVariant(valWhole<qint64>(value)));
        else if (column == BirthDate && value.isEmpty())
            gim.set(0, 0, QVariant());
        else
            gim.set(0, 0, textValue(value));
        Transaction t(*db);
        gim.saveRow(*db, 0);
        t.commit();
    } catch (const DbError&) {
        // The competition could not be written: the correction stays in the query.
        reportFailure(QStringLiteral("QueryDataCheck::GravarBaseDades"), FailureReport::LogOnly);
    }
}

void QueryDataCheck::setChDades(bool on)
{
    ChDades = on;
    modifyAccepted_ = false;
    classificationAccepted_ = false;
}

void QueryDataCheck::BtExclou()
{
    allExcluded_ = !allExcluded_;
    work_.exec(QStringLiteral("UPDATE \"Notes\" SET \"Exclou\" = ?"), {allExcluded_ ? 1 : 0});
    refresh();
}

void QueryDataCheck::refresh()
{
    forget();
    load();
    modifyAccepted_ = false;
    classificationAccepted_ = false;
}

// Sorting by name lets a single pass give the rows of one name the same number. Only the work file
// is written, not the competitions.
void QueryDataCheck::close()
{
    RowTable missing = RowTable::read(work_, QStringLiteral("Notes"), {QStringLiteral("cognoms"), QStringLiteral("Licencia")},
                                      {QStringLiteral("\"Licencia\" IS NULL OR \"Licencia\" = 0"), {}},
                                      QStringLiteral("\"cognoms\" COLLATE UNOCASE"));
    if (missing.size() == 0)
        return;
    Prompter::current().warning(Texts::get(queryText::CodesControl), Texts::get(queryText::GymnastsWithoutCode));
    const QVariant highest = work_.scalar(QStringLiteral("SELECT max(\"Licencia\") FROM \"Notes\""));
    // The counter goes up before its first use: with 500 as the highest licence the names get 511,
    // 512 and so on; with no licence at all they start at 10.
    qint64 counter = highest.isNull() ? 9 : highest.toLongLong() + 10;
    QString previous;
    for (int r = 0; r < missing.size(); ++r) {
        const QString name = missing.text(r, 0);
        // The first row is tested apart because previous starts empty: an empty name there would
        // otherwise not raise the counter.
        if (r == 0 || name != previous)
            ++counter;
        previous = name;
        missing.set(r, 1, counter);
    }
    Transaction t(work_);
    missing.save(work_);
    t.commit();
    load();
}

} // namespace kta
