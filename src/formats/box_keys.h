#pragma once
// The keys of the format windows' millimetre and number boxes: digits, Backspace and ","
// ("." enters as ","), Enter to the next field, any other key beeps; the whole text is
// selected on entry.

#include <QObject>

namespace kta::formats {

class BoxKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The format windows' lists, text boxes and ticks: Enter moves to the next field, as Tab does
// (a list's open drop-down still takes Enter as its choice).
class EnterKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace kta::formats
