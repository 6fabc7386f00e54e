#pragma once
// The public display as the organizer drives it: opens the display window on the screen at the
// organizer's right edge (or over the organizer), hands it the performances and command words,
// the clocks' ticks, and captures it for the organizer's thumbnail.

#include "display/display_remote.h"

#include <QList>
#include <QPointer>
#include <QRect>
#include <memory>

class QScreen;

namespace kta {

// Which of the screens (their rectangles) the display goes to; own is the organizer's screen.
// With a monitor of its own: the screen at the organizer's right edge, or, when that edge lies
// on the organizer's own screen (a window that does not fill its monitor) or between screens,
// the nearest screen to the right of the organizer's; the organizer's own when there is none
// to the right. Without a monitor of its own: the organizer's.
int displayScreenIndex(const QList<QRect>& screens, int own, const QRect& organizerFrame, bool ownMonitor);

// The note shown when a second monitor is there and the display opens over the operator's: where
// the extended-desktop option is, and that Esc twice closes the display.
QString extendedDesktopNote();

class Panel;

class DisplayLink : public PublicDisplay {
public:
    explicit DisplayLink(QWidget* organizer);
    ~DisplayLink() override;

    void setRemote(DisplayRemote* remote) override;
    bool isOpen() const override;
    void show() override;
    void hide() override;
    void showOnOwnMonitor() override;
    void command(const QString& word) override;
    void showPerformance(int number, int apparatus) override;
    void hideScores() override;
    void stopPaging() override;
    std::optional<DisplayTiming> timing() const override;
    void showClock(const ClockFace& face) override;
    void showCountdown(const CountdownFace& face) override;
    QImage capture() const override;
    void close() override;
    bool showsLists() const override;
    bool showsScoreboardOrPictures() const override;
    void takeKeys() override;

    // The window, once shown.
    Panel* panel() const { return panel_.get(); }
    // VISUALITZARPANEL's choice of screen (displayScreenIndex over the application's screens).
    static QScreen* screenFor(const QWidget* organizer, bool ownMonitor);
    // A display on show goes back to the screen it belongs to when it is not there (a monitor
    // unplugged, or plugged in again): it is never left where no monitor shows it. Run when
    // the screens change.
    void followScreens();

private:
    Panel& window();
    void handOff();

    QPointer<QWidget> organizer_;
    DisplayRemote none_;
    DisplayRemote* remote_ = &none_;
    std::unique_ptr<Panel> panel_;
    bool extendedDesktopTold_ = false; // the note above was shown by this organizer
};

} // namespace kta
