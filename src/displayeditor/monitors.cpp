#include "displayeditor/monitors.h"

#include "displayeditor/displayeditor_texts.h"

#include <QGuiApplication>
#include <QScreen>

#include <functional>
#include <utility>

namespace kta {

clsMonitors::clsMonitors()
{
    Refresh();
}

clsMonitors::clsMonitors(QList<QRect> screens)
    : injected_(true), screens_(std::move(screens))
{
    Refresh();
}

QList<QRect> clsMonitors::applicationScreens()
{
    QList<QRect> rects;
    QScreen* primary = QGuiApplication::primaryScreen();
    if (primary)
        rects.append(primary->geometry());
    for (QScreen* screen : QGuiApplication::screens())
        if (screen != primary)
            rects.append(screen->geometry());
    return rects;
}

void clsMonitors::Refresh()
{
    monitors_.clear();
    desktop_ = QRect();
    if (!injected_)
        screens_ = applicationScreens();

    // Edges are measured from the main monitor's top-left corner, which the old desktops
    // always placed at the origin.
    QPoint origin;
    bool originSet = false;
    QList<QRect> seen;
    for (int i = 0; i < screens_.size(); ++i) {
        const QRect& r = screens_.at(i);
        if (r.width() <= 0 || r.height() <= 0 || seen.contains(r))
            continue;
        seen.append(r);
        if (!originSet) {
            origin = r.topLeft();
            originSet = true;
        }
        const QRect placed = r.translated(-origin);
        clsMonitor m;
        m.Left = placed.x();
        m.Top = placed.y();
        m.Right = placed.x() + placed.width();
        m.Bottom = placed.y() + placed.height();
        monitors_.insert(QString::number(i), m);
        desktop_ = desktop_.united(placed);
    }
}

namespace {

// True when some monitor other than the main one (the first of the screen list that counted)
// stands as `stands` says against the main one; false without monitors.
bool anotherMonitor(const QMap<QString, clsMonitor>& monitors,
                    const std::function<bool(const clsMonitor& main, const clsMonitor& other)>& stands)
{
    int main = -1;
    for (auto it = monitors.cbegin(); it != monitors.cend(); ++it)
        if (main < 0 || it.key().toInt() < main)
            main = it.key().toInt();
    const clsMonitor first = monitors.value(QString::number(main));
    for (auto it = monitors.cbegin(); it != monitors.cend(); ++it)
        if (it.key().toInt() != main && stands(first, it.value()))
            return true;
    return false;
}

} // namespace

bool clsMonitors::secondToTheRight() const
{
    return !anotherMonitor(monitors_, [](const clsMonitor& main, const clsMonitor& other) { return other.Left < main.Right; });
}

bool clsMonitors::anotherToTheLeft() const
{
    return anotherMonitor(monitors_, [](const clsMonitor& main, const clsMonitor& other) { return other.Right <= main.Left; });
}

QColor verdictGreen() { return QColor(0, 192, 0); }
QColor verdictRed() { return QColor(255, 0, 0); }
QColor notesBlue() { return QColor(0, 0, 255); }

MonitorVerdict monitorVerdict(const clsMonitors& monitors)
{
    MonitorVerdict v;
    v.count = monitors.count();
    if (v.count > 1) {
        v.countVerdict = detext::Correct;
        v.countColour = verdictGreen();
        if (monitors.secondToTheRight()) {
            v.arrangementVerdict = detext::Correct;
            v.arrangementColour = verdictGreen();
            v.arrangement = detext::SecondOnTheRight;
        } else {
            v.arrangementVerdict = detext::NotCorrect;
            v.arrangementColour = verdictRed();
            // A monitor above, below or overlapping the main one is not on its left either.
            v.arrangement = monitors.anotherToTheLeft() ? detext::SecondOnTheLeft : detext::SecondNotOnTheRight;
        }
    } else {
        v.countVerdict = detext::NotCorrect;
        v.countColour = verdictRed();
    }
    v.instructions = v.countVerdict == detext::NotCorrect || v.arrangementVerdict == detext::NotCorrect;
    return v;
}

} // namespace kta
