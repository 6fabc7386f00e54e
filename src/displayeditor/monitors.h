#pragma once
// The monitors of the desktop, as the toolkit reports them, and what the monitor test says of
// their arrangement: the public display expects a second monitor (or television) that extends
// the desktop to the right of the operator's one.

#include <QColor>
#include <QList>
#include <QMap>
#include <QRect>
#include <QString>

namespace kta {

// One monitor: its edges in pixels of the virtual desktop, measured from the main monitor's
// top-left corner.
struct clsMonitor {
    qint32 Left = 0;
    qint32 Right = 0; // one past the last column, as the old monitor rectangles gave it
    qint32 Top = 0;
    qint32 Bottom = 0;
};

class clsMonitors {
public:
    // The screens of the running application, the primary one first.
    clsMonitors();
    // A given list of screen rectangles, the main monitor first (for tests, or a caller that
    // knows the screens already).
    explicit clsMonitors(QList<QRect> screens);

    // Reads the screens again and fills Monitors().
    void Refresh();

    // One entry per monitor, keyed by its place in the screen list as decimal text. A screen
    // that repeats another's rectangle (a mirrored output) is the same monitor, counted once;
    // a screen without area is none.
    const QMap<QString, clsMonitor>& Monitors() const { return monitors_; }
    int count() const { return int(monitors_.size()); }

    // The bounds of the virtual desktop, from the main monitor's top-left corner.
    qint32 DesktopLeft() const { return desktop_.left(); }
    qint32 DesktopTop() const { return desktop_.top(); }
    qint32 DesktopWidth() const { return desktop_.width(); }
    qint32 DesktopHeight() const { return desktop_.height(); }

    // Every monitor other than the main one lies wholly to the right of it: its left edge at
    // or beyond the main monitor's right edge. A monitor above, below or overlapping the main
    // one is not to its right. True when there is no other monitor.
    bool secondToTheRight() const;
    // Some monitor other than the main one lies wholly to the left of it: its right edge at or
    // before the main monitor's left edge.
    bool anotherToTheLeft() const;

    // The rectangles of the application's screens, the primary screen first.
    static QList<QRect> applicationScreens();

private:
    bool injected_ = false;
    QList<QRect> screens_;
    QMap<QString, clsMonitor> monitors_;
    QRect desktop_;
};

// What the monitor test window shows, worked out from the monitors.
struct MonitorVerdict {
    int count = 0;
    int countVerdict = 0;        // text number of the count verdict (1016 or 1017)
    QColor countColour;
    int arrangementVerdict = 0;  // text number of the arrangement verdict; 0: no line
    QColor arrangementColour;
    int arrangement = 0;         // text number of the arrangement sentence; 0: none
    bool instructions = false;   // the instructions to extend the desktop are shown
};

MonitorVerdict monitorVerdict(const clsMonitors& monitors);

// The colours of the verdicts and of the notes below them.
QColor verdictGreen();
QColor verdictRed();
QColor notesBlue();

} // namespace kta
