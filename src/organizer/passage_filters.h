#pragma once
// The subdivision and rotation choices of the organizer: the entries of the subdivision list
// and of the rotation list of the chosen subdivision, read from the order of passage. Each
// entry is the number, a blank and the word ("2 Subdivision"); the number is the text before
// the first blank.

#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class QAction;
class QComboBox;
class QToolButton;
class QVBoxLayout;

namespace kta {

class Database;

struct SubdivisionChoice {
    QStringList entries;    // subdivisions other than 0
    bool enabled = false;   // the order of passage is split into subdivisions only
    bool hasRows = false;   // the order of passage has rows at all
};
// Throws DbError.
SubdivisionChoice subdivisionEntries(Database& db);
// The rotations of one subdivision, or of the whole order of passage (no value), in the text
// order of Rotacio ("10" before "2").
QStringList rotationEntries(Database& db, std::optional<int> subdivision);
// The number an entry stands for: the text before its first blank; 0 when unreadable.
int entryNumber(const QString& entry);

// The bar of the subdivision and rotation choices (Tbrdre with CbSubdi and CbRota) by which
// the public display's apparatus screens choose the start lists they show. Filled when the
// organizer loads and again when the order-of-passage editor closes; nothing is sent to the
// display when an entry is chosen: it reads the choice the next time it draws a start list.
// Its controls stand on one line where they fit and wrap onto the next where they do not (the
// longer words of a language): each is always on show, none hidden behind an overflow mark.
class PassageFilterBar : public QWidget {
    Q_OBJECT
public:
    PassageFilterBar(Database& db, QWidget* parent);

    void BuscarSubdivisions();
    void BuscarRotacions();
    // The chosen subdivision (0 when the list is off or unreadable) and rotation entry.
    int subdivision() const;
    QString rotation() const;

    // Button 1 (a toggle): the display's apparatus screens show the start lists.
    QAction* startListButton = nullptr;
    QComboBox* CbSubdi = nullptr;
    QComboBox* CbRota = nullptr;
    // Where the focus goes after a choice (the organizer's focus rule).
    std::function<void()> afterChoice;

signals:
    // The organizer chose a subdivision or a rotation (not sent while the lists are refilled).
    void choiceMade();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Lays the controls out in lines no wider than `width`, in their order.
    void wrapTo(int width);

    Database& db_;
    QToolButton* startListTool_ = nullptr;
    QVBoxLayout* lines_ = nullptr;
    bool filling_ = false; // the lists are being filled by code: their handlers wait
};

} // namespace kta
