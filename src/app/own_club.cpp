/*
 * Loads, edits and stores the single row that describes the user's own club. The table from
 * ownClubFields drives the work: its order gives the columns that loadOwnClub reads and
 * saveOwnClub writes, the values in OwnClubRecord and the boxes of MeuEquip. The window reads the
 * row while it is built and keeps the logo in record_, while typed texts stay in the boxes until
 * record() joins both. Closing goes through done(), which calls save() once for each showing. When
 * the first read failed, save() merges what was entered with the stored row, steered by read_ and
 * logoChosen_.
 */
#include "app/own_club.h"
#include "app/upgrade.h"

#include "input/activation_step.h"
#include "input/box_leaving.h"
#include "input/dialog_keys.h"
#include "input/limited_box.h"
#include "app/app_texts.h"
#include "app/image_picker.h"
#include "input/typed_ahead.h"
#include "app/window_place.h"
#include "common/busy_cursor.h"
#include "common/database.h"
#include "common/program_files.h"
#include "common/program_state.h"
#include "common/prompter.h"
#include "common/texts.h"
#include "common/units.h"

#include <QApplication>
#include <QDebug>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace kta {

namespace {

const QString OwnClubTable = QStringLiteral("El Meu Equip");

// Where the pairs stand, in twips inside the window's panel: label top, box top, label
// left and width, box left and width.
struct Place {
    int labelTop, boxTop, labelLeft, labelWidth, boxLeft, boxWidth;
};
// Entry i places pair i of ownClubFields. Pairs with the same labelTop form one row, and
// CrearCampsMeuEquip finds a caption's neighbours by that equality, so a changed height must be
// changed for the whole row. Each boxTop is its labelTop plus 250, the height given to the
// captions.
constexpr std::array<Place, OwnClubFieldCount> places = {{
    {100, 350, 1520, 800, 1520, 1100},
    {100, 350, 2920, 2800, 2920, 3200},
    {100, 350, 6420, 900, 6420, 900},
    {750, 1000, 1520, 1500, 1520, 1600},
    {750, 1000, 3420, 2100, 3420, 2700},
    {750, 1000, 6420, 1000, 6420, 900},
    {1400, 1650, 1520, 4800, 1520, 5800},
    {2050, 2300, 1520, 1700, 1520, 1700},
    {2050, 2300, 3520, 1700, 3520, 1700},
    {2050, 2300, 5520, 1800, 5520, 1800},
    {2700, 2950, 1520, 3500, 1520, 3500},
    {2700, 2950, 5320, 2000, 5320, 2000},
}};

// Lies outside the indexes 0 to 11, so MarcarEtiquetaActiva(NoPair) matches no caption and clears
// the mark from all of them.
constexpr int NoPair = 100;
// The bytes stand in OLE order, blue highest, so the value has to go through colorFromOle; taken
// as ordinary RGB it would be red.
constexpr quint32 LightBlue = 0xFF0000; // colour 9 of the 16-colour palette

} // namespace

// Several positions are relied on elsewhere: 0 is the box limited to digits, 1 the name that
// ownClubIncomplete tests, 7 and 8 the telephones with composed captions, and 11 the last box.
// Moving an entry means changing those uses and the matching entry of places too.
const std::array<OwnClubField, OwnClubFieldCount>& ownClubFields()
{
    static const std::array<OwnClubField, OwnClubFieldCount> fields = {{
        {"licencia", appText::LicenceCode, 8},
        {"club", appText::TeamWord, 60},
        {"fed", appText::Federation, 4},
        {"Nif", appText::TaxNumber, 20},
        {"Ciutat", appText::City, 60},
        {"CodiPostal", appText::PostCode, 10},
        {"direccio", appText::Address, 200},
        {"1Telefon", 0, 20},
        {"2Telefon", 0, 20},
        {"Fax", appText::Fax, 20},
        {"Email", appText::Email, 250},
        {"Web", appText::Web, 250},
    }};
    return fields;
}

// Entries 7 and 8 carry label 0, so they must be caught before the general lookup. An index
// outside 0 to 11 makes at() throw; a negative one becomes a huge size_t and throws as well.
QString ownClubLabel(int index)
{
    if (index == 7)
        return Texts::get(appText::First) + QLatin1Char(' ') + Texts::get(appText::Telephone);
    if (index == 8)
        return Texts::get(appText::Second) + QLatin1Char(' ') + Texts::get(appText::Telephone);
    return Texts::get(ownClubFields().at(static_cast<size_t>(index)).label);
}

// One character replaces one, so the length stays the same and a later cut to maxLength is not
// affected: "L'Hospitalet" and "L´Hospitalet" both have 12 characters.
QString withoutApostrophes(const QString& text)
{
    QString out = text;
    out.replace(QLatin1Char('\''), QChar(0x00B4));
    return out;
}

// The stored flag tells an absent row from a row whose fields are all empty. Values are fetched by
// field name, so the order of the table's columns does not matter.
OwnClubRecord loadOwnClub(Database& db)
{
    OwnClubRecord r;
    const std::optional<Row> first = db.firstRow(OwnClubTable);
    if (!first)
        return r;
    const Row& row = *first;
    r.stored = true;
    for (size_t i = 0; i < OwnClubFieldCount; ++i)
        r.values[i] = row.text(QString::fromLatin1(ownClubFields()[i].field));
    r.logo = row.value(QStringLiteral("Fotos")).toByteArray();
    return r;
}

// names and values grow in step: position i of one belongs to position i of the other, for the
// update and the insert alike. A field added to one list must be added to the other at the same
// place.
void saveOwnClub(Database& db, const OwnClubRecord& record)
{
    QStringList names;
    QVariantList values;
    for (size_t i = 0; i < OwnClubFieldCount; ++i) {
        names << QString::fromLatin1(ownClubFields()[i].field);
        // The cut keeps the beginning of the text: a CodiPostal of 12 characters is stored as its
        // first 10.
        values << withoutApostrophes(record.values[i]).left(ownClubFields()[i].maxLength);
    }
    names << QStringLiteral("Fotos");
    // Without a logo the field receives a null typed as bytes, not a picture of length zero.
    values << (record.logo.isEmpty() ? QVariant(QMetaType(QMetaType::QByteArray)) : QVariant(record.logo));

    Transaction t(db);
    // An update count of 0 means that the table has no row yet, so the same names and values are
    // inserted instead.
    if (db.updateFirstRow(OwnClubTable, names, values) == 0) {
        QStringList quotedNames, marks;
        for (const QString& n : names) {
            // Quoting is needed because field names such as 1Telefon begin with a digit and the
            // table's name contains spaces. The values travel separately, one question mark for
            // each name.
            quotedNames << Database::quoted(n);
            marks << QStringLiteral("?");
        }
        db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(Database::quoted(OwnClubTable), quotedNames.join(QStringLiteral(", ")),
                         marks.join(QStringLiteral(", "))),
                values);
    }
    // The row also holds the structure version of the master lists: a new row takes it, and a
    // row that lost it gets it back.
    restoreMasterListsVersion(db);
    t.commit();
}

// An empty optional means that reading failed, while a record with stored false means that the
// table was read and had no row. MeuEquip depends on this difference to set read_.
std::optional<OwnClubRecord> readOwnClub()
{
    try {
        auto db = openMasterLists(state(), FileAccess::ReadOnly);
        return loadOwnClub(*db);
    } catch (const DbError& e) {
        qWarning() << "Own club not read:" << e.message();
        return std::nullopt;
    }
}

// Value 1 is the club's name. The logo is decoded rather than tested for length, so bytes that
// yield no image count as a missing logo.
bool ownClubIncomplete(const OwnClubRecord& record)
{
    return record.values[1].isEmpty() || pictureFromBytes(record.logo).isNull();
}

// --- MeuEquip ---

MeuEquip::MeuEquip(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("MeuEquip"));
    setModal(true);
    setWindowTitle(Texts::get(appText::MyTeam));

    PnFoto = new QFrame(this);
    PnFoto->setObjectName(QStringLiteral("PnFoto"));
    PnFoto->setFrameShape(QFrame::Box);
    ImFoto = new QLabel(PnFoto);
    ImFoto->setObjectName(QStringLiteral("ImFoto"));
    ImFoto->setScaledContents(true);
    ImFoto->installEventFilter(this);
    LbAtencio = new QLabel(this);
    LbAtencio->setObjectName(QStringLiteral("LbAtencio"));
    LbAtencio->setWordWrap(true);
    BtFoto = new QPushButton(Texts::get(appText::Logo), this);
    BtFoto->setObjectName(QStringLiteral("BtFoto"));
    BtDire = new QPushButton(Texts::get(appText::CloseButton), this);
    BtDire->setObjectName(QStringLiteral("BtDire"));
    BtFoto->installEventFilter(this);
    BtDire->installEventFilter(this);
    // Push buttons in a QDialog are auto-default, so Enter in a text box could press one of them.
    // With this off, Enter is left to eventFilter, which moves to the next field.
    BtDire->setAutoDefault(false);
    BtFoto->setAutoDefault(false);

    const int logoSide = twipsToPixels(1300);
    PnFoto->setGeometry(twipsToPixels(60), twipsToPixels(120), logoSide, logoSide);
    // One pixel is left free on each side so that the picture does not cover the frame's line.
    ImFoto->setGeometry(1, 1, logoSide - 2, logoSide - 2);
    BtFoto->setGeometry(twipsToPixels(60), twipsToPixels(1520), logoSide, twipsToPixels(360));
    LbAtencio->setGeometry(twipsToPixels(60), twipsToPixels(3400), twipsToPixels(7700), twipsToPixels(500));
    BtDire->setGeometry(twipsToPixels(6420), twipsToPixels(4000), twipsToPixels(1300), twipsToPixels(360));
    resize(twipsToPixels(8000), twipsToPixels(4600));

    connect(BtFoto, &QPushButton::clicked, this, &MeuEquip::chooseLogo);
    connect(BtDire, &QPushButton::clicked, this, &QDialog::accept);

    // Has to run after the logo label, the warning label and both buttons exist: it ends with
    // setLogo, which writes the labels, and it puts the buttons into the tab order.
    CrearCampsMeuEquip();
    // Each time the window becomes active (also when the picture picker closes over it).
    onEveryActivation(this, [this] {
        refreshWarning();
        TxFitxa[0]->setFocus(Qt::ActiveWindowFocusReason);
    });

    placeDialog(this);
}

void MeuEquip::CrearCampsMeuEquip()
{
    const BusyCursor busy;
    // When reading fails, record_ stays empty and read_ false. The window still opens with empty
    // boxes, and save() then knows that an empty box does not mean an emptied field.
    if (const auto stored = readOwnClub()) {
        record_ = *stored;
        read_ = true;
    }
    QWidget* previous = nullptr;
    for (int i = 0; i < OwnClubFieldCount; ++i) {
        const Place& p = places[static_cast<size_t>(i)];
        auto* label = new QLabel(ownClubLabel(i), this);
        label->setObjectName(QStringLiteral("LbFitxa%1").arg(i));
        // A caption may be longer in another language than its box: it runs on to the next
        // caption of its row, or to the window's edge.
        int labelWidth = 7940 - p.labelLeft;
        for (const Place& other : places)
            if (other.labelTop == p.labelTop && other.labelLeft > p.labelLeft)
                labelWidth = std::min(labelWidth, other.labelLeft - 60 - p.labelLeft);
        // For pair 0 the next caption starts at 2920, which leaves 2920 - 60 - 1520 = 1340 twips
        // instead of the 800 in places. Pair 2 has none to its right and gets 7940 - 6420 = 1520.
        // The place's own width is the lower limit.
        labelWidth = std::max(labelWidth, p.labelWidth);
        label->setGeometry(twipsToPixels(p.labelLeft), twipsToPixels(p.labelTop), twipsToPixels(labelWidth),
                           twipsToPixels(250));
        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("TxFitxa%1").arg(i));
        box->setGeometry(twipsToPixels(p.boxLeft), twipsToPixels(p.boxTop), twipsToPixels(p.boxWidth),
                         twipsToPixels(300));
        box->setMaxLength(ownClubFields()[static_cast<size_t>(i)].maxLength);
        box->setText(record_.values[static_cast<size_t>(i)]);
        box->installEventFilter(this);
        // The code is a number: its box takes digits only (a letter stored there was no code,
        // and no number could be read from it).
        if (i == 0)
            LimitedBox::install(box, [](QChar key, const QString&) { return KeyVerdict::digitsOnly(key); },
                                LimitedBox::Keys::Judged);
        selectWholeTextOnFocus(box);
        LbFitxa[static_cast<size_t>(i)] = label;
        TxFitxa[static_cast<size_t>(i)] = box;
        // Each box is chained to the one before it, so the tab order follows the indexes; the two
        // buttons are added after the loop.
        if (previous)
            setTabOrder(previous, box);
        previous = box;
    }
    setTabOrder(previous, BtFoto);
    setTabOrder(BtFoto, BtDire);
    // The arrow handling in eventFilter looks for this tag before it uses index + 1, which would
    // lie past the end of TxFitxa for box 11.
    TxFitxa[11]->setProperty("tag", QStringLiteral("Ultim"));
    setLogo(record_.logo);
    MarcarEtiquetaActiva(NoPair);
}

// Starting from a copy of record_ carries the logo and the stored flag over; the texts come from
// the boxes, because typing does not update record_.
OwnClubRecord MeuEquip::record() const
{
    OwnClubRecord r = record_;
    for (size_t i = 0; i < OwnClubFieldCount; ++i)
        r.values[i] = TxFitxa[i]->text();
    return r;
}

void MeuEquip::setLogo(const QByteArray& picture)
{
    record_.logo = picture;
    // The image is decoded before the bytes may be cleared below. CrearCampsMeuEquip passes
    // record_.logo itself, so picture can be the very array that clear() empties.
    const QImage image = pictureFromBytes(picture);
    if (image.isNull()) {
        record_.logo.clear();
        ImFoto->clear();
    } else {
        ImFoto->setPixmap(QPixmap::fromImage(image));
    }
    refreshWarning();
}

// Testing for empty bytes is enough here, since setLogo clears bytes that give no image.
void MeuEquip::refreshWarning()
{
    LbAtencio->setText(record_.logo.isEmpty() ? Texts::get(appText::DefineOwnClubLogo) : QString());
}

void MeuEquip::chooseLogo()
{
    Form23::pickPicture(PickerCaller::OwnClub, false, this, [this](const PickerChoice& choice) {
        setLogo(choice.bytes());
        // Set also when the choice holds no picture, so that save() then stores the removal
        // instead of bringing back the stored logo.
        logoChosen_ = true;
    });
    refreshWarning();
    TxFitxa[0]->setFocus();
}

bool MeuEquip::save()
{
    try {
        auto db = openMasterLists(state());
        OwnClubRecord r = record();
        if (!read_) {
            // The record could not be read when the window opened: the boxes showed nothing of
            // it, so what was not typed or chosen here keeps its stored value instead of being
            // emptied.
            const OwnClubRecord stored = loadOwnClub(*db);
            // If the window opened unread and the user typed just a city, that city is written and
            // the other fields take the stored values. Should this second read fail too, the
            // DbError skips saveOwnClub and nothing is written.
            for (size_t i = 0; i < OwnClubFieldCount; ++i)
                if (r.values[i].isEmpty())
                    r.values[i] = stored.values[i];
            if (!logoChosen_)
                r.logo = stored.logo;
        }
        saveOwnClub(*db, r);
        record_.stored = true;
        return true;
    } catch (const DbError& e) {
        Prompter::current().error(Texts::get(appText::MyTeam),
                                  Texts::join({Texts::get(appText::DataNotSaved), e.message()}));
        return false;
    }
}

// QDialog's accept() and reject() both end here, so the close button and Escape store the record
// alike. saved_ is set before save() runs, so a second call in the same showing does not write
// again. The window closes whatever save() returns.
void MeuEquip::done(int result)
{
    if (!saved_) {
        saved_ = true;
        save();
    }
    QDialog::done(result);
}

void MeuEquip::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Arms done() again: a window that is shown, closed and shown once more stores its record at
    // each closing.
    saved_ = false;
    refreshWarning();
    TxFitxa[0]->setFocus();
}

// Goes through all the captions each time, so the one marked before loses its underline and colour
// without having to be remembered.
void MeuEquip::MarcarEtiquetaActiva(int index)
{
    activeLabel_ = index;
    for (int i = 0; i < OwnClubFieldCount; ++i) {
        QLabel* label = LbFitxa[static_cast<size_t>(i)];
        QFont f = label->font();
        f.setUnderline(i == index);
        label->setFont(f);
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, i == index ? colorFromOle(LightBlue) : QColor(Qt::black));
        label->setPalette(pal);
    }
}

bool MeuEquip::eventFilter(QObject* watched, QEvent* event)
{
    // A QLabel has no click signal, so the double click on the logo is caught here.
    if (watched == ImFoto && event->type() == QEvent::MouseButtonDblClick) {
        chooseLogo();
        return true;
    }
    if ((watched == BtFoto || watched == BtDire) && event->type() == QEvent::FocusIn) {
        MarcarEtiquetaActiva(NoPair);
        // Focus events are noted but passed on; swallowing them would keep the widget from
        // handling its own focus.
        return false;
    }
    const auto it = std::find(TxFitxa.begin(), TxFitxa.end(), watched);
    if (it == TxFitxa.end())
        return QDialog::eventFilter(watched, event);
    const int index = static_cast<int>(it - TxFitxa.begin());
    QLineEdit* box = *it;
    if (event->type() == QEvent::FocusIn) {
        MarcarEtiquetaActiva(index);
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        moveToNextField(box);
        // The key counts as used, so it goes no further to the box or the dialog.
        return true;
    }
    // Swapping the character while typing shows the user what will be stored. An apostrophe that
    // arrives by pasting is replaced later, in saveOwnClub.
    if (key->text() == QStringLiteral("'")) {
        box->insert(QString(QChar(0x00B4)));
        return true;
    }
    // arrowLeaving decides whether the key leaves the box. Wherever false is returned, the line
    // edit receives the key and handles it as usual, which also covers the first and last box,
    // where there is no neighbour to go to.
    switch (arrowLeaving(box, key)) {
    case ArrowLeaving::ToNext:
        if (box->property("tag").toString() == QLatin1String("Ultim"))
            return false;
        TxFitxa[static_cast<size_t>(index + 1)]->setFocus();
        return true;
    case ArrowLeaving::ToPrevious:
        if (index == 0)
            return false;
        TxFitxa[static_cast<size_t>(index - 1)]->setFocus();
        return true;
    case ArrowLeaving::Stays:
        break;
    }
    return false;
}

} // namespace kta
