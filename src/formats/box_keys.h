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

} // namespace kta::formats
