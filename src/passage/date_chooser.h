#pragma once
// A date chooser that may stay empty: the date as typed (day/month/year) or picked from a
// calendar, stored as the text "dd/MM/yyyy" (also a date given in another form, such as a
// master list's "yyyy-mm-dd"). A stored text that is not a date is kept as it stands until the
// user changes it, so that opening and closing loses nothing.

#include <QDate>
#include <QWidget>
#include <optional>

class QLineEdit;
class QToolButton;

namespace kta {

// The date a stored or typed text holds: "d/m/yyyy" (as the competition list reads it) or
// "yyyy-mm-dd"; none for the empty text or any other text.
std::optional<QDate> dateOfText(const QString& text);

class DateChooser : public QWidget {
    Q_OBJECT
public:
    explicit DateChooser(QWidget* parent = nullptr);

    // The stored text: shown as a date when it is one, kept as it stands otherwise.
    void setText(const QString& stored);
    // The text to store: the date as "dd/MM/yyyy", the empty text, or, while the user changed
    // nothing, a stored text that is no date. A typed text that is no date comes back as typed.
    QString text() const;
    // The box holds no text or a date.
    bool isValid() const;
    void clear() { setText(QString()); }
    QLineEdit* editor() const { return edit_; }

private:
    void pick();

    QLineEdit* edit_ = nullptr;
    QToolButton* button_ = nullptr;
    QString stored_;
    QString shown_;
};

} // namespace kta
