#pragma once
// The program's date box: a date chooser that may stay empty, the date as typed (day/month/year)
// or picked from a calendar, stored as the text "dd/MM/yyyy" (also a date given in another form,
// such as a master list's "yyyy-mm-dd"). A stored text that is not a date is kept as it stands
// until the user changes it, so that opening and closing loses nothing. A typed date that does
// not exist ("31/02/2011", "15/13/2011") or falls outside the box's range is never turned into
// another: the box keeps the text as typed for correction and is not valid, and the window that
// stores it refuses it with the message of birthDateRefusal().

#include <QDate>
#include <QWidget>
#include <optional>

class QLineEdit;
class QToolButton;

namespace kta {

class DateChooser : public QWidget {
    Q_OBJECT
public:
    explicit DateChooser(QWidget* parent = nullptr);

    // The dates the box takes, first and last included; a year typed with two digits is refused
    // when `wholeYear`. Without a range every date that exists is taken.
    void setRange(const QDate& first, const QDate& last, bool wholeYear = false);

    // The stored text: shown as a date when it is one, kept as it stands otherwise.
    void setText(const QString& stored);
    // The text to store: the date as "dd/MM/yyyy", the empty text, or, while the user changed
    // nothing, a stored text that is no date. A typed text that is no date comes back as typed.
    QString text() const;
    // The box holds no text, a date it takes, or a stored text the user did not change.
    bool isValid() const;
    // The date the box holds (typed or stored), none when it is empty or holds no date it takes.
    std::optional<QDate> date() const;
    void clear() { setText(QString()); }
    QLineEdit* editor() const { return edit_; }

private:
    void pick();
    bool takes(const std::optional<QDate>& d) const;

    QLineEdit* edit_ = nullptr;
    QToolButton* button_ = nullptr;
    QString stored_;
    QString shown_;
    QDate first_;
    QDate last_;
    bool wholeYear_ = false;
};

// The one message that refuses a birth date box holding no date it takes, in the user's language.
QString birthDateRefusal();

} // namespace kta
