#pragma once
// One rule for every box whose keys are limited (the score boxes, the number box, the gymnast
// list's cells, a dialog's value box): its text changes only as its keys would change it.
// Whatever else could change it is judged as the keys it stands for:
// - a paste (its keys, the context menu, the middle button on a desktop that has one), a drop
//   and an input method's text: as typed, one character after another through the box's own
//   judge, all or nothing (a text the box would not take whole, or that would not fit, changes
//   nothing; the blanks and line ends around a copied value are left out);
// - Delete, a cut, the context menu's Delete, and the keys that delete a word or a line: as
//   Backspace (a filter of the box's own lets Delete and every other key that types no
//   character pass, as a text box takes them);
// - undo and redo: as any other key.
// What the keys refuse is refused the same way: nothing changes and the box tells what its key
// tells (a beep, a flash, a message shown after the event, once for refusals in a row). The
// context menu offers copying and selecting, and only what the box takes besides: cutting,
// pasting and deleting where Backspace is taken, undo and redo where any key is.

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QKeyEvent;
class QLineEdit;
class QPoint;

namespace kta {

// What a box does with one key.
struct KeyVerdict {
    // Taken: the character that goes in (a comma may go in as a point).
    std::optional<QChar> put;
    // Refused: told at once; a beep when neither this nor `message` is given.
    std::function<void()> tell;
    // Refused: a message told after the event that asked for the change.
    std::function<void()> message;

    static KeyVerdict take(QChar c) { return {c, {}, {}}; }
    static KeyVerdict beep() { return {}; }
    static KeyVerdict silent() { return {std::nullopt, [] {}, {}}; }
    // A box of whole numbers: digits and Backspace are typed, any other key beeps.
    static KeyVerdict digitsOnly(QChar key)
    {
        return key == QLatin1Char('\b') || (key >= QLatin1Char('0') && key <= QLatin1Char('9')) ? take(key) : beep();
    }
};

class LimitedBox : public QObject {
public:
    // The verdict on a key typed into the box while it holds `kept` (its selection taken out):
    // a character, Backspace ('\b'), or any other key (a null character).
    using Judge = std::function<KeyVerdict(QChar key, const QString& kept)>;
    // OwnFilter: the box's character keys and Backspace go through a filter of its own
    // (which asks the same judge); Judged: this rule judges them too.
    enum class Keys { OwnFilter, Judged };

    // Puts the rule on `box` (it lives as long as the box). Installed after the box's own key
    // filter, it sees the events first.
    static LimitedBox* install(QLineEdit* box, Judge judge, Keys keys = Keys::OwnFilter);

    // Refuses as `verdict` says, for the box (or any object) `context`.
    static void refuse(QObject* context, const KeyVerdict& verdict);

    // Text put into the box over its selection, as typed. False when refused.
    bool typeIn(const QString& text);
    void paste();
    void cut();
    void deleteSelection();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    LimitedBox(QLineEdit* box, Judge judge, Keys keys);
    KeyVerdict judged(QChar key) const;
    // A deletion (Backspace and what stands for it): true when the box takes it.
    bool mayDelete();
    bool keyPress(QKeyEvent* key);
    // A drop or a middle click at `pos`: the focus to the box, the caret there, the text typed.
    void typeInAt(const QPoint& pos, const QString& text);
    void showMenu(const QPoint& globalPos);

    QLineEdit* box_;
    Judge judge_;
    Keys keys_;
};


} // namespace kta
