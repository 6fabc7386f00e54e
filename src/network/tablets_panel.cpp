/*
 * Runs one panel in three modes: changing the web-service password, exporting the competition to
 * the service and disconnecting tablets. showMode fills and shows the widgets of one mode, and
 * accept later sends "OK" or Enter to the step for the mode in force. The two steps that call the
 * service hold a Calling object for the length of the call, whose calling_ flag makes accept and
 * cancel return at once. The combo box and the tick list are paired by index with choices_ and
 * items_, so each pair must be filled together and in the same order.
 */
#include "network/tablets_panel.h"

#include "input/beep.h"
#include "input/check_entries.h"
#include "input/dialog_keys.h"
#include "input/focus_return.h"
#include "input/typed_ahead.h"
#include "common/busy_cursor.h"
#include "common/database.h"
#include "common/program_state.h"
#include "common/prompter.h"
#include "common/texts.h"
#include "common/units.h"
#include "network/network_texts.h"
#include "network/web_service.h"
#include "network/web_wait.h"

#include <QApplication>
#include <QComboBox>
#include <QDebug>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QProgressBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace kta {

namespace {

// The texts that go through here have a first character that the buttons do not show. An empty
// caption stays empty, since mid(1) past the end gives an empty string.
QString withoutFirst(const QString& caption) { return caption.mid(1); }

const QString PasswordTitle = QStringLiteral("Password");

} // namespace

// Builds the widgets of all three modes once and leaves the panel hidden; showMode then decides
// which of them are seen. Each widget has a Qt parent, which deletes it, so the class needs no
// clean-up of its own.
TabletsPanel::TabletsPanel(Database& competition, WebServiceClient& client, ProgramState& state, QWidget* parent)
    : QFrame(parent), db_(competition), client_(client), state_(state)
{
    setObjectName(QStringLiteral("SpPas"));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    // A child widget does not paint its own background by default: without this, what lies under
    // the panel would show through it.
    setAutoFillBackground(true);

    auto* layout = new QVBoxLayout(this);
    TbPas = new QToolBar(this);
    TbPas->setObjectName(QStringLiteral("TbPas"));
    TbPas->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The two actions start without a caption because their texts change with the mode; showMode
    // sets them.
    OK = TbPas->addAction(QString());
    OK->setObjectName(QStringLiteral("OK"));
    KO = TbPas->addAction(QString());
    KO->setObjectName(QStringLiteral("KO"));
    connect(OK, &QAction::triggered, this, [this] { accept(); });
    connect(KO, &QAction::triggered, this, [this] { cancel(); });

    LbPas = new QLabel(this);
    LbPas->setObjectName(QStringLiteral("LbPas"));
    LbPas->setWordWrap(true);
    QFont bold = LbPas->font();
    bold.setBold(true);
    LbPas->setFont(bold);
    LbPas2 = new QLabel(this);
    LbPas2->setObjectName(QStringLiteral("LbPas2"));

    // Both password boxes need the event filter: it selects their text as the focus comes in and
    // handles Enter and Escape. Character 42 masks what is typed with asterisks.
    auto passwordBox = [this](const char* name) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QString::fromLatin1(name));
        box->setEchoMode(QLineEdit::Password);
        box->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
        box->setMaxLength(8);
        box->installEventFilter(this);
        return box;
    };
    TxPas1 = passwordBox("TxPas1");
    TxPas2 = passwordBox("TxPas2");

    CbSub = new QComboBox(this);
    CbSub->setObjectName(QStringLiteral("CbSub"));
    CbSub->installEventFilter(this);

    FrLsDesc = new QFrame(this);
    FrLsDesc->setObjectName(QStringLiteral("FrLsDesc"));
    auto* frameLayout = new QVBoxLayout(FrLsDesc);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    LsDesc = new QListWidget(FrLsDesc);
    LsDesc->setObjectName(QStringLiteral("LsDesc"));
    LsDesc->installEventFilter(this);
    frameLayout->addWidget(LsDesc);
    // itemChanged is emitted for changes made by code as well as by the operator, so code that
    // sets ticks without wanting them spread must raise spreading_ first.
    connect(LsDesc, &QListWidget::itemChanged, this, &TabletsPanel::itemTicked);
    // A click on an entry's name ticks or clears it, as its small box does.
    entriesToggleByClick(LsDesc);

    PgExport = new QProgressBar(this);
    PgExport->setObjectName(QStringLiteral("PgExport"));
    PgExport->setRange(0, 100);
    PgExport->hide();
    LbExport = new QLabel(this);
    LbExport->setObjectName(QStringLiteral("LbExport"));
    LbExport->setWordWrap(true);
    LbExport->hide();

    layout->addWidget(TbPas);
    layout->addWidget(LbPas);
    layout->addWidget(LbPas2);
    layout->addWidget(TxPas1);
    layout->addWidget(TxPas2);
    layout->addWidget(CbSub);
    layout->addWidget(FrLsDesc, 1);
    layout->addWidget(PgExport);
    layout->addWidget(LbExport);
    // Takes the spare height while the list frame is hidden, so that the fields stay together at
    // the top; when the frame is shown, its stretch factor of 1 claims that height instead.
    layout->addStretch();
    hide();
}

// Sets the geometry in the parent's coordinates from measures in twips. With an anchor, the
// panel's right edge stands 400 twips left of the anchor's right edge: at 20 twips to a pixel and
// an anchor ending at x = 1000, the width is 195 and left is 1000 - 20 - 195 = 785. Without one
// the present x is kept. A negative left becomes 0.
void TabletsPanel::place(int topTwips, int heightTwips)
{
    const int width = twipsToPixels(3900);
    const int height = twipsToPixels(heightTwips);
    int left = x();
    if (anchor_ && parentWidget()) {
        const QPoint right = anchor_->mapTo(parentWidget(), QPoint(anchor_->width(), 0));
        left = right.x() - twipsToPixels(400) - width;
    }
    int top = twipsToPixels(topTwips);
    if (clearOf_ && clearOf_->isVisible() && parentWidget()) {
        const QRect bar(clearOf_->mapTo(parentWidget(), QPoint(0, 0)), clearOf_->size());
        // Tested with the same clamped left that setGeometry gets. Only a real overlap moves the
        // panel, and it moves down whole, keeping its height. QRect::bottom() is the last row
        // inside the bar, hence the + 1: a bar of 40 rows from 0 has bottom() 39, so the panel
        // starts at 40 plus the gap of 60 twips.
        if (QRect(std::max(0, left), top, width, height).intersects(bar))
            top = bar.bottom() + 1 + twipsToPixels(60);
    }
    setGeometry(std::max(0, left), top, width, height);
}

// Sets up everything a mode needs, since the widgets keep what the previous mode left in them:
// captions, contents, visibility and whether "OK" is enabled. The panel is placed and shown before
// the focus is set, because a hidden widget cannot take the focus at once.
void TabletsPanel::showMode(TabletsPanelMode mode)
{
    mode_ = mode;
    const QString cancelCaption = withoutFirst(Texts::get(netText::Cancel));
    PgExport->hide();
    LbExport->hide();
    switch (mode) {
    case TabletsPanelMode::Password:
        KO->setText(cancelCaption);
        OK->setText(Texts::language() == 3 ? QStringLiteral("Ok    ") : withoutFirst(Texts::get(netText::Agreed)));
        LbPas->setText(QStringLiteral("Password ") + Texts::get(netText::WebService));
        LbPas2->setText(QStringLiteral("Password :"));
        // Both boxes start from the password in use, which also drops anything typed and abandoned
        // earlier.
        TxPas1->setText(state_.ContrasenyaServeiWeb);
        TxPas2->setText(state_.ContrasenyaServeiWeb);
        CbSub->hide();
        FrLsDesc->hide();
        TxPas1->show();
        TxPas2->show();
        // "OK" is one action for all modes, and an export with nothing pending leaves it disabled,
        // so it has to be enabled again here.
        OK->setEnabled(true);
        place(1695, 2415);
        show();
        raise();
        TxPas1->setFocus();
        break;
    case TabletsPanelMode::Export: {
        OK->setText(Texts::get(netText::Export));
        KO->setText(cancelCaption);
        {
            // The block ends the busy cursor as soon as the file is read. fillExportChoices also
            // sets whether "OK" is enabled, which is why this mode does not do it itself.
            BusyCursor busy;
            fillExportChoices();
        }
        LbPas->setText(Texts::get(netText::Export) + QLatin1Char(' ') + Texts::get(netText::Competition) +
                       QLatin1Char(' ') + Texts::get(netText::WebService));
        LbPas2->setText(Texts::get(netText::Select) + QStringLiteral(" :"));
        CbSub->show();
        TxPas1->hide();
        TxPas2->hide();
        FrLsDesc->hide();
        place(1995, 2415);
        show();
        raise();
        CbSub->setFocus();
        break;
    }
    case TabletsPanelMode::Disconnect:
        KO->setText(cancelCaption + QStringLiteral("     "));
        OK->setText(Texts::get(netText::Disconnect));
        LbPas->setText(Texts::get(netText::DisconnectTerminals));
        LbPas2->setText(Texts::get(netText::Select) + QStringLiteral(" :"));
        fillDisconnectionList();
        TxPas1->hide();
        TxPas2->hide();
        CbSub->hide();
        FrLsDesc->show();
        OK->setEnabled(true);
        place(2295, 5415);
        show();
        raise();
        LsDesc->setFocus();
        break;
    }
}

// Hides without emitting closed, unlike closeItself: whoever calls this gets no signal back.
void TabletsPanel::hidePanel() { hide(); }

void TabletsPanel::closeItself()
{
    hide();
    emit closed(mode_);
}

// Also the way out for a password left unchanged or just saved, so these end as "KO" does: panel
// hidden, closed emitted, then the focus sent to the number box. It does nothing during a call to
// the service.
void TabletsPanel::cancel()
{
    if (calling_)
        return;
    closeItself();
    emit focusNumberBox();
}

void TabletsPanel::accept()
{
    // While the service is asked the window stays in use: "OK" and "KO" wait for the answer.
    if (calling_)
        return;
    // Another request of the organizer awaits its answer: this one would nest inside its wait.
    if (repliesAwaited() > 0) {
        // The beep is the only answer given; the panel stays as it is, so "OK" can be pressed
        // again later.
        kta::beep();
        return;
    }
    switch (mode_) {
    case TabletsPanelMode::Password: acceptPassword(); break;
    case TabletsPanelMode::Export: acceptExport(); break;
    case TabletsPanelMode::Disconnect: acceptDisconnection(); break;
    }
}

void TabletsPanel::typeAgain(QLineEdit* box)
{
    // The box may have kept the focus through the message (or got it back as the message went):
    // no focus change selects its text then, and the password typed again would be added to the
    // one refused.
    takeBackFocus(box);
    box->selectAll();
}

// Each refusal leaves the panel open with the box to correct selected: the repetition for a
// mismatch, the first box otherwise. An empty password is refused without a message.
void TabletsPanel::acceptPassword()
{
    const QString typed = TxPas1->text();
    switch (checkPassword(state_.ContrasenyaServeiWeb, typed, TxPas2->text())) {
    case PasswordCheck::Empty:
        typeAgain(TxPas1);
        return;
    case PasswordCheck::Unchanged:
        cancel();
        return;
    case PasswordCheck::TooShort:
        Prompter::current().information(PasswordTitle, Texts::get(netText::PasswordTooShort));
        typeAgain(TxPas1);
        return;
    case PasswordCheck::Mismatch:
        Prompter::current().information(PasswordTitle, Texts::get(netText::RepeatPassword));
        typeAgain(TxPas2);
        return;
    case PasswordCheck::Accepted:
        break;
    }
    try {
        // The file is written first. The program state and the client each hold their own copy,
        // and both change only once the write has returned true, so a DbError leaves them on the
        // old password.
        if (writePassword(db_, typed)) {
            state_.ContrasenyaServeiWeb = typed;
            client_.ContrasenyaServeiWeb = typed;
        }
    } catch (const DbError& e) {
        // The message says what failed, never the password itself.
        qWarning() << "web-service password not saved:" << e.message();
        Prompter::current().error(PasswordTitle, Texts::join({Texts::get(netText::PasswordNotSaved), e.message()}));
        typeAgain(TxPas1);
        return;
    }
    cancel();
}

void TabletsPanel::fillExportChoices()
{
    CbSub->clear();
    choices_.clear();
    ExportChoices found;
    try {
        found = exportChoices(db_);
    } catch (const DbError& e) {
        // A file that cannot be read offers nothing to send.
        qWarning() << "export choices:" << e.message();
        // Drops whatever was read before the failure, so that the combo box holds this single
        // entry.
        found = ExportChoices{};
        found.items << ExportChoice{Texts::get(netText::NoneThere).toUpper() + QLatin1Char(' ') +
                                        Texts::get(netText::Gymnast).toUpper(),
                                    std::nullopt};
    }
    // acceptExport uses the combo box's index to look up choices_, so the labels must be added in
    // this order with none left out.
    choices_ = found.items;
    for (const ExportChoice& c : choices_)
        CbSub->addItem(c.label);
    CbSub->setCurrentIndex(0);
    CbSub->setEnabled(found.pending);
    OK->setEnabled(found.pending);
}

void TabletsPanel::acceptExport()
{
    const int index = CbSub->currentIndex();
    // Enter in the combo box reaches this method without going through the action, so a disabled
    // "OK" has to be tested here too. An empty combo box has index -1.
    if (!OK->isEnabled() || index < 0 || index >= choices_.size())
        return;
    ExportOutcome outcome;
    {
        // The block ends before any message is shown: the cursor and the toolbar are back to
        // normal while the operator reads the outcome.
        Calling call(*this);
        BusyCursor busy;
        outcome = exportParticipants(
            db_, client_, choices_.at(index).subdivision, state_.CensJutges,
            [this](int percent) {
                if (!PgExport->isVisible())
                    PgExport->show();
                PgExport->setValue(percent);
            },
            [this] {
                PgExport->hide();
                PgExport->setValue(0);
                LbExport->setText(Texts::get(netText::WaitAMoment) + QLatin1Char(' ') +
                                  Texts::get(netText::ExportingData) + QStringLiteral("\n(1 min. >< 5 min.)"));
                LbExport->show();
                // Lets the label be painted before the long wait. Keys and clicks are held back
                // meanwhile, not lost: Qt delivers them once user input is processed again.
                QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            });
        // Repeated after the call because the export may end without the second callback having
        // run.
        PgExport->hide();
        PgExport->setValue(0);
        LbExport->hide();
    }
    const QString title = Texts::get(netText::Export);
    if (outcome == ExportOutcome::Failed) {
        Prompter::current().error(title, Texts::get(netText::ExportNotPossible));
    } else {
        Prompter::current().information(title, Texts::get(netText::ExportSucceeded));
        closeItself();
    }
    // Cleared after a success and after a failure alike, so that this export's error does not stay
    // set on the client.
    client_.ErrorServeiWeb = 0;
    emit focusNumberBox();
}

TabletsPanel::Calling::Calling(TabletsPanel& panel) : panel_(panel)
{
    // The window is in use before anything is waited for: the values on their way are settled
    // first (aboutToCall), and "OK" or "KO" pressed meanwhile must not start a second call.
    panel_.calling_ = true;
    panel_.TbPas->setEnabled(false);
    emit panel_.aboutToCall();
}

// Runs however the block is left, an exception included. Were calling_ to stay true, accept and
// cancel would return at once from then on.
TabletsPanel::Calling::~Calling()
{
    panel_.calling_ = false;
    panel_.TbPas->setEnabled(true);
}

void TabletsPanel::fillDisconnectionList()
{
    items_ = kta::disconnectionItems(state_.CensJutges);
    // Each item is already in the list when its data and tick are set, so itemChanged fires while
    // the list is half filled; the flag makes itemTicked ignore it.
    spreading_ = true;
    LsDesc->clear();
    for (const QString& raw : items_) {
        QString shown = raw;
        // Only the text shown loses its tabs; items_ and the item's user data keep the raw entry,
        // which the spreading and the disconnection work from.
        shown.replace(QLatin1Char('\t'), QStringLiteral("    "));
        auto* item = new QListWidgetItem(shown, LsDesc);
        item->setData(Qt::UserRole, raw);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    if (LsDesc->count() > 0)
        LsDesc->setCurrentRow(0);
    spreading_ = false;
}

QList<bool> TabletsPanel::ticks() const
{
    QList<bool> out;
    for (int i = 0; i < LsDesc->count(); ++i)
        out << (LsDesc->item(i)->checkState() == Qt::Checked);
    return out;
}

// Goes through itemChanged, so a tick set here spreads to other entries as the operator's does. An
// index outside the list gives a null item and is ignored.
void TabletsPanel::setTick(int index, bool ticked)
{
    if (QListWidgetItem* item = LsDesc->item(index))
        item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

// Works out the ticks of the whole list from one change. The signal comes after the change, so
// ticks() already holds the item's new state. The result is applied with spreading_ raised;
// otherwise each tick set in the loop would call this method again.
void TabletsPanel::itemTicked(QListWidgetItem* item)
{
    if (spreading_ || !item)
        return;
    const int index = LsDesc->row(item);
    const QList<bool> spread = spreadTick(items_, ticks(), index, item->checkState() == Qt::Checked);
    spreading_ = true;
    for (int i = 0; i < spread.size() && i < LsDesc->count(); ++i)
        LsDesc->item(i)->setCheckState(spread.at(i) ? Qt::Checked : Qt::Unchecked);
    spreading_ = false;
}

void TabletsPanel::acceptDisconnection()
{
    const QList<Disconnection> entries = disconnectionEntries(items_, ticks());
    if (entries.isEmpty())
        return;
    const QString title = Texts::get(netText::Disconnect) + QLatin1Char(' ') + Texts::get(netText::Mobiles);
    const QString question = Texts::get(netText::SureToDisconnect) + QLatin1Char(' ') +
                             QString::number(entries.size()) + QLatin1Char(' ') + Texts::get(netText::MobileTerminals);
    // The service is called only after a Yes. Any other answer leaves the panel open with its
    // ticks, though the focus still goes to the number box.
    if (Prompter::current().yesNo(title, question, Answer::No) == Answer::Yes) {
        DisconnectionOutcome outcome;
        {
            Calling call(*this);
            BusyCursor busy;
            outcome = disconnectTablets(client_, entries);
        }
        // A tablet the service did not disconnect is said, not passed off as disconnected;
        // the panel stays for another try.
        if (outcome.failed()) {
            client_.showFailure(netText::NotAllDisconnected, outcome.failure, title);
        } else {
            Prompter::current().information(title, Texts::get(netText::TerminalsDisconnected));
            closeItself();
        }
    }
    emit focusNumberBox();
}

// A press on the panel's own surface gives the focus back to the first field of the password or
// export mode.
void TabletsPanel::mousePressEvent(QMouseEvent* event)
{
    if (mode_ == TabletsPanelMode::Export)
        CbSub->setFocus();
    else if (mode_ == TabletsPanelMode::Password)
        TxPas1->setFocus();
    QFrame::mousePressEvent(event);
}

bool TabletsPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        if (auto* box = qobject_cast<QLineEdit*>(watched))
            selectWholeText(box, static_cast<QFocusEvent*>(event));
    } else if (event->type() == QEvent::KeyPress && isVisible()) {
        // "OK" and "KO" stand on the panel's toolbar, out of reach of Tab: Enter carries the
        // panel out from its last field (the first password box hands on to the repetition) and
        // Escape cancels it, so that the keyboard alone gets the panel's work done.
        const auto* key = static_cast<QKeyEvent*>(event);
        // Enter on the numeric keypad carries the keypad modifier; without taking it out, that key
        // would be turned away below as a modified one.
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        if (mods != Qt::NoModifier)
            return QFrame::eventFilter(watched, event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (watched == TxPas1)
                moveToNextField(TxPas1);
            else
                accept();
            // Returning true keeps the key from the field itself, so one press of Enter has one
            // effect.
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            cancel();
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace kta
