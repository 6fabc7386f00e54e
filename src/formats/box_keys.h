#pragma once
// The keys of the format windows' millimetre and number boxes: digits, Backspace and ","
// ("." enters as ","), Enter to the next field, any other key beeps; the whole text is
// selected on entry.

#include "input/limited_box.h"

#include <QObject>

class QLineEdit;

namespace kta::formats {

class BoxKeys : public QObject {
public:
    using QObject::QObject;

    // Puts the keys on `box`, with a paste, a drop and a cut judged as they are.
    void watch(QLineEdit* box);
    // What a key does in such a box (a null character: any other key).
    static KeyVerdict judge(QChar key, const QString& kept);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace kta::formats
