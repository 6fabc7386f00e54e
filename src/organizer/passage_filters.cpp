/*
 * Turns the distinct Subdivisio and Rotacio values of Rot into two dependent combo boxes.
 * BuscarSubdivisions fills the first and, when there are rows, ends in BuscarRotacions, which
 * queries again for the subdivision now selected; a later change of subdivision runs that second
 * step alone. Whether CbSubdi is enabled is shared state that decides if the rotations are
 * filtered, so it has to be set before they are read.
 */
#include "organizer/passage_filters.h"
#include "organizer/button_rows.h"
#include "input/list_choice.h"

#include "common/database.h"
#include "common/failure_guard.h"
#include "common/score.h"
#include "common/texts.h"
#include "organizer/entry_texts.h"
#include "scoring/organizer_texts.h"

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QResizeEvent>
#include <QToolButton>

namespace kta {

SubdivisionChoice subdivisionEntries(Database& db)
{
    SubdivisionChoice c;
    const auto rows = db.select(QStringLiteral(
        "SELECT \"Subdivisio\" FROM Rot GROUP BY \"Subdivisio\" ORDER BY \"Subdivisio\""));
    if (rows.empty())
        return c;
    c.hasRows = true;
    const int first = rows.front()[0].toInt();
    for (const Row& r : rows)
        if (const int s = r[0].toInt(); s != 0)
            c.entries << QString::number(s) + QLatin1Char(' ') + Texts::get(otext::Subdivision);
    // The rows are sorted, so the first one tells whether a 0 is present: 1, 2 enables the list,
    // while 0, 1, 2 still yields the entries 1 and 2 but leaves it disabled.
    c.enabled = first != 0;
    return c;
}

QStringList rotationEntries(Database& db, std::optional<int> subdivision)
{
    std::vector<Row> rows;
    // No value and 0 differ: 0 would match only the rows whose Subdivisio is 0.
    if (subdivision)
        rows = db.select(QStringLiteral("SELECT \"Rotacio\" FROM Rot WHERE \"Subdivisio\" = ? GROUP BY \"Rotacio\" "
                                        "ORDER BY \"Rotacio\""),
                         {*subdivision});
    else
        rows = db.select(QStringLiteral("SELECT \"Rotacio\" FROM Rot GROUP BY \"Rotacio\" ORDER BY \"Rotacio\""));
    QStringList entries;
    for (const Row& r : rows)
        entries << r[0].toString() + QLatin1Char(' ') + Texts::get(otext::Rotation);
    return entries;
}

int entryNumber(const QString& entry)
{
    return valWhole<int>(entry.section(QLatin1Char(' '), 0, 0).trimmed());
}

// Keeps a reference to db for later refills, so the database must outlive the bar. The lists stay
// empty until BuscarSubdivisions is called.
PassageFilterBar::PassageFilterBar(Database& db, QWidget* parent) : QWidget(parent), db_(db)
{
    setObjectName(QStringLiteral("Tbrdre"));
    startListButton = new QAction(Texts::get(text::StartLists), this);
    startListButton->setObjectName(QStringLiteral("Tbrdre1"));
    startListButton->setCheckable(true);
    addAction(startListButton);
    startListTool_ = new QToolButton(this);
    startListTool_->setAutoRaise(true);
    startListTool_->setDefaultAction(startListButton);
    CbSubdi = new QComboBox(this);
    CbSubdi->setObjectName(QStringLiteral("CbSubdi"));
    CbRota = new QComboBox(this);
    CbRota->setObjectName(QStringLiteral("CbRota"));
    for (QComboBox* box : {CbSubdi, CbRota})
        box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    lines_ = new QVBoxLayout(this);
    lines_->setContentsMargins(0, 0, 0, 0);
    lines_->setSpacing(2);
    wrapTo(QWIDGETSIZE_MAX);
    // The keys step through the subdivisions (each with its rotations) and the rotations; the
    // focus goes back once one is chosen (Enter, Tab or a click).
    connect(CbSubdi, &QComboBox::currentIndexChanged, this, [this] {
        if (filling_)
            return;
        // Sent before the rotations are read again, so a directly connected slot still gets the
        // previous rotation().
        emit choiceMade();
        BuscarRotacions();
    });
    onListChoice(CbSubdi, [this](int) {
        if (afterChoice && !filling_)
            afterChoice();
    });
    onListChoice(
        CbRota,
        [this](int) {
            // A rotation reached by stepping was already announced by the last callback; the test
            // avoids a second signal.
            if (!shownBySteps(CbRota))
                emit choiceMade();
            if (afterChoice)
                afterChoice();
        },
        [this](int) { emit choiceMade(); });
}

void PassageFilterBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    wrapTo(event->size().width());
}

void PassageFilterBar::wrapTo(int width)
{
    wrapInRows(lines_, {startListTool_, CbSubdi, CbRota}, width);
}

void PassageFilterBar::BuscarSubdivisions()
{
    // clear() and addItems() both change the current index; the flag keeps that from emitting
    // choiceMade or reading the rotations early.
    filling_ = true;
    CbSubdi->clear();
    SubdivisionChoice choice;
    try {
        choice = subdivisionEntries(db_);
    } catch (const DbError&) {
        // a failing read leaves the lists as far as they were filled
        reportFailure(QStringLiteral("BuscarSubdivisions"), FailureReport::LogOnly);
    }
    // Also taken after a failed read, because choice then keeps its defaults.
    if (!choice.hasRows) {
        CbSubdi->setEnabled(false);
        CbRota->setEnabled(false);
        filling_ = false;
        return;
    }
    CbSubdi->addItems(choice.entries);
    CbSubdi->setEnabled(choice.enabled);
    if (choice.enabled)
        CbSubdi->setCurrentIndex(0);
    filling_ = false;
    BuscarRotacions();
}

void PassageFilterBar::BuscarRotacions()
{
    CbRota->clear();
    QStringList entries;
    try {
        entries = rotationEntries(db_, CbSubdi->isEnabled() ? std::optional<int>(subdivision()) : std::nullopt);
    } catch (const DbError&) {
        reportFailure(QStringLiteral("PassageFilterBar::BuscarRotacions"), FailureReport::LogOnly);
    }
    CbRota->addItems(entries);
    CbRota->setEnabled(!entries.isEmpty());
    if (!entries.isEmpty())
        CbRota->setCurrentIndex(0);
    // The boxes size themselves to their contents, so new entries can change which controls fit on
    // a line.
    wrapTo(width());
}

int PassageFilterBar::subdivision() const
{
    // A disabled box still shows its first entry: with subdivisions 0 and 1 it displays 1, but the
    // result must be 0.
    return CbSubdi->isEnabled() ? entryNumber(CbSubdi->currentText()) : 0;
}

QString PassageFilterBar::rotation() const
{
    // The whole entry, number and word, unlike subdivision(); empty when the list has no entries.
    return CbRota->currentText();
}

} // namespace kta
