/*
 * A line edit with a button that opens a calendar, holding a date as text. setText keeps both the
 * stored text and the form shown; text() and isValid() compare the box with these to tell an
 * untouched non-date from something newly typed.
 */
#include "passage/date_chooser.h"

#include "common/dates.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QWidgetAction>

namespace kta {

namespace {

const QString shownForm = QStringLiteral("dd/MM/yyyy");

} // namespace

std::optional<QDate> dateOfText(const QString& text)
{
    const QString s = text.trimmed();
    if (s.isEmpty())
        return std::nullopt;
    // Only the first ten characters are read, so "2011-05-03 00:00:00" gives 3 May 2011. The size
    // is tested before at(4), which needs at least five characters.
    const QDate iso = QDate::fromString(s.left(10), Qt::ISODate);
    if (s.size() >= 10 && s.at(4) == QLatin1Char('-') && iso.isValid())
        return iso;
    return dateFromText(s);
}

DateChooser::DateChooser(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    edit_ = new QLineEdit(this);
    edit_->setMaxLength(10);
    button_ = new QToolButton(this);
    button_->setArrowType(Qt::DownArrow);
    button_->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(edit_, 1);
    layout->addWidget(button_);
    setFocusProxy(edit_);
    connect(button_, &QToolButton::clicked, this, [this] { pick(); });
    // A typed date is written in the stored form when the box is left.
    connect(edit_, &QLineEdit::editingFinished, this, [this] {
        if (const auto d = dateOfText(edit_->text()))
            edit_->setText(d->toString(shownForm));
    });
}

void DateChooser::setText(const QString& stored)
{
    stored_ = stored;
    const auto d = dateOfText(stored);
    shown_ = d ? d->toString(shownForm) : stored;
    edit_->setText(shown_);
}

QString DateChooser::text() const
{
    const QString typed = edit_->text().trimmed();
    // The box still shows a text that is no date: the stored one goes back with its blanks, not
    // the trimmed copy.
    if (typed == shown_.trimmed() && !dateOfText(stored_))
        return stored_;
    if (typed.isEmpty())
        return QString();
    const auto d = dateOfText(typed);
    return d ? d->toString(shownForm) : typed;
}

bool DateChooser::isValid() const
{
    const QString typed = edit_->text().trimmed();
    // A non-date that was already there is accepted, so that an old entry does not block saving.
    return typed.isEmpty() || typed == shown_.trimmed() || dateOfText(typed).has_value();
}

void DateChooser::pick()
{
    QMenu popup(this);
    auto* calendar = new QCalendarWidget(&popup);
    calendar->setGridVisible(true);
    const auto current = dateOfText(edit_->text());
    // A birth date is years back: an empty box opens on the same day ten years ago.
    const QDate start = current ? *current : QDate::currentDate().addYears(-10);
    calendar->setSelectedDate(start);
    calendar->setCurrentPage(start.year(), start.month());
    auto* holder = new QWidgetAction(&popup);
    holder->setDefaultWidget(calendar);
    popup.addAction(holder);
    // The calendar reports Enter or a double click here and a single click through clicked; either
    // one chooses.
    connect(calendar, &QCalendarWidget::activated, &popup, [this, &popup](const QDate& date) {
        edit_->setText(date.toString(shownForm));
        popup.close();
    });
    connect(calendar, &QCalendarWidget::clicked, &popup, [this, &popup](const QDate& date) {
        edit_->setText(date.toString(shownForm));
        popup.close();
    });
    // exec() returns only once the menu is closed, so the popup captured by reference outlives
    // both handlers.
    popup.exec(edit_->mapToGlobal(QPoint(0, edit_->height())));
    edit_->setFocus();
}

} // namespace kta
