/*
 * Reads and writes the first row of the competition's Dades table and runs the dialog that edits
 * it. Form15 loads the row when it is built, fills its boxes from it, and on BtSortir lays the
 * boxes over the loaded data and passes the result to saveCompetitionData. A successful save also
 * updates the title and the code option in the program state. For a query file, marked by
 * EsFitxerConsulta equal to 1, only the title and the logo are written.
 */
#include "app/competition_data.h"
#include "input/activation_step.h"
#include "input/dialog_keys.h"

#include "app/app_texts.h"
#include "app/image_picker.h"
#include "input/limited_box.h"
#include "app/own_club.h"
#include "app/window_place.h"
#include "common/database.h"
#include "common/program_files.h"
#include "common/prompter.h"
#include "common/settings.h"
#include "common/texts.h"

#include <QCheckBox>
#include <QDebug>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kta {

namespace {

// The =< is part of the column's name, not a condition.
const QString Codi2005 = QStringLiteral("Codi=<2005");
const QString Logo = QStringLiteral("1LogoNom");

} // namespace

// A table without rows and a database error both give nullopt; only the error is logged.
std::optional<CompetitionData> loadCompetitionData(const ProgramState& st)
{
    try {
        auto db = openCompetition(st, FileAccess::ReadOnly);
        const std::optional<Row> first = db->firstRow(QStringLiteral("Dades"));
        if (!first)
            return std::nullopt;
        const Row& r = *first;
        CompetitionData d;
        d.titol = r.text(QStringLiteral("Titol"));
        d.lloc = r.text(QStringLiteral("Lloc"));
        d.data = r.text(QStringLiteral("Data"));
        // Kept as the raw value, so that the dialog can hand back exactly what it read.
        d.codi2005 = r.value(Codi2005);
        d.logo = r.value(Logo).toByteArray();
        return d;
    } catch (const DbError& e) {
        qWarning() << "Competition data not read:" << e.message();
        return std::nullopt;
    }
}

CompetitionDataSave saveCompetitionData(const CompetitionData& data, ProgramState& st)
{
    // Tested before the file is opened: an empty title leaves both file and state untouched.
    if (data.titol.isEmpty())
        return {SaveStatus::TitleMissing, {}};
    const bool query = st.EsFitxerConsulta == 1;
    // The cut comes last, so the length limit holds whatever the apostrophe step returns. The same
    // string goes to the file and to the state.
    const QString title = withoutApostrophes(data.titol).left(CompetitionTextLength);
    try {
        auto db = openCompetition(st);
        QStringList fields = {QStringLiteral("Titol")};
        QVariantList values = {title};
        if (!query) {
            fields << QStringLiteral("Lloc") << QStringLiteral("Data");
            values << data.lloc.left(CompetitionTextLength) << data.data.left(CompetitionTextLength);
            // A file may lack this column, and naming an absent one would make the whole update
            // fail, title included.
            if (db->hasColumn(QStringLiteral("Dades"), Codi2005)) {
                fields << Codi2005;
                values << data.codi2005;
            }
        }
        fields << Logo;
        // No logo is stored as a null of byte array type, not as a value of zero length.
        values << (data.logo.isEmpty() ? QVariant(QMetaType(QMetaType::QByteArray)) : QVariant(data.logo));
        Transaction t(*db);
        // An update that touches no row is turned into an error before the commit, so the caller
        // gets Failed and not a save that stored nothing.
        if (db->updateFirstRow(QStringLiteral("Dades"), fields, values) == 0)
            throw DbError(DbErrorKind::Other, QStringLiteral("Dades has no row"));
        t.commit();
    } catch (const DbError& e) {
        return {SaveStatus::Failed, e.message()};
    }
    // Reached only after the commit, so a failed save leaves the state with its former title and
    // option. A query file sets the option to false whatever data holds.
    st.TitolCompeticio = title;
    st.OpcioCodi2005 = !query && boolFromText(data.codi2005.toString());
    return {SaveStatus::Saved, {}};
}

QString competitionDataCaption(bool isQuery)
{
    return Texts::get(isQuery ? appText::QueryData : appText::CompetitionData).mid(1);
}

// --- Form15 ---

Form15::Form15(ProgramState& st, QWidget* parent) : QDialog(parent), st_(st)
{
    setObjectName(QStringLiteral("Form15"));
    setModal(true);
    // CustomizeWindowHint drops the default window buttons and only the title is asked for, so the
    // dialog shows no close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    LbTitol = new QLabel(this);
    LbPave = new QLabel(this);
    LbDate = new QLabel(this);
    TxTitol = new QLineEdit(this);
    TxPave = new QLineEdit(this);
    TxDate = new QLineEdit(this);
    ChAny = new QCheckBox(this);
    PnFoto = new QFrame(this);
    ImFoto = new QLabel(PnFoto);
    BtFoto = new QPushButton(this);
    BtSortir = new QPushButton(this);
    BtAnular = new QPushButton(this);
    TxTitol->setObjectName(QStringLiteral("TxTitol"));
    TxPave->setObjectName(QStringLiteral("TxPave"));
    TxDate->setObjectName(QStringLiteral("TxDate"));
    ChAny->setObjectName(QStringLiteral("ChAny"));
    ImFoto->setObjectName(QStringLiteral("ImFoto"));
    BtFoto->setObjectName(QStringLiteral("BtFoto"));
    BtSortir->setObjectName(QStringLiteral("BtSortir"));
    BtAnular->setObjectName(QStringLiteral("BtAnular"));
    for (QLineEdit* box : {TxTitol, TxPave, TxDate})
        box->setMaxLength(CompetitionTextLength);
    LbTitol->setBuddy(TxTitol);
    LbPave->setBuddy(TxPave);
    LbDate->setBuddy(TxDate);
    ChAny->setVisible(false);
    ChAny->setEnabled(false);
    PnFoto->setFrameShape(QFrame::Box);
    PnFoto->setFixedSize(120, 120);
    ImFoto->setGeometry(1, 1, 118, 118);
    ImFoto->setScaledContents(true);
    nameDefaultButton(BtSortir);
    // A push button in a dialog is autoDefault unless told otherwise, and would become the default
    // button on taking the focus.
    BtFoto->setAutoDefault(false);
    BtAnular->setAutoDefault(false);
    // An apostrophe goes into the title as "´", typed, pasted or dropped alike.
    LimitedBox::install(
        TxTitol,
        [](QChar key, const QString&) { return KeyVerdict::take(key == QLatin1Char('\'') ? QChar(0x00B4) : key); },
        LimitedBox::Keys::Judged);

    auto* fields = new QVBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{LbTitol, TxTitol, LbPave, TxPave, LbDate, TxDate, ChAny})
        fields->addWidget(w);
    auto* logo = new QVBoxLayout;
    logo->addWidget(PnFoto);
    logo->addWidget(BtFoto);
    logo->addStretch();
    auto* top = new QHBoxLayout;
    top->addLayout(fields, 1);
    top->addLayout(logo);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtSortir);
    buttons->addWidget(BtAnular);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);

    connect(BtFoto, &QPushButton::clicked, this, &Form15::chooseLogo);
    connect(BtSortir, &QPushButton::clicked, this, &Form15::BtSortir_Click);
    connect(BtAnular, &QPushButton::clicked, this, &QDialog::reject);

    Strings();
    // These are the fields that saveCompetitionData skips for a query file, so the dialog offers
    // no edit that would not be stored.
    if (st_.EsFitxerConsulta == 1) {
        for (QWidget* w : std::initializer_list<QWidget*>{TxPave, TxDate, LbPave, LbDate, ChAny})
            w->setEnabled(false);
        for (QLineEdit* box : {TxPave, TxDate}) {
            QPalette pal = box->palette();
            pal.setColor(QPalette::Base, pal.color(QPalette::Button));
            box->setPalette(pal);
        }
    }
    // When nothing is read, read_ stays false and the boxes open empty; BtSortir_Click relies on
    // the flag to tell such blanks from fields the user emptied.
    if (const auto d = loadCompetitionData(st_)) {
        data_ = *d;
        read_ = true;
    }
    TxTitol->setText(data_.titol);
    TxPave->setText(data_.lloc);
    TxDate->setText(data_.data);
    ChAny->setChecked(boolFromText(data_.codi2005.toString()));
    setLogo(data_.logo);

    fixDialogSize(this, QSize(560, 260));
    // Each time the window becomes active the title box takes the focus.
    onEveryActivation(this, [this] { TxTitol->setFocus(Qt::ActiveWindowFocusReason); });
    placeDialog(this);
}

void Form15::Strings()
{
    const QString menu = Texts::get(st_.EsFitxerConsulta == 1 ? appText::QueryData : appText::CompetitionData);
    setWindowTitle(menu.mid(1));
    const int blank = menu.indexOf(QLatin1Char(' '));
    // The label takes the menu text from its first blank on, blank included: "&Competition data"
    // would add " data". A text without a blank adds nothing.
    LbTitol->setText(Texts::get(appText::Name) + (blank >= 0 ? menu.mid(blank) : QString()));
    LbPave->setText(Texts::get(appText::PlaceCompetition));
    LbDate->setText(Texts::get(appText::DatesCompetition));
    ChAny->setText(Texts::get(appText::OlderCodePoints));
    BtFoto->setText(Texts::get(appText::Logo));
    BtSortir->setText(Texts::get(appText::OkButton));
    BtAnular->setText(Texts::get(appText::CancelButton));
}

void Form15::setLogo(const QByteArray& picture)
{
    const QImage image = pictureFromBytes(picture);
    // Bytes that do not decode to an image count as no logo, so data_ and the picture shown agree,
    // and saving stores a null for them.
    data_.logo = image.isNull() ? QByteArray() : picture;
    if (image.isNull())
        ImFoto->clear();
    else
        ImFoto->setPixmap(QPixmap::fromImage(image));
}

// The picture chosen goes into data_ and the label only; the file changes when the dialog is
// saved.
void Form15::chooseLogo()
{
    Form23::pickPicture(PickerCaller::CompetitionData, st_.EsFitxerConsulta == 1, this, [this](const PickerChoice& choice) {
        setLogo(choice.bytes());
        // Set even when the choice gives no image, so that an emptied logo also replaces the
        // stored one if the row was not read at opening.
        logoChosen_ = true;
    });
    TxTitol->setFocus();
}

void Form15::BtSortir_Click()
{
    if (TxTitol->text().isEmpty()) {
        TxTitol->setFocus();
        return;
    }
    // Starting from the loaded data carries over the logo and codi2005, which are not taken from a
    // box here.
    CompetitionData d = data_;
    if (!read_) {
        // The row could not be read when the dialog opened: the boxes showed nothing of it, so
        // what was not typed or chosen here keeps its stored value instead of being emptied.
        const std::optional<CompetitionData> stored = loadCompetitionData(st_);
        // Still unreadable: the stored values are unknown, so nothing is written and the dialog
        // stays open.
        if (!stored) {
            Prompter::current().error(Texts::get(appText::ControlData),
                                      Texts::join({Texts::get(appText::DataNotSaved),
                                                   Texts::get(appText::CompetitionDataUnread)}));
            return;
        }
        d = *stored;
        if (logoChosen_)
            d.logo = data_.logo;
        // On this path a blank box means untouched: with "Vic" stored and the box empty, "Vic" is
        // kept. A field therefore cannot be emptied here.
        if (!TxPave->text().isEmpty())
            d.lloc = TxPave->text();
        if (!TxDate->text().isEmpty())
            d.data = TxDate->text();
    } else {
        // The boxes were filled from the row, so a blank one now means that the user emptied the
        // field, and it is stored empty.
        d.lloc = TxPave->text();
        d.data = TxDate->text();
    }
    d.titol = TxTitol->text();
    const CompetitionDataSave saved = saveCompetitionData(d, st_);
    switch (saved.status) {
    case SaveStatus::TitleMissing:
        TxTitol->setFocus();
        return;
    case SaveStatus::Failed:
        // Nothing typed is lost: the dialog stays open.
        Prompter::current().error(Texts::get(appText::ControlData),
                                  Texts::join({Texts::get(appText::DataNotSaved), saved.error}));
        return;
    case SaveStatus::Saved:
        accept();
        return;
    }
}

// Puts the focus in the title box at each showing, besides the activation step set up in the
// constructor.
void Form15::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    TxTitol->setFocus();
}

} // namespace kta
