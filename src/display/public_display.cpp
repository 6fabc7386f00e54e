#include "display/public_display.h"

#include "input/focus_return.h"
#include "common/prompter.h"
#include "common/settings.h"
#include "common/texts.h"
#include "display/display_texts.h"
#include "display/panel.h"

#include <QGuiApplication>
#include <QScreen>

namespace kta {

DisplayLink::DisplayLink(QWidget* organizer) : organizer_(organizer) {}

DisplayLink::~DisplayLink() = default;

void DisplayLink::setRemote(DisplayRemote* remote)
{
    // The window keeps the remote it was built with; a new remote takes a new window.
    if (panel_ && remote != remote_)
        close();
    remote_ = remote ? remote : &none_;
}

Panel& DisplayLink::window()
{
    if (!panel_) {
        panel_ = std::make_unique<Panel>(*remote_, organizer_);
        panel_->closedByKeys = [this] {
            // The organizer only puts the focus back into its entry, as the computer's role
            // says; it is made the active window again even where it keeps no focus rule.
            remote_->focusBack();
            takeBackActivation(organizer_);
        };
        // Once the window system has settled the windows of a screen that went away.
        for (auto signal : {&QGuiApplication::screenAdded, &QGuiApplication::screenRemoved})
            QObject::connect(qGuiApp, signal, panel_.get(), [this] { followScreens(); }, Qt::QueuedConnection);
    }
    return *panel_;
}

int displayScreenIndex(const QList<QRect>& screens, int own, const QRect& organizerFrame, bool ownMonitor)
{
    if (!ownMonitor || own < 0 || own >= screens.size())
        return own;
    const QRect ownRect = screens.at(own);
    const QPoint beside(organizerFrame.left() + organizerFrame.width(),
                        organizerFrame.top() + organizerFrame.height() / 2);
    for (int i = 0; i < screens.size(); ++i)
        if (i != own && screens.at(i).contains(beside))
            return i;
    // The organizer need not fill its monitor, nor the monitors touch: the nearest monitor to
    // the right of the organizer's own.
    int nearest = own;
    for (int i = 0; i < screens.size(); ++i) {
        const QRect& r = screens.at(i);
        if (i != own && r.left() > ownRect.right() &&
            (nearest == own || r.left() < screens.at(nearest).left()))
            nearest = i;
    }
    return nearest;
}

QScreen* DisplayLink::screenFor(const QWidget* organizer, bool ownMonitor)
{
    QScreen* own = organizer ? organizer->screen() : QGuiApplication::primaryScreen();
    if (!ownMonitor || !organizer || !own)
        return own;
    const QList<QScreen*> screens = QGuiApplication::screens();
    QList<QRect> rects;
    for (const QScreen* s : screens)
        rects.append(s->geometry());
    const int chosen = displayScreenIndex(rects, int(screens.indexOf(own)), organizer->frameGeometry(), true);
    return chosen >= 0 ? screens.at(chosen) : own;
}

void DisplayLink::followScreens()
{
    if (!panel_ || !panel_->isVisible())
        return;
    QScreen* screen = screenFor(organizer_, Settings::getBool(QStringLiteral("LlistatCompe"), QStringLiteral("Monitor")));
    if (!screen || panel_->geometry() == screen->geometry())
        return;
    panel_->placeOn(screen);
    panel_->render();
    if (!panel_->onSecondMonitor()) {
        // Over the operator's own screen it takes the keys, as a display shown there does.
        panel_->raise();
        panel_->activateWindow();
        panel_->setFocus();
    }
    handOff();
}

bool DisplayLink::isOpen() const
{
    return panel_ && panel_->isVisible();
}

QString extendedDesktopNote()
{
    QString option = Texts::get(dtext::ExtendedDesktop).trimmed();
    if (option.endsWith(QLatin1Char('.')))
        option.chop(1);
    return Texts::get(dtext::ExtendedDesktopNote)
        .arg(option, Texts::withoutAccessKey(Texts::get(dtext::View)), Texts::withoutAccessKey(Texts::get(dtext::Options)),
             Texts::withoutAccessKey(Texts::get(dtext::GeneralTab)));
}

void DisplayLink::show()
{
    Panel& p = window();
    const bool ownMonitor = Settings::getBool(QStringLiteral("LlistatCompe"), QStringLiteral("Monitor"));
    if (!ownMonitor && !extendedDesktopTold_ && QGuiApplication::screens().size() > 1) {
        // A second monitor is there but the display will cover the operator's: say once where
        // the option is, and how the display closes (it opens all the same).
        extendedDesktopTold_ = true;
        Prompter::current().information(Texts::get(dtext::Control), extendedDesktopNote());
    }
    QScreen* screen = screenFor(organizer_, ownMonitor);
    if (p.controller().unloaded())
        p.controller().load(); // closed by its keys: loaded again, as a new window
    const Qt::WindowModality modality = ownMonitor ? Qt::NonModal : Qt::ApplicationModal;
    // On a monitor of its own the display never takes the keyboard from the organizer, not
    // even when the window system maps it late, after the organizer took the keys back: the
    // operator types on. Over the operator's own screen (modal, covering) it takes the keys.
    const bool beside = screen && organizer_ && screen != organizer_->screen();
    if (p.isVisible() && p.windowModality() != modality)
        p.hide(); // the extended-desktop setting changed while it was open: shown anew, as it asks
    if (!p.isVisible()) {
        p.setWindowModality(modality);
        p.setAttribute(Qt::WA_ShowWithoutActivating, beside);
        p.placeOn(screen);
        p.show();
        p.placeOn(screen); // a window manager may have moved it while mapping it
    } else if (screen && p.geometry() != screen->geometry()) {
        p.placeOn(screen); // its monitor is gone, or back
    }
    p.raise();
    if (!beside) {
        p.activateWindow();
        p.setFocus();
    }
    // The activation carries out the word left for it and presents the gymnast.
    p.controller().activate();
    p.render();
    handOff();
}

void DisplayLink::showOnOwnMonitor()
{
    if (isOpen() || !organizer_)
        return;
    QScreen* screen = screenFor(organizer_, true);
    if (!screen || screen == organizer_->screen())
        return;
    show();
}

void DisplayLink::hide()
{
    if (panel_)
        panel_->hide();
}

void DisplayLink::handOff()
{
    if (!panel_)
        return;
    remote_->showThumbnail(panel_->CapturarFormulari());
    if (panel_->onSecondMonitor())
        remote_->focusBack();
}

void DisplayLink::command(const QString& word)
{
    Panel& p = window();
    p.controller().setTag(word);
    if (!p.isVisible())
        return; // carried out at the next showing
    p.controller().activate();
    p.render();
    handOff();
}

void DisplayLink::showPerformance(int number, int apparatus)
{
    Panel& p = window();
    p.controller().setNumber(number > 0 ? QString::number(number) : QString());
    p.controller().setApparatus(apparatus > 0 ? QString::number(apparatus) : QString());
}

void DisplayLink::hideScores()
{
    if (!panel_)
        return;
    panel_->controller().OcultarNotes();
    panel_->render();
}

void DisplayLink::stopPaging()
{
    if (panel_)
        panel_->controller().stopPaging();
}

std::optional<DisplayTiming> DisplayLink::timing() const
{
    if (!isOpen())
        return std::nullopt;
    return panel_->controller().timing();
}

void DisplayLink::showClock(const ClockFace& face)
{
    if (!panel_)
        return;
    panel_->controller().showClock(face);
    if (panel_->isVisible())
        remote_->showThumbnail(panel_->CapturarFormulari());
}

void DisplayLink::showCountdown(const CountdownFace& face)
{
    if (!panel_)
        return;
    panel_->controller().showCountdown(face);
    if (panel_->isVisible())
        remote_->showThumbnail(panel_->CapturarFormulari());
}

QImage DisplayLink::capture() const
{
    return panel_ ? panel_->CapturarFormulari() : QImage();
}

bool DisplayLink::showsLists() const
{
    return isOpen() && panel_->controller().view().screen == Screen::Lists;
}

bool DisplayLink::showsScoreboardOrPictures() const
{
    if (!isOpen())
        return false;
    const Screen screen = panel_->controller().view().screen;
    return screen == Screen::Scoreboard || screen == Screen::Pictures;
}

void DisplayLink::takeKeys()
{
    if (isOpen())
        takeBackFocus(panel_.get());
}

void DisplayLink::close()
{
    if (!panel_)
        return;
    panel_->controller().unload();
    panel_->hide();
    panel_.reset();
}

} // namespace kta
