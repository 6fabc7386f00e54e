/*
 * Counts a performance's elements in a strip of clickable captions over small edit boxes and turns
 * the counts into a D. The box texts are the only store: open() fills them, presses and typing
 * change them, and counts() reads them back. Presses, focus changes and special keys of the
 * captions and boxes arrive in eventFilter, while typed text goes on to boxChanged. Changes are
 * announced by countsChanged; closeCounter() works out the D and sends it with closed. A locked
 * performance can be looked through and closed, but not changed.
 */
#include "organizer/element_counter_frame.h"

#include "input/box_leaving.h"
#include "input/beep.h"
#include "input/every_press.h"
#include "input/limited_box.h"
#include "input/typed_ahead.h"
#include "common/units.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

namespace kta {

namespace {

struct CaptionPlace {
    // Serves as position in LbND, as suffix of the object name and as ElementCaption value, so the
    // three must stay in step. The place on the strip comes from the order of the table instead:
    // "C." has index 10 but stands ninth.
    int index;
    const char* caption;
    const char* tip;
    int box; // the box under it, -1 for none
};

// Captions in the order of the strip; "C." shares the R./C. box.
constexpr CaptionPlace Captions[] = {
    {0, "A", "A: 0.10", 0},   {1, "B", "B: 0.20", 1},     {2, "C", "C: 0.30", 2}, {3, "D", "D: 0.40", 3},
    {4, "E", "E: 0.50", 4},   {5, "F", "F: 0.60", 5},     {6, "G", "G: 0.70", 6}, {7, "R.", "R: 0.30", 7},
    {10, "C.", "C: 0.50", 7}, {8, "V.E.", "VE: 0.10", 8}, {9, "x", "", -1},
};

int px(int twips) { return twipsToPixels(twips); }

} // namespace

ElementCounterFrame::ElementCounterFrame(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("FrND"));
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(true);
    resize(px(3372), px(670));
    // Integer division: a strip of 224 pixels, for example, gives eleven cells of 20 and leaves 4
    // pixels free at the right.
    const int cell = px(3372) / 11;
    int x = 0;
    for (const CaptionPlace& c : Captions) {
        auto* label = new QLabel(QString::fromLatin1(c.caption), this);
        label->setObjectName(QStringLiteral("LbND_%1").arg(c.index));
        label->setAlignment(Qt::AlignCenter);
        label->setToolTip(QString::fromLatin1(c.tip));
        label->setAutoFillBackground(true);
        QPalette p = label->palette();
        p.setColor(QPalette::Window, palette().color(QPalette::Highlight));
        p.setColor(QPalette::WindowText, Qt::white);
        label->setPalette(p);
        label->setCursor(Qt::PointingHandCursor);
        label->setGeometry(x, 0, cell, px(300));
        label->installEventFilter(this);
        // Each press adds or takes away a unit, the quickest second press too.
        everyPressCounts(label);
        LbND[static_cast<size_t>(c.index)] = label;
        // "C." names box 7 just as "R." does. Without the index test a second box would be made
        // there and take the first one's place in TxND.
        if (c.box >= 0 && c.index != 10) {
            auto* box = new QLineEdit(this);
            box->setObjectName(QStringLiteral("TxND_%1").arg(c.box));
            box->setAlignment(Qt::AlignCenter);
            // The limit also cuts texts set by the program, so a count of two digits would lose
            // its second one in open().
            box->setMaxLength(c.box < 7 ? 1 : 4);
            // The R./C. box lies under both its captions, the V.E. box under its own and the
            // closing "x": a bonus of four characters ("0.10") shows whole.
            box->setGeometry(x, px(300), c.index >= 7 ? 2 * cell : cell, px(370));
            box->installEventFilter(this);
            // A count or a bonus: digits and one point; nothing while the score is locked. A
            // refused key is discarded without a beep.
            LimitedBox::install(box, [this](QChar key, const QString&) {
                // Read at each key, not when the rule is installed: the boxes are built once and
                // every open() may change the lock.
                if (locked_)
                    return KeyVerdict::silent();
                if (key == QLatin1Char('\b') || (key >= QLatin1Char('0') && key <= QLatin1Char('9')) ||
                    key == QLatin1Char('.'))
                    return KeyVerdict::take(key);
                if (key == QLatin1Char(','))
                    return KeyVerdict::take(QLatin1Char('.'));
                return KeyVerdict::silent();
            });
            const int index = c.box;
            connect(box, &QLineEdit::textEdited, this, [this, index] { boxChanged(index); });
            TxND[static_cast<size_t>(c.box)] = box;
        }
        x += cell;
    }
    hide();
}

void ElementCounterFrame::open(const ElementCounts& counts, bool locked)
{
    locked_ = locked;
    filling_ = true;
    for (int i = 0; i < 7; ++i)
        TxND[static_cast<size_t>(i)]->setText(counts.counts[static_cast<size_t>(i)]);
    TxND[7]->setText(counts.rc);
    TxND[8]->setText(counts.ve);
    filling_ = false;
    show();
    raise();
    // The focus goes to the first box on a locked row too, since Enter, "+" and the arrows work
    // only through a box that has it.
    TxND[0]->setFocus(Qt::OtherFocusReason);
    TxND[0]->selectAll();
}

// Reads the boxes as they stand, so a bonus still being typed comes back before bonusText has put
// it in its final form.
ElementCounts ElementCounterFrame::counts() const
{
    ElementCounts c;
    for (int i = 0; i < 7; ++i)
        c.counts[static_cast<size_t>(i)] = TxND[static_cast<size_t>(i)]->text();
    c.rc = TxND[7]->text();
    c.ve = TxND[8]->text();
    return c;
}

void ElementCounterFrame::press(ElementCaption caption, bool add)
{
    if (locked_)
        return;
    const int index = static_cast<int>(caption);
    QLineEdit* box = nullptr;
    // Values 0 to 6 are caption and box number at once; the bonuses need their own branches
    // because "R." and "C." both change box 7.
    if (index <= 6) {
        box = TxND[static_cast<size_t>(index)];
        box->setText(pressCount(box->text(), add));
    } else if (caption == ElementCaption::R || caption == ElementCaption::C_) {
        box = TxND[7];
        box->setText(pressBonus(box->text(), caption, add));
    } else if (caption == ElementCaption::VE) {
        box = TxND[8];
        box->setText(pressBonus(box->text(), caption, add));
    }
    // The closing "x" has no box: nothing is changed, so nothing is announced.
    if (!box)
        return;
    // setText does not emit textEdited, so boxChanged does not run for a press and the change is
    // announced here.
    emit countsChanged();
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
}

// The way out that yields a D. EntryPanel::restoreStored hides the frame directly instead, and the
// counted D is dropped.
void ElementCounterFrame::closeCounter()
{
    std::optional<QString> d;
    if (!locked_) {
        // "+" or Enter can close the counter while a bonus box still has the focus, before its
        // leave step has run; both bonuses are therefore completed before counts() reads them.
        for (int i = 7; i < 9; ++i)
            TxND[static_cast<size_t>(i)]->setText(bonusText(TxND[static_cast<size_t>(i)]->text()));
        d = elementCounterD(counts());
    }
    // The panel puts the focus where the typing goes on before the frame hides: hidden with
    // the focus in one of its boxes, the frame would hand the focus on to the next control of
    // the window (the gymnast list, whose focus validates the score being typed).
    emit closed(d);
    hide();
}

int ElementCounterFrame::indexOf(QObject* box) const
{
    for (int i = 0; i < 9; ++i)
        if (TxND[static_cast<size_t>(i)] == box)
            return i;
    return -1;
}

// Corrects what was typed before announcing it, so that a receiver calling counts() reads the kept
// text and not the refused one.
void ElementCounterFrame::boxChanged(int index)
{
    if (filling_)
        return;
    QLineEdit* box = TxND[static_cast<size_t>(index)];
    if (index < 7) {
        const QString kept = countText(box->text());
        if (kept != box->text()) {
            box->setText(kept);
            // Selected again, so that the next digit replaces the count; the box holds a single
            // character and would otherwise be full.
            box->selectAll();
        }
    } else if (const std::optional<ScoreMessage> m = checkBonusValue(box->text())) {
        kta::beep();
        m->show();
        box->clear();
        box->setFocus(Qt::OtherFocusReason);
    }
    emit countsChanged();
}

bool ElementCounterFrame::eventFilter(QObject* watched, QEvent* event)
{
    for (size_t i = 0; i < LbND.size(); ++i) {
        if (watched != LbND[i])
            continue;
        if (event->type() == QEvent::MouseButtonPress) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // Any mouse button closes on "x"; on the other captions the button decides between
            // adding and taking away.
            if (static_cast<int>(i) == 9)
                closeCounter();
            else
                press(static_cast<ElementCaption>(i), mouse->button() == Qt::LeftButton);
            return true;
        }
        return false;
    }
    const int index = indexOf(watched);
    if (index < 0)
        return QFrame::eventFilter(watched, event);
    auto* box = TxND[static_cast<size_t>(index)];
    if (event->type() == QEvent::FocusIn) {
        selectWholeText(box, static_cast<QFocusEvent*>(event));
    } else if (event->type() == QEvent::FocusOut) {
        // Only the bonuses are completed on leaving; counts were already corrected at each change.
        if (index >= 7 && !locked_ && leftForGood(box, static_cast<QFocusEvent*>(event)))
            box->setText(bonusText(box->text()));
    } else if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Right) {
            if (index < 8)
                TxND[static_cast<size_t>(index + 1)]->setFocus(Qt::TabFocusReason);
            // Consumed in the last box too, where there is nowhere to go; Left does the same in
            // the first box.
            return true;
        }
        if (key->key() == Qt::Key_Left) {
            if (index > 0)
                TxND[static_cast<size_t>(index - 1)]->setFocus(Qt::BacktabFocusReason);
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (index == 8)
                closeCounter();
            else
                TxND[static_cast<size_t>(index + 1)]->setFocus(Qt::TabFocusReason);
            return true;
        }
        const QString text = key->text();
        // Tested before the lock, like the arrows and Enter, so that a locked counter can still be
        // closed from the keyboard.
        if (text == QLatin1String("+")) {
            closeCounter();
            return true;
        }
        // On a locked row Tab alone still reaches the box and moves the focus; other keys end
        // here.
        if (locked_)
            return key->key() != Qt::Key_Tab;
        if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete || key->key() == Qt::Key_Tab)
            return false;
        if (text.size() == 1 && (text[0].isDigit() || text[0] == QLatin1Char('.')))
            return false;
        if (text == QLatin1String(",")) {
            // A comma becomes a point at the cursor, replacing any selection: "0,10" typed key by
            // key reads "0.10".
            box->insert(QStringLiteral("."));
            boxChanged(index);
            return true;
        }
        // Keys without a printable character, such as Home and End, end here as well as letters.
        return true; // discarded without a beep
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace kta
