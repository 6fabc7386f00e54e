/*
 * Draws the audience's display as four overlapping screens (scoreboard, lists, clock, pictures)
 * and feeds what happens to it into controller_. Keys, timer ticks and player events go to the
 * controller first; render() then copies the controller's view() into the widgets, so the widgets
 * hold no state that decides anything. Layout takes another path: relayout() reads the stored
 * rows, the apply functions turn them into fonts, colours, positions and anchors, and render()
 * moves labels by those anchors whenever their text changes. Layout therefore has to be applied
 * before a render can place anything properly. The display can also be grabbed as a picture for
 * the organizer's thumbnail.
 */
#include "display/panel.h"

#include "input/focus_return.h"
#include "app/toolbar_pictures.h"
#include "common/failure_guard.h"
#include "common/paths.h"
#include "common/units.h"
#include "display/help_window.h"
#include "display/layout_font.h"
#include "display/performance_source.h"

#include <QAudioOutput>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QTimer>
#include <QVideoWidget>
#include <QWindow>
#include <algorithm>
#include <exception>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QFontMetrics>
#include <QTableView>
#include <QTimer>
#include <QHeaderView>

namespace kta {

namespace {

// A plain child widget does not paint a background of its own, so the fill is switched on
// explicitly. Black is only the starting colour: the "Linia" row of a layout repaints the whole
// screen through applyLine().
QWidget* screenPanel(QWidget* parent, const char* name)
{
    auto* w = new QWidget(parent);
    w->setObjectName(QString::fromLatin1(name));
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, Qt::black);
    w->setPalette(p);
    return w;
}

// Plain text keeps Qt from reading a name or free text that contains angle brackets as markup. The
// label starts hidden and stays so until a layout row or render() shows it.
QLabel* label(QWidget* parent, const QString& name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setTextFormat(Qt::PlainText);
    l->hide();
    return l;
}

// Scaled contents stretch the pixmap to the box, without keeping its proportions, so the layout
// row alone decides how large the picture appears.
QLabel* pictureBox(QWidget* parent, const char* name)
{
    auto* l = label(parent, QString::fromLatin1(name));
    l->setScaledContents(true);
    return l;
}

// The line is a filled rectangle, not a frame style: its colour is the Window role, which
// applyLine() sets from the row's font colour.
QFrame* lineOf(QWidget* parent, const char* name)
{
    auto* f = new QFrame(parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setAutoFillBackground(true);
    return f;
}

// A row without a colour leaves the widget with the one it had, so a partly filled row does not
// reset anything.
void paint(QWidget* w, QPalette::ColorRole role, const std::optional<quint32>& ole)
{
    if (!ole)
        return;
    QPalette p = w->palette();
    p.setColor(role, colorFromOle(*ole));
    w->setPalette(p);
}

// The background picture: the stored path, or the same relative to the folder above the
// program folder; "(none)" and a missing file give none.
QString backgroundFile(const QString& stored)
{
    if (stored.isEmpty() || stored == QLatin1String("(none)"))
        return {};
    const QString path = Paths::fromStoredPath(stored);
    // An absolute path is taken as it stands, wherever it points; the folder check below applies
    // to the fallback only.
    if (QFileInfo(path).isAbsolute() && QFileInfo::exists(path))
        return path;
    const QDir parent(Paths::parentFolder());
    const QString inParent = QDir::cleanPath(parent.filePath(path));
    // The path is cleaned before the comparison, so one that climbs out with ".." no longer starts
    // with the folder and is refused. The added slash matters too: with the folder /a/show, the
    // file /a/show2/x.jpg would pass a bare prefix test.
    if (inParent.startsWith(QDir::cleanPath(parent.absolutePath()) + QLatin1Char('/')) && QFileInfo::exists(inParent))
        return inParent;
    return {};
}

} // namespace

// controller_ receives a reference to this panel while the widgets do not exist yet, so its
// constructor must not call back into the display.
Panel::Panel(DisplayRemote& remote, QWidget* organizer)
    // A tool window: the audience's screen has no entry of its own in the task bar (nor among
    // the windows that the platform's window switch offers), and stays on show while the
    // operator works in another program.
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint), organizer_(organizer), remote_(remote),
      controller_(*this, remote)
{
    setObjectName(QStringLiteral("Panel"));
    // On macOS a tool window is hidden while its application is not the active one, unless this
    // attribute is set.
    setAttribute(Qt::WA_MacAlwaysShowToolWindow);
    // Closing only hides the window; the object stays alive for whoever owns it and can be shown
    // again.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
    QFont f(QStringLiteral("Sans Serif"));
    f.setPointSizeF(8.25);
    f.setBold(true);
    setFont(f);
    // The widgets and timers have to exist before the controller loads: setTimer(), relayout() and
    // render() use their pointers without checking them.
    build();
    controller_.load();
}

Panel::~Panel() = default;

// Layout rows measure in twips, 1440 to the inch, so 1500 twips on a 96 dpi screen are 100 pixels.
// The result depends on the screen the window is on; a window without a screen counts as 96 dpi.
int Panel::px(int twips) const
{
    const QScreen* s = screen();
    return twipsToPixels(twips, s ? s->logicalDotsPerInch() : 96.0);
}

// Runs once, from the constructor. Qt's parent links own what is made here, so nothing is deleted
// by hand. Positions and most fonts are left out on purpose of this step: they come from the
// layout rows.
void Panel::build()
{
    PnLocal = screenPanel(this, "PnLocal");
    FrNotes = screenPanel(this, "FrNotes");
    PnCrono = screenPanel(this, "PnCrono");
    PnVideo = screenPanel(this, "PnVideo");

    ImFons = pictureBox(PnLocal, "ImFons");
    ImApa = pictureBox(PnLocal, "ImApa");
    LbNom = label(PnLocal, QStringLiteral("LbNom"));
    LbEquip = label(PnLocal, QStringLiteral("LbEquip"));
    ImFlag = pictureBox(PnLocal, "ImFlag");
    Linia = lineOf(PnLocal, "Linia");
    LbExe = label(PnLocal, QStringLiteral("LbExe"));
    LbPenal = label(PnLocal, QStringLiteral("LbPenal"));
    LbEle = label(PnLocal, QStringLiteral("LbEle"));
    LbPunts = label(PnLocal, QStringLiteral("LbPunts"));
    LbRan = label(PnLocal, QStringLiteral("LbRan"));
    LbJut = label(PnLocal, QStringLiteral("LbJut"));
    LbSalt = label(PnLocal, QStringLiteral("LbSalt"));
    ImGo = pictureBox(PnLocal, "ImGo");
    for (int i = 0; i < 4; ++i)
        LbTime[static_cast<std::size_t>(i)] = label(PnLocal, QStringLiteral("LbTime%1").arg(i));
    for (int i = 0; i < 2; ++i)
        LbTime2[static_cast<std::size_t>(i)] = label(PnLocal, QStringLiteral("LbTime2%1").arg(i));
    const char* free[4] = {"LbPredeN", "LbPredeN2", "LbPredeN3", "LbPredeN4"};
    for (int i = 0; i < 4; ++i)
        LbPredeN[static_cast<std::size_t>(i)] = label(PnLocal, QString::fromLatin1(free[i]));

    ImClassi = pictureBox(FrNotes, "ImClassi");
    LbSub = label(FrNotes, QStringLiteral("LbSub"));
    LbRot = label(FrNotes, QStringLiteral("LbRot"));
    LbCate = label(FrNotes, QStringLiteral("LbCate"));
    Line1 = lineOf(FrNotes, "Line1");
    TxCompe = label(FrNotes, QStringLiteral("TxCompe"));
    TxCompe->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    LbPrede = label(FrNotes, QStringLiteral("LbPrede"));
    SgClas = new QTableView(FrNotes);
    SgClas->setObjectName(QStringLiteral("SgClas"));
    // The model is a child of the view and goes with it.
    listModel_ = new ListModel(SgClas);
    SgClas->setModel(listModel_);
    SgClas->setSelectionMode(QAbstractItemView::NoSelection);
    SgClas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Row heights are fixed by applyLists() through the default section size. With a resize mode
    // that follows the contents, a page would no longer hold the number of rows computed for it.
    SgClas->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    SgClas->setWordWrap(false);
    SgClas->setTextElideMode(Qt::ElideNone);
    SgClas->horizontalHeader()->hide();
    SgClas->verticalHeader()->hide();
    SgClas->setShowGrid(false);
    SgClas->setFrameShape(QFrame::NoFrame);
    // The grid never takes the focus, so the keys keep reaching the panel. With the scroll bars
    // off as well, the page shown is chosen only through the model's setPage().
    SgClas->setFocusPolicy(Qt::NoFocus);
    SgClas->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SgClas->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SgClas->hide();

    ImCrono = pictureBox(PnCrono, "ImCrono");
    for (int i = 0; i < 2; ++i) {
        LbEnt[static_cast<std::size_t>(i)] = label(PnCrono, QStringLiteral("LbEnt%1").arg(i));
        LbEnt[static_cast<std::size_t>(i)]->setAlignment(Qt::AlignCenter);
    }
    Line2 = lineOf(PnCrono, "Line2");
    LbPredeC = label(PnCrono, QStringLiteral("LbPredeC"));

    // The pictures screen: a picture at its own size or stretched, and the video player.
    ImImatge = pictureBox(PnVideo, "ImImatge");
    PcImatge = label(PnVideo, QStringLiteral("PcImatge"));
    PcVideo = new QWidget(PnVideo);
    PcVideo->setObjectName(QStringLiteral("PcVideo"));
    PcVideo->hide();

    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    // The tick itself may hide the display, so visibility is tested after the controller has run
    // and a hidden display is not redrawn.
    connect(Timer, &QTimer::timeout, this, [this] {
        guarded("refresh", [&] { controller_.refreshTick(); });
        if (isVisible())
            render();
    });
    TmAuto = new QTimer(this);
    TmAuto->setObjectName(QStringLiteral("TmAuto"));
    connect(TmAuto, &QTimer::timeout, this, [this] {
        guarded("paging", [&] { controller_.pagingTick(); });
        if (isVisible())
            render();
    });
}

// Can be called before each film; only the first call builds anything. The environment variable
// has to be set before the first QMediaPlayer exists, because Qt Multimedia chooses its back end
// when it is first used. Until then AmVideo is null, which stopVideo() relies on.
void Panel::ensurePlayer()
{
    if (AmVideo)
        return;
    // The player is made with the first video. Its back end is the one that plays from the
    // FFmpeg libraries alone, unless the user chose another.
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
    videoWidget_ = new QVideoWidget(PcVideo);
    videoWidget_->setFocusPolicy(Qt::NoFocus);
    videoWidget_->setGeometry(PcVideo->rect());
    AmVideo = new QMediaPlayer(this);
    AmVideo->setObjectName(QStringLiteral("AmVideo"));
    audio_ = new QAudioOutput(this);
    AmVideo->setVideoOutput(videoWidget_);
    // The player draws in a window of its own inside the display, which can take the keyboard:
    // the keys typed over the film are the display's all the same.
    qApp->installEventFilter(this);
    // The player's events are handled after it has finished its own work (stopping it from
    // inside its error report is not safe).
    connect(AmVideo, &QMediaPlayer::playbackStateChanged, this, [this] { playerStateChanged(); }, Qt::QueuedConnection);
    // The handler is queued, so it asks for the status again when it runs instead of trusting the
    // one that was signalled. Only an end or an unplayable medium matters here; the loading and
    // buffering states are passed over.
    connect(AmVideo, &QMediaPlayer::mediaStatusChanged, this, [this] {
        const QMediaPlayer::MediaStatus status = AmVideo->mediaStatus(); // as it is now
        if (status == QMediaPlayer::EndOfMedia || status == QMediaPlayer::InvalidMedia) {
            guarded("player", [&] {
                controller_.playerEvent(status == QMediaPlayer::EndOfMedia ? PlayerEvent::Ended : PlayerEvent::Failed);
            });
            render();
        }
    }, Qt::QueuedConnection);
    // The error as the player reported it: a file that cannot be read fails while its source is
    // set, and starting to play clears the player's own error before this report runs (the
    // player then claims to play and never ends).
    connect(AmVideo, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error error, const QString& text) {
        if (error == QMediaPlayer::NoError)
            return;
        qWarning("Display video: %s", qPrintable(text));
        guarded("player", [&] { controller_.playerEvent(PlayerEvent::Failed); });
        render();
    }, Qt::QueuedConnection);
}

// The call inside needs its kta:: prefix: without it the name would find this member again instead
// of the free function. Being a template defined in a source file, it can be used only by code in
// the same file.
template <typename Step>
void Panel::guarded(const char* what, Step step)
{
    // Nothing that fails in a tick or a player event leaves it; the display goes on and the
    // failure goes to the error log.
    kta::guarded(QStringLiteral("Display ") + QLatin1String(what), FailureReport::LogOnly, step);
}

// Turns the player's state into one event. A film that ran out is also in the stopped state, so
// the media status separates Ended from Stopped; a paused player counts as Stopped. The end of a
// film can reach the controller twice, from here and from the media status handler.
void Panel::playerStateChanged()
{
    // Read when the queued call runs, not when the change happened: after a stop followed at once
    // by a new play, the state seen is the one the player has by then.
    const QMediaPlayer::PlaybackState state = AmVideo->playbackState();
    PlayerEvent event = PlayerEvent::Stopped;
    if (state == QMediaPlayer::PlayingState)
        event = PlayerEvent::Playing;
    else if (AmVideo->mediaStatus() == QMediaPlayer::EndOfMedia)
        event = PlayerEvent::Ended;
    guarded("player", [&] { controller_.playerEvent(event); });
    render();
}

// Zero or a negative interval stops the timer, where QTimer itself would take zero as "fire as
// often as possible". Starting a running timer begins its interval afresh.
void Panel::setTimer(DisplayTimer which, int milliseconds)
{
    QTimer* t = which == DisplayTimer::Refresh ? Timer : TmAuto;
    if (milliseconds <= 0)
        t->stop();
    else
        t->start(milliseconds);
}

// The order counts: the player must exist, the previous film must be stopped and its source
// dropped before the output and the new source are set. A file that cannot be played is not
// reported here; the failure arrives later through the queued player handlers.
void Panel::playVideo(const QString& file)
{
    ensurePlayer();
    stopVideo();
    // The film's sound goes to the computer's loudspeakers; a computer without any plays it
    // silent (a sound output with no device under it holds the film on a black screen and
    // brings the program down when the film is stopped).
    AmVideo->setAudioOutput(QMediaDevices::audioOutputs().isEmpty() ? nullptr : audio_);
    PcVideo->setGeometry(PnVideo->rect());
    videoWidget_->setGeometry(PcVideo->rect());
    PcVideo->show();
    PcVideo->raise();
    AmVideo->setSource(QUrl::fromLocalFile(file));
    AmVideo->play();
}

// Sees the events of the whole application once the first film has been played, so anything but a
// key press or release leaves at once.
bool Panel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    // Only windows lying inside the display's own window count, so the climb starts at the parent.
    // A key sent to the display's window itself is not taken here, as it would then be handled a
    // second time by the normal delivery. A watched object that is a widget gives a null window
    // and passes through.
    auto* inner = qobject_cast<QWindow*>(watched);
    QWindow* own = windowHandle();
    bool ours = false;
    for (QWindow* w = inner ? inner->parent() : nullptr; w && own && !ours; w = w->parent())
        ours = w == own;
    if (ours) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (event->type() == QEvent::KeyPress)
            keyPressEvent(key);
        else
            keyReleaseEvent(key);
        // Returning true ends the delivery: the inner window does not get the key after the
        // display has handled it.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// May be called when no film was ever played. Setting an empty source makes the player let go of
// the file; the state change this causes is handled later, as those connections are queued.
void Panel::stopVideo()
{
    if (!AmVideo)
        return;
    AmVideo->stop();
    AmVideo->setSource(QUrl());
    PcVideo->hide();
}

// The organizer is optional and may be a widget inside a larger window, hence window(). A dialog
// owned by the display does not count as the display.
bool Panel::ownWindowActive() const
{
    const QWidget* active = QApplication::activeWindow();
    return active == this || (organizer_ && active == organizer_->window());
}

// The help takes the background of the screen it opens over. Only the scoreboard has its own case;
// over the clock and the pictures it uses the lists' colour.
std::unique_ptr<AjudaPanel> Panel::makeHelp()
{
    const bool board = controller_.view().screen == Screen::Scoreboard;
    const QColor background = (board ? PnLocal : FrNotes)->palette().color(QPalette::Window);
    return std::make_unique<AjudaPanel>(this, board, background);
}

void Panel::showHelp()
{
    // Brings the widgets level with the controller's view before the help covers them. exec() runs
    // its own event loop, so the timers go on ticking and redrawing behind the help.
    render();
    const std::unique_ptr<AjudaPanel> help = makeHelp();
    help->exec();
    // Closing gives the focus back to the display.
    takeBackFocus(this);
}

// No Qt layout manages the children, so those that fill the window are resized here by hand. Items
// placed by layout rows keep their pixel positions until the next relayout().
void Panel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    for (QWidget* s : {PnLocal, FrNotes, PnCrono, PnVideo})
        s->setGeometry(rect());
    ImFons->setGeometry(rect());
    ImImatge->setGeometry(rect());
    PcVideo->setGeometry(rect());
    if (videoWidget_)
        videoWidget_->setGeometry(PcVideo->rect());
}

void Panel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Clicked away from: the organizer's next activation only puts its entry's focus back.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        remote_.displayLeft();
}

// The screen is set before the geometry so that px() measures with the new screen's resolution.
// Items already laid out are not converted again here; that takes a relayout().
void Panel::placeOn(QScreen* screen)
{
    if (screen) {
        setScreen(screen);
        setGeometry(screen->geometry());
    }
}

// Without an organizer, or when either screen is unknown, the answer is no.
bool Panel::onSecondMonitor() const
{
    if (!organizer_)
        return false;
    const QScreen* own = screen();
    return own && organizer_->screen() && own != organizer_->screen();
}

// --- Layout ---

void Panel::relayout()
{
    // The screens get their size first, because applyLine() and applyLists() read their width and
    // height.
    for (QWidget* s : {PnLocal, FrNotes, PnCrono, PnVideo})
        s->setGeometry(rect());
    // The display database of the program folder; without it the first layout is the factory
    // one and later re-layouts change nothing. A table without rows keeps its screen.
    const std::optional<ScreenLayouts> stored = readProgramScreenLayouts();
    if (!stored && laidOut_)
        return;
    ScreenLayouts rows = stored.value_or(ScreenLayouts{});
    // Only the first layout fills gaps with factory rows. Later on, a missing table means that its
    // screen is left alone, so a table that disappears does not throw away a layout already in
    // use.
    if (!laidOut_) {
        if (!rows.notes)
            rows.notes = factoryScoreboardRows();
        if (!rows.lists)
            rows.lists = factoryListRows();
        if (!rows.clock)
            rows.clock = factoryClockRows();
    }
    laidOut_ = true;
    // The scoreboard goes before the lists: applyScoreboard() empties anchors_, and applyLists()
    // then adds its own entries. In the other order the list titles would lose their places.
    if (rows.notes) {
        boardRows_ = *rows.notes;
        applyScoreboard(boardRows_);
    }
    if (rows.lists)
        applyLists(*rows.lists);
    if (rows.clock) {
        clockRows_ = *rows.clock;
        applyClock(clockRows_);
    }
    // Both values come from the rows last applied, so a table missing this time still passes on
    // what is on show.
    controller_.setLayoutValues(scoreboardValues(boardRows_), clockColour(clockRows_));
}

void Panel::applyStoredScoreboard()
{
    const std::optional<ScreenLayouts> stored = readProgramScreenLayouts();
    if (!stored || !stored->notes)
        return;
    boardRows_ = *stored->notes;
    applyScoreboard(boardRows_);
    controller_.setLayoutValues(scoreboardValues(boardRows_), clockColour(clockRows_));
    render();
}

// Takes over the clock's rows alone, and without a factory fallback: if the database or its table
// is absent, the clock stays as it is. The scoreboard's values are sent along unchanged because
// the controller takes the two together.
void Panel::applyStoredClock()
{
    const std::optional<ScreenLayouts> stored = readProgramScreenLayouts();
    if (!stored || !stored->clock)
        return;
    clockRows_ = *stored->clock;
    applyClock(clockRows_);
    controller_.setLayoutValues(scoreboardValues(boardRows_), clockColour(clockRows_));
    render();
}

// The flag keeps a second editor from opening while the first one's event loop is running, since
// the keys and timers can still reach the display then.
void Panel::openLayoutEditor()
{
    if (editorOpen_ || !layoutEditorOpener())
        return;
    editorOpen_ = true;
    layoutEditorOpener()(*this);
    editorOpen_ = false;
    // The activation that follows the editor carries out the word it left.
    QTimer::singleShot(0, this, [this] {
        // By the time this runs the display may have been hidden or have nothing to activate. The
        // capture comes last so that the thumbnail shows the result of the activation.
        if (!isVisible() || controller_.tag().isEmpty())
            return;
        controller_.activate();
        capture();
    });
}

// For a label, tamany is the font size in points; it is held to at least 1 because Qt refuses
// smaller sizes. With withBackgroundStyle false the row's transparent setting is ignored and the
// background is painted regardless.
void Panel::applyLabel(QLabel* l, const LayoutRow& row, bool withBackgroundStyle)
{
    QFont f = layoutFont(row.font.isEmpty() ? QStringLiteral("Arial") : row.font);
    f.setPointSize(std::max(1, row.tamany));
    f.setBold(row.bold);
    f.setItalic(row.italic);
    f.setUnderline(row.under);
    l->setFont(f);
    paint(l, QPalette::Window, row.cfons);
    paint(l, QPalette::WindowText, row.cfont);
    l->setAutoFillBackground(withBackgroundStyle ? !row.transparent : true);
}

// For a picture, tamany is the height and llarg the width, both in twips; a row without llarg
// gives a box of no width. withVisible is false where render() decides whether the picture shows.
void Panel::applyPicture(QLabel* p, const LayoutRow& row, bool withVisible)
{
    p->setGeometry(px(row.left), px(row.top), px(row.llarg.value_or(0)), px(row.tamany));
    if (withVisible)
        p->setVisible(row.visible);
}

// llarg is the position of the right end, not a length, and zero or none runs the line to the
// screen's edge. With left 300 and llarg 3000 at 96 dpi the line goes from pixel 20 to pixel 200,
// so it is 180 wide. The same row carries the background colour of the whole screen.
void Panel::applyLine(QFrame* line, QWidget* screen, const LayoutRow& row)
{
    const int right = row.llarg.value_or(0) > 0 ? px(*row.llarg) : screen->width();
    line->setGeometry(px(row.left), px(row.top), std::max(0, right - px(row.left)), 2);
    paint(line, QPalette::Window, row.cfont);
    paint(screen, QPalette::Window, row.cfons);
    line->setVisible(row.visible);
}

// Has to follow a change of text or font, as the width decides the position. For a right anchor, x
// is the right edge: at x 600 a text 150 pixels wide starts at 450, and a longer one grows to the
// left. The first anchor found for the label is used; a label without one stays where it was.
void Panel::place(QLabel* l)
{
    for (const auto& [label, a] : anchors_) {
        if (label != l)
            continue;
        l->adjustSize();
        l->move(a.right ? a.x - l->width() : a.x, a.y);
        return;
    }
}

void Panel::applyScoreboard(const std::vector<LayoutRow>& rows)
{
    anchors_.clear();
    // Ties a row's name to its label and says whether the row's left value marks the right edge of
    // the text, as it does for the marks, so that their last digits stay in line.
    struct Right {
        const char* name;
        QLabel* label;
        bool right;
    };
    const Right labels[] = {{"Nom", LbNom, false},  {"Equip", LbEquip, false}, {"NP", LbExe, true},
                            {"Penal", LbPenal, true}, {"Elem", LbEle, true},     {"NF", LbPunts, true},
                            {"Ranq", LbRan, true},  {"Dnotes", LbJut, true},   {"Nsalt", LbSalt, false}};
    for (std::size_t index = 0; index < rows.size(); ++index) {
        const LayoutRow& row = rows[index];
        const QString& n = row.nomObjecte;
        const int position = static_cast<int>(index);
        // The free texts and the background by their position, whatever they say.
        if (position >= ScoreboardFreeTextRow && position < ScoreboardBackgroundRow) {
            QLabel* l = LbPredeN[static_cast<std::size_t>(position - ScoreboardFreeTextRow)];
            // An empty free text changes nothing, so the label keeps its earlier text and
            // visibility.
            if (!n.isEmpty()) {
                l->setText(n);
                applyLabel(l, row, true);
                anchors_.push_back({l, Anchor{px(row.left), px(row.top), false}});
                place(l);
                l->setVisible(row.visible);
            }
            continue;
        }
        if (position == ScoreboardBackgroundRow) {
            const QString file = backgroundFile(n);
            if (!file.isEmpty()) {
                ImFons->setPixmap(QPixmap(file));
                ImFons->setGeometry(rect());
                ImFons->show();
                // Sent behind its siblings; otherwise the picture, which fills the screen, would
                // cover the labels.
                ImFons->lower();
            }
            continue;
        }
        bool matched = false;
        for (const Right& r : labels) {
            if (n != QLatin1String(r.name))
                continue;
            matched = true;
            applyLabel(r.label, row, true);
            anchors_.push_back({r.label, Anchor{px(row.left), px(row.top), r.right}});
            // Only LbNom and LbEquip take their visibility from the layout. The marks and LbSalt
            // get theirs from the view in setText(), so a value set here would be overwritten by
            // the next render().
            if (!r.right && n != QLatin1String("Nsalt"))
                r.label->setVisible(row.visible);
        }
        if (matched)
            continue;
        if (n == QLatin1String("Aparell")) {
            applyPicture(ImApa, row, true);
        } else if (n == QLatin1String("Banderes")) {
            applyPicture(ImFlag, row, true);
        } else if (n == QLatin1String("Linia")) {
            applyLine(Linia, PnLocal, row);
        } else if (n == QLatin1String("Go")) {
            // Placed only: ImGo appears and disappears with the view's goVisible.
            applyPicture(ImGo, row, false);
        } else if (n == QLatin1String("Time1")) {
            for (int i = 0; i < 2; ++i) {
                QLabel* d = LbTime2[static_cast<std::size_t>(i)];
                applyLabel(d, row, true);
                d->setText(QStringLiteral("0"));
                d->adjustSize();
            }
            // The width of "0" in the row's font serves as the pitch between the two digits.
            const int w = LbTime2[1]->width();
            anchors_.push_back({LbTime2[0], Anchor{px(row.left), px(row.top), false}});
            anchors_.push_back({LbTime2[1], Anchor{px(row.left) + w, px(row.top), false}});
        } else if (n == QLatin1String("Time2")) {
            for (int i = 0; i < 4; ++i) {
                QLabel* d = LbTime[static_cast<std::size_t>(i)];
                applyLabel(d, row, true);
                d->setText(QStringLiteral("0"));
                d->adjustSize();
            }
            // The four digits stand at fixed steps of one "0": with left at pixel 40 and a width
            // of 30 they start at 40, 70, 100 and 130. Since the anchors are fixed, a narrower
            // digit such as "1" does not pull its neighbours along while the clock runs.
            const int w = LbTime[0]->width();
            for (int i = 0; i < 4; ++i)
                anchors_.push_back({LbTime[static_cast<std::size_t>(i)], Anchor{px(row.left) + i * w, px(row.top), false}});
        }
    }
}

void Panel::applyLists(const std::vector<LayoutRow>& rows)
{
    for (std::size_t index = 0; index < rows.size(); ++index) {
        const LayoutRow& row = rows[index];
        const QString& n = row.nomObjecte;
        if (static_cast<int>(index) == ListsFreeTextRow) {
            // The free text by its position, whatever it says; an empty one stays as it was.
            if (!n.isEmpty()) {
                LbPrede->setText(n);
                applyLabel(LbPrede, row, false);
                anchors_.push_back({LbPrede, Anchor{px(row.left), px(row.top), false}});
                place(LbPrede);
                LbPrede->setVisible(row.visible);
            }
        } else if (n == QLatin1String("Aparell")) {
            applyPicture(ImClassi, row, true);
        } else if (n == QLatin1String("Sub") || n == QLatin1String("Rot") || n == QLatin1String("Cate")) {
            const std::size_t title = n == QLatin1String("Sub") ? 0 : n == QLatin1String("Rot") ? 1 : 2;
            QLabel* l = std::array<QLabel*, 3>{LbSub, LbRot, LbCate}[title];
            applyLabel(l, row, false);
            // Remembered, not applied: render() shows a title only if the layout allows it, the
            // view wants it and it has text.
            titlesVisible_[title] = row.visible;
            anchors_.push_back({l, Anchor{px(row.left), px(row.top), false}});
        } else if (n == QLatin1String("Linia")) {
            applyLine(Line1, FrNotes, row);
        } else if (n == QLatin1String("Compe")) {
            // In this row llarg is the font size and tamany the height of the box in twips.
            // applyLabel() reads the size from tamany, so it is given a copy with the size moved
            // there, 12 points when none is stored.
            LayoutRow font = row;
            font.tamany = row.llarg.value_or(12);
            if (font.font.isEmpty())
                font.font = QStringLiteral("Arial");
            applyLabel(TxCompe, font, false);
            TxCompe->setGeometry(px(row.left), px(row.top), TxCompe->width(), px(row.tamany));
        }
    }
    // The grid: its corner, font, size and rows per page, the federation and flag choices.
    listLayout_ = kta::listLayout(rows);
    const ListLayout& l = listLayout_;
    QFont f = layoutFont(l.fontName);
    f.setPointSize(std::max(1, l.fontSize));
    f.setBold(l.bold);
    SgClas->setFont(f);
    // Read after the loop, because the "Linia" row may just have given the screen a new colour.
    const QColor background = FrNotes->palette().color(QPalette::Window);
    QPalette p = SgClas->palette();
    p.setColor(QPalette::Base, background);
    p.setColor(QPalette::Text, colorFromOle(l.colour));
    SgClas->setPalette(p);
    listModel_->setLook(f, colorFromOle(l.colour), background);
    const QScreen* s = screen();
    const double dpi = s ? s->logicalDotsPerInch() : 96.0;
    // The grid is computed in twips like the stored rows, so the pixel height is converted before
    // the call and the results go back through px().
    const int screenHeight = pixelsToTwips(FrNotes->height(), dpi);
    // One row of the list font, with the grid's margin.
    const int fontRow = pixelsToTwips(QFontMetrics(f).height() + 4, dpi);
    geometry_ = kta::gridGeometry(l.heightWanted, screenHeight, l.top, l.rowsWanted, fontRow);
    // With centrarElements() the stored width is ignored: on a screen 1920 pixels wide at 96 dpi,
    // a left of 300 twips gives 1920 - 20 - 100 = 1800. The width set here is the one renderList()
    // later keeps.
    const int width = controller_.centrarElements() ? FrNotes->width() - px(l.left) - px(1500) : px(l.widthWanted);
    SgClas->setGeometry(px(l.left), px(l.top), std::max(0, width), px(geometry_.height));
    // Qt has a minimum section size of its own that would hold back smaller rows; it is lowered
    // first so that the height below takes effect.
    SgClas->verticalHeader()->setMinimumSectionSize(1);
    SgClas->verticalHeader()->setDefaultSectionSize(std::max(1, px(geometry_.rowHeight)));
    // A new flag size or background makes the flags again.
    const QSize flagSize(px(l.flagWidth), px(l.flagHeight));
    flags_.setSize(flagSize);
    flags_.setBackground(background);
    SgClas->setIconSize(flagSize);
    listModel_->setFlags(&flags_, l.flags);
    // The controller pages by the same row count that renderList() hands to the model. If the two
    // differed, paging would skip or repeat rows.
    controller_.setListLayout(l.fedColumn, geometry_.rows);
}

void Panel::applyClock(const std::vector<LayoutRow>& rows)
{
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const LayoutRow& row = rows[i];
        const QString& n = row.nomObjecte;
        if (static_cast<int>(i) == ClockFreeTextRow) {
            // The free text by its position, whatever it says.
            if (n.isEmpty()) {
                // Unlike the free text of the lists, an emptied one is hidden here.
                LbPredeC->hide();
            } else {
                LbPredeC->setText(n);
                applyLabel(LbPredeC, row, false);
                LbPredeC->adjustSize();
                LbPredeC->move(px(row.left), px(row.top));
                LbPredeC->setVisible(row.visible);
            }
        } else if (n == QLatin1String("Aparell")) {
            applyPicture(ImCrono, row, true);
        } else if (n == QLatin1String("Linia")) {
            applyLine(Line2, PnCrono, row);
        } else if (n == QLatin1String("Crono")) {
            // These digits use no anchors: they are sized with "0" and moved directly, and
            // render() keeps the first where it stands and derives the second from it.
            for (QLabel* d : LbEnt) {
                applyLabel(d, row, false);
                d->setText(QStringLiteral("0"));
                d->adjustSize();
            }
            LbEnt[0]->move(px(row.left), px(row.top));
            LbEnt[1]->move(LbEnt[0]->x() + LbEnt[0]->width(), px(row.top));
        }
    }
}

// --- Drawing ---

QPixmap Panel::apparatusPicture(int aparell, const QSize& size) const
{
    const char* names[5] = {"", "vault", "bars", "beam", "floor"};
    // Zero stands for no apparatus. Any number outside 1 to 4, or a box not yet laid out, gives an
    // empty pixmap.
    if (aparell < 1 || aparell > 4 || size.isEmpty())
        return {};
    return picture(QString::fromLatin1(names[aparell])).pixmap(size);
}

QPixmap Panel::goPicture(GoPicture which) const
{
    if (which == GoPicture::None)
        return {};
    const QString name = which == GoPicture::Go ? QStringLiteral("Go.jpg") : QStringLiteral("Stop.jpg");
    const QString file = Paths::inProgram(name);
    // A picture in the program folder takes precedence over the built-in one; if it exists but
    // cannot be decoded, the built-in one is used after all.
    if (QFileInfo::exists(file)) {
        QPixmap p(file);
        if (!p.isNull())
            return p;
    }
    return QPixmap(which == GoPicture::Go ? QStringLiteral(":/display/go.svg") : QStringLiteral(":/display/stop.svg"));
}

void Panel::setText(QLabel* l, const LabelState& s)
{
    l->setText(s.text);
    // Placed after the text is set, since a right-anchored label moves with its width.
    place(l);
    l->setVisible(s.visible);
}

// Can be called at any time and repeatedly: it reads the view and changes nothing in the
// controller. The shown... members remember what was last loaded, so that ticks do not read
// picture files again.
void Panel::render()
{
    const DisplayView& v = controller_.view();
    PnLocal->setVisible(v.screen == Screen::Scoreboard);
    FrNotes->setVisible(v.screen == Screen::Lists);
    PnCrono->setVisible(v.screen == Screen::Clock);
    PnVideo->setVisible(v.screen == Screen::Pictures);

    const Scoreboard& b = v.board;
    LbNom->setText(b.nom);
    place(LbNom);
    LbEquip->setText(b.equip);
    place(LbEquip);
    const QString flag = b.fed.isNull() ? QString() : flagFile(b.fed.toString());
    if (flag != shownFlag_) {
        shownFlag_ = flag;
        ImFlag->setPixmap(flag.isEmpty() ? QPixmap() : QPixmap(flag));
    }
    if (b.aparell != shownApparatus_) {
        shownApparatus_ = b.aparell;
        ImApa->setPixmap(apparatusPicture(b.aparell, ImApa->size()));
    }
    setText(LbPunts, b.punts);
    setText(LbExe, b.exe);
    setText(LbPenal, b.penal);
    setText(LbEle, b.ele);
    setText(LbJut, b.jut);
    setText(LbRan, b.ran);
    setText(LbSalt, b.salt);
    if (v.goPicture != shownGo_) {
        const QPixmap p = goPicture(v.goPicture);
        // A picture that fails to load is not recorded as shown, so the old one stays and the next
        // render tries again. None counts as done, since its pixmap is meant to be empty.
        if (v.goPicture == GoPicture::None || !p.isNull()) {
            shownGo_ = v.goPicture;
            ImGo->setPixmap(p);
        }
    }
    ImGo->setVisible(v.goVisible);
    for (std::size_t i = 0; i < 4; ++i)
        setText(LbTime[i], v.time[i]);
    for (std::size_t i = 0; i < 2; ++i) {
        QPalette p = LbTime2[i]->palette();
        p.setColor(QPalette::WindowText, v.time2Colour);
        LbTime2[i]->setPalette(p);
        setText(LbTime2[i], v.time2[i]);
    }

    LbSub->setText(v.lbSub);
    LbRot->setText(v.lbRot);
    LbCate->setText(v.lbCate);
    const std::array<QLabel*, 3> titles{LbSub, LbRot, LbCate};
    for (std::size_t i = 0; i < titles.size(); ++i) {
        place(titles[i]);
        titles[i]->setVisible(v.titlesShown && titlesVisible_[i] && !titles[i]->text().isEmpty() &&
                              (titles[i] != LbCate || v.cateShown));
    }
    TxCompe->setText(v.txCompe);
    renderList(v);
    // Kinds from 3 up stand for one apparatus, two less than the kind: 3 gives picture 1 and 6
    // gives picture 4. Of the others, 2 shows the teams picture and the rest the individual one.
    const int listIcon = v.listKind >= 3 ? v.listKind - 2 : 0;
    ImClassi->setPixmap(listIcon ? apparatusPicture(listIcon, ImClassi->size())
                                 : picture(v.listKind == 2 ? QStringLiteral("teams") : QStringLiteral("individual"))
                                       .pixmap(ImClassi->size().isEmpty() ? QSize(1, 1) : ImClassi->size()));

    if (v.cronoIcon != shownCrono_) {
        shownCrono_ = v.cronoIcon;
        ImCrono->setPixmap(apparatusPicture(v.cronoIcon, ImCrono->size()));
    }
    for (std::size_t i = 0; i < 2; ++i) {
        QPalette p = LbEnt[i]->palette();
        p.setColor(QPalette::WindowText, v.entColour);
        LbEnt[i]->setPalette(p);
        LbEnt[i]->setText(v.ent[i].text);
        LbEnt[i]->setVisible(v.ent[i].visible);
    }
    // One digit stands centred under the place of the first.
    const int unit = LbEnt[0]->width();
    // The pitch is the width the first label got from its layout. With a digit 80 pixels wide, the
    // second stands 80 pixels to the right of the first, or 40 when entCentred is set.
    LbEnt[1]->move(LbEnt[0]->x() + (v.entCentred ? unit / 2 : unit), LbEnt[0]->y());
    renderPictures(v);
}

void Panel::renderPictures(const DisplayView& v)
{
    // The suffix makes the same file at its own size and at full size two different keys, so a
    // switch between them loads it into the other label.
    const QString key = v.picture.isEmpty() ? QString() : v.picture + (v.pictureFull ? QStringLiteral("|full") : QString());
    if (key != shownPicture_) {
        shownPicture_ = key;
        ImImatge->clear();
        PcImatge->clear();
        if (!v.picture.isEmpty()) {
            const QPixmap picture(v.picture);
            if (v.pictureFull) {
                ImImatge->setPixmap(picture);
            } else {
                PcImatge->setPixmap(picture);
                PcImatge->resize(picture.size());
            }
        }
    }
    ImImatge->setGeometry(PnVideo->rect());
    // A picture at its own size stands in the middle of the display window, whatever screen
    // the window is on.
    PcImatge->move((PnVideo->width() - PcImatge->width()) / 2, (PnVideo->height() - PcImatge->height()) / 2);
    ImImatge->setVisible(!v.picture.isEmpty() && v.pictureFull);
    PcImatge->setVisible(!v.picture.isEmpty() && !v.pictureFull);
    PcVideo->setVisible(v.video);
}

void Panel::renderList(const DisplayView& v)
{
    // Lists are compared by address, not by content: a changed list is noticed here only when the
    // view carries a new object.
    if (listModel_->list() != v.list.get())
        listModel_->setList(v.list);
    listModel_->setPage(v.listTop, geometry_.rows);
    listModel_->setHighlighted(v.highlightedRow);
    const ListLayout& l = listLayout_;
    const int left = px(l.left), top = px(l.top), height = px(geometry_.height);
    const int width = SgClas->width();
    const DisplayList* list = v.list.get();
    const DisplayListKind kind = list ? list->kind : DisplayListKind::None;
    const auto widths = columnWidths(kind, width, l.percents, l.flags, flags_.size().width());
    for (int c = 0; c < ListColumns; ++c) {
        const int w = widths[static_cast<std::size_t>(c)];
        // A column without width is hidden, because the list's kind or the flags setting gives it
        // no share.
        SgClas->setColumnHidden(c, w <= 0);
        if (w > 0)
            SgClas->setColumnWidth(c, w);
    }
    if (kind == DisplayListKind::StartList) {
        // The start list stands centred.
        SgClas->setGeometry(left + (FrNotes->width() - width) / 2, top, width, height);
    } else if (v.podiumLayout) {
        // PANELMEDALLER: the competition's title above the podium.
        TxCompe->setGeometry(left, top, width, TxCompe->height());
        // The grid starts below the title with a gap of 100 twips and gives up the title's height;
        // the limit at zero covers a grid lower than the title.
        SgClas->setGeometry(left, top + TxCompe->height() + px(100), width, std::max(0, height - TxCompe->height()));
    } else {
        SgClas->setGeometry(left, top, width, height);
    }
    const bool listOn = v.listShown && v.screen == Screen::Lists;
    // The title stands alone while no list is shown, or above the podium; over an ordinary list it
    // would lie on the grid, so it is hidden.
    TxCompe->setVisible(v.compeShown && (!v.listShown || v.podiumLayout));
    SgClas->setVisible(listOn);
}

namespace {

// How many windows lie between a top-level window and the display that owns it (1 for the display's
// own dialogs, 2 for a dialog of one of them); 0 when the display does not own it.
int ownedDepth(const QWidget* window, const QWidget* display)
{
    // The climb counts the parents that are windows, the display included: a dialog whose parent
    // is the display meets it first and gives 1. The display itself has no parent and gives 0, as
    // does any window of the organizer.
    int depth = 0;
    for (const QWidget* p = window->parentWidget(); p; p = p->parentWidget()) {
        if (p->isWindow())
            ++depth;
        if (p == display)
            return depth;
    }
    return 0;
}

} // namespace

QImage Panel::CapturarFormulari()
{
    // Rendered first, so that the picture shows the controller's present view and not the last one
    // drawn.
    render();
    QImage picture = grab().toImage();
    // The picture is what the audience sees: the display's own windows lying over it (its keyboard
    // help, the layout editor and the dialogs these open) are drawn over it, an owned window above
    // its owner.
    std::vector<std::pair<int, QWidget*>> over;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible())
            if (const int depth = ownedDepth(w, this); depth > 0)
                over.emplace_back(depth, w);
    if (over.empty())
        return picture;
    // The lowest depth is drawn first, so a dialog ends up over the window that opened it. The
    // sort is stable, which leaves windows of equal depth in the order Qt listed them.
    std::stable_sort(over.begin(), over.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QPainter painter(&picture);
    // Window positions are global, the picture starts at the display's corner. With the display at
    // (1920, 0), a dialog at (2120, 100) is drawn at (200, 100).
    const QPoint origin = mapToGlobal(QPoint(0, 0));
    for (const auto& [depth, w] : over) {
        (void)depth;
        painter.drawPixmap(w->mapToGlobal(QPoint(0, 0)) - origin, w->grab());
    }
    return picture;
}

void Panel::capture()
{
    remote_.showThumbnail(CapturarFormulari());
}

void Panel::closeDisplay()
{
    // Unloaded before it is hidden, and reported last, so the callback finds the display already
    // finished. After this unloaded() is expected to hold, which keeps closeEvent() from going
    // through it again.
    controller_.unload();
    hide();
    if (closedByKeys)
        closedByKeys();
}

void Panel::closeEvent(QCloseEvent* event)
{
    // The window system's close (Alt+F4) closes the display as its double Esc does: it unloads,
    // its clocks and timers end with it, and the organizer takes the keys back. Hidden without
    // it, the display would go on presenting and paging behind the organizer.
    if (!controller_.unloaded())
        closeDisplay();
    event->accept();
}

// --- Keys and clicks ---

namespace {

// The old platform's code of a key released over the video: function keys, Esc, letters and
// digits by their codes, any other key by its character.
int playerKeyCode(const QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Escape)
        return vk::Esc;
    // The offset carries over because both numberings run without gaps: F5 is vk::F1 + 4.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return vk::F1 + (key - Qt::Key_F1);
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return key; // the same codes
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        return vk::Enter;
    return event->text().isEmpty() ? 0 : event->text().at(0).unicode();
}

} // namespace

void Panel::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // While a film plays, keys go to the player's handlers alone, and the press of any key but Esc
    // does nothing.
    if (controller_.videoPlaying()) {
        // Over a video only Esc acts on its press; the release stops the video.
        if (key == Qt::Key_Escape && !event->isAutoRepeat())
            controller_.playerCharacter(vk::Esc);
        render();
        event->accept();
        return;
    }
    const bool ctrl = event->modifiers().testFlag(Qt::ControlModifier);
    // Repeats are dropped for the key codes only. The character part below still runs for them, so
    // a held digit or Backspace repeats.
    if (!event->isAutoRepeat()) {
        if (key == Qt::Key_F11)
            controller_.keyDown(vk::F11);
        else if (key == Qt::Key_Control)
            controller_.keyDown(vk::Ctrl);
        else if (key == Qt::Key_Alt)
            controller_.keyDown(vk::Alt);
    }
    // The character, read apart from the key: keypad digits type digits, keys without a
    // character (Insert, Caps Lock, the arrows) type nothing.
    if (ctrl && key == Qt::Key_T) {
        // Tested ahead of the plain characters, as the next branch refuses anything typed with
        // Ctrl.
        controller_.character(vk::CtrlT);
    } else if (!(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) &&
               !event->text().isEmpty()) {
        const ushort c = event->text().at(0).unicode();
        // Only A to Z in either case are held back for the release. Other letters, such as an
        // accented one, go on as characters.
        if (QChar(c).isLetter() && QChar(c).toUpper() >= QLatin1Char('A') && QChar(c).toUpper() <= QLatin1Char('Z'))
            ; // letters show their resources when released
        else if (c == '\n')
            controller_.character(vk::Enter);
        else if (c >= 32 || c == vk::Enter || c == vk::Backspace || c == vk::Esc)
            controller_.character(c);
    }
    render();
    event->accept();
}

// Together with the press handler this splits a key in two: characters act on the press, codes on
// the release. A release during a film goes to playerKeyUp() instead and produces no ordinary
// code.
void Panel::keyReleaseEvent(QKeyEvent* event)
{
    if (event->isAutoRepeat()) {
        event->accept();
        return;
    }
    if (controller_.videoPlaying()) {
        controller_.playerKeyUp(playerKeyCode(event));
        if (isVisible())
            render();
        event->accept();
        return;
    }
    // Only the keys that act on release pass their code; the others act through their
    // character alone, once.
    int code = 0;
    const int key = event->key();
    // The modifiers matter only for letters, so that releasing the T of Ctrl+T does not also count
    // as the letter.
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (plain && key >= Qt::Key_A && key <= Qt::Key_Z)
        code = key; // the letter keys' codes
    else if (key == Qt::Key_Escape)
        code = vk::Esc;
    else if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        code = vk::F1 + (key - Qt::Key_F1);
    else if (key == Qt::Key_Control)
        code = vk::Ctrl;
    else if (key == Qt::Key_PageUp)
        code = vk::PgUp;
    else if (key == Qt::Key_PageDown)
        code = vk::PgDn;
    else if (key == Qt::Key_End)
        code = vk::End;
    else if (key == Qt::Key_Home)
        code = vk::Home;
    // Keys without a code still arrive, as 0. The key may have closed the display, hence the test
    // for visibility before it is drawn again.
    controller_.keyUp(code);
    if (isVisible())
        render();
    event->accept();
}

void Panel::mousePressEvent(QMouseEvent* event)
{
    // A click brings the keyboard to the panel, where the keys are handled.
    setFocus();
    QWidget::mousePressEvent(event);
}

} // namespace kta
