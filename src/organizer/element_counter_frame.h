#pragma once
// FrND: the difficulty element counter that opens over the first row of the entry panel on
// bars, beam and floor. Presses on its captions count elements (left button adds, any other
// takes one away); "x" (or "+", or Enter in the last box) closes it and hands the D of the
// counted elements back.

#include "scoring/element_counter.h"

#include <QFrame>
#include <array>
#include <optional>

class QLabel;
class QLineEdit;

namespace kta {

class ElementCounterFrame : public QFrame {
    Q_OBJECT
public:
    explicit ElementCounterFrame(QWidget* parent = nullptr);

    // Opens over the panel with the performance's counts; locked: the row may not be changed
    // (nothing is counted and no D is written).
    void open(const ElementCounts& counts, bool locked);
    ElementCounts counts() const;
    bool locked() const { return locked_; }

    // A press on a caption by its index (0 to 6 "A" to "G", 7 "R.", 8 "V.E.", 10 "C.").
    void press(ElementCaption caption, bool add);
    // The close mark: hides the counter and hands the D back (no value: D keeps its value,
    // or the row is locked).
    void closeCounter();

    std::array<QLabel*, 11> LbND{};
    std::array<QLineEdit*, 9> TxND{};

signals:
    void closed(std::optional<QString> d);
    // A count or value changed (the performance's row has changes to store).
    void countsChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void boxChanged(int index);
    int indexOf(QObject* box) const;
    bool locked_ = false;
    bool filling_ = false;
};

} // namespace kta
