/*
 * Couples a line edit and a popup calendar with the stored text the box was given. setText keeps
 * that text in stored_ and the form put on screen in shown_; the reading methods compare the
 * edit's trimmed text with shown_ to tell an unchanged box from a typed one. Leaving the box and
 * picking a day write to the edit alone, so their result is read back like typed text.
 */
#include "input/date_chooser.h"

#include "input/box_leaving.h"
#include "common/common_texts.h"
#include "common/dates.h"
#include "common/texts.h"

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
    onLeaving(edit_, this, [this] {
        // takes is false for an empty optional, so d is dereferenced only when it holds a date.
        if (const auto d = dateOfText(edit_->text(), wholeYear_); takes(d))
            edit_->setText(d->toString(shownForm));
    });
}

void DateChooser::setRange(const QDate& first, const QDate& last, bool wholeYear)
{
    first_ = first;
    last_ = last;
    wholeYear_ = wholeYear;
}

bool DateChooser::takes(const std::optional<QDate>& d) const
{
    // An invalid bound leaves its side open: with first_ at 01/01/2000 and no last_, 31/12/1999 is
    // refused and any later date taken.
    return d && (!first_.isValid() || *d >= first_) && (!last_.isValid() || *d <= last_);
}

std::optional<QDate> DateChooser::date() const
{
    const QString typed = edit_->text().trimmed();
    // An unchanged box is parsed from stored_ without passing wholeYear_, which concerns typing
    // only; the range applies to both.
    const auto d = typed == shown_.trimmed() ? dateOfText(stored_) : dateOfText(typed, wholeYear_);
    return takes(d) ? d : std::nullopt;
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
    // A stored text that is a date goes on to the code below and comes back in the shown form:
    // "2011-03-05" is returned as "05/03/2011".
    if (typed == shown_.trimmed() && !dateOfText(stored_))
        return stored_;
    if (typed.isEmpty())
        return QString();
    const auto d = dateOfText(typed, wholeYear_);
    return takes(d) ? d->toString(shownForm) : typed;
}

bool DateChooser::isValid() const
{
    const QString typed = edit_->text().trimmed();
    // Unchanged text is accepted before any range check, so a stored date outside the range is
    // valid here while date() returns none.
    return typed.isEmpty() || typed == shown_.trimmed() || takes(dateOfText(typed, wholeYear_));
}

void DateChooser::pick()
{
    QMenu popup(this);
    auto* calendar = new QCalendarWidget(&popup);
    calendar->setGridVisible(true);
    const auto current = date();
    // A birth date is years back: an empty box opens on the same day ten years ago.
    const QDate start = current ? *current : QDate::currentDate().addYears(-10);
    if (first_.isValid() && last_.isValid())
        calendar->setDateRange(first_, last_);
    calendar->setSelectedDate(start);
    calendar->setCurrentPage(start.year(), start.month());
    auto* holder = new QWidgetAction(&popup);
    holder->setDefaultWidget(calendar);
    popup.addAction(holder);
    connect(calendar, &QCalendarWidget::activated, &popup, [this, &popup](const QDate& date) {
        edit_->setText(date.toString(shownForm));
        popup.close();
    });
    connect(calendar, &QCalendarWidget::clicked, &popup, [this, &popup](const QDate& date) {
        edit_->setText(date.toString(shownForm));
        popup.close();
    });
    // exec returns only once the menu has closed, which lets popup live on the stack and the
    // lambdas hold it by reference.
    popup.exec(edit_->mapToGlobal(QPoint(0, edit_->height())));
    edit_->setFocus();
}

QString birthDateRefusal() { return Texts::get(ctext::BirthDateNotADate); }

} // namespace kta
