/*
 * Builds the two dialogs of the networked organizer. The list dialog gathers its entries either
 * from the server's connections or from the heartbeats beside the file, turns both into the same
 * kind of entry and makes one row of each, once while it is built and again on each press of its
 * update action. The other dialog is a box with a message and a bar. In countdown mode its first
 * showing starts a clock and a one-second timer, whose ticks move the bar and accept the dialog at
 * the end. In wait mode the timer stays stopped, and the bar moves when the caller sets it.
 */
#include "network/network_windows.h"

#include "app/window_place.h"
#include "common/busy_cursor.h"
#include "common/common_texts.h"
#include "common/settings.h"
#include "common/shared_competition.h"
#include "common/texts.h"
#include "common/units.h"
#include "network/network_texts.h"
#include "network/presence.h"
#include "scoring/organizer_settings.h"

#include <QApplication>
#include <QDebug>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace kta {

namespace {

// Centred across, a third of the free height from the top.
void placeBox(QWidget* w)
{
    // A widget without a screen of its own is placed on the primary one; with no screen at all it
    // stays where it is.
    const QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // The area's own left and top are added so that the box lands on the right screen of several.
    // On a free area of 1920 by 1040 at 0,0 a box of 400 by 140 goes to 760,300.
    w->move(area.left() + (area.width() - w->width()) / 2, area.top() + (area.height() - w->height()) / 3);
}

} // namespace

// --- ConectBD ---

ConectBD::ConectBD(QString competitionFile, const QString& title, const QString& usCaption, QWidget* parent,
                   Database* competition)
    : QDialog(parent), file_(std::move(competitionFile)), competition_(competition)
{
    setObjectName(QStringLiteral("ConectBD"));
    setModal(true);
    BusyCursor busy;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    act = Toolbar1->addAction(style()->standardIcon(QStyle::SP_BrowserReload), QString());
    act->setObjectName(QStringLiteral("act"));
    act->setToolTip(Texts::withoutAccessKey(Texts::get(netText::Update)));
    sor = Toolbar1->addAction(style()->standardIcon(QStyle::SP_DialogCloseButton), QString());
    sor->setObjectName(QStringLiteral("sor"));
    sor->setToolTip(Texts::withoutAccessKey(Texts::get(netText::Exit)));
    layout->addWidget(Toolbar1);

    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setRootIsDecorated(false);
    ListView1->setHeaderLabels(
        {QStringLiteral("COMPUTER_NAME"), QStringLiteral("LOGIN_NAME"), QStringLiteral("CONNECTED")});
    ListView1->header()->setStretchLastSection(true);
    layout->addWidget(ListView1, 1);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    // Both status texts are made once here, because each refill of the list chooses between them.
    // For a competition that is not on a server they stay equal.
    where_ = file_;
    unreachable_ = file_;
    if (competition_ && competition_->onServer()) {
        // The list is the server's: say which one, beside the file the competition came from.
        const ServerAddress a = SharedServerSettings::read().address;
        const QString server = serverPlace(a) + QStringLiteral(" / ") + a.database;
        where_ += QStringLiteral("   ") + Texts::get(ctext::CompetitionOnServer) + QStringLiteral(": ") + server;
        unreachable_ += QStringLiteral("   ") + Texts::get(ctext::ServerUnreachable) + QLatin1Char(' ') + server;
    }
    StatusBar1->showMessage(where_);
    layout->addWidget(StatusBar1);

    setWindowTitle(title + QStringLiteral(" : ") + usCaption.trimmed());
    // Wide enough for the whole status line (a long path, the server's place).
    const int line = std::max(StatusBar1->fontMetrics().horizontalAdvance(where_),
                              StatusBar1->fontMetrics().horizontalAdvance(unreachable_));
    // Both texts were measured because a later refill can swap one for the other without resizing
    // the window. A short line still gets the 7000 twips.
    resize(std::max(twipsToPixels(7000), line + 40), twipsToPixels(4000));
    // The first fill comes last: it needs the list, the status bar and both status texts.
    LlistarUsuarisConnectats();

    connect(act, &QAction::triggered, this, [this] {
        BusyCursor busy;
        LlistarUsuarisConnectats();
    });
    connect(sor, &QAction::triggered, this, &QDialog::accept);
}

// Starts from an empty list, so a computer that has gone disappears at the next refill. A failed
// read of the server is caught here and shows in the status line, so the window stays usable and
// the user can try again.
void ConectBD::LlistarUsuarisConnectats()
{
    ListView1->clear();
    const QIcon icon = style()->standardIcon(QStyle::SP_ComputerIcon);
    std::vector<PresenceEntry> heard;
    if (competition_ && competition_->onServer()) {
        // The computers heard within three of their network intervals, as the heartbeats beside
        // a file (this computer's interval for a program that tells none).
        const int seconds = intervalFromText(Settings::get(QStringLiteral("LlistatCompe"), QStringLiteral("ActualitzarIntervar")));
        // With an interval of 5 seconds the server is asked for the connections of the last 15, so
        // a computer may miss a beat or two and still be listed.
        try {
            for (const ServerConnection& c : serverConnections(*competition_, 3 * seconds))
                heard.push_back({c.computer, c.login, c.since, c.heard});
            // Puts the normal line back after an earlier refill that failed.
            StatusBar1->showMessage(where_);
        } catch (const DbError& e) {
            // An empty list would read as nobody connected, not even this computer.
            qWarning() << "connected users: the server's connections could not be read:" << e.what();
            StatusBar1->showMessage(unreachable_);
        }
    } else {
        heard = Presence::heard(file_);
    }
    for (const PresenceEntry& e : heard) {
        auto* item = new QTreeWidgetItem(ListView1);
        item->setIcon(0, icon);
        item->setText(0, e.computer);
        item->setText(1, e.login);
        // Day first, as the program's other dates: the system's own form may be in another
        // language than the program's ("14 Dec 2026" in a Spanish window).
        item->setText(2, e.since.toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
    }
    // The third column is left out because the header stretches the last one over the remaining
    // width.
    for (int c = 0; c < 2; ++c)
        ListView1->resizeColumnToContents(c);
}

// --- Buscar ---

Buscar::Buscar(Mode mode, int intervalMs, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint), mode_(mode), countdown_(Countdown::lengthOf(intervalMs))
{
    setObjectName(QStringLiteral("Buscar"));
    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont bold = Label1->font();
    bold.setBold(true);
    bold.setPointSize(12);
    Label1->setFont(bold);
    Label1->setAlignment(Qt::AlignCenter);
    layout->addWidget(Label1);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    // Hidden explicitly: setProgress takes the hidden bar as the sign that it has not been used
    // yet.
    ProgressBar1->setVisible(false);
    layout->addWidget(ProgressBar1);
    TbPas = new QToolBar(this);
    TbPas->setObjectName(QStringLiteral("TbPas"));
    TbPas->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Outside language 3 the first character of the stored text is dropped and three spaces are
    // put in its place.
    const QString ok = Texts::language() == 3 ? QStringLiteral("Ok    ")
                                              : QStringLiteral("   ") + Texts::get(netText::Agreed).mid(1);
    QAction* button = TbPas->addAction(ok);
    connect(button, &QAction::triggered, this, &QDialog::accept);
    layout->addWidget(TbPas, 0, Qt::AlignHCenter);
    Timer1 = new QTimer(this);
    connect(Timer1, &QTimer::timeout, this, &Buscar::tick);
    // A clock that was never started has no meaningful elapsed time, so 0 is given until showEvent
    // starts it. setElapsedSource replaces this function, and tick reads the time through it
    // alone.
    elapsed_ = [this] { return clock_.isValid() ? clock_.elapsed() : 0; };

    if (mode_ == Mode::Countdown) {
        TbPas->setVisible(true);
        Label1->setText(Texts::get(netText::Next) + QLatin1Char(' ') + Texts::get(netText::Gymnast).toLower() +
                        QStringLiteral(" ..."));
    } else {
        TbPas->setVisible(false);
    }
    fit();
}

// Has to run again after each change that can make the contents larger, which is why setMessage
// and the first setProgress call it.
void Buscar::fit()
{
    // 4500 twips across, 1200 (countdown) or 700 (message) down, grown to what the message,
    // the bar and the button ask for in the language and font in use: a fixed box never cuts
    // a control in half.
    const int down = mode_ == Mode::Countdown ? 1200 : 700;
    fixDialogSize(this, QSize(twipsToPixels(4500), twipsToPixels(down)));
}

void Buscar::setMessage(const QString& text)
{
    Label1->setText(text);
    fit();
}

// Values outside 0 to 100 are brought to the nearer end. The visibility is asked relative to the
// box, since a plain isVisible would be false for as long as the box itself is not on screen. The
// box is fitted again just once, when the bar first appears.
void Buscar::setProgress(int percent)
{
    ProgressBar1->setValue(std::clamp(percent, 0, 100));
    if (!ProgressBar1->isVisibleTo(this)) {
        ProgressBar1->setVisible(true);
        fit();
    }
}

int Buscar::shownPercent() const { return ProgressBar1->value(); }

void Buscar::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A box that is hidden and shown again goes on with the countdown it had; started_ keeps the
    // clock from starting over.
    if (mode_ == Mode::Countdown && !started_) {
        started_ = true;
        clock_.start();
        // Goes through setProgress rather than setValue because this call is also what makes the
        // countdown's bar visible; the ticks only change its value.
        setProgress(countdown_.percent(0));
        Timer1->start(1000);
    }
    // Placed after the bar has appeared, because the position is worked out from the box's final
    // size.
    placeBox(this);
}

// The bar follows the time that has passed, not the number of ticks, so a late or lost tick does
// not lengthen the countdown.
void Buscar::tick()
{
    if (mode_ != Mode::Countdown)
        return;
    const qint64 elapsed = elapsed_();
    if (countdown_.over(elapsed)) {
        Timer1->stop();
        accept();
        return;
    }
    ProgressBar1->setValue(countdown_.percent(elapsed));
}

void Buscar::keyPressEvent(QKeyEvent* event)
{
    // Escape accepts too, where QDialog alone would reject, so these three keys give the caller
    // the same result as the button. The timer is stopped first so that no later tick accepts the
    // dialog a second time.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape) {
        Timer1->stop();
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace kta
