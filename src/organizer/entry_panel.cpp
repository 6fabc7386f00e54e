#include "organizer/entry_panel.h"

#include "input/box_leaving.h"
#include "input/beep.h"
#include "input/every_press.h"
#include "input/focus_when_able.h"
#include "input/limited_box.h"
#include "app/progress_box.h"
#include "app/toolbar_pictures.h"
#include "input/typed_ahead.h"
#include "common/database.h"
#include "common/prompter.h"
#include "common/score.h"
#include "common/settings.h"
#include "common/texts.h"
#include "common/units.h"
#include "scoring/organizer_captions.h"
#include "organizer/element_counter_frame.h"
#include "organizer/entry_texts.h"
#include "scoring/rotation_progress.h"
#include "scoring/score_checks.h"
#include "scoring/scoring_texts.h"
#include "common/failure_guard.h"

#include <QFocusEvent>
#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolTip>
#include <QVBoxLayout>
#include <utility>

namespace kta {

namespace {

int px(int twips) { return twipsToPixels(twips); }

void place(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(px(left), px(top), px(width), px(height));
}

const QColor Highlighted(255, 0, 0);

constexpr int RowTop[2] = {480, 1260};
constexpr int BoxHeight = 375;
constexpr int EBoxLeft[6] = {240, 1020, 1800, 2580, 3360, 4140};
constexpr int ECaptionLeft[6] = {395, 1175, 1955, 2735, 3515, 4295};


// A refused value: two beeps and its message, and the focus back in its box.
void tellRefusal(QLineEdit* box, const BoxCheck& check)
{
    if (check.message) {
        beep();
        beep();
        check.message->show();
    }
    // Back to the box before any key typed ahead of the message: those are meant for it.
    if (check.refocus)
        beforeNextInput(box, [box] { box->setFocus(Qt::OtherFocusReason); }, "tellRefusal");
}

// Delete alone in a box that may not be typed now (a locked score, a computed total): the key
// does nothing and says nothing. It sees the box's keys before the rule of the box's limited
// keys, which would take it for Backspace and refuse it aloud.
class QuietDelete : public QObject {
public:
    QuietDelete(QLineEdit* box, std::function<bool()> refused) : QObject(box), refused_(std::move(refused))
    {
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        return key->key() == Qt::Key_Delete && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && refused_();
    }

private:
    std::function<bool()> refused_;
};

// A locked score: a beep, and the permission message once the event is handled.
KeyVerdict permissionRefusal()
{
    return {std::nullopt, [] { beep(); },
            [] { Prompter::current().error(Texts::get(text::PermissionTitle), permissionMessage()); }};
}

// The number box holding what calls nobody (score keys), or flashing at a refused key.
const QString RefusedNumberStyle = QStringLiteral("QLineEdit { background: rgb(255,160,160); }");

// A key event as the character the score boxes decide on: Enter, Backspace, or the typed text.
std::optional<QChar> keyCharacter(const QKeyEvent* key)
{
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
        return QLatin1Char('\r');
    if (key->key() == Qt::Key_Backspace)
        return QLatin1Char('\b');
    const QString t = key->text();
    if (t.size() == 1 && t[0].isPrint())
        return t[0];
    return std::nullopt;
}

// The notice of a validation that waits for the shared competition file while another computer
// writes to it: a window over the organizer says so while the wait lasts, and the window's
// events run meanwhile (what the operator types waits for the end of the validation).
SharedFileWait sharedFileNotice(QWidget* over)
{
    SharedFileWait wait;
    auto shown = std::make_shared<QPointer<ProgressBox>>();
    wait.notice = [over, shown](bool busy, std::chrono::milliseconds) {
        if (!busy) {
            delete shown->data();
            return;
        }
        if (!*shown) {
            // Shown at once, and out of sight while a question is open.
            auto* notice = new ProgressBox(Texts::get(text::SharedFileBusy), 0, 0, std::chrono::milliseconds(0), over->window());
            notice->setObjectName(QStringLiteral("SharedFileBusy"));
            notice->setWindowTitle(Texts::get(text::ValidationControl));
            *shown = notice;
        }
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    return wait;
}

} // namespace

EntryPanel::EntryPanel(Database& competition, ProgramState& state, QWidget* parent)
    : QWidget(parent), db_(competition), state_(state), desk_(competition, state)
{
    setObjectName(QStringLiteral("EntryArea"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    locator_ = new QFrame(this);
    locator_->setObjectName(QStringLiteral("PnLocal"));
    buildLocatorBand(locator_);
    column->addWidget(locator_);

    FrNotes = new QFrame(this);
    FrNotes->setObjectName(QStringLiteral("FrNotes"));
    FrNotes->setFrameShape(QFrame::StyledPanel);
    FrNotes->setFixedHeight(px(2010));
    buildNotes();
    column->addWidget(FrNotes);

    PnNavegar = new QFrame(this);
    PnNavegar->setObjectName(QStringLiteral("PnNavegar"));
    buildNavigation(PnNavegar);
    column->addWidget(PnNavegar);

    // A click on an empty part of the panels (or on the progress labels) gives the focus back
    // to the typing.
    for (QWidget* w : std::initializer_list<QWidget*>{locator_, FrNotes, PnNavegar, LbSub, LbRot, LbPortemRot})
        w->installEventFilter(this);

    applyCaptions();
    setStation(StationOptions::fromSettings(state));
    desk_.setSharedFileWait(sharedFileNotice(this));
    FrNotes->hide();
    for (int i : {5, 7, 9})
        aceptar_.value(i)->setEnabled(false);
    // The box being typed, wherever in the score panel it is.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (auto* b = qobject_cast<QLineEdit*>(now); b && FrNotes->isAncestorOf(b))
            typedBox_ = b;
        if (awayBox_ && now && now != awayBox_ && now->window() == window())
            leaveAwayBox(std::exchange(awayBox_, nullptr));
    });
}

EntryPanel::~EntryPanel() = default;

void EntryPanel::buildLocatorBand(QWidget* band)
{
    band->setFixedHeight(px(555));
    auto* row = new QHBoxLayout(band);
    row->setContentsMargins(px(60), 0, px(60), 0);
    TxNum = new QLineEdit(band);
    TxNum->setObjectName(QStringLiteral("TxNum"));
    TxNum->setMaxLength(4);
    TxNum->setFixedWidth(px(800));
    TxNum->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont big = TxNum->font();
    big.setPointSizeF(12);
    big.setBold(true);
    TxNum->setFont(big);
    TxNum->installEventFilter(this);
    // Any click asks for a new number: the one there is replaced by what is typed.
    selectWholeTextOnFocus(TxNum, ClickSelects::Every);
    row->addWidget(TxNum);

    BtNum = new QPushButton(QStringLiteral(">"), band);
    BtNum->setObjectName(QStringLiteral("BtNum"));
    BtNum->setFixedWidth(px(450));
    BtNum->setFocusPolicy(Qt::NoFocus);
    connect(BtNum, &QPushButton::clicked, this, [this] {
        if (numberScoreKey_) {
            refuseNumberKey();
            return;
        }
        callNumber(TxNum->text());
    });
    // Whatever the operator types into the box (even the number already shown) is a number to
    // call: the apparatus buttons call it.
    connect(TxNum, &QLineEdit::textEdited, this, [this] { numberTyped_ = true; });
    // What the box holds is judged at every change, however it came: a point or a comma there
    // (score keys typed into it) is no number to call; digits typed over them are.
    connect(TxNum, &QLineEdit::textChanged, this, [this](const QString& t) { judgeNumberBox(t); });
    LimitedBox::install(TxNum, [this](QChar key, const QString&) { return numberVerdict(key); });
    row->addWidget(BtNum);

    TbAparells = new QToolBar(band);
    TbAparells->setObjectName(QStringLiteral("TbAparells"));
    TbAparells->setIconSize(QSize(px(360), px(360)));
    for (int a = 1; a <= 4; ++a) {
        QAction* act = TbAparells->addAction(toolbarPicture(6 + a), QString());
        act->setObjectName(QStringLiteral("TbAparells_%1").arg(a + 1));
        connect(act, &QAction::triggered, this, [this, a] { apparatusClicked(a); });
        aparells_.insert(a, act);
    }
    row->addWidget(TbAparells);

    ImApa = new QLabel(band);
    ImApa->setObjectName(QStringLiteral("ImApa"));
    ImApa->setFixedSize(px(450), px(450));
    ImApa->setScaledContents(true);
    row->addWidget(ImApa);

    LbNom = new QLabel(band);
    LbNom->setObjectName(QStringLiteral("LbNom"));
    LbNom->setFont(big);
    row->addWidget(LbNom);
    row->addSpacing(px(300));
    LbPunts = new QLabel(band);
    LbPunts->setObjectName(QStringLiteral("LbPunts"));
    LbPunts->setFont(big);
    row->addWidget(LbPunts);
    row->addStretch(1);
}

QLineEdit* EntryPanel::makeBox(QWidget* parent, const BoxId& id, int left, int top, int width)
{
    auto* box = new QLineEdit(parent);
    box->setMaxLength(6);
    box->setAlignment(Qt::AlignCenter);
    // The boxes are narrow: the whole value fits without the frame's inner margins.
    box->setTextMargins(-2, 0, -2, 0);
    box->setStyleSheet(QStringLiteral("QLineEdit { padding: 0px; }"));
    place(box, left, top + 60, width, BoxHeight);
    box->installEventFilter(this);
    LimitedBox::install(box, [this, id](QChar key, const QString& kept) { return scoreBoxVerdict(id, key, kept); });
    new QuietDelete(box, [this, id] { return id.kind == BoxKind::Total || desk_.typingRefused(); });
    selectWholeTextOnFocus(box);
    boxes_.insert(box, id);
    connect(box, &QLineEdit::textEdited, this, [this, id](const QString& t) { boxEdited(id, t); });
    return box;
}

QLabel* EntryPanel::makeLabel(QWidget* parent, const QString& caption, int left, int top, int width, int height)
{
    auto* l = new QLabel(caption, parent);
    place(l, left, top, width, height);
    return l;
}

void EntryPanel::buildNotes()
{
    QWidget* f = FrNotes;
    LbSalt[0] = makeLabel(f, QString(), 130, 120, 520, 255);
    LbSalt[0]->setObjectName(QStringLiteral("LbSalt_0"));
    LbExp = makeLabel(f, QString(), 820, 120, 645, 255);
    LbExp->setObjectName(QStringLiteral("LbExp"));
    LbExp->setAlignment(Qt::AlignCenter);
    for (int i = 0; i < 6; ++i) {
        LbJutges[static_cast<size_t>(i)] = makeLabel(f, QString(), 2160 + ECaptionLeft[i] - 100, 120, 645, 255);
        LbJutges[static_cast<size_t>(i)]->setObjectName(QStringLiteral("LbJutges_%1").arg(i));
        LbJutges[static_cast<size_t>(i)]->setAlignment(Qt::AlignCenter);
    }
    // Placed by placeETyping once its text and the columns are known.
    LbTipusE = makeLabel(f, QString(), 1250, 120, 1140, 255);
    LbTipusE->setObjectName(QStringLiteral("LbTipusE"));
    LbTipusE->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    {
        QFont small = LbTipusE->font();
        small.setPointSizeF(small.pointSizeF() * 0.85);
        small.setItalic(true);
        LbTipusE->setFont(small);
    }
    // Wider than its box, centred over it: the longest translations of its caption fit.
    LbPen = makeLabel(f, QString(), 7650, 120, 1395, 255);
    LbPen->setObjectName(QStringLiteral("LbPen"));
    LbPen->setAlignment(Qt::AlignCenter);
    LbTotal = makeLabel(f, QString(), 8895, 120, 1110, 255);
    LbTotal->setObjectName(QStringLiteral("LbTotal"));
    LbTotal->setAlignment(Qt::AlignCenter);

    QFont totalFont = font();
    totalFont.setPointSizeF(12);
    totalFont.setBold(true);
    for (int r = 0; r < 2; ++r) {
        const int top = RowTop[r];
        const auto rr = static_cast<size_t>(r);
        TxExp[rr] = makeBox(f, BoxId::d(r), 820, top, 645);
        TxExp[rr]->setObjectName(QStringLiteral("TxExp_%1").arg(r));
        LbCtC[rr] = makeLabel(f, QString(), 1500, top + 60, 600, BoxHeight);
        LbCtC[rr]->setObjectName(QStringLiteral("LbCtC_%1").arg(r));
        LbCtC[rr]->setStyleSheet(QStringLiteral("color: rgb(64,64,64); background: rgb(192,192,192);"));
        LbCtC[rr]->setAlignment(Qt::AlignCenter);
        auto& e = r == 0 ? TxJutges : TxJutges2;
        for (int i = 0; i < 6; ++i) {
            e[static_cast<size_t>(i)] = makeBox(f, BoxId::e(r, i), 2160 + EBoxLeft[i], top, 645);
            e[static_cast<size_t>(i)]->setObjectName(
                (r == 0 ? QStringLiteral("TxJutges_%1") : QStringLiteral("TxJutges2_%1")).arg(i));
        }
        LbNE[rr] = makeLabel(f, QString(), 2160 + 4920, top + 60, 700, BoxHeight);
        LbNE[rr]->setObjectName(QStringLiteral("LbNE_%1").arg(r));
        LbNE[rr]->setAlignment(Qt::AlignCenter);
        LbNE[rr]->setStyleSheet(
            QStringLiteral("font-weight: bold; color: rgb(0,0,128); background: rgb(166,202,240);"));
        TxPenal[rr] = makeBox(f, BoxId::penalty(r), 7950, top, 795);
        TxPenal[rr]->setObjectName(QStringLiteral("TxPenal_%1").arg(r));
        TxNota[rr] = makeBox(f, BoxId::total(r), 8995, top, 900);
        TxNota[rr]->setObjectName(QStringLiteral("TxNota_%1").arg(r));
        TxNota[rr]->setFrame(false);
        TxNota[rr]->setFont(totalFont);
    }
    LbSalt[1] = makeLabel(f, QString(), 130, RowTop[1] + 60, 520, BoxHeight);
    LbSalt[1]->setObjectName(QStringLiteral("LbSalt_1"));
    LbSalt[1]->setCursor(Qt::PointingHandCursor);
    // "Nº 2" switches the second vault: it looks like the button it is.
    LbSalt[1]->setFrameShape(QFrame::Panel);
    LbSalt[1]->setFrameShadow(QFrame::Raised);
    LbSalt[1]->setLineWidth(2);
    LbSalt[1]->setAlignment(Qt::AlignCenter);
    LbSalt[1]->setAutoFillBackground(true);
    LbSalt[1]->setBackgroundRole(QPalette::Button);
    LbSalt[1]->setForegroundRole(QPalette::ButtonText);
    LbSalt[1]->installEventFilter(this);
    // Each press turns the second vault over, the quickest second press too.
    everyPressCounts(LbSalt[1]);

    LbSub = makeLabel(f, QString(), 120, 1790, 2900, 220);
    LbSub->setObjectName(QStringLiteral("LbSub"));
    LbRot = makeLabel(f, QString(), 3100, 1790, 2900, 220);
    LbRot->setObjectName(QStringLiteral("LbRot"));
    LbPortemRot = makeLabel(f, QString(), 6100, 1790, 3400, 220);
    LbPortemRot->setObjectName(QStringLiteral("LbPortemRot"));
    for (QLabel* l : {LbSub, LbRot, LbPortemRot}) {
        QFont bold = l->font();
        bold.setBold(true);
        l->setFont(bold);
    }

    FrND = new ElementCounterFrame(f);
    FrND->move(px(820), px(RowTop[0] - 200));
    connect(FrND, &ElementCounterFrame::closed, this, [this](std::optional<QString> d) { counterClosed(d); });
    connect(FrND, &ElementCounterFrame::countsChanged, this, [this] {
        desk_.values().counts = FrND->counts();
        desk_.setNotaModificada(true);
    });

    SpApaAfe = new QFrame(f);
    SpApaAfe->setObjectName(QStringLiteral("SpApaAfe"));
    SpApaAfe->setFrameShape(QFrame::StyledPanel);
    place(SpApaAfe, 10100, 2010 - 855 - 40, 5565, 855);
    LbNomApaAfe = makeLabel(SpApaAfe, QString(), 60, 30, 1500, 255);
    LbNomApaAfe->setObjectName(QStringLiteral("LbNomApaAfe"));
    ImApaAfe = makeLabel(SpApaAfe, QString(), 60, 300, 480, 480);
    ImApaAfe->setObjectName(QStringLiteral("ImApaAfe"));
    ImApaAfe->setScaledContents(true);
    const char* captions[] = {"LbApaAfaD", "LbApaAfaE", "LbApaAfaP", "LbApaAfaT"};
    std::array<QLabel**, 4> extraCaptions{&LbApaAfaD, &LbApaAfaE, &LbApaAfaP, &LbApaAfaT};
    std::array<QLineEdit**, 4> extra{&TxApaAfaD, &TxApaAfaE, &TxApaAfaP, &TxApaAfaT};
    const char* names[] = {"TxApaAfaD", "TxApaAfaE", "TxApaAfaP", "TxApaAfaT"};
    for (int i = 0; i < 4; ++i) {
        auto* caption = makeLabel(SpApaAfe, QString(), 1600 + i * 980, 30, 900, 255);
        caption->setObjectName(QString::fromLatin1(captions[i]));
        caption->setAlignment(Qt::AlignCenter);
        *extraCaptions[static_cast<size_t>(i)] = caption;
        auto* box = new QLineEdit(SpApaAfe);
        box->setObjectName(QString::fromLatin1(names[i]));
        box->setMaxLength(6);
        box->setAlignment(Qt::AlignCenter);
        place(box, 1600 + i * 980, 330, 900, BoxHeight);
        box->installEventFilter(this);
        LimitedBox::install(box, [this, box](QChar key, const QString& kept) { return extraVerdict(box, key, kept); });
        selectWholeTextOnFocus(box);
        *extra[static_cast<size_t>(i)] = box;
    }
    connect(TxApaAfaE, &QLineEdit::textEdited, this, [this] { extraCanviE_ = true; });
    for (QLineEdit* box : {TxApaAfaD, TxApaAfaE, TxApaAfaP})
        connect(box, &QLineEdit::textEdited, this, [this] { extraEdited_ = true; });
    SpApaAfe->hide();

    const char* sizes[] = {"-", "=", "+"};
    for (int i = 0; i < 3; ++i) {
        QLabel* l = makeLabel(f, QString::fromLatin1(sizes[i]), 0, 0, 255, 255);
        l->setObjectName(QStringLiteral("LbTam_%1").arg(i));
        l->setAlignment(Qt::AlignCenter);
        l->setCursor(Qt::PointingHandCursor);
        l->installEventFilter(this);
        LbTam[static_cast<size_t>(i)] = l;
    }
    placeSizeLabels();
}

void EntryPanel::placeSizeLabels()
{
    // From the panel's right edge, on the line of the progress labels (the network toolbar
    // stands at the top right): each label overlaps the one before it a little.
    int left = FrNotes->width() - px(800);
    const int top = FrNotes->height() - px(255) - 2;
    for (QLabel* l : LbTam) {
        l->move(left, top);
        l->raise();
        left += l->width() - px(l == LbTam[0] ? 10 : 20);
    }
}

void EntryPanel::setExtraApparatus(const QString& name, const QString& caption, const QByteArray& picture)
{
    if (QAction* b = aceptar_.value(19))
        b->setText(caption);
    LbNomApaAfe->setText(name);
    QPixmap p;
    if (!picture.isEmpty() && p.loadFromData(picture))
        ImApaAfe->setPixmap(p);
    else
        ImApaAfe->clear();
}

void EntryPanel::buildNavigation(QWidget* band)
{
    band->setFixedHeight(px(375) + 8);
    auto* row = new QHBoxLayout(band);
    row->setContentsMargins(px(60), 0, px(60), 0);
    TbAceptar = new QToolBar(band);
    TbAceptar->setObjectName(QStringLiteral("TbAceptar"));
    TbAceptar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QStyle* s = style();
    struct Button {
        int index;
        QStyle::StandardPixmap picture;
    };
    const Button buttons[] = {
        {1, QStyle::SP_MediaSkipBackward}, {3, QStyle::SP_MediaSeekBackward},   {5, QStyle::SP_ArrowLeft},
        {7, QStyle::SP_DialogApplyButton}, {9, QStyle::SP_ArrowRight},          {11, QStyle::SP_MediaSeekForward},
        {13, QStyle::SP_MediaSkipForward}, {17, QStyle::SP_DialogCancelButton}, {19, QStyle::SP_FileDialogNewFolder}};
    for (const Button& b : buttons) {
        if (b.index == 17 || b.index == 19)
            TbAceptar->addSeparator();
        QAction* act = TbAceptar->addAction(s->standardIcon(b.picture), QString());
        act->setObjectName(QStringLiteral("TbAceptar_%1").arg(b.index));
        const int index = b.index;
        if (index == 19)
            act->setCheckable(true);
        connect(act, &QAction::triggered, this, [this, index] { aceptarClicked(index); });
        aceptar_.insert(b.index, act);
    }
    aceptar_.value(19)->setVisible(state_.OpcioValorApaAfa > 0);
    row->addWidget(TbAceptar);
    row->addStretch(1);
}

void EntryPanel::applyCaptions()
{
    LbSalt[0]->setText(QStringLiteral("Nº 1"));
    LbSalt[1]->setText(QStringLiteral("Nº 2"));
    LbExp->setText(QStringLiteral("&D"));
    for (int i = 0; i < 6; ++i)
        LbJutges[static_cast<size_t>(i)]->setText(QStringLiteral("E - &%1").arg(i + 1));
    const EntryCaptions captions = EntryCaptions::now();
    LbPen->setText(captions.penalty);
    LbTotal->setText(captions.total);
    // The access keys of the captions lead to their boxes.
    LbExp->setBuddy(TxExp[0]);
    for (size_t i = 0; i < 6; ++i)
        LbJutges[i]->setBuddy(TxJutges[i]);
    LbPen->setBuddy(TxPenal[0]);
    LbTotal->setTextFormat(Qt::PlainText);
    showETyping();

    for (auto it = captions.tips.cbegin(); it != captions.tips.cend(); ++it)
        if (QAction* a = aceptar_.value(it.key()))
            a->setToolTip(it.value());
    aceptar_.value(7)->setText(captions.validate);
    for (QAction* a : {aceptar_.value(1), aceptar_.value(3), aceptar_.value(5), aceptar_.value(9), aceptar_.value(11),
                       aceptar_.value(13)})
        a->setText(QString());
    for (int a = 1; a <= 4; ++a)
        aparells_.value(a)->setToolTip(captions.apparatusTips.value(a + 1));
    showNoScoreButton();

    LbApaAfaD->setText(QStringLiteral("D"));
    LbApaAfaE->setText(QStringLiteral("E"));
    LbApaAfaP->setText(Texts::get(text::Penalty));
    LbApaAfaT->setText(captions.total);
    // Each caption centred over its box, at least as wide as its text in this language.
    const std::array<std::pair<QLabel*, QLineEdit*>, 4> extraColumns{
        {{LbApaAfaD, TxApaAfaD}, {LbApaAfaE, TxApaAfaE}, {LbApaAfaP, TxApaAfaP}, {LbApaAfaT, TxApaAfaT}}};
    for (const auto& [caption, box] : extraColumns) {
        const int width = std::max(box->width(), caption->fontMetrics().horizontalAdvance(caption->text()) + px(60));
        caption->setGeometry(box->x() + (box->width() - width) / 2, caption->y(), width, caption->height());
    }
}

void EntryPanel::setStation(const StationOptions& station)
{
    desk_.setStation(station);
    desk_.setScoring(ScoringOptions::fromState(state_));
    showETyping();
    if (desk_.modePas() == ModePas::Manual || desk_.modePas() == ModePas::Automatic)
        desk_.setModePas(station.pasarOrdrePas ? ModePas::Automatic : ModePas::Manual);
    const bool automatic = desk_.modePas() == ModePas::Automatic;
    for (int i : {1, 3, 5, 9, 11, 13})
        aceptar_.value(i)->setEnabled(!automatic && (i == 1 || i == 3 || i == 11 || i == 13 || desk_.hasPerformance()));
    const bool noScore = !(station.modeJurat == 2 || station.rolTerminal == 2 ||
                           (station.rolTerminal == 3 && state_.OpcioXarxaMobil >= 2));
    aceptar_.value(17)->setEnabled(noScore);
    for (int a = 1; a <= 4; ++a)
        aparells_.value(a)->setEnabled(!station.hidden(a));
}

QString EntryPanel::numberText() const { return TxNum->isVisible() ? TxNum->text() : QString(); }

void EntryPanel::focusNumberBox()
{
    if (!TxNum->isVisible())
        return;
    TxNum->setFocus(Qt::OtherFocusReason);
    // Given while the window is not active (a message or a dialog just closed), the focus comes
    // with the window's activation, which leaves the text as it is: a number the program put
    // there, not typed since, is selected now, so that the next number replaces it.
    if (!TxNum->window()->isActiveWindow() && !numberTyped_)
        TxNum->selectAll();
}

void EntryPanel::focusAfterDisplay()
{
    // A score being typed keeps its box: the number box's focus would validate it.
    if (desk_.notaModificada())
        return;
    const bool secondShown = TxExp[1]->isVisible();
    const bool firstEmpty = TxExp[0]->text().isEmpty();
    if (secondShown && TxExp[1]->text().isEmpty() && !firstEmpty) {
        TxExp[1]->setFocus(Qt::OtherFocusReason);
        return;
    }
    // An apparatus computer goes on typing in its D box.
    if (desk_.station().rolTerminal == 3 && (secondShown || firstEmpty) && TxExp[0]->isVisible()) {
        TxExp[0]->setFocus(Qt::OtherFocusReason);
        return;
    }
    focusNumberBox();
}

bool EntryPanel::takeFocusFromList()
{
    const StationOptions& station = desk_.station();
    const bool automatic = station.pasarOrdrePas || desk_.modePas() == ModePas::Automatic;
    if (desk_.notaModificada() || !(automatic || station.bloqueigNotes))
        return false;
    // Where the gymnast is scored in the list's cells (no order of passage or no jury, or her
    // apparatus scored in the list) the list keeps the focus.
    if (state_.HiHaOrdrePas.value_or(0) != 1 || state_.HiHaJurat != 1 || scoredInList_)
        return false;
    if (TxExp[0]->isVisible())
        TxExp[0]->setFocus(Qt::OtherFocusReason);
    else if (TxNum->isVisible())
        focusNumberBox();
    else
        return false;
    return true;
}

bool EntryPanel::hasPendingScore() const
{
    // A computer typing only some judges' values never validates: once they are saved nothing
    // is pending there, whatever was typed before the save.
    if (desk_.station().modeJurat == 2 && !desk_.hasUnsavedValues())
        return false;
    return desk_.notaModificada() && aceptar_.value(7)->isEnabled();
}

bool EntryPanel::validatePending(bool holdPass) { return validateOnLeaving(holdPass); }

bool EntryPanel::validateOnLeaving(bool holdPass)
{
    if (!hasPendingScore() || busy_)
        return true;
    // Where only some judges' values are typed, the check of the box being typed saves them, or
    // says why it could not: nothing more is tried.
    const bool savedByCheck = editing_ && desk_.station().modeJurat == 2;
    finishEditing();
    if (savedByCheck)
        return !desk_.hasUnsavedValues();
    if (desk_.validatedScoreChanged()) {
        if (!mayLeaveChangedScore()) {
            focusTypedBox();
            return false;
        }
        return true;
    }
    if (holdPass && desk_.modePas() == ModePas::Automatic)
        desk_.setModePas(ModePas::Held);
    const ValidationResult v = runValidation(false);
    handleValidation(v);
    // Where only some judges' values are typed, only a save that failed (and said so) keeps the
    // user: the values are stored, or the row was validated elsewhere and takes none from here.
    if (desk_.station().modeJurat == 2)
        return v.kind != ValidationResult::Kind::Failed;
    return !desk_.notaModificada();
}

bool EntryPanel::mayLeaveChangedScore()
{
    if (!desk_.validatedScoreChanged())
        return true;
    const Answer a = Prompter::current().yesNoCancel(
        Texts::get(text::ChangedScoreTitle),
        Texts::join({Texts::get(text::ChangedScoreQuestion).arg(desk_.caption()), Texts::get(text::ChangedScoreChoices)}),
        Answer::Cancel);
    if (a == Answer::Yes) {
        const bool clicked = numberClicked_;
        handleValidation(runValidation(false));
        numberClicked_ = clicked;
        return !desk_.notaModificada();
    }
    if (a == Answer::No) {
        restoreStored();
        return true;
    }
    return false;
}

void EntryPanel::focusTypedBox()
{
    if (typedBox_ && canTakeFocus(typedBox_)) {
        if (boxes_.contains(typedBox_.data()))
            focusBox(boxes_.value(typedBox_.data()));
        else
            typedBox_->setFocus(Qt::OtherFocusReason);
        return;
    }
    focusBox(editingBox_.kind == BoxKind::None ? BoxId::d(0) : editingBox_);
}

void EntryPanel::restoreStored()
{
    if (!desk_.hasPerformance())
        return;
    editing_ = false;
    unchecked_ = false;
    canviD_ = canviE_ = dTyped_ = false;
    if (FrND->isVisible())
        FrND->hide();
    desk_.restoreStored();
    showValues();
    for (size_t r = 0; r < 2; ++r)
        LbCtC[r]->setVisible(TxExp[r]->isVisible() && !LbCtC[r]->text().isEmpty());
    for (QLabel* l : {LbExp, LbPen, LbTotal})
        highlight(l, false);
    for (QLabel* l : LbJutges)
        highlight(l, false);
    if (auto* b = qobject_cast<QLineEdit*>(QApplication::focusWidget()); b && boxes_.contains(b)) {
        if (boxes_.value(b).kind != BoxKind::Total)
            scoreBoxFocusIn(boxes_.value(b));
        b->selectAll();
    }
}

void EntryPanel::showETyping()
{
    if (!LbTipusE)
        return;
    const ScoringOptions& o = desk_.scoring();
    const bool deduction = o.convertsDeduction() || o.codi2005 || o.ageFig || o.notaEDeduccio;
    LbTipusE->setText(Texts::get(deduction ? text::ETypedAsDeduction : text::ETypedAsScore));
    placeETyping();
}

void EntryPanel::placeETyping()
{
    // Its text ends just before the first E caption when the room from the D caption's letter
    // (or from the panel's edge, without a D column) holds it. A computer without the D column
    // has the E column at the panel's edge and no penalty or total captions: there the text
    // follows the last E caption.
    auto textRight = [](const QLabel* centred) {
        const QString shown = QString(centred->text()).remove(QLatin1Char('&'));
        return centred->x() + (centred->width() + QFontMetrics(centred->font()).horizontalAdvance(shown)) / 2;
    };
    const int width = QFontMetrics(LbTipusE->font()).horizontalAdvance(LbTipusE->text()) + px(90);
    const int end = px(layout_.rows[0].eLeft + 230);
    const int from = LbExp->isVisibleTo(FrNotes) ? textRight(LbExp) + px(30) : 0;
    if (end - width >= from) {
        LbTipusE->setGeometry(end - width, LbTipusE->y(), width, LbTipusE->height());
        LbTipusE->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return;
    }
    int after = end;
    for (const QLabel* caption : LbJutges)
        if (caption->isVisibleTo(FrNotes))
            after = std::max(after, textRight(caption) + px(90));
    LbTipusE->setGeometry(after, LbTipusE->y(), width, LbTipusE->height());
    LbTipusE->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void EntryPanel::refuseNumberKey()
{
    beep();
    // Seen as well as heard: the box flashes and says what it takes. After a point or a comma
    // (score keys typed into the number box) it stays red: what it holds is no number to call.
    TxNum->setStyleSheet(RefusedNumberStyle);
    if (!numberScoreKey_)
        QTimer::singleShot(400, TxNum, [this] {
            if (!numberScoreKey_)
                TxNum->setStyleSheet(QString());
        });
    QToolTip::showText(TxNum->mapToGlobal(QPoint(0, TxNum->height())),
                       Texts::get(numberScoreKey_ ? text::NumberBoxScoreKey : text::NumberBoxDigits), TxNum);
}

void EntryPanel::judgeNumberBox(const QString& text)
{
    const bool scoreKey = text.contains(QLatin1Char('.')) || text.contains(QLatin1Char(','));
    if (scoreKey == numberScoreKey_)
        return;
    numberScoreKey_ = scoreKey;
    TxNum->setStyleSheet(scoreKey ? RefusedNumberStyle : QString());
    if (!scoreKey)
        QToolTip::hideText();
}

KeyVerdict EntryPanel::numberVerdict(QChar key)
{
    if (key == QLatin1Char('\b') || (key >= QLatin1Char('0') && key <= QLatin1Char('9')))
        return KeyVerdict::take(key);
    return {std::nullopt, [this] { refuseNumberKey(); }, {}};
}

KeyVerdict EntryPanel::scoreBoxVerdict(const BoxId& id, QChar key, const QString& kept) const
{
    const KeyOutcome o = scoreKey(key, id.kind, desk_.typingRefused(), kept, false);
    switch (o.action) {
    case KeyAction::Type:
        return KeyVerdict::take(o.character);
    case KeyAction::Permission:
        return permissionRefusal();
    default:
        // Enter and the keypad's commands are keys, not text: in a paste they are refused.
        return KeyVerdict::beep();
    }
}

bool EntryPanel::keepDAboveTen(const QString& d)
{
    const ScoringOptions& o = desk_.scoring();
    if (d.isEmpty() || o.notaMaximaD != 0 || o.codi2005 || o.ageFig || cutMilli(d) <= 10000)
        return true;
    beep();
    return Prompter::current().yesNo(Texts::get(text::ControlData), Texts::get(text::DAboveTen).arg(d), Answer::No) ==
           Answer::Yes;
}

void EntryPanel::apparatusClicked(int aparell)
{
    if (busy_)
        return;
    finishEditing();
    // A number typed since the last call: her performance on that apparatus (with its stored
    // score, to look at or correct), or nobody. Nothing typed: the next performance of the
    // apparatus.
    if (numberTyped_ && numberScoreKey_) {
        // Score keys went into the number box: nobody is called from it.
        refuseNumberKey();
        focusNumberBox();
        return;
    }
    std::optional<qint64> typed;
    const QString text = TxNum->text().trimmed();
    if (numberTyped_ && !text.isEmpty()) {
        bool isNumber = false;
        const qint64 num = text.toLongLong(&isNumber);
        typed = isNumber ? num : -1;
    }
    const MoveResult m = desk_.callApparatus(aparell, typed);
    if (m.stopped) {
        focusBox(BoxId::total(0));
        return;
    }
    if (m.noRow) {
        // Nobody was loaded: the box shows again who the panel holds, ready for another number.
        TxNum->setText(desk_.shownNumber());
        numberTyped_ = false;
        focusNumberBox();
        TxNum->selectAll();
        return;
    }
    if (m.moved)
        columnaAparell_ = listColumnOf(aparell);
    afterMove(m);
}

std::optional<ValidationResult> EntryPanel::validateForServer(const CallRequest& call, qint64 key)
{
    if (busy_ || unchecked_ || desk_.notaModificada())
        return std::nullopt;
    ValidationResult v;
    {
        const QScopedValueRollback<bool> hold(busy_, true);
        numberTyped_ = false;
        columnaAparell_ = call.columnaAparell;
        TxNum->setText(call.number);
        FrND->hide();
        const CallResult called = desk_.call(call);
        busy_ = false;
        afterCall(called);
        if (!desk_.hasPerformance() || desk_.performance().key != key)
            return std::nullopt;
        busy_ = true;
        // What the call left in its boxes is no typing of the operator's.
        editing_ = false;
        v = desk_.validateForServer();
    }
    // Several performances may be validated in a row: the pass runs now, not after them all.
    const bool pass = v.passNext;
    ValidationResult shown = v;
    shown.passNext = false;
    handleValidation(shown);
    if (pass)
        afterMove(desk_.walk());
    return v;
}

void EntryPanel::callNextPerformance()
{
    BuscarSeguentOrdrePas(db_, desk_.station(), state_);
    if (state_.HiHaOrdrePas.value_or(0) == 1 && state_.SeguentNum)
        callNumber(QString::number(*state_.SeguentNum));
}

void EntryPanel::followRenumbering(const QHash<qint64, int>& numbers)
{
    bool isNumber = false;
    if (const qint64 extra = extraNumber_.toLongLong(&isNumber); isNumber && numbers.contains(extra))
        extraNumber_ = QString::number(numbers.value(extra));
    if (!desk_.hasPerformance() || !numbers.contains(desk_.performance().num))
        return;
    const QString old = QString::number(desk_.performance().num);
    desk_.followNewNumber(numbers.value(desk_.performance().num));
    // A number being typed into the number box stays there.
    if (!numberTyped_ || TxNum->text().trimmed() == old)
        TxNum->setText(QString::number(desk_.performance().num));
    showStrip();
}

void EntryPanel::followRename(qint64 number, const QString& name)
{
    desk_.followNewName(number, name);
    // The strip shows the list's gymnast (the maximised list) or the one loaded: hers or not.
    const QString shown = QString::number(number) + QStringLiteral("   ");
    if (LbNom->text().startsWith(shown) && LbNom->text() != shown + name)
        LbNom->setText(shown + name);
}

void EntryPanel::showEntry(bool panels, bool emptyPanel)
{
    panels_ = panels;
    if (emptyPanel && !desk_.hasPerformance())
        applyLayout();
    FrNotes->setVisible(panels && (emptyPanel || (desk_.hasPerformance() && layout_.panelShown)));
    PnNavegar->setVisible(panels);
}

void EntryPanel::callNumber(const QString& number, int columnaAparell)
{
    if (busy_)
        return;
    if (number.trimmed().isEmpty()) {
        // Nobody to call: the box keeps the focus, and stays as it is for the number to come.
        if (!quiet_)
            focusNumberBox();
        return;
    }
    finishEditing();
    if (!mayLeaveChangedScore()) {
        TxNum->setText(desk_.shownNumber());
        focusTypedBox();
        return;
    }
    busy_ = true;
    numberTyped_ = false;
    columnaAparell_ = columnaAparell;
    TxNum->setText(number.trimmed());
    FrND->hide();
    const CallResult r = desk_.call({number, columnaAparell});
    busy_ = false;
    afterCall(r);
    // A call that leaves the number box with the focus (a number that does not exist, an
    // apparatus not scored here) shows there who is called again: selected, so that the next
    // number typed replaces it instead of being added to it. The box may get the focus back only
    // when the window is active again, after the message closed: it is the window's focus.
    if (TxNum->window()->focusWidget() == TxNum)
        TxNum->selectAll();
}

void EntryPanel::callFromList(const QString& number, int columnaAparell)
{
    const QScopedValueRollback<bool> fromList(fromList_, true);
    callNumber(number, columnaAparell);
}

void EntryPanel::refreshShown()
{
    if (busy_ || unchecked_ || desk_.notaModificada() || !desk_.hasPerformance())
        return;
    const Performance& shown = desk_.performance();
    // The very row shown: nothing else is loaded, whatever is handled here.
    const CallRequest request(QString::number(shown.num), listColumnOf(shown.aparell), shown.ordrepas, true);
    // A number being typed into the number box stays there.
    const QString typed = TxNum->text();
    const int cursor = TxNum->cursorPosition();
    const bool typedSinceCall = numberTyped_;
    const bool scoreKey = numberScoreKey_;
    CallResult r;
    {
        const QScopedValueRollback<bool> hold(busy_, true);
        r = desk_.call(request);
    }
    if (r.kind == CallResult::Kind::Empty)
        return; // the row is gone: the panel shows what it showed
    {
        const QScopedValueRollback<bool> quiet(quiet_, true);
        afterCall(r);
    }
    if (typedSinceCall) {
        TxNum->setText(typed);
        TxNum->setCursorPosition(cursor);
        numberTyped_ = true;
        numberScoreKey_ = scoreKey;
    }
}

bool EntryPanel::keepTypedUnvalidated()
{
    if (busy_ || !desk_.hasPerformance() || !desk_.notaModificada())
        return false;
    finishEditing();
    if (desk_.validatedScoreChanged() || !desk_.saveValues())
        return false;
    desk_.setNotaModificada(false);
    refreshShown();
    focusNumberBox();
    return true;
}

ApparatusJury EntryPanel::juryOf(int aparell) const
{
    if (aparell < 1 || aparell > 4)
        return {};
    const auto& c = state_.CensJutges[static_cast<size_t>(aparell)];
    return {c[0] != 0, c[2]};
}

PanelContent EntryPanel::content() const
{
    PanelContent c;
    c.layout = layout_;
    c.values = desk_.values();
    c.control = desk_.performance().control;
    return c;
}

void EntryPanel::afterCall(const CallResult& result, bool placeFocusAfter)
{
    numberTyped_ = false;
    if (desk_.hasPerformance())
        TxNum->setText(QString::number(desk_.performance().num));
    else if (result.kind == CallResult::Kind::UnknownNumber)
        TxNum->setText(desk_.shownNumber());
    else if (result.kind == CallResult::Kind::InList && !result.number.isEmpty())
        TxNum->setText(result.number); // she has no performance (a resting gymnast reached by a jump)
    const bool automatic = desk_.modePas() == ModePas::Automatic;
    switch (result.kind) {
    case CallResult::Kind::Empty:
        if (!quiet_)
            focusNumberBox();
        return;
    case CallResult::Kind::UnknownNumber:
        if (desk_.hasPerformance() && layout_.panelShown)
            afterCall({CallResult::Kind::Loaded, false, desk_.shownNumber(), -1, false});
        if (!quiet_)
            focusNumberBox();
        return;
    case CallResult::Kind::InList: {
        scoredInList_ = true;
        applyLayout();
        FrNotes->hide();
        for (int i : {5, 7, 9})
            aceptar_.value(i)->setEnabled(desk_.hasPerformance() && (!automatic || i == 7));
        showStrip();
        if (quiet_)
            return;
        // A row chosen in the list for a gymnast outside the order of passage keeps its cell, and
        // the list keeps the focus where she is scored.
        const int column = fromList_ && !desk_.hasPerformance() ? -1 : result.listColumn;
        emit gymnastCalled(desk_.shownNumber().isEmpty() ? result.number : desk_.shownNumber(), column,
                           result.focusList);
        if (desk_.hasPerformance() && state_.HiHaJurat == 1)
            emit performanceCalled();
        if (!result.focusList && !fromList_)
            focusNumberBox();
        return;
    }
    case CallResult::Kind::Loaded:
        break;
    }
    scoredInList_ = false;
    applyLayout();
    // Over the maximised list the call leaves the entry panel closed: F5 shows it.
    FrNotes->setVisible(panels_);
    showValues();
    showStrip();
    showProgress();
    showNoScoreButton();
    readExtraApparatus();
    const bool apparatusComputer =
        desk_.station().rolTerminal == 3 ||
        valWhole<int>(Settings::get(QStringLiteral("LlistatCompe"), QStringLiteral("Terminal"))) == 3;
    aceptar_.value(7)->setEnabled(true);
    for (int i : {5, 9})
        aceptar_.value(i)->setEnabled(!apparatusComputer && !automatic);
    if (quiet_)
        return;
    // The list follows her: on her apparatus beside the entry panel, on its first column when the
    // panel stays closed.
    emit gymnastCalled(QString::number(desk_.performance().num), panels_ ? layout_.listColumn : 0, false);
    if (panels_ && placeFocusAfter)
        placeFocus(true);
    emit performanceCalled();
}

void EntryPanel::applyLayout()
{
    // Nothing loaded: no box shows (the entry panel of the restricted layout stands empty).
    const bool loaded = desk_.hasPerformance();
    const int aparell = loaded ? desk_.performance().aparell : 0;
    layout_ = loaded ? DisposarPanellNotes(aparell, desk_.secondRowWanted(), juryOf(aparell), desk_.station())
                     : PanelLayout{};
    LbSalt[0]->setVisible(layout_.vaultCaptions);
    LbSalt[1]->setVisible(layout_.vaultCaptions);
    LbExp->setVisible(layout_.dCaption);
    // The E heading stands over the E column: without an E function here both go, and the
    // penalty takes their place.
    const bool eHeading = layout_.rows[0].eColumn;
    bool anyE = false;
    for (int i = 0; i < 6; ++i) {
        LbJutges[static_cast<size_t>(i)]->setVisible(eHeading && layout_.eCaptions[static_cast<size_t>(i)]);
        anyE = anyE || layout_.eCaptions[static_cast<size_t>(i)];
    }
    LbTipusE->setVisible(eHeading && anyE);
    LbPen->setVisible(layout_.rows[0].penalty);
    LbTotal->setVisible(layout_.rows[0].total);
    for (int r = 0; r < 2; ++r) {
        const PanelRow& row = layout_.rows[static_cast<size_t>(r)];
        const auto rr = static_cast<size_t>(r);
        TxExp[rr]->setVisible(row.shown && row.d);
        LbCtC[rr]->setVisible(row.shown && row.d && !LbCtC[rr]->text().isEmpty());
        auto& e = r == 0 ? TxJutges : TxJutges2;
        for (int i = 0; i < 6; ++i) {
            QLineEdit* box = e[static_cast<size_t>(i)];
            box->setVisible(row.shown && row.eColumn && row.e[static_cast<size_t>(i)]);
            box->move(px(row.eLeft + EBoxLeft[i]), box->y());
            if (r == 0)
                LbJutges[static_cast<size_t>(i)]->move(px(row.eLeft + ECaptionLeft[i] - 100),
                                                       LbJutges[static_cast<size_t>(i)]->y());
        }
        LbNE[rr]->setVisible(row.shown && row.total);
        LbNE[rr]->move(px(row.eLeft + 4920), LbNE[rr]->y());
        TxPenal[rr]->setVisible(row.shown && row.penalty);
        TxPenal[rr]->move(px(row.penaltyLeft + 150), TxPenal[rr]->y());
        if (r == 0)
            LbPen->move(px(row.penaltyLeft - 150), LbPen->y());
        TxNota[rr]->setVisible(row.shown && row.total);
    }
    placeETyping();
    if (layout_.picture > 0)
        ImApa->setPixmap(toolbarPicture(6 + layout_.picture).pixmap(ImApa->size()));
    if (loaded)
        desk_.setNotaModificada(false);
}

void EntryPanel::showValues()
{
    const EntryValues& v = desk_.values();
    for (int r = 0; r < 2; ++r) {
        const ScoreRow& row = v.rows[static_cast<size_t>(r)];
        const auto rr = static_cast<size_t>(r);
        // A box the operator has just entered keeps its selection when its value is the same.
        showBoxText(TxExp[rr], row.d);
        auto& e = r == 0 ? TxJutges : TxJutges2;
        for (int i = 0; i < 6; ++i)
            showBoxText(e[static_cast<size_t>(i)], row.e[static_cast<size_t>(i)]);
        showBoxText(TxPenal[rr], row.penalty);
        showBoxText(TxNota[rr], row.total);
        LbNE[rr]->setText(row.eLabel);
        LbCtC[rr]->setText(row.dTyped);
        LbCtC[rr]->setVisible(!TxExp[rr]->isHidden() && !row.dTyped.isEmpty());
    }
}

void EntryPanel::showStrip() { showGymnastStrip(desk_.caption(), desk_.strip()); }

void EntryPanel::showGymnastStrip(const QString& caption, const GymnastStrip& s)
{
    if (s.picture > 0)
        ImApa->setPixmap(toolbarPicture(6 + s.picture).pixmap(ImApa->size()));
    else
        ImApa->clear();
    LbNom->setText(caption);
    LbPunts->setText(s.points);
}

void EntryPanel::showProgress()
{
    if (!desk_.hasPerformance())
        return;
    try {
        const RotationProgress p = CONTROLROTACIO(db_, desk_.performance().subdivisio, desk_.performance().rotacio);
        LbSub->setText(p.subdivision);
        LbRot->setText(p.rotation);
        LbPortemRot->setText(p.missing);
    } catch (const DbError&) {
        reportFailure(QStringLiteral("EntryPanel::showProgress"), FailureReport::LogOnly);
    }
}

void EntryPanel::showNoScoreButton()
{
    QAction* b = aceptar_.value(17);
    if (!b)
        return;
    const bool marked = desk_.hasPerformance() && desk_.performance().noPuntuar;
    b->setText(marked ? QStringLiteral("     ") + Texts::get(text::Score)
                      : QStringLiteral("No ") + Texts::get(text::Score) + QLatin1Char(' '));
    b->setIcon(style()->standardIcon(marked ? QStyle::SP_DialogCancelButton : QStyle::SP_DialogApplyButton));
}

QLineEdit* EntryPanel::box(const BoxId& id) const
{
    const auto r = static_cast<size_t>(id.row == 1 ? 1 : 0);
    switch (id.kind) {
    case BoxKind::Number:
        return TxNum;
    case BoxKind::D:
        return TxExp[r];
    case BoxKind::E:
        return (r == 0 ? TxJutges : TxJutges2)[static_cast<size_t>(std::clamp(id.index, 0, 5))];
    case BoxKind::Penalty:
        return TxPenal[r];
    case BoxKind::Total:
        return TxNota[r];
    case BoxKind::Counter:
        return FrND->TxND[0];
    default:
        return nullptr;
    }
}

int EntryPanel::typingRow() const
{
    // The second vault is typed in its own row: the row of the box typed last, or the second
    // vault's once the first is validated.
    if (!layout_.rows[1].shown)
        return 0;
    if (editingBox_.kind != BoxKind::None && editingBox_.kind != BoxKind::Number && editingBox_.kind != BoxKind::Counter)
        return editingBox_.row == 1 ? 1 : 0;
    return desk_.hasPerformance() && desk_.performance().control == 2 ? 1 : 0;
}

bool EntryPanel::focusBackToEntry()
{
    if (desk_.notaModificada()) {
        // Back to the first empty box of the score being typed.
        focusBox(TORNARATXNOTES(content(), typingRow()));
        return true;
    }
    if (TxExp[0]->isVisible()) {
        if (LbPunts->isVisible() && !LbPunts->text().isEmpty())
            focusNumberBox();
        else
            TxExp[0]->setFocus(Qt::OtherFocusReason);
        return true;
    }
    if (!TxNum->isVisible())
        return false;
    focusNumberBox();
    return true;
}

void EntryPanel::focusBox(const std::optional<BoxId>& id)
{
    if (!id)
        return;
    if (id->kind == BoxKind::Number) {
        focusNumberBox();
        return;
    }
    if (QLineEdit* b = box(*id); b && b->isVisible()) {
        if (b->hasFocus()) {
            // Already there (the same box of another performance): taken again as a new visit,
            // its text selected so that what is typed replaces it.
            scoreBoxFocusIn(*id);
            return;
        }
        b->setFocus(Qt::OtherFocusReason);
    }
}

void EntryPanel::placeFocus(bool afterACall)
{
    if (!FrNotes->isVisible())
        return;
    const PanelContent c = content();
    const bool back = desk_.takeReturnToNumber();
    const EntryFocus::Placement p =
        focus_.place(c, desk_.performance().aparell, !FrNotes->isVisible(), columnaAparell_, back);
    if (p.listColumn)
        emit gymnastCalled(QString::number(desk_.performance().num), *p.listColumn, false);
    if (!p.focus && p.placing && afterACall) {
        // No D box and no E - 1 box typed here: the call's own first box (the first E box shown).
        focusBox(focusAfterCall(c));
        return;
    }
    if (!p.focus) {
        // The focus stays where it is. A score box that has it shows the performance just
        // called: it is visited anew (checked when left, its text replaced by what is typed).
        if (auto* b = qobject_cast<QLineEdit*>(QApplication::focusWidget()); afterACall && b && boxes_.contains(b))
            scoreBoxFocusIn(boxes_.value(b));
        return;
    }
    if (back || !afterACall)
        focusBox(p.focus);
    else
        focusBox(focusAfterCall(c).value_or(*p.focus));
}

ValidationResult EntryPanel::runValidation(bool pressed)
{
    // An open element counter is closed first, as its close mark closes it: the counted D is
    // what is validated.
    closeCounterFirst();
    // Its questions let events through: no other validation of the panel, and no network timer,
    // may start inside them.
    const QScopedValueRollback<bool> hold(busy_, true);
    return pressed ? desk_.pressValidate() : desk_.validate();
}

void EntryPanel::handleValidation(const ValidationResult& v)
{
    using Kind = ValidationResult::Kind;
    switch (v.kind) {
    case Kind::Cancelled:
    case Kind::DMissing:
    case Kind::EMissing:
    case Kind::Failed:
        focusBox(v.focus);
        return;
    case Kind::ValuesSaved:
        // Saved where only some judges' values are typed: the move asked for goes ahead.
        if (v.passNext)
            afterMove(desk_.walk());
        return;
    default:
        break;
    }
    if (v.returnedToPending && desk_.hasPerformance())
        emit returnedToPending(desk_.performance().key, desk_.performance().num, desk_.performance().aparell);
    showValues();
    showStrip();
    showProgress();
    showNoScoreButton();
    if (v.validated || v.kind == Kind::FirstVault) {
        emit scoreStored(desk_.performance().num, desk_.performance().categoria);
        if (desk_.hasPerformance())
            emit validatedHere(desk_.performance().key, desk_.performance().control);
    }
    if (v.showOnDisplay)
        emit displayRequested(static_cast<int>(desk_.performance().num), desk_.performance().aparell);
    busy_ = true; // the number box's focus must not validate again
    // A click on the number box keeps the focus there: the next number is typed into it.
    focusBox(numberClicked_ ? BoxId::number() : v.focus);
    busy_ = false;
    // The pass is part of the validation: it starts from the performance just validated and is
    // done before the keys typed next are read (they call, or score, what follows it).
    if (v.passNext)
        afterMove(desk_.walk());
}

bool EntryPanel::typingNumber() const { return numberTyped_ && TxNum->hasFocus() && !TxNum->text().isEmpty(); }

void EntryPanel::followReplay(const CallResult& call, const std::optional<ValidationResult>& validation)
{
    // The performance is shown without the focus going into its boxes: the keys typed next are
    // the operator's own, for a call of her own.
    afterCall(call, false);
    if (validation) {
        ValidationResult shown = *validation;
        shown.passNext = false;
        shown.focus = BoxId::number();
        handleValidation(shown);
    }
    if (TxNum->isVisible()) {
        focusNumberBox();
        TxNum->selectAll();
    }
}

void EntryPanel::followDesk(const std::optional<MoveResult>& move, const std::optional<ValidationResult>& validation,
                            const std::optional<BoxId>& focus)
{
    if (validation) {
        handleValidation(*validation);
    } else {
        showValues();
        showStrip();
        showProgress();
    }
    if (move)
        afterMove(*move);
    if (focus && !move)
        focusBox(*focus);
}

void EntryPanel::afterMove(const MoveResult& move)
{
    if (move.stopped && move.validation) {
        // The score typed stays: back to it, as its validation says.
        focusBox(move.validation->focus);
        return;
    }
    if (move.atEnd)
        beep();
    if (move.moved)
        afterCall(move.call);
}

void EntryPanel::passStep(ModePas mode)
{
    if (!TxNum->isVisible() || desk_.modePas() != ModePas::Manual)
        return;
    desk_.setModePas(mode);
    finishEditing();
    // Where only some judges' values are typed, values all saved leave nothing to wait for.
    const bool savedOnly = desk_.station().modeJurat == 2 && !hasPendingScore();
    if (desk_.notaModificada() && !savedOnly) {
        // The validation moves on. It is asked for here, once: the number box's focus would
        // ask for it again after a Cancel.
        const bool running = busy_;
        {
            const QScopedValueRollback<bool> quiet(busy_, true);
            focusNumberBox();
        }
        if (running)
            return; // the validation under way carries the request, or drops it
        if (hasPendingScore())
            validatePending(false);
        // Not carried out by a validation (none ran, or the operator stayed at a question): the
        // request goes, and the keys and buttons ask anew.
        if (desk_.modePas() == mode)
            desk_.setModePas(ModePas::Manual);
        return;
    }
    afterMove(desk_.walk());
    focusBox(BoxId::d(0));
}

void EntryPanel::aceptarClicked(int index)
{
    if (busy_)
        return;
    const QPointer<QLineEdit> typed = editing_ && index != 19 ? box(editingBox_) : nullptr;
    if (index != 19)
        finishEditing();
    // A command that does not act while a score is typed leaves the focus in the box it checked:
    // the box is visited anew, still the one being typed.
    const auto stillTyped = qScopeGuard([this, typed] {
        if (typed && typed->hasFocus() && boxes_.contains(typed.data()))
            scoreBoxFocusIn(boxes_.value(typed.data()));
    });
    switch (index) {
    case 1:
    case 13:
        if (!desk_.notaModificada()) {
            const MoveResult m = desk_.jump(index == 13);
            afterMove(m);
            // The jump done, a beep tells that she was called.
            if (m.moved)
                beep();
        }
        break;
    case 3:
        passStep(ModePas::Previous);
        break;
    case 11:
        passStep(ModePas::Next);
        break;
    case 5:
    case 9:
        if (!desk_.notaModificada()) {
            const MoveResult m = desk_.moveApparatus(index == 9);
            if (m.moved) {
                afterCall(m.call);
            }
        }
        break;
    case 7:
        handleValidation(runValidation(true));
        break;
    case 17: {
        bool pass = false;
        if (desk_.toggleNoScore(&pass)) {
            showNoScoreButton();
            showProgress();
            if (pass)
                afterMove(desk_.walk());
        }
        break;
    }
    case 19:
        showExtraApparatus(aceptar_.value(19)->isChecked());
        break;
    default:
        break;
    }
}

QLabel* EntryPanel::captionOf(const BoxId& id) const
{
    switch (id.kind) {
    case BoxKind::D:
        return LbExp;
    case BoxKind::E:
        return LbJutges[static_cast<size_t>(std::clamp(id.index, 0, 5))];
    case BoxKind::Penalty:
        return LbPen;
    case BoxKind::Total:
        return LbTotal;
    default:
        return nullptr;
    }
}

void EntryPanel::highlight(QLabel* caption, bool on)
{
    if (!caption)
        return;
    QPalette p = caption->palette();
    p.setColor(QPalette::WindowText, on ? Highlighted : palette().color(QPalette::WindowText));
    caption->setPalette(p);
}

void EntryPanel::boxEdited(const BoxId& id, const QString& t)
{
    ScoreRow& row = desk_.values().rows[static_cast<size_t>(id.row == 1 ? 1 : 0)];
    switch (id.kind) {
    case BoxKind::D:
        row.d = t;
        canviD_ = desk_.scoring().notaMaximaD != 0;
        dTyped_ = true;
        break;
    case BoxKind::E:
        row.e[static_cast<size_t>(id.index)] = t;
        canviE_ = true;
        break;
    case BoxKind::Penalty:
        row.penalty = t;
        break;
    case BoxKind::Total:
        row.total = t;
        break;
    default:
        return;
    }
    if (id.kind != BoxKind::Total) {
        unchecked_ = true;
        // What is typed is checked when it is entered, whatever ended the box's last visit: a
        // command refused while a score is typed checks the box and leaves the focus in it.
        if (!editing_) {
            editing_ = true;
            editingBox_ = id;
            if (box(id)->hasFocus())
                highlight(captionOf(id), true);
        }
    }
    desk_.setNotaModificada(true);
}

void EntryPanel::scoreBoxFocusIn(const BoxId& id)
{
    numberClicked_ = false;
    if (id.kind != BoxKind::Total) {
        editing_ = true;
        editingBox_ = id;
        if (id.kind == BoxKind::E)
            canviE_ = false;
    }
    highlight(captionOf(id), true);
    // Selected now, in the focus change: the next key replaces the value, also when it is
    // already waiting.
    if (QLineEdit* b = box(id))
        b->selectAll();
}

void EntryPanel::finishEditing()
{
    closeCounterFirst();
    if (editing_)
        runCheck(editingBox_);
}

void EntryPanel::closeCounterFirst()
{
    if (!FrND->isVisible())
        return;
    // The focus leaves the counter for the D box, as the close mark gives it: a frame hidden with
    // the focus in one of its boxes would hand it on to the gymnast list. A focus already taken
    // elsewhere (the number box clicked) stays there.
    if (FrND->isAncestorOf(QApplication::focusWidget()))
        TxExp[0]->setFocus(Qt::OtherFocusReason);
    const QScopedValueRollback<bool> first(counterClosingFirst_, true);
    FrND->closeCounter();
}

bool EntryPanel::runCheck(const BoxId& id)
{
    editing_ = false;
    unchecked_ = false;
    const int r = id.row == 1 ? 1 : 0;
    QLineEdit* b = box(id);
    ScoreRow& row = desk_.values().rows[static_cast<size_t>(r)];
    BoxCheck c;
    switch (id.kind) {
    case BoxKind::D:
        c = checkDBox(b->text(), desk_.scoring(), canviD_, desk_.notaModificada());
        if (!b->text().isEmpty())
            canviD_ = false;
        if (dTyped_ && !c.message && !keepDAboveTen(c.text)) {
            c.text.clear();
            c.refocus = true;
        }
        dTyped_ = false;
        break;
    case BoxKind::E:
        c = checkEBox(b->text(), desk_.scoring(), canviE_);
        if (c.skipped) {
            highlight(captionOf(id), false);
            return true;
        }
        canviE_ = false;
        break;
    case BoxKind::Penalty:
        c = checkPenaltyBox(b->text(), desk_.scoring().codi2005);
        break;
    default:
        return true;
    }
    if (c.text != b->text()) {
        b->setText(c.text);
        desk_.setNotaModificada(true);
    }
    switch (id.kind) {
    case BoxKind::D:
        row.d = c.text;
        break;
    case BoxKind::E:
        row.e[static_cast<size_t>(id.index)] = c.text;
        break;
    default:
        row.penalty = c.text;
        break;
    }
    // The D as typed above the maximum is kept with the performance; without a maximum there
    // is none to keep.
    if (!c.labelCtC && id.kind == BoxKind::D && desk_.scoring().notaMaximaD == 0 && !row.dTyped.isEmpty())
        c.labelCtC = QString();
    if (c.labelCtC) {
        if (row.dTyped != *c.labelCtC) {
            row.dTyped = *c.labelCtC;
            desk_.setNotaModificada(true);
        }
        LbCtC[static_cast<size_t>(r)]->setText(*c.labelCtC);
        LbCtC[static_cast<size_t>(r)]->setVisible(!c.labelCtC->isEmpty());
    }
    tellRefusal(b, c);
    if (desk_.station().modeJurat != 2) {
        desk_.recompute(r);
        TxNota[static_cast<size_t>(r)]->setText(row.total);
        LbNE[static_cast<size_t>(r)]->setText(row.eLabel);
    } else {
        desk_.saveValues();
    }
    highlight(captionOf(id), false);
    return !c.refocus;
}

bool EntryPanel::scoreBoxKey(QLineEdit* b, const BoxId& id, QKeyEvent* key)
{
    if (key->key() == Qt::Key_Escape) {
        restoreStored();
        return true;
    }
    const bool locked = desk_.typingRefused();
    const std::optional<QChar> ch = keyCharacter(key);
    if (!ch) {
        // Editing keys without a character (Delete, arrows) do nothing on a locked row.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            return false;
        return (locked || id.kind == BoxKind::Total) && key->key() == Qt::Key_Delete;
    }
    const bool selectionCoversPoint =
        b->hasSelectedText() && (b->selectedText() == b->text() || b->selectedText().contains(QLatin1Char('.')));
    const KeyOutcome o = scoreKey(*ch, id.kind, locked, b->text(), selectionCoversPoint);
    switch (o.action) {
    case KeyAction::Type:
        if (o.character != *ch) {
            b->insert(QString(o.character));
            boxEdited(id, b->text());
            return true;
        }
        return false;
    case KeyAction::Refuse:
        beep();
        return true;
    case KeyAction::Permission:
        LimitedBox::refuse(b, permissionRefusal());
        return true;
    case KeyAction::Enter: {
        const EnterStep step =
            enterFrom(id, content(), desk_.performance().aparell, locked, desk_.station().readOnly(), desk_.station());
        if (step.openCounter) {
            openCounter();
            return true;
        }
        if (step.check && editing_)
            runCheck(id);
        if (step.focus)
            focusBox(step.focus);
        if (step.validate) {
            if (step.markModified)
                desk_.setNotaModificada(true);
            handleValidation(runValidation(false));
        }
        return true;
    }
    case KeyAction::Previous:
        passStep(ModePas::Previous);
        return true;
    case KeyAction::Next:
        passStep(ModePas::Next);
        return true;
    case KeyAction::Validate:
        if (TxNum->isVisible()) {
            if (editing_)
                runCheck(id);
            focusNumberBox();
            // The validation key: an explicit validation, also of a validated score.
            if (hasPendingScore() && !busy_)
                handleValidation(runValidation(false));
        }
        return true;
    case KeyAction::NextApparatus:
        if (desk_.modePas() != ModePas::Automatic)
            aceptarClicked(9);
        return true;
    }
    return true;
}

bool EntryPanel::numberKey(QKeyEvent* key)
{
    if (key->key() == Qt::Key_Escape) {
        if (numberScoreKey_) {
            // What was typed there goes: the box shows who the panel holds again.
            TxNum->setText(desk_.shownNumber());
            TxNum->selectAll();
            numberTyped_ = false;
        }
        restoreStored();
        return true;
    }
    const std::optional<QChar> ch = keyCharacter(key);
    if (!ch)
        return false; // navigation and editing keys
    switch (ch->unicode()) {
    case '\r':
        if (numberScoreKey_) {
            // A score typed into the number box ("2.2") is no gymnast's number (22).
            refuseNumberKey();
            return true;
        }
        if (!TxNum->text().isEmpty()) {
            callNumber(TxNum->text());
            if (!desk_.hasPerformance() || !FrNotes->isVisible())
                TxNum->selectAll();
        }
        return true;
    case '*':
        passStep(ModePas::Previous);
        return true;
    case '-':
        passStep(ModePas::Next);
        return true;
    case '/':
        if (desk_.modePas() != ModePas::Automatic)
            aceptarClicked(9);
        return true;
    case '\b':
        return false;
    default:
        if (ch->isDigit() && ch->unicode() < 128)
            return false;
        if (*ch == QLatin1Char('.') || *ch == QLatin1Char(',')) {
            // The box keeps the key, so that what stands red there is what was typed ("2.2",
            // not "22").
            TxNum->insert(QString(*ch));
            numberTyped_ = true;
        }
        refuseNumberKey();
        return true;
    }
}

bool EntryPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FrNotes && event->type() == QEvent::Resize)
        placeSizeLabels();
    if (watched == TxNum) {
        if (event->type() == QEvent::KeyPress)
            return numberKey(static_cast<QKeyEvent*>(event));
        if (event->type() == QEvent::FocusIn) {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            numberClicked_ = reason == Qt::MouseFocusReason;
            if (!focusByActivation(static_cast<QFocusEvent*>(event)) && !busy_ && hasPendingScore()) {
                // A click asks for the number box: the validation holds the automatic pass
                // and leaves the focus there. It may ask a question, so it runs once the focus
                // change is done, before the number typed next is read.
                const bool clicked = numberClicked_;
                beforeNextInput(this, [this, clicked] { validateOnLeaving(clicked); }, "TxNum GOTFOCUS");
            }
            focus_.setState(EstatEntrada::NumberBox);
        }
        return false;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        for (size_t i = 0; i < LbTam.size(); ++i) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (watched == LbTam[i] && mouse->button() == Qt::LeftButton && LbTam[i]->rect().contains(mouse->position().toPoint())) {
                emit listTextSize(static_cast<int>(i) - 1);
                return true;
            }
        }
    }
    if (watched == LbSalt[1] && event->type() == QEvent::Enter) {
        // The pointer says whether "Nº 2" can be clicked: only while the selection command is.
        const bool clickable = !selectionCommandEnabled || selectionCommandEnabled();
        LbSalt[1]->setCursor(clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
        return false;
    }
    if (watched == LbSalt[1] && event->type() == QEvent::MouseButtonPress) {
        toggleSecondVault();
        return true;
    }
    if (event->type() == QEvent::MouseButtonPress &&
        (watched == locator_ || watched == FrNotes || watched == PnNavegar || watched == LbSub || watched == LbRot ||
         watched == LbPortemRot)) {
        focusBackToEntry();
        return false;
    }
    if (watched == TxApaAfaD || watched == TxApaAfaE || watched == TxApaAfaP || watched == TxApaAfaT) {
        auto* b = static_cast<QLineEdit*>(watched);
        if (event->type() == QEvent::FocusIn) {
            if (awayBox_ == b)
                awayBox_ = nullptr;
            if (b == TxApaAfaE && !focusByActivation(static_cast<QFocusEvent*>(event)))
                extraCanviE_ = false;
            highlightExtra(b, true);
        } else if (event->type() == QEvent::FocusOut) {
            // Left for another window, the box keeps the focus there: it stays highlighted, and is
            // left when the focus comes back elsewhere.
            if (focusByActivation(static_cast<QFocusEvent*>(event)))
                awayBox_ = b;
            else
                leaveExtraBox(b);
        } else if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            const std::optional<QChar> ch = keyCharacter(key);
            if (!ch)
                return false;
            if (*ch == QLatin1Char('\r')) {
                QLineEdit* next = b == TxApaAfaD   ? TxApaAfaE
                                  : b == TxApaAfaE ? TxApaAfaP
                                  : b == TxApaAfaP ? TxApaAfaT
                                                   : nullptr;
                if (next)
                    next->setFocus(Qt::TabFocusReason);
                else
                    focusNumberBox();
                return true;
            }
            if (*ch == QLatin1Char('+')) {
                extraMark_.insert(b, true);
                focusNumberBox();
                return true;
            }
            if (b == TxApaAfaT) {
                beep();
                return true;
            }
            const KeyOutcome o = scoreKey(*ch, BoxKind::D, false, b->text(),
                                          b->hasSelectedText() && (b->selectedText() == b->text() ||
                                                                   b->selectedText().contains(QLatin1Char('.'))));
            if (o.action == KeyAction::Type) {
                if (o.character != *ch) {
                    b->insert(QString(o.character));
                    if (b == TxApaAfaE)
                        extraCanviE_ = true;
                    return true;
                }
                return false;
            }
            beep();
            return true;
        }
        return false;
    }
    const auto it = boxes_.constFind(watched);
    if (it == boxes_.constEnd())
        return QWidget::eventFilter(watched, event);
    const BoxId id = it.value();
    auto* b = static_cast<QLineEdit*>(watched);
    switch (event->type()) {
    case QEvent::KeyPress:
        return scoreBoxKey(b, id, static_cast<QKeyEvent*>(event));
    case QEvent::FocusIn:
        if (awayBox_ == b)
            awayBox_ = nullptr;
        // Back from a context menu or another window to the box being typed: nothing new was
        // typed elsewhere, and what was typed or pasted before still counts as a change.
        if (focusByActivation(static_cast<QFocusEvent*>(event)) && editing_ && editingBox_ == id) {
            highlight(captionOf(id), true);
            return false;
        }
        scoreBoxFocusIn(id);
        return false;
    case QEvent::FocusOut: {
        const auto* focus = static_cast<QFocusEvent*>(event);
        if (id.kind == BoxKind::Total) {
            // Left for a question or another program, the box keeps the focus there: it is left
            // when the focus comes back elsewhere.
            if (!leftForGood(b, focus))
                awayBox_ = b;
            else
                leaveTotalBox(b, id.row);
        } else if (editing_ && !focusByActivation(focus) && !FrND->isVisible()) {
            runCheck(id);
        }
        return false;
    }
    case QEvent::MouseButtonDblClick:
        if (id.kind == BoxKind::D && desk_.hasPerformance() && desk_.performance().aparell != 1) {
            openCounter();
            return true;
        }
        return false;
    default:
        return false;
    }
}

void EntryPanel::openCounter()
{
    if (!desk_.hasPerformance() || desk_.performance().aparell == 1)
        return;
    // The D box is left for the counter: its leave step runs (its check, its caption back to
    // black). A value it refuses keeps the focus there, and the counter stays closed.
    if (editing_ && !runCheck(editingBox_))
        return;
    editing_ = false;
    highlight(LbExp, false);
    FrND->open(desk_.values().counts, desk_.typingRefused());
}

void EntryPanel::counterClosed(std::optional<QString> d)
{
    if (FrND->locked()) {
        if (!counterClosingFirst_)
            focusBox(BoxId::e(0, 0));
        return;
    }
    desk_.values().counts = FrND->counts();
    if (counterClosingFirst_) {
        // Closed by the command that validates or leaves the score: the counted D is checked
        // into the D box now, the totals follow it, and the command places the focus.
        if (d && *d != TxExp[0]->text()) {
            TxExp[0]->setText(*d);
            boxEdited(BoxId::d(0), *d);
            runCheck(BoxId::d(0));
        }
        return;
    }
    if (!d) {
        focusBox(BoxId::d(0));
        return;
    }
    TxExp[0]->setText(*d);
    boxEdited(BoxId::d(0), *d);
    TxExp[0]->setFocus(Qt::OtherFocusReason);
    editing_ = true;
    beforeNextInput(this, [this] {
        std::optional<BoxId> next;
        const PanelRow& row = layout_.rows[0];
        for (int i = 0; i < 6 && row.eColumn; ++i)
            if (row.e[static_cast<size_t>(i)]) {
                next = BoxId::e(0, i);
                break;
            }
        if (!next)
            next = BoxId::penalty(0);
        if (desk_.station().modeJurat == 2 && desk_.performance().control != 1 && editing_)
            runCheck(BoxId::d(0));
        focusBox(next);
    }, "FrND close");
}

void EntryPanel::toggleSecondVault()
{
    if (selectionCommandEnabled && !selectionCommandEnabled())
        return;
    if (!desk_.hasPerformance() || desk_.performance().aparell != 1)
        return;
    const ScoreDesk::SecondVault s = desk_.toggleSecondVault();
    if (s.kept) {
        // The operator keeps the second vault: it is typed next, in its own row.
        focusBox(BoxId::d(1));
        return;
    }
    if (!s.changed)
        return;
    if (s.on)
        emit secondVaultColumn(true);
    else if (s.noneLeft)
        emit secondVaultColumn(false);
    applyLayout();
    showValues();
    if (s.validation.kind != ValidationResult::Kind::Nothing || s.validation.validated) {
        handleValidation(s.validation);
        return;
    }
    const EntryValues& v = desk_.values();
    if (v.rows[0].total.isEmpty())
        focusBox(BoxId::d(0));
    else if (TxExp[1]->isVisible() && v.rows[1].d.isEmpty())
        focusBox(BoxId::d(1));
    else
        focusNumberBox();
}

void EntryPanel::showExtraApparatus(bool shown)
{
    SpApaAfe->setVisible(shown);
    if (shown) {
        readExtraApparatus();
        if (canTakeFocus(TxApaAfaD))
            TxApaAfaD->setFocus(Qt::OtherFocusReason);
    } else {
        focusNumberBox();
    }
}

void EntryPanel::allowExtraApparatus(bool allowed)
{
    QAction* button = aceptar_.value(19);
    if (state_.OpcioValorApaAfa <= 0 || !button)
        return;
    if (!allowed && (button->isChecked() || !SpApaAfe->isHidden())) {
        button->setChecked(false);
        showExtraApparatus(false);
    }
    button->setEnabled(allowed);
}

void EntryPanel::keepTypedExtraValues()
{
    if (!extraEdited_ || extraNumber_.isEmpty() || extraNumber_ == desk_.shownNumber())
        return;
    extraEdited_ = false;
    bool isNumber = false;
    const qint64 num = extraNumber_.toLongLong(&isNumber);
    if (isNumber && desk_.storeExtraApparatus(num, TxApaAfaD->text(), TxApaAfaE->text(), TxApaAfaP->text()))
        emit extraValuesKept(num);
}

void EntryPanel::readExtraApparatus()
{
    keepTypedExtraValues();
    if (!SpApaAfe->isVisible())
        return;
    const QString number = desk_.shownNumber();
    // Shown again for the same gymnast, what was typed and not yet stored stays in the boxes.
    if (extraEdited_ && number == extraNumber_)
        return;
    QStringList values{QString(), QString(), QString(), QString()};
    QString name;
    try {
        const std::vector<Row> rows = db_.select(
            QStringLiteral("SELECT ApaAfaD, ApaAfaE, ApaAfaP, ApaAfaT FROM gim WHERE Dorsal = ? LIMIT 1"), {number});
        if (!rows.empty())
            for (int i = 0; i < 4; ++i)
                values[i] = rows.front()[i].toString();
        name = db_.scalar(QStringLiteral("SELECT NomApaAfa FROM Dades LIMIT 1")).toString();
    } catch (const DbError&) {
        reportFailure(QStringLiteral("EntryPanel::readExtraApparatus"), FailureReport::LogOnly);
    }
    TxApaAfaD->setText(values[0]);
    TxApaAfaE->setText(values[1]);
    TxApaAfaP->setText(values[2]);
    TxApaAfaT->setText(values[3]);
    LbNomApaAfe->setText(name);
    extraNumber_ = number;
    extraEdited_ = false;
}

void EntryPanel::extraBoxChecked(QLineEdit* b, bool store)
{
    const ScoringOptions& o = desk_.scoring();
    BoxCheck c;
    if (b == TxApaAfaD)
        c = checkApaAfaD(b->text(), o.codi2005);
    else if (b == TxApaAfaE)
        c = checkApaAfaE(b->text(), o, extraCanviE_);
    else if (b == TxApaAfaP)
        c = checkApaAfaP(b->text(), o.codi2005);
    if (b != TxApaAfaT) {
        if (!c.skipped) {
            b->setText(c.text);
            if (b == TxApaAfaE)
                extraCanviE_ = false;
        }
        tellRefusal(b, c);
        const CheckedScore t = CalcularNotaApaAfa(TxApaAfaD->text(), TxApaAfaE->text(), TxApaAfaP->text(), o);
        TxApaAfaT->setText(t.text);
    }
    if (store) {
        extraMark_.remove(b);
        storeExtraApparatus();
    }
}

void EntryPanel::leaveAwayBox(QLineEdit* b)
{
    const auto it = boxes_.constFind(b);
    if (it != boxes_.constEnd() && it.value().kind == BoxKind::Total)
        leaveTotalBox(b, it.value().row);
    else
        leaveExtraBox(b);
}

void EntryPanel::leaveTotalBox(QLineEdit* b, int row)
{
    highlight(LbTotal, false);
    const CheckedScore t = ValidarValorNota(b->text(), desk_.scoring().codi2005);
    if (!t.refused() && t.text != b->text()) {
        b->setText(t.text);
        desk_.values().rows[static_cast<size_t>(row)].total = t.text;
    }
}

void EntryPanel::leaveExtraBox(QLineEdit* b)
{
    extraBoxChecked(b, b == TxApaAfaT || extraMark_.value(b));
    highlightExtra(b, false);
}

void EntryPanel::highlightExtra(const QLineEdit* b, bool on)
{
    highlight(b == TxApaAfaD   ? LbApaAfaD
              : b == TxApaAfaE ? LbApaAfaE
              : b == TxApaAfaP ? LbApaAfaP
                               : LbApaAfaT,
              on);
    highlight(LbNomApaAfe, on);
}

KeyVerdict EntryPanel::extraVerdict(const QLineEdit* b, QChar key, const QString& kept) const
{
    if (b == TxApaAfaT)
        return KeyVerdict::beep();
    const KeyOutcome o = scoreKey(key, BoxKind::D, false, kept, false);
    return o.action == KeyAction::Type ? KeyVerdict::take(o.character) : KeyVerdict::beep();
}

void EntryPanel::storeExtraApparatus()
{
    bool isNumber = false;
    const qint64 num = (extraNumber_.isEmpty() ? desk_.shownNumber() : extraNumber_).toLongLong(&isNumber);
    if (!isNumber)
        return;
    extraEdited_ = false;
    if (const auto r = desk_.storeExtraApparatus(num, TxApaAfaD->text(), TxApaAfaE->text(), TxApaAfaP->text())) {
        TxApaAfaT->setText(r->total);
        showStrip();
        emit scoreStored(num, desk_.gymnast().categoria);
    }
}

} // namespace kta
