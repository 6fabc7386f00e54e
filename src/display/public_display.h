#pragma once
// The public display as the organizer drives it: opens the display window on the screen at the
// organizer's right edge (or over the organizer), hands it the performances and command words,
// the clocks' ticks, and captures it for the organizer's thumbnail.

#include "display/display_remote.h"

#include <QPointer>
#include <memory>

class QScreen;

namespace kta {

class Panel;

class DisplayLink : public PublicDisplay {
public:
    explicit DisplayLink(QWidget* organizer);
    ~DisplayLink() override;

    void setRemote(DisplayRemote* remote) override;
    bool isOpen() const override;
    void show() override;
    void hide() override;
    void command(const QString& word) override;
    void showPerformance(int number, int apparatus) override;
    void hideScores() override;
    std::optional<DisplayTiming> timing() const override;
    void showClock(const ClockFace& face) override;
    void showCountdown(const CountdownFace& face) override;
    QImage capture() const override;
    void close() override;
    bool showsLists() const override;

    // The window, once shown.
    Panel* panel() const { return panel_.get(); }
    // VISUALITZARPANEL's choice of screen: the one at the organizer's right edge when the
    // display has a monitor of its own, else the organizer's.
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
};

} // namespace kta
