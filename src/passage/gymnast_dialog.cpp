/*
 * The dialog that edits one gymnast's personal data and her place in the working order, or enters
 * several new gymnasts in a row. The constructor opens the competition, fills the boxes and only
 * then connects the choosers; after that a choice of subdivision refills the lists
 * (OmplirAparells), and a list its positions (BuscarRotacio), with filling_ holding back the
 * signals the code itself causes. Boxes are checked as they are left. accept() stores the data
 * first and the place second, through a hidden OrderEditor kept until done() runs the order's
 * closing steps.
 */
#include "passage/gymnast_dialog.h"

#include "input/box_leaving.h"
#include "input/focus_return.h"
#include "input/label_follows.h"
#include "input/number_choice.h"
#include "input/typed_ahead.h"
#include "input/typed_completion.h"
#include "input/typing.h"
#include "app/window_place.h"
#include "common/busy_cursor.h"
#include "common/database.h"
#include "common/failure_guard.h"
#include "common/program_files.h"
#include "common/program_state.h"
#include "common/prompter.h"
#include "common/settings.h"
#include "common/texts.h"
#include "common/units.h"
#include "passage/captions.h"
#include "input/date_chooser.h"
#include "passage/order_editor.h"
#include "passage/passage_texts.h"
#include "passage/progress_bar.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTextOption>
#include <QVBoxLayout>
#include <optional>

namespace kta {

namespace {

QString t(int n)
{
    return Texts::get(n);
}

// Values offered while typing in box: the master list's first, then the competition's.
void offer(QLineEdit* box, const QStringList& values)
{
    // The first occurrence is kept, so the order of the sources holds. Values differing only in
    // case or in blanks count as different.
    QStringList unique;
    for (const QString& v : values)
        if (!v.trimmed().isEmpty() && !unique.contains(v))
            unique << v;
    completeTyping(box, unique);
}

// The first column of each row as text. A null database or a failed read gives an empty list, so
// that the caller can still offer what its other source holds.
QStringList column(Database* db, const QString& sql, const QVariantList& values = {})
{
    QStringList out;
    if (!db)
        return out;
    try {
        for (const Row& r : db->select(sql, values))
            out << r[0].toString();
    } catch (const DbError& e) {
        qWarning() << "gymnast dialog:" << e.message();
    }
    return out;
}

// An apostrophe typed becomes the accent the stored names use.
void acuteForApostrophe(QLineEdit* box)
{
    // textEdited reports only what the user types, so the setText below does not call this again.
    // One character replaces one, so the old cursor position still fits; setText alone would leave
    // the cursor at the end.
    QObject::connect(box, &QLineEdit::textEdited, box, [box](const QString& text) {
        if (!text.contains(QLatin1Char('\'')))
            return;
        const int at = box->cursorPosition();
        QString changed = text;
        changed.replace(QLatin1Char('\''), QChar(0x00B4));
        box->setText(changed);
        box->setCursorPosition(at);
    });
}

// Her name fitted to the position list's name column: blanks added while it prints narrower
// than 1700 twips, a last character dropped while wider than 1800; within that band it loses its
// last three characters. After 2,000 rounds it is taken as it then stands.
QString fittedName(const QString& name, const QFontMetrics& metrics)
{
    const int narrowest = twipsToPixels(1700), widest = twipsToPixels(1800);
    QString fitted = name;
    // The limit on rounds ends the case where one blank more is too wide and one character less
    // too narrow, which would otherwise alternate for ever.
    for (int round = 1; round < 2000; ++round) {
        const int width = metrics.horizontalAdvance(fitted);
        // The max keeps the length from going negative, for which left() would return the whole
        // text.
        if (width >= narrowest && width <= widest)
            return fitted.left(std::max<qsizetype>(0, fitted.size() - 3));
        if (width < narrowest)
            fitted += QLatin1Char(' ');
        else
            fitted.chop(1);
    }
    return fitted;
}

// The position list draws its entries (number, tab, name, tab, club) on fixed tab stops, so the
// names and the clubs stand in columns.
class TabbedEntries : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem o = option;
        initStyleOption(&o, index);
        const QString text = o.text;
        // The style draws the background, selection and focus without the text; the text follows
        // below with tab stops, which the style's own drawing would not apply.
        o.text.clear();
        const QWidget* view = o.widget;
        QStyle* style = view ? view->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &o, painter, view);
        const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &o, view);
        QTextOption layout(Qt::AlignLeft | Qt::AlignVCenter);
        layout.setWrapMode(QTextOption::NoWrap);
        const int first = twipsToPixels(700);
        // The stops stand at 700 and 700 + 1900 = 2600 twips. fittedName ends within 1800 twips,
        // so a fitted name stays clear of the club's column.
        layout.setTabs({QTextOption::Tab(first, QTextOption::LeftTab),
                        QTextOption::Tab(first + twipsToPixels(1900), QTextOption::LeftTab)});
        painter->save();
        painter->setFont(o.font);
        painter->setPen(o.palette.color(o.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled,
                                        o.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        painter->setClipRect(area);
        painter->drawText(QRectF(area), text, layout);
        painter->restore();
    }
};

} // namespace

Dades::Dades(std::optional<qint64> gymnast, bool entryPanelShown, QWidget* parent)
    : QDialog(parent), entryPanelShown_(entryPanelShown)
{
    setObjectName(QStringLiteral("Dades"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    fixedBorder(this);
    // A competition that cannot be opened leaves db_ null and the dialog still appears; the
    // methods that read or write the competition test db_ first.
    try {
        db_ = openCompetition(state());
    } catch (const DbError& e) {
        qWarning() << "gymnast dialog:" << e.message();
    }
    std::optional<StoredGymnast> stored;
    if (gymnast && db_)
        stored = readGymnast(*db_, *gymnast);
    // A stored row with a blank name is treated as a new gymnast too, but its key and number are
    // kept below, so that saving goes to that row.
    newMode_ = !stored || stored->fields.name.trimmed().isEmpty();
    awaitingPlace_ = newMode_;
    if (stored) {
        key_ = stored->key;
        number_ = stored->number;
    }

    auto* layout = new QVBoxLayout(this);
    TbOpcions = new QTabWidget(this);
    auto* personal = new QWidget(TbOpcions);
    auto* form = new QFormLayout(personal);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    TxLicence = new QLineEdit(personal);
    TxLicence->setObjectName(QStringLiteral("TxDades4"));
    TxLicence->setMaxLength(9);
    // The validator limits typing, not setText: a stored licence may still hold other characters,
    // which is why licenceLeft tests the conversion.
    TxLicence->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), TxLicence));
    TxName = new QLineEdit(personal);
    TxName->setObjectName(QStringLiteral("TxDades0"));
    TxName->setMaxLength(250);
    ScDataNeix = new DateChooser(personal);
    ScDataNeix->setObjectName(QStringLiteral("ScDataNeix"));
    TxCategory = new QLineEdit(personal);
    TxCategory->setObjectName(QStringLiteral("TxDades1"));
    TxCategory->setMaxLength(100);
    TxClub = new QLineEdit(personal);
    TxClub->setObjectName(QStringLiteral("TxDades3"));
    TxClub->setMaxLength(250);
    ChEquip = new QCheckBox(t(ptx::ExcludeFromTeam), personal);
    TxInstitution = new QLineEdit(personal);
    TxInstitution->setObjectName(QStringLiteral("TxDades6"));
    TxInstitution->setMaxLength(250);
    TxFed = new QLineEdit(personal);
    TxFed->setObjectName(QStringLiteral("TxDades5"));
    TxFed->setMaxLength(4);
    ImBan = new QLabel(personal);
    ImBan->setFixedSize(twipsToPixels(600), twipsToPixels(400));
    ImBan->setScaledContents(true);
    form->addRow(t(ptx::CodeWord) + QLatin1Char(' ') + t(ptx::SearchMasterList), TxLicence);
    form->addRow(t(ptx::GymnastName), TxName);
    auto* birthLine = new QHBoxLayout;
    birthLine->addWidget(ScDataNeix);
    birthLine->addStretch();
    ScDataNeix->setFixedWidth(twipsToPixels(1700));
    form->addRow(t(ptx::BirthDate), birthLine);
    form->addRow(t(ptx::CategoryWord), TxCategory);
    form->addRow(t(ptx::Team), TxClub);
    form->addRow(QString(), ChEquip);
    form->addRow(t(ptx::Institution), TxInstitution);
    auto* fedLine = new QHBoxLayout;
    fedLine->addWidget(TxFed);
    fedLine->addWidget(ImBan);
    fedLine->addStretch();
    form->addRow(t(ptx::Federation), fedLine);
    for (QLineEdit* box : {TxName, TxCategory, TxClub, TxInstitution, TxFed})
        acuteForApostrophe(box);
    TbOpcions->addTab(personal, t(ptx::Gymnast));

    auto* order = new QWidget(TbOpcions);
    auto* orderForm = new QFormLayout(order);
    orderForm->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    CbSub = new QComboBox(order);
    // Entry 0 is blank and entry s holds subdivision s, so index and number are the same. The
    // constructor selects by index relying on this; CbDes is built likewise, with its index as the
    // number of rests.
    CbSub->addItem(QString(), 0);
    for (int s = 1; s <= 20; ++s)
        CbSub->addItem(order_titles::subdivisionEntry(s), s);
    chooseByNumberTyped(CbSub);
    ChPara = new QCheckBox(t(ptx::NoBarsHere), order);
    CbDes = new QComboBox(order);
    for (int d = 0; d <= 2; ++d)
        CbDes->addItem(QString::number(d), d);
    ChDes = new QCheckBox(t(ptx::InterleaveRests), order);
    CbApa = new QComboBox(order);
    LsPos = new QListWidget(order);
    LsPos->setItemDelegate(new TabbedEntries(LsPos));
    CbSub->setObjectName(QStringLiteral("CbSub"));
    CbApa->setObjectName(QStringLiteral("CbApa"));
    LsPos->setObjectName(QStringLiteral("LsPos"));
    CbDes->setObjectName(QStringLiteral("CbDes"));
    ChDes->setObjectName(QStringLiteral("ChDes"));
    orderForm->addRow(t(ptx::Subdivision), CbSub);
    orderForm->addRow(ChPara);
    orderForm->addRow(t(ptx::RestsLabel), CbDes);
    orderForm->addRow(ChDes);
    orderForm->addRow(t(ptx::StartsOn), CbApa);
    orderForm->addRow(t(ptx::CompetesBefore), LsPos);
    PnCent = hiddenProgressBar(order);
    orderForm->addRow(PnCent);
    // The placement boxes are disabled for an existing subdivision or a gymnast with results: their
    // labels with them.
    for (QWidget* box : std::initializer_list<QWidget*>{CbSub, CbDes, CbApa, LsPos})
        labelFollows(box);
    TbOpcions->addTab(order, t(ptx::WorkingOrder));
    layout->addWidget(TbOpcions);

    ChAlta = new QCheckBox(t(ptx::InscribeWithForm), this);
    // A setting never written counts as ticked; only a stored value that reads as 0 unticks the
    // box.
    const QString alta = Settings::get(QStringLiteral("LlistatCompe"), QStringLiteral("AltaFormulari"));
    ChAlta->setChecked(alta.isEmpty() || Settings::getInt(QStringLiteral("LlistatCompe"), QStringLiteral("AltaFormulari")) != 0);
    layout->addWidget(ChAlta);
    auto* buttons = new QHBoxLayout;
    BtAfegir = new QPushButton(QLatin1Char('&') + t(ptx::NewGymnastWord), this);
    BtAfegir->setObjectName(QStringLiteral("BtAfegir"));
    BtSortir = new QPushButton(newMode_ ? QLatin1Char('&') + t(ptx::SaveWord) : t(ptx::Ok), this);
    BtSortir->setObjectName(QStringLiteral("BtSortir"));
    auto* BtCancelar = new QPushButton(newMode_ ? t(ptx::Exit) : t(ptx::Cancel), this);
    BtCancelar->setObjectName(QStringLiteral("BtCancelar"));
    buttons->addWidget(BtAfegir);
    buttons->addStretch();
    buttons->addWidget(BtSortir);
    buttons->addWidget(BtCancelar);
    layout->addLayout(buttons);
    BtAfegir->setVisible(newMode_);
    // Shown for new gymnasts only, and disabled until accept() has stored one. accept() also reads
    // the enabled state to know that the gymnast shown is already saved.
    BtAfegir->setEnabled(false);
    connect(BtAfegir, &QPushButton::clicked, this, [this] { newGymnast(); });
    connect(BtSortir, &QPushButton::clicked, this, &Dades::accept);
    connect(BtCancelar, &QPushButton::clicked, this, &Dades::reject);

    // newMode_ is false only when stored holds a value, so the dereference is valid.
    setWindowTitle(newMode_ ? QStringLiteral(" (") + withoutAccessKey(t(ptx::NewGymnastCaption)).toLower() + QLatin1Char(')')
                            : stored->fields.name);

    // Values offered while typing, read again each time their box gets the focus.
    for (QLineEdit* box : {TxCategory, TxClub, TxInstitution, TxFed})
        offerPickList(box);

    if (stored)
        fillFields(stored->fields);
    // Taken after the boxes are filled: leaving an unchanged licence box then starts no search,
    // and a refused name has something to go back to.
    acceptedLicence_ = storedLicence_ = TxLicence->text();
    acceptedName_ = TxName->text();
    showFlag();
    // The date chooser passes its focus on to its inner line edit, which receives the keys; the
    // filter is therefore set on that editor.
    for (QWidget* w : std::initializer_list<QWidget*>{TxLicence, TxName, ScDataNeix->editor(), TxCategory, TxClub, ChEquip,
                                                      TxInstitution, TxFed})
        w->installEventFilter(this);
    // A box of the personal data selects its whole text as it gets the focus: what is typed
    // replaces the stored value.
    for (QLineEdit* box : {TxLicence, TxName, TxCategory, TxClub, TxInstitution, TxFed})
        selectWholeTextOnFocus(box);
    onLeaving(TxFed, this, [this] { showFlag(); });
    onLeaving(TxLicence, this, [this] { licenceLeft(); });
    onLeaving(TxName, this, [this] { nameLeft(); });
    connect(TbOpcions, &QTabWidget::currentChanged, this, &Dades::tabChosen);

    // Her place in the stored order.
    filling_ = true;
    // Her earliest row in the order gives the subdivision and list to preselect. Without a number
    // or a row, both members keep their initial values.
    if (db_ && !number_.isEmpty()) {
        lookUp("Dades::placement", [this] {
            const std::vector<Row> first = db_->select(
                QStringLiteral("SELECT Subdivisio, Aparell FROM Rot WHERE Num = ? ORDER BY OrdrePas LIMIT 1"), {number_});
            if (!first.empty()) {
                SubdivisioActual = first.front()[0].toInt();
                AparellActual = first.front()[1].toInt();
            }
        });
    }
    // The chooser ends at 20; a stored subdivision outside 0 to 20 shows as the blank entry.
    CbSub->setCurrentIndex(SubdivisioActual >= 0 && SubdivisioActual <= 20 ? SubdivisioActual : 0);
    filling_ = false;
    // The choosers are not connected yet, so both steps are called by hand, in this order: the
    // positions depend on the list the first one selects. What they leave chosen is the state that
    // placementChanged compares with.
    OmplirAparells();
    BuscarRotacio();
    rememberPlacement();
    connect(CbSub, &QComboBox::currentIndexChanged, this, [this] {
        if (!filling_) {
            OmplirAparells();
            BuscarRotacio();
        }
    });
    connect(CbApa, &QComboBox::currentIndexChanged, this, [this] {
        if (!filling_)
            BuscarRotacio();
    });
    for (QCheckBox* box : {ChPara, ChDes})
        connect(box, &QCheckBox::toggled, this, [this] {
            if (!filling_)
                OmplirAparells();
        });
    connect(CbDes, &QComboBox::currentIndexChanged, this, [this] {
        if (!filling_)
            OmplirAparells();
    });
    // With a total stored she keeps her place: accept() skips the whole placement when CbSub is
    // disabled.
    if (stored && !stored->total.trimmed().isEmpty()) {
        for (QWidget* w : std::initializer_list<QWidget*>{CbSub, CbApa, LsPos, ChPara})
            w->setEnabled(false);
    }
    resize(twipsToPixels(8200), twipsToPixels(6000));
    setFixedSize(size());
    placeDialog(this);
    // Whatever the filling of the choosers asked for on the hidden tab, the dialog opens on its
    // code box: a code typed at once goes there.
    TxLicence->setFocus();
    // Until here lookUp tells the user of one failure only; from now on it tells each.
    opening_ = false;
}

Dades::~Dades()
{
    // Done while the members still exist: the child boxes are destroyed later, by QWidget's
    // destructor, when db_ and the texts that the leaving handlers use are already gone.
    stopHearingBoxes(this);
}

void Dades::offerPickList(QLineEdit* box)
{
    const bool category = box == TxCategory, club = box == TxClub || box == TxInstitution;
    // eventFilter passes each watched line edit that gets the focus; those without a list return
    // before the master lists are opened.
    if (!category && !club && box != TxFed)
        return;
    std::unique_ptr<Database> general;
    try {
        // Opened anew on each call and closed at its end. When this fails, general stays null and
        // only the competition's own values are offered.
        general = openMasterLists(state(), FileAccess::ReadOnly);
    } catch (const DbError& e) {
        qWarning() << "gymnast dialog, master lists:" << e.message();
    }
    if (category)
        offer(box, column(general.get(), QStringLiteral("SELECT Categoria FROM categoria WHERE Selec <> 0 AND grup <> -1 AND Fem <> 0"))
                       + column(db_.get(), QStringLiteral("SELECT Categoria FROM gim ORDER BY Categoria")));
    else if (club)
        offer(box, column(general.get(), QStringLiteral("SELECT Club FROM club WHERE Selec <> 0 AND Fem <> 0"))
                       + column(db_.get(), QStringLiteral("SELECT Club FROM gim ORDER BY Club")));
    else
        offer(box, column(general.get(), QStringLiteral("SELECT abre FROM Federacio"))
                       + column(db_.get(), QStringLiteral("SELECT Fed FROM gim ORDER BY Fed")));
}

bool Dades::eventFilter(QObject* watched, QEvent* event)
{
    // A box with a pick list reads it again as it gets the focus: what was stored since (the club
    // of the gymnast saved just before) is offered.
    if (event->type() == QEvent::FocusIn)
        if (auto* box = qobject_cast<QLineEdit*>(watched))
            offerPickList(box);
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter moves on through the personal data, down to the OK button.
            const QList<QPair<QObject*, QWidget*>> next = {
                {TxLicence, TxName},   {TxName, ScDataNeix},        {ScDataNeix->editor(), TxCategory},
                {TxCategory, TxClub},  {TxClub, ChEquip},           {ChEquip, TxInstitution},
                {TxInstitution, TxFed}, {TxFed, BtSortir}};
            for (const auto& [from, to] : next)
                if (from == watched) {
                    // From the last box this only moves the focus to OK; saving takes another key
                    // press.
                    to->setFocus();
                    // The key is consumed, since QDialog would otherwise answer Enter by pressing
                    // its default button.
                    return true;
                }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Writes the boxes only. The accepted and stored texts used by the checks stay as they were, so
// callers bring them up to date themselves.
void Dades::fillFields(const GymnastFields& f)
{
    TxLicence->setText(f.licence);
    TxName->setText(f.name);
    ScDataNeix->setText(f.birth);
    TxCategory->setText(f.category);
    TxClub->setText(f.club);
    ChEquip->setChecked(f.noEquip);
    TxInstitution->setText(f.institution);
    TxFed->setText(f.fed);
}

GymnastFields Dades::fields() const
{
    GymnastFields f;
    f.licence = TxLicence->text();
    f.name = TxName->text();
    // The date comes in its stored form, but a typed non-date comes back as typed; accept()
    // therefore asks isValid() before saving.
    f.birth = ScDataNeix->text();
    f.category = TxCategory->text();
    f.club = TxClub->text();
    f.noEquip = ChEquip->isChecked();
    f.institution = TxInstitution->text();
    f.fed = TxFed->text();
    return f;
}

void Dades::showFlag()
{
    const QString file = flagPath(TxFed->text());
    if (file.isEmpty())
        ImBan->clear();
    else
        ImBan->setPixmap(QPixmap(file));
}

// Checks a typed code in two steps: first that no other gymnast of the competition has it, then
// whether the master lists know it, in which case her data fill the boxes. acceptedLicence_ is the
// value a refused code falls back to.
void Dades::licenceLeft()
{
    const QString typed = TxLicence->text().trimmed();
    bool ok = false;
    const qint64 licence = typed.toLongLong(&ok);
    // The licence last accepted, or her own stored one, is hers already: nothing to look up.
    const auto same = [licence](const QString& other) {
        // Compared as numbers, so "0123" and "123" are the same licence; a text that is no number
        // matches nothing.
        bool number = false;
        const qint64 value = other.trimmed().toLongLong(&number);
        return number && value == licence;
    };
    // A code of 0 (or none) is no licence: no other gymnast can have it already, and a master
    // gymnast without one is not her.
    if (!ok || licence <= 0 || same(acceptedLicence_) || same(storedLicence_)) {
        acceptedLicence_ = typed;
        return;
    }
    if (!db_)
        return;
    // A check that cannot read the competition is told; the code stays as typed, not accepted, and
    // is checked again when the box is next left.
    bool inUse = false;
    if (!lookUp("Dades::licenceLeft", [&] {
            // Her own row is left out by its number; a gymnast without one passes -1. Rows without
            // a Dorsal need their own test, because in SQL NULL <> ? is not true and they would be
            // missed.
            inUse = db_->scalar(QStringLiteral("SELECT COUNT(*) FROM gim WHERE Licencia = ? AND (Dorsal IS NULL OR Dorsal <> ?)"),
                                {licence, number_.isEmpty() ? QVariant(-1) : QVariant(number_)})
                        .toInt() > 0;
        }))
        return;
    if (inUse) {
        Prompter::current().error(t(ptx::CodesControlTitle), t(ptx::LicenceInUse));
        TxLicence->setText(acceptedLicence_);
        takeBackFocus(TxLicence);
        return;
    }
    try {
        auto general = openMasterLists(state(), FileAccess::ReadOnly);
        if (const auto master = masterGymnast(*general, licence)) {
            GymnastFields f = *master;
            // The exclusion from the team belongs to this competition's entry, so the box keeps
            // its state while the other fields are replaced.
            f.noEquip = ChEquip->isChecked();
            fillFields(f);
            showFlag();
        }
    } catch (const DbError& e) {
        // Unreadable master lists are only logged: the code has passed the competition's check and
        // is accepted below.
        qWarning() << "gymnast dialog, master lists:" << e.message();
    }
    // Read back from the box, since fillFields may have replaced the text with the master lists'
    // own form of it.
    acceptedLicence_ = TxLicence->text();
}

// refusedName returns the message to show, or nothing when the name may stand. A refused name
// gives way to the last accepted one, and the focus returns to the box.
void Dades::nameLeft()
{
    if (!db_)
        return;
    std::optional<QString> refusal;
    // A check that cannot read the competition is told; the name stays as typed, not accepted.
    if (!lookUp("Dades::nameLeft", [&] { refusal = refusedName(*db_, key_, TxName->text(), acceptedName_); }))
        return;
    if (!refusal) {
        acceptedName_ = TxName->text();
        return;
    }
    // Lets accept() see a refusal raised while it was leaving the box: a count of 2 before and 3
    // after stops the saving.
    ++nameRefusals_;
    Prompter::current().error(t(ptx::NameControlTitle), *refusal);
    TxName->setText(acceptedName_);
    takeBackFocus(TxName);
    TxName->selectAll();
}

// On the order tab the position list comes first, if it has entries and is enabled; otherwise the
// list chooser gets the focus.
void Dades::tabChosen(int tab)
{
    if (tab == 0)
        TxLicence->setFocus();
    else if (LsPos->count() > 0 && LsPos->isEnabled())
        LsPos->setFocus();
    else
        CbApa->setFocus();
}

// 0 stands for the blank entry, and also for no entry at all, since missing data converts to 0.
// listChosen works the same way.
int Dades::subdivisionChosen() const
{
    return CbSub->currentData().toInt();
}

int Dades::listChosen() const
{
    return CbApa->currentData().toInt();
}

// Refills the list chooser for the chosen subdivision. One already in the order dictates its own
// shape and its boxes are locked; for a new one they are free. filling_ is false on return
// whatever it was before, so a caller that needs it afterwards must set it again.
void Dades::OmplirAparells()
{
    filling_ = true;
    SubdivisioActual = subdivisionChosen();
    std::optional<SubdivisionShape> shape;
    // Without the shape of the subdivision no list is offered: one chosen would be placed blind.
    const bool known = !db_ || lookUp("Dades::OmplirAparells", [&] { shape = storedShape(*db_, SubdivisioActual); });
    if (!known) {
        for (QWidget* w : std::initializer_list<QWidget*>{ChPara, CbDes, ChDes})
            w->setEnabled(false);
    } else if (shape) {
        ChPara->setEnabled(false);
        CbDes->setEnabled(false);
        ChPara->setChecked(shape->noBars);
        CbDes->setCurrentIndex(shape->rests);
        // When the stored order does not tell whether rests are interleaved, the box keeps its
        // present state.
        if (shape->interleaved) {
            ChDes->setChecked(*shape->interleaved);
            ChDes->setEnabled(false);
        }
    } else {
        ChPara->setEnabled(true);
        CbDes->setEnabled(true);
        ChDes->setEnabled(true);
    }
    CbApa->clear();
    CbApa->addItem(QString(), 0);
    // The boxes are read only now, after the stored shape has been written into them.
    if (known)
        for (int code : listSequence(ChPara->isChecked(), CbDes->currentIndex(), ChDes->isChecked()))
            CbApa->addItem(order_titles::listTitle(code), code);
    // The last list chosen is selected again if this stored subdivision has it. A code not found
    // gives -1, which falls to the blank entry 0, as does a new subdivision.
    const int at = shape ? CbApa->findData(AparellActual) : -1;
    CbApa->setCurrentIndex(at > 0 ? at : 0);
    filling_ = false;
    // While the constructor runs the chooser is not visible, so the focus is not moved.
    if (CbApa->isVisible())
        CbApa->setFocus();
}

// Shows who is already in the chosen list, with the row for her place selected. The list stays
// empty without a choice, or when the order has no such list yet.
void Dades::BuscarRotacio()
{
    LsPos->clear();
    const int code = listChosen();
    // Returning here leaves AparellActual alone, so the list chosen before can be found again when
    // another subdivision is selected.
    if (code == 0 || !db_)
        return;
    SubdivisioActual = subdivisionChosen();
    AparellActual = code;
    Positions p;
    bool herList = false;
    if (!lookUp("Dades::BuscarRotacio", [&] {
            p = positionsOf(*db_, SubdivisioActual, code, number_);
            herList = db_->scalar(QStringLiteral("SELECT COUNT(*) FROM Rot WHERE Subdivisio = ? AND Rotacio = '1' AND Aparell = ?"),
                                  {SubdivisioActual, code})
                          .toInt() > 0;
        })) {
        // The gymnasts of the list are unknown: no list stands chosen, so that OK never places her
        // in one it did not show (an empty position list would start a new one).
        const QScopedValueRollback<bool> filling(filling_, true);
        CbApa->setCurrentIndex(0);
        AparellActual = 0;
        return;
    }
    if (!herList)
        return;
    const QFontMetrics names(LsPos->font());
    for (const PositionEntry& e : p.entries) {
        auto* item = new QListWidgetItem(e.number + QLatin1Char('\t') + fittedName(e.name, names) + QLatin1Char('\t') + e.club, LsPos);
        // The shown name is padded or cut, so the number is kept apart; placeInOrder uses it to
        // name the neighbour.
        item->setData(Qt::UserRole, e.number);
    }
    // The blank last entry means the end of the list. Three gymnasts give four rows, 0 to 3, and
    // row 3 places her after the third.
    LsPos->addItem(QString());
    LsPos->setCurrentRow(std::min(p.selected, LsPos->count() - 1));
    if (LsPos->isVisible())
        LsPos->setFocus();
}

// The state that placementChanged compares with, as row indexes. An empty chooser or list has
// index -1, counted as 0 both here and there, so that it does not look like a change.
void Dades::rememberPlacement()
{
    SubdivisioInicial = CbSub->currentIndex();
    AparellInicial = std::max(0, CbApa->currentIndex());
    PosicioInicial = std::max(0, LsPos->currentRow());
}

bool Dades::placementChanged() const
{
    return CbSub->currentIndex() != SubdivisioInicial || std::max(0, CbApa->currentIndex()) != AparellInicial
           || std::max(0, LsPos->currentRow()) != PosicioInicial;
}

// Returns true only when the new order was written. The busy cursor is handed on by reference, so
// that it can be ended before a message appears.
bool Dades::place(const QString& number)
{
    if (!db_)
        return false;
    std::optional<BusyCursor> busy(std::in_place);
    try {
        return placeInOrder(number, busy);
    } catch (const DbError& e) {
        // The order could not be read or written: the hidden editor's grid, perhaps half done, is
        // dropped unsaved (it is read again at the next placement) and the stored order stays.
        editor_.reset();
        PnCent->hide();
        busy.reset();
        placementFailed(e);
        return false;
    }
}

// Runs a database step and returns false if it failed. While the dialog opens, several steps may
// fail for the same cause: the first failure is shown, the following ones are only logged.
bool Dades::lookUp(const char* step, const std::function<void()>& work)
{
    const bool tell = !opening_ || !failedWhileOpening_;
    const bool ran = guarded(QString::fromLatin1(step), tell ? FailureReport::TellUser : FailureReport::LogOnly, work);
    if (!ran && opening_)
        failedWhileOpening_ = true;
    return ran;
}

void Dades::placementFailed(const DbError& e)
{
    Prompter::current().error(t(ptx::WorkingOrder), t(ptx::OrderNotSaved) + QStringLiteral("\t\n\n") + e.message());
}

// The editor is opened at the first placement and reused for the next gymnasts; place() drops it
// after a database error, and done() at the close.
bool Dades::placeInOrder(const QString& number, std::optional<BusyCursor>& busy)
{
    if (!editor_) {
        editor_ = std::make_unique<OrderEditor>();
        editor_->open(*db_);
        editor_->progress = [this](int percent) {
            showProgress(PnCent, percent);
        };
    }
    Placement p;
    p.subdivision = subdivisionChosen();
    p.list = listChosen();
    p.lists = listSequence(ChPara->isChecked(), CbDes->currentIndex(), ChDes->isChecked());
    p.interleavedRests = ChDes->isChecked();
    const int row = LsPos->currentRow();
    // A count above 1 means at least one gymnast besides the blank entry. With A, B, C and the
    // blank, row 1 refers to B, while row 3 sets atEnd and refers to C, the row above. An empty
    // list leaves the reference unset.
    if (LsPos->count() > 1 && row >= 0) {
        const bool last = row == LsPos->count() - 1;
        p.atEnd = last;
        p.reference = LsPos->item(last ? row - 1 : row)->data(Qt::UserRole).toString();
    }
    const bool stored = db_->scalar(QStringLiteral("SELECT COUNT(*) FROM Rot WHERE Subdivisio = ?"), {p.subdivision}).toInt() > 0;
    GymnastPlacement placement(*editor_);
    // The last argument is true when the editor holds no rows or the stored order does not have
    // this subdivision yet.
    if (!placement.place(number, p, editor_->rowCount() == 0 || !stored)) {
        PnCent->hide();
        busy.reset();
        Prompter::current().warning(t(ptx::WorkingOrder), t(ptx::PlaceNotFound));
        return false;
    }
    // The placement so far changed only the editor's grid; this call stores it.
    const bool saved = editor_->GravarOrdreDePas();
    PnCent->hide();
    return saved;
}

// Commits the box being typed in, checks the required data, stores the gymnast and then places
// her. A check that fails shows its box and returns with the dialog open. Once saveGymnast has
// succeeded her data stay stored even if the placement is refused, and the next OK saves over the
// same key.
void Dades::accept()
{
    // The box being typed in is left first; a name refused as it is left stops OK there.
    const int refusals = nameRefusals_;
    commitTyping(this);
    if (nameRefusals_ != refusals)
        return;
    // A new gymnast saved stays shown, waiting for "Nou": another name or licence typed over hers
    // is the next gymnast, stored as a new one. Stored over hers, the gymnast just saved would be
    // gone from the competition without a word.
    if (newMode_ && key_ != 0 && BtAfegir->isEnabled() &&
        (TxName->text() != savedName_ || TxLicence->text() != storedLicence_))
        forgetSavedGymnast();
    // Worked out after forgetSavedGymnast may have set awaitingPlace_. A second gymnast typed over
    // the first, with the same list still chosen, has changed no chooser, yet must be placed: the
    // second condition covers her.
    const bool moved = placementChanged() || (awaitingPlace_ && listChosen() != 0);
    for (QLineEdit* box : {TxName, TxCategory, TxClub})
        if (box->text().trimmed().isEmpty()) {
            TbOpcions->setCurrentIndex(0);
            box->setFocus();
            return;
        }
    if (!ScDataNeix->isValid()) {
        Prompter::current().warning(withoutAccessKey(t(ptx::BirthDate)), t(ptx::BirthDateNotADate));
        TbOpcions->setCurrentIndex(0);
        takeBackFocus(ScDataNeix);
        return;
    }
    if (!db_)
        return;
    // key_ is 0 for a gymnast not stored yet. The next number passed is at least 10: a
    // SeguentDorsal of 0 gives 10, one of 45 stays 45.
    const GymnastSave saved = saveGymnast(*db_, key_, fields(), std::max<int>(state().SeguentDorsal, 10));
    if (!saved.ok) {
        Prompter::current().error(t(saved.titleText), saved.message);
        return;
    }
    // Set before the placement, whose early returns must not hide that the competition has
    // changed.
    changed_ = true;
    key_ = saved.key;
    number_ = saved.number;
    // These texts are what the next OK compares the boxes with, to tell a correction of this
    // gymnast from the next one typed over her.
    storedLicence_ = TxLicence->text();
    acceptedName_ = TxName->text();
    savedName_ = TxName->text();
    if (newMode_)
        lastAdded_ = number_.toInt();
    Settings::set(QStringLiteral("LlistatCompe"), QStringLiteral("AltaFormulari"), ChAlta->isChecked() ? QStringLiteral("1")
                                                                                                      : QStringLiteral("0"));
    if (moved && CbSub->isEnabled()) {
        // Stays without a value when the order cannot be read, which skips the placement; false
        // would mean an order without subdivisions.
        std::optional<bool> subdivided;
        try {
            subdivided = db_->scalar(QStringLiteral("SELECT COUNT(*) FROM Rot WHERE Subdivisio > 0")).toInt() > 0;
        } catch (const DbError& e) {
            // No placement without the order: her data stay stored, OK ends as after a placement.
            placementFailed(e);
        }
        if (subdivided) {
            // Subdivision 0 is refused only if the order already has numbered ones; in an
            // undivided order it is the normal value. With a numbered subdivision a list must be
            // chosen too, as tested next.
            if (subdivisionChosen() == 0 && *subdivided) {
                Prompter::current().warning(t(ptx::WorkingOrder), t(ptx::SelectWord) + QLatin1Char(' ')
                                                                      + t(ptx::Subdivision).toUpper() + QLatin1Char('.'));
                TbOpcions->setCurrentIndex(1);
                takeBackFocus(CbSub);
                return;
            }
            if (subdivisionChosen() != 0 && listChosen() == 0) {
                Prompter::current().warning(t(ptx::WorkingOrder), t(ptx::SelectWord) + QLatin1Char(' ')
                                                                      + t(ptx::ApparatusWord).toUpper() + QLatin1Char('.'));
                TbOpcions->setCurrentIndex(1);
                takeBackFocus(CbApa);
                return;
            }
            // If the placement fails, awaitingPlace_ stays as it was, so a new gymnast is still
            // placed at a later OK without touching the choosers.
            if (listChosen() != 0 && place(number_)) {
                awaitingPlace_ = false;
                if (!entryPanelShown_)
                    callPlaced_ = true;
            }
        }
    }
    if (!newMode_) {
        QDialog::accept();
        return;
    }
    // For new gymnasts the dialog stays open. The lists are read again to show the order as now
    // stored, and that state becomes the one later changes are measured from.
    OmplirAparells();
    BuscarRotacio();
    rememberPlacement();
    TbOpcions->setCurrentIndex(0);
    BtAfegir->setEnabled(true);
    TxLicence->setFocus();
}

// With key_ back at 0 the next save stores a new gymnast, and with the accepted texts empty her
// licence and name are checked afresh.
void Dades::forgetStoredIdentity()
{
    key_ = 0;
    number_.clear();
    acceptedLicence_.clear();
    storedLicence_.clear();
    acceptedName_.clear();
    savedName_.clear();
}

// The boxes keep their text, which already belongs to the next gymnast; newGymnast empties them
// instead.
void Dades::forgetSavedGymnast()
{
    forgetStoredIdentity();
    awaitingPlace_ = true;
    BtAfegir->setEnabled(false);
}

void Dades::newGymnast()
{
    fillFields({});
    ChEquip->setChecked(false);
    forgetStoredIdentity();
    // Held so that the change of subdivision does not refill the lists by signal; the two calls
    // below do it once, even when the index was 0 already.
    filling_ = true;
    CbSub->setCurrentIndex(0);
    filling_ = false;
    OmplirAparells();
    BuscarRotacio();
    // With everything counted from the blank entries, any list chosen for her is a change.
    SubdivisioInicial = AparellInicial = PosicioInicial = 0;
    awaitingPlace_ = true;
    BtAfegir->setEnabled(false);
    TxLicence->setFocus();
}

// QDialog ends accept() and reject() alike through here, so the closing steps also run on cancel.
// Without an editor, because nobody was placed or an error dropped it, the static form works on
// the competition directly. The editor goes before the dialog finishes.
void Dades::done(int result)
{
    // The order's closing steps run at every close, whether she was placed or not.
    if (editor_)
        editor_->closeSteps();
    else if (db_)
        OrderEditor::closeOrder(*db_);
    editor_.reset();
    QDialog::done(result);
}

} // namespace kta
