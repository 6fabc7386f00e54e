#include "masterlists/record_card_window.h"

#include "input/box_leaving.h"
#include "input/access_keys.h"
#include "input/activation_step.h"
#include "input/cell_lists.h"
#include "input/date_chooser.h"
#include "input/beep.h"
#include "input/focus_return.h"
#include "app/image_picker.h"
#include "input/typed_ahead.h"
#include "input/typing.h"
#include "app/window_place.h"
#include "common/busy_cursor.h"
#include "common/dates.h"
#include "common/program_files.h"
#include "common/program_state.h"
#include "common/prompter.h"
#include "common/row_cursor.h"
#include "common/texts.h"
#include "masterlists/grid_editing.h"
#include "masterlists/master_lists_window.h"
#include "masterlists/master_texts.h"
#include "masterlists/masterlists_hooks.h"
#include "masterlists/sub_teams.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QSignalBlocker>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace kta {

namespace {

const QDate NoDateBefore1899(1898, 12, 31);

QString t(int number) { return Texts::get(number); }

bool same(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The label of a field of a card.
QString fieldCaption(CardKind kind, const QString& f)
{
    auto is = [&](const char* name) { return same(f, QLatin1String(name)); };
    if (is("licencia")) return t(mltext::Code);
    if (is("club") && kind != CardKind::Club) return t(mltext::Team);
    if (is("Nom") || is("Club")) return t(mltext::NameCaption).mid(1);
    if (is("Cognom1")) return t(mltext::Surnames);
    if (is("LicenciaFed")) return t(mltext::Licence);
    if (is("DNI") || (is("Nif") && kind == CardKind::Judge)) return t(mltext::IdNumber);
    if (is("NIF")) return t(mltext::TaxNumber);
    if (is("Dataneix")) return t(mltext::BirthDate);
    if (is("categoria2")) return t(mltext::SecondFeminine) + QLatin1Char(' ') + t(mltext::Category);
    if (is("categoria"))
        return kind == CardKind::Gymnast ? t(mltext::FirstFeminine) + QLatin1Char(' ') + t(mltext::Category)
                                         : t(mltext::Category);
    if (is("club")) return t(mltext::Team);
    if (is("Federacio")) return t(mltext::Federation);
    if (is("Territorial")) return t(mltext::Territorial);
    if (is("fed") || is("ter"))
        return kind == CardKind::Gymnast || kind == CardKind::Coach ? t(mltext::Federation) : QString();
    if (is("Direccio")) return t(mltext::Address);
    if (is("ciutat")) return t(mltext::Town);
    if (is("CodiPostal")) return t(mltext::PostalCode);
    if (is("Provincia")) return t(mltext::Province);
    if (is("telefon")) return t(mltext::Telephone);
    if (is("telefon1")) return t(mltext::FirstMasculine) + QLatin1Char(' ') + t(mltext::Telephone);
    if (is("telefon2")) return t(mltext::SecondMasculine) + QLatin1Char(' ') + t(mltext::Telephone);
    if (is("Fax")) return t(mltext::Fax);
    if (is("email")) return t(mltext::Email);
    if (is("web")) return t(mltext::Web);
    return {};
}

int windowCaption(CardKind kind)
{
    switch (kind) {
    case CardKind::Gymnast: return mltext::Gymnasts;
    case CardKind::Judge: return mltext::Judges;
    case CardKind::Coach: return mltext::Coaches;
    case CardKind::Club: return mltext::Teams;
    }
    return mltext::Gymnasts;
}

PickerCaller pickerCaller(CardKind kind)
{
    switch (kind) {
    case CardKind::Gymnast: return PickerCaller::Gymnast;
    case CardKind::Judge: return PickerCaller::Judge;
    case CardKind::Coach: return PickerCaller::Coach;
    case CardKind::Club: return PickerCaller::Club;
    }
    return PickerCaller::Other;
}

// In English the key goes before the last letter (Previou&s, Nex&t); the text as it is otherwise,
// its key given with the card's other buttons.
QString withKeyAtEnd(const QString& text)
{
    if (Texts::language() != 3 || text.isEmpty())
        return text;
    return text.left(text.size() - 1) + QLatin1Char('&') + text.right(1);
}

} // namespace

RecordCardWindow::RecordCardWindow(Database& general, CardKind kind, QWidget* parent)
    : ClosingDialog(parent), db_(general), card_(std::make_unique<RecordCard>(general, kind, noValueName()))
{
    setObjectName(kind == CardKind::Gymnast ? QStringLiteral("FitxesGim")
                  : kind == CardKind::Judge ? QStringLiteral("FitxesJut")
                  : kind == CardKind::Coach ? QStringLiteral("FitxesEnt")
                                            : QStringLiteral("FitxesClub"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    build();
    Strings();
    fillLists();
    fixDialogSize(this);
    adjustSize(); // the size the layout fixes, before the card is placed by it
    placeDialog(this);
    // Each time the card becomes active: the row on screen is the one a cancel returns to, and
    // Close takes the focus when it is enabled.
    onEveryActivation(this, [this] {
        card_->takeBookmark();
        if (BtDire[4]->isEnabled())
            BtDire[4]->setFocus(Qt::ActiveWindowFocusReason);
    });
    // The label of the field with the focus is highlighted wherever the focus goes in the card,
    // Close taking it as the card is active again among them. While another window has the keys
    // the field keeps its label.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && now->window() == this)
            highlightLabel(fieldOf(now));
    });
}

RecordCardWindow::~RecordCardWindow()
{
    // The boxes lose the focus as they go, after the card's own members.
    disconnect(qApp, nullptr, this, nullptr);
    // A list that had the focus still sends its last change as the dialog hides, after this card
    // is gone: its boxes are cut off from it first.
    for (QObject* child : findChildren<QObject*>())
        child->disconnect(this);
}

void RecordCardWindow::build()
{
    const CardDefinition& def = card_->definition();
    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    outer->addLayout(top);
    auto* form = new QGridLayout;
    top->addLayout(form, 1);
    // The fields fill two columns: the person's own on the left, address and contact on the right.
    int leftRows = 0;
    for (const CardField& f : def.fields) {
        if (f.field == QLatin1String("Direccio"))
            break;
        ++leftRows;
    }
    int row = 0;
    int column = 0;
    for (const CardField& f : def.fields) {
        if (row == leftRows && column == 0) {
            row = 0;
            column = 2;
        }
        QWidget* w = nullptr;
        switch (f.kind) {
        case CardField::Text:
        case CardField::Code:
        case CardField::Abbreviation: {
            auto* box = new QLineEdit(this);
            box->setObjectName(QStringLiteral("TxFitxa%1").arg(f.index));
            if (f.maxLength > 0)
                box->setMaxLength(f.maxLength);
            if (f.kind == CardField::Code)
                box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,8}")), box));
            if (f.kind == CardField::Abbreviation) {
                // Filled from the list beside it, never typed: grey with white letters.
                box->setReadOnly(true);
                // Tab passes over it as Enter does; a click still hands the focus to its list.
                box->setFocusPolicy(Qt::ClickFocus);
                box->setStyleSheet(QStringLiteral("QLineEdit { background: rgb(128,128,128); color: white; }"));
                box->setMaximumWidth(70);
            }
            const QString field = f.field;
            const bool apostrophe = f.apostrophe;
            // Every change of the text, typed or set, reaches the card (not the card's own loads).
            connect(box, &QLineEdit::textChanged, this, [this, box, field, apostrophe](const QString& typed) {
                if (loading_ || box->isReadOnly())
                    return;
                QString v = typed;
                if (apostrophe && v.contains(QLatin1Char('\''))) {
                    const int at = box->cursorPosition();
                    v = withoutApostrophe(v);
                    box->setText(v);
                    box->setCursorPosition(at);
                }
                card_->setValue(field, v);
                if (!v.isEmpty() && card_->text(field).isEmpty()) {
                    // The card refused the name (a club named like the no-value row): the box
                    // is emptied with it.
                    const QSignalBlocker quiet(box);
                    box->clear();
                }
                showState();
            });
            TxFitxa.insert(f.index, box);
            w = box;
            break;
        }
        case CardField::Date: {
            auto* date = new DateChooser(this);
            date->setObjectName(QStringLiteral("ScDataNeix"));
            const bool gymnast = def.kind == CardKind::Gymnast;
            // A day or month that does not exist, a two-digit year or a date out of the range
            // is kept as typed and refused by the save; nothing turns it into another date.
            date->setRange(gymnast ? QDate(1899, 1, 1) : QDate(100, 1, 1),
                           gymnast ? QDate(2100, 12, 31) : QDate(9999, 12, 31), true);
            date->editor()->setMaxLength(10);
            connect(date->editor(), &QLineEdit::textChanged, this, [this, date] {
                if (loading_)
                    return;
                const std::optional<QDate> d = date->date();
                const QString typed = date->editor()->text().trimmed();
                card_->setValue(QStringLiteral("Dataneix"), d ? d->toString(Qt::ISODate) : typed);
                showState();
            });
            ScDataNeix = date;
            w = date;
            break;
        }
        case CardField::Choice: {
            auto* box = new QComboBox(this);
            const QString field = f.field;
            if (same(field, QStringLiteral("categoria")))
                CbCate = box;
            else if (same(field, QStringLiteral("categoria2")))
                CbCate2 = box;
            else if (same(field, def.choiceField))
                CbClub = box;
            else
                CbClub2 = box;
            box->setObjectName(box == CbCate    ? QStringLiteral("CbCate")
                               : box == CbCate2 ? QStringLiteral("CbCate2")
                               : box == CbClub  ? QStringLiteral("CbClub")
                                                : QStringLiteral("CbClub2"));
            // The clubs and the federations show their abbreviation beside the name, with no
            // heading over the two columns.
            if (box == CbClub || box == CbClub2)
                cellLists::showInColumns(box, {{QString(), Qt::AlignLeft | Qt::AlignVCenter, {}, {},
                                                def.kind == CardKind::Gymnast ? 2150 : 1700, true},
                                               cellLists::abbreviationColumn(800)});
            box->setEditable(true);
            box->setInsertPolicy(QComboBox::NoInsert);
            box->setMinimumWidth(180);
            connect(box, &QComboBox::textActivated, this, [this, box] {
                if (!loading_)
                    listPicked(box);
            });
            connect(box, &QComboBox::currentIndexChanged, this, [this, box] {
                if (!loading_)
                    listPicked(box);
            });
            connect(box->lineEdit(), &QLineEdit::textChanged, this, [this, box, field](const QString& typed) {
                if (loading_)
                    return;
                // A name typed that is an entry of the list takes its abbreviation too.
                const int at = box->findText(typed, Qt::MatchFixedString);
                if (at >= 0) {
                    card_->pick(field, CardChoice{box->itemText(at), box->itemData(at).toString()});
                    showAbbreviationOf(field); // at once, while the name is still being typed
                } else {
                    card_->setValue(field, typed);
                }
                showState();
            });
            w = box;
            break;
        }
        }
        auto* label = new QLabel(fieldCaption(def.kind, f.field), this);
        if (f.index >= 0) {
            label->setObjectName(QStringLiteral("LbFitxa%1").arg(f.index));
            LbFitxa.insert(f.index, label);
        }
        label->installEventFilter(this);
        label->setBuddy(w);
        // A box selects its text as it gets the focus, and a list its entry, which what is
        // typed then replaces (a carried-over entry is not added to).
        if (f.kind != CardField::Abbreviation && f.kind != CardField::Date)
            selectWholeTextOnFocus(w);
        labels_.insert(w, label);
        widgets_.insert(f.field, w);
        w->installEventFilter(this);
        if (auto* combo = qobject_cast<QComboBox*>(w))
            combo->lineEdit()->installEventFilter(this);
        if (auto* date = qobject_cast<DateChooser*>(w)) {
            date->editor()->installEventFilter(this);
            selectWholeTextOnFocus(date->editor()); // a date typed replaces the one shown
        }
        form->addWidget(label, row, column);
        form->addWidget(w, row, column + 1);
        ++row;
    }
    auto* photoFrame = new QFrame(this);
    photoFrame->setObjectName(QStringLiteral("PnFoto"));
    photoFrame->setFrameShape(QFrame::Box);
    photoFrame->setFixedSize(120, 150);
    auto* photoLayout = new QVBoxLayout(photoFrame);
    photoLayout->setContentsMargins(1, 1, 1, 1);
    ImFoto = new QLabel(photoFrame);
    ImFoto->setObjectName(QStringLiteral("ImFoto"));
    ImFoto->setAlignment(Qt::AlignCenter);
    photoLayout->addWidget(ImFoto);
    auto* side = new QVBoxLayout;
    side->addWidget(photoFrame);
    BtFoto = new QPushButton(this);
    BtFoto->setObjectName(QStringLiteral("BtFoto"));
    side->addWidget(BtFoto);
    if (def.kind == CardKind::Club) {
        BtEquips = new QPushButton(this);
        BtEquips->setObjectName(QStringLiteral("BtEquips"));
        side->addWidget(BtEquips);
        connect(BtEquips, &QPushButton::clicked, this, &RecordCardWindow::BtEquips_Click);
    }
    side->addStretch(1);
    top->addLayout(side);

    auto* buttons = new QHBoxLayout;
    outer->addLayout(buttons);
    BtNou = new QPushButton(this);
    BtGravar = new QPushButton(this);
    BtBorrar = new QPushButton(this);
    BtNou->setObjectName(QStringLiteral("BtNou"));
    BtGravar->setObjectName(QStringLiteral("BtGravar"));
    BtBorrar->setObjectName(QStringLiteral("BtBorrar"));
    for (QPushButton* b : {BtNou, BtGravar, BtBorrar}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addSpacing(20);
    for (int i = 0; i < 5; ++i) {
        BtDire[static_cast<size_t>(i)] = new QPushButton(this);
        BtDire[static_cast<size_t>(i)]->setObjectName(QStringLiteral("BtDire%1").arg(i));
        BtDire[static_cast<size_t>(i)]->setAutoDefault(false);
        buttons->addWidget(BtDire[static_cast<size_t>(i)]);
        connect(BtDire[static_cast<size_t>(i)], &QPushButton::clicked, this, [this, i] { BtDire_Click(i); });
    }
    BtFoto->setAutoDefault(false);
    connect(BtNou, &QPushButton::clicked, this, &RecordCardWindow::BtNou_Click);
    connect(BtGravar, &QPushButton::clicked, this, &RecordCardWindow::BtGravar_Click);
    connect(BtBorrar, &QPushButton::clicked, this, &RecordCardWindow::BtBorrar_Click);
    connect(BtFoto, &QPushButton::clicked, this, &RecordCardWindow::BtFoto_Click);
}

void RecordCardWindow::Strings()
{
    const CardKind kind = card_->kind();
    setWindowTitle(t(windowCaption(kind)));
    for (const CardField& f : card_->definition().fields)
        if (QLabel* l = labels_.value(widgets_.value(f.field)))
            l->setText(fieldCaption(kind, f.field));
    if (BtEquips)
        BtEquips->setText(t(mltext::Teams));
    // The buttons a browsing card offers together, then those of an editing one: the key of each
    // is its own in every language, so that Alt and the letter presses it at once (the first
    // letter, unless another button of the card holds it there: Portuguese Fechar and Fotografia,
    // Primeiro and Próximo).
    const QStringList browsing = withOwnAccessKeys(
        {t(mltext::Delete), t(mltext::Close), kind == CardKind::Club ? t(mltext::LogoButton) : t(mltext::Photograph),
         t(mltext::New), t(mltext::FirstButton), withKeyAtEnd(t(mltext::Previous)), withKeyAtEnd(t(mltext::Next)),
         t(mltext::LastButton)});
    BtFoto->setText(browsing[2]);
    BtNou->setText(browsing[3]);
    BtDire[0]->setText(browsing[4]);
    BtDire[1]->setText(browsing[5]);
    BtDire[2]->setText(browsing[6]);
    BtDire[3]->setText(browsing[7]);
    BtDire[4]->setText(browsing[1]);
    BtGravar->setText(withOwnAccessKeys({t(mltext::Cancel), browsing[2], t(mltext::Save)}).last());
    showState();
}

void RecordCardWindow::fillLists()
{
    ++loading_;
    for (QComboBox* box : {CbCate, CbCate2, CbClub, CbClub2}) {
        if (!box)
            continue;
        const QString field = widgets_.key(box);
        box->clear();
        const bool abbreviated = box == CbClub || box == CbClub2;
        for (const CardChoice& c : card_->choices(field)) {
            if (abbreviated)
                cellLists::addEntry(box, {c.name, c.abbreviation}, c.abbreviation);
            else
                box->addItem(c.name, c.abbreviation);
        }
    }
    --loading_;
}

QWidget* RecordCardWindow::fieldWidget(const QString& field) const
{
    for (auto it = widgets_.cbegin(); it != widgets_.cend(); ++it)
        if (same(it.key(), field))
            return it.value();
    return nullptr;
}

QComboBox* RecordCardWindow::listOf(const QString& field) const { return qobject_cast<QComboBox*>(fieldWidget(field)); }

// --- Opening ---

void RecordCardWindow::openOver(const CardOpening& opening, int mode)
{
    card_->open(opening);
    if (mode == 1 || (mode == 0 && card_->rowCount() == 0))
        card_->startNew();
    showValues();
}

void RecordCardWindow::openForImport(const ImportedGymnast& g)
{
    card_->openForImport();
    card_->startNew();
    card_->setReady(false);
    if (g.code > 0)
        card_->setValue(QStringLiteral("licencia"), QString::number(g.code));
    card_->setValue(QStringLiteral("Nom"), g.firstName);
    card_->setValue(QStringLiteral("Cognom1"), g.surnames);
    card_->setValue(QStringLiteral("categoria"), g.category);
    card_->setValue(QStringLiteral("club"), g.club);
    card_->setValue(QStringLiteral("fed"), g.federation);
    card_->setValue(QStringLiteral("Dataneix"), g.birthDate);
    card_->setReady(true);
    showValues();
}

void RecordCardWindow::deleteCurrent() { card_->remove(); }

// --- Showing ---

void RecordCardWindow::showValues()
{
    ++loading_;
    for (const CardField& f : card_->definition().fields) {
        QWidget* w = widgets_.value(f.field);
        const QString v = card_->text(f.field);
        if (auto* box = qobject_cast<QLineEdit*>(w)) {
            box->setText(v);
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            cellLists::showText(combo, v);
        } else if (auto* date = qobject_cast<DateChooser*>(w)) {
            // Year first as the card writes it, or day first as older imports left it.
            date->setText(v);
        }
    }
    const QImage photo = pictureFromBytes(card_->picture());
    if (photo.isNull())
        ImFoto->clear();
    else
        ImFoto->setPixmap(QPixmap::fromImage(photo.scaled(ImFoto->parentWidget()->size() - QSize(2, 2),
                                                          Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    --loading_;
    showState();
}

void RecordCardWindow::showAbbreviationOf(const QString& choiceField)
{
    const CardDefinition& def = card_->definition();
    const QString abbreviation = same(choiceField, def.choiceField)         ? def.choiceAbbreviation
                                 : same(choiceField, def.secondChoiceField) ? def.secondChoiceAbbreviation
                                                                            : QString();
    auto* box = qobject_cast<QLineEdit*>(fieldWidget(abbreviation));
    if (!box)
        return;
    ++loading_;
    box->setText(card_->text(abbreviation));
    --loading_;
}

void RecordCardWindow::showState()
{
    const bool editing = card_->isEditing();
    BtGravar->setEnabled(editing);
    BtNou->setEnabled(!editing);
    BtBorrar->setText(editing ? t(mltext::Cancel) : t(mltext::Delete));
    BtBorrar->setEnabled(card_->hasRow());
    for (QPushButton* b : BtDire)
        b->setEnabled(!editing);
}

void RecordCardWindow::focusField(const QString& field)
{
    QWidget* w = fieldWidget(field);
    if (!w)
        return;
    w->setFocus();
    if (auto* box = qobject_cast<QLineEdit*>(w))
        box->selectAll();
}

// --- Buttons ---

void RecordCardWindow::BtNou_Click()
{
    card_->startNew();
    showValues();
    focusField(QStringLiteral("Nom"));
    if (card_->kind() == CardKind::Club)
        focusField(QStringLiteral("Club"));
}

void RecordCardWindow::BtGravar_Click()
{
    commitTyping(this);
    // A birth date that is no date the box takes (31/02/2012, 15/13/2011, 3/4/12) is refused:
    // nothing is saved, and the box keeps its text for correction.
    if (ScDataNeix && !ScDataNeix->isValid()) {
        Prompter::current().error(t(mltext::DataEntryTitle), birthDateRefusal());
        ScDataNeix->setFocus();
        return;
    }
    const RecordCard::SaveResult r = [this] {
        const BusyCursor busy;
        return card_->save();
    }();
    showValues();
    if (r.written && card_->openedForImport()) {
        closeCard();
        return;
    }
    if (!r.focus.isEmpty())
        focusField(r.focus);
    else if (r.written)
        BtDire[4]->setFocus();
}

void RecordCardWindow::BtBorrar_Click()
{
    if (card_->isEditing() ? cancelEditing() : card_->remove()) {
        closeCard();
        return;
    }
    showValues();
    BtDire[4]->setFocus();
}

bool RecordCardWindow::cancelEditing()
{
    if (card_->cancel())
        return true;
    showValues();
    BtDire[4]->setFocus();
    return false;
}

void RecordCardWindow::BtFoto_Click()
{
    std::optional<QByteArray> chosen;
    if (Form23::pickPicture(pickerCaller(card_->kind()), false, this,
                            [&chosen](const PickerChoice& choice) { chosen = choice.bytes(); })) {
        card_->pictureChosen(chosen);
        showValues();
        if (BtGravar->isEnabled())
            BtGravar->setFocus();
    }
    activeAgain();
}

void RecordCardWindow::activeAgain()
{
    // The card's activation: the row on screen is the one a cancel returns to, and Close takes
    // the focus when it is enabled (Space or Enter would otherwise open the window again from
    // the button that opened it). The desktop need not give the card the keys back by itself.
    card_->takeBookmark();
    if (BtDire[4]->isEnabled())
        takeBackFocus(BtDire[4]);
    else
        takeBackActivation(this);
}

void RecordCardWindow::BtDire_Click(int index)
{
    if (card_->isEditing())
        return;
    bool moved = true;
    switch (index) {
    case 0: moved = card_->first(); break;
    case 1: moved = card_->previous(); break;
    case 2: moved = card_->next(); break;
    case 3: moved = card_->last(); break;
    default: closeCard(); return;
    }
    if (!moved && (index == 1 || index == 2))
        kta::beep();
    showValues();
}

void RecordCardWindow::BtEquips_Click()
{
    if (card_->kind() != CardKind::Club || card_->keyName().isEmpty() || card_->code() == 0)
        return;
    if (card_->isEditing()) {
        BtGravar_Click();
        if (card_->isEditing())
            return;
    }
    {
        FitxesEquips subTeams(db_, card_->code(), card_->keyName(), this);
        subTeams.exec();
    }
    activeAgain();
}

void RecordCardWindow::closeCard()
{
    if (isVisible())
        accept();
    else
        setResult(QDialog::Accepted);
}

bool RecordCardWindow::closingSteps(int result)
{
    if (result == QDialog::Rejected && card_->isEditing())
        return cancelEditing();
    return true;
}

void RecordCardWindow::showEvent(QShowEvent* event)
{
    ClosingDialog::showEvent(event);
    card_->takeBookmark();
    if (card_->isEditing() && card_->isNewRow())
        focusField(card_->kind() == CardKind::Club ? QStringLiteral("Club") : QStringLiteral("Nom"));
    else if (BtDire[4]->isEnabled())
        BtDire[4]->setFocus();
}

void RecordCardWindow::listPicked(QComboBox* box)
{
    const QString field = widgets_.key(box);
    const int at = box->currentIndex();
    if (at < 0)
        return;
    card_->pick(field, CardChoice{box->itemText(at), box->itemData(at).toString()});
    showValues();
    // The card holds nothing for the no-value entry, but the box shows it while it is in it, so
    // that the arrows go on from there to the next entries; leaving the box empties it.
    if (box->hasFocus() && isNoValueName(box->itemText(at))) {
        ++loading_;
        box->setCurrentIndex(at);
        --loading_;
    }
}

// --- Keys and focus ---

QList<QWidget*> RecordCardWindow::focusOrder() const
{
    QList<QWidget*> order;
    // A box that takes no typing (the abbreviation beside a list) is passed over.
    for (const CardField& f : card_->definition().fields) {
        QWidget* w = widgets_.value(f.field);
        const auto* box = qobject_cast<QLineEdit*>(w);
        if (f.kind != CardField::Abbreviation && !(box && box->isReadOnly()))
            order << w;
    }
    return order;
}

void RecordCardWindow::moveFocus(QWidget* from, bool forward)
{
    const QList<QWidget*> order = focusOrder();
    const int at = static_cast<int>(order.indexOf(from));
    if (at < 0)
        return;
    if (forward) {
        if (at + 1 < order.size()) {
            order[at + 1]->setFocus();
            if (auto* box = qobject_cast<QLineEdit*>(order[at + 1]))
                box->selectAll();
        } else {
            (BtDire[4]->isEnabled() ? BtDire[4] : BtGravar)->setFocus();
        }
    } else if (at > 0) {
        order[at - 1]->setFocus();
    }
}

void RecordCardWindow::highlightLabel(QWidget* focused)
{
    for (auto it = labels_.cbegin(); it != labels_.cend(); ++it) {
        const bool on = it.key() == focused;
        it.value()->setStyleSheet(on ? QStringLiteral("QLabel { color: rgb(0,0,255); text-decoration: underline; }")
                                     : QString());
    }
}

QWidget* RecordCardWindow::fieldOf(QObject* w) const
{
    auto* widget = qobject_cast<QWidget*>(w);
    if (auto* edit = qobject_cast<QLineEdit*>(w);
        edit && (qobject_cast<QComboBox*>(edit->parentWidget()) || qobject_cast<DateChooser*>(edit->parentWidget())))
        widget = edit->parentWidget();
    return widget && labels_.contains(widget) ? widget : nullptr;
}

bool RecordCardWindow::eventFilter(QObject* watched, QEvent* event)
{
    auto* label = qobject_cast<QLabel*>(watched);
    if (label && event->type() == QEvent::MouseButtonPress) {
        if (QWidget* w = labels_.key(label))
            w->setFocus();
        return false;
    }
    QWidget* w = fieldOf(watched);
    if (!w)
        return QDialog::eventFilter(watched, event);
    auto* box = qobject_cast<QLineEdit*>(w);
    switch (event->type()) {
    case QEvent::FocusIn:
        if (box && box->isReadOnly()) {
            // The abbreviation passes the focus to its list.
            const QString field = widgets_.key(w);
            const CardDefinition& def = card_->definition();
            QWidget* list = same(field, def.secondChoiceAbbreviation) ? fieldWidget(def.secondChoiceField)
                                                                      : fieldWidget(def.choiceField);
            if (list)
                beforeNextInput(list, [list] { list->setFocus(); }, "record card abbreviation");
            return false;
        }
        highlightLabel(w);
        break;
    case QEvent::FocusOut:
        // Gone to another window, the user is still in the field.
        if (!leftForGood(w, static_cast<QFocusEvent*>(event)))
            break;
        highlightLabel(nullptr);
        if (box && !box->isReadOnly() && !loading_) {
            const QString trimmed = box->text().trimmed();
            if (trimmed != box->text()) {
                box->setText(trimmed);
                card_->setValue(widgets_.key(w), trimmed);
            }
        }
        if (auto* combo = qobject_cast<QComboBox*>(w); combo && !loading_ && isNoValueName(combo->currentText())) {
            // Leaving a list on its no-value entry empties it (shown again with the value).
            card_->pick(widgets_.key(w), CardChoice{});
            showValues();
        }
        break;
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter) {
            moveFocus(w, true);
            return true;
        }
        // The arrows leave a box (or a list's line) past the end of its text, and the date past
        // its last or first part, to the next or the previous field.
        auto* combo = qobject_cast<QComboBox*>(w);
        auto* date = qobject_cast<DateChooser*>(w);
        QLineEdit* line = box ? box : combo ? combo->lineEdit() : date ? date->editor() : nullptr;
        switch (arrowLeaving(line, key)) {
        case ArrowLeaving::ToNext:
            if (w == focusOrder().last())
                break;
            moveFocus(w, true);
            return true;
        case ArrowLeaving::ToPrevious:
            if (w == focusOrder().first())
                break;
            moveFocus(w, false);
            return true;
        case ArrowLeaving::Stays:
            break;
        }
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

// --- From the master lists and the import ---

void openRecordCard(Form7& lists, int mode)
{
    const auto kind = cardOfList(lists.list());
    if (!kind || !lists.database())
        return;
    CardOpening opening;
    const int row = lists.cursor() ? lists.cursor()->row() : -1;
    if (row >= 0 && lists.model() && !lists.model()->isNewRow(row)) {
        opening.rowKey = lists.model()->rowKey(row);
        opening.currentCode = lists.model()->code(row);
        opening.currentKey = lists.model()->name(row);
    }
    opening.sortEntry = lists.sortEntry();
    opening.filter = lists.filter();
    RecordCardWindow card(*lists.database(), *kind, &lists);
    card.openOver(opening, mode);
    if (mode == 2)
        card.deleteCurrent();
    else
        card.exec();
    lists.cardClosed(card.card().filterDropped(), card.card().listChanged(), card.card().rowKey());
}

std::optional<GymnastReport> addImportedGymnast(QWidget* parent, const ImportedGymnast& gymnast)
{
    std::unique_ptr<Database> db;
    try {
        db = openMasterLists(state());
    } catch (const DbError&) {
        Prompter::current().error(t(mltext::ListTitle), t(mltext::ListsNotOpened));
        return std::nullopt;
    }
    FitxesGim card(*db, parent);
    card.openForImport(gymnast);
    card.exec();
    return card.card().report();
}

} // namespace kta
